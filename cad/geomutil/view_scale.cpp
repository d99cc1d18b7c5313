// cad/geomutil: the drawing scale and the screen helpers (see view_scale.h).

#include "cad/geomutil/view_scale.h"

#include <utility>

#include "cad/program.h"
#include "cad/words/messages.h"
#include "cad/store/draw_elements.h"
#include "cad/store/redraw.h"
#include "common/vb_number.h"
#include "platform/canvas.h"
#include "platform/services.h"

namespace tamsu::geomutil {

namespace {

constexpr int32_t kLastPointColour = 0xFFFFFF;  // white, drawn in XOR

bool SilentReplay(const Program& p) {
  return p.command.ReplayState[0] != 0 && p.drawing.output.ViewProcessMode == 0;
}

// Flips the box at the stored point: XOR, so twice leaves the screen as it was.
void FlipLastPointBox(Program& p) {
  ViewScale& v = p.viewScale;
  v.LastPointShown = v.LastPointShown == 0 ? -1 : 0;
  platform::Canvas* c = p.drawing.devices.CadPict;
  if (!c) return;
  const float h = 3 * p.drawing.PickSize;
  const float x1 = v.LastPointX - h, y1 = v.LastPointY - h, x2 = v.LastPointX + h, y2 = v.LastPointY + h;
  const int16_t mode = c->DrawMode;
  c->DrawMode = platform::kDrawModeXor;
  c->Line(x1, y1, x2, y1, kLastPointColour);
  c->Line(x2, y1, x2, y2, kLastPointColour);
  c->Line(x2, y2, x1, y2, kLastPointColour);
  c->Line(x1, y2, x1, y1, kLastPointColour);
  c->DrawMode = mode;
}

template <class F, class... A>
void Call(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}

}  // namespace

// ---- The main window ---------------------------------------------------------------

platform::ui::Form* LoadedMainWindow(Program& p) {
  return p.os ? platform::ui::FindForm(p.os->windows, kMainWindow) : nullptr;
}

platform::ui::Control* MainWindowControl(Program& p, std::string_view name) {
  platform::ui::Form* f = LoadedMainWindow(p);
  return f ? f->Find(name) : nullptr;
}

// ---- Drawing scale ---------------------------------------------------------------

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
    if (v.LifeSizeCalibration == 0) v.LifeSizeCalibration = 1;
    v.LifeSizeRatio = (v.FullXMax - v.FullXMin) / (widthMm / unit) * v.LifeSizeCalibration;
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

// ---- Last-point marker -----------------------------------------------------------

void ToggleLastPointMarker(Program& p, float x, float y, int16_t mode) {
  if (SilentReplay(p)) return;
  ViewScale& v = p.viewScale;
  switch (mode) {
    case -1:
      if (v.LastPointShown != 0) FlipLastPointBox(p);
      break;
    case 0:
      if (v.LastPointShown == 0) FlipLastPointBox(p);
      break;
    case 1: {
      if (v.LastPointShown != 0) FlipLastPointBox(p);
      const store::ViewRect& w = p.drawing.ViewWindow;
      const float h = 3 * p.drawing.PickSize;
      if (w.XMin + h < x && x < w.XMax - h && w.YMin + h < y && y < w.YMax - h) {
        v.LastPointX = x;
        v.LastPointY = y;
      }
      FlipLastPointBox(p);
      break;
    }
    default:
      break;
  }
}

// ---- Digitizer alignment ---------------------------------------------------------

void PrepareScaleCorrection(Program& p) {
  ViewScale& v = p.viewScale;
  ScaleCorrectionValues& s = v.ScaleCorrection;
  if (s.Factor == 0) {
    s.Factor = 1;
    s.Cos = 1;
    s.Sin = 0;
  }
  ScaleCorrectionValues& q = v.PreparedScaleCorrection;
  q.Factor = s.Factor;
  q.Cos = s.Cos;
  q.Sin = s.Sin;
  if (s.OriginX * v.TabletDefaultOriginX > 0 && s.OriginY * v.TabletDefaultOriginY > 0) {
    q.OriginX = s.OriginX;
    q.OriginY = s.OriginY;
  } else {  // the alignment origin lies in another quadrant than the tablet's
    q.OriginX = s.OriginX = v.TabletDefaultOriginX;
    q.OriginY = s.OriginY = v.TabletDefaultOriginY;
  }
}

void ApplyScaleCorrection(Program& p, float& x, float& y) {
  const ScaleCorrectionValues& q = p.viewScale.PreparedScaleCorrection;
  if (q.Factor == 1 && q.Cos == 1) return;
  const float dx = (x - q.OriginX) * q.Factor, dy = (y - q.OriginY) * q.Factor;
  x = q.OriginX + q.Sin * dy + q.Cos * dx;
  y = q.OriginY - q.Sin * dx + q.Cos * dy;
}

// ---- Snap selection ----------------------------------------------------------------

int16_t SelectSnapMode(Program& p, int16_t choice) {
  ViewScale& v = p.viewScale;
  if (choice == 0 && v.SnapMode == 1) return 0;
  if (v.SnapMode == 9) Call(v.hooks.SetDrawingAreaCursor, p, v.CursorImageIndex);
  const int16_t viewState = p.command.ViewState;
  int16_t view = viewState >= 108 && viewState <= 111 ? int16_t{-1} : int16_t{0};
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
        view = 108;
        break;
      case 11:
        view = 110;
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
        Call(v.hooks.LoadMainWindowWords, p, static_cast<int16_t>(1), static_cast<int16_t>(11));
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
  }
  return view;
}

void ExchangeValues(int32_t& a, int32_t& b) { std::swap(a, b); }

}  // namespace tamsu::geomutil
