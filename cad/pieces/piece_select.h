// cad/pieces: the piece routines the seam, notch, symbol, dart, modify and
// measure commands share: the seam's control points of the current piece
// into the TempPointList, a seam vertex found by its control number, and
// a work buffer added to the piece as a mark. (The selection of the piece
// under the cursor is declared in pieces.h.)
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

// The most control points a piece's list takes.
inline constexpr int16_t kPieceControlPoints = 2558;

// Loads the numbered seam vertices of the CurrentObject into the
// TempPointList, in chain order, at most kPieceControlPoints. `last` comes
// back as the last seam vertex, 0 when there is no current piece or it has
// no seam; then the list is left as it was. With `draw` non-zero the old
// list's markers are erased first, the piece is drawn in the selection
// colour and the new list's markers are drawn.
void CollectPieceControlPoints(Program& p, int16_t& last, int16_t draw);

// The seam vertex of the CurrentObject numbered 10000 + n (or n itself),
// the first in chain order; 0 when there is none or no seam.
void FindPieceElementById(Program& p, int16_t n, int16_t& element);

// Adds the points of a work buffer to the CurrentObject as one symbol mark
// (a notch in a version-4 drawing), drawn as they are added, in the hatch
// colour. Mode 0: the OutlineBuffer, each point's pen code as its third
// value (1 written as 6), and the buffer is emptied. Other modes: the
// AuxPointBuffer, its first point the mark's start (0), its last a corner
// (6), between them 5 at numbered points, 6 at corners, 9 where the number
// is -1, else 1; only numbered points take vertex numbers (in version 4
// all do). Mode 1 empties the buffer afterwards. The piece's bounds are
// brought up to date.
void DrawPointBuffer(Program& p, int16_t mode);

}  // namespace tamsu::pieces
