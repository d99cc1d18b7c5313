// cad/digitizer: the parts of the digitizing executor shared by its files:
// the verbs, the input of one tablet record, the store and build of a
// finished piece and the replay of the blocks they journal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace tamsu::digitizer
