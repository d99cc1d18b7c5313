// cad/pieces: the piece routines the seam, notch, symbol, dart, modify and
// measure commands share: the seam's control points of the current piece
// into the TempPointList, and a seam vertex found by its control number.
// (The selection of the piece under the cursor is declared in pieces.h.)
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

}  // namespace tamsu::pieces
