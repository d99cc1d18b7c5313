// cad/drafting: the construction-line family "Ln". A line is a x + b y = c,
// kept in ElemX, ElemY, ElemValue of a type-22 element. Sides decided from
// the click of a pick step are journaled (-11, -12) and taken back in a
// replay.
#include "cad/drafting/lines.h"

#include <cmath>
#include <string>

#include "cad/drafting/branches.h"
#include "cad/drafting/construction.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "common/vb_number.h"
#include "platform/ui_model.h"

namespace tamsu::drafting {

namespace {

using store::ElemInfiniteLine;

bool Set(FinalElement& f, double a, double b, double c) {
  f.x = static_cast<float>(a);
  f.y = static_cast<float>(b);
  f.value = static_cast<float>(c);
  return true;
}

// The line at angle t (radians) through pt.
bool AtAngle(FinalElement& f, Point2 pt, double t) {
  const auto a = static_cast<float>(std::sin(t)), b = static_cast<float>(-std::cos(t));
  return Set(f, a, b, a * pt.x + b * pt.y);
}

// A line without a normal (taken from a segment of no length) is no line.
bool MakeLine(Program& p, float a, float b, float c) {
  if (a == 0 && b == 0) return false;
  return MakePoint(p, ElemInfiniteLine, a, b, c) != 0;
}

bool Xaxis(Program&, FinalElement& f) { return Set(f, 0, 1, 0); }
bool Yaxis(Program&, FinalElement& f) { return Set(f, 1, 0, 0); }

bool PosPos(Program& p, FinalElement& f) {
  const Point2 p1 = StepPoint(p, 1), p2 = StepPoint(p, 2);
  float a = p2.y - p1.y, b = p1.x - p2.x;
  const auto l = static_cast<float>(std::sqrt(static_cast<double>(a) * a + static_cast<double>(b) * b));
  if (l == 0) return false;
  a /= l;
  b /= l;
  return Set(f, a, b, a * p2.x + b * p2.y);
}

bool AngPos(Program& p, FinalElement& f) {
  return AtAngle(f, StepPoint(p, 2), static_cast<double>(p.settings.AngleFactor) * StepValue(p, 1));
}

bool ParaPos(Program& p, FinalElement& f) {
  const Coefficients k = ElementCoefficients(p, StepElement(p, 1));
  const Point2 pt = StepPoint(p, 2);
  return Set(f, k.a, k.b, k.a * pt.x + k.b * pt.y);
}

bool OrthPos(Program& p, FinalElement& f) {
  const Coefficients k = ElementCoefficients(p, StepElement(p, 1));
  const Point2 pt = StepPoint(p, 2);
  return Set(f, k.b, -k.a, k.b * pt.x - k.a * pt.y);
}

// The side of the click on E2 against its line, kept in MacroParameters(1);
// false when its record could not be journaled.
bool ClickSide(Program& p, const Coefficients& k, int16_t& side) {
  const Point2 click = StepPoint(p, 2);
  if (!KeepMacroParameters(p, -11, {Sign(k.a * click.x + k.b * click.y - k.c)})) return false;
  side = p.drafting.MacroParameters[0];
  return true;
}

bool ItvPara(Program& p, FinalElement& f) {
  const Coefficients k = ElementCoefficients(p, StepElement(p, 2));
  int16_t s = 0;
  if (!ClickSide(p, k, s)) return false;
  const double n = std::sqrt(static_cast<double>(k.a) * k.a + static_cast<double>(k.b) * k.b);
  return Set(f, k.a, k.b, s * StepValue(p, 1) * n + k.c);
}

// One parallel per typed value, at the value itself or at the running sum.
bool Parallels(Program& p, FinalElement& f, bool running) {
  const Coefficients k = ElementCoefficients(p, StepElement(p, 2));
  int16_t s = 0;
  if (!ClickSide(p, k, s)) return false;
  const double n = std::sqrt(static_cast<double>(k.a) * k.a + static_cast<double>(k.b) * k.b);
  const auto& in = p.command.input;
  float w = 0;
  for (int i = 0; i < in.TypedValueCount && i < static_cast<int>(in.TypedValueList.size()); ++i) {
    const float q = in.TypedValueList[static_cast<size_t>(i)];
    w = running ? w + q : q;
    if (!MakeLine(p, k.a, k.b, static_cast<float>(s * w * n + k.c))) return false;
  }
  f.pending = false;
  return true;
}
bool RepItvPara(Program& p, FinalElement& f) { return Parallels(p, f, false); }
bool IncItvPara(Program& p, FinalElement& f) { return Parallels(p, f, true); }

bool AngTan(Program& p, FinalElement& f) {
  const double t = static_cast<double>(p.settings.AngleFactor) * StepValue(p, 1);
  const auto a = static_cast<float>(std::sin(t)), b = static_cast<float>(-std::cos(t));
  const Coefficients k = ElementCoefficients(p, StepElement(p, 2));
  const float d = -(a * k.a + b * k.b);
  const Point2 click = StepPoint(p, 2);
  if (!KeepMacroParameters(p, -11, {Sign(a * click.x + b * click.y + d)})) return false;
  float r = k.c;
  if (p.drafting.MacroParameters[0] < 0) r = -r;
  return Set(f, a, b, r - d);
}

bool PosTan(Program& p, FinalElement& f) {
  if (!TangentLineFromPoint(p, f.x, f.y, f.value)) return false;
  return true;
}

bool Tan2Cir(Program& p, FinalElement& f) { return TangentLineToTwoCircles(p, f.x, f.y, f.value); }

// The angle of the picked line goes into the command box for the next
// input; nothing is made and nothing journaled.
bool MeasAng(Program& p, FinalElement& f) {
  const Coefficients k = ElementCoefficients(p, StepElement(p, 1));
  double m = 90;
  if (k.b != 0) m = std::atan(-static_cast<double>(k.a) / k.b) / kDegree;
  if (p.settings.AngleFactor == 1) m *= kDegree;
  p.settings.EighthsDisplayOff = 1;
  if (platform::ui::Control* kbd = geomutil::MainWindowControl(p, "Kbd"))
    kbd->text += vb::NumberText(geomutil::RoundForDisplay(p, static_cast<float>(m)));
  p.settings.EighthsDisplayOff = 0;
  f.pending = false;
  p.command.MacroLayer = 0;
  return true;
}

bool DelLn(Program& p, FinalElement& f) {
  DeletePickedPoint(p);
  f.pending = false;
  return true;
}

bool ScrAllLns(Program& p, FinalElement& f) {
  store::DeletePointsOfType(p, ElemInfiniteLine);
  f.pending = false;
  return true;
}

constexpr VerbRow kVerbs[] = {
    {"Xaxis", Xaxis},         {"Yaxis", Yaxis},       {"ItvPara", ItvPara},   {"RepItvPara", RepItvPara},
    {"IncItvPara", IncItvPara}, {"PosPos", PosPos},   {"AngPos", AngPos},     {"ParaPos", ParaPos},
    {"OrthPos", OrthPos},     {"PosTan", PosTan},     {"AngTan", AngTan},     {"Tan2Cir", Tan2Cir},
    {"MeasAng", MeasAng},     {"DelLn", DelLn},       {"ScrAllLns", ScrAllLns},
};

}  // namespace

bool TangentLineFromPoint(Program& p, float& a, float& b, float& c) {
  const Point2 p1 = StepPoint(p, 1), click = StepPoint(p, 2);
  const Coefficients k = ElementCoefficients(p, StepElement(p, 2));
  const float xc = k.a, yc = k.b, r = k.c;
  const auto d = static_cast<float>(std::hypot(static_cast<double>(p1.x - xc), static_cast<double>(p1.y - yc)));
  if (r == 0 || d < r) return false;
  const double fa = p1.x == xc ? kHalfPi : std::atan(static_cast<double>(p1.y - yc) / (p1.x - xc));
  const double g =
      d == r ? kHalfPi : std::atan(r / std::sqrt(static_cast<double>(d) * d - static_cast<double>(r) * r));
  if (!KeepMacroParameters(p, -11, {Sign((p1.y - yc) * (p1.x - click.x) - (p1.y - click.y) * (p1.x - xc))})) return false;
  const double h = p.drafting.MacroParameters[0] > 0 ? fa - g : fa + g;
  a = static_cast<float>(std::sin(h));
  b = static_cast<float>(-std::cos(h));
  c = a * p1.x + b * p1.y;
  return AllFinite({a, b, c});
}

bool TangentLineToTwoCircles(Program& p, float& a, float& b, float& c) {
  const int16_t e1 = StepElement(p, 1), e2 = StepElement(p, 2);
  if (e1 == e2) return false;
  const Coefficients c1 = ElementCoefficients(p, e1), c2 = ElementCoefficients(p, e2);
  float x1 = c1.a, y1 = c1.b, r1 = c1.c, x2 = c2.a, y2 = c2.b, r2 = c2.c;
  Point2 k1 = StepPoint(p, 1), k2 = StepPoint(p, 2);
  if (r1 == 0 || r2 == 0 || (x1 == x2 && y1 == y2)) return false;
  if (r2 < r1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
    std::swap(r1, r2);
    std::swap(k1, k2);
  }
  if (!Replaying(p)) {
    const int16_t s1 = Sign((y1 - y2) * (x1 - k1.x) - (y1 - k1.y) * (x1 - x2));
    const int16_t s2 = Sign((y1 - y2) * (x1 - k2.x) - (y1 - k2.y) * (x1 - x2));
    if (!KeepMacroParameters(p, -12, {s1, s2})) return false;
  }
  int16_t t1 = p.drafting.MacroParameters[0];
  int16_t t2 = p.drafting.MacroParameters[1];
  // A click on the line of the centres names no side: it takes the side
  // opposite the other click (an inner tangent), so that the line still
  // touches both circles. The journal keeps the sides as clicked.
  if (t2 == 0) t2 = static_cast<int16_t>(t1 == 0 ? -1 : -t1);
  if (t1 == 0) t1 = static_cast<int16_t>(-t2);
  const double f = x1 == x2 ? kHalfPi : std::atan(static_cast<double>(y1 - y2) / (x1 - x2));
  const auto d = static_cast<float>(std::hypot(static_cast<double>(x1 - x2), static_cast<double>(y1 - y2)));
  const float dR = r2 - r1, sR = r2 + r1;
  double g = 0;
  if (t1 * t2 > 0) {
    if (d < dR) return false;
    g = d == dR ? kHalfPi : std::atan(dR / std::sqrt(static_cast<double>(d) * d - static_cast<double>(dR) * dR));
  } else {
    if (d < sR && d != dR) return false;
    if (d == dR || d == sR)
      g = kHalfPi;
    else
      g = std::atan(sR / std::sqrt(static_cast<double>(d) * d - static_cast<double>(sR) * sR));
  }
  const double h = t2 > 0 ? f - g : f + g;
  if (x1 > x2 || (x1 == x2 && y1 > y2)) t1 = static_cast<int16_t>(-t1);
  if (t1 < 0) r1 = -r1;
  a = static_cast<float>(std::sin(h));
  b = static_cast<float>(-std::cos(h));
  c = a * x1 + b * y1 + r1;
  return AllFinite({a, b, c});
}

bool RunLineBranch(Program& p) {
  FinalElement f;
  if (!RunVerb(p, kVerbs, f)) return false;
  return !f.pending || MakeLine(p, f.x, f.y, f.value);
}

}  // namespace tamsu::drafting
