// marker/output: the NC cut path of the marker, its cutter file, its builder
// and its undo files.
//
// The road: BuildNcCutData writes an NC cutter file from the laid pieces;
// ReadNcCutFile reads a file into NcCutPathTable (the builder never fills the
// table itself); the NC tools change the table after SaveNcUndoFile, and
// WriteNcCutFile saves it. Every change of the table's points goes through
// the path edits below, which keep its invariants (ranges without gaps from
// index 1, the end entry last, starts moved with the points).
//
// Coordinates in the table are marker units. A file holds whole file units
// (NcScale a marker unit) in the unit its G word or label names, inches when
// it names none; the reader converts them into the marker's unit and never
// changes the marker's unit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "marker/output/output_state.h"

namespace marker {
struct Program;
}

namespace marker::output {

struct NcPoint {
  float X = 0, Y = 0;
  int16_t Code = 0;
};

/* ---- Path edits ---------------------------------------------------------- */

// An empty table: no pieces, only the end entry at index 1.
void ClearNcCutPath(NcCutPathTable& t);
// The points of piece n (1..PieceCount), in order.
std::vector<NcPoint> NcPiecePoints(const NcCutPathTable& t, int16_t n);
// Puts `points` in place of piece n's points, moving the later points, the
// end entry and the later starts; box and centre follow. False, with nothing
// changed, when the table has no room (kMaxNcPathPoints) or a piece would
// exceed kMaxNcPiecePoints.
bool NcReplacePiecePoints(NcCutPathTable& t, int16_t n, const std::vector<NcPoint>& points);
// Box and centre of piece n from its points (all 0 for a piece without points).
void NcUpdatePieceBox(NcCutPathTable& t, int16_t n);
// The clean-up pass after the removal tools and the read, piece by piece:
// a point equal to the one before it goes when that one is a knife-up point
// (code 0) or it is a cut (code 1); of knife-up points in a row only the
// last stays. SelectedPiece becomes 0. Boxes are left as they were.
void NcCleanUpPass(NcCutPathTable& t);
// The invariants hold (for checks of files and tests).
bool NcTableConsistent(const NcCutPathTable& t);

/* ---- The cutter file ----------------------------------------------------- */

// The unit word of a label: "cm", "in" ("IN" in eighths), "mm", "m", "ft";
// empty for a unit the reader would not know.
std::string NcUnitWord(float unitFactor, int16_t eighths);

// Writes NcCutPathTable to NcFilePath through a temporary file. True when
// written; false with no pieces (nothing written) or after a fault (message
// 101 naming the file, the old file kept).
bool WriteNcCutFile(Program& p);

// Reads NcFilePath into NcCutPathTable, NcLabel and NcCutLength, forgets the
// undo states, shows the cut path (ViewNcOption 1) and redraws. A file that
// cannot be read whole changes nothing and shows message 96 naming the file
// and the reason. A fabric width in the label that differs from the marker's
// is taken only after Yes to message 97.
bool ReadNcCutFile(Program& p);

// The name a build writes: a name holding ".Plt" ends in ".NC" after it.
std::string NcBuildFileName(std::string_view path);

/* ---- The builder ---------------------------------------------------------- */

// Writes the NC cutter file of the laid pieces to NcFilePath (after
// NcBuildFileName), through a temporary file renamed over the old one when
// whole. Sets NcPieceCount (the pieces written), NcCutLength (the largest X
// written, file units) and NcLabel. False when the build failed: message 98
// names the piece and the reason, the old file stays, and the caller reads
// nothing back.
bool BuildNcCutData(Program& p);

/* ---- Undo files ----------------------------------------------------------- */

std::string NcUndoFilePath(int16_t n);  // C:\ProTamsu\Temp\NcFile<n>.Tmp
// Saves the table ("AddNcNoc": only SelectedPiece) into the next file of the
// ring; the ring moves only once the file is written. False after a fault
// (message 1000): the caller then makes no edit.
bool SaveNcUndoFile(Program& p);
// Forgets the saved states and the serial undo list.
void ResetNcUndoFiles(Program& p);
// "NCCutRetrieve": puts back the state of the ring's position. A file that
// does not fit the present table (another piece count, counts beyond the
// table's room, damaged records) restores nothing and shows message 99;
// the slot stays. True when a state was put back.
bool RestoreNcUndoFile(Program& p);
// The used slots (the "Retrieve" caption's count) and the non-empty serial
// undo entries.
int16_t NcUndoUsedCount(const Program& p);
int16_t NcSerialUndoCount(const Program& p);

}  // namespace marker::output
