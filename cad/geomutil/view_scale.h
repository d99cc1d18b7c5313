// cad/geomutil: the drawing scale and the screen helpers. SetDrawingScale
// fits the view at zoom 1 to the drawing area and sets the canvas's user
// scale; ToggleLastPointMarker keeps the XOR box round the last entered
// point; the scale correction aligns digitized points; SelectSnapMode turns a
// snap button into SnapMode. Callers: the main window and its toolbars, the
// settings' display-scale update, the keyboard entry and pick validation, the
// digitizer, the element drawing (which takes the box off and puts it back
// round every element it draws outside a redraw).
//
// The view (ViewWindow, PickSize) is the drawing state's (store_state.h);
// UnitsPerPixel (DOT) is GeomUtilState's; the rest of the display scale is
// ViewScale (geomutil_state.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "cad/geomutil/extents.h"
#include "cad/geomutil/geomutil_state.h"

namespace tamsu {
struct Program;
}
namespace platform::ui {
struct Control;
struct Form;
}
namespace platform::ui {
struct Control;
struct Form;
}

namespace tamsu::geomutil {

// The main window, whose controls (Kbd, InfoMess, XYMess, ParaToolbar ...)
// the screen helpers, the keyboard entry and the store's status panel write.
inline constexpr std::string_view kMainWindow = "Tamsu";
// The main window while it is loaded, else nullptr.
platform::ui::Form* LoadedMainWindow(Program& p);
// Its control `name`, or nullptr when the window is not loaded or has none.
platform::ui::Control* MainWindowControl(Program& p, std::string_view name);

// Rebuilds the view at zoom 1 around the origin from BaseUnitsPerPixel and
// the canvas's pixel size, sets the canvas's user scale, and redraws when a
// layer is current. Nothing while the main window is minimised.
void SetDrawingScale(Program& p);

// mode 1 moves the box to (x, y) (kept where it was when the new box would
// reach the view's border); mode 0 shows it; mode -1 hides it; other modes
// do nothing. Nothing during a replay without display.
void ToggleLastPointMarker(Program& p, float x, float y, int16_t mode);

// Freezes the alignment for the points that follow.
void PrepareScaleCorrection(Program& p);
// Corrects one digitized point in place by the prepared alignment.
void ApplyScaleCorrection(Program& p, float& x, float& y);

// Sets SnapMode (or the special snap button) from a snap button choice and
// answers the view code the choice asks of the command engine: 108 or 110
// for the crossing picks (choices 10 and 11), -1 to end crossing picks that
// wait for another choice, 0 none (command::SelectSnap runs it). A failing
// window call shows message 130 and ends it.
[[nodiscard]] int16_t SelectSnapMode(Program& p, int16_t choice);

// Exchanges the two values.
void ExchangeValues(int32_t& a, int32_t& b);

}  // namespace tamsu::geomutil
