// cad/drafting: the easy segment and easy curve branches of
// RunGeoPatCommand (easy_segments.h).
#include "cad/drafting/easy_segments.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "cad/drafting/construction.h"
#include "cad/drafting/executor_frame.h"
#include "cad/geomutil/mouse_pick.h"
#include "cad/geomutil/numeric.h"
#include "cad/program.h"
#include "cad/grading/grading_state.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/draw_elements.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/redraw.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "geometry/tools.h"

namespace tamsu::drafting {

namespace {

using store::ElemEasyCurveVertex;
using store::ElemEasySegmentVertex;

constexpr float kDeg = 0.017453292519943278f;

// ---- Shared -----------------------------------------------------------------------

void Segment(Program& p, Point2 a, Point2 b) {
  MakePoint(p, ElemEasySegmentVertex, a.x, a.y, 0);
  MakePoint(p, ElemEasySegmentVertex, b.x, b.y, 1);
}

bool Pending(FinalElement& f, Point2 q) {
  f.x = q.x, f.y = q.y, f.value = 1;
  return true;
}

// The line of element e, (a, b) of length 1; false with message 147 when
// e is a segment of no length, which has no line.
bool PickedLine(Program& p, int16_t e, Coefficients& k) {
  k = {0, 0, 0};
  geomutil::ElementLineCoefficients(p, e, k.a, k.b, k.c);
  if (k.a == 0 && k.b == 0) {
    words::ShowMessage(p, kMsgNoLine);
    return false;
  }
  return true;
}

Point2 Foot(const Coefficients& k, Point2 pt) {
  const float c2 = -k.b * pt.x + k.a * pt.y, n = k.a * k.a + k.b * k.b;
  return {(k.a * k.c - k.b * c2) / n, (k.a * c2 + k.b * k.c) / n};
}

Point2 Along(Point2 a, float angleDeg, float length) {
  const float t = angleDeg * kDeg;
  return {a.x + length * std::cos(t), a.y + length * std::sin(t)};
}

Point2 Position(const Program& p, int16_t e) { return {p.store.ElemX[e], p.store.ElemY[e]}; }

float Squared(Point2 a, Point2 b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

int16_t Decided(const Program& p, int k = 1) { return p.drafting.MacroParameters[static_cast<size_t>(k - 1)]; }

// ---- The easy segments ------------------------------------------------------------
// A verb leaves the end Q of a segment from step 1's point pending in f, or
// makes its segments itself and clears f.pending.

bool PtPtEsSg(Program& p, FinalElement& f) { return Pending(f, StepPoint(p, 2)); }

bool PtPtDist(Program& p, FinalElement& f) {
  const Point2 p1 = StepPoint(p, 1);
  return Pending(f, Along(p1, Direction(p, p1, StepPoint(p, 2)), StepValue(p, 3)));
}

bool HrznVrtcEsSg(Program& p, FinalElement& f) {
  const Point2 p1 = StepPoint(p, 1), p2 = StepPoint(p, 2);
  const bool vertical = std::fabs(p1.y - p2.y) >= std::fabs(p1.x - p2.x);
  return Pending(f, vertical ? Point2{p1.x, p2.y} : Point2{p2.x, p1.y});
}

bool HrznVrtcDist(Program& p, FinalElement& f) {
  const Point2 p1 = StepPoint(p, 1), p2 = StepPoint(p, 2);
  if (!Replaying(p)) {
    const float dx = std::fabs(p1.x - p2.x), dy = std::fabs(p1.y - p2.y);
    const int16_t q = dy >= dx ? (p1.y >= p2.y ? 4 : 2) : (p1.x >= p2.x ? 3 : 1);
    if (!KeepMacroParameters(p, -11, {q})) return false;
  }
  const float l = StepValue(p, 3);
  switch (Decided(p)) {
    case 1: return Pending(f, {p1.x + l, p1.y});
    case 2: return Pending(f, {p1.x, p1.y + l});
    case 3: return Pending(f, {p1.x - l, p1.y});
    default: return Pending(f, {p1.x, p1.y - l});
  }
}

void Rectangle(Program& p, Point2 a, Point2 c) {
  const Point2 b{c.x, a.y}, d{a.x, c.y};
  Segment(p, a, b);
  Segment(p, b, c);
  Segment(p, c, d);
  Segment(p, d, a);
}

bool RectangleEsSg(Program& p, FinalElement& f) {
  Rectangle(p, StepPoint(p, 1), StepPoint(p, 2));
  f.pending = false;
  return true;
}

// The far corner of the rectangle of RectangleDist, HalfRectXY, HalfRectYX;
// false when its record could not be journaled.
bool QuadrantCorner(Program& p, Point2& corner) {
  const Point2 p1 = StepPoint(p, 1), p2 = StepPoint(p, 2);
  if (!Replaying(p)) {
    const int16_t q = p1.y < p2.y ? (p1.x < p2.x ? 1 : 2) : (p1.x < p2.x ? 4 : 3);
    if (!KeepMacroParameters(p, -11, {q})) return false;
  }
  const int16_t q = Decided(p);
  const float w = StepValue(p, 3), h = StepValue(p, 4);
  corner = {q == 1 || q == 4 ? p1.x + w : p1.x - w, q == 1 || q == 2 ? p1.y + h : p1.y - h};
  return true;
}

bool RectangleDist(Program& p, FinalElement& f) {
  Point2 c;
  if (!QuadrantCorner(p, c)) return false;
  Rectangle(p, StepPoint(p, 1), c);
  f.pending = false;
  return true;
}

bool HalfRectXY(Program& p, FinalElement& f) {
  const Point2 a = StepPoint(p, 1);
  Point2 c;
  if (!QuadrantCorner(p, c)) return false;
  Segment(p, a, {c.x, a.y});
  Segment(p, {c.x, a.y}, c);
  f.pending = false;
  return true;
}

bool HalfRectYX(Program& p, FinalElement& f) {
  const Point2 a = StepPoint(p, 1);
  Point2 c;
  if (!QuadrantCorner(p, c)) return false;
  Segment(p, a, {a.x, c.y});
  Segment(p, {a.x, c.y}, c);
  f.pending = false;
  return true;
}

bool AngHypEsSg(Program& p, FinalElement& f) {
  const Point2 p1 = StepPoint(p, 1), p2 = StepPoint(p, 2);
  const float a1 = Direction(p, p1, p2);
  if (!Replaying(p)) {
    float d = Direction(p, p1, StepPoint(p, 3)) - a1;
    if (d < -180) d += 360;
    if (d > 180) d -= 360;
    if (!KeepMacroParameters(p, -11, {Sign(d)})) return false;
  }
  const float t = a1 * kDeg + static_cast<float>(Decided(p)) * StepValue(p, 4) * p.settings.AngleFactor;
  float l = StepValue(p, 5);
  if (l == 0) {
    l = geomutil::VectorLength(p1.x - p2.x, p1.y - p2.y);
    p.command.input.StepValue[4] = l;  // the journal records the length taken
  }
  return Pending(f, {p1.x + l * std::cos(t), p1.y + l * std::sin(t)});
}

// The segment picked at step 1: its two ends.
struct Picked {
  int16_t f = 0;
  Point2 a, b;
};
// A vertex pick names the vertex snapped to; the segment it ends, when it
// starts none, is the segment meant.
int16_t SegmentOfVertex(const Program& p, int16_t e) {
  const store::ElementStore& s = p.store;
  const int16_t next = s.ElemNext[e], prev = s.ElemPrev[e];
  const bool starts = s.ElemType[next] == ElemEasySegmentVertex && s.ElemValue[next] == 1;
  if (!starts && s.ElemValue[e] == 1 && s.ElemType[prev] == ElemEasySegmentVertex) return prev;
  return e;
}

Picked PickedSegment(const Program& p, int n) {
  Picked s;
  s.f = SegmentOfVertex(p, StepElement(p, n));
  s.a = Position(p, s.f);
  s.b = Position(p, p.store.ElemNext[s.f]);
  return s;
}

Point2 LnLn(Program& p, float a1, float b1, float c1, float a2, float b2, float c2) {
  int16_t ch = 0;
  Point2 r;
  p.tools->LnLn(a1, b1, c1, a2, b2, c2, ch, r.x, r.y);
  return r;
}

bool CpyParaEsSg(Program& p, FinalElement& f) {
  const Picked s = PickedSegment(p, 1);
  Coefficients k;
  if (!PickedLine(p, s.f, k)) return false;
  const Point2 p2 = StepPoint(p, 2);
  const int k180 = static_cast<int>(std::nearbyint(Direction(p, s.a, s.b))) % 180;
  Point2 from, to;
  if (k180 == 0) {
    from = {s.a.x, p2.y}, to = {s.b.x, p2.y};
  } else if (k180 == 90) {
    from = {p2.x, s.a.y}, to = {p2.x, s.b.y};
  } else {
    const float c = k.a * p2.x + k.b * p2.y;
    from = LnLn(p, -k.b, k.a, -k.b * s.a.x + k.a * s.a.y, k.a, k.b, c);
    to = LnLn(p, -k.b, k.a, -k.b * s.b.x + k.a * s.b.y, k.a, k.b, c);
  }
  Segment(p, from, to);
  f.pending = false;
  return true;
}

bool CpyParaDist(Program& p, FinalElement& f) {
  const Picked s = PickedSegment(p, 1);
  Coefficients k;
  if (!PickedLine(p, s.f, k)) return false;
  const Point2 p2 = StepPoint(p, 2);
  if (!Replaying(p) && !KeepMacroParameters(p, -11, {Sign(k.a * p2.x + k.b * p2.y - k.c)})) return false;
  const float c = k.c + static_cast<float>(Decided(p)) * StepValue(p, 3) * geomutil::VectorLength(k.a, k.b);
  Segment(p, LnLn(p, -k.b, k.a, -k.b * s.a.x + k.a * s.a.y, k.a, k.b, c),
          LnLn(p, -k.b, k.a, -k.b * s.b.x + k.a * s.b.y, k.a, k.b, c));
  f.pending = false;
  return true;
}

bool AlongEsSg(Program& p, FinalElement& f) {
  const Picked s = PickedSegment(p, 1);
  Coefficients k;
  if (!PickedLine(p, s.f, k)) return false;
  auto& in = p.command.input;
  in.StepX[0] = s.a.x, in.StepY[0] = s.a.y;
  return Pending(f, Foot(k, StepPoint(p, 2)));
}

bool AlongDist(Program& p, FinalElement& f) {
  Picked s = PickedSegment(p, 1);
  Coefficients k;
  if (!PickedLine(p, s.f, k)) return false;
  auto& in = p.command.input;
  if (!Replaying(p)) {
    const Point2 p1 = StepPoint(p, 1), p2 = StepPoint(p, 2);
    const int16_t e = p1.x != s.a.x || p1.y != s.a.y ? 1 : 0;
    const Point2 from = e ? s.b : s.a, other = e ? s.a : s.b;
    const float d = std::fabs(Direction(p, from, p2) - Direction(p, from, other));
    const int16_t t = d >= 90 && d <= 270 ? -1 : 1;
    if (!KeepMacroParameters(p, -12, {e, t})) return false;
    in.StepX[0] = s.a.x, in.StepY[0] = s.a.y;
  }
  if (Decided(p, 1) != 0) std::swap(s.a, s.b);  // a is the picked end
  Segment(p, s.a, Along(s.a, Direction(p, s.a, s.b), static_cast<float>(Decided(p, 2)) * StepValue(p, 3)));
  f.pending = false;
  return true;
}

bool ToEsSg(Program& p, FinalElement& f) {
  Coefficients k;
  if (!PickedLine(p, StepElement(p, 2), k)) return false;
  return Pending(f, Foot(k, StepPoint(p, 1)));
}

bool ToDist(Program& p, FinalElement& f) {
  Coefficients k;
  if (!PickedLine(p, StepElement(p, 2), k)) return false;
  const Point2 p1 = StepPoint(p, 1);
  return Pending(f, Along(p1, Direction(p, p1, Foot(k, p1)), StepValue(p, 3)));
}

// Of two crossings the one nearer `near` (equal distances: the second),
// decided live and journaled as -11; false when the record could not be.
bool Choose(Program& p, int16_t m, Point2 i1, Point2 i2, Point2 near, Point2& chosen) {
  if (!Replaying(p) &&
      !KeepMacroParameters(p, -11, {static_cast<int16_t>(m == 1 ? 1 : (Squared(i1, near) >= Squared(i2, near) ? 2 : 1))}))
    return false;
  chosen = Decided(p) == 1 ? i1 : i2;
  return true;
}

bool OnDist(Program& p, FinalElement& f) {
  Coefficients k;
  if (!PickedLine(p, StepElement(p, 2), k)) return false;
  const Point2 p1 = StepPoint(p, 1);
  int16_t m = 0;
  Point2 i1, i2;
  p.tools->LnCir(k.a, k.b, k.c, p1.x, p1.y, StepValue(p, 3), m, i1.x, i1.y, i2.x, i2.y);
  if (m == 0) return false;
  Point2 q;
  return Choose(p, m, i1, i2, StepPoint(p, 2), q) && Pending(f, q);
}

bool TwoDist(Program& p, FinalElement& f) {
  const Point2 p1 = StepPoint(p, 1), p2 = StepPoint(p, 2);
  int16_t m = 0;
  Point2 i1, i2;
  if (!(p1.x == p2.x && p1.y == p2.y))
    p.tools->CirCir(p1.x, p1.y, StepValue(p, 4), p2.x, p2.y, StepValue(p, 5), m, i1.x, i1.y, i2.x, i2.y);
  if (m == 0 || StepValue(p, 5) == 0) return false;
  Point2 q;
  if (!Choose(p, m, i1, i2, StepPoint(p, 3), q)) return false;
  Segment(p, p1, q);
  Segment(p, p2, q);
  f.pending = false;
  return true;
}

bool Divide(Program& p, FinalElement& f) {
  const float n = StepValue(p, 1);
  const Picked s = PickedSegment(p, 2);
  if (!(n > 1)) return false;
  const float dx = (s.a.x - s.b.x) / n, dy = (s.a.y - s.b.y) / n;
  MakePoint(p, ElemEasySegmentVertex, s.a.x, s.a.y, 0);
  for (int i = 1; static_cast<float>(i) < n; ++i) {
    const float x = s.a.x - static_cast<float>(i) * dx, y = s.a.y - static_cast<float>(i) * dy;
    MakePoint(p, ElemEasySegmentVertex, x, y, 1);
    MakePoint(p, ElemEasySegmentVertex, x, y, 0);
  }
  MakePoint(p, ElemEasySegmentVertex, s.b.x, s.b.y, 1);
  // The old segment goes after the pieces are made, so that the layer never
  // stands empty in between (an emptied layer starts its journal count anew).
  RemoveEasySegment(p, s.f);
  f.pending = false;
  return true;
}

bool Symmetry(Program& p, FinalElement& f) {
  Coefficients k;
  if (!PickedLine(p, StepElement(p, 1), k)) return false;
  p.tools->Mirror(2, k.a, k.b, k.c, k.c);
  const Picked s = PickedSegment(p, 2);
  Point2 a = s.a, b = s.b, ma, mb;
  p.tools->Mirror(3, a.x, a.y, ma.x, ma.y);
  p.tools->Mirror(3, b.x, b.y, mb.x, mb.y);
  Segment(p, ma, mb);
  f.pending = false;
  return true;
}

bool DelEsSg(Program& p, FinalElement& f) {
  RemoveEasySegment(p, StepElement(p, 1));
  f.pending = false;
  return true;
}

bool ScrAllEsSg(Program& p, FinalElement& f) {
  store::DeletePointsOfType(p, ElemEasySegmentVertex);
  store::RedrawAll(p);
  f.pending = false;
  return true;
}

constexpr VerbRow kSegmentVerbs[] = {
    {"PtPtEsSg", PtPtEsSg},       {"PtPtDist", PtPtDist},         {"HrznVrtcEsSg", HrznVrtcEsSg},
    {"HrznVrtcDist", HrznVrtcDist}, {"RectangleEsSg", RectangleEsSg}, {"RectangleDist", RectangleDist},
    {"HalfRectXY", HalfRectXY},   {"HalfRectYX", HalfRectYX},     {"AngHypEsSg", AngHypEsSg},
    {"CpyParaEsSg", CpyParaEsSg}, {"CpyParaDist", CpyParaDist},   {"AlongEsSg", AlongEsSg},
    {"AlongDist", AlongDist},     {"ToEsSg", ToEsSg},             {"ToDist", ToDist},
    {"OnDist", OnDist},           {"TwoDist", TwoDist},           {"Divide", Divide},
    {"Symmetry", Symmetry},       {"DelEsSg", DelEsSg},           {"ScrAllEsSg", ScrAllEsSg},
};

// ---- The easy curves ---------------------------------------------------------------

using store::ChainBuffer;

Point2 C(const Program& p, int i) { return {p.work.Chain.X[i], p.work.Chain.Y[i]}; }

void SetChainPoint(ChainBuffer& c, int i, Point2 at, bool end) {
  c.X[i] = at.x, c.Y[i] = at.y;
  c.OldX[i] = at.x, c.OldY[i] = at.y;
  c.PenFlag[i] = i > 1 ? 1 : 0;
  c.SectionEnd[i] = end ? 1 : 0;
  c.Fixed[i] = end ? 1 : 0;
}

// Moves the chain points from i on one place up; point i is then free.
void OpenChainAt(ChainBuffer& c, int i) {
  for (int k = c.Count; k >= i; --k) {
    c.X[k + 1] = c.X[k], c.Y[k + 1] = c.Y[k], c.OldX[k + 1] = c.OldX[k], c.OldY[k + 1] = c.OldY[k];
    c.PenFlag[k + 1] = c.PenFlag[k], c.SectionEnd[k + 1] = c.SectionEnd[k], c.Fixed[k + 1] = c.Fixed[k];
  }
  ++c.Count;
}

void CloseChainAt(ChainBuffer& c, int i) {
  for (int k = i; k < c.Count; ++k) {
    c.X[k] = c.X[k + 1], c.Y[k] = c.Y[k + 1], c.OldX[k] = c.OldX[k + 1], c.OldY[k] = c.OldY[k + 1];
    c.PenFlag[k] = c.PenFlag[k + 1], c.SectionEnd[k] = c.SectionEnd[k + 1], c.Fixed[k] = c.Fixed[k + 1];
  }
  --c.Count;
  if (c.Count >= 1) {
    c.SectionEnd[1] = c.Fixed[1] = 1;
    c.SectionEnd[c.Count] = c.Fixed[c.Count] = 1;
  }
}

bool Journaling(const Program& p) { return p.command.MacroLayer > 6 && !Replaying(p); }

void Record(Program& p, const store::JournalLine& line) {
  try {
    store::AppendJournalLines(p, store::kLayerJournalFile, {line.text()});
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
}

void RecordSections(Program& p) {
  if (Journaling(p))
    Record(p, store::JournalLine().Int(-21).Int(p.work.CurveModeFlag).Int(p.settings.CurveSectionCount));
}

bool FreePoint(const Program& p, int n) { return p.command.input.StepSnapKind[static_cast<size_t>(n - 1)] == 0; }

// A free point of step n keeps its place to the references a, b: live,
// -3 with them; in a replay the recorded point follows them from where the
// live command had them. The record -21 goes first.
void ReferFreePoint(Program& p, int n, Point2 a, Point2 b) {
  grading::GradingState& g = p.grading;
  auto& in = p.command.input;
  const size_t i = static_cast<size_t>(n - 1);
  if (Replaying(p)) {
    if (g.ReplayTransformMode == -3 && FreePoint(p, n)) {
      float x1 = g.ReplayPoints[0], y1 = g.ReplayPoints[1], x2 = g.ReplayPoints[2], y2 = g.ReplayPoints[3];
      p.tools->Depend(0, x1, y1, x2, y2);
      p.tools->Depend(1, a.x, a.y, b.x, b.y);
      float rx = in.StepJournalX[i], ry = in.StepJournalY[i];
      p.tools->Depend(2, rx, ry, in.StepX[i], in.StepY[i]);
    }
    g.ReplayTransformMode = 0;
    return;
  }
  RecordSections(p);
  if (Journaling(p) && FreePoint(p, n)) Record(p, store::JournalLine().Int(-3).Single(a.x).Single(a.y).Single(b.x).Single(b.y));
}

// The curve in the AuxPointBuffer into the store as type-25 vertices, after
// `removeOld` took away what it replaces. False (nothing changed) with
// fewer than two points.
template <class Remove>
bool CurveOutput(Program& p, Remove removeOld) {
  int16_t none[3] = {0, 0, 0};
  store::DrawHighlightMarkers(p, p.work.Chain.Count, none[0], p.outline.Count, none[1], p.work.Aux.Count, none[2]);
  store::ClearWorkBuffers(p, 1, 2, 0);
  const store::AuxPointBuffer& a = p.work.Aux;
  if (a.Count < 2) return false;
  for (int16_t i = 1; i <= a.Count; ++i) {
    const int16_t code = a.PointMark[i];
    MakePoint(p, ElemEasyCurveVertex, a.X[i], a.Y[i], i == 1 ? 0.0f : (code != 0 ? static_cast<float>(code) : 1.0f));
  }
  // The old geometry goes after the new is made, so that the layer never
  // stands empty in between (an emptied layer starts its journal count anew).
  removeOld();
  store::ClearAuxPointBuffer(p);
  return true;
}

// The curve LoadEasySegmentChain loaded, from its first to its last vertex.
void RemoveLoadedCurve(Program& p) {
  store::ElementStore& s = p.store;
  const int16_t first = p.work.Chain.ChainFirstElement, last = p.work.Chain.ChainLastElement;
  if (first == 0 || last == 0) return;
  for (int16_t e = first; e != last;) {
    e = s.ElemNext[e];
    store::DrawElement(p, e, p.shell.layout.BackgroundColour);
  }
  for (int16_t e = first;;) {
    const int16_t next = s.ElemNext[e];
    const bool end = e == last;
    store::DeletePoint(p, e);
    if (end) break;
    e = next;
  }
}

// Loads the curve (or segment) picked at step 1 into the ChainBuffer; false
// with message 147 for a segment of no length.
bool LoadPicked(Program& p) {
  const int16_t e = StepElement(p, 1);
  const store::ElementStore& s = p.store;
  if (e == 0) return false;
  if (s.ElemType[e] == ElemEasySegmentVertex) {
    const int16_t n = s.ElemNext[e];
    if (s.ElemX[e] == s.ElemX[n] && s.ElemY[e] == s.ElemY[n]) {
      words::ShowMessage(p, kMsgNoLine);
      return false;
    }
  }
  p.work.Chain.ChainFirstElement = p.work.Chain.ChainLastElement = 0;
  store::LoadEasySegmentChain(p);
  return p.work.Chain.Count >= 2;
}

bool IsrCtrlPt2(Program& p, FinalElement& f) {
  f.pending = false;
  ChainBuffer& c = p.work.Chain;
  store::ClearChainBuffer(p);
  const Point2 p1 = StepPoint(p, 1), p2 = StepPoint(p, 2);
  ReferFreePoint(p, 3, p1, p2);
  c.Count = 3;
  SetChainPoint(c, 1, p1, true);
  SetChainPoint(c, 2, StepPoint(p, 3), false);
  SetChainPoint(c, 3, p2, true);
  store::RegenerateCurve(p, 0);
  return CurveOutput(p, [] {});
}

bool InsertPoint(Program& p, bool betweenEnds) {
  if (!LoadPicked(p)) return false;
  ChainBuffer& c = p.work.Chain;
  int k = c.ChainPickPosition;
  if (k < 1) k = 1;
  if (k >= c.Count) k = c.Count - 1;  // after the last: before it
  ReferFreePoint(p, 2, betweenEnds ? C(p, 1) : C(p, k), betweenEnds ? C(p, c.Count) : C(p, k + 1));
  OpenChainAt(c, k + 1);
  SetChainPoint(c, k + 1, StepPoint(p, 2), false);
  store::RegenerateCurve(p, 0);
  const int16_t picked = StepElement(p, 1);
  const bool segment = p.store.ElemType[picked] == ElemEasySegmentVertex;
  return CurveOutput(p, [&] {
    if (segment) RemoveEasySegment(p, picked);
    else RemoveLoadedCurve(p);
  });
}

bool IsrCtrlPt1(Program& p, FinalElement& f) {
  f.pending = false;
  return InsertPoint(p, false);
}
bool IsrCtrlPt(Program& p, FinalElement& f) {
  f.pending = false;
  return InsertPoint(p, true);
}

bool MovePoint(Program& p, bool drag, bool betweenEnds) {
  if (!LoadPicked(p)) return false;
  ChainBuffer& c = p.work.Chain;
  const int n = c.Count;
  const int k = std::clamp<int>(c.ChainPickPosition, 1, n);
  const Point2 a = betweenEnds || k == 1 ? C(p, 1) : C(p, k - 1);
  const Point2 b = betweenEnds || k == n ? C(p, n) : C(p, k + 1);
  auto& in = p.command.input;
  grading::GradingState& g = p.grading;
  const bool endPoint = k == 1 || k == n;
  if (Replaying(p)) {
    if (FreePoint(p, 2) && g.ReplayTransformMode == -2) {
      in.StepX[1] = c.X[k] + g.ReplayOffsetX;
      in.StepY[1] = c.Y[k] + g.ReplayOffsetY;
      g.ReplayTransformMode = 0;
    } else {
      ReferFreePoint(p, 2, a, b);
    }
  } else {
    const Point2 p2 = StepPoint(p, 2);
    const float dx = p2.x - c.X[k], dy = p2.y - c.Y[k];
    RecordSections(p);
    if (Journaling(p) && FreePoint(p, 2)) {
      if (endPoint) Record(p, store::JournalLine().Int(-2).Single(dx).Single(dy));
      else Record(p, store::JournalLine().Int(-3).Single(a.x).Single(a.y).Single(b.x).Single(b.y));
    }
  }
  const Point2 to = StepPoint(p, 2);
  if (drag) {
    c.Fixed[k] = 1;
    for (int i = 1; i <= n; ++i) c.OldX[i] = c.X[i], c.OldY[i] = c.Y[i];
  }
  c.X[k] = to.x, c.Y[k] = to.y;
  store::RegenerateCurve(p, drag ? 1 : 0);
  return CurveOutput(p, [&] { RemoveLoadedCurve(p); });
}

bool MovePt1(Program& p, FinalElement& f) { return f.pending = false, MovePoint(p, false, false); }
bool MovePts1(Program& p, FinalElement& f) { return f.pending = false, MovePoint(p, true, false); }
bool MovePt(Program& p, FinalElement& f) { return f.pending = false, MovePoint(p, false, true); }
bool MovePts(Program& p, FinalElement& f) { return f.pending = false, MovePoint(p, true, true); }

bool DelCtrlPt(Program& p, FinalElement& f) {
  f.pending = false;
  if (!LoadPicked(p)) return false;
  ChainBuffer& c = p.work.Chain;
  CloseChainAt(c, std::clamp<int>(c.ChainPickPosition, 1, c.Count));
  if (c.Count < 2) {
    store::ClearWorkBuffers(p, 1, 2, 1);
    return false;
  }
  RecordSections(p);  // a replay regenerates with the count used here
  if (c.Count >= 3) {
    store::RegenerateCurve(p, 0);
    return CurveOutput(p, [&] { RemoveLoadedCurve(p); });
  }
  const Point2 a = C(p, 1), b = C(p, 2);
  Segment(p, a, b);
  RemoveLoadedCurve(p);
  store::ClearWorkBuffers(p, 1, 2, 1);
  return true;
}

bool DelCrv(Program& p, FinalElement& f) {
  f.pending = false;
  if (!LoadPicked(p)) return false;
  RemoveLoadedCurve(p);
  store::ClearWorkBuffers(p, 1, 2, 1);
  return true;
}

bool DelAllCrv(Program& p, FinalElement& f) {
  f.pending = false;
  store::DeletePointsOfType(p, ElemEasyCurveVertex);
  store::RedrawAll(p);
  return true;
}

constexpr VerbRow kCurveVerbs[] = {
    {"IsrCtrlPt2", IsrCtrlPt2}, {"IsrCtrlPt1", IsrCtrlPt1}, {"IsrCtrlPt", IsrCtrlPt}, {"MovePt1", MovePt1},
    {"MovePts1", MovePts1},     {"MovePt", MovePt},         {"MovePts", MovePts},     {"DelCtrlPt", DelCtrlPt},
    {"DelCrv", DelCrv},         {"DelAllCrv", DelAllCrv},
};

}  // namespace

void RemoveEasySegment(Program& p, int16_t f) {
  store::ElementStore& s = p.store;
  if (f == 0) return;
  const int16_t second = s.ElemNext[f];
  if (s.ElemType[second] != ElemEasySegmentVertex || s.ElemValue[second] != 1) return;
  store::DrawElement(p, second, p.shell.layout.BackgroundColour);
  const int16_t after = s.ElemNext[second];
  if (s.ElemType[after] == ElemEasySegmentVertex && s.ElemValue[after] == 1)
    s.ElemValue[second] = 0;  // it starts the rest of its stroke
  else
    store::DeletePoint(p, second);
  if (s.ElemValue[f] == 0) store::DeletePoint(p, f);
}

bool RunEasySegmentBranch(Program& p) {
  FinalElement f;
  if (!RunVerb(p, kSegmentVerbs, f)) return false;
  if (!f.pending) return true;
  const Point2 start = StepPoint(p, 1);  // as the verb left it
  if (!AllFinite({start.x, start.y, f.x, f.y})) return false;
  Segment(p, start, {f.x, f.y});
  return true;
}

}  // namespace tamsu::drafting

namespace tamsu::drafting {

bool RunEasyCurveBranch(Program& p) {
  FinalElement f;
  return RunVerb(p, kCurveVerbs, f);
}

}  // namespace tamsu::drafting
