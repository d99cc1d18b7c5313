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

namespace tamsu {
struct Program;
}

namespace tamsu::geomutil {

// The drafting family measures its own objects, by kind; it registers the
// two measurers at start-up (RegisterExtentMeasurers). The dimension
// measurer computes and stores the extent of dimension h as
// UpdateObjectBounds would (drawing it with `colour` in measuring mode); the
// text framer gives the four corners of text h's frame box, or false when
// the text has none (then only its outline vertices count). A measurer never
// registered shows message 135.
using DimensionMeasurer = void (*)(Program& p, int16_t h, int32_t colour);
using TextFramer = bool (*)(Program& p, int16_t h, std::array<float, 4>& x, std::array<float, 4>& y);
struct ExtentMeasurers {
  DimensionMeasurer MeasureDimension = nullptr;
  TextFramer ComputeTextFrame = nullptr;
};

void RegisterExtentMeasurers(Program& p, DimensionMeasurer dimension, TextFramer text);

// Recomputes the extent and area of object h and leaves the area in
// DrawnObjectArea. Nothing for 0, a freed header, or an end reference that is
// no element id.
void UpdateObjectBounds(Program& p, int16_t h);

// The signed area of object h's outline (section 1), closed from its last
// vertex back to its first: the trapezoid sum, halved. Positive when the
// outline runs clockwise.
float SignedChainArea(const Program& p, int16_t h);

}  // namespace tamsu::geomutil
