// cad/drafting: the fillet construction (contract in fillets.h) and the bend
// entry of the piece-modify and mold families.
#include "cad/drafting/fillets.h"

#include <cmath>
#include <string>

#include "cad/drafting/branches.h"
#include "cad/drafting/construction.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/text_util.h"
#include "cad/program.h"
#include "cad/store/draw_elements.h"
#include "cad/store/element_store.h"
#include "cad/words/messages.h"
#include "geometry/tools.h"

namespace tamsu::drafting {

namespace {

using store::ElemArcVertex;

double Sq(double v) { return v * v; }
int16_t Fix1000(double v) {
  const double t = std::trunc(v * 1000);
  return static_cast<int16_t>(t > 0 ? 1 : (t < 0 ? -1 : 0));
}

bool HandsOver(const Program& p) {
  const std::string& prefix = p.command.record.CommandPrefix;
  return prefix == "Mod" || prefix == "Mld";
}

bool TwoCircles(Program& p, FilletWork& w, Point2 m, const Coefficients& k1, const Coefficients& k2) {
  const double cx1 = k1.a, cy1 = k1.b, r1 = k1.c, cx2 = k2.a, cy2 = k2.b, r2 = k2.c, r = w.r;
  const double dist = std::hypot(cx1 - cx2, cy1 - cy2);
  if (!(2 * r + r1 + r2 >= dist && dist != 0)) return false;
  if (!Replaying(p) &&
      !KeepMacroParameters(p, -13,
                           {Sign((cy2 - cy1) * (m.x - cx1) - (cx2 - cx1) * (m.y - cy1)),
                            Sign(Sq(m.x - cx1) + Sq(m.y - cy1) - r1 * r1), Sign(Sq(m.x - cx2) + Sq(m.y - cy2) - r2 * r2)}))
    return false;
  const auto& s = p.drafting.MacroParameters;
  const double d1 = s[1] < 0 ? r1 - r : r1 + r;
  const double d2 = s[2] < 0 ? r2 - r : r2 + r;
  if (!(std::fabs(d1 - d2) <= dist && d1 + d2 >= dist && d1 > 0 && d2 > 0)) return false;
  double cosA = (dist * dist + d1 * d1 - d2 * d2) / (2 * dist * d1);
  if (std::fabs(cosA) > 1) cosA = cosA > 0 ? 1 : -1;
  double sinA = std::sqrt(1 - cosA * cosA);
  if (s[0] < 0) sinA = -sinA;
  w.centre = {static_cast<float>(cx1 + ((cx2 - cx1) * cosA + (cy2 - cy1) * sinA) * d1 / dist),
              static_cast<float>(cy1 + ((cy2 - cy1) * cosA - (cx2 - cx1) * sinA) * d1 / dist)};
  return true;
}

bool LineAndCircle(Program& p, FilletWork& w, Point2 m, const Coefficients& k1, const Coefficients& k2) {
  const double a1 = k1.a, b1 = k1.b, c1 = k1.c, cx2 = k2.a, cy2 = k2.b, r2 = k2.c, r = w.r;
  const double n = std::hypot(a1, b1);
  if (n == 0) return false;
  const double dist = std::fabs(a1 * cx2 + b1 * cy2 - c1) / n;
  if (!(2 * r + r2 >= dist)) return false;
  const double fx = (c1 * a1 + b1 * (b1 * cx2 - a1 * cy2)) / (a1 * a1 + b1 * b1);
  const double fy = (c1 * b1 - a1 * (b1 * cx2 - a1 * cy2)) / (a1 * a1 + b1 * b1);
  if (!Replaying(p) &&
      !KeepMacroParameters(p, -13,
                           {Sign(b1 * (m.x - cx2) - a1 * (m.y - cy2)), Sign(a1 * m.x + b1 * m.y - c1),
                            Sign(Sq(m.x - cx2) + Sq(m.y - cy2) - r2 * r2)}))
    return false;
  const auto& s = p.drafting.MacroParameters;
  const int16_t sL = Sign(a1 * cx2 + b1 * cy2 - c1);
  double h = 0;
  if ((s[1] < 1) == (sL < 0)) {
    h = dist - r;
    if (2 * r > r2 + dist && s[2] < 1) return false;
  } else {
    h = dist + r;
    if (2 * r > r2 - dist && s[2] < 1) return false;
  }
  const double d = s[2] < 0 ? r2 - r : r2 + r;
  const double w2 = d * d - h * h;
  if (!(d != 0 && w2 >= 0)) return false;
  const double ww = std::sqrt(w2);
  double cosB = Fix1000(h) != 0 ? (d * d + h * h - ww * ww) / (2 * d * h) : 0;
  if (std::fabs(cosB) > 1) cosB = cosB > 0 ? 1 : -1;
  double sinB = std::sqrt(1 - cosB * cosB);
  double ux = -a1 / n, uy = -b1 / n;
  if (dist != 0) {
    ux = (fx - cx2) / dist;
    uy = (fy - cy2) / dist;
  }
  if ((sL < 0) == (s[0] < 0)) sinB = -sinB;
  w.centre = {static_cast<float>(cx2 + (ux * cosB + uy * sinB) * d),
              static_cast<float>(cy2 + (uy * cosB - ux * sinB) * d)};
  return true;
}

// The angle and the side sign of a line, for the half angle at the corner.
void LineAngle(double a, double b, int16_t side, double& theta, int16_t& g) {
  if (b != 0) {
    theta = std::atan(-a / b);
    g = Sign(-b * side);
  } else {
    theta = kHalfPi;
    g = Sign(a * side);
  }
}

bool TwoLines(Program& p, FilletWork& w, Point2 m, const Coefficients& k1, const Coefficients& k2) {
  const double a1 = k1.a, b1 = k1.b, c1 = k1.c, a2 = k2.a, b2 = k2.b, c2 = k2.c, r = w.r;
  const double det = a1 * b2 - b1 * a2;
  if (Fix1000(det) == 0) return false;
  const double ix = (c1 * b2 - b1 * c2) / det, iy = (a1 * c2 - c1 * a2) / det;
  auto& s = p.drafting.MacroParameters;
  if (!Replaying(p) &&
      !KeepMacroParameters(p, -13, {Sign(a1 * m.x + b1 * m.y - c1), Sign(a2 * m.x + b2 * m.y - c2), s[2]}))
    return false;
  double sinH = 1 / std::sqrt(2.0);
  if (a1 * a2 + b1 * b2 != 0) {
    double t1 = 0, t2 = 0;
    int16_t g1 = 0, g2 = 0;
    LineAngle(a1, b1, s[0], t1, g1);
    LineAngle(a2, b2, s[1], t2, g2);
    double phi = std::fabs(t1 - t2) / 2;
    if (g1 * g2 > 0) phi = 1.570796326794895 - phi;
    sinH = std::sin(phi);
  }
  double l1 = std::hypot(a1, b1);
  const double l2 = std::hypot(a2, b2);
  if (s[0] * s[1] > 0) l1 = -l1;
  const double ux = a1 * l2 + a2 * l1, uy = b1 * l2 + b2 * l1;
  if (((ix - uy) * a1 + (iy + ux) * b1 - c1) * s[0] > 0) sinH = -sinH;
  const double u = std::hypot(ux, uy);
  w.centre = {static_cast<float>(ix + r * uy / sinH / u), static_cast<float>(iy - r * ux / sinH / u)};
  return true;
}

// The tangent point of the fillet circle on element e (a segment from its
// vertex to the next, or an arc); false when it is not on the element.
bool TangentPoint(Program& p, const FilletWork& w, int16_t e, bool line, Point2& t, float& theta) {
  const auto& s = p.store;
  float ix1 = 0, iy1 = 0, ix2 = 0, iy2 = 0;
  int16_t ch = 1;
  if (line) {
    const Coefficients k = ElementCoefficients(p, e);
    if (k.a == 0 && k.b == 0) return false;
    p.tools->LnCir(k.a, k.b, k.c, w.centre.x, w.centre.y, w.r, ch, ix1, iy1, ix2, iy2);
    t = {ix1, iy1};
    const int16_t n = s.ElemNext[e];
    const float ax = s.ElemX[e], ay = s.ElemY[e], bx = s.ElemX[n], by = s.ElemY[n];
    return Fix1000(std::fabs(ax - t.x) + std::fabs(bx - t.x) - std::fabs(ax - bx)) == 0 &&
           Fix1000(std::fabs(ay - t.y) + std::fabs(by - t.y) - std::fabs(ay - by)) == 0;
  }
  p.tools->CirCir(s.ElemX[e], s.ElemY[e], s.ElemValue[e], w.centre.x, w.centre.y, w.r, ch, ix1, iy1, ix2, iy2);
  t = {ix1, iy1};
  return geomutil::AngleWithinArc(p, e, t.x, t.y, theta);
}

// ---- The edit of Arc_Bend ------------------------------------------------------------

struct Edit {
  Program& p;
  const FilletWork& w;
  Point2 p4;
  int32_t background = 0, pen5 = 0;

  float& X(int16_t e) { return p.store.ElemX[e]; }
  float& Y(int16_t e) { return p.store.ElemY[e]; }
  float& Value(int16_t e) { return p.store.ElemValue[e]; }
  int16_t Next(int16_t e) { return p.store.ElemNext[e]; }
  int16_t Prev(int16_t e) { return p.store.ElemPrev[e]; }
  int16_t Type(int16_t e) { return p.store.ElemType[e]; }
  void Erase(int16_t e) { store::DrawElement(p, e, background); }
  void Redraw(int16_t e) { store::DrawElement(p, e, pen5); }

  int16_t AddAfter(int16_t anchor, int16_t type, float x, float y, float value, int16_t draw) {
    p.store.InsertAnchors[1] = anchor;
    return store::AddObjectVertex(p, type, x, y, value, draw);
  }
  void InsertFillet(int16_t after, float start, float end) {
    AddAfter(after, ElemArcVertex, w.centre.x, w.centre.y, w.r, 0);
    float angles = -1;
    store::AddObjectVertex(p, ElemArcVertex, start, end, angles, 1);  // after the centre
  }

  // Whether vertex e lies on the side of the line centre-T where P4 is.
  bool OnCornerSide(int16_t e, Point2 t) {
    const Point2 c = w.centre;
    const double k = (p4.x - c.x) * (c.y - t.y) - (p4.y - c.y) * (c.x - t.x);
    const double m = (X(e) - c.x) * (c.y - t.y) - (Y(e) - c.y) * (c.x - t.x);
    return k * m > 0;
  }

  // The end of arc e (centre element) nearer P4 takes theta; true when it
  // was the end angle.
  bool CutArc(int16_t e, float theta) {
    const int16_t n = Next(e);
    const double r = Value(e);
    const double sx = X(e) + r * std::cos(X(n) * kDegree), sy = Y(e) + r * std::sin(X(n) * kDegree);
    const double ex = X(e) + r * std::cos(Y(n) * kDegree), ey = Y(e) + r * std::sin(Y(n) * kDegree);
    const bool endCut = std::hypot(ex - p4.x, ey - p4.y) <= std::hypot(sx - p4.x, sy - p4.y);
    (endCut ? Y(n) : X(n)) = theta;
    Redraw(n);
    return endCut;
  }

  // Whether vertex n ends its run (the next vertex is of another type or
  // starts a run of its own).
  bool EndsRun(int16_t n) {
    const int16_t after = Next(n);
    return Type(after) != Type(n) || Value(after) == 0;
  }

  void First(int16_t e1, int16_t e2) {
    p.store.CurrentObject = w.object1;
    const int16_t n1 = Next(e1);
    const int16_t t1 = Type(e1);
    Erase(n1);
    if (t1 == ElemArcVertex) {
      if (CutArc(e1, w.theta1))
        InsertFillet(n1, w.start, w.end);
      else
        InsertFillet(Prev(e1), w.end, w.start);
      return;
    }
    if (OnCornerSide(e1, w.t1)) {
      int16_t head = e1;
      if (Value(e1) == 0) {
        X(e1) = w.t1.x;
        Y(e1) = w.t1.y;
      } else {
        head = AddAfter(e1, t1, w.t1.x, w.t1.y, 0, 0);
      }
      Redraw(n1);
      InsertFillet(Prev(head), w.end, w.start);
      return;
    }
    Value(n1) = 0;
    if (n1 != e2 && EndsRun(n1)) store::DeleteObjectVertex(p, n1);
    const int16_t tangent = AddAfter(e1, t1, w.t1.x, w.t1.y, 1, 1);
    InsertFillet(tangent, w.start, w.end);
  }

  void Second(int16_t e2) {
    p.store.CurrentObject = w.object2;
    const int16_t n2 = Next(e2);
    const int16_t t2 = Type(e2);
    Erase(n2);
    if (t2 == ElemArcVertex) {
      CutArc(e2, w.theta2);
      return;
    }
    if (OnCornerSide(e2, w.t2)) {
      if (Value(e2) != 0) {
        AddAfter(e2, t2, w.t2.x, w.t2.y, 0, 0);
      } else {
        X(e2) = w.t2.x;
        Y(e2) = w.t2.y;
      }
      Redraw(n2);
      return;
    }
    Value(n2) = 0;
    if (EndsRun(n2)) store::DeleteObjectVertex(p, n2);
    AddAfter(e2, t2, w.t2.x, w.t2.y, 1, 1);
  }
};

// The edit adds at most two vertices for the fillet and one on each element.
constexpr int32_t kBendElements = 4;

}  // namespace

bool FindFilletCentre(Program& p, FilletWork& w) {
  w.r = StepValue(p, 1);
  w.e1 = StepElement(p, 2);
  w.e2 = StepElement(p, 3);
  w.pick1 = StepPoint(p, 2);
  w.pick2 = StepPoint(p, 3);
  w.object1 = p.command.input.StepPickObject[1];
  w.object2 = p.command.input.StepPickObject[2];
  if (w.e1 == w.e2 || w.e1 == 0 || w.e2 == 0) return false;
  w.line1 = LineLike(p.store.ElemType[w.e1]);
  w.line2 = LineLike(p.store.ElemType[w.e2]);
  if (!w.line1 && w.line2) {
    std::swap(w.e1, w.e2);
    std::swap(w.line1, w.line2);
    std::swap(w.pick1, w.pick2);
    std::swap(w.object1, w.object2);
  }
  const Point2 m{(w.pick1.x + w.pick2.x) / 2, (w.pick1.y + w.pick2.y) / 2};
  const Coefficients k1 = ElementCoefficients(p, w.e1), k2 = ElementCoefficients(p, w.e2);
  bool found = false;
  if (!w.line1)
    found = TwoCircles(p, w, m, k1, k2);
  else if (!w.line2)
    found = LineAndCircle(p, w, m, k1, k2);
  else
    found = TwoLines(p, w, m, k1, k2);
  if (!found || !AllFinite({w.centre.x, w.centre.y})) return false;
  if (HandsOver(p)) p.work.Aux.Count = 1;
  return true;
}

bool TrimToFillet(Program& p, FilletWork& w) {
  if (!TangentPoint(p, w, w.e2, w.line2, w.t2, w.theta2)) return false;
  if (!TangentPoint(p, w, w.e1, w.line1, w.t1, w.theta1)) return false;
  const Point2 p4 = StepPoint(p, 4);
  const float a1 = Direction(p, w.centre, w.t1);
  float a4 = Direction(p, w.centre, p4), a2 = Direction(p, w.centre, w.t2);
  if (a1 > a2) a2 += 360;
  if (a1 > a4) a4 += 360;
  if (a4 > a2) a2 -= 360;
  if (Fix1000(static_cast<double>(a1) - a2) == 0) return false;
  w.start = a1;
  w.end = a2;
  if (!AllFinite({w.t1.x, w.t1.y, w.t2.x, w.t2.y})) return false;
  if (HandsOver(p)) {
    auto& aux = p.work.Aux;
    aux.X[1] = w.t1.x;
    aux.Y[1] = w.t1.y;
    aux.X[2] = w.centre.x;
    aux.Y[2] = w.centre.y;
    aux.X[3] = w.r;
    aux.X[4] = w.start;
    aux.Y[4] = w.end;
    aux.X[5] = w.t2.x;
    aux.Y[5] = w.t2.y;
    aux.Count = 5;
    return true;
  }
  // A full store must not leave a half-trimmed corner.
  if (p.store.FreeElementCount - kBendElements < store::kFreeCountFloor) {
    words::ShowMessage(p, store::kMsgStoreFull);
    return false;
  }
  const int16_t anchor = p.store.InsertAnchors[1], current = p.store.CurrentObject;
  if (w.object1 == 0) w.object1 = current;
  if (w.object2 == 0) w.object2 = current;
  Edit edit{p, w, p4, p.shell.layout.BackgroundColour, geomutil::PenColour(5, p.shell.layout.BackgroundColour)};
  edit.First(w.e1, w.e2);
  edit.Second(w.e2);
  p.store.InsertAnchors[1] = anchor;
  p.store.CurrentObject = current;
  return true;
}

bool RunBendBranch(Program& p) {
  if (p.command.record.CommandVerb.find("Bend") == std::string::npos) return true;
  p.work.Aux.Count = 0;
  FilletWork w;
  return FindFilletCentre(p, w) && TrimToFillet(p, w);
}

}  // namespace tamsu::drafting
