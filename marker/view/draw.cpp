// marker/view: lines and arcs on the current target (draw.h).
#include "marker/view/draw.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "common/vb_value.h"
#include "geometry/tools.h"
#include "marker/program.h"
#include "marker/view/views.h"
#include "platform/services.h"

namespace marker::view {

namespace {

constexpr double kDegToRad = 0.017453292519943278;
constexpr double kPi = 3.14159265358979;
constexpr float kSmallestPlottedRadiusMm = 0.2f;

// The clipped piece of a segment, in the order the segment runs.
bool ClipSegment(const Program& p, float x1, float y1, float x2, float y2, float& ax, float& ay, float& bx,
                 float& by) {
  const MarkerWindow& w = p.view.MarkerViewWindow;
  auto inside = [&w](float x, float y) { return w.XMin <= x && x <= w.XMax && w.YMin <= y && y <= w.YMax; };
  const bool in1 = inside(x1, y1), in2 = inside(x2, y2);
  if (in1 && in2) {
    ax = x1, ay = y1, bx = x2, by = y2;
    return true;
  }
  if ((x1 < w.XMin && x2 < w.XMin) || (x1 > w.XMax && x2 > w.XMax) || (y1 < w.YMin && y2 < w.YMin) ||
      (y1 > w.YMax && y2 > w.YMax))
    return false;
  const float a = y1 - y2, b = x2 - x1, c = x2 * a + y2 * b;
  float px = 0, py = 0, qx = 0, qy = 0;
  if (ClipLineToView(p, a, b, c, px, py, qx, qy) < 2) return false;
  if (in1 != in2) {
    auto off = [&](float u, float v, float& fx, float& fy) {
      fx = FixThousandths(std::fabs(x1 - x2) - std::fabs(u - x1) - std::fabs(u - x2));
      fy = FixThousandths(std::fabs(y1 - y2) - std::fabs(v - y1) - std::fabs(v - y2));
    };
    float p1, p2, q1, q2;
    off(px, py, p1, p2);
    off(qx, qy, q1, q2);
    if (p1 != 0 || p2 != 0 || q1 != 0 || q2 != 0) {
      const float ix = in1 ? x1 : x2, iy = in1 ? y1 : y2;
      if (p1 + p2 != 0) px = ix, py = iy;
      else qx = ix, qy = iy;
    }
  }
  // The piece runs the way the segment does.
  if (std::hypot(px - x1, py - y1) > std::hypot(qx - x1, qy - y1)) {
    std::swap(px, qx);
    std::swap(py, qy);
  }
  ax = px, ay = py, bx = qx, by = qy;
  return true;
}

template <class Draw>
void WithEcho(Program& p, Draw draw) {
  draw();
  MarkerView& v = p.view;
  if (v.OverviewEcho != 1 || v.OverviewPass != 0 || v.PlotPassState < 0 || v.StockTextTarget != 0) return;
  const MarkerWindow window = v.MarkerViewWindow;
  const float upp = v.MarkerUnitsPerPixel;
  v.MarkerViewWindow = v.OverviewWindow;
  v.MarkerUnitsPerPixel = v.FabricUnitsPerPixel;
  v.OverviewPass = 1;
  draw();
  v.OverviewPass = 0;
  v.MarkerViewWindow = window;
  v.MarkerUnitsPerPixel = upp;
}

void SegmentToTarget(Program& p, float x1, float y1, float x2, float y2, int32_t colour) {
  const MarkerView& v = p.view;
  if (v.StockTextTarget > 0 && static_cast<size_t>(v.StockTextTarget) < p.canvases.Stock.size()) {
    if (platform::Canvas* c = p.canvases.Stock[static_cast<size_t>(v.StockTextTarget)].get()) c->Line(x1, y1, x2, y2, colour);
  } else if (v.OverviewPass == 1) {
    if (p.canvases.oView) p.canvases.oView->Line(x1, y1, x2, y2, colour);
  } else if (v.PlotPassState > 1) {
    if (p.canvases.Plot) p.canvases.Plot->PlotSegment(x1, y1, x2, y2);
  } else if (v.MarkerOutputMode < 4) {
    if (p.canvases.FabricPict) p.canvases.FabricPict->Line(x1, y1, x2, y2, colour);
  } else if (p.os) {
    p.os->printer.Line(x1, y1, x2, y2, colour);
  }
}

void ArcPiece(Program& p, float cx, float cy, float r, float s, float e, int32_t colour) {
  const MarkerView& v = p.view;
  const float width = v.OverviewPass == 1 ? v.FrameBase.XMax - v.FrameBase.XMin
                                          : v.MarkerViewWindow.XMax - v.MarkerViewWindow.XMin;
  if (16 * width < r) {
    const float ax = cx + r * static_cast<float>(std::cos(s * kDegToRad));
    const float ay = cy + r * static_cast<float>(std::sin(s * kDegToRad));
    const float bx = cx + r * static_cast<float>(std::cos(e * kDegToRad));
    const float by = cy + r * static_cast<float>(std::sin(e * kDegToRad));
    SegmentToTarget(p, ax, ay, bx, by, colour);
    return;
  }
  if (v.OverviewPass == 1) {
    if (p.canvases.oView) p.canvases.oView->Circle(cx, cy, r, colour, s * kDegToRad, e * kDegToRad);
  } else if (v.PlotPassState > 1) {
    if (p.canvases.Plot) p.canvases.Plot->PlotArc(cx, cy, r, s, e);
  } else if (v.MarkerOutputMode < 4) {
    if (p.canvases.FabricPict) p.canvases.FabricPict->Circle(cx, cy, r, colour, s * kDegToRad, e * kDegToRad);
  } else if (p.os) {
    p.os->printer.Circle(cx, cy, r, colour, s * kDegToRad, e * kDegToRad);
  }
}

void Span(Program& p, float cx, float cy, float r, float s, float e, int32_t colour) {
  const MarkerView& v = p.view;
  const bool plot = v.OverviewPass != 1 && v.PlotPassState > 1;
  if (r < v.MarkerUnitsPerPixel) {
    if (!plot || r < kSmallestPlottedRadiusMm / p.shell.settings.MarkerUnitFactor) return;
  }
  if (s == 0 && e == 360) {
    if (v.OverviewPass == 1) {
      if (p.canvases.oView) p.canvases.oView->Circle(cx, cy, r, colour);
    } else if (plot) {
      if (p.canvases.Plot) p.canvases.Plot->PlotArc(cx, cy, r, 0, 360);
    } else if (v.MarkerOutputMode < 4) {
      if (p.canvases.FabricPict) p.canvases.FabricPict->Circle(cx, cy, r, colour);
    } else if (p.os) {
      p.os->printer.Circle(cx, cy, r, colour, 0, kPi);
      p.os->printer.Circle(cx, cy, r, colour, kPi, 2 * kPi);
    }
    return;
  }
  if (s >= 360) {
    s -= 360;
    e -= 360;
  }
  if (s < 360 && e > 360) {
    ArcPiece(p, cx, cy, r, 0, e - 360, colour);
    ArcPiece(p, cx, cy, r, s, 360, colour);
    return;
  }
  ArcPiece(p, cx, cy, r, s, e, colour);
}

void ArcOnTarget(Program& p, float cx, float cy, float r, float a1, float a2, int32_t colour) {
  const MarkerWindow& w = p.view.MarkerViewWindow;
  if (!(cx - r < w.XMax && cx + r > w.XMin && cy - r < w.YMax && cy + r > w.YMin)) return;
  if (!(cx - r < w.XMin || cx + r > w.XMax || cy - r < w.YMin || cy + r > w.YMax)) {
    Span(p, cx, cy, r, a1, a2, colour);
    return;
  }
  if (!p.tools) return;  // the crossings need the geometry component
  std::vector<float> angles;
  // The direction of a crossing from the centre, from 0 to under 360 (a
  // hair below the centre's level the angle rounds up to 360).
  auto angleOf = [&](float x, float y) {
    int16_t clock = 0;
    float x1 = cx, y1 = cy, q = 0;
    p.tools->AngleC(clock, x1, y1, x, y, q);
    return q < 360 ? q : q - 360;
  };
  auto cross = [&](bool vertical, float edge, float lo, float hi) {
    const float d = std::fabs(edge - (vertical ? cx : cy));
    if (d >= r) return;
    const float root = std::sqrt(r * r - d * d);
    const float first = vertical ? cy - root : cx + root, second = vertical ? cy + root : cx - root;
    // A crossing on a corner counts (a rounding beyond it too): a point too
    // many only splits an arc that is then judged by its own middle.
    const float slack = 1e-5f * (std::fabs(lo) + std::fabs(hi) + r);
    for (float t : {first, second}) {
      if (!(t >= lo - slack && t <= hi + slack)) continue;
      angles.push_back(vertical ? angleOf(edge, t) : angleOf(t, edge));
    }
  };
  cross(true, w.XMax, w.YMin, w.YMax);
  cross(false, w.YMax, w.XMin, w.XMax);
  cross(true, w.XMin, w.YMin, w.YMax);
  cross(false, w.YMin, w.XMin, w.XMax);
  if (angles.empty()) return;
  std::sort(angles.begin(), angles.end());
  // One crossing met on both edges of a corner, or either side of 0.
  angles.erase(std::unique(angles.begin(), angles.end(), [](float a, float b) { return b - a < 1e-3f; }), angles.end());
  if (angles.size() > 1 && angles[0] + 360 - angles.back() < 1e-3f) angles.pop_back();
  // Between neighbouring crossings the circle lies wholly inside or wholly
  // outside; each arc is judged by its own middle, so a corner the circle
  // comes in by, or only touches from outside, needs no count of turns.
  // The arc from the last crossing on runs past 360 to the first.
  std::vector<float> inside;  // from, to, from, to, ... within 0 to 360, rising
  float wrapEnd = 0;
  for (size_t k = 0; k < angles.size(); ++k) {
    const float s = angles[k], e = k + 1 < angles.size() ? angles[k + 1] : angles[0] + 360;
    const double m = (s + e) / 2 * kDegToRad;
    const float mx = cx + r * static_cast<float>(std::cos(m)), my = cy + r * static_cast<float>(std::sin(m));
    if (!(w.XMin <= mx && mx <= w.XMax && w.YMin <= my && my <= w.YMax)) continue;
    inside.push_back(s);
    inside.push_back(std::min(e, 360.0f));
    if (e > 360) wrapEnd = e - 360;
  }
  if (wrapEnd > 0) {
    inside.insert(inside.begin(), wrapEnd);
    inside.insert(inside.begin(), 0.0f);
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t k = 0; k + 1 < inside.size(); k += 2) {
      float s = inside[k], e = inside[k + 1];
      if (pass == 1) {
        if (!(s < 360 && a2 > 360)) continue;
        s += 360;
        e += 360;
      }
      if (s < a2 && a1 < e) Span(p, cx, cy, r, std::max(s, a1), std::min(e, a2), colour);
    }
  }
}

int32_t Pixel(double v) {
  return vb::CLng(std::clamp(v, static_cast<double>(std::numeric_limits<int32_t>::min()),
                             static_cast<double>(std::numeric_limits<int32_t>::max())));
}

}  // namespace

float FixThousandths(float x) { return vb::Fix(x * 1000.0f); }

int16_t ClipLineToView(const Program& p, float a, float b, float c, float& px, float& py, float& qx, float& qy) {
  const MarkerWindow& w = p.view.MarkerViewWindow;
  int16_t n = 0;
  auto put = [&](float x, float y) {
    if (n == 0) px = x, py = y;
    else qx = x, qy = y;
    ++n;
  };
  if (FixThousandths(a) != 0) {
    for (float y : {w.YMax, w.YMin}) {
      const float x = (c - b * y) / a;
      if (n < 2 && x >= w.XMin && x <= w.XMax) put(x, y);
    }
  }
  if (n < 2 && FixThousandths(b) != 0) {
    for (float x : {w.XMin, w.XMax}) {
      const float y = (c - a * x) / b;
      if (n < 2 && y >= w.YMin && y <= w.YMax) put(x, y);
    }
  }
  return n;
}

SamePixelLines::SamePixelLines(Program& p) {
  const MarkerView& v = p.view;
  const bool echo = v.OverviewEcho == 1 && v.OverviewPass == 0 && v.PlotPassState >= 0 && v.StockTextTarget == 0;
  const bool stock = v.StockTextTarget > 0 && static_cast<size_t>(v.StockTextTarget) < p.canvases.Stock.size();
  // The target SegmentToTarget takes: the fabric view.
  if (echo || stock || v.OverviewPass == 1 || v.PlotPassState > 1 || v.MarkerOutputMode >= 4 || !p.canvases.FabricPict)
    return;
  canvas_ = p.canvases.FabricPict;
  pixels_.emplace(*canvas_);
  const MarkerWindow& w = v.MarkerViewWindow;
  xMin_ = w.XMin, xMax_ = w.XMax, yMin_ = w.YMin, yMax_ = w.YMax;
}

bool SamePixelLines::Skip(float x1, float y1, float x2, float y2) const {
  if (!canvas_) return false;
  // Inside, ClipSegment gives the line as it is (a NaN is not inside).
  const auto inside = [this](float x, float y) { return xMin_ <= x && x <= xMax_ && yMin_ <= y && y <= yMax_; };
  if (!inside(x1, y1) || !inside(x2, y2)) return false;
  const platform::PixelPoint a = (*pixels_)(x1, y1), b = (*pixels_)(x2, y2);
  // Well within the cut bound these are the line's own pixels (Canvas::Line).
  constexpr int32_t kSure = 1 << 20;
  if (a != b || !(a.x > -kSure && a.x < kSure && a.y > -kSure && a.y < kSure)) return false;
  canvas_->CurrentX = x2;
  canvas_->CurrentY = y2;
  return true;
}

void MkDrawLine(Program& p, float x1, float y1, float x2, float y2, int32_t colour) {
  WithEcho(p, [&] {
    float ax, ay, bx, by;
    if (ClipSegment(p, x1, y1, x2, y2, ax, ay, bx, by)) SegmentToTarget(p, ax, ay, bx, by, colour);
  });
}

void MkDrawArc(Program& p, float cx, float cy, float r, float a1, float a2, int32_t colour) {
  if (vb::Fix((a2 - a1) * 1000.0f) == 0) return;
  if (a2 < a1) std::swap(a1, a2);
  if (a1 < 0) {
    a1 += 360;
    a2 += 360;
  } else if (a1 >= 360) {
    a1 -= 360;
    a2 -= 360;
  }
  WithEcho(p, [&] { ArcOnTarget(p, cx, cy, r, a1, a2, colour); });
}

void MkGdiPixelLine(Program& p, float x1, float y1, float x2, float y2) {
  platform::Canvas* c = p.canvases.FabricPict;
  const MarkerView& v = p.view;
  if (!c || v.MarkerUnitsPerPixel == 0) return;
  const double h = v.MarkerZoomFactor != 1 ? 3.0 * v.FabricPictHeightPx : v.FabricPictHeightPx;
  const MarkerWindow& w = v.MarkerViewWindow;
  const int32_t ax = Pixel((x1 - w.XMin) / v.MarkerUnitsPerPixel), ay = Pixel(h - (y1 - w.YMin) / v.MarkerUnitsPerPixel);
  const int32_t bx = Pixel((x2 - w.XMin) / v.MarkerUnitsPerPixel), by = Pixel(h - (y2 - w.YMin) / v.MarkerUnitsPerPixel);
  if (ax == bx && ay == by) return;
  c->MoveToEx(ax, ay, nullptr);
  c->LineTo(bx, by);
}

void MkGdiClippedLine(Program& p, float x1, float y1, float x2, float y2) {
  float ax, ay, bx, by;
  if (ClipSegment(p, x1, y1, x2, y2, ax, ay, bx, by)) MkGdiPixelLine(p, ax, ay, bx, by);
}

void MkDrawFeedbackLine(Program& p, float x1, float y1, float x2, float y2, int32_t colour) {
  platform::Canvas* rt = p.canvases.RtMr;
  if (!rt) return;
  float ax = 0, ay = 0, bx = 0, by = 0;
  MkWorldToView(p, x1, y1, ax, ay);
  MkWorldToView(p, x2, y2, bx, by);
  MarkerWindow& w = p.view.MarkerViewWindow;
  const MarkerWindow saved = w;
  w = {0, 130, 0, 180};
  float cx1, cy1, cx2, cy2;
  const bool visible = ClipSegment(p, ax, ay, bx, by, cx1, cy1, cx2, cy2);
  w = saved;
  if (visible) rt->Line(cx1, cy1, cx2, cy2, colour);
}

}  // namespace marker::view
