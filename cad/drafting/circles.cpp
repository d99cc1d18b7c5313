// cad/drafting: the circle families "Cr" (construction circles, type 23) and
// "Cir" (pattern circles, type 33 vertices of the CurrentObject). Both share
// the constructions; only the element made at the end differs. Sides decided
// from a click are journaled (-11; -13 through the fillet construction).
#include <cmath>

#include "cad/drafting/branches.h"
#include "cad/drafting/construction.h"
#include "cad/drafting/fillets.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "geometry/tools.h"

namespace tamsu::drafting {

namespace {

using store::ElemCircle;
using store::ElemCircleVertex;

double Length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

bool Set(FinalElement& f, double x, double y, double r) {
  f.x = static_cast<float>(x);
  f.y = static_cast<float>(y);
  f.value = static_cast<float>(r);
  return true;
}

bool RadCnt(Program& p, FinalElement& f) {
  return Set(f, StepPoint(p, 2).x, StepPoint(p, 2).y, StepValue(p, 1));
}

bool CntPos(Program& p, FinalElement& f) {
  const Point2 c = StepPoint(p, 1), e = StepPoint(p, 2);
  return Set(f, c.x, c.y, static_cast<float>(Length(c.x - e.x, c.y - e.y)));
}

bool Diameter(Program& p, FinalElement& f) {
  const Point2 a = StepPoint(p, 1), b = StepPoint(p, 2);
  return Set(f, (a.x + b.x) / 2, (a.y + b.y) / 2, static_cast<float>(Length(b.x - a.x, b.y - a.y)) / 2);
}

bool Pos3(Program& p, FinalElement& f) {
  const Point2 a = StepPoint(p, 1), b = StepPoint(p, 2), c = StepPoint(p, 3);
  float q1 = 0, q2 = 0;
  p.tools->Arc3(a.x, a.y, b.x, b.y, c.x, c.y, f.x, f.y, f.value, q1, q2);
  return true;
}

bool Circum(Program& p, FinalElement& f) {
  return Set(f, StepPoint(p, 2).x, StepPoint(p, 2).y, StepValue(p, 1) / 2 / 3.14159265358979);
}

bool RadPosPos(Program& p, FinalElement& f) {
  const float r = StepValue(p, 1);
  const Point2 a = StepPoint(p, 2), b = StepPoint(p, 3);
  const auto d = static_cast<float>(Length(a.x - b.x, a.y - b.y));
  if (!(2 * r >= d && d != 0)) return false;
  const double h = std::sqrt(static_cast<double>(r) * r - (d / 2.0) * (d / 2.0));
  return Set(f, (a.x + b.x) / 2.0 + (a.y - b.y) * h / d, (a.y + b.y) / 2.0 + (b.x - a.x) * h / d, r);
}

bool CntTan(Program& p, FinalElement& f) {
  const Point2 c = StepPoint(p, 1), pick = StepPoint(p, 2);
  const int16_t e = StepElement(p, 2);
  const Coefficients k = ElementCoefficients(p, e);
  f.x = c.x;
  f.y = c.y;
  if (LineLike(p.store.ElemType[e])) {
    f.value = static_cast<float>(std::fabs(k.a * c.x + k.b * c.y - k.c) / Length(k.a, k.b));
    return true;
  }
  const auto dist = static_cast<float>(Length(c.x - k.a, c.y - k.b));
  const auto q = static_cast<float>(Length(c.x - pick.x, c.y - pick.y));
  if (!KeepMacroParameters(p, -11, {static_cast<int16_t>(q >= std::max(dist, k.c) ? 1 : -1)})) return false;
  f.value = std::fabs(p.drafting.MacroParameters[0] * k.c + dist);
  return true;
}

bool RadPosTanCircle(Program& p, FinalElement& f, float r, Point2 pt, Point2 pick, const Coefficients& k) {
  const double cx = k.a, cy = k.b, rc = k.c;
  const int16_t inside = Sign((pt.x - cx) * (pt.x - cx) + (pt.y - cy) * (pt.y - cy) - rc * rc);
  if (inside < 0 && r > rc) return false;
  const double dist = static_cast<float>(Length(cx - pt.x, cy - pt.y));
  if (!(2.0 * r + rc >= dist && dist != 0)) return false;
  const double d = inside < 0 ? rc - r : rc + r;
  if (inside < 0 && r == rc) return false;
  double cosA = (static_cast<double>(r) * r + dist * dist - d * d) / (2.0 * r * dist);
  if (std::fabs(cosA) > 1) cosA = cosA > 0 ? 1 : -1;
  double sinA = std::sqrt(1 - cosA * cosA);
  if (!KeepMacroParameters(p, -11, {Sign((pt.x - cx) * (pick.y - cy) - (pick.x - cx) * (pt.y - cy))})) return false;
  if (p.drafting.MacroParameters[0] > 0) sinA = -sinA;
  return Set(f, pt.x + ((cx - pt.x) * cosA - (cy - pt.y) * sinA) * r / dist,
             pt.y + ((cy - pt.y) * cosA + (cx - pt.x) * sinA) * r / dist, r);
}

bool RadPosTanLine(Program& p, FinalElement& f, float r, Point2 pt, Point2 pick, const Coefficients& k) {
  const double a = k.a, b = k.b, c = k.c;
  const double g = a * pt.x + b * pt.y - c;
  const double n2 = a * a + b * b, n = std::sqrt(n2);
  const double d = std::fabs(g) / n;
  if (!(2.0 * r >= d && d != 0)) return false;
  const double h = d - r, w0 = std::sqrt(static_cast<double>(r) * r - h * h);
  const double fx = (b * (b * pt.x - a * pt.y) + a * c) / n2;
  const double fy = (b * c - a * (b * pt.x - a * pt.y)) / n2;
  if (!KeepMacroParameters(p, -11, {Sign((pick.x - pt.x) * (fy - pt.y) - (pick.y - pt.y) * (fx - pt.x))})) return false;
  const double w = ((g > 0) != (p.drafting.MacroParameters[0] > 0)) ? -w0 : w0;
  return Set(f, pt.x + (fx - pt.x) * h / d - b * w / n, pt.y + (fy - pt.y) * h / d + a * w / n, r);
}

bool RadPosTan(Program& p, FinalElement& f) {
  const int16_t e = StepElement(p, 3);
  const Coefficients k = ElementCoefficients(p, e);
  const float r = StepValue(p, 1);
  if (LineLike(p.store.ElemType[e])) return RadPosTanLine(p, f, r, StepPoint(p, 2), StepPoint(p, 3), k);
  return RadPosTanCircle(p, f, r, StepPoint(p, 2), StepPoint(p, 3), k);
}

bool RadTanLnCr(Program& p, FinalElement& f) {
  FilletWork w;
  if (!FindFilletCentre(p, w)) return false;
  return Set(f, w.centre.x, w.centre.y, StepValue(p, 1));
}

bool DelCr(Program& p, FinalElement& f) {
  DeletePickedPoint(p);
  f.pending = false;
  return true;
}

bool ScrAllCrs(Program& p, FinalElement& f) {
  store::DeletePointsOfType(p, ElemCircle);
  f.pending = false;
  return true;
}

constexpr VerbRow kConstructions[] = {
    {"RadCnt", RadCnt},       {"CntPos", CntPos},       {"Diameter", Diameter},
    {"Pos3", Pos3},           {"Circum", Circum},       {"RadPosPos", RadPosPos},
    {"CntTan", CntTan},       {"RadPosTan", RadPosTan}, {"RadTanLnCr", RadTanLnCr},
    {"DelCr", DelCr},         {"ScrAllCrs", ScrAllCrs},
};
constexpr size_t kPatternCircleVerbs = 9;  // "Cir" has no deletions

}  // namespace

bool RunCircleBranch(Program& p) {
  const bool pattern = p.command.record.CommandPrefix == "Cir";
  FinalElement f;
  const std::span<const VerbRow> rows(kConstructions, pattern ? kPatternCircleVerbs : std::size(kConstructions));
  if (!RunVerb(p, rows, f)) return false;
  if (!f.pending) return true;
  if (f.value == 0 || !AllFinite({f.x, f.y, f.value})) return false;
  if (!pattern) return MakePoint(p, ElemCircle, f.x, f.y, f.value) != 0;
  return MakeVertex(p, ElemCircleVertex, f.x, f.y, f.value, 1) != 0;
}

}  // namespace tamsu::drafting
