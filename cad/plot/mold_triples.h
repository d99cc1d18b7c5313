// cad/plot: the molds of a layer. The mold lines (polylines of mold
// vertices) and mold texts of a layer's point list are items; the largest
// unplaced item is a mold's outline and every unplaced item whose box lies
// within the outline's box (widened by 5.1 mm) belongs to that mold. The
// molds are drawn side by side from MoldLayoutOrigin (the mold plot and the
// mold views) or, with MoldFileMode, written as point triples relative to
// the outline box's centre into MoldFile (the garment writer):
//
//   xmin-cx, xmax-cx, 100     ymin-cy, ymax-cy, 100
//   x, y, 0 / 6               the outline's first and further vertices
//   x, y, 40 / 46             an inner polyline's first and further vertices
//   x, y, 50  + height, angle, "text"     a text
//   0, 0, -1                  the end of the mold
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::plot {

// The gap between two laid-out molds: 2.5 in centimetres, else 1.
float MoldGap(const Program& p);

// Lays out or writes every mold of layer (1 to 13); the item list is its
// own, so the workspace selection (the mold selection) stays as it was.
void WritePatternPointTriples(Program& p, int16_t layer);

}  // namespace tamsu::plot
