// cad/translate: what the executor's verbs share inside this folder: the
// working record of one call and the step inputs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cad/command/command_state.h"
#include "cad/program.h"

namespace tamsu::translate {

// The executor's working record: empty at every call of
// RunTranslationCommand, shared by the verb and its local routines.
struct TransformState {
  float RefX = 0, RefY = 0;  // the offset of a move, or the fixed point of a turn
  float TurnAngle = 0, TurnCos = 0, TurnSin = 0;
  float ScaleFactor = 0;
  float ScaleX = 0, ScaleY = 0;  // the fixed point of an enlargement
  float AxisAngle = 0;
  int16_t TextTransformMode = 0;
  int16_t SourceObject = 0;
  int16_t SavedLineStyle = 0;
  std::string ShrinkNoteTag;
};

// Text transform modes of TransformTextRecord.
inline constexpr int16_t kTextMoved = 0, kTextTurned = 1, kTextScaled = 2, kTextMirrored = 3, kTextPlaced = 4;
// The shrink modes: both ways about the centre, the parts beside a point in
// x or in y, the width or the height alone.
inline constexpr int16_t kTextShrunk = 5, kTextShrunkPartX = 6, kTextShrunkPartY = 7, kTextShrunkX = 8,
                         kTextShrunkY = 9;

inline float StepX(const Program& p, int n) { return p.command.input.StepX[static_cast<size_t>(n - 1)]; }
inline float StepY(const Program& p, int n) { return p.command.input.StepY[static_cast<size_t>(n - 1)]; }
inline float StepValue(const Program& p, int n) { return p.command.input.StepValue[static_cast<size_t>(n - 1)]; }
inline int16_t StepElement(const Program& p, int n) {
  return p.command.input.StepElement[static_cast<size_t>(n - 1)];
}
inline bool Replaying(const Program& p) { return p.command.ReplayState[1] != 0; }

// A label or text record as it reads after the transform of t's
// TextTransformMode; nullopt when it has no height of its own (it stays as
// it is). A result that is no finite number turns `ok` false.
std::optional<std::string> TransformedRecord(Program& p, const TransformState& t, const std::string& raw, bool& ok);

// A label or piece-text record split into its text and its first four
// fields (height, angle, x, y); a colour after them is dropped. JoinLabel
// writes them back in the record form.
struct LabelParts {
  std::string text;
  float field[4]{};
};
LabelParts SplitLabel(const std::string& raw);
std::string JoinLabel(std::string_view text, float height, float angle, float x, float y);
// -52 with the label height and angle, on a journaled layer outside a
// replay; false (told) when the journal cannot take it.
bool WriteLabelHeightRecord(Program& p);

// The piece-text verbs (piece_texts.cpp): "PcsText", "EditPcsNamePara",
// "MovePcsText", "CopyPcsText", "PcsTextArrow", "DelPcsText",
// "DelPcsTextArrow", "CpyPcsContext", "DelPcsContext".
// RegisterPieceTextRecords: the readers of -95 and of the text picks 13, 15.
bool PieceTextVerb(Program& p, TransformState& t);
void RegisterPieceTextRecords(Program& p);
// The six shrink verbs (shrink.cpp).
bool ShrinkVerb(Program& p, TransformState& t);

// The verbs of whole-piece moves, copies, turns, mirrors and enlargements
// (piece_moves.cpp). Each returns true when it took effect; a refusal
// changes nothing.
bool MoveVerb(Program& p, TransformState& t);  // "Move", "MovePdg", "ResetFixPt"
bool CopyVerb(Program& p, TransformState& t);
bool RotateMoveVerb(Program& p, TransformState& t);
bool RotateVerb(Program& p, TransformState& t);
bool RotateMoveAngVerb(Program& p, TransformState& t);
bool IncreaseVerb(Program& p, TransformState& t);
bool MirrorsVerb(Program& p, TransformState& t);
bool Rel2ptsVerb(Program& p, TransformState& t);

// "MirrConn", "MirrConn1", "MirrConn2", "BeginDigi", "BeginCopy"
// (connections.cpp): the half piece joined with its mirror image about the
// fold line through the two control points picked.
bool MirrorConnectionVerb(Program& p, TransformState& t);

// Cuts the seam line of piece h at the fold line through its outline
// vertices e1 and e2, which become the two seam vertices on the fold; the
// CrossingList count is then 2. When the seam cannot be cut there (fewer
// than two crossings, or a crossing on no seam segment) the seam line is
// removed, the count is 0 and the result false.
bool TrimSeamAtFold(Program& p, int16_t h, int16_t& e1, int16_t& e2);

// "ConnTwo" to "ConnTwo3" (two_pieces.cpp): piece A placed on piece B's edge
// and merged into B.
bool TwoPieceConnectionVerb(Program& p, TransformState& t);
// "CopyPart", "CopyMirrPart" (two_pieces.cpp): a stretch of B's outline
// replaced by a stretch of A's.
bool CopyPartVerb(Program& p, TransformState& t);
// "ChangeID" (identity.cpp): the outline restarted at the picked control point.
bool ChangeIdVerb(Program& p, TransformState& t);
// The grain verbs (grain.cpp): "Grain2Pos"; "GrainAng1" and "GrainAng";
// "MoveGrain" and "SnapGrain". RegisterGrainRecords: the reader of -65.
bool Grain2PosVerb(Program& p, TransformState& t);
bool GrainAngleVerb(Program& p, TransformState& t);
bool MoveGrainVerb(Program& p, TransformState& t);
void RegisterGrainRecords(Program& p);
// The label verbs (labels.cpp): "Style", "LtfFontPara", "PcsNamePara", the
// name, category and annotation labels, the quantity and the label colours.
bool LabelVerb(Program& p, TransformState& t);
// "LinePcsVtx", "MirrorPartPcs" (mirror_part.cpp): a line laid across the
// piece marked on its outline, and one part turned over it.
bool LinePcsVtxVerb(Program& p, TransformState& t);
bool MirrorPartPcsVerb(Program& p, TransformState& t);
// "ModifyMirrPcs" (mirror_part.cpp): a control point of one half moved to
// the mirror image of the point given on the other.
bool ModifyMirrPcsVerb(Program& p, TransformState& t);
// The mold lines inside a piece (mold_lines.cpp): "Mold2Pts", "SymToMold",
// "MoldFrame", "DelOneMold".
bool MoldLineVerb(Program& p, TransformState& t);
// The replay's reader of the record -7.
void RegisterConnectionRecords(Program& p);
inline constexpr int16_t kClosingRecord = -7;

}  // namespace tamsu::translate
