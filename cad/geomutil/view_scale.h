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


// mode 1 moves the box to (x, y) (kept where it was when the new box would
// reach the view's border); mode 0 shows it; mode -1 hides it; other modes
// do nothing. Nothing during a replay without display.
void ToggleLastPointMarker(Program& p, float x, float y, int16_t mode);
// Keeps the box off the screen for its life: a redraw of many elements (each
// of which takes the box off and puts it back) draws no box, and the box is
// drawn once at the end where the requests made meanwhile leave it.
class LastPointMarkerHold {
 public:
  explicit LastPointMarkerHold(Program& p);
  ~LastPointMarkerHold();
  LastPointMarkerHold(const LastPointMarkerHold&) = delete;
  LastPointMarkerHold& operator=(const LastPointMarkerHold&) = delete;

 private:
  Program& p_;
};

// Freezes the alignment for the points that follow.
void PrepareScaleCorrection(Program& p);
// Corrects one digitized point in place by the prepared alignment.
void ApplyScaleCorrection(Program& p, float& x, float& y);


// Exchanges the two values.
void ExchangeValues(int32_t& a, int32_t& b);

}  // namespace tamsu::geomutil
