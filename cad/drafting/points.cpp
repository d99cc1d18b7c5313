// cad/drafting: the point family "Pt". Each verb computes the final point;
// the branch makes it (type 21) while it is pending. Coordinates are singles;
// sines, cosines, arc tangents and roots are taken in double precision.
#include <cmath>

#include "cad/drafting/branches.h"
#include "cad/drafting/construction.h"
#include "cad/drafting/executor_frame.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "geometry/tools.h"

namespace tamsu::drafting {

namespace {

using store::ElemPoint;

bool Set(FinalElement& f, double x, double y) {
  f.x = static_cast<float>(x);
  f.y = static_cast<float>(y);
  return true;
}

// P turned about the centre c by a radians, anticlockwise.
bool Turned(FinalElement& f, Point2 c, Point2 pt, double a) {
  const float dx = pt.x - c.x, dy = pt.y - c.y;
  return Set(f, c.x + dx * std::cos(a) - dy * std::sin(a), c.y + dx * std::sin(a) + dy * std::cos(a));
}

double AngleOf(const Program& p, float typed) { return static_cast<double>(p.settings.AngleFactor) * typed; }

bool Absolute(Program& p, FinalElement& f) { return Set(f, StepPoint(p, 1).x, StepPoint(p, 1).y); }

bool RelXY(Program& p, FinalElement& f) {
  const Point2 b = StepPoint(p, 3);
  f.x = b.x + StepValue(p, 1);
  f.y = b.y + StepValue(p, 2);
  return true;
}

// The other leg of a right triangle; the sign of the typed hypotenuse
// chooses the side. A leg longer than the hypotenuse (a graded size can make
// one) has no triangle.
bool OtherLeg(float leg, float hyp, double& out) {
  const double sq = static_cast<double>(hyp) * hyp - static_cast<double>(leg) * leg;
  if (!(sq >= 0)) return false;
  out = Sign(hyp) * std::sqrt(sq);
  return true;
}

bool RelXHyp(Program& p, FinalElement& f) {
  const Point2 b = StepPoint(p, 3);
  double h = 0;
  if (!OtherLeg(StepValue(p, 1), StepValue(p, 2), h)) return false;
  f.x = b.x + StepValue(p, 1);
  f.y = static_cast<float>(b.y + h);
  return true;
}

bool RelYHyp(Program& p, FinalElement& f) {
  const Point2 b = StepPoint(p, 3);
  double h = 0;
  if (!OtherLeg(StepValue(p, 1), StepValue(p, 2), h)) return false;
  f.x = static_cast<float>(b.x + h);
  f.y = b.y + StepValue(p, 1);
  return true;
}

bool RelXYRect(Program& p, FinalElement& f) {
  const Point2 b = StepPoint(p, 3);
  const float v1 = StepValue(p, 1), v2 = StepValue(p, 2);
  if (!AllFinite({b.x + v1, b.y + v2})) return false;
  if (MakePoint(p, ElemPoint, b.x + v1, b.y, 0) == 0) return false;
  if (MakePoint(p, ElemPoint, b.x + v1, b.y + v2, 0) == 0) return false;
  f.x = b.x;
  f.y = b.y + v2;
  return true;
}

bool RelAngHyp(Program& p, FinalElement& f) {
  const Point2 b = StepPoint(p, 3);
  const double a = AngleOf(p, StepValue(p, 1));
  const double v2 = StepValue(p, 2);
  return Set(f, b.x + v2 * std::cos(a), b.y + v2 * std::sin(a));
}

// The direction P2 -> P3 rounded to whole multiples of s degrees, kept for
// the replay: every graded size keeps the live direction.
bool RelDegHyp(Program& p, FinalElement& f, int s) {
  if (!Replaying(p)) {
    float g = Direction(p, StepPoint(p, 2), StepPoint(p, 3));
    if (g < 0) g += 360;
    const auto j = static_cast<int32_t>(std::floor(g + s / 2.0f));
    int32_t rounded = j / s * s;
    if (rounded == 360) rounded = 0;
    if (!KeepMacroParameters(p, -11, {static_cast<int16_t>(rounded)})) return false;
  }
  const double a = p.drafting.MacroParameters[0] * kDegree;
  const Point2 b = StepPoint(p, 2);
  const double v1 = StepValue(p, 1);
  return Set(f, b.x + v1 * std::cos(a), b.y + v1 * std::sin(a));
}
bool RelDeg3Hyp(Program& p, FinalElement& f) { return RelDegHyp(p, f, 3); }
bool RelDeg15Hyp(Program& p, FinalElement& f) { return RelDegHyp(p, f, 15); }

bool Middle(Program& p, FinalElement& f) {
  const Point2 a = StepPoint(p, 1), b = StepPoint(p, 2);
  f.x = (a.x + b.x) / 2;
  f.y = (a.y + b.y) / 2;
  return true;
}

// A whole count V gives the V - 1 inner points; a fractional one a point
// every |P2P3| / V from P2. A count below 1 (a graded formula can give one)
// divides nothing.
bool Divide(Program& p, FinalElement& f) {
  const float v = StepValue(p, 1);
  if (!(v >= 1 && v <= 32767)) return false;
  const Point2 a = StepPoint(p, 2), b = StepPoint(p, 3);
  const float dx = (a.x - b.x) / v, dy = (a.y - b.y) / v;
  if (!AllFinite({dx, dy})) return false;
  const auto whole = static_cast<int32_t>(std::floor(v));
  const int32_t m = static_cast<float>(whole) == v ? whole - 1 : whole;
  for (int32_t i = 1; i <= m; ++i)
    if (MakePoint(p, ElemPoint, a.x - static_cast<float>(i) * dx, a.y - static_cast<float>(i) * dy, 0) == 0)
      return false;
  f.pending = false;
  return true;
}

bool DartAng(Program& p, FinalElement& f) {
  return Turned(f, StepPoint(p, 2), StepPoint(p, 3), AngleOf(p, StepValue(p, 1)));
}

bool DartWid(Program& p, FinalElement& f) {
  const Point2 c = StepPoint(p, 2), e = StepPoint(p, 3);
  const float v = StepValue(p, 1);
  const double l = std::hypot(static_cast<double>(e.x - c.x), static_cast<double>(e.y - c.y));
  const double h = std::fabs(v) / 2.0;
  double a = 3.14159265f;
  if (h < l) a = 2 * std::atan(std::fabs(v) / (2 * std::sqrt(l * l - h * h)));
  return Turned(f, c, e, Sign(v) * a);
}

bool ParaDartPt(Program& p, FinalElement& f) {
  const double a = Direction(p, StepPoint(p, 2), StepPoint(p, 3)) * kDegree;
  const double h = StepValue(p, 1) / 2.0;
  const Point2 m = StepPoint(p, 4);
  const double ex = m.x + h * std::cos(a), ey = m.y + h * std::sin(a);
  if (!AllFinite({static_cast<float>(ex), static_cast<float>(ey)})) return false;
  if (MakePoint(p, ElemPoint, static_cast<float>(ex), static_cast<float>(ey), 0) == 0) return false;
  return Set(f, m.x - h * std::cos(a), m.y - h * std::sin(a));
}

bool OrthDartPt(Program& p, FinalElement& f) {
  const double a = (Direction(p, StepPoint(p, 2), StepPoint(p, 3)) + 90) * kDegree;
  const double h = StepValue(p, 1) / 2.0;
  const Point2 m = StepPoint(p, 3);
  const double ex = m.x + h * std::cos(a), ey = m.y + h * std::sin(a);
  if (!AllFinite({static_cast<float>(ex), static_cast<float>(ey)})) return false;
  if (MakePoint(p, ElemPoint, static_cast<float>(ex), static_cast<float>(ey), 0) == 0) return false;
  return Set(f, m.x - h * std::cos(a), m.y - h * std::sin(a));
}

// A point at distance V1 from `from` in the direction `a` (radians).
bool Along(FinalElement& f, Point2 from, double v1, double a) {
  return Set(f, from.x + v1 * std::cos(a), from.y + v1 * std::sin(a));
}

bool AlongLn(Program& p, FinalElement& f) {
  return Along(f, StepPoint(p, 4), StepValue(p, 1), Direction(p, StepPoint(p, 2), StepPoint(p, 3)) * kDegree);
}

bool Orthogonal(Program& p, FinalElement& f) {
  return Along(f, StepPoint(p, 4), StepValue(p, 1),
               (Direction(p, StepPoint(p, 2), StepPoint(p, 3)) + 90) * kDegree);
}

bool OrthogoMid(Program& p, FinalElement& f) {
  const Point2 a = StepPoint(p, 2), b = StepPoint(p, 3);
  const Point2 m{(a.x + b.x) / 2, (a.y + b.y) / 2};
  return Along(f, m, StepValue(p, 1), (Direction(p, a, b) + 90) * kDegree);
}

// Three points on one line (or two the same) give no circle to walk along.
bool AlongArc(Program& p, FinalElement& f) {
  const Point2 a = StepPoint(p, 2), b = StepPoint(p, 3), c = StepPoint(p, 4), from = StepPoint(p, 5);
  float e1 = 0, e2 = 0, r = 0, q1 = 0, q2 = 0;
  p.tools->Arc3(a.x, a.y, b.x, b.y, c.x, c.y, e1, e2, r, q1, q2);
  if (r == 0) return false;
  double d = std::hypot(static_cast<double>(e1 - from.x), static_cast<double>(e2 - from.y));
  d = static_cast<float>(d);
  if (d == 0) d = 1;
  const double g = Direction(p, {e1, e2}, from) * kDegree + Sign(q2 - q1) * StepValue(p, 1) / d;
  return Set(f, e1 + d * std::cos(g), e2 + d * std::sin(g));
}

// A zero direction (both values 0, as a graded size can give) has no point.
bool Shoulder(Program& p, FinalElement& f) {
  const double v1 = StepValue(p, 1), v2 = StepValue(p, 2);
  const double l = std::sqrt(v1 * v1 + v2 * v2);
  if (!(l > 0)) return false;
  const Point2 b = StepPoint(p, 3);
  return Set(f, b.x + v1 * std::fabs(v1) / l, b.y + std::fabs(v1) * v2 / l);
}

// Live, the point is P3. In a replay it keeps its place relative to P1 and
// P2 as they were recorded: turned and moved (DepDir) or also scaled
// (Dep2Pos) with them.
bool Dependent(Program& p, FinalElement& f, int16_t mode) {
  if (!Replaying(p)) return Set(f, StepPoint(p, 3).x, StepPoint(p, 3).y);
  Point2 r1 = StepRecordedPoint(p, 1), r2 = StepRecordedPoint(p, 2), r3 = StepRecordedPoint(p, 3);
  Point2 p1 = StepPoint(p, 1), p2 = StepPoint(p, 2);
  p.tools->Depend(0, r1.x, r1.y, r2.x, r2.y);
  p.tools->Depend(1, p1.x, p1.y, p2.x, p2.y);
  float x = 0, y = 0;
  p.tools->Depend(mode, r3.x, r3.y, x, y);
  f.x = x;
  f.y = y;
  return true;
}
bool DepDir(Program& p, FinalElement& f) { return Dependent(p, f, 4); }
bool Dep2Pos(Program& p, FinalElement& f) { return Dependent(p, f, 2); }

bool DelPt(Program& p, FinalElement& f) {
  DeletePickedPoint(p);
  f.pending = false;
  return true;
}

bool ScrAllPts(Program& p, FinalElement& f) {
  store::DeletePointsOfType(p, ElemPoint);
  f.pending = false;
  return true;
}

constexpr VerbRow kVerbs[] = {
    {"Absolute", Absolute},     {"RelXY", RelXY},           {"RelXHyp", RelXHyp},
    {"RelYHyp", RelYHyp},       {"RelXYRect", RelXYRect},   {"RelAngHyp", RelAngHyp},
    {"RelDeg3Hyp", RelDeg3Hyp}, {"RelDeg15Hyp", RelDeg15Hyp}, {"Middle", Middle},
    {"Divide", Divide},         {"DartAng", DartAng},       {"DartWid", DartWid},
    {"ParaDartPt", ParaDartPt}, {"OrthDartPt", OrthDartPt}, {"AlongLn", AlongLn},
    {"AlongArc", AlongArc},     {"Orthogonal", Orthogonal}, {"OrthogoMid", OrthogoMid},
    {"Shoulder", Shoulder},     {"DepDir", DepDir},         {"Dep2Pos", Dep2Pos},
    {"DelPt", DelPt},           {"ScrAllPts", ScrAllPts},
};

}  // namespace

bool RunPointBranch(Program& p) {
  FinalElement f;
  if (!RunVerb(p, kVerbs, f)) return false;
  return !f.pending || MakePoint(p, ElemPoint, f.x, f.y, 0) != 0;
}

}  // namespace tamsu::drafting
