// cad/darts: expansions, gathers and surplus darts (expand.h).
#include "cad/darts/expand.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "cad/darts/spread_frame.h"
#include "cad/darts/spread_lines.h"
#include "cad/drafting/executor_frame.h"
#include "cad/geomutil/numeric.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/pieces/piece_geometry.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/journal_length.h"
#include "cad/store/layers.h"
#include "cad/store/redraw.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "geometry/tools.h"

namespace tamsu::darts {

namespace {

using namespace spread;

constexpr int kSurplusPoints = 5;  // points a surplus stretch without vertices receives
constexpr float kMaxGatherPoints = 2558;  // a piece holds no more control points

// ---- Expand width and height ------------------------------------------------

// The crossing of the line a x + b y = c with the circle about m through r,
// the one nearer to `near`; false when they do not meet.
bool LineCircle(Spread& d, float a, float b, float c, Pt m, float r, Pt near, Pt& q) {
  int16_t found = 0;
  Pt q1, q2;
  try {
    d.t.LnCir(a, b, c, m.x, m.y, r, found, q1.x, q1.y, q2.x, q2.y);
  } catch (const vb::Error&) {
    return false;
  }
  if (found == 0) return false;
  q = found >= 2 && Dist(q2, near) < Dist(q1, near) ? q2 : q1;
  return Finite(q);
}

bool ExpandWidthOrHigh(Spread& d, bool high) {
  const store::TempPointList& list = d.List();
  int16_t c1 = d.Control(1), c2 = d.Control(2), c3 = d.Control(3);
  if (!d.Listed(c1) || !d.Listed(c2) || !d.Listed(c3)) return false;
  d.t.SwapPt(list.Count, c1, c2);
  if (c3 < c1 || c2 < c3) std::swap(c1, c2);
  const Pt P1 = d.At(d.VertexOf(c1)), P2 = d.At(d.VertexOf(c2)), P3 = d.At(d.VertexOf(c3));
  Pt F;
  pieces::PerpendicularFoot(P1.x, P1.y, P2.x, P2.y, P3.x, P3.y, F.x, F.y);
  const float value = d.Value(4);
  Pt Q1, Q2;
  const float r1 = Dist(P3, P1), r2 = Dist(P3, P2);
  if (!high) {
    // Each half swings until its apex lies half the width beside the foot.
    const float l1 = Dist(P1, F), l2 = Dist(P2, F);
    if (!(l1 > 0) || !(l2 > 0) || !(Dist(P3, F) > 0)) return Unbuildable(d);
    const float h = value / 2;
    const Pt A{F.x + (P1.x - F.x) * h / l1, F.y + (P1.y - F.y) * h / l1};
    const Pt B{F.x + (P2.x - F.x) * h / l2, F.y + (P2.y - F.y) * h / l2};
    const float a = P3.y - F.y, b = F.x - P3.x;
    if (!LineCircle(d, a, b, A.x * a + A.y * b, P1, r1, P3, Q1)) return Unbuildable(d);
    if (!LineCircle(d, a, b, B.x * a + B.y * b, P2, r2, P3, Q2)) return Unbuildable(d);
  } else {
    const float l = Dist(P3, F);
    if (!(l > 0) || !(Dist(P1, P2) > 0)) return Unbuildable(d);
    const Pt R{P3.x + (P3.x - F.x) * value / l, P3.y + (P3.y - F.y) * value / l};
    const float a = P1.y - P2.y, b = P2.x - P1.x;
    if (!LineCircle(d, a, b, R.x * a + R.y * b, P1, r1, P3, Q1)) return Unbuildable(d);
    if (!LineCircle(d, a, b, R.x * a + R.y * b, P2, r2, P3, Q2)) return Unbuildable(d);
  }
  EraseDartPiece(d.p);
  const bool apexFirst = c3 == 1;
  if (apexFirst) c3 = list.Count;
  const int16_t v1 = d.VertexOf(c1), v2 = d.VertexOf(c2), apexLast = d.VertexOf(c3);
  const int16_t apexFirstVertex = d.VertexOf(1);
  // First half: turned about P1 until its apex reaches Q1, with its mark.
  d.SetDepend(P1, P3, P1, Q1);
  d.HatchColour();
  d.AddSymbol(P1, 0);
  d.AddSymbol(d.Rigid(F), 1);
  d.AddSymbol(Q1, 1);
  d.PatternColour();
  const int16_t beforeApex = d.Prev(apexLast);
  for (auto [e, n] = std::pair<int16_t, int>{d.Next(v1), 0}; n < kRingLength && e != apexLast; e = d.Next(e), ++n) d.MoveRigidly(e);
  d.s.InsertAnchors[1] = beforeApex;
  d.AddOutline(Q1);
  d.s.InsertAnchors[1] = 0;
  // Second half about P2, walking back from its base to the apex.
  const int16_t apex = apexFirst ? apexFirstVertex : apexLast;
  d.SetDepend(P2, P3, P2, Q2);
  d.HatchColour();
  d.AddSymbol(P2, 0);
  d.AddSymbol(d.Rigid(F), 1);
  d.AddSymbol(Q2, 1);
  d.PatternColour();
  for (auto [e, n] = std::pair<int16_t, int>{d.Prev(v2), 0}; n < kRingLength && e != apex; e = d.Prev(e), ++n) d.MoveRigidly(e);
  d.log.Move(apex, Q2);
  if (d.p.files.GraphFileVersion == 4) {
    int16_t& counter = d.s.ElemNumber[store::ServiceElement(d.s, d.h, 1)];
    counter = counter >= 32767 ? int16_t{32767} : static_cast<int16_t>(counter + 1);
    d.log.Renumber(apex, counter);
  }
  if (apexFirst) d.log.Move(apexLast, Q2);
  d.s.InsertAnchors[1] = d.Prev(apexLast);
  d.AddOutline({(Q1.x + Q2.x) / 2, (Q1.y + Q2.y) / 2});
  d.s.InsertAnchors[1] = 0;
  return true;
}

// ---- The spread along one cut -------------------------------------------------

bool MarksMove(std::string_view verb) {
  for (std::string_view v : {"ExpandLine1", "ExpandLine2", "ExpandLines1", "ExpandLines2", "ExpandCurve1",
                             "ExpandCurve2", "ExpandSymbol", "SurplusDart"})
    if (v == verb) return true;
  return false;
}

float Sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

// The inner marks (notches and symbols) whose strokes start on the moving
// side of the cut travel with it.
void CarryMarks(Spread& d, Pt c0, Pt c1) {
  const float a = c0.y - c1.y, b = c1.x - c0.x, c = c0.x * a + c0.y * b;
  const Pt ref = d.At(d.Last());
  const float side = Sign(a * ref.x + b * ref.y - c);
  int16_t start = store::SectionEnd(d.s, d.h, 2);
  if (start == 0) start = d.Last();
  int16_t end = store::SectionEnd(d.s, d.h, 4);
  if (end == 0) end = store::SectionEnd(d.s, d.h, 3);
  if (end == 0 || end == start) return;
  bool moving = false;
  for (auto [e, n] = std::pair<int16_t, int>{d.s.ElemNext[start], 0}; n < kRingLength; e = d.s.ElemNext[e], ++n) {
    const Pt q = d.At(e);
    if (std::fmod(d.s.ElemValue[e], 10.0f) == 0) moving = side * Sign(a * q.x + b * q.y - c) < 0;
    if (moving) d.MoveRigidly(e);
    if (e == end) break;
  }
}

// SpreadPieceAlongCut: the part of the piece between the cut ends
// (CrossingList points 1 and 2, snapped to leg1, leg2) moved away from the
// rest by a0 at the first end and a1 at the second. False when no move is
// defined (both amounts 0).
bool SpreadPieceAlongCut(Spread& d, float a0, float a1, bool curve = false) {
  d.swapped = OrderCutEnds(d.p, d.leg1, d.leg2);
  if (d.swapped) std::swap(a0, a1);
  const Pt c0 = d.CL(1), c1 = d.CL(2);
  if (curve) {
    // The drawn cut runs from the first cut end to the second, onto the outline.
    store::ChainBuffer& chain = d.p.work.Chain;
    if (d.swapped) store::ReverseChainBuffer(d.p);
    chain.X[1] = c0.x, chain.Y[1] = c0.y;
    chain.X[chain.Count] = c1.x, chain.Y[chain.Count] = c1.y;
    store::RegenerateCurve(d.p, 1);
  }
  float amax = std::max(a0, a1);
  if (a0 == 0) amax = a1;
  if (a1 == 0) amax = a0;
  if (amax == 0) return false;
  // The spread points from the cut to the first vertex of the moving part off it.
  Pt D;
  const float dy = c1.y - c0.y;
  const bool flat = std::fabs(dy) <= 0.01f;
  const float k = flat ? 0 : (c1.x - c0.x) / (c0.y - c1.y);
  for (auto [v, n] = std::pair<int16_t, int>{d.Next(d.leg1), 0}; n < kRingLength; v = d.Next(v), ++n) {
    const Pt q = d.At(v);
    if (!flat) {
      const float side = (q.x - c0.x) + (q.y - c0.y) * k;
      if (side != 0) {
        const float x = Sign(side) * amax / std::sqrt(k * k + 1);
        D = {x, x * k};
        break;
      }
    } else if (q.y != c0.y) {
      D = {0, Sign(q.y - c0.y) * amax};
      break;
    }
    if (v == d.leg2 || v == d.Last()) break;
  }
  d.e0 = {c0.x + D.x * a0 / amax, c0.y + D.y * a0 / amax};
  d.e1 = {c1.x + D.x * a1 / amax, c1.y + D.y * a1 / amax};
  d.delta = 0;
  if (a0 != a1) {
    float g0 = 0, g1 = 0;
    geomutil::ArcEndAngles(d.t, c0.x, c0.y, c1.x, c1.y, d.e0.x, d.e0.y, d.e1.x, d.e1.y, g0, g1);
    d.delta = (g1 - g0) / 2 * kDegreesToRadians;
    const float cs = std::cos(d.delta), sn = std::sin(d.delta);
    const auto turn = [&](Pt base, Pt e) {
      const float x = e.x - base.x, y = e.y - base.y;
      return Pt{base.x + cs * x - sn * y, base.y + sn * x + cs * y};
    };
    d.e0 = turn(c0, d.e0);
    d.e1 = turn(c1, d.e1);
  }
  d.SetDepend(c0, c1, d.e0, d.e1);
  if (MarksMove(d.verb)) CarryMarks(d, c0, c1);
  const bool surplus = d.verb == "SurplusDart";
  if (!surplus) {
    d.s.InsertAnchors[1] = d.leg1;
    d.AddOutline(c0);
    if (Coincide(d.At(d.leg1), c0)) d.log.Delete(d.leg1);
    if (a0 != 0) d.AddOutline(d.e0);
    for (auto [e, n] = std::pair<int16_t, int>{d.Next(d.s.InsertAnchors[1]), 0}; n < kRingLength; e = d.Next(e), ++n) {
      d.MoveRigidly(e);
      if (e == d.leg2) break;
    }
    d.s.InsertAnchors[1] = d.leg2;
    if (a1 != 0) {
      const Pt image = d.Rigid(c1);
      d.AddOutline(image);
      if (Coincide(d.At(d.leg2), image)) d.log.Delete(d.leg2);
    }
    d.AddOutline(c1);
    if (a1 == 0 && Coincide(d.At(d.leg2), c1)) d.log.Delete(d.leg2);
    d.s.InsertAnchors[1] = 0;
    return true;
  }
  for (auto [e, n] = std::pair<int16_t, int>{d.Next(d.leg1), 0}; n < kRingLength; e = d.Next(e), ++n) {
    d.MoveRigidly(e);
    if (e == d.leg2) break;
  }
  const int16_t anchor = d.swapped ? d.leg1 : d.leg2;
  Pt at = d.swapped ? c0 : c1;
  const Pt a = d.At(anchor);
  if (at.x == a.x && at.y == a.y) {
    // Not on the anchor itself: a thousandth towards its neighbour.
    const Pt n = d.At(d.swapped ? d.Next(anchor) : d.Prev(anchor));
    float g = 0;
    d.t.Angles(a.x, a.y, n.x, n.y, g);
    at = {at.x + 0.001f * std::cos(g * kDegreesToRadians), at.y + 0.001f * std::sin(g * kDegreesToRadians)};
  }
  d.s.InsertAnchors[1] = anchor;
  d.NumberingOff();
  d.AddOutline(at, kCurvePen);
  d.s.InsertAnchors[1] = 0;
  d.NumberingBack();
  return true;
}

// The crossing of the outline nearest each step point, or the step point.
void CutEndsFromSteps(Spread& d, Pt s1, Pt s2, bool keepPicks) {
  pieces::CrossOutlineNearEnds(d.p, d.h, store::ElemOutlineVertex, s1.x, s1.y, s2.x, s2.y);
  if (d.p.files.GraphFileVersion == 4 || d.p.crossings.Count < 2) {
    d.SetCL(1, s1), d.SetCL(2, s2);
    return;
  }
  if (!keepPicks) return;
  const auto near = [](Pt a, Pt b) {
    return geomutil::FixHundredths(a.x - b.x) == 0 && geomutil::FixHundredths(a.y - b.y) == 0;
  };
  if (near(d.CL(1), s1)) d.SetCL(1, s1);
  if (near(d.CL(2), s2)) d.SetCL(2, s2);
}

// CrossingList points 1 and 2 snapped onto the outline: leg1, leg2.
bool SnapCutEnds(Spread& d) {
  Pt f0, f1;
  const Pt c0 = d.CL(1), c1 = d.CL(2);
  d.leg1 = d.Snap(c0, f0);
  if (d.leg1 == 0) return false;
  d.leg2 = d.Snap(c1, f1);
  if (d.leg2 == 0 || d.leg2 == d.leg1) return false;
  d.SetCL(1, f0), d.SetCL(2, f1);
  return true;
}

// "ExpandLine", "ExpandLine1", "ExpandLine2": one straight cut.
bool ExpandLine(Spread& d) {
  Program& p = d.p;
  if (p.command.ReplayState[1] == 0) {
    int16_t none = 0;
    store::DrawHighlightMarkers(p, p.work.Chain.Count, none, p.outline.Count, none, p.work.Aux.Count, none);
  }
  const float a0 = d.Value(3), a1 = d.Value(4);
  CutEndsFromSteps(d, d.StepPoint(1), d.StepPoint(2), d.verb == "ExpandLine2");
  if (!SnapCutEnds(d)) return false;
  if (a0 == 0 && a1 == 0) return Unbuildable(d);
  KeepDartPickNumbers(p, 2);
  EraseDartPiece(p);
  SpreadPieceAlongCut(d, a0, a1);
  Pt c0 = d.CL(1), c1 = d.CL(2), e0 = d.e0, e1 = d.e1;
  if (p.files.GraphFileVersion == 4 && !d.swapped) std::swap(c0, c1), std::swap(e0, e1);
  d.HatchColour();
  d.AddSymbol(c0, 0);
  d.AddSymbol(c1, 1);
  d.AddSymbol(e0, 0);
  d.AddSymbol(e1, 1);
  d.PatternColour();
  store::RedrawBuffers(p);
  return true;
}

// "ExpandCurve2" (and "ExpandCurve", "ExpandCurve1" from journals): the cut
// is the curve just drawn in the ChainBuffer.
// Whether e lies in the current piece's symbol section.
bool InSymbols(const Spread& d, int16_t e) {
  const ElementStore& s = d.s;
  int16_t start = store::SectionEnd(s, d.h, 3);
  if (start == 0) start = store::SectionEnd(s, d.h, 2);
  if (start == 0) start = d.Last();
  const int16_t end = store::SectionEnd(s, d.h, 4);
  int16_t v = start;
  for (int n = 0; v != end && n < kRingLength; ++n) {
    v = s.ElemNext[v];
    if (v == e) return true;
  }
  return false;
}

// The symbol picked at step 1 as the cut curve: its first vertex and its
// control points (the generated points, third value 1, left out) into the
// ChainBuffer, the ends fixed. Returns its first vertex, 0 for none.
int16_t LoadSymbolCut(Spread& d) {
  ElementStore& s = d.s;
  int16_t e = d.Control(1);
  const int16_t end = store::SectionEnd(s, d.h, 4);
  if (e == 0 || end == 0 || s.ElemType[e] != store::ElemSymbolVertex || !InSymbols(d, e)) return 0;
  for (int n = 0; n < kRingLength && s.ElemType[e] == store::ElemSymbolVertex && s.ElemValue[e] != 0; ++n)
    e = s.ElemPrev[e];
  if (s.ElemType[e] != store::ElemSymbolVertex) return 0;
  store::ClearChainBuffer(d.p);
  store::ChainBuffer& chain = d.p.work.Chain;
  const auto put = [&](int16_t v, int16_t pen, int16_t sectionEnd) {
    if (chain.Count >= store::kWorkBufferSize) return;
    ++chain.Count;
    chain.X[chain.Count] = chain.OldX[chain.Count] = s.ElemX[v];
    chain.Y[chain.Count] = chain.OldY[chain.Count] = s.ElemY[v];
    chain.PenFlag[chain.Count] = pen, chain.SectionEnd[chain.Count] = sectionEnd;
  };
  put(e, 0, 1);
  for (int16_t v = e; v != end && chain.Count < store::kWorkBufferSize;) {
    v = s.ElemNext[v];
    if (s.ElemType[v] != store::ElemSymbolVertex || s.ElemValue[v] == 0) break;
    if (s.ElemValue[v] == 1) continue;
    put(v, 1, static_cast<int16_t>(static_cast<int>(s.ElemValue[v]) % 2 == 1 ? 0 : 1));
  }
  chain.Fixed[1] = 1;
  chain.Fixed[chain.Count] = 1;
  return e;
}

// The picked symbol, the cut it gave, goes.
void DeleteSymbolCut(Spread& d, int16_t first) {
  ElementStore& s = d.s;
  std::vector<int16_t> run{first};
  const int16_t end = store::SectionEnd(s, d.h, 4);
  for (int16_t v = first; v != end && run.size() < static_cast<size_t>(kRingLength);) {
    v = s.ElemNext[v];
    if (s.ElemType[v] != store::ElemSymbolVertex || s.ElemValue[v] == 0) break;
    run.push_back(v);
  }
  for (const int16_t v : run) d.log.Delete(v);
}

bool ExpandCurve(Spread& d) {
  Program& p = d.p;
  store::ChainBuffer& chain = p.work.Chain;
  if (p.command.ReplayState[1] == 0) {
    int16_t none = 0;
    store::DrawHighlightMarkers(p, chain.Count, none, p.outline.Count, none, p.work.Aux.Count, none);
  }
  const bool curve2 = d.verb == "ExpandCurve2", symbol = d.verb == "ExpandSymbol";
  const float a0 = curve2 ? d.Value(1) : symbol ? d.Value(2) : 0;
  const float a1 = curve2 ? d.Value(2) : symbol ? d.Value(3) : 0;
  const int16_t picked = symbol ? LoadSymbolCut(d) : 0;
  if (symbol && picked == 0) return false;
  if (chain.Count < 2) return false;
  const Pt s1{chain.X[1], chain.Y[1]}, s2{chain.X[chain.Count], chain.Y[chain.Count]};
  pieces::CrossOutlineNearEnds(p, d.h, store::ElemOutlineVertex, s1.x, s1.y, s2.x, s2.y);
  if (p.files.GraphFileVersion == 4 || p.crossings.Count < 2) {
    d.SetCL(1, s1), d.SetCL(2, s2);
  } else {
    // The second end found again from its own side, nearest to it.
    const Pt first = d.CL(1);
    pieces::CrossOutlineNearEnds(p, d.h, store::ElemOutlineVertex, s2.x, s2.y, s1.x, s1.y);
    const Pt second = p.crossings.Count >= 2 ? d.CL(1) : s2;
    d.SetCL(1, first), d.SetCL(2, second);
    const auto near = [](Pt a, Pt b) {
      return geomutil::FixHundredths(a.x - b.x) == 0 && geomutil::FixHundredths(a.y - b.y) == 0;
    };
    if (curve2 && near(first, s1)) d.SetCL(1, s1);
    if (curve2 && near(second, s2)) d.SetCL(2, s2);
  }
  if (!SnapCutEnds(d)) return false;
  if (a0 == 0 && a1 == 0) return Unbuildable(d);
  EraseDartPiece(p);
  SpreadPieceAlongCut(d, a0, a1, true);
  store::AuxPointBuffer& aux = p.work.Aux;
  if (d.s.FreeElementCount - 2 * static_cast<int32_t>(aux.Count) < store::kFreeCountFloor) {
    PlayBackChanges(d);
    words::ShowMessage(p, store::kMsgStoreFull);
    return false;
  }
  d.HatchColour();
  for (int pass = 0; pass < 2; ++pass)
    for (int j = 1; j <= aux.Count; ++j) {
      Pt q{aux.X[j], aux.Y[j]};
      if (pass == 1) q = d.Rigid(q);
      d.AddSymbol(q, j == 1 ? 0.0f : 1.0f);
    }
  d.PatternColour();
  if (symbol) DeleteSymbolCut(d, picked);
  if (curve2 && p.command.MacroLayer >= 7) {
    // The curve's command and lines; a write that fails takes them off
    // again and plays the spread back, so that the journal never holds the
    // command without its curve nor the piece a change the journal lacks.
    const std::uintmax_t before = store::LayerJournalLength(p);
    try {
      store::AppendJournalLines(p, store::kLayerJournalFile,
                                {store::JournalLine().Int(-102).Str(p.drafting.PendingCurveCommand).text()});
      store::CopyMacroRenumbered(p);
    } catch (const vb::Error& e) {
      if (e.number != vb::kErrFileNotFound) {
        words::ShowMessage(p, words::kMsgPreparedError, e.description);
        store::CutLayerJournal(p, before);
        p.command.MacroLayer = 0;
        PlayBackChanges(d);
        return false;
      }
    }
  }
  int16_t erase = 0, none = 0, none2 = 0;
  store::DrawHighlightMarkers(p, chain.Count, erase, 0, none, aux.Count, none2);
  store::ClearChainBuffer(p);
  store::ClearAuxPointBuffer(p);
  store::RedrawBuffers(p);
  return true;
}

// ---- Several cuts -----------------------------------------------------------------

void ErasePreviewChain(Program& p) {
  int16_t a = 0, b = 0;
  store::DrawBufferChain(p, p.redraw.PolylineBufferA.Count, a, 0, b);
  p.redraw.PolylineBufferA.Count = 0;
}

// The cuts laid, then spread from the last back to the first, each carrying
// the marks of those already spread; tau collects the half turns.
bool SpreadEveryLine(Spread& d, float a0, float a1, float* tau) {
  Program& p = d.p;
  EraseDartPiece(p);
  store::AuxPointBuffer& aux = p.work.Aux;
  aux.Count = 0;
  const drafting::OutlineBuffer& lines = p.redraw.PolylineBufferA;
  for (int i = lines.Count / 2; i >= 1; --i) {
    d.SetCL(1, {lines.X[2 * i - 1], lines.Y[2 * i - 1]});
    d.SetCL(2, {lines.X[2 * i], lines.Y[2 * i]});
    if (!SnapCutEnds(d)) return Undo(d);
    SpreadPieceAlongCut(d, a0, a1);
    if (tau) *tau -= d.delta;
    for (int j = 1; j <= aux.Count; ++j) {
      const Pt q = d.Rigid({aux.X[j], aux.Y[j]});
      aux.X[j] = q.x, aux.Y[j] = q.y;
    }
    for (const Pt q : {d.CL(1), d.CL(2), d.e0, d.e1}) {
      ++aux.Count;
      aux.X[aux.Count] = q.x, aux.Y[aux.Count] = q.y;
    }
  }
  d.HatchColour();
  for (int j = 1; j <= aux.Count; ++j) d.AddSymbol({aux.X[j], aux.Y[j]}, j % 2 == 1 ? 0.0f : 1.0f);
  return true;
}

// "ExpandLines", "ExpandLines1", "ExpandLines2".
bool ExpandLines(Spread& d) {
  Program& p = d.p;
  if (p.command.ReplayState[1] == 0) {
    store::RedrawBuffers(p);
    ErasePreviewChain(p);
  }
  const float count = d.Value(3);
  const float a0 = d.Value(6), a1 = d.Value(7);
  const Pt s1 = d.StepPoint(1), s2 = d.StepPoint(2);
  pieces::CrossOutlineNearEnds(p, d.h, store::ElemOutlineVertex, s1.x, s1.y, s2.x, s2.y);
  if (p.crossings.Count < 2) return false;
  if (d.verb == "ExpandLines2") {
    const auto near = [](Pt a, Pt b) {
      return geomutil::FixHundredths(a.x - b.x) == 0 && geomutil::FixHundredths(a.y - b.y) == 0;
    };
    if (near(d.CL(1), s1)) d.SetCL(1, s1);
    if (near(d.CL(2), s2)) d.SetCL(2, s2);
  }
  if (a0 == 0 && a1 == 0) return Unbuildable(d);
  const LineSet set{count, d.Value(4), d.Value(5)};
  switch (LayParallelLines(p, set)) {
    case LaidLines::Missed: return false;
    case LaidLines::Undefined: return Unbuildable(d);
    case LaidLines::Laid: break;
  }
  KeepDartPickNumbers(p, 2);
  if (!SpreadEveryLine(d, a0, a1, nullptr)) return false;
  d.PatternColour();
  store::RedrawBuffers(p);
  ErasePreviewChain(p);
  return true;
}

bool ExpandAverage(Spread& d) {
  Program& p = d.p;
  int16_t c[5] = {};
  for (int i = 1; i <= 4; ++i) {
    c[i] = d.Control(i);
    if (!d.Listed(c[i])) return false;
  }
  const Pt P1 = d.At(d.VertexOf(c[1])), P2 = d.At(d.VertexOf(c[2])), P3 = d.At(d.VertexOf(c[3])),
           P4 = d.At(d.VertexOf(c[4]));
  const float a0 = d.Value(6), a1 = d.Value(7);
  if (a0 == 0 && a1 == 0) return Unbuildable(d);
  const int count = LineCount(d.Value(5));
  if (count == 0) return Unbuildable(d);
  const float parts = static_cast<float>(count) + 1;
  const Pt s1{P1.x + (P2.x - P1.x) / parts, P1.y + (P2.y - P1.y) / parts};
  const Pt s2{P3.x + (P4.x - P3.x) / parts, P3.y + (P4.y - P3.y) / parts};
  p.command.input.StepX[0] = s1.x, p.command.input.StepY[0] = s1.y;
  p.command.input.StepX[1] = s2.x, p.command.input.StepY[1] = s2.y;
  pieces::CrossOutlineNearEnds(p, d.h, store::ElemOutlineVertex, s1.x, s1.y, s2.x, s2.y);
  if (p.crossings.Count < 2) return false;
  const LineSet set{static_cast<float>(count), Dist(P1, P2) / parts, Dist(P3, P4) / parts};
  switch (LayParallelLines(p, set)) {
    case LaidLines::Missed: return false;
    case LaidLines::Undefined: return Unbuildable(d);
    case LaidLines::Laid: break;
  }
  float tau = 0;
  if (!SpreadEveryLine(d, a0, a1, &tau)) return false;
  // The whole piece turned back about P1 by the tilts the spreads gave it.
  float cx = P1.x, cy = P1.y;
  d.t.Rotate(0, cx, cy);
  float cs = std::cos(tau), sn = std::sin(tau);
  d.t.Rotate(1, cs, sn);
  const int16_t end = store::ObjectEnd(d.s, d.h);
  for (auto [e, n] = std::pair<int16_t, int>{d.s.ElemNext[store::ServiceElement(d.s, d.h, 4)], 0}; n < kRingLength;
       e = d.s.ElemNext[e], ++n) {
    float x = d.s.ElemX[e], y = d.s.ElemY[e];
    d.t.Rotate(2, x, y);
    d.log.Move(e, {x, y});
    if (e == end) break;
  }
  d.PatternColour();
  store::RedrawBuffers(p);
  ErasePreviewChain(p);
  return true;
}

// ---- Gather and surplus darts ----------------------------------------------------

// Whether v lies strictly between from and to along the ring.
bool Inside(const Spread& d, int16_t from, int16_t to, int16_t v) {
  for (auto [e, n] = std::pair<int16_t, int>{d.Next(from), 0}; n < kRingLength && e != to; e = d.Next(e), ++n)
    if (e == v) return true;
  return false;
}

bool GatherDart(Spread& d) {
  const Pt pivot = d.StepPoint(4);
  DartFound dart;
  if (!FindDart(d.p, pivot.x, pivot.y, d.Control(5), d.Control(6), dart)) return false;
  int16_t c1 = d.Control(1), c2 = d.Control(2);
  if (!d.Listed(c1) || !d.Listed(c2)) return false;
  d.t.SwapPt(d.List().Count, c1, c2);
  const int16_t V1 = d.VertexOf(c1), V2 = d.VertexOf(c2);
  if (V1 == V2) return Unbuildable(d);
  // The stretch must not hold the dart it closes.
  for (int16_t v : {dart.apex, dart.first, dart.second})
    if (Inside(d, V1, V2, v)) return Unbuildable(d);
  const float n = d.Value(3);
  if (!(n >= 1) || n > kMaxGatherPoints) return Unbuildable(d);
  const int k = n != std::floor(n) ? static_cast<int>(std::floor(n)) : static_cast<int>(n) - 1;
  if (d.s.FreeElementCount - k < store::kFreeCountFloor) {
    words::ShowMessage(d.p, store::kMsgStoreFull);
    return false;
  }
  const Pt P1 = d.At(V1), P2 = d.At(V2);
  KeepDartPickNumbers(d.p, 6);  // a pivot picked on the apex, which goes
  EraseDartPiece(d.p);
  for (auto [e, i] = std::pair<int16_t, int>{d.Next(V1), 0}; i < kRingLength && e != V2; ++i) {
    const int16_t next = d.Next(e);
    d.log.Delete(e);
    e = next;
  }
  float cx = pivot.x, cy = pivot.y;
  d.t.Rotate(0, cx, cy);
  const Pt S{(P2.x - P1.x) / n, (P2.y - P1.y) / n};
  const float delta = dart.angle / n;
  d.NumberingOff();
  d.s.InsertAnchors[1] = V1;
  for (int i = 1; i <= k; ++i) {
    Pt q{P1.x + static_cast<float>(i) * S.x, P1.y + static_cast<float>(i) * S.y};
    float cs = std::cos(static_cast<float>(i) * delta), sn = std::sin(static_cast<float>(i) * delta);
    d.t.Rotate(1, cs, sn);
    d.t.Rotate(2, q.x, q.y);
    d.AddOutline(q, kCurvePen);
  }
  d.NumberingBack();
  d.s.InsertAnchors[1] = 0;
  CloseDartFrom(d.p, pivot.x, pivot.y, d.Prev(V2), dart);
  return true;
}

bool SurplusDart(Spread& d) {
  Program& p = d.p;
  int16_t c1 = d.Control(1), c2 = d.Control(2);
  if (!d.Listed(c1) || !d.Listed(c2)) return false;
  d.t.SwapPt(d.List().Count, c1, c2);
  const int16_t V1 = d.VertexOf(c1), V2 = d.VertexOf(c2);
  if (V1 == V2) return Unbuildable(d);
  std::vector<int16_t> cuts;
  for (auto [e, n] = std::pair<int16_t, int>{d.Next(V1), 0}; n < kRingLength && e != V2; e = d.Next(e), ++n) cuts.push_back(e);
  const int32_t needed = 2 * (static_cast<int32_t>(cuts.size()) + kSurplusPoints);
  if (d.s.FreeElementCount - needed < store::kFreeCountFloor) {
    words::ShowMessage(p, store::kMsgStoreFull);
    return false;
  }
  KeepDartPickNumbers(p, 2);
  if (cuts.empty()) {
    const Pt a = d.At(V1), b = d.At(V2);
    d.NumberingOff();
    d.s.InsertAnchors[1] = V1;
    for (int i = 1; i <= kSurplusPoints; ++i) {
      const float f = static_cast<float>(i) / (kSurplusPoints + 1);
      cuts.push_back(d.AddOutline({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f}, kCurvePen));
    }
    d.s.InsertAnchors[1] = 0;
    d.NumberingBack();
  }
  EraseDartPiece(p);
  const float share = -d.Value(3) / static_cast<float>(cuts.size());
  for (const int16_t v : cuts) {
    const Pt at = d.At(v), next = d.At(d.Next(v));
    float g = 0;
    d.t.Angles(at.x, at.y, next.x, next.y, g);
    const float r = (g + 90) * kDegreesToRadians;
    const Pt q{at.x + 10 * std::cos(r), at.y + 10 * std::sin(r)};
    pieces::CrossOutlineNearEnds(p, d.h, store::ElemOutlineVertex, at.x, at.y, q.x, q.y);
    if (p.crossings.Count < 2) return Undo(d);
    Pt found;
    const int16_t far = d.Snap(d.CL(2), found);
    if (far == 0 || far == v) return Undo(d);
    d.leg1 = v, d.leg2 = far;
    d.SetCL(1, at), d.SetCL(2, found);
    SpreadPieceAlongCut(d, share, 0);
  }
  d.PatternColour();
  store::RedrawBuffers(p);
  ErasePreviewChain(p);
  return true;
}

constexpr std::string_view kSpreadVerbs[] = {"ExpandCurve", "ExpandCurve1", "ExpandCurve2", "ExpandSymbol",
                                             "ExpandWidth",  "ExpandHigh",   "ExpandLine",   "ExpandLine1",
                                             "ExpandLine2",  "ExpandLines",  "ExpandLines1", "ExpandLines2",
                                             "ExpandAverage", "GatherDart",  "SurplusDart"};

}  // namespace

bool IsSpreadVerb(std::string_view verb) {
  return std::find(std::begin(kSpreadVerbs), std::end(kSpreadVerbs), verb) != std::end(kSpreadVerbs) ||
         IsPleatVerb(verb);
}

int32_t SpreadElementsNeeded(const Program& p, std::string_view verb) {
  const auto lines = [&](int step) { return LineCount(p.command.input.StepValue[static_cast<size_t>(step - 1)]) * 8; };
  if (verb == "ExpandWidth" || verb == "ExpandHigh") return 8;
  if (verb == "ExpandLines" || verb == "ExpandLines1" || verb == "ExpandLines2") return lines(3);
  if (verb == "ExpandAverage") return lines(5);
  if (verb == "GatherDart" || verb == "SurplusDart") return 0;  // counted once the stretch is known
  return 8;
}

bool RunSpreadVerb(Program& p, std::string_view verb) {
  if (IsPleatVerb(verb)) return RunPleatVerb(p, verb);
  Spread d(p, verb);
  bool done = false;
  if (verb == "ExpandWidth" || verb == "ExpandHigh") done = ExpandWidthOrHigh(d, verb == "ExpandHigh");
  else if (verb == "ExpandLine" || verb == "ExpandLine1" || verb == "ExpandLine2") done = ExpandLine(d);
  else if (verb == "ExpandLines" || verb == "ExpandLines1" || verb == "ExpandLines2") done = ExpandLines(d);
  else if (verb == "ExpandAverage") done = ExpandAverage(d);
  else if (verb == "ExpandCurve" || verb == "ExpandCurve1" || verb == "ExpandCurve2" || verb == "ExpandSymbol")
    done = ExpandCurve(d);
  else if (verb == "GatherDart") done = GatherDart(d);
  else if (verb == "SurplusDart") done = SurplusDart(d);
  // A refused replay leaves no laid lines behind for the next redraw; live,
  // clearing the command takes the previews off.
  if (!done && Replaying(p)) p.redraw.PolylineBufferA.Count = 0;
  return done;
}

}  // namespace tamsu::darts
