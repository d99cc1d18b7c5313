// platform/plot_dialect: the shared part of the plotter languages
// (plot_dialect.h).
#include "platform/plot_dialect.h"

#include <cmath>

#include "common/vb_number.h"
#include "common/vb_value.h"

namespace platform::plot {

std::string PlainNumber(float v) { return vb::CStr(v); }

std::string PaddedNumber(float v) {
  std::string s = vb::CStr(std::fabs(v));
  return (v < 0 ? "-" : " ") + s + " ";
}

std::string ListNumber(float v) { return vb::Str(v) + " "; }

void AppendLine(std::string& out, std::string_view line) {
  out.append(line);
  out.append("\r\n");
}

float StepX(const StepTransform& t, float x) { return vb::Fix((x - t.OriginX) * t.ScaleX + t.OffsetX); }
float StepY(const StepTransform& t, float y) { return vb::Fix((y - t.OriginY) * t.ScaleY + t.OffsetY); }

void RelativeSteps(RelativeStepState& s, float scaleX, float scaleY, float px, float py, float& stepX, float& stepY) {
  const float dx = (px - s.PrevX) * scaleX + s.CarryX;
  stepX = vb::Fix(dx);
  s.CarryX = dx - stepX;
  const float dy = (py - s.PrevY) * scaleY + s.CarryY;
  stepY = vb::Fix(dy);
  s.CarryY = dy - stepY;
  s.PrevX = px;
  s.PrevY = py;
}

int32_t ArcChordCount(float r, float scaleX, float scaleY, float a1, float a2) {
  // The radius in steps over 40 is the radius in millimetres at 40 steps to
  // the millimetre; a zero or endless quotient takes the coarsest chord.
  const double q = 36.0 / std::sqrt(static_cast<double>((scaleX + scaleY) / 2 * r / 40));
  double step = std::isfinite(q) && q < 1000 ? vb::CInt(q) : 30;
  if (step < 2) step = 2;
  if (step > 30) step = 30;
  const double n = std::floor(std::fabs(static_cast<double>(a2 - a1)) / step + 0.5);
  if (!(n >= 1)) return 1;
  // A sweep of many turns is still drawn, but never by an endless loop.
  return n > 1e6 ? 1000000 : static_cast<int32_t>(n);
}

std::string HpglAbsolute(float x, float y) { return "PA" + PlainNumber(x) + "," + PlainNumber(y) + ";"; }

void AppendHpglPenUpMove(std::string& out, float x, float y) {
  AppendLine(out, "PU;");
  AppendLine(out, HpglAbsolute(x, y));
  AppendLine(out, "PD;");
}

std::pair<float, float> PaperSpan(float size) {
  if (size >= 0) return {0, size};
  return {size / 2, -size / 2};
}

}  // namespace platform::plot
