// cad/geomutil: object extents and signed areas (see extents.h).

#include "cad/geomutil/extents.h"

#include <algorithm>
#include <cmath>

#include "cad/program.h"
#include "geometry/tools.h"
#include "cad/words/not_built.h"

namespace tamsu::geomutil {

namespace {

using store::ElementStore;
constexpr int kRingLength = 65536;

struct Box {
  bool set = false;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  void Add(float x, float y) {
    if (!set) {
      xmin = xmax = x, ymin = ymax = y, set = true;
      return;
    }
    xmin = std::min(xmin, x), xmax = std::max(xmax, x);
    ymin = std::min(ymin, y), ymax = std::max(ymax, y);
  }
};

float CosD(float a) { return static_cast<float>(std::cos(a * vorlix::DegreeFactor)); }
float SinD(float a) { return static_cast<float>(std::sin(a * vorlix::DegreeFactor)); }

// A sweep of one turn holds at most five quadrant points (from -90 to 270);
// beyond that they repeat, and for angles of a damaged element so large that
// a 90-degree step is lost in their precision the walk would never end.
constexpr int kMaxQuadrantPoints = 5;

// The arc's two end points and its points at the quadrant angles between them.
void AddArc(Box& b, float cx, float cy, float r, float start, float end) {
  b.Add(cx + r * CosD(start), cy + r * SinD(start));
  b.Add(cx + r * CosD(end), cy + r * SinD(end));
  float a = std::floor(start);
  if (a > end) std::swap(a, end);
  const double whole = std::nearbyint(static_cast<double>(a));  // halves to even
  const float rest = static_cast<float>(std::fmod(whole, 90.0));  // keeps the sign of the angle
  float q = a >= 0 ? a - rest + 90 : a - rest;
  for (int n = 0; n < kMaxQuadrantPoints && q <= end; ++n, q += 90) b.Add(cx + r * CosD(q), cy + r * SinD(q));
}

}  // namespace

void RegisterExtentMeasurers(Program& p, DimensionMeasurer dimension, TextFramer text) {
  p.viewScale.extentMeasurers = {dimension, text};
}

void UpdateObjectBounds(Program& p, int16_t h) {
  ElementStore& s = p.store;
  if (h == 0 || s.ElemType[h] == 0) return;
  const int32_t endRef = s.ElemAttr[h];
  if (endRef < store::kElemLo || endRef > store::kElemHi) return;
  const int16_t last = static_cast<int16_t>(endRef);
  const int16_t kind = s.ElemType[h];
  const int16_t s1 = store::ServiceElement(s, h, 1);

  if (kind == store::KindDimension) {
    const DimensionMeasurer measure = p.viewScale.extentMeasurers.MeasureDimension;
    if (!measure) {
      words::RefuseNotBuilt(p, "drafting::MeasureDimension");
      return;
    }
    const float digits = p.settings.DisplayDigits;  // the measuring pass formats values
    measure(p, h, s.ElemAttr[store::ServiceElement(s, h, 2)] / 10);
    p.settings.DisplayDigits = digits;
    return;
  }

  Box b;
  int16_t from = store::ServiceElement(s, h, 4);
  if (kind == store::KindText) {
    std::array<float, 4> fx{}, fy{};
    const TextFramer frame = p.viewScale.extentMeasurers.ComputeTextFrame;
    if (!frame) words::RefuseNotBuilt(p, "drafting::ComputeTextFrame");
    if (frame && frame(p, h, fx, fy)) {  // no frame: no box at the origin
      for (int i = 0; i < 4; ++i) b.Add(fx[static_cast<size_t>(i)], fy[static_cast<size_t>(i)]);
      s.ElemValue[h] = (b.xmin + b.xmax) / 2;
    }
    from = static_cast<int16_t>(s.ElemAttr[s1]);  // the outline of its second section follows
  }

  if (from != last) {
    int16_t e = from;
    for (int n = 0; n < kRingLength; ++n) {
      e = s.ElemNext[e];
      const int16_t t = s.ElemType[e];
      switch (t) {
        case store::ElemOutlineVertex: case store::ElemCurveVertex: case store::ElemSeamVertex:
        case store::ElemPieceTextVertex:
          b.Add(s.ElemX[e], s.ElemY[e]);
          break;
        case store::ElemArcVertex: {
          const int16_t angles = s.ElemNext[e];
          AddArc(b, s.ElemX[e], s.ElemY[e], s.ElemValue[e], s.ElemX[angles], s.ElemY[angles]);
          if (e == last) break;
          e = angles;  // the angle element is not a point
          break;
        }
        case store::ElemCircleVertex: {
          const float r = s.ElemValue[e];
          b.Add(s.ElemX[e] - r, s.ElemY[e] - r);
          b.Add(s.ElemX[e] + r, s.ElemY[e] + r);
          break;
        }
        case store::ElemSymbolVertex: case store::ElemNotchVertex: case store::ElemMoldLineVertex: {
          // Only a vertex that belongs to a figure of its kind.
          const int16_t neighbour = s.ElemValue[e] != 0 ? s.ElemPrev[e] : s.ElemNext[e];
          if (s.ElemType[neighbour] == t) b.Add(s.ElemX[e], s.ElemY[e]);
          break;
        }
        default:
          break;
      }
      if (e == last) break;
    }
  }

  s.ElemX[h] = b.xmin;
  s.ElemY[h] = b.xmax;
  s.ElemX[s1] = b.ymin;
  s.ElemY[s1] = b.ymax;
  const float area = SignedChainArea(p, h);
  s.ElemValue[s1] = area;
  p.drawing.DrawnObjectArea = area;
}

float SignedChainArea(const Program& p, int16_t h) {
  if (h == 0) return 0;
  const ElementStore& s = p.store;
  const int16_t s1 = store::ServiceElement(s, h, 1), s4 = store::ServiceElement(s, h, 4);
  const int16_t lastOutline = static_cast<int16_t>(s.ElemAttr[s1]);
  const int16_t lastSeam = static_cast<int16_t>(s.ElemAttr[s.ElemNext[s1]]);
  const bool seam = p.pieces.AreaInclSeam != 0 && lastSeam != 0;
  const int16_t from = seam ? lastOutline : s4;  // the chain starts after this element
  const int16_t last = seam ? lastSeam : lastOutline;
  if (last == 0 || last == from) return 0;
  int16_t e = s.ElemNext[from];
  float px = s.ElemX[e], py = s.ElemY[e];
  float sum = 0;
  // Every element of the chain, up to and with its last; a closed chain
  // repeats its first point, so no closing term is added.
  for (int n = 0; n < kRingLength && e != last; ++n) {
    e = s.ElemNext[e];
    const float x = s.ElemX[e], y = s.ElemY[e];
    sum += (x - px) * (py + y);
    px = x, py = y;
  }
  return sum / 2;
}

}  // namespace tamsu::geomutil
