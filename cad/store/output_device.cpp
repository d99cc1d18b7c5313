// cad/store: the output device, line and arc primitives, point markers and
// the temporary point markers (see output_device.h).

#include "cad/store/output_device.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_util.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "platform/canvas.h"
#include "platform/plot_recorder.h"
#include "platform/printer.h"
#include "geometry/tools.h"

namespace tamsu::store {

using geomutil::FixThousandths;
using geomutil::VectorLength;

namespace {

constexpr double kPi = 3.14159265358979;

bool Inside(const ViewRect& w, float x, float y) {
  return w.XMin <= x && x <= w.XMax && w.YMin <= y && y <= w.YMax;
}

bool Plotting(const Program& p) { return p.drawing.output.PlotState > 1; }
bool Printing(const Program& p) {
  const int16_t m = p.drawing.output.PrintMode;
  return m == kPrintColour || m == kPrintBlack;
}
bool InBlack(const Program& p) {
  const int16_t m = p.drawing.output.PrintMode;
  return m == kPrintBlack || m == kPreviewBlack;
}

// Hands a visible segment to the device of the moment.
void DispatchSegment(Program& p, float x1, float y1, float x2, float y2, int32_t colour) {
  const OutputDevices& d = p.drawing.devices;
  if (Plotting(p)) {  // the pen was chosen by SelectElementPen
    if (d.plot) d.plot->PlotSegment(x1, y1, x2, y2);
    return;
  }
  if (InBlack(p)) colour = 0;
  if (Printing(p)) {
    if (d.printer) d.printer->Line(x1, y1, x2, y2, colour);
  } else if (d.CadPict) {
    d.CadPict->Line(x1, y1, x2, y2, colour);
  }
}

// The device's own arc (radians) or full circle, in drawing units.
void DeviceCircle(Program& p, float cx, float cy, float r, int32_t colour, bool whole, double s, double e) {
  const OutputDevices& d = p.drawing.devices;
  if (InBlack(p)) colour = 0;
  if (Printing(p)) {
    if (!d.printer) return;
    if (whole) {  // the printer object draws a whole circle as two halves
      d.printer->Circle(cx, cy, r, colour, 0, kPi);
      d.printer->Circle(cx, cy, r, colour, kPi, 2 * kPi);
    } else {
      d.printer->Circle(cx, cy, r, colour, s, e);
    }
  } else if (d.CadPict) {
    if (whole)
      d.CadPict->Circle(cx, cy, r, colour);
    else
      d.CadPict->Circle(cx, cy, r, colour, s, e);
  }
}

// The visible part of a segment, ends in the order they were determined.
struct Visible {
  bool any = false;
  bool clipped = false;
  float ax = 0, ay = 0, bx = 0, by = 0;
};

Visible ClipSegment(const ViewRect& w, float x1, float y1, float x2, float y2) {
  Visible v;
  const bool in1 = Inside(w, x1, y1), in2 = Inside(w, x2, y2);
  if (in1 && in2) {
    v = {true, false, x1, y1, x2, y2};
    return v;
  }
  if ((x1 < w.XMin && x2 < w.XMin) || (x1 > w.XMax && x2 > w.XMax) || (y1 < w.YMin && y2 < w.YMin) ||
      (y1 > w.YMax && y2 > w.YMax))
    return v;
  const float a = y1 - y2, b = x2 - x1;
  const float c = a * x2 + b * y2;
  const geomutil::ClippedLine cl = geomutil::ClipLineToView(w.XMin, w.XMax, w.YMin, w.YMax, a, b, c);
  if (cl.count < 2) return v;
  v.any = true;
  v.clipped = true;
  if (!in1 && !in2) {
    v.ax = cl.x1, v.ay = cl.y1, v.bx = cl.x2, v.by = cl.y2;
    return v;
  }
  const float px = in1 ? x1 : x2, py = in1 ? y1 : y2;
  // A key is 0 when that crossing coordinate lies within the segment's range.
  auto key = [](float lo, float hi, float q) { return FixThousandths(std::fabs(lo - hi) - std::fabs(q - lo) - std::fabs(q - hi)); };
  const bool c1On = key(x1, x2, cl.x1) == 0 && key(y1, y2, cl.y1) == 0;
  const bool c2On = key(x1, x2, cl.x2) == 0 && key(y1, y2, cl.y2) == 0;
  if (c1On && c2On) {
    v.ax = cl.x1, v.ay = cl.y1, v.bx = cl.x2, v.by = cl.y2;
  } else if (c1On) {
    v.ax = cl.x1, v.ay = cl.y1, v.bx = px, v.by = py;
  } else {
    v.ax = px, v.ay = py, v.bx = cl.x2, v.by = cl.y2;
  }
  return v;
}

int32_t ToPixel(double v) {
  const double r = std::nearbyint(v);  // the default rounding: halves to even
  constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r < lo ? lo : (r > hi ? hi : r));
}

}  // namespace

bool DrawingAllowed(const Program& p) {
  return !(p.command.ReplayState[0] != 0 && p.drawing.output.ViewProcessMode == 0);
}

// ---- Lines ----------------------------------------------------------------------

void DrawLine(Program& p, float x1, float y1, float x2, float y2, int32_t colour) {
  if (!DrawingAllowed(p)) return;
  Visible v = ClipSegment(p.drawing.ViewWindow, x1, y1, x2, y2);
  if (!v.any) return;
  // The plot pen travels in the segment's own direction.
  if (v.clipped && Plotting(p) && VectorLength(x1 - v.ax, y1 - v.ay) > VectorLength(x1 - v.bx, y1 - v.by)) {
    std::swap(v.ax, v.bx);
    std::swap(v.ay, v.by);
  }
  DispatchSegment(p, v.ax, v.ay, v.bx, v.by, colour);
}

void DrawInfiniteLine(Program& p, float a, float b, float c, int32_t colour) {
  if (!DrawingAllowed(p) || (a == 0 && b == 0)) return;
  const ViewRect& w = p.drawing.ViewWindow;
  const geomutil::ClippedLine cl = geomutil::ClipLineToView(w.XMin, w.XMax, w.YMin, w.YMax, a, b, c);
  if (cl.count < 2) return;
  DispatchSegment(p, cl.x1, cl.y1, cl.x2, cl.y2, colour);
}

void DrawClippedScreenLine(Program& p, float x1, float y1, float x2, float y2) {
  if (!DrawingAllowed(p)) return;
  const Visible v = ClipSegment(p.drawing.ViewWindow, x1, y1, x2, y2);
  if (v.any) DrawScreenSegment(p, v.ax, v.ay, v.bx, v.by);
}

void DrawScreenSegment(Program& p, float x1, float y1, float x2, float y2) {
  DrawingState& d = p.drawing;
  platform::Canvas* c = d.devices.CadPict;
  if (!c || d.PickSize == 0) return;
  const ViewRect& w = d.ViewWindow;
  const double h = p.viewScale.DrawingAreaPixelHeight;
  const int32_t px1 = ToPixel((x1 - w.XMin) / d.PickSize), py1 = ToPixel(h - (y1 - w.YMin) / d.PickSize);
  const int32_t px2 = ToPixel((x2 - w.XMin) / d.PickSize), py2 = ToPixel(h - (y2 - w.YMin) / d.PickSize);
  if (px1 != d.LastScreenPenX || py1 != d.LastScreenPenY || d.ScreenPenValid == 0) c->MoveToEx(px1, py1, nullptr);
  if (px2 != px1 || py2 != py1) {
    c->LineTo(px2, py2);
    d.ScreenPenValid = 1;
  }
  d.LastScreenPenX = px2;
  d.LastScreenPenY = py2;
}

void DeviceGlyphs::GlyphLine(float x1, float y1, float x2, float y2, int32_t pen) { DrawLine(p_, x1, y1, x2, y2, pen); }

bool DeviceGlyphs::OnScreen() const { return !Plotting(p_) && p_.drawing.output.PrintMode == 0; }

void DeviceGlyphs::BeginOutlineGlyph(int32_t pen) {
  DrawingState& d = p_.drawing;
  d.ScreenPenValid = 0;  // a new pen goes into the drawing area
  platform::Canvas* c = d.devices.CadPict;
  if (!OnScreen() || !c) return;
  pen_ = c->CreatePen(platform::kStyleSolid, 1, pen);
  previous_ = c->SelectObject(pen_);
}

void DeviceGlyphs::OutlineLine(float x1, float y1, float x2, float y2, int32_t pen) {
  if (OnScreen())
    DrawClippedScreenLine(p_, x1, y1, x2, y2);
  else
    DrawLine(p_, x1, y1, x2, y2, pen);
}

void DeviceGlyphs::EndOutlineGlyph() {
  platform::Canvas* c = p_.drawing.devices.CadPict;
  if (pen_ == 0 || !c) return;
  c->SelectObject(previous_);
  c->DeleteObject(pen_);
  pen_ = previous_ = 0;
}

void PlotPen(Program& p, int32_t pen) {
  if (p.drawing.devices.plot) p.drawing.devices.plot->SelectPlotPen(pen);
}

void PlotLineType(Program& p, int16_t mode, int16_t lineType) {
  if (p.drawing.devices.plot) p.drawing.devices.plot->SetPlotLineType(mode, lineType);
}

// ---- Arcs -------------------------------------------------------------------------

namespace {

// One visible piece s..e degrees of the arc, 0 <= s < e, e up to 720.
void DrawArcPiece(Program& p, float cx, float cy, float r, float s, float e, int32_t colour) {
  if (Plotting(p)) {
    if (r < 0.2f / p.settings.UnitFactor) return;  // below 0.2 mm
  } else if (r < p.drawing.PickSize) {
    return;  // below one pixel
  }
  if (s == 0 && e == 360) {
    if (Plotting(p)) {
      if (p.drawing.devices.plot) p.drawing.devices.plot->PlotArc(cx, cy, r, 0, 360);
    } else {
      DeviceCircle(p, cx, cy, r, colour, true, 0, 0);
    }
    return;
  }
  if (e > 360) {
    if (s < 360) {
      DrawArcPiece(p, cx, cy, r, 0, e - 360, colour);
      DrawArcPiece(p, cx, cy, r, s, 360, colour);
    } else {
      DrawArcPiece(p, cx, cy, r, s - 360, e - 360, colour);
    }
    return;
  }
  const ViewRect& w = p.drawing.ViewWindow;
  if (r <= 16 * (w.XMax - w.XMin)) {
    if (Plotting(p)) {
      if (p.drawing.devices.plot) p.drawing.devices.plot->PlotArc(cx, cy, r, s, e);
    } else {
      DeviceCircle(p, cx, cy, r, colour, false, s * vorlix::DegreeFactor, e * vorlix::DegreeFactor);
    }
    return;
  }
  // A nearly straight arc: its chord, unclipped.
  const double sr = s * vorlix::DegreeFactor, er = e * vorlix::DegreeFactor;
  const float x1 = cx + r * static_cast<float>(std::cos(sr)), y1 = cy + r * static_cast<float>(std::sin(sr));
  const float x2 = cx + r * static_cast<float>(std::cos(er)), y2 = cy + r * static_cast<float>(std::sin(er));
  DispatchSegment(p, x1, y1, x2, y2, colour);
}

}  // namespace

void DrawArc(Program& p, float cx, float cy, float r, float start, float end, int32_t colour) {
  if (!DrawingAllowed(p) || !p.tools) return;
  const ViewRect& w = p.drawing.ViewWindow;
  if (!(cx - r < w.XMax && cx + r > w.XMin && cy - r < w.YMax && cy + r > w.YMin)) return;
  if (FixThousandths(end - start) == 0) return;
  if (end < start) std::swap(start, end);
  if (start < 0) {
    start += 360, end += 360;
  } else if (start >= 360) {
    start -= 360, end -= 360;
  }
  // A sweep of more than two turns (or no number) comes only from a damaged
  // element; a start still a turn or more off after the one normalisation is
  // brought back by whole turns, so the pieces below always end.
  if (!(end - start <= 720)) return;
  if (start < 0 || start >= 720) {
    const double turns = 360 * std::floor(start / 360.0);
    start = static_cast<float>(start - turns), end = static_cast<float>(end - turns);
  }
  const float a1 = start, a2 = end;
  if (!(cx - r < w.XMin || cx + r > w.XMax || cy - r < w.YMin || cy + r > w.YMax)) {
    DrawArcPiece(p, cx, cy, r, a1, a2, colour);
    return;
  }
  // Crossings with the edges x = XMax, y = YMax, x = XMin, y = YMin, each
  // strictly between the edge's ends.
  float ang[10];
  int n = 0;
  auto cross = [&](float px, float py) {
    float q = 0;
    p.tools->Angles(cx, cy, px, py, q);
    ang[n++] = q;
  };
  auto edgeX = [&](float ex, float sign) {  // a vertical edge; sign orders its two points
    const float d = std::fabs(ex - cx);
    if (!(r > d)) return;
    const float h = std::sqrt(r * r - d * d);
    const float ya = cy - sign * h, yb = cy + sign * h;
    if (w.YMin < ya && ya < w.YMax) cross(ex, ya);
    if (w.YMin < yb && yb < w.YMax) cross(ex, yb);
  };
  auto edgeY = [&](float ey, float sign) {
    const float d = std::fabs(ey - cy);
    if (!(r > d)) return;
    const float h = std::sqrt(r * r - d * d);
    const float xa = cx + sign * h, xb = cx - sign * h;
    if (w.XMin < xa && xa < w.XMax) cross(xa, ey);
    if (w.XMin < xb && xb < w.XMax) cross(xb, ey);
  };
  edgeX(w.XMax, 1);
  edgeY(w.YMax, 1);
  edgeX(w.XMin, -1);
  edgeY(w.YMin, -1);
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (ang[j] < ang[i]) std::swap(ang[i], ang[j]);
  if (cx + r < w.XMax && w.YMin < cy && cy < w.YMax) {  // the point at angle 0 is visible
    for (int i = n; i > 0; --i) ang[i] = ang[i - 1];
    ang[0] = 0;
    ang[n + 1] = 360;
    n += 2;
  }
  // Pairs are the visible pieces of the full circle; an odd last angle (a
  // crossing exactly on a corner) has no partner and is left out.
  for (int shift = 0; shift <= (a2 > 360 ? 1 : 0); ++shift) {
    for (int i = 0; i + 1 < n; i += 2) {
      float s = ang[i], e = ang[i + 1];
      if (shift) {
        if (!(s < 360)) continue;
        s += 360, e += 360;
      }
      if (s < a2 && a1 < e) DrawArcPiece(p, cx, cy, r, std::max(s, a1), std::min(e, a2), colour);
    }
  }
}

// ---- Markers ----------------------------------------------------------------------

void DrawPointMarker(Program& p, int16_t style, float x, float y, int32_t colour) {
  if (!DrawingAllowed(p) || !Inside(p.drawing.ViewWindow, x, y)) return;
  const float q = p.drawing.PickSize;
  auto square = [&](float g) {
    DrawLine(p, x - g, y + g, x + g, y + g, colour);
    DrawLine(p, x + g, y + g, x + g, y - g, colour);
    DrawLine(p, x + g, y - g, x - g, y - g, colour);
    DrawLine(p, x - g, y - g, x - g, y + g, colour);
  };
  switch (style) {
    case kMarkPlus: {
      const float m = p.drawing.output.TrueSizeOutput != 0 ? 1.25f * q : 5 * q;
      DrawLine(p, x - m, y, x + m, y, colour);
      DrawLine(p, x, y - m, x, y + m, colour);
      break;
    }
    case kMarkCross:  // -1 to +2 pixels: three pixels each way with the end pixel left out
      DrawLine(p, x - q, y - q, x + 2 * q, y + 2 * q, colour);
      DrawLine(p, x - q, y + q, x + 2 * q, y - 2 * q, colour);
      break;
    case kMarkSquare:
      square(2 * q);
      break;
    case kMarkCircle:
      DrawArc(p, x, y, 3 * q, 0, 360, colour);
      break;
    case kMarkBigSquare:
      square(4 * q);
      break;
    default:
      DrawArc(p, x, y, 2 * q, 0, 360, colour);
      break;
  }
}

// ---- Temporary points -------------------------------------------------------------

void DrawTempPoints(Program& p, int16_t mode) {
  TempPointList& t = p.drawing.TempPoints;
  const int n = std::min<int>(t.Count, kTempPointListSize);
  if (DrawingAllowed(p)) {
    geomutil::ToggleLastPointMarker(p, 0, 0, -1);
    const int32_t back = p.shell.layout.BackgroundColour;
    auto pen = [&](int16_t i) { return mode == 1 ? geomutil::PenColour(i, back) : back; };
    int32_t colour = pen(3);
    for (int i = 2; i <= n; ++i) DrawPointMarker(p, kMarkCross, t.X[i], t.Y[i], colour);
    colour = pen(4);
    for (int i = 2; i <= n; ++i)
      if (t.PenCode[i] % 2 == 0) DrawPointMarker(p, kMarkSquare, t.X[i], t.Y[i], colour);
    colour = pen(2);
    if (n > 0) {
      DrawPointMarker(p, kMarkCross, t.X[1], t.Y[1], colour);
      DrawPointMarker(p, kMarkSquare, t.X[1], t.Y[1], colour);
      DrawPointMarker(p, kMarkCircle, t.X[1], t.Y[1], colour);
    }
    if (p.store.CurrentObject == 0)
      for (int i = 1; i <= n; ++i)
        if (t.Fixed[i] != 0) DrawPointMarker(p, kMarkCircle, t.X[i], t.Y[i], colour);
    geomutil::ToggleLastPointMarker(p, 0, 0, 0);
  }
  if (mode == 0) ClearTempPoints(p);
}

void ClearTempPoints(Program& p) {
  TempPointList& t = p.drawing.TempPoints;
  for (int i = 1; i <= t.Count && i <= kTempPointListSize; ++i) {
    t.VertexNumber[i] = 0;
    t.PenCode[i] = 0;
    t.Fixed[i] = 0;
  }
  t.Count = 0;
}

}  // namespace tamsu::store
