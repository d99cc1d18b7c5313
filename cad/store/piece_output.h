// cad/store: piece output of the plot nest. The plot window lays pieces out
// for plotting in the plot::PlotNestList: each entry names a piece by its object
// number, its layer 7..12 and the size whose geometry is plotted, turns it by
// quarter turns about the centre of its extent and moves it by an offset.
// PlotObject draws one entry on the current device (the redraw shows the
// nest on the drawing area, the plot routine writes it in its passes);
// ClearPlotNest empties the nest.
//
// Placement of an entry: C = centre of the piece's extent; (c, s) = (1, 0),
// (0, 1), (-1, 0), (0, -1) for rotation 0..3;
//   p' = (C.x + c (x - C.x) - s (y - C.y) + dx, C.y + s (x - C.x) + c (y - C.y) + dy)
// and every direction gets 90 x rotation degrees.
//
// Element ids do not survive a size switch in pool mode: entries name pieces
// by number, and PlacedInPlotNest matches by layer, size and number.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::store {

// Draws the nest entry (pattern number, layer, size, offset, rotation) in
// `colour` (as DrawObject). The piece's layer and size are loaded for the
// call; afterwards the CurrentLayer is as before, the CurrentSize is the
// BaseSize and the CurrentObject is found again by its number.
void PlotObject(Program& p, int16_t number, int16_t colour, int16_t layer, int16_t size, float dx, float dy,
                int16_t rotation);

// Empties the nest and, when it held entries, clears and redraws the drawing area.
void ClearPlotNest(Program& p);

// True when a nest entry names object h of layer `layer` in the CurrentSize:
// the nest draws it at its nest place instead.
bool PlacedInPlotNest(const Program& p, int16_t layer, int16_t h);

}  // namespace tamsu::store
