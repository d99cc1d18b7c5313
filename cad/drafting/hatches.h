// cad/drafting: hatch objects and the hatch-line generator.
//
// A hatch object (kind 5) keeps its parameters and a copy of its boundary,
// never its lines, which are generated again on every drawing:
//   S2  ElemType 55; ElemAttr colour * 10 + line style; ElemX angle,
//       ElemY spacing, ElemValue kind (0 dense fill, 1 one set, 2 two sets),
//       ElemNumber ArcStepMode
//   S3  ElemType 55; ElemX second angle, ElemY second spacing (0 or less:
//       the first spacing at angle + 90), ElemNumber ArcStepValue
//   then the boundary: outline vertices (31; value 0 begins a stretch, 1
//   continues it), arcs (32 at the centre with the radius, then 32 with the
//   from and to angles and value -1) and circles (33, centre and radius).
//   The colour part of a boundary vertex's ElemAttr is the connect flag of
//   the selection item it came from: 1 joins it to the boundary before.
// Regions follow the even-odd rule: where two boundaries overlap the area
// inside both stays empty.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::drafting {


// Fills the closed chains of the OutlineBuffer with parallel lines at
// `angle` degrees, `spacing` apart, drawn in `pen`. Kind 0, or a spacing
// below one PickSize, fills densely: horizontal lines one PickSize apart,
// and `kind` becomes 0. Pen -1 stores each stretch as two points in the
// AuxPointBuffer instead, aligned to pass through the point of step 4;
// storing stops at the buffer's end with message 141. Fewer than 4 points:
// nothing.
void GenerateHatchLines(Program& p, float angle, float spacing, float& kind, int32_t pen);

}  // namespace tamsu::drafting
