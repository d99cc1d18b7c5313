// cad/geomutil: object extents. Every object carries its axis-parallel
// extent and its signed area:
//   element              ElemX        ElemY        ElemValue
//   object header        smallest x   largest x    kept; a text: middle of its x range
//   service element 1    smallest y   largest y    signed area of the vertex chain
// UpdateObjectBounds recomputes them after every change of an object's shape
// (the store after deletions, the command engine after a command, the
// replay, the drafting, piece and import commands); BeginObject and the
// object drawing read them, the drawing through DrawnObjectArea, whose sign
// gives the outline's direction.
#pragma once

#include <array>
#include <cstdint>
#include "cad/geomutil/geomutil_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::geomutil {

// The drafting family registers its measurers of dimensions and texts at
// start-up (ExtentMeasurers in geomutil_state.h).
void RegisterExtentMeasurers(Program& p, DimensionMeasurer dimension, TextFramer text);

// Recomputes the extent and area of object h and leaves the area in
// DrawnObjectArea. Nothing for 0, a freed header, or an end reference that is
// no element id.
void UpdateObjectBounds(Program& p, int16_t h);

// The signed area of object h's chain: the trapezoid sum (x - x0)(y0 + y)
// over every element from the first after the fourth service element to the
// last outline vertex, halved; with AreaInclSeam on and a seam chain, over
// the seam chain instead. No closing term: a closed chain repeats its first
// point. Positive when the chain runs clockwise (y up); 0 for h = 0 or an
// empty chain. Kept here, beside UpdateObjectBounds which stores it; the
// piece, seam and measure commands call it for orientation and area.
float SignedChainArea(const Program& p, int16_t h);

}  // namespace tamsu::geomutil
