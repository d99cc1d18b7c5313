// marker/placement: the piece routines every part of Vudo shares: decoding a
// piece number, placing a piece's geometry, its area and perimeter, and the
// stock recount.
//
// Placing turns the source geometry by PieceAngle about the reference point
// (sine and cosine rounded to five decimals, exact at 0, 90, 180 and 270),
// mirrors it through the reference point (MirrorFlags 1 negates y, 2 x) and
// adds the position: the points (their codes copied unchanged), the grain
// ends and the labels (angle + PieceAngle, then 360 - a or 180 - a when
// mirrored). Text entries are not points: the (height, angle) entry after a
// kind-50 anchor turns its angle the same way and the text number after it
// is copied; of a kind-51 record the second data entry's angle turns, the
// other two are copied. The placed outline's box is the piece's extents.
#pragma once

#include <cstdint>

namespace marker {
struct Program;
}

namespace marker::placement {

// CurrentPieceLine, CurrentPieceGarment and CurrentPieceSlot of piece n by
// the numbering of the lines; all 0 when no line holds n.
void DecodePieceNumber(Program& p, int16_t n);

// The placed points, labels, grain ends and extents of piece n.
void PlacePieceGeometry(Program& p, int16_t n);

// PieceArea (half the absolute shoelace sum) and PiecePerimeter of the
// source outline of piece n, or of pieces 1..MarkerPieceCount for 0.
void ComputePieceAreaPerimeter(Program& p, int16_t n);

// Every slot's stock back to its line's garment count; a laid garment piece
// at x <= 0, y <= 0 or y >= the fabric width returns to stock; every piece
// still laid is taken off its slot's stock.
void RecountStockPieces(Program& p);

// Sine and cosine of `degrees` rounded to five decimals, exact at the
// quarter turns.
void RoundedSinCos(float degrees, double& sine, double& cosine);

}  // namespace marker::placement
