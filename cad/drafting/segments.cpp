// cad/drafting: the segment family (segments.h).
#include "cad/drafting/segments.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "cad/drafting/construction.h"
#include "cad/drafting/executor_frame.h"
#include "cad/drafting/lines.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_store.h"
#include "cad/program.h"
#include "cad/words/messages.h"
#include "cad/workspace/curve_runs.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "geometry/tools.h"

namespace tamsu::drafting {

namespace {

using store::ElemArcVertex;
using store::ElemCurveVertex;
using store::ElemOutlineVertex;

constexpr std::string_view kWordSeparator = "'`";
constexpr int16_t kDrawn = 1, kNotDrawn = 0;

struct Segments {
  Program& p;
  const command::StepInputBuffer& in = p.command.input;
  const store::ElementStore& s = p.store;
  int16_t end = geomutil::LinkedElementOfType(p, ElemOutlineVertex);  // E; 0 none
  float ex = end != 0 ? s.ElemX[end] : 0, ey = end != 0 ? s.ElemY[end] : 0;
  bool pending = true;  // the final vertex (x, y, pen) is still to be added
  float x = 0, y = 0, pen = 1;

  float X(int n) const { return StepPoint(p, n).x; }
  float Y(int n) const { return StepPoint(p, n).y; }
  float V(int n) const { return StepValue(p, n); }
  int16_t Element(int n) const { return StepElement(p, n); }
  int16_t Object(int n) const { return in.StepPickObject[static_cast<size_t>(n - 1)]; }

  // Adds an outline vertex; false when the position is no number or the
  // store refused it.
  bool Add(float vx, float vy, float value, int16_t draw = kDrawn) {
    return MakeVertex(p, ElemOutlineVertex, vx, vy, value, draw) != 0;
  }
  bool Final(float fx, float fy, float value) {
    x = fx, y = fy, pen = value;
    return true;
  }
  bool Finish() {
    if (!pending) return true;
    return Add(x, y, pen);
  }

  // The foot of the perpendicular from (qx, qy) onto a x + b y = c.
  static void Foot(float a, float b, float c, float qx, float qy, float& fx, float& fy) {
    const float k = -qx * b + qy * a, d = a * a + b * b;
    fx = (c * a - b * k) / d;
    fy = (k * a + b * c) / d;
  }

  bool ParallelOrOrthogonal(bool orthogonal) {
    auto [a, b, c] = ElementCoefficients(p, Element(1));
    if (a == 0 && b == 0) return false;  // no line picked
    if (orthogonal) {
      std::swap(a, b);
      a = -a;
    }
    float fx, fy;
    Foot(a, b, ex * a + ey * b, X(2), Y(2), fx, fy);
    return Final(fx, fy, 1);
  }

  bool ToElement(float qx, float qy) {
    const int16_t e = Element(1);
    const auto [a, b, c] = ElementCoefficients(p, e);
    if (s.ElemType[e] == ElemOutlineVertex || s.ElemType[e] == ElemCurveVertex) {
      if (a == 0 && b == 0) return false;
      float fx, fy;
      Foot(a, b, c, qx, qy, fx, fy);
      return Final(fx, fy, 1);
    }
    const float cx = a, cy = b, r = c;  // a circle: centre and radius
    const float l = geomutil::VectorLength(qx - cx, qy - cy);
    if (l == 0) return false;
    return Final(cx + (qx - cx) * r / l, cy + (qy - cy) * r / l, 1);
  }

  // Copies the positions of the run from s0 to t moved by (dx, dy): the
  // first pen up, the rest drawn. t = 0: the run has no vertex after its
  // first, so only the first is copied. The positions are read before any
  // vertex is added, and the walk stops after one turn of the ring.
  bool CopyRun(int16_t s0, int16_t t, float dx, float dy) {
    std::vector<std::pair<float, float>> run{{s.ElemX[s0], s.ElemY[s0]}};
    if (t != 0)
      for (int16_t w = s.ElemNext[s0]; w != s0; w = s.ElemNext[w]) {
        run.emplace_back(s.ElemX[w], s.ElemY[w]);
        if (w == t) break;
      }
    pending = false;
    for (size_t i = 0; i < run.size(); ++i)
      if (!Add(run[i].first + dx, run[i].second + dy, i == 0 ? 0.0f : 1.0f)) return false;
    return true;
  }

  // The touching point of the line with the circle-like element e.
  bool TouchingPoint(float a, float b, float c, int16_t e, float& tx, float& ty) {
    const auto [cx, cy, r] = ElementCoefficients(p, e);
    int16_t ch = 1;
    float x2 = 0, y2 = 0;
    p.tools->LnCir(a, b, c, cx, cy, r, ch, tx, ty, x2, y2);
    return ch == 1 && AllFinite({tx, ty});
  }

  bool PointTangent() {
    float a = 0, b = 0, c = 0, tx = 0, ty = 0;
    if (!TangentLineFromPoint(p, a, b, c) || !TouchingPoint(a, b, c, Element(2), tx, ty)) return false;
    return Add(X(1), Y(1), 0) && Final(tx, ty, 1);
  }

  bool TwoCircleTangent() {
    float a = 0, b = 0, c = 0, t1x = 0, t1y = 0, t2x = 0, t2y = 0;
    if (!TangentLineToTwoCircles(p, a, b, c) || !TouchingPoint(a, b, c, Element(1), t1x, t1y)) return false;
    if (!Add(t1x, t1y, 0)) return false;
    return TouchingPoint(a, b, c, Element(2), t2x, t2y) && Final(t2x, t2y, 1);
  }

  // The base of the isosceles triangle the two picked lines cut off, V1
  // long, across the bisector of the angle between the picked half-lines.
  bool Equiangular() {
    const Coefficients l1 = ElementCoefficients(p, Element(2)), l2 = ElementCoefficients(p, Element(3));
    int16_t ch = 0;
    float ix = 0, iy = 0;
    p.tools->LnLn(l1.a, l1.b, l1.c, l2.a, l2.b, l2.c, ch, ix, iy);
    if (ch == 0 || !AllFinite({ix, iy})) return false;  // parallel
    const auto direction = [](const Coefficients& l) {
      if (l.b == 0) return 90.0f;
      float a = static_cast<float>(std::atan(-l.a / l.b) / kDegree);
      return a < 0 ? a + 360 : a;
    };
    float a1 = direction(l1), a2 = direction(l2);
    std::array<int16_t, 2> side{};
    if (!Replaying(p)) {
      const auto sideOf = [&](float alpha, Point2 pick) {
        const float beta = Direction(p, {ix, iy}, pick);
        int16_t si = 0;
        if (beta - alpha > 90 && beta - alpha < 270) si = 1;
        if (alpha - beta > 90 && alpha - beta < 270) si = -1;
        return si;
      };
      side = {sideOf(a1, StepPoint(p, 2)), sideOf(a2, StepPoint(p, 3))};
      if (!KeepMacroParameters(p, -12, {side[0], side[1]})) return false;
    } else {
      side = {p.drafting.MacroParameters[0], p.drafting.MacroParameters[1]};
    }
    a1 += 180.0f * side[0];
    a2 += 180.0f * side[1];
    float g = (a1 + a2) / 2;
    if (std::fabs(a1 - a2) > 180) {
      g += 180;
      if (g > 360) g -= 360;
    }
    float phi = std::fabs(a1 - g);
    if (phi > 90) phi = std::fabs(a2 - g);
    const float h = V(1) / 2;
    const float d = static_cast<float>(h / std::tan(phi * kDegree));
    float gr = static_cast<float>(g * kDegree);
    const float mx = ix + d * std::cos(gr), my = iy + d * std::sin(gr);
    gr -= kHalfPi;
    const float x1 = mx + h * std::cos(gr), y1 = my + h * std::sin(gr);
    gr += static_cast<float>(3.14159265358979);
    const float x2 = mx + h * std::cos(gr), y2 = my + h * std::sin(gr);
    if (!AllFinite({x1, y1, x2, y2})) return false;  // lines that meet at no angle
    return Add(x1, y1, 0, kNotDrawn) && Final(x2, y2, 1);
  }

  bool InsertPosition() {
    pending = false;
    store::ElementStore& st = p.store;
    const int16_t e = Element(1);
    if (e == 0) return false;
    if (st.ElemType[e] == ElemArcVertex) {
      st.InsertAnchors[1] = st.ElemNext[e];
      return true;
    }
    if ((st.ElemType[e] == ElemOutlineVertex && st.ElemValue[e] == 0) || st.ElemType[e] == ElemCurveVertex) {
      words::ShowMessage(p, kMsgNoInsertVertex);
      return false;
    }
    st.InsertAnchors[1] = e;
    const int16_t f = st.ElemNext[e];
    if (st.ElemType[f] == ElemOutlineVertex && std::nearbyint(st.ElemValue[f]) != 0) {
      // The drawn segment e -> f goes on from a pen-up copy of e, behind the
      // segments inserted at e.
      if (!Add(st.ElemX[e], st.ElemY[e], 0, kNotDrawn)) return false;
      st.InsertAnchors[1] = e;
    }
    return true;
  }

  bool PieceText() {
    pending = false;
    const std::string sep(kWordSeparator);
    const std::string text = StripWordSeparator(in.StepText[0]) + sep + vb::CStr(p.settings.PieceNameSize) + sep +
                             vb::CStr(p.settings.PieceNameAngle) + sep + vb::CStr(X(2)) + sep + vb::CStr(Y(2));
    float n = 0;
    try {
      n = geomutil::WriteNewTextRecord(p, text);
    } catch (const vb::Error& e) {  // the text store cannot be written: no label
      words::ShowMessage(p, words::kMsgPreparedError, e.description);
      return false;
    }
    p.command.record.FamilyColour = p.shell.layout.HatchColour;
    const float value = n;
    const int16_t v = MakeVertex(p, store::ElemPieceTextVertex, X(2), Y(2), value, kNotDrawn);
    p.command.record.FamilyColour = p.shell.layout.PatternColour;
    return v != 0;
  }

  bool Run(std::string_view verb) {
    if (verb == "Move") return Final(X(1), Y(1), 0);
    if (verb == "Draw") return Final(X(1), Y(1), end != 0 ? 1.0f : 0.0f);
    if (verb == "Single") return Add(X(1), Y(1), 0) && Final(X(2), Y(2), 1);
    if (verb == "AngHyp") {
      const float t = p.settings.AngleFactor * V(1);
      return Final(ex + V(2) * std::cos(t), ey + V(2) * std::sin(t), 1);
    }
    if (verb == "Horizontal") return end != 0 ? Final(X(1), ey, 1) : Final(X(1), Y(1), 0);
    if (verb == "Vertical") return end != 0 ? Final(ex, Y(1), 1) : Final(X(1), Y(1), 0);
    if (verb == "Parallel") return ParallelOrOrthogonal(false);
    if (verb == "Orthogonal") return ParallelOrOrthogonal(true);
    if (verb == "RelLengXY") return Final(ex + V(1), ey + V(2), 1);
    if (verb == "RelLengX") return Final(ex + V(1), ey, 1);
    if (verb == "RelLengY") return Final(ex, ey + V(1), 1);
    if (verb == "RelXYRect")
      return Add(ex + V(1), ey, 1) && Add(ex + V(1), ey + V(2), 1) && Add(ex, ey + V(2), 1) && Final(ex, ey, 1);
    if (verb == "Rectangle") {
      if (end == 0) return Final(X(1), Y(1), 0);
      pending = false;
      return Add(X(1), ey, 1) && Add(X(1), Y(1), 1) && Add(ex, Y(1), 1) && Add(ex, ey, 1);
    }
    if (verb == "EachSgm" || verb == "CpyParaX" || verb == "CpyParaY") {
      const int16_t e = Element(1), f = s.ElemNext[e];
      if (e == 0) return false;
      float dx = 0, dy = 0;
      if (verb == "EachSgm") dx = X(3) - X(2), dy = Y(3) - Y(2);
      else if (verb == "CpyParaX") dx = V(2);
      else dy = V(2);
      return Add(s.ElemX[e] + dx, s.ElemY[e] + dy, 0) && Final(s.ElemX[f] + dx, s.ElemY[f] + dy, 1);
    }
    if (verb == "ContiSeg") {
      if (Element(1) == 0) return false;
      int16_t first = 0, last = 0;
      workspace::FindCurveRunEnds(p, Element(1), first, last);
      return CopyRun(first, last, X(3) - X(2), Y(3) - Y(2));
    }
    if (verb == "PartSeg") {
      if (Element(1) == 0 || Element(1) == Element(2) || Object(1) != Object(2)) return false;
      int16_t first = 0, last = 0;
      workspace::MatchCurveRunEnds(p, Element(1), Element(2), first, last);
      if (first == 0 || last == 0) return false;
      return CopyRun(first, last, X(4) - X(3), Y(4) - Y(3));
    }
    if (verb == "PosTan") return PointTangent();
    if (verb == "Tan2Cir") return TwoCircleTangent();
    if (verb == "Equiangular") return Equiangular();
    if (verb == "ToEle") return ToElement(ex, ey);
    if (verb == "OnEle") return ToElement(X(2), Y(2));
    if (verb == "IsrPos") return InsertPosition();
    if (verb == "PcsText") return PieceText();
    RefuseUnknownCommand(p);
    return false;
  }
};

}  // namespace

bool SegmentNeedsEndVertex(std::string_view verb) {
  for (std::string_view v : {"AngHyp", "Parallel", "Orthogonal", "RelLengXY", "RelLengX", "RelLengY", "RelXYRect",
                             "ToEle", "OnEle"})
    if (verb == v) return true;
  return false;
}

std::string StripWordSeparator(std::string_view label) {
  std::string t(label);
  for (size_t at = t.find(kWordSeparator); at != std::string::npos; at = t.find(kWordSeparator, at > 0 ? at - 1 : 0))
    t.erase(at, kWordSeparator.size());
  return t;
}

bool RunSegmentBranch(Program& p) { return RunSegmentCommand(p, p.command.record.CommandVerb); }

bool RunSegmentCommand(Program& p, std::string_view verb) {
  Segments g{p};
  if (g.end == 0 && SegmentNeedsEndVertex(verb)) {
    words::ShowMessage(p, kMsgNoEndVertex);
    return false;
  }
  return g.Run(verb) && g.Finish();
}

}  // namespace tamsu::drafting
