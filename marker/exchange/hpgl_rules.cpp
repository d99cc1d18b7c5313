// marker/exchange: the HP-GL rules both readers share (hpgl_rules.h).
#include "marker/exchange/hpgl_rules.h"

#include <algorithm>
#include <cmath>

namespace marker::exchange {

namespace {

constexpr double kPi = 3.14159265358979323846;

bool Finite(double v) { return std::isfinite(v) && std::fabs(v) < 3.0e38; }

}  // namespace

HpglRules::HpglRules(float plotterUnitsPerUnit)
    : base_(plotterUnitsPerUnit > 0 && std::isfinite(plotterUnitsPerUnit) ? plotterUnitsPerUnit : 1), user_(base_) {}

void HpglRules::Mnemonic(std::string_view m) {
  half_ = false;
  if (m == "PU") PenDown = false;
  else if (m == "PD") PenDown = true;
  else if (m == "PA") Relative = false;
  else if (m == "PR") Relative = true;
}

HpglRules::Took HpglRules::Number(std::string_view m, int32_t index, float v) {
  if (m == "PU" || m == "PD" || m == "PA" || m == "PR") {
    const bool isX = index % 2 == 0;
    double& r = isX ? rx_ : ry_;
    r = Relative ? r + v / user_ : v / user_;
    const double value = r + (isX ? p1x_ : p1y_) / base_;
    if (!Finite(value)) return Took::OutOfRange;
    half_ = isX;
    if (isX) {
      x_ = static_cast<float>(value);
      return Took::HalfPoint;
    }
    X = x_, Y = static_cast<float>(value);
    return Took::Point;
  }
  if (m == "IP") {
    float* slots[] = {&p1x_, &p1y_, &p2x_, &p2y_};
    *slots[index % 4] = v;
  } else if (m == "SC") {
    float* slots[] = {&xmin_, &xmax_, &ymin_, &ymax_};
    *slots[index % 4] = v;
    if (index % 4 == 3 && p2x_ != 0 && xmax_ != 0 && p2x_ != p1x_) {
      const double t = (static_cast<double>(xmax_) - xmin_) / (static_cast<double>(p2x_) - p1x_) * base_;
      if (Finite(t) && t != 0) user_ = static_cast<float>(t);
    }
  } else if (m == "DI") {
    if (index % 2 == 0) {
      run_ = v;
    } else {
      const float run = std::fabs(run_) > 1 ? 0 : run_, rise = std::fabs(v) > 1 ? 0 : v;
      if (run == 0) Direction = rise < 0 ? -kPi / 2 : kPi / 2;
      else Direction = std::atan(rise / run) + (run < 0 ? kPi : 0);
    }
  } else if (m == "SI") {
    (index % 2 == 0 ? HalfWidth : HalfHeight) = v / 2;
  } else if (m == "LO") {
    Origin = static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
  }
  return Took::Other;
}

}  // namespace marker::exchange
