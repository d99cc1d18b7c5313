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

// What a snap button choice asks of its callers above: the view code for
// the command engine (108 or 110 for the crossing picks of choices 10 and 11,
// -1 to end crossing picks that wait for another choice, 0 none), and
// whether the automatic snap went on, after which the caller, which owns the
// main window, loads the main window's words of group 1, item 11 (the pick
// kinds the automatic snap names).
struct SnapChoice {
  int16_t view = 0;
  bool snapKindWords = false;
};

// Sets SnapMode (or the special snap button) from a snap button choice;
// leaving the automatic snap (9) puts the drawing area's cursor back to
// CursorImageIndex. A failing window call shows message 130 and ends it.
[[nodiscard]] SnapChoice SelectSnapMode(Program& p, int16_t choice);

}  // namespace tamsu::geomutil
