// cad/darts: the dart executor (darts.h).
#include "cad/darts/darts.h"

#include "cad/darts/connect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/executors.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/darts/expand.h"
#include "cad/drafting/executor_frame.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/ring_union.h"
#include "cad/pieces/piece_geometry.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/output_device.h"
#include "cad/store/traces.h"
#include "cad/words/messages.h"
#include "cad/words/not_built.h"
#include "common/vb_error.h"
#include "common/vb_value.h"
#include "geometry/tools.h"

namespace tamsu::darts {

namespace {

using store::ElementStore;

constexpr float kDegreesToRadians = 0.017453292519943278f;
constexpr int16_t kSelectedColour = 5;
constexpr int16_t kOutlinePen = 2;  // third value of every vertex a dart adds
constexpr int kRingLength = 65536;  // no walk along the ring goes further
constexpr float kFoldMarkMillimetres = 24;
constexpr int kMaxTucks = 1279;  // each tuck adds two control points; a piece holds 2,558

struct Pt {
  float x = 0, y = 0;
};
float Dist(Pt a, Pt b) { return geomutil::VectorLength(a.x - b.x, a.y - b.y); }
bool Finite(Pt a) { return std::isfinite(a.x) && std::isfinite(a.y); }

// Why a command ended without effect.
enum class Outcome : uint8_t {
  Done,
  Refused,    // one of the command's own tests: silent
  Degenerate,  // a length to divide by, or a root, that is zero or negative: message 232 live
  Crossing     // the outline would cross itself: message 394 live
};

// The working values of one command; everything else lives in the store.
struct Dart {
  Program& p;
  ElementStore& s;
  vorlix::Tools& t;
  int16_t h;                         // the CurrentObject
  int16_t Leg[3] = {0, 0, 0};        // LegVertices 1 and 2
  Pt pivot;                          // DartPivot
  float a1 = 0, a2 = 0;              // LegAngles, degrees
  int16_t afterSecond = 0;           // AfterSecondLeg
  // The mouth runs over the outline's closing corner (the first vertex and
  // its closing copy): LegVertices 1 and CrossingList point 1 are the end
  // before it, on a side up to the closing vertex; 2 the end after it.
  bool wraps = false;

  Dart(Program& q, int16_t piece) : p(q), s(q.store), t(*q.tools), h(piece) {}

  // ---- Inputs ----
  Pt StepPoint(int n) const { return {p.command.input.StepX[n - 1], p.command.input.StepY[n - 1]}; }
  float Value(int n) const { return p.command.input.StepValue[n - 1]; }
  int16_t Control(int n) const { return p.command.input.StepElement[n - 1]; }
  const store::TempPointList& List() const { return p.drawing.TempPoints; }
  bool Listed(int16_t k) const { return k >= 1 && k <= List().Count && List().VertexElement[k] != 0; }
  int16_t VertexOf(int16_t k) const { return List().VertexElement[k]; }

  // ---- CrossingList points 0..3 ----
  Pt CL(int i) const { return {p.crossings.X[static_cast<size_t>(i)], p.crossings.Y[static_cast<size_t>(i)]}; }
  void SetCL(int i, Pt a) { p.crossings.X[static_cast<size_t>(i)] = a.x, p.crossings.Y[static_cast<size_t>(i)] = a.y; }
  void SwapCL(int i, int j) {
    t.Swap(p.crossings.X[static_cast<size_t>(i)], p.crossings.X[static_cast<size_t>(j)]);
    t.Swap(p.crossings.Y[static_cast<size_t>(i)], p.crossings.Y[static_cast<size_t>(j)]);
  }
  void SwapLegs() { t.SwapI(Leg[1], Leg[2]); }

  // ---- The outline ring ----
  int16_t First() const { return s.ElemNext[store::ServiceElement(s, h, 4)]; }
  int16_t Last() const { return store::SectionEnd(s, h, 1); }  // LastOutlineVertex
  int16_t Next(int16_t v) const { return v == Last() ? First() : s.ElemNext[v]; }
  int16_t Prev(int16_t v) const { return v == First() ? Last() : s.ElemPrev[v]; }
  Pt At(int16_t v) const { return {s.ElemX[v], s.ElemY[v]}; }
  void Put(int16_t v, Pt a) { s.ElemX[v] = a.x, s.ElemY[v] = a.y; }
  // Whether `target` is met walking from after `from` up to the last vertex.
  bool MetBeforeLast(int16_t from, int16_t target) const {
    int16_t e = from;
    const int16_t last = Last();
    for (int n = 0; n < kRingLength && e != last && e != 0; ++n) {
      e = s.ElemNext[e];
      if (e == target) return true;
    }
    return false;
  }

  // Whether v lies strictly between `from` and `to`, walking the outline on.
  bool Within(int16_t from, int16_t to, int16_t v) const {
    int16_t e = from;
    for (int n = 0; n < kRingLength; ++n) {
      e = Next(e);
      if (e == to || e == from || e == 0) return false;
      if (e == v) return true;
    }
    return false;
  }

  // ---- Changing the outline ----
  // An outline vertex after the insertion anchor, which then moves onto it.
  int16_t Add(Pt a) {
    float value = kOutlinePen;
    return store::AddObjectVertex(p, store::ElemOutlineVertex, a.x, a.y, value, 0);
  }
  // Deletes the vertices after `from` up to `to`, `to` included or not.
  void DeleteAfter(int16_t from, int16_t to, bool includeTo) {
    for (int n = 0; n < kRingLength; ++n) {
      const int16_t e = Next(from);
      if (e == from || e == 0 || (!includeTo && e == to)) return;
      const bool end = e == to;
      store::DeleteObjectVertex(p, e);
      if (end) return;
    }
  }
  // The vertex keeps its place as the new first leg end and takes the
  // piece's next vertex number; the journal then keeps the numbers picked.
  void Renumber(int16_t v) {
    int16_t& counter = s.ElemNumber[store::ServiceElement(s, h, 1)];
    counter = counter >= 32767 ? int16_t{32767} : static_cast<int16_t>(counter + 1);
    s.ElemNumber[v] = counter;
    if (p.command.MacroLayer >= 7) p.command.input.KeepPickNumbers = 1;
  }
};

// ---- The shared routines --------------------------------------------------------

// The step 1 point snapped to the outline: LegVertices 1 and CrossingList point 1.
bool SnapFirstLegPoint(Dart& d) {
  d.p.pick.PickCursorX = d.p.command.input.StepX[0];
  d.p.pick.PickCursorY = d.p.command.input.StepY[0];
  const int16_t e = pieces::PickPointNearCursor(d.p, 1);
  if (e == 0) return false;
  d.Leg[1] = e;
  d.SetCL(1, {d.p.pick.PickFoundX, d.p.pick.PickFoundY});
  return true;
}

void EraseCurrentPiece(Dart& d) {
  store::DrawTempPoints(d.p, 2);
  store::DrawObject(d.p, d.h, 0);
}

// The piece shown again as selected: after a change, or after a refusal
// found once the piece was erased.
void ShowCurrentPiece(Dart& d) {
  store::DrawObject(d.p, d.h, kSelectedColour);
  store::DrawTempPoints(d.p, 1);
}

void RefreshCurrentPiece(Dart& d) {
  store::LoadCurveToTempPoints(d.p, d.h);
  d.s.InsertAnchors[1] = 0;
  geomutil::UpdateObjectBounds(d.p, d.h);
  ShowCurrentPiece(d);
  if (d.p.traces.GradeTraceMode >= 2) store::TraceObjectVertices(d.p, d.h);
}

void OrderLegEnds(Dart& d) {
  if (d.Leg[1] != d.Leg[2]) {
    if (d.MetBeforeLast(d.Leg[2], d.Leg[1])) {
      d.SwapCL(1, 2);
      d.SwapLegs();
    }
    return;
  }
  const Pt v = d.At(d.Leg[1]), c1 = d.CL(1), c2 = d.CL(2);
  const float d1 = (c1.x - v.x) * (c1.x - v.x) + (c1.y - v.y) * (c1.y - v.y);
  const float d2 = (c2.x - v.x) * (c2.x - v.x) + (c2.y - v.y) * (c2.y - v.y);
  if (d1 > d2) {
    d.SwapCL(1, 2);
  }
}

// A dart given by its apex a and a leg end b (control points).
struct DartLegs {
  int16_t a = 0, b = 0;              // the vertices of a and b
  int16_t first = 0, second = 0;     // the leg-end vertices, in ring order
};

// The dart's legs and LegAngles seen from DartPivot; false when a and b do
// not make a dart.
bool FindDartLegs(Dart& d, int16_t a, int16_t b, DartLegs& legs) {
  if (!d.Listed(a) || !d.Listed(b)) return false;
  float difference = 0;
  pieces::FindCornerNeighbours(d.p, a, b, legs.a, legs.b, legs.first, legs.second, difference);
  if (legs.first == 0 || legs.second == 0 || legs.a == 0 || legs.b == 0) return false;
  const Pt f = d.At(legs.first), g = d.At(legs.second);
  geomutil::ArcEndAngles(d.t, d.pivot.x, d.pivot.y, f.x, f.y, d.pivot.x, d.pivot.y, g.x, g.y, d.a1, d.a2);
  return true;
}

void SetRotation(Dart& d, float angle) {
  float cx = d.pivot.x, cy = d.pivot.y;
  d.t.Rotate(0, cx, cy);
  float c = std::cos(angle), sn = std::sin(angle);
  d.t.Rotate(1, c, sn);
}
Pt Turned(Dart& d, Pt a) {
  d.t.Rotate(2, a.x, a.y);
  return a;
}

// Turns the outline between S and the dart (set up by SetRotation with the
// dart angle) and, unless `keepDart`, deletes the dart's own vertices.
void RotateOutlineRun(Dart& d, int16_t S, float angle, const DartLegs& legs, bool keepDart) {
  int16_t start = d.Next(S), end = legs.a;
  if (legs.b != legs.second) {
    float c = std::cos(angle), sn = -std::sin(angle);  // the turn goes the other way
    d.t.Rotate(1, c, sn);
    start = d.Next(legs.a), end = S;
  }
  int16_t e = start;
  for (int n = 0; n < kRingLength && e != 0; ++n) {
    d.Put(e, Turned(d, d.At(e)));
    if (e == end) break;
    e = d.Next(e);
  }
  if (keepDart) return;
  const int16_t before = d.Prev(legs.first);
  d.DeleteAfter(before, legs.second, false);
}

// ---- Open darts -------------------------------------------------------------------

// One side stretch's new positions, written back only once every side of
// the command has been computed.
struct SideWrite {
  int16_t start = 0, end = 0;  // the vertex after start takes points[1]
  std::vector<Pt> points;      // the buffer, from its first point
};

Outcome ReshapeSideStretch(Dart& d, int16_t A, int16_t B, SideWrite& out) {
  if (!d.Listed(A) || !d.Listed(B)) return Outcome::Refused;
  const int16_t vA = d.VertexOf(A), vB = d.VertexOf(B);
  std::vector<Pt> buf;
  const auto walk = [&](int16_t from, int16_t to) {
    int16_t e = from;
    for (int n = 0; n < kRingLength && e != to; ++n) {
      e = d.Next(e);
      buf.push_back(d.At(e));
    }
  };
  if (d.afterSecond != 0) {
    buf.push_back(d.CL(1));
    walk(d.Leg[2], vA);
    out.start = d.Leg[2], out.end = vA;
  } else {
    buf.push_back(d.At(vA));
    walk(vA, d.Leg[1]);
    buf.push_back(d.CL(1));
    out.start = vA, out.end = d.Leg[1];
  }
  const Pt b = d.At(vB);
  size_t k = buf.size();
  for (size_t i = buf.size(); i-- > 0;)
    if (buf[i].x == b.x && buf[i].y == b.y) {
      k = i;
      break;
    }
  if (k == buf.size() || buf.size() < 2) return Outcome::Refused;
  const Pt first = buf.front(), last = buf.back(), pk = buf[k];
  const float r1 = Dist(first, pk), r2 = Dist(last, pk);
  const Pt P = d.afterSecond != 0 ? d.CL(2) : first;
  const Pt Q = d.afterSecond != 0 ? last : d.CL(2);
  int16_t found = 0;
  Pt k1, k2;
  try {
    d.t.CirCir(P.x, P.y, r1, Q.x, Q.y, r2, found, k1.x, k1.y, k2.x, k2.y);
  } catch (const vb::Error&) {
    found = 0;
  }
  if (found == 0) return Outcome::Refused;
  const Pt K = found >= 2 && Dist(k2, pk) < Dist(k1, pk) ? k2 : k1;
  if (!Finite(K)) return Outcome::Degenerate;
  const auto depend = [&](Pt b0, Pt b1, Pt t0, Pt t1, size_t from, size_t to) {
    d.t.Depend(0, b0.x, b0.y, b1.x, b1.y);
    d.t.Depend(1, t0.x, t0.y, t1.x, t1.y);
    for (size_t i = from; i <= to && i < buf.size(); ++i) {
      Pt m = buf[i];
      d.t.Depend(2, buf[i].x, buf[i].y, m.x, m.y);
      buf[i] = m;
    }
  };
  if (k >= 2) depend(first, pk, P, K, 1, k - 1);
  depend(pk, last, K, Q, k + 1, buf.size() - 1);
  buf[k] = K;
  for (const Pt& q : buf)
    if (!Finite(q)) return Outcome::Degenerate;
  out.points = std::move(buf);
  return Outcome::Done;
}

void WriteSide(Dart& d, const SideWrite& w) {
  int16_t e = w.start;
  for (size_t i = 1; i < w.points.size() && e != w.end; ++i) {
    e = d.Next(e);
    d.Put(e, w.points[i]);
  }
}

// Whether the dart would make an outline that did not cross itself cross
// itself, with the side stretches written, the vertices after the first leg
// end up to the second one taken out and the dart's leg ends and tip put in
// their place. A leg that runs out across a side (a dart near a corner
// leaning through it, or a mouth past a corner that turns the side beyond
// it with the dart) gives a piece that no seam, area or marker can take. An
// outline that crossed itself already is left to the user. Reads the
// outline only.
bool DartCrossesOutline(const Dart& d, const std::vector<SideWrite>& sides, Pt tip) {
  // A version-4 drawing took its darts as they came.
  if (d.p.files.GraphFileVersion == 4) return false;
  std::vector<std::pair<int16_t, Pt>> written;
  for (const SideWrite& w : sides) {
    int16_t e = w.start;
    for (size_t i = 1; i < w.points.size() && e != w.end; ++i) {
      e = d.Next(e);
      written.push_back({e, w.points[i]});
    }
  }
  auto at = [&](int16_t v) {
    for (auto it = written.rbegin(); it != written.rend(); ++it)
      if (it->first == v) return it->second;
    return d.At(v);
  };
  // The leg ends in ring order, as OrderLegEnds will order them once the
  // sides are written.
  int16_t first = d.Leg[1], second = d.Leg[2];
  Pt L0 = d.CL(1), L1 = d.CL(2);
  if (d.wraps) {
  } else if (first != second) {
    if (d.MetBeforeLast(second, first)) std::swap(first, second), std::swap(L0, L1);
  } else {
    const Pt v = at(first);
    const float d1 = (L0.x - v.x) * (L0.x - v.x) + (L0.y - v.y) * (L0.y - v.y);
    const float d2 = (L1.x - v.x) * (L1.x - v.x) + (L1.y - v.y) * (L1.y - v.y);
    if (d1 > d2) std::swap(L0, L1);
  }
  std::vector<geomutil::RingPoint> before, after;
  // Over the closing corner the outline starts and ends at the mouth's
  // second end, and runs from after its side to the first end's side.
  bool skipping = d.wraps;
  if (d.wraps) after.push_back({L1.x, L1.y});
  int16_t e = d.First();
  for (int n = 0; n < kRingLength && e != 0; ++n) {
    before.push_back({d.At(e).x, d.At(e).y});
    if (d.wraps) {
      if (!skipping) after.push_back({at(e).x, at(e).y});
      if (e == second) skipping = false;
      if (e == first) {
        after.push_back({L0.x, L0.y});
        after.push_back({tip.x, tip.y});
        after.push_back({L1.x, L1.y});
        skipping = true;
      }
      if (e == d.Last()) break;
      e = d.Next(e);
      continue;
    }
    if (!skipping) after.push_back({at(e).x, at(e).y});
    if (e == first) {
      after.push_back({L0.x, L0.y});
      after.push_back({tip.x, tip.y});
      after.push_back({L1.x, L1.y});
      skipping = first != second;
    } else if (skipping && e == second) {
      skipping = false;
    }
    if (e == d.Last()) break;
    e = d.Next(e);
  }
  return geomutil::RingCrossesItself(after) && !geomutil::RingCrossesItself(before);
}

// The element number of a pick, as the journal names it.
int16_t NumberOf(const ElementStore& s, int16_t e) { return e == 0 ? int16_t{0} : s.ElemNumber[e]; }

// Every point pick of the command journals the numbers its elements had
// when picked, whatever the command deletes or renumbers afterwards.
void KeepPickedNumbers(Program& p, int steps) {
  auto& in = p.command.input;
  for (int i = 0; i < steps; ++i) {
    if (p.command.record.StepKinds[static_cast<size_t>(i)] != command::kStepPoint) continue;
    in.StepPickNumber[static_cast<size_t>(i)] = NumberOf(p.store, in.StepPickElement[static_cast<size_t>(i)]);
    in.StepPickNumber2[static_cast<size_t>(i)] = NumberOf(p.store, in.StepPickElement2[static_cast<size_t>(i)]);
  }
  if (p.command.MacroLayer >= 7) in.KeepPickNumbers = 1;
}

// How far q, on the side from vertex v, lies along the outline from its
// first vertex; with v 0 the whole outline's length.
float AlongOutline(const Dart& d, int16_t v, Pt q) {
  float length = 0;
  int16_t e = d.First();
  for (int n = 0; n < kRingLength && e != v && e != d.Last() && e != 0; ++n) {
    const int16_t f = d.s.ElemNext[e];
    length += Dist(d.At(e), d.At(f));
    e = f;
  }
  return v == 0 ? length : length + Dist(d.At(v), q);
}

// Whether the mouth between the leg ends on two different sides runs round
// the short way over the closing corner: it takes that corner, not every
// vertex between its ends in list order.
bool MouthTakesClosingCorner(const Dart& d) {
  if (d.Leg[1] == d.Leg[2]) return false;
  const float inside = std::fabs(AlongOutline(d, d.Leg[1], d.CL(1)) - AlongOutline(d, d.Leg[2], d.CL(2)));
  return inside > AlongOutline(d, 0, {}) - inside;
}

// Every test of "OpenDart", "OpenDart1" and "OpenDart2" that needs no
// change: the leg ends, the side stretches computed on the outline as it
// is (written only when all hold) and the tip T. Changes nothing in the
// store.
Outcome PlanOpenDart(Dart& d, std::string_view verb, std::vector<SideWrite>& sides, Pt& T) {
  Program& p = d.p;
  const bool one = verb == "OpenDart1", two = verb == "OpenDart2";
  if (!SnapFirstLegPoint(d)) return Outcome::Refused;
  const Pt P0 = d.CL(1);
  d.pivot = d.StepPoint(2);
  const float w = d.Value(4);
  const float len = Dist(d.pivot, P0);
  if (!(std::fabs(w) / 2 < len)) return Outcome::Refused;
  const float hh = std::sqrt(len * len - (w / 2) * (w / 2));
  float alpha = 2 * std::atan(std::fabs(w) / (2 * hh));
  if (!(alpha != 0) || !std::isfinite(alpha)) return Outcome::Refused;
  alpha = std::copysign(alpha, w);
  float g = 0;
  d.t.Angles(d.pivot.x, d.pivot.y, P0.x, P0.y, g);
  const float gr = g * kDegreesToRadians;
  if (two) {
    d.SetCL(3, P0);
    alpha /= 2;
    const Pt c1{d.pivot.x + len * std::cos(gr - alpha), d.pivot.y + len * std::sin(gr - alpha)};
    d.SetCL(1, c1);
    p.pick.PickCursorX = c1.x, p.pick.PickCursorY = c1.y;
    d.Leg[1] = pieces::PickPointNearCursor(p, 1);
    if (d.Leg[1] == 0) return Outcome::Refused;
  }
  const float beta = gr + alpha;
  const Pt c2{d.pivot.x + len * std::cos(beta), d.pivot.y + len * std::sin(beta)};
  d.SetCL(2, c2);
  p.pick.PickCursorX = c2.x, p.pick.PickCursorY = c2.y;
  // A version-4 drawing took the second leg as the element found there, not
  // moved on to a vertex the leg end meets.
  const int16_t second = p.files.GraphFileVersion == 4 ? pieces::NearestElementAtPickCursor(p, 1)
                                                       : pieces::PickPointNearCursor(p, 1);
  if (second == 0) return Outcome::Refused;

  d.Leg[2] = second;
  d.afterSecond = 0;
  d.wraps = false;
  if (p.files.GraphFileVersion != 4) {
    // A second leg end that turned past the corner of its vertex (snapped
    // onto the corner itself, the first end beyond it) stands on the side
    // that ends there: the dart takes that corner.
    const int16_t v = d.Leg[1];
    const Pt corner = d.At(v);
    if (!two && second == v && p.pick.PickFoundX == corner.x && p.pick.PickFoundY == corner.y &&
        Dist(c2, corner) > 0.001f && Dist(P0, corner) > 0.001f)
      d.Leg[2] = v == d.First() ? d.Prev(d.Last()) : d.Prev(v);
    if (MouthTakesClosingCorner(d)) {
      // The reshaped sides are walked in list order, which the mouth leaves here.
      if (one || two) return Outcome::Degenerate;
      d.wraps = true;
      if (d.MetBeforeLast(d.Leg[1], d.Leg[2])) {
        d.SwapCL(1, 2);
        d.SwapLegs();
      }
    }
  }
  if (one || two) {
    OrderLegEnds(d);
    if (d.Listed(d.Control(5)) && d.MetBeforeLast(d.Leg[2], d.VertexOf(d.Control(5)))) {
      d.afterSecond = 1;
    } else {
      d.SwapCL(1, 2);
      d.SwapLegs();
    }
    const auto side = [&](int A, int B) {
      SideWrite wr;
      const Outcome o = ReshapeSideStretch(d, d.Control(A), d.Control(B), wr);
      if (o == Outcome::Done) sides.push_back(std::move(wr));
      return o;
    };
    if (one) {
      if (const Outcome o = side(5, 6); o != Outcome::Done) return o;
    } else {
      if (d.afterSecond) {
        d.SwapCL(2, 3);
      } else {
        d.SwapCL(1, 3);
        d.SwapLegs();
      }
      if (const Outcome o = side(5, 6); o != Outcome::Done) return o;
      if (d.afterSecond) {
        d.afterSecond = 0;
        d.SwapCL(2, 3);
        d.SwapCL(0, 2);
        d.SwapLegs();
      } else {
        d.afterSecond = 1;
        d.SwapCL(1, 3);
        d.SwapCL(1, 2);
      }
      d.SwapCL(1, 2);
      d.SwapLegs();
      if (const Outcome o = side(7, 8); o != Outcome::Done) return o;
      d.SwapCL(1, 2);
      if (d.afterSecond) d.SwapCL(2, 3);
      else d.SwapCL(0, 2);
    }
  }
  const float bis = two ? gr : gr + alpha / 2;
  T = {d.pivot.x + d.Value(3) * std::cos(bis), d.pivot.y + d.Value(3) * std::sin(bis)};
  return DartCrossesOutline(d, sides, T) ? Outcome::Crossing : Outcome::Done;
}

// The dart whose mouth takes the closing corner: the vertices after the
// first leg end's up to the closing vertex go, and those after the first
// vertex up to the second leg end's. The first vertex moves onto the
// second leg end and takes the piece's next number, as the corner it named
// is gone; the first leg end, the tip and the outline's new closing vertex
// (the second leg end again) follow the first leg end's vertex, numbered
// as any dart's are.
void OpenDartOverTheClosingCorner(Dart& d, Pt T) {
  const Pt L0 = d.CL(1), L1 = d.CL(2);
  d.DeleteAfter(d.Leg[1], d.Last(), true);
  const int16_t first = d.First();
  if (d.Leg[2] != first) d.DeleteAfter(first, d.Leg[2], true);
  d.Put(first, L1);
  d.s.InsertAnchors[1] = d.Leg[1];
  const Pt V0 = d.At(d.Leg[1]);
  if (geomutil::FixThousandths(V0.x - L0.x) == 0 && geomutil::FixThousandths(V0.y - L0.y) == 0) {
    d.Renumber(d.Leg[1]);
  } else {
    d.Add(L0);
  }
  d.Add(T);
  d.Add(L1);
  d.Renumber(first);
}

// "OpenDart", "OpenDart1" and "OpenDart2".
Outcome OpenDart(Dart& d, std::string_view verb) {
  Program& p = d.p;
  if (p.command.ReplayState[1] == 0) store::RedrawBuffers(p);
  if (verb == "OpenDart" && p.command.input.StepText[4] != "Y") return Outcome::Refused;
  std::vector<SideWrite> sides;
  Pt T;
  if (const Outcome o = PlanOpenDart(d, verb, sides, T); o != Outcome::Done) return o;
  KeepPickedNumbers(p, 2);
  EraseCurrentPiece(d);
  for (const SideWrite& wr : sides) WriteSide(d, wr);
  if (d.wraps) {
    OpenDartOverTheClosingCorner(d, T);
    return Outcome::Done;
  }
  OrderLegEnds(d);
  const Pt L0 = d.CL(1), L1 = d.CL(2);
  if (d.Leg[1] != d.Leg[2]) d.DeleteAfter(d.Leg[1], d.Leg[2], true);
  d.s.InsertAnchors[1] = d.Leg[1];
  const Pt V0 = d.At(d.Leg[1]);
  if (p.files.GraphFileVersion == 4) {
    d.Add(L0);
    if (V0.x == L0.x && V0.y == L0.y) store::DeleteObjectVertex(p, d.Leg[1]);
  } else if (geomutil::FixThousandths(V0.x - L0.x) == 0 && geomutil::FixThousandths(V0.y - L0.y) == 0) {
    d.Renumber(d.Leg[1]);
  } else {
    d.Add(L0);
  }
  d.Add(T);
  d.Add(L1);
  return Outcome::Done;
}

Outcome OpenDart3(Dart& d) {
  if (!SnapFirstLegPoint(d)) return Outcome::Refused;
  const Pt P0 = d.CL(1), T = d.StepPoint(2);
  const float w = d.Value(4);
  if (!(std::fabs(w) / 2 < Dist(T, P0))) return Outcome::Refused;
  float fx = 0, fy = 0;
  const Pt ref = d.StepPoint(3);
  pieces::PerpendicularFoot(P0.x, P0.y, T.x, T.y, ref.x, ref.y, fx, fy);
  float g = 0;
  d.t.Angles(T.x, T.y, P0.x, P0.y, g);
  float theta = (g + 90) * kDegreesToRadians;
  Pt Q1{fx + w * std::cos(theta), fy + w * std::sin(theta)};
  Pt Q2{fx - w * std::cos(theta), fy - w * std::sin(theta)};
  const int16_t anchor = d.Leg[1];
  const Pt N = d.At(d.Next(anchor));
  if (Dist(Q2, N) > Dist(Q1, N)) {
    std::swap(Q1, Q2);
    theta = (g - 90) * kDegreesToRadians;
  }
  KeepPickedNumbers(d.p, 3);
  EraseCurrentPiece(d);
  d.s.InsertAnchors[1] = anchor;
  const float v = d.Value(5);
  const Pt V0 = d.At(anchor);
  const bool onVertex = geomutil::FixThousandths(V0.x - P0.x) == 0 && geomutil::FixThousandths(V0.y - P0.y) == 0;
  const Pt along{v * std::cos(theta), v * std::sin(theta)};
  if (!(onVertex && v == 0)) d.Add({P0.x + along.x, P0.y + along.y});
  d.Add(Q1);
  d.Add(T);
  d.Add(Q2);
  d.Add({P0.x - along.x, P0.y - along.y});
  return Outcome::Done;
}

// ---- Rotate and close darts ------------------------------------------------------------

// "RotateDart" and "Rotate1to2".
Outcome RotateDart(Dart& d, bool keepOld) {
  if (!SnapFirstLegPoint(d)) return Outcome::Refused;
  const Pt P0 = d.CL(1);
  d.pivot = d.StepPoint(2);
  DartLegs legs;
  if (!FindDartLegs(d, d.Control(4), d.Control(5), legs)) return Outcome::Refused;
  float theta = (d.a2 - d.a1) * kDegreesToRadians;
  if (keepOld) {
    const float w = d.Value(7);
    const Pt R = d.Value(6) != 0 ? d.At(legs.b) : P0;
    const float dist = Dist(d.pivot, R);
    if (!(std::fabs(w) / 2 < dist)) return Outcome::Refused;
    const float phi = 2 * std::atan(std::fabs(w) / (2 * std::sqrt(dist * dist - (w / 2) * (w / 2))));
    if (!(phi != 0) || !std::isfinite(phi)) return Outcome::Refused;
    const float sw = w > 0 ? 1.0f : -1.0f, st = theta > 0 ? 1.0f : theta < 0 ? -1.0f : 0.0f;
    theta = sw * st * phi;
  }
  float g = 0;
  d.t.Angles(d.pivot.x, d.pivot.y, P0.x, P0.y, g);
  const float bis = g * kDegreesToRadians + theta / 2;
  const Pt T{d.pivot.x + d.Value(3) * std::cos(bis), d.pivot.y + d.Value(3) * std::sin(bis)};
  KeepPickedNumbers(d.p, 3);
  EraseCurrentPiece(d);
  const int16_t V0 = d.Leg[1];
  d.s.InsertAnchors[1] = V0;
  const Pt v0 = d.At(V0);
  d.Add(P0);
  // The vertex the new leg end doubles goes, unless the old dart still needs it.
  if (v0.x == P0.x && v0.y == P0.y && V0 != legs.a && V0 != legs.first && V0 != legs.second)
    store::DeleteObjectVertex(d.p, V0);
  d.Add(T);
  SetRotation(d, theta);
  d.Add(Turned(d, P0));
  const int16_t S = d.s.InsertAnchors[1];
  RotateOutlineRun(d, S, theta, legs, keepOld);
  if (keepOld) {
    const Pt a = d.At(legs.a);
    const float r = Dist(d.pivot, a);
    if (r > 0.001f) {
      float q = 0;
      d.t.Angles(d.pivot.x, d.pivot.y, a.x, a.y, q);
      const float ang = q * kDegreesToRadians - theta / 2;
      d.Put(legs.a, {d.pivot.x + r * std::cos(ang), d.pivot.y + r * std::sin(ang)});
    }
  }
  return Outcome::Done;
}

Outcome Rotate2in1(Dart& d) {
  d.pivot = d.StepPoint(2);
  const int16_t C = d.Control(1);
  if (!d.Listed(C)) return Outcome::Refused;
  DartLegs legs;
  if (!FindDartLegs(d, d.Control(4), d.Control(5), legs)) return Outcome::Refused;
  const float theta = (d.a2 - d.a1) * kDegreesToRadians;
  const int16_t S = d.VertexOf(C);
  int16_t C2 = static_cast<int16_t>(C - 1);
  while (C2 >= 2 && d.List().PenCode[C2] % 10 == 1) --C2;
  EraseCurrentPiece(d);
  SetRotation(d, theta);
  RotateOutlineRun(d, S, theta, legs, false);
  // The dart at C, widened: its apex onto the bisector of its legs. When
  // its legs cannot be found the apex keeps its place.
  DartLegs widened;
  if (FindDartLegs(d, C, C2, widened)) {
    const float b = (d.a1 + d.a2) / 2 * kDegreesToRadians;
    const Pt apex{d.pivot.x + d.Value(3) * std::cos(b), d.pivot.y + d.Value(3) * std::sin(b)};
    if (Finite(apex)) d.Put(S, apex);
  }
  return Outcome::Done;
}

Outcome CloseDart(Dart& d) {
  d.pivot = d.StepPoint(2);
  DartLegs legs;
  const int16_t A = d.Control(3);
  if (!FindDartLegs(d, A, d.Control(4), legs)) return Outcome::Refused;
  const float theta = (d.a2 - d.a1) * kDegreesToRadians;
  int16_t c = d.Control(1);
  if (!d.Listed(c)) return Outcome::Refused;
  const int16_t count = d.List().Count;
  int16_t S = 0;
  if (d.p.files.GraphFileVersion != 4) {
    if (theta > 0) {
      if (c == 1) c = count;
      S = d.Prev(d.VertexOf(c));
    } else {
      S = d.VertexOf(c);
    }
  } else {
    if (c == 1) c = count;
    S = d.VertexOf(c);
    if (c == count) S = d.Prev(S);
    if (c < A) S = d.Prev(S);
  }
  EraseCurrentPiece(d);
  SetRotation(d, theta);
  RotateOutlineRun(d, S, theta, legs, false);
  return Outcome::Done;
}

// ---- Fold and tuck darts -----------------------------------------------------------------

// A fold mark computed before anything changes: the fold point and the six
// symbol points with their third values.
struct FoldMark {
  Pt F;
  Pt marks[6];
  float values[6] = {0, 1, 9, 9, 1, 2};
};

enum class FoldKind : uint8_t { Fold, Fold1, Tuck };

// The fold mark of the dart with apex P between the leg ends at pa and pb
// (positions), n the outline point beyond the folded leg; q the second
// apex of "FoldDart1".
Outcome PlanFoldMark(Dart& d, Pt P, Pt PA, Pt PB, Pt n, int16_t f, Pt Q, FoldKind kind, FoldMark& m) {
  float a1 = 0, a2 = 0;
  geomutil::ArcEndAngles(d.t, P.x, P.y, PA.x, PA.y, P.x, P.y, PB.x, PB.y, a1, a2);
  const float b = (a1 + a2) / 2 * kDegreesToRadians;
  const Pt M{P.x + 20 * std::cos(b), P.y + 20 * std::sin(b)};
  if (f != 0) std::swap(PA, PB);
  if (Dist(P, PA) == 0 || Dist(P, PB) == 0) return Outcome::Degenerate;
  float ax = P.x, ay = P.y, bx = PA.x, by = PA.y;
  d.t.Mirror(1, ax, ay, bx, by);
  float nx = n.x, ny = n.y, mx = n.x, my = n.y;
  d.t.Mirror(3, nx, ny, mx, my);
  const Pt N{mx, my};
  const float la = M.y - P.y, lb = P.x - M.x, lc = M.x * la + M.y * lb;
  const float ma = N.y - PA.y, mb = PA.x - N.x, mc = N.x * ma + N.y * mb;
  int16_t found = 0;
  Pt F;
  try {
    d.t.LnLn(la, lb, lc, ma, mb, mc, found, F.x, F.y);
  } catch (const vb::Error&) {
    found = 0;
  }
  if (found != 0 && !Finite(F)) found = 0;
  if (kind == FoldKind::Fold1 && found != 0 && 2 * Dist(PA, PB) < Dist(F, PA) + Dist(F, PB)) return Outcome::Refused;
  if (found == 0) F = {(PA.x + PB.x) / 2, (PA.y + PB.y) / 2};
  const float unit = d.p.settings.UnitFactor;
  float len = unit != 0 ? kFoldMarkMillimetres / unit : Dist(PA, P) / 3;
  if (3 * len > Dist(PA, P)) len = Dist(PA, P) / 3;
  const auto toward = [&](Pt from, float r) {
    const float l = Dist(P, from);
    return Pt{from.x + (P.x - from.x) * r / l, from.y + (P.y - from.y) * r / l};
  };
  const Pt S1 = kind == FoldKind::Fold1 ? P : toward(PA, len);
  const Pt S2 = kind == FoldKind::Fold1 ? Q : toward(PB, len);
  m.F = F;
  m.marks[0] = S1, m.marks[1] = PA, m.marks[2] = F, m.marks[3] = PB, m.marks[4] = S2, m.marks[5] = S1;
  const bool opens = a2 - a1 > 0;
  m.values[5] = opens == (f != 0) ? 2.0f : 3.0f;
  for (const Pt& q : m.marks)
    if (!Finite(q)) return Outcome::Degenerate;
  return Outcome::Done;
}

// The fold point after VA and the mark among the piece's symbols.
void AddFoldMark(Dart& d, int16_t VA, const FoldMark& m, bool unnumbered) {
  Program& p = d.p;
  d.s.InsertAnchors[1] = VA;
  const int16_t numbering = p.store.NumberingLayer, replay = p.command.ReplayState[1];
  if (unnumbered) p.store.NumberingLayer = 0, p.command.ReplayState[1] = 0;
  d.Add(m.F);
  d.s.InsertAnchors[1] = 0;
  p.store.NumberingLayer = numbering, p.command.ReplayState[1] = replay;
  p.command.record.FamilyColour = p.shell.layout.HatchColour;
  for (int i = 0; i < 6; ++i) {
    float value = m.values[i];
    store::AddObjectVertex(p, store::ElemSymbolVertex, m.marks[i].x, m.marks[i].y, value, 0);
  }
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
}

int16_t Rounded(float v) { return std::fabs(v) < 32767 ? static_cast<int16_t>(std::nearbyint(v)) : int16_t{0}; }

Outcome FoldDart(Dart& d, bool second) {
  const store::TempPointList& list = d.List();
  int16_t c1 = d.Control(1), c2 = d.Control(second ? 3 : 2);
  if (!d.Listed(c1) || !d.Listed(c2) || c1 == c2) return Outcome::Refused;
  const int16_t n1 = c1, n2 = c2;
  d.t.SwapPt(list.Count, c1, c2);
  const int16_t VA = d.VertexOf(c1), VB = d.VertexOf(c2);
  if (VA == VB) return Outcome::Refused;
  Pt P, Q;
  int16_t f = 0;
  if (!second) {
    P = d.StepPoint(3);
    f = d.p.files.GraphFileVersion == 4 ? (d.Value(4) != 1 ? 1 : 0) : Rounded(d.Value(4));
  } else {
    Pt two = d.StepPoint(2), four = d.StepPoint(4);
    if ((c2 < c1) != (n2 < n1)) std::swap(two, four);
    f = Rounded(d.Value(5));
    P = f != 0 ? four : two;
    Q = f != 0 ? two : four;
  }
  // N as it will be: the vertices between the leg ends go first.
  const Pt n = f != 0 ? d.At(d.Next(VB)) : d.At(d.Prev(VA));
  FoldMark m;
  if (const Outcome o = PlanFoldMark(d, P, d.At(VA), d.At(VB), n, f, Q, second ? FoldKind::Fold1 : FoldKind::Fold, m);
      o != Outcome::Done)
    return o;
  KeepPickedNumbers(d.p, second ? 4 : 3);
  EraseCurrentPiece(d);
  d.DeleteAfter(VA, VB, false);
  AddFoldMark(d, VA, m, false);
  return Outcome::Done;
}

// The point x between a and b on the stretch, in X and in Y alike.
bool Between(float a, float b, float x) { return std::fabs(a - x) + std::fabs(b - x) - std::fabs(a - b) <= 0.0001f; }

Outcome TuckDart(Dart& d) {
  Program& p = d.p;
  const store::TempPointList& list = d.List();
  d.pivot = d.StepPoint(6);
  DartLegs legs;
  if (!FindDartLegs(d, d.Control(7), d.Control(8), legs)) return Outcome::Refused;
  const float theta = (d.a2 - d.a1) * kDegreesToRadians;
  int16_t c1 = d.Control(1), c2 = d.Control(2);
  if (!d.Listed(c1) || !d.Listed(c2)) return Outcome::Refused;
  const Pt P1 = d.At(d.VertexOf(c1)), P2 = d.At(d.VertexOf(c2));
  const float count = std::floor(d.Value(4));
  if (!(count >= 1) || count > kMaxTucks) return Outcome::Degenerate;
  const int n = static_cast<int>(count);
  const float L = Dist(P1, P2);
  if (!(L > 0)) return Outcome::Degenerate;
  const Pt u{(P2.x - P1.x) / L, (P2.y - P1.y) / L};
  std::vector<Pt> T(static_cast<size_t>(n));
  if (p.files.GraphFileVersion == 4) {
    // A version-4 drawing picked the first tuck point on the outline.
    const Pt at = d.StepPoint(3);
    p.pick.PickCursorX = at.x, p.pick.PickCursorY = at.y;
    if (pieces::PickPointNearCursor(p, 1) == 0) return Outcome::Refused;
    T[0] = {p.pick.PickFoundX, p.pick.PickFoundY};
  } else {
    T[0] = {P1.x + u.x * d.Value(3), P1.y + u.y * d.Value(3)};
  }
  for (size_t i = 1; i < T.size(); ++i) T[i] = {T[i - 1].x + u.x * d.Value(5), T[i - 1].y + u.y * d.Value(5)};
  for (const Pt& q : {T.front(), T.back()})
    if (!Between(P1.x, P2.x, q.x) || !Between(P1.y, P2.y, q.y)) return Outcome::Refused;
  bool reversed = false;
  if (c2 < c1) std::swap(c1, c2), reversed = !reversed;
  if (c1 == 1 && c2 > list.Count / 2.0) c1 = c2, c2 = list.Count, reversed = !reversed;
  const int16_t V1 = d.VertexOf(c1), V2 = d.VertexOf(c2);
  if (V1 == V2) return Outcome::Degenerate;
  // The tucks replace the stretch between V1 and V2: a dart vertex within it
  // would be deleted before the dart is turned (a journal can name one).
  for (const int16_t v : {legs.a, legs.b, legs.first, legs.second})
    if (d.Within(V1, V2, v)) return Outcome::Refused;
  if (reversed) std::reverse(T.begin(), T.end());
  // Each tuck's fold mark divides by the distance of its vertices from the
  // pivot, which the turns keep.
  for (const Pt& q : T)
    if (!(Dist(q, d.pivot) > 0)) return Outcome::Degenerate;
  const int16_t f = Rounded(d.Value(9));
  KeepPickedNumbers(p, 6);
  EraseCurrentPiece(d);
  d.DeleteAfter(V1, V2, false);
  const float delta = theta / static_cast<float>(n);
  float cx = d.pivot.x, cy = d.pivot.y;
  d.t.Rotate(0, cx, cy);
  d.s.InsertAnchors[1] = V1;
  for (size_t i = 0; i < T.size(); ++i) {
    d.Add(T[i]);
    float c = std::cos(delta), sn = std::sin(delta);
    d.t.Rotate(1, c, sn);
    for (size_t j = i; j < T.size(); ++j) T[j] = Turned(d, T[j]);
    d.Add(T[i]);
  }
  SetRotation(d, theta);
  RotateOutlineRun(d, d.Prev(V2), theta, legs, false);
  const bool unnumbered = p.files.GraphFileVersion == 4;
  int16_t e = V1;
  for (int i = 0; i < n; ++i) {
    const int16_t VA = d.Next(e), VB = d.Next(VA);
    const Pt nb = f != 0 ? d.At(d.Next(VB)) : d.At(d.Prev(VA));
    FoldMark m;
    if (PlanFoldMark(d, d.pivot, d.At(VA), d.At(VB), nb, f, {}, FoldKind::Tuck, m) == Outcome::Done)
      AddFoldMark(d, VA, m, unnumbered);
    e = VB;
  }
  return Outcome::Done;
}

// ---- Dispatch ------------------------------------------------------------------------------

Outcome RunVerb(Dart& d, std::string_view verb) {
  if (verb == "OpenDart" || verb == "OpenDart1" || verb == "OpenDart2") return OpenDart(d, verb);
  if (verb == "OpenDart3") return OpenDart3(d);
  if (verb == "RotateDart" || verb == "Rotate1to2") return RotateDart(d, verb == "Rotate1to2");
  if (verb == "Rotate2in1") return Rotate2in1(d);
  if (verb == "CloseDart") return CloseDart(d);
  if (IsSpreadVerb(verb)) return RunSpreadVerb(d.p, verb) ? Outcome::Done : Outcome::Refused;
  if (verb == "ModifyCloseDart") return ModifyCloseDart(d.p) ? Outcome::Done : Outcome::Refused;
  if (verb == "ModifyCloseDarts") return ModifyCloseDarts(d.p) ? Outcome::Done : Outcome::Refused;
  if (verb == "FoldDart") return FoldDart(d, false);
  if (verb == "FoldDart1") return FoldDart(d, true);
  return TuckDart(d);
}

// The elements a verb may add: a full store must not leave half a dart.
int32_t ElementsNeeded(const Program& p, std::string_view verb) {
  if (IsSpreadVerb(verb)) return SpreadElementsNeeded(p, verb);
  if (verb == "OpenDart3") return 5;
  if (verb == "FoldDart" || verb == "FoldDart1") return 7;
  if (verb == "TuckDart") {
    const float n = std::floor(p.command.input.StepValue[3]);
    return n >= 1 && n <= kMaxTucks ? static_cast<int32_t>(n) * 9 : 0;
  }
  if (verb == "Rotate2in1" || verb == "CloseDart") return 0;
  if (verb == "ModifyCloseDart" || verb == "ModifyCloseDarts") return 0;  // it measures its curve itself
  return 3;
}

bool Built(std::string_view verb) {
  for (std::string_view v : {"OpenDart", "OpenDart1", "OpenDart2", "OpenDart3", "RotateDart", "Rotate1to2",
                             "Rotate2in1", "CloseDart", "FoldDart", "FoldDart1", "TuckDart",
                             "ModifyCloseDart", "ModifyCloseDarts"})
    if (v == verb) return true;
  return IsSpreadVerb(verb);
}

}  // namespace

void RunDartCommand(Program& p) {
  auto& r = p.command.record;
  const std::string verb = r.CommandVerb;
  if (ModifyConnectedPieces(p, verb) || ModifyPieceChain(p, verb)) return;  // several pieces, ended on their own
  if (!Built(verb)) {
    r.CommandDone = 1;  // a verb of no command: done, and nothing changes
    return;
  }
  const int16_t h = CurrentDartPiece(p);
  if (h == 0 || !p.tools) return;
  if (p.store.FreeElementCount - ElementsNeeded(p, verb) < store::kFreeCountFloor) {
    words::ShowMessage(p, store::kMsgStoreFull);
    return;
  }
  Dart d(p, h);
  const int16_t kept = p.command.input.KeepPickNumbers;
  const Outcome o = RunVerb(d, verb);
  if (o == Outcome::Done) {
    if (p.store.CurrentObject != 0) d.h = p.store.CurrentObject;  // a version-4 pleat builds a new piece
    RefreshCurrentPiece(d);
    r.CommandDone = 1;
    return;
  }
  p.command.input.KeepPickNumbers = kept;
  if (o == Outcome::Degenerate && !drafting::Replaying(p)) words::ShowMessage(p, kMsgDartRefused);
  if (o == Outcome::Crossing && !drafting::Replaying(p)) words::ShowMessage(p, kMsgDartCrossesOutline);
}

int16_t CurrentDartPiece(const Program& p) {
  const int16_t h = p.store.CurrentObject;
  if (!store::IsPieceObject(p.store, h) || store::SectionEnd(p.store, h, 1) == 0) return 0;
  return h;
}

// ---- Lent to the expansions (expand.h) ----

bool FindDart(Program& p, float pivotX, float pivotY, int16_t a, int16_t b, DartFound& dart) {
  Dart d(p, p.store.CurrentObject);
  d.pivot = {pivotX, pivotY};
  DartLegs legs;
  if (!FindDartLegs(d, a, b, legs)) return false;
  dart = {legs.a, legs.b, legs.first, legs.second, (d.a2 - d.a1) * kDegreesToRadians};
  return true;
}

void CloseDartFrom(Program& p, float pivotX, float pivotY, int16_t S, const DartFound& dart) {
  Dart d(p, p.store.CurrentObject);
  d.pivot = {pivotX, pivotY};
  SetRotation(d, dart.angle);
  RotateOutlineRun(d, S, dart.angle, {dart.apex, dart.legEnd, dart.first, dart.second}, false);
}

bool OrderCutEnds(Program& p, int16_t& leg1, int16_t& leg2) {
  Dart d(p, p.store.CurrentObject);
  d.Leg[1] = leg1, d.Leg[2] = leg2;
  const Pt before = d.CL(1);
  OrderLegEnds(d);
  const bool swapped = d.Leg[1] != leg1 || d.CL(1).x != before.x || d.CL(1).y != before.y;
  leg1 = d.Leg[1], leg2 = d.Leg[2];
  return swapped;
}

void KeepDartPickNumbers(Program& p, int steps) { KeepPickedNumbers(p, steps); }

bool OpenedDartCrossesOutline(Program& p) {
  const int16_t h = CurrentDartPiece(p);
  if (h == 0 || !p.tools) return false;
  Dart d(p, h);
  std::vector<SideWrite> sides;
  Pt T;
  return PlanOpenDart(d, "OpenDart", sides, T) == Outcome::Crossing;
}

void EraseDartPiece(Program& p) {
  Dart d(p, p.store.CurrentObject);
  EraseCurrentPiece(d);
}

void ShowDartPiece(Program& p) {
  Dart d(p, p.store.CurrentObject);
  RefreshCurrentPiece(d);
}

void RegisterDartCommands(Program& p) {
  command::RegisterExecutor(p, command::ExecutorId::RunDartCommand, RunDartCommand);
  command::RegisterStepOperation(p, -25, PreviewOpenedDart);
  command::RegisterStepOperation(p, -37, PreviewSymmetricDart);
  RegisterSpreadPreviews(p);
  RegisterClosedDartCurve(p);
  RegisterConnectionCurve(p);
}

}  // namespace tamsu::darts
