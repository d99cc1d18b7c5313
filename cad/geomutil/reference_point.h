// cad/geomutil: ElementReferencePoint, the vertex of a piece that stands for
// a given element: the seam and notch commands measure from it and the
// corner trims place their cutting line by it.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::geomutil {

// The vertex of object h nearest to `element`, into result (0 when none;
// result untouched when h or element is 0). Mode 0: the numbered outline
// vertices, nearest the element's point; mode 1: the numbered seam vertices,
// likewise (none when the piece has no seam line); mode 2: among the notch
// vertices, one that begins a drawn notch stroke (pen code 1 to 6 at its
// successor) parallel to the element's side (from it to its successor) and
// near its line: the stroke's first vertex when the perpendicular through
// the side's middle crosses the stroke, else whichever end lies nearer that
// middle; nothing for a side of no length. The search reaches as far as the
// object's width plus its height.
void ElementReferencePoint(const Program& p, int16_t mode, int16_t h, int16_t element, int16_t& result);

}  // namespace tamsu::geomutil
