// cad/store: piece output of the plot nest (see piece_output.h).
#include "cad/store/piece_output.h"

#include <algorithm>
#include <cmath>

#include "cad/geomutil/lookups.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_store.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects_internal.h"
#include "cad/store/element_store.h"
#include "cad/store/element_texts.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/store/redraw_access.h"
#include "cad/store/size_cache.h"
#include "common/vb_number.h"
#include "platform/canvas.h"
#include "platform/plot_recorder.h"
#include "geometry/tools.h"

namespace tamsu::store {

namespace ra = redraw_access;

namespace {

constexpr int kRingLength = 65536;

long WholeCode(float v) { return std::fabs(v) < 2147483647.0f ? std::lrint(v) : 0; }

bool Journaled(int16_t l) { return l >= kFirstJournaledLayer && l <= kLastJournaledLayer; }
bool SizeInCache(int16_t s) { return s >= 1 && s <= kCacheSizes; }

struct NestPainter {
  Program& p;
  int16_t h;
  PiecePlacement at;
  ElementStore& s = p.store;

  void T(int16_t e, float& x, float& y) const {
    x = s.ElemX[e];
    y = s.ElemY[e];
    at.Apply(x, y);
  }
  void Line(int16_t a, int16_t b, int32_t pen) const {
    float x1, y1, x2, y2;
    T(a, x1, y1);
    T(b, x2, y2);
    DrawLine(p, x1, y1, x2, y2, pen);
  }
  void Marker(int16_t v, int32_t pen) const {
    float x, y;
    T(v, x, y);
    DrawPointMarker(p, kMarkSmallCircle, x, y, pen);
  }

  // The notch tick at v along the bisector of its corner, on the placed points.
  void NotchTick(int16_t v, int32_t pen) const {
    const int16_t t = s.ElemType[v];
    auto penDown = [&](int16_t e) { return s.ElemType[e] == t && PenDigit(s.ElemValue[e]) != 0; };
    auto onV = [&](int16_t e) { return s.ElemX[e] == s.ElemX[v] && s.ElemY[e] == s.ElemY[v]; };
    int16_t before = 0, after = 0;
    if (PenDigit(s.ElemValue[v]) != 0 && s.ElemType[s.ElemPrev[v]] == t) {
      before = s.ElemPrev[v];
    } else {  // v starts its run: a closed run ends on v
      int16_t last = v;
      for (int n = 0; n < kRingLength && penDown(s.ElemNext[last]); ++n) last = s.ElemNext[last];
      if (last != v && onV(last)) before = s.ElemPrev[last];
    }
    if (penDown(s.ElemNext[v])) {
      after = s.ElemNext[v];
    } else {  // v ends its run: a closed run starts on v
      int16_t start = v;
      for (int n = 0; n < kRingLength && penDown(start); ++n) start = s.ElemPrev[start];
      if (start != v && onV(start)) after = s.ElemNext[start];
    }
    float x, y, bx = 0, by = 0, ax = 0, ay = 0;
    T(v, x, y);
    if (before) T(before, bx, by);
    if (after) T(after, ax, ay);
    float direction = 0;
    if (!p.tools) return;
    if (before != 0 && after != 0) {
      float a1 = 0, a2 = 0;
      geomutil::ArcEndAngles(*p.tools, x, y, bx, by, x, y, ax, ay, a1, a2);
      direction = (a1 + a2) / 2;
      if (a1 > a2) direction += 180;
    } else if (after != 0) {
      p.tools->Angles(x, y, ax, ay, direction);
      direction -= 90;
    } else if (before != 0) {
      p.tools->Angles(x, y, bx, by, direction);
      direction += 90;
    }
    const float length = p.seams.NotchLength != 0 ? p.seams.NotchLength : 5 / p.settings.UnitFactor;
    const float area = p.drawing.DrawnObjectArea;
    const float side = area > 0 ? 1.0f : (area < 0 ? -1.0f : 0.0f);
    const double r = direction * vorlix::DegreeFactor;
    DrawLine(p, x, y, x + side * length * static_cast<float>(std::cos(r)),
             y + side * length * static_cast<float>(std::sin(r)), pen);
  }

  // The figure that closes at v, hatched 6 mm apart.
  void Fill(int16_t v, int32_t pen) const {
    if (!p.tools) return;
    HatchFigure f;
    for (int16_t e = v, n = 0; n < drafting::kOutlineBufferSize; ++n) {
      float x, y;
      T(e, x, y);
      f.X.push_back(x);
      f.Y.push_back(y);
      if (s.ElemValue[e] == 0) break;
      e = s.ElemPrev[e];
    }
    if (f.X.size() < 2) return;
    float angle = 0;
    p.tools->Angles(f.X[1], f.Y[1], f.X[0], f.Y[0], angle);
    const float spacing = 6 / p.settings.UnitFactor;
    auto hatch = [&](const HatchFigure& g, float a) { DrawHatchFigure(p, g, a, spacing, pen); };
    const float value = s.ElemValue[v];
    if (value == 2) {
      hatch(f, angle - 45);
    } else if (value == 3) {
      hatch(f, angle + 45);
    } else if (value == 4 && f.X.size() >= 5) {
      const float m25x = (f.X[1] + f.X[4]) / 2, m25y = (f.Y[1] + f.Y[4]) / 2;
      const float m34x = (f.X[2] + f.X[3]) / 2, m34y = (f.Y[2] + f.Y[3]) / 2;
      HatchFigure a, b;
      a.X = {f.X[0], m25x, m34x, f.X[3], f.X[4]};
      a.Y = {f.Y[0], m25y, m34y, f.Y[3], f.Y[4]};
      hatch(a, angle - 45);
      b.X = {f.X[1], m25x, m34x, f.X[2], f.X[1]};
      b.Y = {f.Y[1], m25y, m34y, f.Y[2], f.Y[1]};
      hatch(b, angle + 45);
    } else {
      hatch(f, angle);
    }
  }

  void Vertex(int16_t v, int32_t pen) {
    SelectElementPen(p, v, pen);
    if (p.plot.PlotPass > 0 && pen == -1) return;  // the element belongs to another pass
    const int16_t t = s.ElemType[v];
    if (p.plot.MoldPlotMode == 1 && t != ElemMoldLineVertex) return;
    const int16_t b = s.ElemPrev[v];
    const float value = s.ElemValue[v];
    const int16_t k = PenDigit(value);
    const long r = WholeCode(value) / 10;
    const int16_t mode = p.shell.layout.switches.PieceDisplayMode;
    const bool numbered = s.ElemNumber[v] != 0;
    switch (t) {
      case ElemOutlineVertex:
      case ElemSeamVertex: {
        if (mode == (t == ElemOutlineVertex ? 3 : 4)) return;
        if (k != 0 && s.ElemType[b] == t) Line(b, v, pen);
        if (r == 1) NotchTick(v, pen);
        const int16_t own = t == ElemOutlineVertex ? p.pieces.ViewPatternControls : p.pieces.ViewSeamControls;
        if ((own != 0 || p.pieces.ViewAllControls != 0) && numbered) Marker(v, pen);
        break;
      }
      case ElemSymbolVertex:
        if (p.shell.layout.switches.ShowSymbols == 0) return;
        if (k != 0) {
          if (s.ElemType[b] != ElemSymbolVertex) return;
          if (k >= 2 && k <= 4)
            Fill(v, pen);
          else if (k != 9)
            Line(b, v, pen);
        }
        if (r == 1) NotchTick(v, pen);
        if (p.pieces.ViewAllControls != 0 && numbered) Marker(v, pen);
        break;
      case ElemNotchVertex:
        if (p.shell.layout.switches.ShowNotches == 0) return;
        if (k != 0) {
          if (s.ElemType[b] != ElemNotchVertex) return;
          float bx, by, x, y;
          T(b, bx, by);
          T(v, x, y);
          const float dx = bx - x, dy = by - y, len = geomutil::VectorLength(dx, dy);
          switch (k) {
            case 1: case 5: case 6:
              Line(b, v, pen);
              break;
            case 3: case 4:
              Line(b, v, pen);
              if (geomutil::FixThousandths(len) != 0) {
                const float f = 2 / p.settings.UnitFactor / len;
                DrawLine(p, x + f * dy, y - f * dx, x - f * dy, y + f * dx, pen);
              }
              break;
            case 7:
              DrawArc(p, bx, by, len, 0, 360, pen);
              break;
            case 8:
              if (!(p.plot.PlotClassPens[plot::kPenDrill] != 0 && p.drawing.output.PlotState >= 2 &&
                    p.plot.PlotRelativePenFlag != 0))
                DrawArc(p, bx, by, len, 0, 360, pen);
              break;
            case 9:
              DrawArc(p, bx, by, len, 0, 360, pen);
              DrawLine(p, bx - len, by, bx + len, by, pen);
              DrawLine(p, bx, by - len, bx, by + len, pen);
              break;
            default:
              break;
          }
        }
        if (p.pieces.ViewAllControls != 0 && numbered) Marker(v, pen);
        break;
      case ElemPieceTextVertex:
        if (p.shell.layout.switches.ShowLabels == 0) return;
        if (value > 0) {
          std::string text = geomutil::ReadTextRecord(p, value);
          float size = 0, angle = 0, x = 0, y = 0;
          int32_t colour = pen;
          DrawElementText(p, kTextSplit, text, size, angle, x, y, colour);
          angle += at.Turn();
          at.Apply(x, y);
          DrawElementText(p, kTextDraw, text, size, angle, x, y, colour);
          if (p.pieces.ViewAllControls != 0) DrawPointMarker(p, kMarkSmallCircle, x, y, pen);
        } else if (value < 0) {
          Line(b, v, pen);
          if (value == -2) {
            float bx, by, x, y;
            T(b, bx, by);
            T(v, x, y);
            DrawArrowHeadFigure(p, bx, by, x, y, 5 / p.settings.UnitFactor, pen);
          }
        }
        break;
      case ElemMoldLineVertex:
        if (p.shell.layout.switches.ShowSymbols != 0 && k != 0 && s.ElemType[b] == ElemMoldLineVertex) Line(b, v, pen);
        break;
      default:
        break;  // arcs, circles and curve vertices have no nest drawing
    }
  }

  // Each element after v up to and including e; never past the object's end.
  template <class Pick>
  int16_t Run(int16_t v, int16_t e, int16_t end, Pick pick) {
    if (e == 0) return v;
    while (v != e && v != end) {
      v = s.ElemNext[v];
      Vertex(v, pick(v));
    }
    return v;
  }

  void Draw(int16_t colour) {
    const int16_t end = ObjectEnd(s, h);
    const int16_t s1 = ServiceElement(s, h, 1), s2 = ServiceElement(s, h, 2), s3 = ServiceElement(s, h, 3),
                  s4 = ServiceElement(s, h, 4);
    int16_t& pass = p.plot.PlotPass;
    if (pass < 2) DrawGrainAndLabels(p, h, colour, at);
    if (pass == 3) {
      PlotPen(p, ra::ClassPen(p, plot::kPenDrill));
      for (int16_t v = s4; v != end;) {
        v = s.ElemNext[v];
        if (s.ElemType[v] == ElemNotchVertex && PenDigit(s.ElemValue[v]) == 8) {
          float x, y;
          T(s.ElemPrev[v], x, y);
          DrawLine(p, x, y, x, y, ra::Pen(p, 4));
        }
      }
      return;
    }
    int16_t& lineMode = p.shell.layout.switches.PieceDisplayMode;
    const int16_t kept = lineMode;
    if (lineMode == 1) lineMode = s.ElemAttr[s2] != 0 ? 3 : 4;
    p.drawing.DrawnObjectArea = s.ElemValue[s1];
    auto fixed = [&](int16_t i) { return colour == 0 ? p.shell.layout.BackgroundColour : ra::Pen(p, i); };
    auto in = [](int32_t rgb) { return [rgb](int16_t) { return rgb; }; };
    int16_t v = s4;
    if (colour < 0) {
      Run(v, end, end, [&](int16_t x) { return s.ElemAttr[x] / 10; });
    } else {
      const int16_t e1 = s.ElemAttr[s1], e2 = s.ElemAttr[s2], e3 = s.ElemAttr[s3], e4 = s.ElemAttr[s4];
      if (e1 != 0) {
        if (colour != 0 && s.ElemNext[v] != e1) {
          v = s.ElemNext[s.ElemNext[v]];
          Vertex(v, ra::Pen(p, 6));
          while (s.ElemNumber[v] == 0 && v != e1) {
            v = s.ElemNext[v];
            Vertex(v, ra::Pen(p, 6));
          }
        }
        v = Run(v, e1, end, in(fixed(colour)));
      }
      if (e2 != 0) v = Run(v, e2, end, in(lineMode == 3 ? fixed(colour) : fixed(3)));
      if (e3 != 0) v = Run(v, e3, end, in(fixed(4)));
      if (e4 != 0) Run(v, e4, end, in(fixed(6)));
    }
    lineMode = kept;
  }
};

}  // namespace

void PlotObject(Program& p, int16_t number, int16_t colour, int16_t layer, int16_t size, float dx, float dy,
                int16_t rotation) {
  if (number == 0) return;
  int16_t& pass = p.plot.PlotPass;
  if (p.plot.MoldPlotMode == 1 && pass == 0) pass = 1;
  ElementStore& s = p.store;
  LayerTable& lt = p.layers;
  int16_t& currentSize = p.sizeTable.CurrentSize;
  const int16_t previous = lt.CurrentLayer;
  // A restore from the pool makes new ids: the current object and the
  // TempPointList's vertices are found again by number afterwards.
  const int16_t currentObject = s.CurrentObject;
  const ObjectInHand inHand(p);

  // A size that was never set aside has nothing to bring back: restoring it
  // would empty the layer, so the layer is then plotted as it stands.
  SwapSizeGeometry(p, 1);
  lt.CurrentLayer = layer;
  currentSize = size;
  if (SlotHoldsGeometry(p, size, layer)) SwapSizeGeometry(p, 0);

  const int16_t h = geomutil::FindObjectByNumber(p, number);
  if (h != 0) {
    if (p.plot.PlotJobActive == 1 && p.plot.PlotNcCutFlag != 0 && p.settings.CurrentPlotterType == 0) {
      ++p.redraw.objects.GerberPieceCounter;
      if (p.drawing.devices.plot)
        p.drawing.devices.plot->WritePlotLine("N" + vb::CStr(p.redraw.objects.GerberPieceCounter) + "*D2*");
    }
    geomutil::ToggleLastPointMarker(p, 0, 0, -1);
    PiecePlacement at;
    at.nest = true;
    at.cx = (s.ElemX[h] + s.ElemY[h]) / 2;
    const int16_t s1 = ServiceElement(s, h, 1);
    at.cy = (s.ElemX[s1] + s.ElemY[s1]) / 2;
    at.dx = dx;
    at.dy = dy;
    at.rotation = static_cast<int16_t>(rotation & 3);
    NestPainter{p, h, at}.Draw(colour);
    geomutil::ToggleLastPointMarker(p, 0, 0, 0);
  }

  // Back to the base size. A nest layer other than the current one is put
  // back too, so that the drawing shows every layer in the base size.
  const int16_t base = p.sizeTable.BaseSize;
  if (layer != previous && Journaled(layer) && SlotHoldsGeometry(p, base, layer)) {
    currentSize = base;
    SwapSizeGeometry(p, 0);
  }
  lt.CurrentLayer = previous;
  currentSize = base;
  if (SlotHoldsGeometry(p, base, previous)) SwapSizeGeometry(p, 0);

  DrawingState& d = p.drawing;
  if (d.DrawnLineStyle != 0 && d.devices.CadPict) {
    d.devices.CadPict->DrawStyle = platform::kStyleSolid;
    d.devices.CadPict->DrawWidth = 1;
  }

  if (p.sizeCache.VirtualData == 0) return;  // bounds mode: the ids stayed
  if (!Journaled(previous)) {
    s.CurrentObject = currentObject;
    return;
  }
  inHand.FindAgain(p);
}

void ClearPlotNest(Program& p) {
  plot::PlotNestList& nest = p.plot.PlotNest;
  if (nest.Count == 0) return;
  const int n = std::min<int>(nest.Count, plot::kPlotNestSize);
  for (int i = 0; i < n; ++i) {
    plot::PlotNestEntry& e = nest.Entries[static_cast<size_t>(i)];
    e.PatternNumber = 0;
    e.OffsetX = e.OffsetY = 0;
    e.NestRotation = 0;
  }
  nest.Count = 0;
  ClearDrawingArea(p);
  RedrawAll(p);
}

bool PlacedInPlotNest(const Program& p, int16_t layer, int16_t h) {
  const plot::PlotNestList& nest = p.plot.PlotNest;
  const int16_t number = p.store.ElemNumber[h];
  if (h == 0 || number == 0) return false;
  const int16_t current = p.sizeTable.CurrentSize;
  // Where the store keeps no sizes apart, every size of the entry is this one.
  const bool oneSize = !Journaled(layer) || !SizeInCache(current);
  const int n = std::min<int>(nest.Count, plot::kPlotNestSize);
  for (int i = 0; i < n; ++i) {
    const plot::PlotNestEntry& e = nest.Entries[static_cast<size_t>(i)];
    if (e.Layer == layer && e.PatternNumber == number && (oneSize || !SizeInCache(e.Size) || e.Size == current))
      return true;
  }
  return false;
}

}  // namespace tamsu::store
