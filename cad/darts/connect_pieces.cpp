// cad/darts: two pieces sewn together redrawn through one curve (connect.h).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/darts/connect.h"
#include "cad/darts/curve_split.h"
#include "cad/drafting/executor_frame.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/numeric.h"
#include "cad/pieces/compare_size.h"
#include "cad/pieces/piece_geometry.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/journal_length.h"
#include "cad/store/layers.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/store/traces.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "geometry/tools.h"

namespace tamsu::darts {

namespace {

using namespace split;

constexpr int16_t kAnchorsRecord = -13, kCompareSizeRecord = -9, kSplitRecord = -5, kCurveEndsRecord = -3,
                  kCurveOwnerRecord = -102, kSeamPicksRecord = -71;
constexpr float kSnapPixels = 32, kNearPixels = 12;

enum class Verb : uint8_t { None, ConnPcs, ConnPcsD, UsCoConn, ConnPcsR, ConnPcsR1 };

Verb VerbOf(std::string_view v) {
  if (v == "ModifyConnPcs") return Verb::ConnPcs;
  if (v == "ModifyConnPcsD") return Verb::ConnPcsD;
  if (v == "ModifyUsCoConn") return Verb::UsCoConn;
  if (v == "ModifyConnPcsR") return Verb::ConnPcsR;
  if (v == "ModifyConnPcsR1") return Verb::ConnPcsR1;
  return Verb::None;
}
bool JoinedAtFirst(Verb v) { return v == Verb::ConnPcsR || v == Verb::ConnPcsR1; }
bool KeepsNumbers(Verb v) { return v == Verb::ConnPcsD || v == Verb::UsCoConn || v == Verb::ConnPcsR1; }

// ---- The loaded control points -------------------------------------------------------------

const store::TempPointList& List(const Program& p) { return p.drawing.TempPoints; }
int16_t Count(const Program& p) { return List(p).Count; }
bool Listed(const Program& p, int16_t k) { return k >= 1 && k <= Count(p) && List(p).VertexElement[k] != 0; }
int16_t VertexOf(const Program& p, int16_t k) { return Listed(p, k) ? List(p).VertexElement[k] : int16_t{0}; }
Pt PosOf(const Program& p, int16_t k) { return {List(p).X[k], List(p).Y[k]}; }
int16_t Section(const Program& p) { return SeamMode(p) ? int16_t{2} : int16_t{1}; }

// A slot 1 stands for the closing slot when the other lies past the half.
void Wrap(const Program& p, int16_t& a, int16_t& b) {
  const int16_t n = Count(p);
  if (a == 1 && 2 * b > n) a = n;
  if (b == 1 && 2 * a > n) b = n;
}

// The vertex beside slot k towards slot o; of two equal slots the first
// counts as the higher.
int16_t Toward(const Program& p, const Ring& r, int16_t k, int16_t o, bool isFirst) {
  const bool forward = k < o || (k == o && !isFirst);
  return r.Step(VertexOf(p, k), forward);
}

// The slot stepped to from k away from o, over the curve points, up to the
// list's ends.
int16_t OuterCorner(const Program& p, int16_t k, int16_t o) {
  const int16_t n = Count(p);
  const int dir = k < o ? -1 : 1;
  int i = k;
  if (dir < 0 && i == 1) i = n;
  else if (dir > 0 && i == n) i = 1;
  for (int g = 0; g < n; ++g) {
    i += dir;
    if (i <= 1) return 1;
    if (i >= n) return n;
    if (List(p).PenCode[i] % 10 != 1) return static_cast<int16_t>(i);
  }
  return static_cast<int16_t>(std::clamp(i, 1, static_cast<int>(n)));
}

// The chain length between two slots, the lower first.
float StretchLength(Program& p, int16_t a, int16_t b) {
  return pieces::NodeChainLength(p, VertexOf(p, std::min(a, b)), VertexOf(p, std::max(a, b)));
}

// The slot of the control point numbered n, 0 when none is.
int16_t SlotOfNumber(const Program& p, int16_t n) {
  if (n == 0) return 0;
  const int16_t k = geomutil::FindTempPoint(p, n);
  return Listed(p, k) ? k : int16_t{0};
}

bool Unit(Pt from, Pt to, Pt& u) {
  const float l = Dist(from, to);
  if (geomutil::FixThousandths(l) == 0) return false;
  u = {(to.x - from.x) / l, (to.y - from.y) / l};
  return true;
}

void EndCommand(Program& p, bool degenerate) {
  if (degenerate) SayCannotChange(p);
  command::ClearCommand(p);
}

bool InStore(const Program& p, int16_t h) { return h != 0 && p.store.ElemType[h] == 6; }

// Walks the ring from vertex `from` to `to` (both included) appending the
// numbered vertices to the chain; false when the walk does not reach `to`
// or the chain is full.
bool WalkNumbered(Program& p, const Ring& r, int16_t from, int16_t to, bool forward, bool skipFirst,
                  const std::function<bool(Pt)>& add) {
  // The first corner and the closing vertex are one corner: a walk
  // reaches the one its way round meets.
  const int16_t first = r.First(), last = r.Last();
  const int16_t twin = !Same(r.At(first), r.At(last)) ? int16_t{0} : to == first ? last : to == last ? first : int16_t{0};
  int16_t e = from;
  for (int n = 0, len = r.Length(); n <= len && e != 0; ++n) {
    if (!(skipFirst && e == from) && p.store.ElemNumber[e] != 0 && !add(r.At(e))) return false;
    if (e == to || (n > 0 && e == twin)) return true;
    e = r.Step(e, forward);
  }
  return false;
}

}  // namespace

// ---- The curve set-up ----------------------------------------------------------------------

void SetUpConnectionCurve(Program& p, int16_t) {
  auto& in = p.command.input;
  store::ChainBuffer& chain = p.work.Chain;
  const int16_t mode = p.command.AutoCurveMode;
  chain.ChainMarks = {0, 0, 0};
  store::DrawTempPoints(p, 0);
  const int16_t A = in.StepPickObject[0], B = in.StepPickObject[3];
  int16_t a = in.StepElement[1], b = in.StepElement[2], c = in.StepElement[4], d = in.StepElement[5];
  if (!p.tools || !InStore(p, A) || !InStore(p, B) || A == B || !LoadPiecePoints(p, A, true))
    return EndCommand(p, false);
  const Ring ra{p, A, Section(p)};
  Wrap(p, a, b);
  if (!Listed(p, a) || !Listed(p, b) || a == b) return EndCommand(p, false);
  Pt base0, base1;
  float LA = 0, L1 = 0;
  int16_t aJoint = 0, aFrom = 0;
  bool aForward = false;
  if (mode == 5) {
    aJoint = a;
    base0 = PosOf(p, a), base1 = ra.At(Toward(p, ra, a, b, true));
    aFrom = OuterCorner(p, a, b);
    aForward = a < b;
  } else {
    aJoint = b;
    LA = StretchLength(p, a, b);
    base0 = ra.At(Toward(p, ra, b, a, false)), base1 = PosOf(p, b);
    L1 = Dist(base0, base1);
    aFrom = OuterCorner(p, b, a);
    aForward = !(a < b);
  }
  if (Same(base0, base1)) return EndCommand(p, true);
  // The A part of the curve: the numbered vertices from the outer corner to the joint.
  std::vector<Pt> aPart;
  const auto keep = [&](Pt q) {
    if (aPart.size() >= static_cast<size_t>(store::kWorkBufferSize)) return false;
    aPart.push_back(q);
    return true;
  };
  if (mode != 0 && !WalkNumbered(p, ra, VertexOf(p, aFrom), VertexOf(p, aJoint), aForward, false, keep))
    return EndCommand(p, false);

  if (!LoadPiecePoints(p, B, true)) return EndCommand(p, false);
  const Ring rb{p, B, Section(p)};
  Wrap(p, c, d);
  if (!Listed(p, c) || !Listed(p, d) || c == d) return EndCommand(p, false);
  Pt target0, target1;
  int16_t bJoint = 0, bTo = 0;
  bool bForward = false;
  auto& line = p.command.rubber.RubberBandLine;
  if (mode == 5) {
    bJoint = c;
    const Pt nb = rb.At(Toward(p, rb, c, d, true));
    target0 = PosOf(p, c), target1 = nb;
    const Line l = Through(nb, PosOf(p, c));
    line[0] = l.a, line[1] = l.b, line[2] = l.c;
    bTo = OuterCorner(p, c, d);
    bForward = !(c < d);
  } else {
    bJoint = d;
    const float s = LA - StretchLength(p, c, d);
    const Pt D = PosOf(p, d);
    Pt u;
    if (!Unit(rb.At(Toward(p, rb, d, c, false)), D, u)) return EndCommand(p, true);
    target1 = {D.x + s * u.x, D.y + s * u.y};
    target0 = {target1.x - L1 * u.x, target1.y - L1 * u.y};
    if (mode == 4) {
      const Line l = Through(target1, target0);
      line[0] = l.a, line[1] = l.b, line[2] = l.c;
    }
    bTo = OuterCorner(p, d, c);
    bForward = c < d;
  }
  if (!Finite(target0) || !Finite(target1) || Same(target0, target1)) return EndCommand(p, true);
  SetMove(*p.tools, base0, base1, target0, target1);

  // The guide: piece A laid against B.
  drafting::OutlineBuffer& g = p.redraw.PolylineBufferA;
  g.Count = 0;
  {
    const Ring outline{p, A, 1};
    int16_t e = outline.First();
    for (int n = 0, len = outline.Length(); n < len && e != 0; ++n) {
      if (!Append(g, Moved(*p.tools, outline.At(e)), g.Count == 0 ? int16_t{0} : int16_t{1})) {
        g.Count = 0;
        return EndCommand(p, false);
      }
      if (e == outline.Last()) break;
      e = p.store.ElemNext[e];
    }
  }
  DrawGuide(p);
  if (mode == 0) return;

  store::ClearChainBuffer(p);
  bool fits = true;
  for (size_t i = 0; fits && i < aPart.size(); ++i) {
    Pt q = Moved(*p.tools, aPart[i]);
    if (i + 1 == aPart.size() && mode == 3 && chain.Count >= 1) {
      const Pt C{chain.X[chain.Count], chain.Y[chain.Count]};
      q = {q.x + (C.x - q.x) / 3, q.y + (C.y - q.y) / 3};
    }
    fits = AddChainPoint(p, q);
  }
  const Pt joint = PosOf(p, bJoint);
  if (fits && chain.Count >= 1 && mode != 3) {
    chain.ChainMarks[0] = chain.Count;
    chain.X[chain.Count] = (chain.X[chain.Count] + joint.x) / 2;
    chain.Y[chain.Count] = (chain.Y[chain.Count] + joint.y) / 2;
  } else if (fits) {
    fits = AddChainPoint(p, joint);
  }
  const int jointAt = chain.Count;
  bool first = true;
  const auto addB = [&](Pt q) {
    if (mode == 3 && first && jointAt >= 1) {
      chain.X[jointAt] += (q.x - chain.X[jointAt]) / 3;
      chain.Y[jointAt] += (q.y - chain.Y[jointAt]) / 3;
    }
    first = false;
    return AddChainPoint(p, q);
  };
  if (fits) fits = WalkNumbered(p, rb, VertexOf(p, bJoint), VertexOf(p, bTo), bForward, true, addB);
  if (!fits || chain.Count < 2) {
    store::ClearChainBuffer(p);
    return EndCommand(p, false);
  }
  FinishProposedCurve(p);
}

// ---- The preview -27, -127 -----------------------------------------------------------------

void PreviewConnectionCurve(Program& p, int16_t code) {
  auto& in = p.command.input;
  auto& l = p.command.interlude;
  in.StepPickObject[0] = l.CurvePickObject[1];
  in.StepPickElement[0] = p.command.rubber.CurvePickElement[1];
  in.StepElement[1] = l.ConnectionStepTwo[0];
  in.StepElementNumber[1] = l.ConnectionStepTwo[1];
  drafting::OutlineBuffer& g = p.redraw.PolylineBufferA;
  EraseGuide(p);
  g.Count = 0;
  {
    int16_t none = 0, none2 = 0, erase = 0;
    store::DrawHighlightMarkers(p, 0, none, 0, none2, p.work.Aux.Count, erase);
  }
  const int16_t A = in.StepPickObject[0], B = in.StepPickObject[3];
  if (!p.tools || !InStore(p, A) || !InStore(p, B) || A == B) return EndCommand(p, false);
  store::DrawObject(p, A, -1);
  store::DrawObject(p, B, -1);
  const bool second = code == -27;
  // The seam ends read as the set-up read them: a pick on a piece's first
  // corner may stand for its closing slot.
  int16_t k1 = in.StepElement[1], k2 = in.StepElement[2], m1 = in.StepElement[4], m2 = in.StepElement[5];
  if (!LoadPiecePoints(p, A, true)) return EndCommand(p, false);
  Wrap(p, k1, k2);
  if (!Listed(p, k1) || !Listed(p, k2)) return EndCommand(p, false);
  const Ring ra{p, A, Section(p)};
  Pt P1, Q1;
  float L1 = 0, d1 = 0;
  if (second) {
    Q1 = PosOf(p, k2), P1 = ra.At(Toward(p, ra, k2, k1, false));
    L1 = StretchLength(p, k1, k2), d1 = Dist(Q1, P1);
  } else {
    P1 = PosOf(p, k1), Q1 = ra.At(Toward(p, ra, k1, k2, true));
  }
  if (Same(P1, Q1)) return EndCommand(p, true);
  if (!LoadPiecePoints(p, B, true)) return EndCommand(p, false);
  Wrap(p, m1, m2);
  if (!Listed(p, m1) || !Listed(p, m2)) return EndCommand(p, false);
  const Ring rb{p, B, Section(p)};
  Pt R, S;
  if (second) {
    const Pt R0 = rb.At(Toward(p, rb, m2, m1, false)), S0 = PosOf(p, m2);
    const float delta = L1 - StretchLength(p, m1, m2);
    Pt u;
    if (!Unit(R0, S0, u)) return EndCommand(p, true);
    S = {S0.x + delta * u.x, S0.y + delta * u.y};
    R = {S.x - d1 * u.x, S.y - d1 * u.y};
  } else {
    R = PosOf(p, m1), S = rb.At(Toward(p, rb, m1, m2, true));
  }
  if (!Finite(R) || !Finite(S) || Same(R, S)) return EndCommand(p, true);
  const store::AuxPointBuffer& aux = p.work.Aux;
  if (aux.Count < 2) return EndCommand(p, false);
  const Pt E0{aux.X[1], aux.Y[1]}, E1{aux.X[aux.Count], aux.Y[aux.Count]};
  // The near end: piece B's control point nearest to either curve end
  // within 32 pixels at zoom 1, the first met of equally near ones.
  const float radius = kSnapPixels * p.viewScale.BaseUnitsPerPixel;
  const auto nearest = [&](std::initializer_list<std::pair<Pt, int16_t>> ends, int16_t& slot, int16_t& which) {
    float r = radius;
    slot = 0;
    for (int16_t k = 1; k <= Count(p); ++k) {
      if (!Listed(p, k)) continue;
      const Pt q = PosOf(p, k);
      for (const auto& [e, w] : ends) {
        const float dd = Dist(q, e);
        if (std::fabs(q.x - e.x) < r && std::fabs(q.y - e.y) < r && dd < r) slot = k, which = w, r = dd;
      }
    }
    return slot != 0;
  };
  int16_t nearSlot = 0, nearFirst = 0;
  if (!nearest({{E0, 1}, {E1, 0}}, nearSlot, nearFirst)) return EndCommand(p, false);
  l.CurveElement[2] = nearSlot;
  l.CurveElementNumber[2] = List(p).VertexNumber[nearSlot];
  l.CurveElement[3] = nearFirst;
  const Pt C = PosOf(p, nearSlot);
  const Line join = Through(S, R);
  const Pt F = nearFirst == 1 ? E1 : E0;
  if (!LoadPiecePoints(p, A, true)) return EndCommand(p, false);
  SetMove(*p.tools, R, S, P1, Q1);
  const Pt F1 = Moved(*p.tools, F);
  int16_t farSlot = 0, unused = 0;
  if (!nearest({{F1, 0}}, farSlot, unused)) return EndCommand(p, false);
  l.CurveElement[1] = farSlot;
  l.CurveElementNumber[1] = List(p).VertexNumber[farSlot];
  SetMove(*p.tools, P1, Q1, R, S);
  const Pt G2 = Moved(*p.tools, PosOf(p, farSlot));
  store::ChainBuffer& chain = p.work.Chain;
  if (chain.Count < 2) return EndCommand(p, false);
  const Pt firstEnd = nearFirst == 1 ? C : G2, lastEnd = nearFirst == 1 ? G2 : C;
  chain.X[1] = chain.OldX[1] = firstEnd.x, chain.Y[1] = chain.OldY[1] = firstEnd.y;
  chain.X[chain.Count] = chain.OldX[chain.Count] = lastEnd.x;
  chain.Y[chain.Count] = chain.OldY[chain.Count] = lastEnd.y;
  store::RegenerateCurve(p, 1);
  LoadPiecePoints(p, B, true);
  store::DrawTempPoints(p, 0);
  std::vector<Pt> curve = AuxPoints(p);
  if (nearFirst == 1) std::reverse(curve.begin(), curve.end());
  drafting::OutlineBuffer& out = p.outline;
  out.Count = 0;
  for (const Pt& q : curve)
    if (!Append(out, q, out.Count == 0 ? int16_t{0} : int16_t{1})) return EndCommand(p, false);
  int s = 0;
  Pt X;
  // A curve end within a thousandth of the join counts as on it, as the
  // connection itself counts it: an end put on B's seam line must not end
  // the command because rounding left it a hair beyond.
  if (const Crossing found = FirstCrossing(*p.tools, curve, join, true, s, X); found != Crossing::Found)
    return EndCommand(p, found == Crossing::Along);
  // The part on A's side of the join carried onto A, the rest in place.
  SetMove(*p.tools, R, S, P1, Q1);
  bool fits = true;
  for (int i = 1; fits && i <= s; ++i) fits = Append(g, Moved(*p.tools, curve[static_cast<size_t>(i - 1)]), 1);
  fits = fits && Append(g, Moved(*p.tools, X), 1) && Append(g, X, 0);
  for (size_t i = static_cast<size_t>(s); fits && i < curve.size(); ++i) fits = Append(g, curve[i], 1);
  if (!fits) {
    g.Count = 0;
    return EndCommand(p, false);
  }
  DrawGuide(p);
}

// ---- The executor --------------------------------------------------------------------------

namespace {

// One piece's part of the change: its two seam slots, the seam end moved
// onto the crossing and the slot of the curve's end on it.
struct Side {
  int16_t h = 0;
  int16_t s1 = 0, s2 = 0;  // the picked slots
  int16_t end = 0;         // kN / kM
  int16_t anchor = 0;      // kB / kA
};

struct CurvePoint {
  Pt at;
  bool control = false, runEnd = false;
};

// Carries out one side's replacement on the loaded piece.
struct Replacement {
  Program& p;
  bool keepNumbers;
  int16_t type;
  std::vector<int16_t> saved;  // the numbers removed, in order

  Ring R(const Side& s) const { return Ring{p, s.h, Section(p)}; }

  // A version-4 drawing numbered the replaced stretch from the counter its
  // journal kept (-16, -17), not from the piece's own; without one the
  // piece's counter stands, so no number is given twice.
  void TakeCounter(int16_t h, int16_t recorded) {
    if (recorded >= 1) p.store.ElemNumber[store::ServiceElement(p.store, h, 1)] = recorded;
  }
  // The moved seam end of a version-4 drawing takes the counter's next number.
  void RenumberSeamEnd(int16_t h, int16_t v) {
    int16_t& c = p.store.ElemNumber[store::ServiceElement(p.store, h, 1)];
    c = c >= 32767 ? int16_t{-32767} : static_cast<int16_t>(c + 1);
    if (v != 0) p.store.ElemNumber[v] = c;
  }
  void MoveSeamEnd(int16_t k, Pt X) {
    const int16_t v = VertexOf(p, k);
    p.store.InsertAnchors[1] = v;
    const auto put = [&](int16_t e) {
      if (e != 0) p.store.ElemX[e] = X.x, p.store.ElemY[e] = X.y;
    };
    put(v);
    if (k == 1) put(VertexOf(p, Count(p)));
    if (k == Count(p)) put(VertexOf(p, 1));
  }
  // (k, kEnd) ordered the short way round; true when the pair was swapped.
  bool Order(int16_t& k, int16_t& kEnd) {
    const int16_t was = k;
    p.tools->SwapPt(Count(p), k, kEnd);
    return k != was;
  }
  // As Order, from seam end k to the curve's end kEnd (never the same
  // corner: refused before). A seam end on the first corner runs away from
  // the seam's other end `other`, read as Wrap reads it: forward from slot 1
  // when the other lies past the half, else back from the closing slot.
  bool OrderFromSeamEnd(int16_t& k, int16_t& kEnd, int16_t other) {
    const int16_t n = Count(p);
    if (k != 1 && k != n) return Order(k, kEnd);
    const bool back = !(2 * other > n);
    k = back ? kEnd : int16_t{1};
    kEnd = back ? n : kEnd;
    return back;
  }
  void Trim(const Side& s, const Line& line, float reference, int16_t keep) {
    const Ring r = R(s);
    const int16_t e1 = VertexOf(p, std::min(s.s1, s.s2)), e2 = VertexOf(p, std::max(s.s1, s.s2));
    for (int round = 0, len = r.Length(); round < len; ++round) {
      bool deleted = false;
      int16_t e = r.Next(e1);
      for (int n = 0; n < len && e != e2 && e != 0 && e != e1; ++n) {
        const int16_t next = r.Next(e);
        if (e != keep && line.Side(r.At(e)) * reference <= 0) {
          store::DeleteObjectVertex(p, e);
          deleted = true;
          break;
        }
        e = next;
      }
      if (!deleted) return;
    }
  }
  void Clear(const Side& s, int16_t lo, int16_t hi, bool save) {
    const Ring r = R(s);
    const int16_t anchor = VertexOf(p, lo), stop = VertexOf(p, hi);
    p.store.InsertAnchors[1] = anchor;
    if (save) saved.clear();
    for (int n = 0, len = r.Length(); n < len; ++n) {
      const int16_t e = r.Next(anchor);
      if (e == stop || e == 0 || e == anchor) return;
      if (save && p.store.ElemNumber[e] != 0) saved.push_back(p.store.ElemNumber[e]);
      store::DeleteObjectVertex(p, e);
    }
  }
  // The curve points [from, to] (0-based) after the insertion anchor; a
  // point on the moved seam end is that vertex.
  void Add(const std::vector<CurvePoint>& pts, size_t from, size_t to, Pt seamEnd) {
    store::ElementStore& st = p.store;
    const int16_t numbering = st.NumberingLayer, replay = p.command.ReplayState[1];
    size_t next = 0;
    for (size_t i = from; i <= to && i < pts.size(); ++i) {
      const CurvePoint& q = pts[i];
      if (Same(q.at, seamEnd)) continue;
      float value = q.runEnd ? 2.0f : 1.0f;
      if (q.control && keepNumbers && next < saved.size()) {
        st.NumberingLayer = 0, p.command.ReplayState[1] = 0;
        store::AddObjectVertexCarryingNumber(p, type, q.at.x, q.at.y, value, saved[next++]);
      } else if (q.control) {
        // Numbered afresh, as the piece's next vertex.
        st.NumberingLayer = numbering, p.command.ReplayState[1] = replay;
        store::AddObjectVertex(p, type, q.at.x, q.at.y, value, 0);
      } else {
        st.NumberingLayer = 0, p.command.ReplayState[1] = 0;
        store::AddObjectVertexCarryingNumber(p, type, q.at.x, q.at.y, value, 0);
      }
      st.NumberingLayer = numbering, p.command.ReplayState[1] = replay;
    }
  }
};

void ReverseRange(std::vector<CurvePoint>& pts, size_t from, size_t to) {
  if (from < to && to < pts.size()) std::reverse(pts.begin() + static_cast<std::ptrdiff_t>(from),
                                                 pts.begin() + static_cast<std::ptrdiff_t>(to) + 1);
}

// The seam end of a side nearer to X: the second slot when the first is at
// least as far; and the other one.
int16_t NearerEnd(const Program& p, const Side& s, Pt X) {
  return Dist(PosOf(p, s.s1), X) >= Dist(PosOf(p, s.s2), X) ? s.s2 : s.s1;
}
int16_t FartherEnd(const Program& p, const Side& s, Pt X) {
  return Dist(PosOf(p, s.s1), X) >= Dist(PosOf(p, s.s2), X) ? s.s1 : s.s2;
}

// The curve's owner record and the curve stage, renumbered, behind a
// connection that took effect live; in seam mode the seam-pick record too.
// The pieces have changed by then: a write that fails cuts the journal back
// to `before`, the length it had before the command's records, and leaves
// the change unjournaled, so that a replay never meets the command without
// its curve.
void JournalCurveStage(Program& p, std::uintmax_t before) {
  if (p.command.MacroLayer < 7) return;
  try {
    store::AppendJournalLines(p, store::kLayerJournalFile,
                              {store::JournalLine().Int(kCurveOwnerRecord).Str(p.drafting.PendingCurveCommand).text()});
    store::CopyMacroRenumbered(p);
    if (SeamMode(p)) {
      store::AppendJournalLines(p, store::kLayerJournalFile, {store::JournalLine().Int(kSeamPicksRecord).Int(1).text()});
      p.command.AutoCurveJournaled = 2;
    }
  } catch (const vb::Error& err) {
    if (err.number != vb::kErrFileNotFound) {
      words::ShowMessage(p, words::kMsgPreparedError, err.description);
      store::CutLayerJournal(p, before);
      p.command.MacroLayer = 0;
    }
  }
}


}  // namespace

bool ModifyConnectedPieces(Program& p, std::string_view verbName) {
  const Verb verb = VerbOf(verbName);
  if (verb == Verb::None) return false;
  auto& in = p.command.input;
  auto& r = p.command.record;
  auto& l = p.command.interlude;
  const bool live = Live(p);
  const bool v4 = p.files.GraphFileVersion == 4;
  const bool usCo = verb == Verb::UsCoConn;
  store::ChainBuffer& chain = p.work.Chain;
  std::array<int16_t, 3> anchors = p.drafting.MacroParameters;
  if (live) {
    EraseGuide(p);
    p.redraw.PolylineBufferA.Count = 0;
    if (in.StepText[0] != "Y") return true;
    anchors = {l.CurveElementNumber[1], l.CurveElementNumber[2], l.CurveElement[3]};
  }
  Side A{in.StepPickObject[0], in.StepElement[1], in.StepElement[2]};
  Side B{in.StepPickObject[3], in.StepElement[4], in.StepElement[5]};
  const auto finish = [&]() {
    store::RedrawBuffers(p);
    store::DrawTempPoints(p, 0);
    p.store.InsertAnchors[1] = 0;
    p.store.CurrentObject = 0;
    for (int16_t h : {A.h, B.h}) {
      if (!InStore(p, h)) continue;
      geomutil::UpdateObjectBounds(p, h);
      store::DrawObject(p, h, -1);
      if (p.traces.GradeTraceMode >= 2) store::TraceObjectVertices(p, h);
    }
    if (usCo) {
      int16_t base = 0;
      pieces::SwitchCompareSize(p, base);
    }
  };
  // In a replay the per-size change is made in its own size only.
  if (!live && usCo && p.sizeTable.CurrentSize != p.pieces.JournalCompareSize) {
    finish();
    r.CommandDone = 1;
    return true;
  }
  const auto refuse = [&](bool degenerate) {
    if (degenerate) SayCannotChange(p);
    if (usCo) {
      int16_t base = 0;
      pieces::SwitchCompareSize(p, base);
    }
    return true;
  };
  if (!p.tools || !InStore(p, A.h) || !InStore(p, B.h) || A.h == B.h || chain.Count < 2) return refuse(false);
  const store::ChainBuffer keptChain = chain;
  const store::AuxPointBuffer keptAux = p.work.Aux;
  const auto giveUp = [&](bool degenerate) {
    chain = keptChain;
    p.work.Aux = keptAux;
    return refuse(degenerate);
  };
  if (anchors[2] != 0) store::ReverseChainBuffer(p);

  // Matching: the base pair on A, the target pair on B.
  const auto pair = [&](const Side& s, Pt& one, Pt& two, float& length, float& span) {
    const Ring ring{p, s.h, Section(p)};
    int16_t s1 = s.s1, s2 = s.s2;
    if (!Listed(p, s1) || !Listed(p, s2) || s1 == s2) return false;
    if (v4) {
      Wrap(p, s1, s2);
      one = PosOf(p, s1), two = PosOf(p, s2);
    } else if (JoinedAtFirst(verb)) {
      one = PosOf(p, s1), two = ring.At(ring.Step(VertexOf(p, s1), !(s1 >= s2)));
    } else {
      one = ring.At(ring.Step(VertexOf(p, s2), !(s1 < s2))), two = PosOf(p, s2);
      length = StretchLength(p, s1, s2);
      span = Dist(one, two);
    }
    return !Same(one, two);
  };
  // Each side's seam ends read on its own loaded points, as the set-up and
  // the preview read them (a first corner may stand for the closing slot).
  if (!LoadPiecePoints(p, A.h, false)) return giveUp(false);
  Wrap(p, A.s1, A.s2);
  Pt P1, P2, Q1, Q2;
  float LA = 0, dA = 0, LB = 0, dB = 0;
  if (!pair(A, P1, P2, LA, dA)) return giveUp(true);
  A.anchor = SlotOfNumber(p, anchors[0]);
  if (A.anchor == 0) return giveUp(true);
  const Pt PA = PosOf(p, A.anchor);
  // A curve that ends on the very seam end it moves onto the crossing has
  // none of that piece's outline between them: the stretch to replace would
  // run the whole way round. Refused on either piece (the first corner and
  // the closing slot are one corner).
  const auto endsOn = [&](int16_t end, int16_t anchor) {
    return end == anchor || (std::min(end, anchor) == 1 && std::max(end, anchor) == Count(p));
  };
  const Pt a1At = PosOf(p, A.s1), a2At = PosOf(p, A.s2);
  const bool anchorOnA1 = endsOn(A.s1, A.anchor), anchorOnA2 = endsOn(A.s2, A.anchor);
  if (!LoadPiecePoints(p, B.h, false)) return giveUp(false);
  Wrap(p, B.s1, B.s2);
  if (!pair(B, Q1, Q2, LB, dB)) return giveUp(true);
  if (!v4 && !JoinedAtFirst(verb)) {
    Pt u;
    if (!Unit(Q1, Q2, u)) return giveUp(true);
    Q2 = {Q2.x + (LA - LB) * u.x, Q2.y + (LA - LB) * u.y};
    Q1 = {Q2.x - dA * u.x, Q2.y - dA * u.y};
  }
  B.anchor = SlotOfNumber(p, anchors[1]);
  if (B.anchor == 0 || !Finite(Q1) || !Finite(Q2)) return giveUp(true);
  SetMove(*p.tools, P1, P2, Q1, Q2);

  // Placing the curve in B's frame.
  const Pt first = Moved(*p.tools, PA), last = PosOf(p, B.anchor);
  const int16_t n0 = chain.Count;
  chain.X[1] = first.x, chain.Y[1] = first.y;
  chain.X[n0] = last.x, chain.Y[n0] = last.y;
  auto& g = p.grading;
  if (live) {
    chain.OldX[1] = first.x, chain.OldY[1] = first.y;
    chain.OldX[n0] = last.x, chain.OldY[n0] = last.y;
    store::RegenerateCurve(p, 1);
  } else if (g.ReplayTransformMode == kCurveEndsRecord) {
    chain.OldX[1] = g.ReplayPoints[0], chain.OldY[1] = g.ReplayPoints[1];
    chain.OldX[n0] = g.ReplayPoints[2], chain.OldY[n0] = g.ReplayPoints[3];
    store::RegenerateCurve(p, 1);
  } else if (g.ReplayTransformMode == kSplitRecord) {
    const float kx = g.ReplayPoints[6], jy = g.ReplayPoints[7];
    const int16_t k = std::isfinite(kx) && std::fabs(kx) < 32768 ? static_cast<int16_t>(kx) : int16_t{0};
    const int j = std::isfinite(jy) && std::fabs(jy) < 32768 ? static_cast<int>(jy) : 0;
    const Pt r1{g.ReplayPoints[0], g.ReplayPoints[1]}, r2{g.ReplayPoints[2], g.ReplayPoints[3]},
        r3{g.ReplayPoints[4], g.ReplayPoints[5]};
    if (Listed(p, k) && j >= 1 && j < n0 && Finite(r1) && Finite(r2) && Finite(r3)) {
      // The curve re-fitted part by part from its template: first point to
      // the seam end, then on to the last point.
      const Pt S = PosOf(p, k);
      SetSimilarity(*p.tools, r1, r2, first, S);
      for (int i = 2; i <= j; ++i) {
        const Pt q = Mapped(*p.tools, {chain.OldX[i], chain.OldY[i]});
        chain.X[i] = q.x, chain.Y[i] = q.y;
      }
      SetSimilarity(*p.tools, r2, r3, S, last);
      for (int i = j + 1; i < n0; ++i) {
        const Pt q = Mapped(*p.tools, {chain.OldX[i], chain.OldY[i]});
        chain.X[i] = q.x, chain.Y[i] = q.y;
      }
      store::RegenerateCurve(p, 0);
    } else {
      store::RegenerateCurve(p, 1);  // names of another drawing, or no points: the curve re-fitted whole
    }
  } else {
    store::RegenerateCurve(p, 1);
  }
  if (!live) g.ReplayTransformMode = 0;

  // Crossing the seam.
  const std::vector<Pt> curve = AuxPoints(p);
  if (curve.size() < 2) return giveUp(false);
  const Ring rb{p, B.h, Section(p)};
  Line seam;
  if (v4) {
    const Pt b1 = PosOf(p, B.s1), nb = rb.At(rb.Step(VertexOf(p, B.s1), B.s1 < B.s2));
    if (Same(b1, nb)) return giveUp(true);
    seam = Through(nb, b1);
  } else {
    seam = Through(Q2, Q1);
  }
  int s = 0;
  Pt X;
  if (const Crossing found = FirstCrossing(*p.tools, curve, seam, true, s, X); found != Crossing::Found)
    return giveUp(found == Crossing::Along);
  B.end = NearerEnd(p, B, X);
  if (endsOn(B.end, B.anchor)) return giveUp(true);
  // From here on the move carries B's frame into A's: the crossing on A,
  // and A's end nearer it, as A's part below finds it.
  SetMove(*p.tools, Q1, Q2, P1, P2);
  const Pt XA = Moved(*p.tools, X);
  if (Dist(a1At, XA) >= Dist(a2At, XA) ? anchorOnA2 : anchorOnA1) return giveUp(true);
  // The -5 record: where the curve's own control points cross the seam.
  int j = 0;
  {
    std::vector<Pt> controls;
    for (int i = 1; i <= chain.Count; ++i) controls.push_back({chain.X[i], chain.Y[i]});
    const auto side = [&](size_t i) {
      const float v = seam.Side(controls[i]);
      return i == 0 || i + 1 == controls.size() ? static_cast<float>(geomutil::FixThousandths(v)) : v;
    };
    for (size_t i = 1; i < controls.size(); ++i)
      if (side(i - 1) * side(i) <= 0) j = static_cast<int>(i);
  }
  const Pt kNAt = PosOf(p, B.end);
  if (p.store.FreeElementCount - static_cast<int32_t>(curve.size()) - 4 < store::kFreeCountFloor) {
    words::ShowMessage(p, store::kMsgStoreFull);
    return giveUp(false);
  }

  // Everything holds: the records, then the pieces.
  std::uintmax_t before = 0;  // the journal's length before the command's records
  if (live) {
    const bool seamMode = SeamMode(p);
    r.StepCount = 6;
    for (size_t k = 0; k < 6; ++k) {
      r.StepKinds[k] = k % 3 == 0 ? command::kStepPieceSelection : command::kStepControlPoint;
      r.StepOps[k] = k % 3 == 1 && seamMode ? int16_t{-53} : int16_t{0};
    }
    if (p.command.MacroLayer >= 7) {
      before = store::LayerJournalLength(p);
      // The anchors go with the records after them in one write: a disk
      // that refuses them refuses the command before the pieces change.
      p.drafting.MacroParameters = anchors;
      std::vector<std::string> lines{
          store::JournalLine().Int(kAnchorsRecord).Int(anchors[0]).Int(anchors[1]).Int(anchors[2]).text()};
      if (usCo) {
        const int16_t size = p.sizeTable.CompareSize;
        const auto& names = p.sizeTable.SizeNames;
        const std::string name = size >= 1 && static_cast<size_t>(size) <= names.size() ? names[size - 1] : "";
        lines.push_back(store::JournalLine().Int(kCompareSizeRecord).Int(size).Str(name).text());
      }
      if (j != 0)
        lines.push_back(store::JournalLine()
                            .Int(kSplitRecord)
                            .Single(chain.OldX[1]).Single(chain.OldY[1])
                            .Single(kNAt.x).Single(kNAt.y)
                            .Single(chain.OldX[chain.Count]).Single(chain.OldY[chain.Count])
                            .Single(static_cast<float>(B.end)).Single(static_cast<float>(j))
                            .text());
      else
        // A curve re-fitted whole: without its placed ends the replay would
        // fit it from the ends as drawn, and this size would not come back
        // as it is now.
        lines.push_back(store::JournalLine()
                            .Int(kCurveEndsRecord)
                            .Single(chain.OldX[1]).Single(chain.OldY[1])
                            .Single(chain.OldX[chain.Count]).Single(chain.OldY[chain.Count])
                            .text());
      try {
        store::AppendJournalLines(p, store::kLayerJournalFile, lines);
      } catch (const vb::Error& e) {
        words::ShowMessage(p, words::kMsgPreparedError, e.description);
        store::CutLayerJournal(p, before);
        p.command.MacroLayer = 0;
        return giveUp(false);
      }
    }
    store::DrawObject(p, A.h, 0);
    store::DrawObject(p, B.h, 0);
  }

  // The curve's points with their marks, in B's frame.
  const store::AuxPointBuffer& aux = p.work.Aux;
  std::vector<CurvePoint> pts(curve.size());
  for (size_t i = 0; i < curve.size(); ++i)
    pts[i] = {curve[i], aux.PointMark[static_cast<int>(i) + 1] != 0, aux.SectionMark[static_cast<int>(i) + 1] != 0};
  const size_t n = pts.size();
  const bool keep = KeepsNumbers(verb);
  const bool trims = verb != Verb::ConnPcsR && verb != Verb::ConnPcsR1;
  Replacement rep{p, keep, SeamMode(p) ? store::ElemSeamVertex : store::ElemOutlineVertex, {}};
  if (SeamMode(p)) p.command.record.FamilyColour = p.shell.layout.DimensionColour;
  if (keep) {
    // The curve point nearest the crossing, within 12 pixels at zoom 1,
    // gives way to the moved seam end.
    const float near = kNearPixels * p.viewScale.BaseUnitsPerPixel;
    float best = near;
    for (size_t i = 0; i < n; ++i)
      if (const float dd = Dist(pts[i].at, X); dd <= best && dd < near + 1e-6f) best = dd, s = static_cast<int>(i) + 1;
  }
  // Piece B: from the seam end on to the curve's end on B.
  p.store.CurrentObject = B.h;
  {
    const Pt far = PosOf(p, FartherEnd(p, B, X));
    // The trim's reference side is the seam end that stays. When the first
    // picked end is the one moved onto the crossing it lies on the crossing
    // line, its side is 0 (or rounding noise), and the trim would delete
    // the seam points of the side that stays, losing that stretch of the
    // outline: the other end is taken then.
    const Pt b1 = PosOf(p, B.s1 == B.end ? B.s2 : B.s1);
    const int16_t V = VertexOf(p, B.end);
    rep.MoveSeamEnd(B.end, X);
    int16_t lo = B.end, hi = B.anchor;
    const bool swapped = rep.OrderFromSeamEnd(lo, hi, B.s1 == B.end ? B.s2 : B.s1);
    if (swapped) ReverseRange(pts, static_cast<size_t>(s), n - 2);
    if (trims) {
      if (keep) {
        const Line t = Through(X, pts[n - 1].at);
        rep.Trim(B, t, t.Side(far), VertexOf(p, B.anchor));
      } else if (!v4) {
        const Line t = Through(curve[static_cast<size_t>(s - 1)], curve[static_cast<size_t>(s)]);
        rep.Trim(B, t, t.Side(b1), VertexOf(p, B.anchor));
      }
    }
    const bool v4Numbers = v4 && !keep;
    if (v4Numbers) {
      // A and B are two pieces (one piece is refused above): B takes the
      // second counter.
      rep.TakeCounter(B.h, p.grading.RecordedCounterSecond);
      rep.Trim(B, {}, 0, VertexOf(p, B.anchor));  // the whole seam stretch goes
    }
    rep.Clear(B, lo, hi, keep);
    if (v4Numbers && !swapped) rep.RenumberSeamEnd(B.h, V);
    rep.Add(pts, static_cast<size_t>(s), n - 2, X);  // points s + 1 .. n - 1
    if (v4Numbers && swapped) rep.RenumberSeamEnd(B.h, V);
  }
  // Piece A, the points carried back into its frame.
  p.store.CurrentObject = A.h;
  LoadPiecePoints(p, A.h, false);
  const int lastOnA = keep ? s - 1 : s + 1;  // 1-based
  // Carried back from the curve as it lay: B's part may have turned its
  // own points round in place.
  for (int i = 0; i < std::max(lastOnA, 1) && i < static_cast<int>(n); ++i)
    pts[static_cast<size_t>(i)].at = Moved(*p.tools, curve[static_cast<size_t>(i)]);
  A.end = NearerEnd(p, A, XA);
  {
    const Pt far = PosOf(p, FartherEnd(p, A, XA));
    // The seam end that stays, as on B.
    const Pt a1 = PosOf(p, A.s1 == A.end ? A.s2 : A.s1);
    const int16_t V = VertexOf(p, A.end);
    rep.MoveSeamEnd(A.end, XA);
    int16_t lo = A.end, hi = A.anchor;
    const int upTo = keep ? s - 1 : s;  // the last point of A's part, 1-based
    const bool swapped = rep.OrderFromSeamEnd(lo, hi, A.s1 == A.end ? A.s2 : A.s1);
    if (!swapped && upTo >= 2) ReverseRange(pts, 1, static_cast<size_t>(upTo - 1));
    if (trims) {
      if (keep) {
        const Line t = Through(XA, pts[0].at);
        rep.Trim(A, t, t.Side(far), VertexOf(p, A.anchor));
      } else if (!v4 && s >= 1 && static_cast<size_t>(s) < n) {
        const Line t = Through(pts[static_cast<size_t>(s - 1)].at, pts[static_cast<size_t>(s)].at);
        rep.Trim(A, t, t.Side(a1), VertexOf(p, A.anchor));
      }
    }
    const bool v4Numbers = v4 && !keep;
    if (v4Numbers) {
      rep.TakeCounter(A.h, p.grading.RecordedCounterFirst);
      rep.Trim(A, {}, 0, VertexOf(p, A.anchor));
    }
    rep.Clear(A, lo, hi, keep);
    if (v4Numbers && !swapped) rep.RenumberSeamEnd(A.h, V);
    if (upTo >= 2) rep.Add(pts, 1, static_cast<size_t>(upTo - 1), XA);  // points 2 .. upTo
    if (v4Numbers && swapped) rep.RenumberSeamEnd(A.h, V);
  }
  p.command.record.FamilyColour = p.shell.layout.PatternColour;

  finish();
  if (live) JournalCurveStage(p, before);
  r.CommandDone = 1;
  return true;
}

// ---- Chains of two to four pieces ----------------------------------------------------------

namespace {

constexpr int16_t kChainRecord = -18;

int16_t ChainPieces(std::string_view name) {
  if (name.ends_with("Conn2PcsDR")) return 2;
  if (name.ends_with("Conn3PcsDR")) return 3;
  if (name.ends_with("Conn4PcsDR")) return 4;
  return 0;
}

// Piece k (1-based) of a chain: its pick and its first and second slots.
struct ChainPiece {
  int16_t h = 0, f = 0, s = 0;
};
ChainPiece ChainPick(const Program& p, int k) {
  const auto& in = p.command.input;
  const size_t at = static_cast<size_t>(3 * k - 3);
  return {in.StepPickObject[at], in.StepElement[at + 1], in.StepElement[at + 2]};
}

// The first slot read as the closing slot, or the second, when the other
// lies past the half.
void ChainWrap(const Program& p, ChainPiece& c) {
  const int16_t n = Count(p);
  if (2 * c.f > n && c.s == 1) c.s = n;
  if (2 * c.s > n && c.f == 1) c.f = n;
}
// The vertex beyond the second slot, away from the first; and beyond the first.
Pt BeyondSecond(const Program& p, const Ring& r, const ChainPiece& c) {
  return r.At(r.Step(VertexOf(p, c.s), !(c.f >= c.s)));
}
Pt BeyondFirst(const Program& p, const Ring& r, const ChainPiece& c) {
  return r.At(r.Step(VertexOf(p, c.f), c.f >= c.s));
}
Pt Back(vorlix::Tools& t, Pt a) {
  Pt out = a;
  t.Depend(3, a.x, a.y, out.x, out.y);
  return out;
}

// The last curve point (2 .. n - 1) lying exactly on control point `mark`
// of the chain; 0 when none does.
int DenseIndex(const Program& p, int16_t mark) {
  const store::ChainBuffer& c = p.work.Chain;
  const store::AuxPointBuffer& a = p.work.Aux;
  if (mark < 1 || mark > c.Count) return 0;
  int found = 0;
  for (int i = 2; i < a.Count; ++i)
    if (a.X[i] == c.X[mark] && a.Y[i] == c.Y[mark]) found = i;
  return found;
}

bool LoadChainPiece(Program& p, int k, ChainPiece& c, bool draw) {
  c = ChainPick(p, k);
  if (!InStore(p, c.h) || !LoadPiecePoints(p, c.h, draw)) return false;
  ChainWrap(p, c);
  return Listed(p, c.f) && Listed(p, c.s);
}

}  // namespace

void SetUpMultiPieceCurve(Program& p, int16_t) {
  const int16_t m = ChainPieces(p.command.record.CommandName);
  store::ChainBuffer& chain = p.work.Chain;
  chain.ChainMarks = {0, 0, 0};
  store::DrawTempPoints(p, 0);
  ChainPiece c;
  if (m == 0 || !p.tools || !LoadChainPiece(p, 1, c, true)) return EndCommand(p, false);
  auto& rows = p.command.rubber.RubberBandLine;
  const auto putRow = [&](int k, Pt a, Pt b) {
    const Line l = Through(b, a);
    const size_t at = static_cast<size_t>(3 * (k - 1));
    rows[at] = l.a, rows[at + 1] = l.b, rows[at + 2] = l.c;
  };
  Ring ring{p, c.h, Section(p)};
  Pt base0 = PosOf(p, c.s), base1 = BeyondSecond(p, ring, c);
  if (Same(base0, base1)) return EndCommand(p, true);
  putRow(1, base0, base1);
  store::ClearChainBuffer(p);
  bool fits = AddChainPoint(p, PosOf(p, c.f));
  const auto keep = [&](Pt q) { return AddChainPoint(p, q); };
  fits = fits && WalkNumbered(p, ring, VertexOf(p, c.f), VertexOf(p, c.s), c.f < c.s, true, keep);
  drafting::OutlineBuffer& g = p.redraw.PolylineBufferA;
  g.Count = 0;
  for (int k = 2; fits && k <= m; ++k) {
    if (k >= 3) {
      // The previous piece's end, carried back where the curve is drawn.
      const Pt e = Back(*p.tools, PosOf(p, c.s)), nb = Back(*p.tools, BeyondSecond(p, ring, c));
      base0 = e, base1 = nb;
      if (Same(base0, base1)) return EndCommand(p, true);
      putRow(k - 1, base0, base1);
    }
    if (!LoadChainPiece(p, k, c, true)) return EndCommand(p, false);
    ring = Ring{p, c.h, Section(p)};
    const Pt t0 = PosOf(p, c.f), t1 = BeyondFirst(p, ring, c);
    if (Same(t0, t1)) return EndCommand(p, true);
    SetMove(*p.tools, base0, base1, t0, t1);
    chain.ChainMarks[static_cast<size_t>(k - 2)] = chain.Count;
    const auto back = [&](Pt q) { return AddChainPoint(p, Back(*p.tools, q)); };
    fits = WalkNumbered(p, ring, VertexOf(p, c.f), VertexOf(p, c.s), c.f < c.s, true, back);
    const Ring outline{p, c.h, 1};
    int16_t e = outline.First();
    bool firstPoint = true;
    for (int n = 0, len = outline.Length(); fits && n < len && e != 0; ++n) {
      fits = Append(g, Back(*p.tools, outline.At(e)), firstPoint ? int16_t{0} : int16_t{1});
      firstPoint = false;
      if (e == outline.Last()) break;
      e = p.store.ElemNext[e];
    }
  }
  if (!fits || chain.Count < 2) {
    store::ClearChainBuffer(p);
    g.Count = 0;
    return EndCommand(p, false);
  }
  DrawGuide(p);
  FinishProposedCurve(p);
}

void PreviewChainCurve(Program& p, int16_t) {
  auto& in = p.command.input;
  auto& l = p.command.interlude;
  in.StepPickObject[0] = l.CurvePickObject[1];
  in.StepPickElement[0] = p.command.rubber.CurvePickElement[1];
  in.StepElement[1] = l.ConnectionStepTwo[0];
  in.StepElementNumber[1] = l.ConnectionStepTwo[1];
  drafting::OutlineBuffer& g = p.redraw.PolylineBufferA;
  EraseGuide(p);
  g.Count = 0;
  {
    int16_t none = 0, none2 = 0, erase = 0;
    store::DrawHighlightMarkers(p, 0, none, 0, none2, p.work.Aux.Count, erase);
  }
  const int16_t m = ChainPieces(p.command.record.CommandName);
  if (m == 0 || !p.tools) return EndCommand(p, false);
  for (int k = 1; k <= 2; ++k)
    if (const int16_t h = ChainPick(p, k).h; InStore(p, h)) store::DrawObject(p, h, -1);
  if (p.work.Chain.Count < 2) return EndCommand(p, false);
  store::RegenerateCurve(p, 1);
  const store::AuxPointBuffer& aux = p.work.Aux;
  const store::ChainBuffer& chain = p.work.Chain;
  int t = DenseIndex(p, chain.ChainMarks[0]);
  if (t == 0) return EndCommand(p, false);
  ChainPiece c;
  if (!LoadChainPiece(p, 1, c, true)) return EndCommand(p, false);
  bool fits = Append(g, PosOf(p, c.f), 0);
  Ring ring{p, c.h, Section(p)};
  Pt b0 = PosOf(p, c.s), b1 = BeyondSecond(p, ring, c);
  if (!LoadChainPiece(p, 2, c, true)) return EndCommand(p, false);
  ring = Ring{p, c.h, Section(p)};
  SetMove(*p.tools, b0, b1, PosOf(p, c.f), BeyondFirst(p, ring, c));
  const auto at = [&](int i) { return Pt{aux.X[i], aux.Y[i]}; };
  for (int i = 2; fits && i <= t; ++i) fits = Append(g, at(i), 1);
  for (int k = 3; fits && k <= m; ++k) {
    const int next = DenseIndex(p, chain.ChainMarks[static_cast<size_t>(k - 2)]);
    if (next == 0) {
      g.Count = 0;
      return EndCommand(p, false);
    }
    for (int i = t; fits && i <= next; ++i) fits = Append(g, Moved(*p.tools, at(i)), i == t ? int16_t{0} : int16_t{1});
    b0 = Back(*p.tools, PosOf(p, c.s)), b1 = Back(*p.tools, BeyondSecond(p, ring, c));
    if (const int16_t h = ChainPick(p, k).h; InStore(p, h)) store::DrawObject(p, h, -1);
    if (!LoadChainPiece(p, k, c, true)) return EndCommand(p, false);
    ring = Ring{p, c.h, Section(p)};
    SetMove(*p.tools, b0, b1, PosOf(p, c.f), BeyondFirst(p, ring, c));
    t = next;
  }
  for (int i = t; fits && i < aux.Count; ++i) fits = Append(g, Moved(*p.tools, at(i)), i == t ? int16_t{0} : int16_t{1});
  fits = fits && Append(g, PosOf(p, c.s), 1);
  if (!fits) {
    g.Count = 0;
    return EndCommand(p, false);
  }
  DrawGuide(p);
}

bool ModifyPieceChain(Program& p, std::string_view verbName) {
  const int16_t m = ChainPieces(verbName);
  if (m == 0) return false;
  auto& in = p.command.input;
  auto& r = p.command.record;
  store::ChainBuffer& chain = p.work.Chain;
  const bool live = Live(p);
  if (live) {
    EraseGuide(p);
    p.redraw.PolylineBufferA.Count = 0;
    if (in.StepText[0] != "Y") return true;
  }
  if (!p.tools || chain.Count < 2) return true;
  // The links: base pair in the first piece's frame, target pair on the next.
  struct Link {
    Pt base0, base1, target0, target1;
  };
  std::vector<Link> links;
  std::vector<ChainPiece> pieces(static_cast<size_t>(m));
  for (int k = 1; k <= m; ++k) {
    ChainPiece& c = pieces[static_cast<size_t>(k - 1)];
    c = ChainPick(p, k);
    for (int j = 1; j < k; ++j)
      if (pieces[static_cast<size_t>(j - 1)].h == c.h) return true;  // a piece twice in one chain
  }
  ChainPiece c;
  if (!LoadChainPiece(p, 1, c, false)) return true;
  pieces[0] = c;
  Ring ring{p, c.h, Section(p)};
  const Pt firstPoint = PosOf(p, c.f);
  Pt b0 = PosOf(p, c.s), b1 = BeyondSecond(p, ring, c);
  for (int k = 2; k <= m; ++k) {
    if (k >= 3) {
      b0 = Back(*p.tools, PosOf(p, c.s)), b1 = Back(*p.tools, BeyondSecond(p, ring, c));
    }
    if (!LoadChainPiece(p, k, c, false)) return true;
    pieces[static_cast<size_t>(k - 1)] = c;
    ring = Ring{p, c.h, Section(p)};
    const Link link{b0, b1, PosOf(p, c.f), BeyondFirst(p, ring, c)};
    if (Same(link.base0, link.base1) || Same(link.target0, link.target1)) {
      SayCannotChange(p);
      return true;
    }
    SetMove(*p.tools, link.base0, link.base1, link.target0, link.target1);
    links.push_back(link);
  }
  const Pt lastPoint = Back(*p.tools, PosOf(p, c.s));
  const store::ChainBuffer keptChain = chain;
  const store::AuxPointBuffer keptAux = p.work.Aux;
  const auto giveUp = [&](bool degenerate) {
    chain = keptChain;
    p.work.Aux = keptAux;
    if (degenerate) SayCannotChange(p);
    return true;
  };
  const int16_t n0 = chain.Count;
  chain.X[1] = firstPoint.x, chain.Y[1] = firstPoint.y;
  chain.X[n0] = lastPoint.x, chain.Y[n0] = lastPoint.y;
  auto& g = p.grading;
  if (live) {
    chain.OldX[1] = firstPoint.x, chain.OldY[1] = firstPoint.y;
    chain.OldX[n0] = lastPoint.x, chain.OldY[n0] = lastPoint.y;
    store::RegenerateCurve(p, 1);
  } else {
    bool fitted = false;
    if (g.ReplayTransformMode == kChainRecord) {
      const auto index = [&](float v) {
        return std::isfinite(v) && std::fabs(v) < 32768 ? static_cast<int>(v) : -1;
      };
      std::array<int, 3> marks{index(g.ReplayPoints[10]), index(g.ReplayPoints[11]), index(g.ReplayPoints[12])};
      std::array<Pt, 5> recorded;
      for (size_t i = 0; i < 5; ++i) recorded[i] = {g.ReplayPoints[2 * i], g.ReplayPoints[2 * i + 1]};
      // The joints the chain has, the missing ones taken as the last present.
      bool sound = true;
      std::vector<int> at;
      std::vector<Pt> was, now;
      for (int k = 0; k < m - 1; ++k) {
        const int i = marks[static_cast<size_t>(k)];
        if (i < 2 || i >= n0 || (!at.empty() && i < at.back())) sound = false;
        at.push_back(i);
        was.push_back(recorded[static_cast<size_t>(k) + 1]);
        now.push_back(links[static_cast<size_t>(k)].base0);
      }
      if (sound) {
        // Each stretch between joints re-fitted from its recorded ends onto its current ones.
        std::vector<int> from{1}, to;
        std::vector<Pt> wasFrom{recorded[0]}, nowFrom{firstPoint}, wasTo, nowTo;
        for (size_t k = 0; k < at.size(); ++k) {
          to.push_back(at[k]);
          wasTo.push_back(was[k]), nowTo.push_back(now[k]);
          from.push_back(at[k]);
          wasFrom.push_back(was[k]), nowFrom.push_back(now[k]);
        }
        to.push_back(n0);
        wasTo.push_back(recorded[4]), nowTo.push_back(lastPoint);
        for (size_t k = 0; k < from.size(); ++k) {
          SetSimilarity(*p.tools, wasFrom[k], wasTo[k], nowFrom[k], nowTo[k]);
          for (int i = std::max(from[k], 2); i < to[k]; ++i) {
            const Pt q = Mapped(*p.tools, {chain.OldX[i], chain.OldY[i]});
            chain.X[i] = q.x, chain.Y[i] = q.y;
          }
        }
        for (size_t k = 0; k < at.size(); ++k) chain.ChainMarks[k] = static_cast<int16_t>(at[k]);
        store::RegenerateCurve(p, 0);
        fitted = true;
      }
    }
    if (!fitted) {
      // No sound record: the joints are found among the curve's points as drawn.
      store::RegenerateCurve(p, 1);
    }
    g.ReplayTransformMode = 0;
  }
  // Every joint found among the curve's points before any piece changes.
  std::vector<int> dense;
  for (int k = 0; k < m - 1; ++k) {
    const int d = DenseIndex(p, chain.ChainMarks[static_cast<size_t>(k)]);
    if (d == 0 || (!dense.empty() && d <= dense.back())) return giveUp(false);
    dense.push_back(d);
  }
  const store::AuxPointBuffer& aux = p.work.Aux;
  const int n = aux.Count;
  if (p.store.FreeElementCount - n - 4 * m < store::kFreeCountFloor) {
    words::ShowMessage(p, store::kMsgStoreFull);
    return giveUp(false);
  }
  std::vector<CurvePoint> pts(static_cast<size_t>(n));
  for (int i = 1; i <= n; ++i)
    pts[static_cast<size_t>(i - 1)] = {{aux.X[i], aux.Y[i]}, aux.PointMark[i] != 0, aux.SectionMark[i] != 0};

  // Everything holds: the records, then the pieces.
  std::uintmax_t before = 0;  // the journal's length before the command's records
  if (live) {
    const bool seamMode = SeamMode(p);
    r.StepCount = static_cast<int16_t>(3 * m);
    for (size_t k = 0; k < static_cast<size_t>(3 * m); ++k) {
      r.StepKinds[k] = k % 3 == 0 ? command::kStepPieceSelection : command::kStepControlPoint;
      r.StepOps[k] = k % 3 == 1 && seamMode ? int16_t{-53} : int16_t{0};
    }
    if (p.command.MacroLayer >= 7) {
      store::JournalLine line;
      line.Int(kChainRecord).Single(chain.OldX[1]).Single(chain.OldY[1]);
      for (int k = 0; k < 3; ++k) {
        const Pt j = k < m - 1 ? links[static_cast<size_t>(k)].base0 : Pt{};
        line.Single(j.x).Single(j.y);
      }
      line.Single(chain.OldX[n0]).Single(chain.OldY[n0]);
      for (int k = 0; k < 3; ++k) line.Single(static_cast<float>(k < m - 1 ? chain.ChainMarks[static_cast<size_t>(k)] : 0));
      before = store::LayerJournalLength(p);
      try {
        store::AppendJournalLines(p, store::kLayerJournalFile, {line.text()});
      } catch (const vb::Error& e) {
        // The pieces have not changed yet: the command is refused.
        words::ShowMessage(p, words::kMsgPreparedError, e.description);
        store::CutLayerJournal(p, before);
        p.command.MacroLayer = 0;
        return giveUp(false);
      }
    }
    for (const ChainPiece& q : pieces) store::DrawObject(p, q.h, 0);
  }
  Replacement rep{p, true, SeamMode(p) ? store::ElemSeamVertex : store::ElemOutlineVertex, {}};
  if (SeamMode(p)) p.command.record.FamilyColour = p.shell.layout.DimensionColour;
  const auto moveTo = [&](int16_t k, Pt q) {
    const auto put = [&](int16_t e) {
      if (e != 0) p.store.ElemX[e] = q.x, p.store.ElemY[e] = q.y;
    };
    put(VertexOf(p, k));
    if (k == 1) put(VertexOf(p, Count(p)));
    if (k == Count(p)) put(VertexOf(p, 1));
  };
  for (int k = 1; k <= m; ++k) {
    ChainPiece& q = pieces[static_cast<size_t>(k - 1)];
    p.store.CurrentObject = q.h;
    LoadChainPiece(p, k, q, false);
    const int from = k == 1 ? 1 : dense[static_cast<size_t>(k - 2)];
    const int to = k == m ? n : dense[static_cast<size_t>(k - 1)];
    std::vector<CurvePoint> part(pts.begin() + from - 1, pts.begin() + to);  // dense points from .. to
    if (k >= 2) {
      const Link& link = links[static_cast<size_t>(k - 2)];
      SetMove(*p.tools, link.base0, link.base1, link.target0, link.target1);
      for (CurvePoint& cp : part) cp.at = Moved(*p.tools, cp.at);
      moveTo(q.f, part.front().at);
    }
    if (k < m) moveTo(q.s, part.back().at);
    int16_t lo = q.f, hi = q.s;
    if (rep.Order(lo, hi)) std::reverse(part.begin() + 1, part.end() - 1);
    Side side{q.h, q.f, q.s};
    rep.Clear(side, lo, hi, true);
    if (part.size() > 2) rep.Add(part, 1, part.size() - 2, {NAN, NAN});
  }
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  store::RedrawBuffers(p);
  store::DrawTempPoints(p, 0);
  p.store.InsertAnchors[1] = 0;
  p.store.CurrentObject = 0;
  for (const ChainPiece& q : pieces) {
    geomutil::UpdateObjectBounds(p, q.h);
    store::DrawObject(p, q.h, -1);
    if (p.traces.GradeTraceMode >= 2) store::TraceObjectVertices(p, q.h);
  }
  if (live) JournalCurveStage(p, before);
  r.CommandDone = 1;
  return true;
}

void RegisterConnectionCurve(Program& p) {
  command::RegisterCurveSetUp(p, command::CurveSetUp::Connection, SetUpConnectionCurve);
  command::RegisterStepOperation(p, -27, PreviewConnectionCurve);
  command::RegisterStepOperation(p, -127, PreviewConnectionCurve);
  command::RegisterCurveSetUp(p, command::CurveSetUp::MultiPiece, SetUpMultiPieceCurve);
  command::RegisterStepOperation(p, -128, PreviewChainCurve);
}

}  // namespace tamsu::darts
