// cad/geomutil/picking: the drawing scale and the snap choice, which redraw
// the store after they change the view or the grid.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::geomutil {

// Rebuilds the view at zoom 1 around the origin from BaseUnitsPerPixel and
// the canvas's pixel size, sets the canvas's user scale, and redraws when a
// layer is current. Nothing while the main window is minimised.
void SetDrawingScale(Program& p);

// Sets SnapMode (or the grade-id pick) from a snap button choice; leaving the
// automatic snap (9) puts the drawing area's cursor back to CursorImageIndex.
// A failing window or view call shows message 130 and ends it. True when the
// choice turned the automatic snap on: the caller, which owns the main
// window, then loads the main window's words of group 1, item 11 (the pick
// kinds the automatic snap names).
bool SelectSnapMode(Program& p, int16_t choice);

}  // namespace tamsu::geomutil
