// cad/geomutil: the drawing scale and the screen helpers (see view_scale.h).

#include "cad/geomutil/view_scale.h"

#include <utility>

#include "cad/program.h"
#include "cad/words/messages.h"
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

}  // namespace

// ---- The main window ---------------------------------------------------------------

platform::ui::Form* LoadedMainWindow(Program& p) {
  return p.os ? platform::ui::FindForm(p.os->windows, kMainWindow) : nullptr;
}

platform::ui::Control* MainWindowControl(Program& p, std::string_view name) {
  platform::ui::Form* f = LoadedMainWindow(p);
  return f ? f->Find(name) : nullptr;
}


// ---- Last-point marker -----------------------------------------------------------

void ToggleLastPointMarker(Program& p, float x, float y, int16_t mode) {
  if (SilentReplay(p)) return;
  ViewScale& v = p.viewScale;
  // Held, the box is off the screen: only its state follows.
  auto flip = [&p, &v] {
    if (v.LastPointHeld > 0) v.LastPointShown = v.LastPointShown == 0 ? -1 : 0;
    else FlipLastPointBox(p);
  };
  switch (mode) {
    case -1:
      if (v.LastPointShown != 0) flip();
      break;
    case 0:
      if (v.LastPointShown == 0) flip();
      break;
    case 1: {
      if (v.LastPointShown != 0) flip();
      const store::ViewRect& w = p.drawing.ViewWindow;
      const float h = 3 * p.drawing.PickSize;
      if (w.XMin + h < x && x < w.XMax - h && w.YMin + h < y && y < w.YMax - h) {
        v.LastPointX = x;
        v.LastPointY = y;
      }
      flip();
      break;
    }
    default:
      break;
  }
}

LastPointMarkerHold::LastPointMarkerHold(Program& p) : p_(p) {
  ViewScale& v = p.viewScale;
  if (v.LastPointHeld++ == 0 && v.LastPointShown != 0) {
    FlipLastPointBox(p);  // off the screen, and shown again at the end
    v.LastPointShown = -1;
  }
}

LastPointMarkerHold::~LastPointMarkerHold() {
  ViewScale& v = p_.viewScale;
  if (--v.LastPointHeld != 0 || v.LastPointShown == 0) return;
  v.LastPointShown = 0;
  FlipLastPointBox(p_);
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


void ExchangeValues(int32_t& a, int32_t& b) { std::swap(a, b); }

}  // namespace tamsu::geomutil
