// cad/geomutil: numeric and unit helpers (see numeric.h).
#include "cad/geomutil/numeric.h"

#include <cmath>

#include "cad/program.h"
#include "common/vb_error.h"
#include "geometry/tools.h"

namespace tamsu::geomutil {

// Int(x * scale + 0.5) / scale: halves round toward +infinity, also below 0.
static float RoundDecimals(float x, double scale) {
  return static_cast<float>(std::floor(static_cast<double>(x) * scale + 0.5) / scale);
}

float VectorLength(float dx, float dy) {
  const float sum = dy * dy + dx * dx;
  return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

static float RoundCursorValue(float v) {
  const float a = std::fabs(v);
  if (a < 100) return RoundDecimals(v, 1000);
  if (a < 1000) return RoundDecimals(v, 100);
  return RoundDecimals(v, 10);
}

void RoundCursorXY(float& x, float& y) {
  x = RoundCursorValue(x);
  y = RoundCursorValue(y);
}

void RoundByMagnitude(float& x) {
  const float a = std::fabs(x);
  if (a < 10) x = RoundDecimals(x, 100);
  else if (a < 100) x = RoundDecimals(x, 10);
  else x = RoundDecimals(x, 1);
}

float RoundToFiveDecimals(float x) { return RoundDecimals(x, 100000); }

float IntegerFloor(float x) {
  if (!(x >= -32768.5f && x < 32767.5f)) vb::Raise(vb::kErrOverflow);
  return std::floor(x);  // a whole x is its own floor
}

bool EighthsActive(const Program& p) {
  return p.settings.InchEighthsOption == 1 && p.settings.EighthsDisplayOff == 0;
}

float ToDisplayUnits(const Program& p, float x) { return EighthsActive(p) ? ToEighthsNotation(x) : x; }

float RoundForDisplay(const Program& p, float x) {
  const double scale = std::pow(10.0, static_cast<double>(p.settings.DisplayDigits));
  const bool eighths = EighthsActive(p);
  const float b = eighths ? ToEighthsNotation(x) : x;
  float r = static_cast<float>(std::floor(scale * b + 0.5) / scale);
  if (!eighths) return r;
  // A fraction of 0.79999 or more has reached eight eighths: carry it.
  const double fraction = std::fabs(r - std::trunc(r));
  if (std::trunc((fraction - 0.8) * 100000) >= 0)
    r = RoundDecimals(ToEighthsNotation(FromEighthsNotation(r)), scale);
  return r;
}

float NormaliseAngle(float& a) {
  if (!(std::fabs(a) <= 1e6f)) a = static_cast<float>(std::fmod(static_cast<double>(a), 360.0));
  if (std::isnan(a)) return a;
  while (a < 0) a += 360;
  while (a >= 360) a -= 360;
  return a;
}

void ArcEndAngles(vorlix::Tools& tools, float x0, float y0, float x1, float y1, float x0b, float y0b,
                  float x2, float y2, float& a1, float& a2) {
  tools.Angles(x0, y0, x1, y1, a1);
  tools.Angles(x0b, y0b, x2, y2, a2);
  if (a2 - a1 > 180) a1 = a1 + 360;
  if (a1 - a2 > 180) a2 = a2 + 360;
}

int16_t FontPointsFromHeight(int16_t h) {
  const int32_t sum = h + 3;
  if (sum > 32767) vb::Raise(vb::kErrOverflow);
  const int32_t a = sum < 0 ? -sum : sum;
  const int32_t points = (a / 4) * 3 + (a % 4) + 2;
  return static_cast<int16_t>(points < 8 ? 12 : points);
}

ClippedLine ClipLineToView(float xmin, float xmax, float ymin, float ymax, float A, float B, float C) {
  ClippedLine out;
  auto add = [&out](float x, float y) {
    if (out.count == 0) {
      out.x1 = x;
      out.y1 = y;
    } else {
      out.x2 = x;
      out.y2 = y;
    }
    ++out.count;
  };
  if (FixThousandths(A) != 0) {
    float x = (C - ymax * B) / A;
    if (xmin <= x && x <= xmax) add(x, ymax);
    x = (C - ymin * B) / A;
    if (xmin <= x && x <= xmax) add(x, ymin);
  }
  if (FixThousandths(B) == 0 || out.count >= 2) return out;
  float y = (C - xmin * A) / B;
  if (ymin <= y && y <= ymax) add(xmin, y);
  y = (C - xmax * A) / B;
  if (ymin <= y && y <= ymax) add(xmax, y);
  return out;
}

}  // namespace tamsu::geomutil
