// cad/geomutil: the segment test both pick searches share. Private to the
// pick .cpp files.
#pragma once

#include <cmath>

#include "cad/geomutil/numeric.h"

namespace tamsu::geomutil::pick_geometry {

// The box excess of the value v over the range of a and b: 0 between them,
// twice the overshoot outside.
inline float Excess(float a, float b, float v) { return std::fabs(a - v) + std::fabs(b - v) - std::fabs(a - b); }

// The segment (x1, y1)-(x2, y2) seen from the cursor (cx, cy) with the
// thresholds near (best) and far (second): false when the segment is too far
// to matter; else its distance d and the foot (fx, fy), which is the first
// end when the perpendicular falls beyond the segment.
inline bool SegmentFoot(float x1, float y1, float x2, float y2, float cx, float cy, float nearD, float farD,
                        float& d, float& fx, float& fy) {
  if (Excess(x1, x2, cx) > 2 * farD || Excess(y1, y2, cy) > 2 * farD) return false;
  const float kx = FixThousandths(x1 - x2), ky = FixThousandths(y1 - y2);
  if (kx != 0 && ky != 0) {
    const float m = (y1 - y2) / (x1 - x2);
    fx = (m * x1 + cx / m - y1 + cy) / (m + 1 / m);
    fy = (fx - x1) * m + y1;
  } else if (kx != 0) {
    fx = cx;
    fy = y1;
  } else if (ky != 0) {
    fx = x1;
    fy = cy;
  } else {
    fx = x1;
    fy = y1;
  }
  const float sx = Excess(x1, x2, fx), sy = Excess(y1, y2, fy);
  if (sx > 2 * nearD || sy > 2 * nearD) return false;
  if (!(sx <= 0.001f && sy <= 0.001f)) {
    fx = x1;
    fy = y1;
  }
  if (std::fabs(x1 - fx) <= 0.001f && std::fabs(y1 - fy) <= 0.001f) {
    fx = x1;
    fy = y1;
  }
  d = VectorLength(fx - cx, fy - cy);
  return true;
}

}  // namespace tamsu::geomutil::pick_geometry
