// cad/darts: the outline redrawn across a closed dart (connect.h).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/darts/connect.h"
#include "cad/darts/curve_split.h"
#include "cad/darts/darts.h"
#include "cad/drafting/executor_frame.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_util.h"
#include "cad/pieces/piece_geometry.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/journal_length.h"
#include "cad/store/layers.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "geometry/tools.h"

namespace tamsu::darts {

namespace {

constexpr int16_t kCyan = 5;
constexpr int16_t kReverseRecord = -11, kCurveOwnerRecord = -102;

using namespace split;

// A control point's vertex, 0 outside the list.
int16_t SlotVertex(const Program& p, int16_t k) {
  const store::TempPointList& t = p.drawing.TempPoints;
  return k >= 1 && k <= t.Count ? t.VertexElement[k] : int16_t{0};
}

// The dart the picks name: its apex and leg end (control points), the leg
// ends in ring order, and how much longer the other leg is than D's.
struct Dart {
  int16_t apex = 0, legEnd = 0;    // vertices of the picks C and D
  int16_t first = 0, second = 0;   // L1, L2
  float delta = 0;
  bool dIsSecond() const { return second == legEnd; }
};

bool FindDart(Program& p, int16_t c, int16_t d, Dart& out) {
  if (SlotVertex(p, c) == 0 || SlotVertex(p, d) == 0) return false;
  pieces::FindCornerNeighbours(p, c, d, out.apex, out.legEnd, out.first, out.second, out.delta);
  return out.apex != 0 && out.legEnd != 0 && out.first != 0 && out.second != 0 && std::isfinite(out.delta);
}

// The closing move: the turning side's last leg segment laid onto the
// fixed leg's line, its end delta beyond the fixed leg end. `turnsB` is
// whether B's side turns (D is the first leg end). False for a segment of
// no length.
struct Closing {
  bool turnsB = false;
  Pt base0, base1, target0, target1;
};

bool PlanClosing(const Ring& r, const Dart& d, Closing& c) {
  c.turnsB = !d.dIsSecond();
  // The turning leg's end and the vertex before it towards the apex; the
  // fixed leg's end and its neighbour towards the apex.
  const int16_t turning = c.turnsB ? d.second : d.first;
  const int16_t turningIn = c.turnsB ? r.Prev(d.second) : r.Next(d.first);
  const int16_t fixed = c.turnsB ? d.first : d.second;
  const int16_t fixedIn = c.turnsB ? r.Next(d.first) : r.Prev(d.second);
  if (turningIn == 0 || fixedIn == 0) return false;
  const Pt T = r.At(turning), TI = r.At(turningIn), F = r.At(fixed), FI = r.At(fixedIn);
  const float dist = Dist(T, TI), ul = Dist(F, FI);
  if (geomutil::FixThousandths(dist) == 0 || geomutil::FixThousandths(ul) == 0) return false;
  const Pt u{(F.x - FI.x) / ul, (F.y - FI.y) / ul};
  const Pt q2{F.x + d.delta * u.x, F.y + d.delta * u.y};
  const Pt q1{q2.x - dist * u.x, q2.y - dist * u.y};
  c.base0 = TI, c.base1 = T, c.target0 = q1, c.target1 = q2;
  return Finite(q1) && Finite(q2);
}

// The leg line through D's vertex and its neighbour towards the apex on
// the fixed leg.
bool LegLine(const Ring& r, const Dart& d, Line& l) {
  const Pt V = r.At(d.legEnd);
  const Pt W = r.At(d.dIsSecond() ? r.Prev(d.second) : r.Next(d.first));
  if (Same(V, W)) return false;
  l = Through(V, W);
  return true;
}

void SetChainEnd(store::ChainBuffer& c, bool last, Pt q) {
  const int16_t i = last ? c.Count : int16_t{1};
  c.X[i] = q.x, c.Y[i] = q.y;
}

// The two ends of the stretch, ordered the short way round the closing
// vertex.
void StretchEnds(Program& p, int16_t& a, int16_t& b) {
  a = p.command.input.StepElement[0], b = p.command.input.StepElement[1];
  p.tools->SwapPt(p.drawing.TempPoints.Count, a, b);
}

}  // namespace

// ---- The curve set-up ------------------------------------------------------------------

void SetUpClosedDartCurve(Program& p, int16_t) {
  const int16_t h = CurrentDartPiece(p);
  const auto end = [&](bool degenerate) {
    if (degenerate) SayCannotChange(p);
    command::ClearCommand(p);
  };
  if (h == 0 || !p.tools) return end(false);
  const Ring r{p, h};
  int16_t a = 0, b = 0;
  StretchEnds(p, a, b);
  const int16_t c = p.command.input.StepElement[2], d = p.command.input.StepElement[3];
  if (!(a < c && c < b && a < d && d < b) || SlotVertex(p, a) == 0 || SlotVertex(p, b) == 0) return end(false);
  Dart dart;
  if (!FindDart(p, c, d, dart)) return end(false);
  Closing move;
  if (!PlanClosing(r, dart, move)) return end(true);
  SetMove(*p.tools, move.base0, move.base1, move.target0, move.target1);

  // The guide: A's side up to the apex, then from the apex on to B, the
  // turning side carried by the closing.
  drafting::OutlineBuffer& g = p.redraw.PolylineBufferA;
  g.Count = 0;
  std::vector<char> numbered(1, 0);
  int pA = 0, pB = 0;
  const int ring = r.Length();
  const auto walk = [&](int16_t from, int16_t to, bool moved, bool jumpFirst) {
    int16_t e = from;
    for (int n = 0; n <= ring; ++n) {
      Pt q = r.At(e);
      if (moved) q = Moved(*p.tools, q);
      if (!Append(g, q, jumpFirst && e == from ? int16_t{0} : int16_t{1})) return false;
      numbered.push_back(p.store.ElemNumber[e] != 0 ? 1 : 0);
      if (e == dart.first) pA = g.Count;
      if (e == dart.second) pB = g.Count;
      if (e == to) return true;
      e = r.Next(e);
      if (e == 0) return false;
    }
    return false;
  };
  const int16_t va = SlotVertex(p, a), vb = SlotVertex(p, b);
  if (!walk(va, dart.apex, !move.turnsB, false) || !walk(dart.apex, vb, move.turnsB, true) || pA == 0 ||
      pB == 0) {
    g.Count = 0;
    return end(false);
  }
  DrawGuide(p);
  if (p.command.AutoCurveMode == 0) return;

  // The proposed curve: the guide's control points, the two leg ends a
  // third of a span off the closed dart.
  store::ChainBuffer& chain = p.work.Chain;
  store::ClearChainBuffer(p);
  if (pA > pB) std::swap(pA, pB);
  const auto guide = [&](int i) { return Pt{g.X[i], g.Y[i]}; };
  const auto add = [&](Pt q) { return AddChainPoint(p, q); };
  bool fits = add(guide(1));
  for (int i = 2; fits && i <= pA; ++i) {
    if (i == pA) {
      const Pt G = guide(i), C{chain.X[chain.Count], chain.Y[chain.Count]};
      fits = add({G.x + (C.x - G.x) / 3, G.y + (C.y - G.y) / 3});
    } else if (numbered[static_cast<size_t>(i)]) {
      fits = add(guide(i));
    }
  }
  int runFirst = 0;
  for (int i = pB; fits && i <= g.Count; ++i) {
    if (i != pB && !numbered[static_cast<size_t>(i)]) continue;
    const Pt G = guide(i);
    if (runFirst != 0 && runFirst == chain.Count) {
      chain.X[runFirst] += (G.x - chain.X[runFirst]) / 3;
      chain.Y[runFirst] += (G.y - chain.Y[runFirst]) / 3;
    }
    fits = add(G);
    if (i == pB) runFirst = chain.Count;
  }
  if (!fits || chain.Count < 2) {
    store::ClearChainBuffer(p);
    return end(false);
  }
  FinishProposedCurve(p);
}

// ---- The preview -26 -------------------------------------------------------------------

void PreviewClosedDartCurve(Program& p, int16_t) {
  auto& in = p.command.input;
  const auto& l = p.command.interlude;
  for (size_t k = 0; k < 2; ++k) {
    in.StepElement[k] = l.CurveElement[k + 1];
    in.StepElementNumber[k] = l.CurveElementNumber[k + 1];
  }
  drafting::OutlineBuffer& g = p.redraw.PolylineBufferA;
  store::ChainBuffer& chain = p.work.Chain;
  const auto end = [&](bool degenerate) {
    if (degenerate) SayCannotChange(p);
    command::ClearCommand(p);
  };
  EraseGuide(p);
  {
    int16_t none = 0, none2 = 0, erase = 0;
    store::DrawHighlightMarkers(p, 0, none, 0, none2, p.work.Aux.Count, erase);
  }
  const int16_t h = CurrentDartPiece(p);
  if (h == 0 || !p.tools || g.Count < 2 || chain.Count < 2) {
    g.Count = 0;
    return end(false);
  }
  const Ring r{p, h};
  int16_t a = 0, b = 0;
  StretchEnds(p, a, b);
  const int16_t va = SlotVertex(p, a), vb = SlotVertex(p, b);
  if (va == 0 || vb == 0) {
    g.Count = 0;
    return end(false);
  }
  // The stretch to be replaced, in cyan.
  const int32_t cyan = geomutil::PenColour(kCyan, p.shell.layout.BackgroundColour);
  int16_t e = va;
  for (int n = 0, ring = r.Length(); n < ring && e != vb && e != 0; ++n) {
    e = r.Next(e);
    store::DrawElement(p, e, cyan);
  }
  // The curve fitted between the guide's ends, drawn either way round.
  const Pt g1{g.X[1], g.Y[1]}, gn{g.X[g.Count], g.Y[g.Count]};
  const Pt e0 = p.work.Aux.Count >= 1 ? Pt{p.work.Aux.X[1], p.work.Aux.Y[1]} : Pt{chain.X[1], chain.Y[1]};
  const bool reversed = Dist(g1, e0) >= Dist(gn, e0);
  SetChainEnd(chain, reversed, g1);
  SetChainEnd(chain, !reversed, gn);
  g.Count = 0;
  store::RegenerateCurve(p, 1);
  std::vector<Pt> curve = AuxPoints(p);
  if (reversed) std::reverse(curve.begin(), curve.end());
  drafting::OutlineBuffer& out = p.outline;
  out.Count = 0;
  for (const Pt& q : curve)
    if (!Append(out, q, out.Count == 0 ? int16_t{0} : int16_t{1})) return end(false);

  Dart dart;
  Line line;
  if (!FindDart(p, p.command.input.StepElement[2], p.command.input.StepElement[3], dart)) return end(false);
  if (!LegLine(r, dart, line)) return end(true);
  int k = 0;
  Pt X;
  // A curve end within a thousandth of the leg line counts as on it, as the
  // redraw itself counts it: turned shut, an end on that line may stand a
  // rounding hair beyond it.
  if (const Crossing found = FirstCrossing(*p.tools, curve, line, true, k, X); found != Crossing::Found)
    return end(found == Crossing::Along);
  // k is the crossing segment's start (1-based); its end is k + 1.
  Closing move;
  if (!PlanClosing(r, dart, move)) return end(true);
  // Back from the closed place: the inverse of the closing.
  SetMove(*p.tools, move.target0, move.target1, move.base0, move.base1);
  const bool turnsB = move.turnsB;
  const auto put = [&](Pt q, bool moved, int16_t pen) { return Append(g, moved ? Moved(*p.tools, q) : q, pen); };
  bool fits = true;
  for (int i = 1; fits && i <= k; ++i) fits = put(curve[static_cast<size_t>(i - 1)], !turnsB, 1);
  fits = fits && put(X, !turnsB, 1) && put(X, turnsB, 0);
  for (size_t i = static_cast<size_t>(k); fits && i < curve.size(); ++i) fits = put(curve[i], turnsB, 1);
  if (!fits) {
    g.Count = 0;
    return end(false);
  }
  DrawGuide(p);
}

// ---- The executor ------------------------------------------------------------------------

bool ModifyCloseDart(Program& p) {
  auto& in = p.command.input;
  auto& r = p.command.record;
  store::ChainBuffer& chain = p.work.Chain;
  drafting::OutlineBuffer& g = p.redraw.PolylineBufferA;
  const int16_t h = p.store.CurrentObject;
  const Ring ring{p, h};
  const bool live = Live(p);
  int16_t a = 0, b = 0;
  StretchEnds(p, a, b);
  const int16_t va = SlotVertex(p, a), vb = SlotVertex(p, b);
  int16_t reverse = p.drafting.MacroParameters[0];
  if (live) {
    // Drawn from B towards A when the curve starts nearer the guide's end.
    const Pt c1{chain.X[1], chain.Y[1]};
    Pt s{}, e{};
    if (g.Count >= 2) {
      s = {g.X[1], g.Y[1]}, e = {g.X[g.Count], g.Y[g.Count]};
    } else if (va != 0 && vb != 0) {
      s = ring.At(va), e = ring.At(vb);
    }
    EraseGuide(p);
    g.Count = 0;
    if (in.StepText[0] != "Y") return false;
    reverse = Dist(s, c1) >= Dist(e, c1) ? 1 : 0;
  }
  if (va == 0 || vb == 0 || va == vb || chain.Count < 2) return false;
  Dart dart;
  if (!FindDart(p, in.StepElement[2], in.StepElement[3], dart)) return false;
  // The stretches A .. L1 and L2 .. B hold the curve's two parts; a leg end
  // on A or B would lose the stretch's end.
  if (dart.first == va || dart.second == vb || dart.first == vb || dart.second == va) {
    SayCannotChange(p);
    return false;
  }
  // Along the ring from A: the dart's leg ends, then B. Picks in another
  // order (a journal can name any) would have the stretches' deletions take
  // the dart and the vertex the curve's second part hangs on.
  {
    const int len = ring.Length();
    const auto from = [&](int16_t v) {
      int k = 0;
      for (int16_t e = va; k <= len && e != 0; e = ring.Next(e), ++k)
        if (e == v) return k;
      return -1;
    };
    const int first = from(dart.first), second = from(dart.second), end = from(vb);
    if (!(0 < first && first < second && second < end)) {
      SayCannotChange(p);
      return false;
    }
  }
  Closing move;
  Line line;
  if (!PlanClosing(ring, dart, move) || !LegLine(ring, dart, line)) {
    SayCannotChange(p);
    return false;
  }

  // The curve as it will be used, on a copy: the chain is changed only once
  // the command takes effect.
  const store::ChainBuffer keptChain = chain;
  const store::AuxPointBuffer keptAux = p.work.Aux;
  const auto giveUp = [&](bool degenerate) {
    chain = keptChain;
    p.work.Aux = keptAux;
    if (degenerate) SayCannotChange(p);
    return false;
  };
  if (reverse != 0) store::ReverseChainBuffer(p);
  SetMove(*p.tools, move.base0, move.base1, move.target0, move.target1);
  const Pt A = ring.At(va), B = ring.At(vb);
  SetChainEnd(chain, false, move.turnsB ? A : Moved(*p.tools, A));
  SetChainEnd(chain, true, move.turnsB ? Moved(*p.tools, B) : B);
  store::RegenerateCurve(p, 1);
  const store::AuxPointBuffer& aux = p.work.Aux;
  if (aux.Count < 2) return giveUp(false);
  std::vector<Pt> curve = AuxPoints(p);
  int s = 0;
  Pt X;
  if (const Crossing found = FirstCrossing(*p.tools, curve, line, true, s, X); found != Crossing::Found)
    return giveUp(found == Crossing::Along);
  const size_t n = curve.size();
  if (p.store.FreeElementCount - static_cast<int32_t>(n) - 4 < store::kFreeCountFloor) {
    words::ShowMessage(p, store::kMsgStoreFull);
    return giveUp(false);
  }
  // Points of the curve and their marks (control point, run end).
  struct CurvePoint {
    Pt at;
    bool control = false, runEnd = false;
  };
  std::vector<CurvePoint> pts(n);
  for (size_t i = 0; i < n; ++i) {
    pts[i].at = curve[i];
    pts[i].control = aux.PointMark[static_cast<int>(i) + 1] != 0;
    pts[i].runEnd = aux.SectionMark[static_cast<int>(i) + 1] != 0;
  }
  // Back onto the open piece: the inverse of the closing.
  SetMove(*p.tools, move.target0, move.target1, move.base0, move.base1);
  const auto back = [&](Pt q) { return Moved(*p.tools, q); };
  const bool v4 = p.files.GraphFileVersion == 4;
  if (v4) {
    // The dart rebuilt as lines: X on the fixed leg, the closed apex, X on
    // the turning leg.
    const size_t at = static_cast<size_t>(s);
    pts.insert(pts.begin() + static_cast<std::ptrdiff_t>(at),
               {CurvePoint{X, true, true}, CurvePoint{move.target0, true, true}, CurvePoint{X, true, true}});
    if (move.turnsB) {
      for (size_t i = at + 2; i < pts.size(); ++i) pts[i].at = back(pts[i].at);
    } else {
      for (size_t i = 0; i <= at && i < pts.size(); ++i) pts[i].at = back(pts[i].at);
    }
  } else {
    for (size_t i = 0; i < n; ++i) {
      const bool onA = static_cast<int>(i) < s;  // points 1 .. s
      if (onA != move.turnsB) pts[i].at = back(pts[i].at);
    }
  }
  for (const CurvePoint& q : pts)
    if (!Finite(q.at)) return giveUp(true);
  const Pt xA = move.turnsB ? X : back(X), xB = move.turnsB ? back(X) : X;

  // Everything holds: the records, then the outline.
  r.StepCount = 4;
  for (size_t k = 0; k < 4; ++k) r.StepKinds[k] = command::kStepControlPoint, r.StepOps[k] = 0;
  if (p.command.MacroLayer >= 7 && live) {
    // The reverse flag, the curve's command and its lines; a write that
    // fails takes them off again and refuses the command before the outline
    // changes, so that a replay never meets the command without its curve.
    const std::uintmax_t before = store::LayerJournalLength(p);
    try {
      p.drafting.MacroParameters[0] = reverse;
      store::AppendJournalLines(p, store::kLayerJournalFile,
                                {store::JournalLine().Int(kReverseRecord).Int(reverse).text(),
                                 store::JournalLine().Int(kCurveOwnerRecord).Str(p.drafting.PendingCurveCommand).text()});
      store::CopyMacroRenumbered(p);
    } catch (const vb::Error& err) {
      if (err.number != vb::kErrFileNotFound) {
        words::ShowMessage(p, words::kMsgPreparedError, err.description);
        store::CutLayerJournal(p, before);
        p.command.MacroLayer = 0;
        return giveUp(false);
      }
    }
  }
  store::DrawTempPoints(p, 2);
  store::DrawObject(p, h, 0);
  store::ElementStore& st = p.store;
  const int16_t numbering = st.NumberingLayer, replay = p.command.ReplayState[1];
  const auto add = [&](const CurvePoint& q) {
    float value = 1;
    if (q.control) {
      value = q.runEnd ? 2.0f : 1.0f;
    } else {
      st.NumberingLayer = 0, p.command.ReplayState[1] = 0;
    }
    store::AddObjectVertex(p, store::ElemOutlineVertex, q.at.x, q.at.y, value, 0);
    st.NumberingLayer = numbering, p.command.ReplayState[1] = replay;
  };
  const auto deleteBetween = [&](int16_t from, int16_t to) {
    for (int k = 0, len = ring.Length(); k < len; ++k) {
      const int16_t e = ring.Next(from);
      if (e == to || e == 0 || e == from) return;
      store::DeleteObjectVertex(p, e);
    }
  };
  const auto put = [&](int16_t v, Pt q) { st.ElemX[v] = q.x, st.ElemY[v] = q.y; };
  if (!v4) {
    deleteBetween(va, dart.first);
    st.InsertAnchors[1] = va;
    for (int i = 2; i <= s; ++i) add(pts[static_cast<size_t>(i - 1)]);
    put(dart.first, xA);
    deleteBetween(dart.second, vb);
    st.InsertAnchors[1] = dart.second;
    put(dart.second, xB);
    for (size_t i = static_cast<size_t>(s); i + 1 < n; ++i) add(pts[i]);  // points s + 1 .. n - 1
  } else {
    deleteBetween(va, vb);
    st.InsertAnchors[1] = va;
    for (size_t i = 1; i + 1 < pts.size(); ++i) add(pts[i]);
  }
  store::RedrawBuffers(p);
  return true;
}

void RegisterClosedDartCurve(Program& p) {
  command::RegisterCurveSetUp(p, command::CurveSetUp::ClosedDart, SetUpClosedDartCurve);
  command::RegisterStepOperation(p, -26, PreviewClosedDartCurve);
}

}  // namespace tamsu::darts
