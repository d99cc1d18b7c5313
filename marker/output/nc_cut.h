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
// and the reason; a file without the program's end (M0), an empty or a cut
// one, is such a file. A fabric width in the label that differs from the marker's
// is taken only after Yes to message 97.
bool ReadNcCutFile(Program& p);

// The name a build writes: a name holding ".Plt" ends in ".NC" after it.
std::string NcBuildFileName(std::string_view path);

/* ---- The builder ---------------------------------------------------------- */

// Writes the NC cutter file of the laid pieces to NcFilePath (after
// NcBuildFileName), through a temporary file renamed over the old one when
// whole. Sets NcLabel and NcCutLength (the largest X written, in marker
// units as the reader gives it); the table itself is filled only by reading
// the file back. False when the build failed: message 98 names the piece
// and the reason, the old file stays, and the caller reads nothing back.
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

/* ---- NC tools ------------------------------------------------------------- */
// In every tool a notch point (code 28 or 29) never bounds a cut segment, and
// a segment ending at a knife-up point (0 or 20) is no cut. The tools that
// change the path build a piece's new points aside and put them in whole; a
// step that finds a list or the path full is refused with message 100 and
// leaves the table consistent.

// The segment of piece n's points ending at point i (i after the piece's
// first point) is a cut.
bool NcIsCutSegment(const NcCutPathTable& t, int32_t i);

// The place on the cut path nearest to (x, y): mode 0 the piece whose centre
// is nearest, 1 the nearest vertex, 2 the nearest point of a segment; 3 and
// 4 the vertex and segment searches on SelectedPiece alone. Sets
// SelectedPiece (unchanged when nothing is found) and CurrentPoint (0 when
// nothing is found; the vertex, or the segment's first point); the foot on
// the segment in modes 2 and 4.
void PickNcPathPlace(Program& p, int16_t mode, float x, float y, float& footX, float& footY);

// The runs of cut segments shorter than minLength, as pairs of entries of
// NcFound (first point, last point), drawn in pen 4.
void MarkShortSegments(Program& p, float minLength);
// The corners whose inner angle is at most `angle` degrees, in NcFound,
// circled while message 80 shows their count.
void FindSharpCorners(Program& p, float angle);
// The places where a piece's cut path crosses itself, in NcFound, circled
// while message 81 shows their count.
void FindSelfCrossings(Program& p);

// The cut portions two pieces share: mode 0 draws them, 1 turns them into
// knife-up moves on the later-cut piece of each pair (piece 0), or on every
// piece but `piece`. False when the step was refused (message 100).
bool RemoveCommonCutLines(Program& p, int16_t mode, int16_t piece, float tolerance);

// The stretches of one path that lie inside an overlapping piece: apply 0
// circles the crossings; 1 trims the later-cut piece of every pair (piece 0),
// or every piece against `piece`; chooseByTurn 1 trims the path that turns
// more sharply between two crossings. False when refused (message 100).
bool RemoveOverlapCutLines(Program& p, int16_t apply, int16_t piece, int16_t chooseByTurn);

// 1 when z lies inside or on piece f's cut outline, else 0.
int16_t PointInsideCutOutline(Program& p, int16_t f, float zx, float zy);

}  // namespace marker::output
