// cad/geomutil: ElementReferencePoint (reference_point.h).
#include "cad/geomutil/reference_point.h"

#include <cmath>

#include "cad/geomutil/numeric.h"
#include "cad/program.h"
#include "cad/store/store_state.h"

namespace tamsu::geomutil {

namespace {

constexpr int kRingLength = 32767;

// True when (x, y) lies on the segment from a to b within t.
bool OnSegment(const store::ElementStore& s, int16_t a, int16_t b, float x, float y, float t) {
  const float dx = std::fabs(s.ElemX[a] - s.ElemX[b]), dy = std::fabs(s.ElemY[a] - s.ElemY[b]);
  const float d1x = std::fabs(s.ElemX[a] - x), d2x = std::fabs(s.ElemX[b] - x);
  const float d1y = std::fabs(s.ElemY[a] - y), d2y = std::fabs(s.ElemY[b] - y);
  return d1x + d2x - dx < t && d1y + d2y - dy < t && std::fabs(d1x * d2y - d2x * d1y) < (dx + dy) * t / 10;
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
  switch (mode) {
    case 0: from = store::ServiceElement(s, h, 4), to = outlineEnd, type = store::ElemOutlineVertex; break;
    case 1:
      if (seamEnd == 0) return;
      from = outlineEnd, to = seamEnd, type = store::ElemSeamVertex;
      break;
    case 2: {
      from = seamEnd != 0 ? seamEnd : outlineEnd, to = store::SectionEnd(s, h, 3), type = store::ElemNotchVertex;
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
  const float tolerance = 0.02f / p.settings.UnitFactor;
  int16_t v = from;
  for (int n = 0; n < kRingLength && v != to; ++n) {
    v = s.ElemNext[v];
    if (s.ElemType[v] != type) continue;
    if (mode == 2) {
      const int code = static_cast<int>(std::fmod(std::fabs(s.ElemValue[v]), 10.0f));
      if (code < 1 || code > 6 || !OnSegment(s, element, s.ElemNext[element], s.ElemX[v], s.ElemY[v], tolerance))
        continue;
    } else if (s.ElemNumber[v] == 0) {
      continue;
    }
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
