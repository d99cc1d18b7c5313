// cad/drafting: the hatch-line generator, the drawing of hatch objects and
// the hatching of the pieces' symbol figures (hatches.h).
#include "cad/drafting/hatches.h"

#include <algorithm>
#include <cmath>

#include "cad/drafting/drafting.h"
#include "cad/drafting/outline_buffer.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/text_util.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/store/draw_elements.h"
#include "cad/store/output_device.h"
#include "cad/words/messages.h"

namespace tamsu::drafting {

namespace {

constexpr double kDegree = 0.017453292519943278;
constexpr int16_t kMaxBoundaryPoints = kOutlineLoadLimit;  // a boundary beyond it is not drawn

// Appends a point to the OutlineBuffer.
void Append(OutlineBuffer& o, float x, float y, int16_t pen) {
  ++o.Count;
  o.X[o.Count] = x;
  o.Y[o.Count] = y;
  o.Pen[o.Count] = pen;
}

// Two positions differ when the thousandfold of a coordinate difference has
// a whole part.
bool Differ(float x1, float y1, float x2, float y2) {
  return std::trunc((x1 - x2) * 1000.0f) != 0 || std::trunc((y1 - y2) * 1000.0f) != 0;
}

// The boundary of a hatch object assembled in the OutlineBuffer, with the
// stretches far outside the view collapsed.
struct Boundary {
  Program& p;
  OutlineBuffer& o;
  bool inside;
  float startX = 0, startY = 0;
  bool left = false, right = false, below = false, above = false;
  bool overflow = false;

  void Move(float x, float y) {
    if (o.Count > kMaxBoundaryPoints) {
      overflow = true;
      return;
    }
    Append(o, x, y, 0);
    startX = x;
    startY = y;
    left = right = below = above = false;
  }
  void Clip(float x, float y) {
    const store::ViewRect& w = p.drawing.ViewWindow;
    if ((left && x < w.XMin) || (right && x > w.XMax) || (below && y < w.YMin) || (above && y > w.YMax)) {
      --o.Count;  // the run beyond that side becomes one stretch
      return;
    }
    const float lx = o.X[o.Count], ly = o.Y[o.Count];
    left = lx < w.XMin && x < w.XMin;
    right = lx > w.XMax && x > w.XMax;
    below = ly < w.YMin && y < w.YMin;
    above = ly > w.YMax && y > w.YMax;
  }
  void Draw(float x, float y) {
    if (o.Count == 0) return Move(x, y);
    if (!inside) Clip(x, y);
    Append(o, x, y, o.Count >= kMaxBoundaryPoints ? int16_t{0} : int16_t{1});
  }
  void Join(float x, float y) {
    if (Differ(x, y, o.X[o.Count], o.Y[o.Count])) Draw(x, y);
  }
  void Close() {
    if (o.Count == 0) return;
    if (o.Count > kMaxBoundaryPoints) {
      overflow = true;
      return;
    }
    if (Differ(o.X[o.Count], o.Y[o.Count], startX, startY)) {
      Append(o, startX, startY, 1);
    } else {
      o.X[o.Count] = startX;
      o.Y[o.Count] = startY;
      o.Pen[o.Count] = 1;
    }
  }
  // A point that begins a stretch: a move, a join or a close and a move.
  void Begin(float x, float y, bool connect) {
    if (o.Count == 0) return Move(x, y);
    if (connect) return Join(x, y);
    Close();
    if (!overflow) Move(x, y);
  }
  void ArcPoints(int16_t mode, int16_t value, float cx, float cy, float r, float from, float to) {
    int16_t k = 1;
    float step = 0;
    ArcStepCount(p, mode, value, r, from, to, k, step);
    for (int16_t i = 1; i < k && !overflow; ++i) {
      const double a = (from + i * step) * kDegree;
      Draw(cx + r * static_cast<float>(std::cos(a)), cy + r * static_cast<float>(std::sin(a)));
    }
    const double a = to * kDegree;
    Draw(cx + r * static_cast<float>(std::cos(a)), cy + r * static_cast<float>(std::sin(a)));
  }
};

}  // namespace

void GenerateHatchLines(Program& p, float angle, float spacing, float& kind, int32_t pen) {
  OutlineBuffer& o = p.outline;
  if (o.Count < 4) return;
  o.Pen[1] = 0;
  const float pick = p.drawing.PickSize;
  float c = static_cast<float>(std::cos(angle * kDegree)), s = static_cast<float>(std::sin(angle * kDegree));
  if (kind == 0 || spacing < pick) {
    kind = 0;
    spacing = pick;
    c = 1;
    s = 0;
  }
  if (!(spacing > 0) || !std::isfinite(spacing)) return;  // a damaged object: no endless scan
  const bool turned = angle != 0 && kind > 0;
  if (turned) RotateOutlineBuffer(p, c, s);
  float ymin = o.Y[1], ymax = o.Y[1];
  for (int i = 2; i <= o.Count; ++i) {
    ymin = std::min(ymin, o.Y[i]);
    ymax = std::max(ymax, o.Y[i]);
  }
  float y = ymin + spacing;
  if (pen == -1) {
    const auto& in = p.command.input;
    const float t = -in.StepX[3] * s + in.StepY[3] * c - ymin;
    y = ymin + t - std::floor(t / spacing) * spacing;
  }
  if (kind == 0 && p.drawing.output.PlotState < 2) {
    // Dense lines through the middle of the pixel rows.
    const float y1 = std::trunc(y / pick) * pick + pick / 2;
    y = y1 > y ? y1 - pick : y1;
  }
  store::AuxPointBuffer& aux = p.work.Aux;
  aux.Count = 0;
  bool full = false;
  CrossingList& x = p.crossings;
  while (y <= ymax && !full) {
    IntersectScanLine(p, y);
    const int n = x.Count;
    if (n > 2) std::sort(x.X.begin() + 1, x.X.begin() + 1 + n);
    for (int k = 1; k + 1 <= n; k += 2) {
      const auto i = static_cast<size_t>(k), j = static_cast<size_t>(k + 1);
      const float x1 = x.X[i] * c - y * s, y1 = x.X[i] * s + y * c;
      const float x2 = x.X[j] * c - y * s, y2 = x.X[j] * s + y * c;
      if (pen != -1) {
        store::DrawLine(p, x1, y1, x2, y2, pen);
        continue;
      }
      if (aux.Count + 2 > store::kWorkBufferSize) {
        full = true;
        break;
      }
      aux.X[aux.Count + 1] = x1;
      aux.Y[aux.Count + 1] = y1;
      aux.X[aux.Count + 2] = x2;
      aux.Y[aux.Count + 2] = y2;
      aux.Count = static_cast<int16_t>(aux.Count + 2);
    }
    y += spacing;
  }
  if (turned) RotateOutlineBuffer(p, c, -s);
  if (pen == -1) {
    p.command.record.FamilyColour = p.shell.layout.PatternColour;
    if (full) words::ShowMessage(p, words::kMsgHatchStoreFull);
  }
}

void DrawHatchElement(Program& p, int16_t h, int16_t mode) {
  store::ElementStore& s = p.store;
  store::OutputDeviceState& out = p.drawing.output;
  if (out.ViewProcessMode == 0 && p.command.ReplayState[0] != 0) return;
  if (h == 0 || s.ElemType[h] != store::KindHatch) return;
  if (out.PlotState != 0 && !geomutil::ObjectInView(p, h)) return;
  if (out.PlotState == 0) geomutil::ToggleLastPointMarker(p, 0, 0, -1);
  const store::ViewRect& w = p.drawing.ViewWindow;
  const int16_t s1 = store::ServiceElement(s, h, 1), s2 = store::ServiceElement(s, h, 2),
                s3 = store::ServiceElement(s, h, 3), s4 = store::ServiceElement(s, h, 4);
  Boundary b{p, p.outline, s.ElemX[h] >= w.XMin && s.ElemY[h] <= w.XMax && s.ElemX[s1] >= w.YMin &&
                               s.ElemY[s1] <= w.YMax};
  int32_t colour = mode < 0 ? s.ElemAttr[s2] / 10 : geomutil::PenColour(mode, p.shell.layout.BackgroundColour);
  store::SelectElementPen(p, s2, colour);
  const int16_t style = p.drawing.DrawnLineStyle;
  if (colour >= 0) {
    const float angle = s.ElemX[s2], spacing = s.ElemY[s2];
    float kind = s.ElemValue[s2];
    const int16_t stepMode = s.ElemNumber[s2], stepValue = s.ElemNumber[s3];
    const float angle2 = s.ElemX[s3], spacing2 = s.ElemY[s3];
    OutlineBuffer& o = p.outline;
    o.Count = 0;
    const int16_t last = store::ObjectEnd(s, h);
    for (int16_t e = s4; e != last && !b.overflow;) {
      e = s.ElemNext[e];
      const bool connect = s.ElemAttr[e] / 10 == 1;
      switch (s.ElemType[e]) {
        case store::ElemOutlineVertex:
          if (std::nearbyint(s.ElemValue[e]) != 0 && o.Count > 0)
            b.Draw(s.ElemX[e], s.ElemY[e]);
          else
            b.Begin(s.ElemX[e], s.ElemY[e], connect);
          break;
        case store::ElemArcVertex: {
          if (e == last) break;
          const int16_t a = s.ElemNext[e];
          const float cx = s.ElemX[e], cy = s.ElemY[e], r = s.ElemValue[e];
          const float from = s.ElemX[a], to = s.ElemY[a];
          b.Begin(cx + r * static_cast<float>(std::cos(from * kDegree)),
                  cy + r * static_cast<float>(std::sin(from * kDegree)), connect);
          if (!b.overflow) b.ArcPoints(stepMode, stepValue, cx, cy, r, from, to);
          e = a;
          break;
        }
        case store::ElemCircleVertex: {
          const float cx = s.ElemX[e], cy = s.ElemY[e], r = s.ElemValue[e];
          b.Close();
          if (!b.overflow) b.Move(cx + r, cy);
          if (!b.overflow) b.ArcPoints(stepMode, stepValue, cx, cy, r, 0, 360);
          break;
        }
        default: break;
      }
    }
    if (!b.overflow) b.Close();
    if (!b.overflow) {
      GenerateHatchLines(p, angle, spacing, kind, colour);
      if (kind == 2) {
        if (spacing2 > 0) GenerateHatchLines(p, angle2, spacing2, kind, colour);
        else GenerateHatchLines(p, angle + 90, spacing, kind, colour);
      }
    }
    o.Count = 0;
  }
  if (style != 0 && out.PlotState <= 1 && p.drawing.devices.CadPict) {
    p.drawing.devices.CadPict->DrawStyle = 0;
    p.drawing.devices.CadPict->DrawWidth = 1;
  }
  if (out.PlotState == 0) geomutil::ToggleLastPointMarker(p, 0, 0, 0);
}

// A symbol figure: one closed chain, hatched with one set of lines.
void HatchFigureLines(Program& p, const store::HatchFigure& f, float angle, float spacing, int32_t colour) {
  OutlineBuffer& o = p.outline;
  const int16_t kept = o.Count;
  o.Count = 0;
  const size_t n = std::min(f.X.size(), f.Y.size());
  for (size_t i = 0; i < n && o.Count < kMaxBoundaryPoints; ++i)
    Append(o, f.X[i], f.Y[i], i == 0 ? int16_t{0} : int16_t{1});
  if (n > 0 && Differ(f.X[0], f.Y[0], f.X[n - 1], f.Y[n - 1])) Append(o, f.X[0], f.Y[0], 1);
  float kind = 1;
  GenerateHatchLines(p, angle, spacing, kind, colour);
  o.Count = kept;
}

}  // namespace tamsu::drafting
