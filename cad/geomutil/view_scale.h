// cad/geomutil: the drawing scale and the screen helpers. SetDrawingScale
// fits the view at zoom 1 to the drawing area and sets the canvas's user
// scale; ToggleLastPointMarker keeps the XOR box round the last entered
// point; the scale correction aligns digitized points; SelectSnapMode turns a
// snap button into SnapMode. Callers: the main window and its toolbars, the
// settings' display-scale update, the keyboard entry and pick validation, the
// digitizer, the element drawing (which takes the box off and puts it back
// round every element it draws outside a redraw).
//
// The view (ViewWindow, PickSize) is the drawing state's (output_device.h);
// UnitsPerPixel (DOT) is GeomUtilState's. This header owns the rest of the
// display scale.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "cad/geomutil/extents.h"

namespace tamsu {
struct Program;
}
namespace platform::ui {
struct Control;
struct Form;
}

namespace tamsu::geomutil {

// The digitizer alignment: factor = measured / true length (0 = none yet),
// the measured line's angle (degrees), its cosine and sine, and the origin.
struct ScaleCorrectionValues {
  float Factor = 0, Angle = 0, Cos = 1, Sin = 0, OriginX = 0, OriginY = 0;
};

// The calls the screen helpers make into the window layer and the command
// engine. An empty hook does nothing (or answers "no").
struct ScreenHooks {
  std::function<void(Program&, int16_t image)> SetDrawingAreaCursor;  // CursorList image
  std::function<void(Program&, int16_t code)> RunViewCommand;
  std::function<void(Program&, int16_t group, int16_t item)> LoadMainWindowWords;
};

struct ViewScale {
  // Display scale.
  float BaseUnitsPerPixel = 1;  // drawing units per pixel at zoom 1 (from the settings)
  float DrawingAreaPixelWidth = 800, DrawingAreaPixelHeight = 600;
  float FullXMin = -400, FullXMax = 400, FullYMin = -300, FullYMax = 300;  // the view at zoom 1
  float ZoomFactor = 1;
  float LifeSizeRatio = 0;        // drawing units per physical unit of screen at zoom 1; 0 not mm/cm/inch
  float LifeSizeCalibration = 1;  // set / measured length of the screen dialog; 0 reads as 1

  // The last-point marker: an XOR box of half-side 3 PickSize in white.
  int16_t LastPointShown = 0;     // 0 or -1
  float LastPointX = 0, LastPointY = 0;

  // Digitizer alignment.
  ScaleCorrectionValues ScaleCorrection;          // as measured
  ScaleCorrectionValues PreparedScaleCorrection;  // as applied to the points that follow
  float TabletDefaultOriginX = 0, TabletDefaultOriginY = 0;

  // Snap (read by the point snap and the grade-id pick).
  int16_t SnapMode = 0;
  int16_t GradeIdSnapMode = 0;
  float GridStepX = 10, GridStepY = 10;  // grid of snap mode 1; 0 no grid that way
  int16_t CursorImageIndex = 0;          // CursorList image of the drawing area

  // Pattern files, read by the look-ups until their owner holds it.
  int16_t MergeState = 0;  // 1 while a graph file is merged: numbers are shifted by the merge offsets

  ScreenHooks hooks;
  ExtentMeasurers extentMeasurers;  // registered by the drafting family
};

inline constexpr int16_t kMsgSnapFailed = 130;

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

// Sets SnapMode (or the grade-id pick) from a snap button choice. A failing
// window or view call shows message 130 and ends it.
void SelectSnapMode(Program& p, int16_t choice);

// Exchanges the two values.
void ExchangeValues(int32_t& a, int32_t& b);

}  // namespace tamsu::geomutil
