// cad/darts: outlines redrawn through one curve across a closed dart.
//
// "Dat_ModifyCloseDart" picks the stretch of outline to redraw (control
// points A and B) and, between them, a dart's apex and one leg end. The
// curve set-up shows the stretch with the dart closed (the guide, magenta)
// and, with Auto Curve, proposes a curve through its control points; the
// user draws or edits the curve in the curve window. The entry operation -26
// then shows the curve split at the dart's leg line, each part on its own
// side of the open dart, and on "Y" the executor puts the two parts in
// place of the outline between A and the first leg end and between the
// second leg end and B, the leg ends moved onto the curve.
//
// The journal keeps, before the command and its four picks, whether the
// curve was drawn from B towards A (-11), the command the curve belongs to
// (-102) and the curve's own lines, so every size redraws the same curve
// between its own A and B.
//
// What cannot be built is refused before anything changes: picks out of
// order, a leg or dart segment of no length, a curve that never crosses the
// leg line or runs along it, a guide or curve past 10,240 points. The set-up
// and the preview end the command (ClearCommand); the executor leaves piece
// and journal as they were. Live, a degenerate figure shows message 258.
#pragma once

#include <cstdint>
#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::darts {

inline constexpr int16_t kMsgPieceCannotChange = 258;  // the piece cannot take this change; left as it was

// The closed-dart curve set-up of the curve interlude: the picks' order
// tested, the guide drawn, with Auto Curve the proposed curve.
void SetUpClosedDartCurve(Program& p, int16_t mode);

// The entry operation -26: the curve fitted between the guide's ends, split
// at the leg line and shown opened onto the piece.
void PreviewClosedDartCurve(Program& p, int16_t code);

// "ModifyCloseDart" on the current piece; true when the outline changed.
bool ModifyCloseDart(Program& p);
// "ModifyCloseDarts": the passes that collect up to six darts on the
// stretch between A and B, and the run after the curve that redraws the
// stretch across them all; true when a pass was stored or the outline
// changed.
bool ModifyCloseDarts(Program& p);

// Registers the set-up over the interlude's refusal and the entry operation.
void RegisterClosedDartCurve(Program& p);

// ---- Connected pieces ------------------------------------------------------------------
//
// "Dat_ModifyConnPcs", "Dat_ModifyConnPcsD", "Dat_ModifyUsCoConn" and
// "Dat_ModifyConnPcsR1" (and "Dat_ModifyConnPcsR" from old journals) give
// two pieces sewn together one new curve from a control point of A across
// their seam to one of B. The set-up lays A against B along the seam (at
// the second picked control points, the seams laid from the first, or for
// the R commands at the first ones) and proposes a curve; -27 / -127 snap
// the curve's ends to a control point of each piece (32 pixels at zoom 1)
// and show it split at the seam; on "Y" each part replaces its piece's
// outline (or seam line in seam mode) from the seam end to the curve's end,
// the seam end moved onto the crossing. The D, UsCo and R1 commands give
// the new control points the numbers of those they remove.
//
// Journal: -13 (the anchors' numbers and the reverse flag), -9 (UsCo: the
// compare size), -5 (where the curve's control points cross the seam, so
// that other sizes re-fit each part on its own), -102, the curve's lines,
// -71 in seam mode; then the command and its six picks.

// The connection set-up of the curve interlude (AutoCurveMode 0, 3, 4, 5).
void SetUpConnectionCurve(Program& p, int16_t mode);
// The entry operations -27 and -127.
void PreviewConnectionCurve(Program& p, int16_t code);
// Carries out a connected-piece verb; false when `verb` is none of them.
// Sets CommandDone when the pieces changed (or, replayed in another size
// than its own, a per-size command was passed over).
bool ModifyConnectedPieces(Program& p, std::string_view verb);

// ---- Chains of two to four pieces ---------------------------------------------------------
//
// "Dat_ModifyConn2PcsDR" .. "Dat_ModifyConn4PcsDR": each piece's stretch
// between its two picked control points, the second of one sewn to the
// first of the next, replaced by one curve drawn over the pieces laid end
// to end in the first piece's frame; the joints are control points of the
// curve (ChainMarks). The new vertices keep the numbers of those removed.
// Journal: -18 (the curve's ends, the joints and their indexes), -102, the
// curve's lines, -71 in seam mode, then the command and its picks.
void SetUpMultiPieceCurve(Program& p, int16_t mode);
void PreviewChainCurve(Program& p, int16_t code);
// Carries out a chain verb; false when `verb` is none of them.
bool ModifyPieceChain(Program& p, std::string_view verb);

// Registers the connection and chain set-ups, -27, -127 and -128.
void RegisterConnectionCurve(Program& p);

}  // namespace tamsu::darts
