// cad/geomutil: ElementReferencePoint (reference_point.h).
#include "cad/geomutil/reference_point.h"

#include <cmath>

#include "cad/geomutil/mouse_pick.h"
#include "cad/geomutil/numeric.h"
#include "cad/program.h"
#include "cad/store/store_state.h"
#include "geometry/tools.h"

namespace tamsu::geomutil {

namespace {

constexpr int kRingLength = 32767;

// A notch vertex that draws the stroke into it: its pen code (the value
// rounded, halves to even, its last digit with the value's sign) is 1 to 6.
bool DrawnNotchStroke(float value) {
  const double code = std::fmod(std::nearbyint(static_cast<double>(value)), 10.0);
  return code >= 1 && code <= 6;
}

}  // namespace

void ElementReferencePoint(const Program& p, int16_t mode, int16_t h, int16_t element, int16_t& result) {
  if (h == 0 || element == 0) return;
  const store::ElementStore& s = p.store;
  result = 0;
  const int16_t s1 = store::ServiceElement(s, h, 1);
  const int16_t outlineEnd = store::SectionEnd(s, h, 1), seamEnd = store::SectionEnd(s, h, 2);
  int16_t from = 0, to = 0, type = 0;
  float x = s.ElemX[element], y = s.ElemY[element];
  float a1 = 0, b1 = 0, c1 = 0, sideLength = 0;  // mode 2: the side's line
  switch (mode) {
    case 0: from = store::ServiceElement(s, h, 4), to = outlineEnd, type = store::ElemOutlineVertex; break;
    case 1:
      if (seamEnd == 0) return;
      from = outlineEnd, to = seamEnd, type = store::ElemSeamVertex;
      break;
    case 2: {
      from = seamEnd != 0 ? seamEnd : outlineEnd, to = store::SectionEnd(s, h, 3), type = store::ElemNotchVertex;
      // The element's side, from it to its successor, with a unit normal.
      ElementLineCoefficients(p, element, a1, b1, c1);
      sideLength = VectorLength(a1, b1);
      if (sideLength == 0 || !p.tools) return;
      const int16_t next = s.ElemNext[element];
      x = (s.ElemX[element] + s.ElemX[next]) / 2, y = (s.ElemY[element] + s.ElemY[next]) / 2;
      break;
    }
    default: return;
  }
  if (from == 0 || to == 0) return;
  // Within the object's width plus its height: the header keeps the X range,
  // the first service element the Y range.
  float best = std::fabs(s.ElemY[h] - s.ElemX[h]) + std::fabs(s.ElemY[s1] - s.ElemX[s1]);
  int16_t v = from;
  for (int n = 0; n < kRingLength && v != to; ++n) {
    v = s.ElemNext[v];
    if (s.ElemType[v] != type) continue;
    if (mode == 2) {
      // A drawn notch stroke v to n parallel to the side and near its line:
      // v itself when the perpendicular through the side's middle crosses
      // the stroke, else whichever of its ends lies nearer the middle.
      const int16_t n = s.ElemNext[v];
      if (s.ElemType[n] != type || !DrawnNotchStroke(s.ElemValue[n])) continue;
      float a2 = 0, b2 = 0, c2 = 0;
      ElementLineCoefficients(p, v, a2, b2, c2);
      if (FixHundredths(a1 * b2 - b1 * a2) != 0) continue;
      const float off = std::fabs(a1 * s.ElemX[v] + b1 * s.ElemY[v] - c1) / sideLength;
      if (!(off < best)) continue;
      int16_t crossings = 0;
      float cx = 0, cy = 0;
      p.tools->LnLn(-b1, a1, -b1 * x + a1 * y, a2, b2, c2, crossings, cx, cy);
      if (crossings == 0) continue;
      const float beyondX =
          std::fabs(s.ElemX[v] - cx) + std::fabs(s.ElemX[n] - cx) - std::fabs(s.ElemX[v] - s.ElemX[n]);
      const float beyondY =
          std::fabs(s.ElemY[v] - cy) + std::fabs(s.ElemY[n] - cy) - std::fabs(s.ElemY[v] - s.ElemY[n]);
      if (beyondX < 0.001f && beyondY < 0.001f) {
        result = v;
        best = off;
        continue;
      }
      for (const int16_t end : {v, n}) {
        const float d = VectorLength(s.ElemX[end] - x, s.ElemY[end] - y);
        if (d < best) best = d, result = end;
      }
      continue;
    }
    if (s.ElemNumber[v] == 0) continue;
    const float dx = std::fabs(s.ElemX[v] - x), dy = std::fabs(s.ElemY[v] - y);
    if (dx > best || dy > best) continue;
    const float d = VectorLength(dx, dy);
    if (result != 0 && d >= best) continue;
    if (result == 0 && d > best) continue;
    best = d;
    result = v;
  }
}

}  // namespace tamsu::geomutil
