// cad/digitizer: the parts of the digitizing executor shared by its files:
// the verbs, the input of one tablet record, the store and build of a
// finished piece and the replay of the blocks they journal.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cad/digitizer/digitizer_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::digitizer {

inline constexpr int16_t kMsgDuplicatePoint = 41;
inline constexpr int16_t kMsgReplayWithoutEffect = 86;
inline constexpr int16_t kMsgFileFault = 113;
inline constexpr int16_t kMsgStretchFull = 131;
inline constexpr int16_t kMsgListFull = 269;       // a point a full list cannot take
inline constexpr int16_t kMsgTooFewPoints = 270;   // F with under three control points
inline constexpr int16_t kMsgNoRuleTableFile = 297;  // a rule of the rule table asked with no file chosen

inline constexpr int kControlPointLimit = 2559;    // TempPointList points of one digitized piece
inline constexpr int kDigitizedMarkLimit = 1280;   // DigiMarkList entries the tablet keys fill
inline constexpr int kTabletGradePoints = 511;     // grade points key 9 adds

// The run emptied: slot unmarked at the base size, drawing cleared, every
// digitizing list emptied.
void ResetDigitizing(Program& p);
// One tablet record of "Dgt_BeginDigi": X, Y and the key of step 1.
void HandleDigitizerRecord(Program& p);

// The piece of the TempPointList and the digitizing lists stored as a
// digitized piece, its block journaled on a journaled layer; false (nothing
// stored) with fewer than three control points.
bool StoreDigitizedPiece(Program& p);
// The conversion form of the command: 1 or 2 for the full-form piece
// conversions ("Pcs_PcsAltPdg1" ... "Pcs_AllAltPdg2"), 0 for any other.
int16_t ConversionForm(const Program& p);
// "Pcs": a piece of the CurrentLayer converted into a digitized piece.
void RunPieceConversion(Program& p);
// "Pdg": the edits of stored digitized pieces, and the replay's readers of
// their records -40, -51 and -73.
void RunDigiPieceEditCommand(Program& p);
void RegisterDigiPieceEditRecords(Program& p);
// "Gda": the underwear-grading verbs (recording, "UnwReset", "UnwFinish").
bool IsUnderwearVerb(std::string_view verb);
void RunUnderwearCommand(Program& p);
// The underwear list's length entries (108, 109) measured on the graded copy
// just built (the CurrentObject) into their codes at the CurrentSize.
void MeasureUnderwearCopy(Program& p);
void BuildDigitizedPieceFeatures(Program& p);
void RegisterDigitizedPiece(Program& p);
void AssignArrDigiSlot(Program& p);
void FindArrDigiSlot(Program& p, int16_t number);

// The block of the re-issued verb read on in the replayed journal.
void ReplayDigitizingBlock(Program& p);

// The lines of a DigitizingBlock written into the layer journal while
// MacroLayer is above 6: the command record (LayerCommandCount raised), the
// code, `data` and "CE". A write fault shows its description; nothing is
// raised.
void WriteDigitizingBlock(Program& p, std::string_view code, const std::vector<std::string>& data);
// Appends lines to the layer journal; a fault shows its description and
// gives false.
bool AppendToJournal(Program& p, const std::vector<std::string>& lines);

// A vertex of the CurrentObject that carries no number and no journal
// mark, live and in a replay alike (generated points between numbered ones).
void AddUnnumberedVertex(Program& p, int16_t type, float x, float y, float value);

// ---- Grade data of digitized points -----------------------------------------

// True for the grade verbs of "Dgt" and "Gda" that RunGradeDataCommand carries out.
bool IsGradeDataVerb(std::string_view prefix, std::string_view verb);
// Carries out the grade verb of the current command; nothing is journaled
// for it (MacroLayer 0) but the point records of "Depend Size".
void RunGradeDataCommand(Program& p);
// The X and Y deltas written as the rule rows of `point` of the
// CurrentObject (and of its notch partner): with convertToSteps and
// GradeInputIncrement on they are offsets about the CurrentSize first. The
// deltas are left in display form; the grid and its note are shown.
void StorePointGradeData(Program& p, int16_t point, bool convertToSteps);
// Removes the rule rows of `point` (and of its notch partner).
void ReleasePointGradeData(Program& p, int16_t point);
// One graded copy of the CurrentObject per size in use on layer 13, in the
// order of the list; with `measure` Underwear, the underwear list's length
// entries are measured on each copy with the CurrentSize its size. show:
// layer 13 drawn afterwards. The piece's lists come back at its stored size.
enum class GradedCopyMeasure { None, Underwear };
void RegenerateGradedCopies(Program& p, bool show, GradedCopyMeasure measure = GradedCopyMeasure::None);
// The graded copies on layer 13 no longer name their piece: it was edited
// and they no longer match it.
void ForgetGradedCopies(Program& p);
// For each graded copy in layer order, its outline vertex numbered a (into
// la) and b (into lb); at most 512 each.
void FindGradedCopyPoints(Program& p, int16_t a, int16_t b, std::vector<int16_t>& la, std::vector<int16_t>& lb);
// The place of control point `point` of the CurrentObject in every size:
// on the graded copies for the sizes in use (the k-th copy is the k-th size
// of the list), from its rule rows about its stored place for the others.
void GradedPointPositions(Program& p, int16_t point, std::array<float, kGradeEntrySizes + 1>& x,
                          std::array<float, kGradeEntrySizes + 1>& y);
// The offsets and steps of a delta array converted in place (the work
// array W carries them).
void DeltasToSteps(Program& p, std::array<float, kGradeEntrySizes + 1>& a);
void DeltasToOffsets(Program& p, std::array<float, kGradeEntrySizes + 1>& a);
// The value of an expression with the values of size `size` in force.
float EvaluateAtSize(Program& p, const std::string& text, int16_t size);

// The grade-data palette GrdDataFrm: a check box set from code, its click
// handler kept out (nothing when the palette is not loaded).
void SetGradeDataPaletteCheck(Program& p, std::string_view box, int16_t value);

// The size-by-size entry of "SetGrdDa" (one input a call) and the stacked
// positions of "Dgt_StackGrdDa"; `journaled`: the point records of "Depend
// Size" go into the layer journal.
void EnterGradeData(Program& p, bool journaled);
void StackGradeData(Program& p);
// The names of the two sizes the next value is the difference of, with ")".
std::string SizeRangeSuffix(const Program& p);
// The grading of reference control point r, measured on the graded copies,
// added to the X and Y deltas.
void AddReferencePointGrading(Program& p, int16_t r);

}  // namespace tamsu::digitizer
