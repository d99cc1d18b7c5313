// cad/geomutil/picking: the drawing scale and the snap choice (drawing_scale.h).
#include "cad/geomutil/picking/drawing_scale.h"

#include <exception>
#include <utility>

#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/store/draw_elements.h"
#include "cad/store/redraw.h"
#include "cad/words/messages.h"
#include "common/vb_number.h"
#include "platform/canvas.h"
#include "platform/ui_model.h"

namespace tamsu::geomutil {

void SetDrawingScale(Program& p) {
  ViewScale& v = p.viewScale;
  if (const platform::ui::Form* f = LoadedMainWindow(p); f && f->windowState == platform::ui::WindowState::Minimized)
    return;
  store::ClearDrawingArea(p);
  platform::Canvas* c = p.drawing.devices.CadPict;
  if (c) {
    v.DrawingAreaPixelWidth = static_cast<float>(c->Width());
    v.DrawingAreaPixelHeight = static_cast<float>(c->Height());
  }
  v.CurrentZoom = 1;
  v.FullXMax = v.DrawingAreaPixelWidth / 2 * v.BaseUnitsPerPixel;
  v.FullXMin = -v.FullXMax;
  v.FullYMax = v.BaseUnitsPerPixel * v.DrawingAreaPixelHeight / 2;
  v.FullYMin = -v.FullYMax;
  store::ViewRect& w = p.drawing.ViewWindow;
  w = {v.FullXMin, v.FullXMax, v.FullYMin, v.FullYMax};
  p.command.viewHistory.ViewHistoryIndex = 0;
  p.geomutil.UnitsPerPixel = (v.FullYMax - v.FullYMin) / v.DrawingAreaPixelHeight;
  if (platform::ui::Control* xy = MainWindowControl(p, "XYMess"); xy && xy->panels.size() >= 2)
    xy->panels[1].text = vb::CStr(v.CurrentZoom);
  p.drawing.PickSize = p.geomutil.UnitsPerPixel;

  const float unit = p.settings.UnitFactor;
  const float widthMm = c ? static_cast<float>(c->WidthMm) : 0;
  if ((unit == 1 || unit == 10 || unit == 25.4f) && widthMm > 0) {
    // The screen dialog's ruler correction; none measured yet reads as 1.
    const float calibration = p.shell.layout.ScreenCalibration != 0 ? p.shell.layout.ScreenCalibration : 1.0f;
    v.LifeSizeRatio = (v.FullXMax - v.FullXMin) / (widthMm / unit) * calibration;
  } else {
    v.LifeSizeRatio = 0;
  }

  if (c) {
    const float q = p.drawing.PickSize;
    c->ScaleLeft = w.XMin;
    c->ScaleWidth = w.XMax - w.XMin + q;
    c->ScaleTop = w.YMax;
    c->ScaleHeight = w.YMin - w.YMax - q;
  }
  if (p.layers.CurrentLayer != 0) store::RedrawAll(p);
}

SnapChoice SelectSnapMode(Program& p, int16_t choice) {
  ViewScale& v = p.viewScale;
  SnapChoice answer;
  if (choice == 0 && v.SnapMode == 1) return answer;
  if (v.SnapMode == 9) p.command.DrawingCursorIndex = v.CursorImageIndex;
  const int16_t viewState = p.command.ViewState;
  if (viewState >= 108 && viewState <= 111) answer.view = -1;
  try {
    if (choice == 10) v.SpecialSnapButton = 2;
    if (choice == 11) v.SpecialSnapButton = 3;
    if (choice != 9 && v.SpecialSnapButton > 0)
      if (platform::ui::Control* para = MainWindowControl(p, "ParaToolbar"))
        para->Button(static_cast<int16_t>(v.SpecialSnapButton + 14)).value = 0;
    v.SpecialSnapButton = 0;
    const int16_t old = v.SnapMode;
    switch (choice) {
      case 9:
        v.SpecialSnapButton = 1;
        break;
      case 10:
        answer.view = 108;
        break;
      case 11:
        answer.view = 110;
        break;
      case 0:
        v.SnapMode = 1;
        break;
      case 1:
        v.SnapMode = 10;
        break;
      case 2:
        v.SnapMode = 0;
        break;
      case 12:
        v.SnapMode = 8;
        break;
      case 13:
        v.SnapMode = 9;
        answer.snapKindWords = true;
        break;
      default:
        v.SnapMode = static_cast<int16_t>(choice - 1);
        break;
    }
    if ((v.SnapMode == 1 && v.GridStepX != 0 && v.GridStepY != 0) || old == 1) {
      store::ClearDrawingArea(p);
      store::RedrawAll(p);
    }
  } catch (const std::exception&) {
    words::ShowMessage(p, kMsgSnapFailed);
    answer.snapKindWords = false;
  }
  return answer;
}

}  // namespace tamsu::geomutil
