// cad/drafting: the small geometry the family branches share: directions by
// the Tools' Angles, signs, and the picked element's line or circle.
#pragma once

#include <cmath>
#include <cstdint>

#include "cad/drafting/executor_frame.h"

namespace tamsu {
struct Program;
}

namespace tamsu::drafting {

inline constexpr double kDegree = 0.017453292519943278;  // radians per degree (pi / 180 in double)
inline constexpr float kHalfPi = 1.5707963705062866f;    // pi / 2 as a single

// Sgn: -1, 0 or 1.
inline int16_t Sign(double v) { return static_cast<int16_t>(v > 0 ? 1 : (v < 0 ? -1 : 0)); }

// The direction a -> b in degrees, 0 to 360 (the Tools' Angles).
float Direction(Program& p, Point2 a, Point2 b);

// ElementLineCoefficients of e: a line-like element's (a, b, c), a
// circle-like element's centre and radius.
struct Coefficients {
  float a = 0, b = 0, c = 0;
};
Coefficients ElementCoefficients(const Program& p, int16_t e);
// The element types read as lines (22, 24, 25, 26, 31, 34, 62).
bool LineLike(int16_t type);

}  // namespace tamsu::drafting
