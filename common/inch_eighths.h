// common: the whole-and-eighths notation of inch lengths that both programs
// show and take: x.y means x + y/8, so 2.5 inches are written 2.4. Fix
// truncates toward zero, so negative lengths keep their sign in both parts.
#pragma once

#include <cmath>

namespace common {

// Decimal inches to the eighths notation: Fix(d) + (d - Fix(d)) * 0.8.
inline float ToEighthsNotation(float d) {
  const float whole = std::trunc(d);
  return static_cast<float>(whole + static_cast<double>(d - whole) * 0.8);
}

// The eighths notation back to decimal inches: Fix(e) + (e - Fix(e)) * 1.25.
inline float FromEighthsNotation(float e) {
  const float whole = std::trunc(e);
  return static_cast<float>(whole + static_cast<double>(e - whole) * 1.25);
}

}  // namespace common
