// cad/geomutil: the live snap and the shared line helpers (mouse_pick.h).

#include "cad/geomutil/mouse_pick.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cad/geomutil/numeric.h"
#include "cad/geomutil/pick_geometry.h"
#include "cad/geomutil/pick_runs.h"
#include "cad/program.h"

namespace tamsu::geomutil {

namespace {

using namespace tamsu::store;

constexpr float kHoverReachPixels = 8;

// SnapKindWords entries (1-based) that name a target, by element type; 0 none.
int SnapWordOfType(int16_t t) {
  switch (t) {
    case ElemPoint: return 1;
    case ElemEasySegmentVertex: return 2;
    case ElemEasyCurveVertex: return 4;
    case ElemCircle: return 5;
    case ElemOutlineVertex: return 6;
    case ElemSeamVertex: return 7;
    case ElemSymbolVertex: return 8;
    case ElemNotchVertex: return 9;
    case ElemPieceTextVertex: return 10;
    default: return 0;
  }
}
constexpr int kWordMidpoint = 3;
constexpr int kWordIntersectionEnd = 15;
// The word of an element in an intersection text.
int IntersectionWordOfType(int16_t t) {
  switch (t) {
    case ElemInfiniteLine: return 11;
    case ElemEasySegmentVertex: return 12;
    case ElemCircle: return 13;
    case ElemOutlineVertex: return 14;
    default: return 0;
  }
}

bool IsHoverLine(int16_t t) { return t == ElemInfiniteLine || t == ElemEasySegmentVertex || t == ElemOutlineVertex; }

struct Candidate {
  int16_t el = 0, obj = 0;
};

// One hover search. Pass 0 points, 1 lines, 2 a segment's midpoint.
struct Hover {
  Program& p;
  const ElementStore& s;  // read only: a write would mark the coordinates changed
  float cx, cy;
  float best1, best2;
  int pass = 0;
  Candidate best, second;
  int16_t obj = 0;
  std::vector<int32_t> candidates{};  // the block being tested, positions in the layer's runs
  std::vector<int32_t> nearObjects{};  // the objects near the cursor, by index in the runs
  std::vector<int32_t> secondPass{};  // what the first pass listed for the second
  bool secondPassReady = false;
  // Every walk of one hover, over its passes, draws on one budget: a damaged
  // ring (a cycle, an end never met) costs one bounded pass, not one per object.
  int32_t steps = 1 << 18;
  bool Step() { return --steps >= 0; }

  std::string Word(int k) const {
    return k >= 1 && k <= shell::kSnapKindWords ? p.shell.SnapKindWords[static_cast<size_t>(k - 1)] : std::string{};
  }

  void Accept(float d, int16_t e) {
    const Candidate c{e, obj};
    if (d < best1) {
      if (pass == 1) second = best;
      if (pass == 2) second = c;
      best = c;
      best2 = best1;
      best1 = d;
    } else if (d < best2) {
      if (pass == 0 && !(best.el == second.el && best.obj == second.obj)) second = c;
      if (pass == 1) second = c;
      best2 = d;
    }
  }
  void PointTest(float x, float y, int16_t e) {
    if (std::fabs(x - cx) > best2 || std::fabs(y - cy) > best2) return;
    Accept(VectorLength(x - cx, y - cy), e);
  }
  void CircleTest(int16_t e) {
    Accept(std::fabs(VectorLength(s.ElemX[e] - cx, s.ElemY[e] - cy) - s.ElemValue[e]), e);
  }
  void LineTest(int16_t e) {
    const float a = s.ElemX[e], b = s.ElemY[e], c = s.ElemValue[e];
    const float n = VectorLength(a, b);
    if (n == 0) return;
    Accept(std::fabs(a * cx + b * cy - c) / n, e);
  }
  void SegmentTest(int16_t e, int16_t last) {
    if (e == last) return;
    const int16_t n = s.ElemNext[e];
    if (s.ElemValue[n] == 0 || s.ElemType[n] != s.ElemType[e]) return;
    float d, fx, fy;
    if (!pick_geometry::SegmentFoot(s.ElemX[e], s.ElemY[e], s.ElemX[n], s.ElemY[n], cx, cy, best1, best2, d, fx,
                                    fy))
      return;
    Accept(d, e);
    if (d == best1) {
      p.pick.SegmentFootX = fx;
      p.pick.SegmentFootY = fy;
    }
  }

  void ScanPoints() {
    const LayerTable& L = p.layers;
    const int16_t layer = L.CurrentLayer;
    if (L.LayerPointFirst[layer] == 0) return;
    const int16_t last = L.LayerPointLast[layer];
    int16_t e = L.LayerPointFirst[layer];
    if (s.ClearedLastPoint != 0) {
      if (s.ClearedLastPoint == last) return;
      e = s.ElemNext[s.ClearedLastPoint];
    }
    obj = 0;
    if (s.ClearedLastPoint != 0) {
      PointWalk(e, last);
      return;
    }
    const LayerPickRuns* r = LayerRuns(p.store, L, layer);
    if (r == nullptr) {
      PointWalk(e, last);
      return;
    }
    // The runs: only the elements the tests could still accept (pick_runs.h).
    // The thresholds carry over from the first pass to the second and only
    // shrink, so the first pass lists what either pass could accept, and the
    // second tests that list again instead of scanning the runs once more.
    if (pass != 0 && secondPassReady) {
      for (const int32_t i : secondPass) PointElement(r->PointIds[static_cast<size_t>(i)], last);
      return;
    }
    PointRunCursor c;
    const auto count = static_cast<int32_t>(r->PointIds.size());
    secondPass.clear();
    for (int32_t from = 0; from < count; from += kPickBlock) {
      candidates.clear();
      PointCandidates(s, *r, c, std::min(count, from + kPickBlock), kAllPickClasses,
                      kVertexBox | kVertexSegment | kVertexMidpoint, cx, cy, best2, candidates);
      for (const int32_t i : candidates) PointElement(r->PointIds[static_cast<size_t>(i)], last);
      secondPass.insert(secondPass.end(), candidates.begin(), candidates.end());
    }
    secondPassReady = pass == 0;
  }
  void PointWalk(int16_t e, int16_t last) {
    while (Step()) {
      PointElement(e, last);
      if (e == last) break;
      e = s.ElemNext[e];
    }
  }
  void PointElement(int16_t e, int16_t last) {
    const int16_t t = s.ElemType[e];
    if (pass == 0) {
      if (t == ElemPoint || t == ElemEasySegmentVertex) PointTest(s.ElemX[e], s.ElemY[e], e);
      if (t == ElemEasyCurveVertex && s.ElemValue[e] != 1.0f) PointTest(s.ElemX[e], s.ElemY[e], e);
      if (t == ElemCircle) CircleTest(e);
    } else {
      if (t == ElemInfiniteLine) LineTest(e);
      if (t == ElemEasySegmentVertex) SegmentTest(e, last);
    }
    if (e == last) return;
    const int16_t n = s.ElemNext[e];
    if (pass == 0 && t == ElemEasySegmentVertex && s.ElemType[n] == ElemEasySegmentVertex && s.ElemValue[n] != 0) {
      // A drawn easy segment: its midpoint, the later vertex standing for it.
      pass = 2;
      PointTest((s.ElemX[e] + s.ElemX[n]) / 2, (s.ElemY[e] + s.ElemY[n]) / 2, n);
      pass = 0;
    }
  }

  void ScanPieces() {
    const LayerTable& L = p.layers;
    const int16_t layer = L.CurrentLayer;
    if (L.LayerObjectFirst[layer] == 0) return;
    const LayerPickRuns* r = s.ClearedObject == 0 ? LayerRuns(p.store, L, layer) : nullptr;
    if (r == nullptr) {
      PieceWalk(s.ClearedObject != 0 ? s.ClearedObject : L.LayerObjectFirst[layer]);
      return;
    }
    // Over the grid, only the objects whose boxes come near; those before
    // the first whose run no longer holds, as the walk of every object does.
    if (ObjectsNear(*r, s.CurrentObject, cx, cy, best2, nearObjects)) {
      const size_t changed = FirstObjectChanged(s, *r);
      for (const int32_t j : nearObjects) {
        if (static_cast<size_t>(j) >= changed) break;
        ScanRunObject(*r, r->Objects[static_cast<size_t>(j)]);
      }
      if (changed < r->Objects.size()) {
        const int16_t h = r->Objects[changed].Header;
        DropLayerRuns(p.store, layer);
        PieceWalk(h);
      }
      return;
    }
    for (const PickObjectRun& o : r->Objects) {
      if (!ObjectRunHolds(s, o)) {  // its kind or end changed under the runs: along the ring from here
        DropLayerRuns(p.store, layer);
        PieceWalk(o.Header);
        return;
      }
      ScanRunObject(*r, o);
    }
  }
  void ScanRunObject(const LayerPickRuns& r, const PickObjectRun& o) {
    if (o.Kind != KindPiece && o.Kind != KindDigitizedPiece) return;
    if (!PieceInReach(o.Header)) return;
    const int16_t end = ObjectEnd(s, o.Header);
    obj = o.Header;
    candidates.clear();
    // Every test here is a point's or a segment's, so the boxes cover an
    // object of any vertex kinds.
    ObjectCandidates(s, r, o, cx, cy, best2, candidates);
    for (const int32_t i : candidates) PieceElement(r.ObjectIds[static_cast<size_t>(i)], end);
  }
  // The pieces from h to the layer's last, along the ring.
  void PieceWalk(int16_t h) {
    const LayerTable& L = p.layers;
    const int16_t layer = L.CurrentLayer;
    while (Step()) {
      const int16_t kind = s.ElemType[h];
      if (kind == KindPiece || kind == KindDigitizedPiece) ScanPiece(h);
      if (h == L.LayerObjectLast[layer]) break;
      h = NextObjectHeader(s, h);
    }
  }
  bool PieceInReach(int16_t h) const {
    const int16_t s1 = s.ElemNext[h];
    return h == s.CurrentObject || (cx + best2 >= s.ElemX[h] && s.ElemY[h] + best2 >= cx &&
                                    cy + best2 >= s.ElemX[s1] && s.ElemY[s1] + best2 >= cy);
  }
  void ScanPiece(int16_t h) {
    if (!PieceInReach(h)) return;
    const int16_t end = ObjectEnd(s, h);
    int16_t e = ServiceElement(s, h, 4);
    obj = h;
    while (e != end && Step()) {
      e = s.ElemNext[e];
      PieceElement(e, end);
    }
  }
  void PieceElement(int16_t e, int16_t end) {
    const int16_t t = s.ElemType[e];
    if (pass == 0) {
      const bool target = t == ElemOutlineVertex || t == ElemSeamVertex || t == ElemSymbolVertex ||
                          t == ElemNotchVertex || (t == ElemPieceTextVertex && s.ElemValue[e] > 0);
      if (target && s.ElemNumber[e] != 0) PointTest(s.ElemX[e], s.ElemY[e], e);
    } else if (t == ElemOutlineVertex) {
      SegmentTest(e, end);
    }
  }

  // The crossing of the best and the second into the step's entry; false
  // when they do not cross.
  bool Intersection(command::StepInputBuffer& in, size_t i, std::string& text) {
    Candidate e1 = best, e2 = second;
    const int16_t t1 = s.ElemType[e1.el], t2 = s.ElemType[e2.el];
    if (t1 == ElemOutlineVertex && t2 == ElemOutlineVertex) return false;
    float a1 = 0, b1 = 0, c1 = 0, a2 = 0, b2 = 0, c2 = 0;
    ElementLineCoefficients(p, e1.el, a1, b1, c1);
    ElementLineCoefficients(p, e2.el, a2, b2, c2);
    vorlix::Tools& tools = *p.tools;
    int16_t ch = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const bool line1 = IsHoverLine(t1), line2 = IsHoverLine(t2);
    if (line1) {
      if (line2)
        tools.LnLn(a1, b1, c1, a2, b2, c2, ch, x1, y1);
      else
        tools.LnCir(a1, b1, c1, a2, b2, c2, ch, x1, y1, x2, y2);
    } else {
      tools.Swap(a1, a2);
      tools.Swap(b1, b2);
      tools.Swap(c1, c2);
      if (line2)
        tools.LnCir(a1, b1, c1, a2, b2, c2, ch, x1, y1, x2, y2);
      else
        tools.CirCir(a1, b1, c1, a2, b2, c2, ch, x1, y1, x2, y2);
    }
    if (ch == 2) {
      const double dx1 = x1 - cx, dy1 = y1 - cy, dx2 = x2 - cx, dy2 = y2 - cy;
      if (dx1 * dx1 + dy1 * dy1 > dx2 * dx2 + dy2 * dy2) {
        tools.Swap(x1, x2);
        tools.Swap(y1, y2);
      }
    }
    if (ch == 0) return false;
    if (e1.obj == 0 && e2.obj != 0) std::swap(e1, e2);  // an object's element comes first
    in.StepPickLayer[i] = p.layers.CurrentLayer;
    in.StepPickObject[i] = e1.obj;
    in.StepPickElement[i] = e1.el;
    in.StepPickNumber[i] = s.ElemNumber[e1.el];
    in.StepPickObject2[i] = e2.obj;
    in.StepPickElement2[i] = e2.el;
    in.StepPickNumber2[i] = s.ElemNumber[e2.el];
    in.StepX[i] = x1;
    in.StepY[i] = y1;
    text = Word(IntersectionWordOfType(s.ElemType[e1.el])) + ", " + Word(IntersectionWordOfType(s.ElemType[e2.el])) +
           " " + Word(kWordIntersectionEnd);
    return true;
  }
};

}  // namespace

void HandleMousePick(Program& p) {
  if (p.command.ReplayState[1] > 0) return;
  const int16_t step = p.command.record.CurrentStep;
  if (step < 1 || step > command::kMaxSteps) return;
  const auto i = static_cast<size_t>(step - 1);
  auto& in = p.command.input;
  const ElementStore& s = p.store;  // read only, as the hover's own
  const float reach = kHoverReachPixels * p.drawing.PickSize;
  Hover h{p, s, p.shell.CursorX, p.shell.CursorY, reach, reach, 0, {}, {}, 0};

  h.ScanPoints();
  h.ScanPieces();

  std::string text;
  in.StepPickLayer[i] = h.best.el != 0 ? p.layers.CurrentLayer : 0;
  in.StepPickObject[i] = h.best.obj;
  in.StepPickElement[i] = h.best.el;
  in.StepPickNumber[i] = s.ElemNumber[h.best.el];
  in.StepPickObject2[i] = in.StepPickElement2[i] = in.StepPickNumber2[i] = 0;
  if (h.best.el != 0) {
    const int16_t b = h.best.el;
    if (s.ElemType[b] == ElemEasySegmentVertex && b == h.second.el && h.best.obj == h.second.obj) {
      const int16_t first = s.ElemPrev[b];
      in.StepPickElement[i] = in.StepPickElement2[i] = first;
      in.StepX[i] = (s.ElemX[first] + s.ElemX[b]) / 2;
      in.StepY[i] = (s.ElemY[first] + s.ElemY[b]) / 2;
      text = h.Word(kWordMidpoint);
    } else {
      in.StepX[i] = s.ElemX[b];
      in.StepY[i] = s.ElemY[b];
      text = h.Word(SnapWordOfType(s.ElemType[b]));
    }
  }

  // Circles stay in the race for a crossing; a line must beat every point target.
  if (s.ElemType[h.best.el] != ElemCircle) h.best = {};
  if (s.ElemType[h.second.el] != ElemCircle) h.second = {};
  h.pass = 1;
  h.ScanPoints();
  h.ScanPieces();
  if (h.best.el != 0 && h.second.el != 0) h.Intersection(in, i, text);

  if (p.shell.MessToolbarMode == 22 && p.shell.InfoPanels[0] != text) p.shell.InfoPanels[0] = text;
}

void AdoptTiePick(Program& p, int16_t n) {
  if (n < 1 || n > command::kMaxSteps) return;
  auto& in = p.command.input;
  const auto i = static_cast<size_t>(n - 1);
  const int16_t tiePat = in.StepPickObject3[i], tiePt = in.StepPickElement3[i];
  if (tiePt == 0 || tiePat == 0) return;
  if (tiePt == in.StepPickElement[i] && tiePat == in.StepPickObject[i]) return;
  const ElementStore& s = p.store;
  const int16_t pt1 = in.StepPickElement[i];
  if (FixTenThousandths(VectorLength(s.ElemX[pt1] - s.ElemX[tiePt], s.ElemY[pt1] - s.ElemY[tiePt])) == 0) {
    in.StepPickObject2[i] = tiePat;
    in.StepPickElement2[i] = tiePt;
  }
}

void ElementLineCoefficients(const Program& p, int16_t e, float& a, float& b, float& c) {
  if (e == 0) return;
  const ElementStore& s = p.store;
  switch (s.ElemType[e]) {
    case ElemEasySegmentVertex:
    case ElemEasyCurveVertex:
    case ElemMoldVertex:
    case ElemOutlineVertex:
    case ElemCurveVertex:
    case ElemSeamVertex:
    case ElemNotchVertex: {
      const int16_t n = s.ElemNext[e];
      const float dy = s.ElemY[e] - s.ElemY[n];
      const float dx = s.ElemX[n] - s.ElemX[e];
      const float len = VectorLength(dy, dx);
      if (len == 0) return;
      a = dy / len;
      b = dx / len;
      c = a * s.ElemX[e] + b * s.ElemY[e];
      return;
    }
    default:
      a = s.ElemX[e];
      b = s.ElemY[e];
      c = s.ElemValue[e];
  }
}

void LineThroughTwoPoints(float x1, float y1, float x2, float y2, float& a, float& b, float& c) {
  const float len = VectorLength(y2 - y1, x1 - x2);
  if (len == 0) return;
  a = (y2 - y1) / len;
  b = (x1 - x2) / len;
  c = a * x2 + b * y2;
}

}  // namespace tamsu::geomutil
