// cad/seams: notches moved, mirrored, taken out to the seam line, made from
// a symbol and deleted; the dart notches; the walking notches (notches.h).
#include <array>
#include <algorithm>
#include <utility>
#include <cmath>
#include <cstdint>
#include <vector>

#include "cad/drafting/drafting_state.h"
#include "cad/drafting/outline_buffer.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/numeric.h"
#include "cad/grading/replay.h"
#include "cad/pieces/notch_walk.h"
#include "cad/program.h"
#include "cad/seams/notch_verbs.h"
#include "cad/seams/seam_chain.h"
#include "cad/seams/seam_steps.h"
#include "cad/seams/symbol_verbs.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "geometry/tools.h"

namespace tamsu::seams {

namespace {

constexpr int16_t kSelectedColour = 5;
constexpr int16_t kFirstJournaledLayer = 7;
constexpr int16_t kWalkRecord = -2;
constexpr int kWalkLimit = 32767;  // no run of a piece is longer

void Erase(Program& p) {
  if (p.store.CurrentObject != 0) store::DrawObject(p, p.store.CurrentObject, 0);
}
void Show(Program& p) {
  if (p.store.CurrentObject != 0) store::DrawObject(p, p.store.CurrentObject, kSelectedColour);
}

// The OutlineBuffer filled with points and pen codes; false when they do not fit.
struct PenPoint {
  Pt at;
  int16_t pen;
};
bool FillOutline(Program& p, const std::vector<PenPoint>& points) {
  drafting::OutlineBuffer& o = p.outline;
  if (points.size() > static_cast<size_t>(drafting::kOutlineBufferSize)) return false;
  o.Count = 0;
  for (const PenPoint& q : points) {
    ++o.Count;
    o.X[o.Count] = q.at.x, o.Y[o.Count] = q.at.y, o.Pen[o.Count] = q.pen;
  }
  return true;
}

// The points fill the OutlineBuffer and become one notch of the current
// piece; false, with nothing added, when the notch cannot be built.
bool AddShape(Program& p, const std::vector<PenPoint>& points) {
  if (points.size() < 2 || !MarkWouldBeAdded(p) || !FillOutline(p, points)) return false;
  Mark(p, 0);
  return true;
}

bool Finite(Pt a) { return std::isfinite(a.x) && std::isfinite(a.y); }

bool IsPiece(const Program& p, int16_t h) {
  return h != 0 && (p.store.ElemType[h] == store::KindPiece || p.store.ElemType[h] == store::KindDigitizedPiece);
}

// a mirrored in the line through b and c; false when they coincide.
bool MirrorIn(Program& p, Pt b, Pt c, Pt a, Pt& out) {
  if (Coincide(b, c)) return false;
  p.tools->Mirror(1, b.x, b.y, c.x, c.y);
  out = a;
  p.tools->Mirror(3, a.x, a.y, out.x, out.y);
  return Finite(out);
}

std::vector<PenPoint> NotchPoints(const Program& p, const std::vector<int16_t>& notch, Pt shift = {}) {
  const store::ElementStore& s = p.store;
  std::vector<PenPoint> out;
  for (int16_t e : notch) out.push_back({{s.ElemX[e] + shift.x, s.ElemY[e] + shift.y}, NotchPen(s.ElemValue[e])});
  if (!out.empty()) out[0].pen = 0;
  return out;
}

}  // namespace

// ---- Moving, mirroring, converting and deleting ----------------------------------

bool MoveNotch(Program& p) {
  store::ElementStore& s = p.store;
  const auto& in = p.command.input;
  const int16_t current = s.CurrentObject;
  const int16_t owner = in.StepPickObject[2] != 0 ? in.StepPickObject[2] : current;
  if (!IsPiece(p, current) || !IsPiece(p, owner)) return false;
  const Pt shift{StepPoint(p, 2).x - StepPoint(p, 1).x, StepPoint(p, 2).y - StepPoint(p, 1).y};
  s.CurrentObject = owner;
  const std::vector<int16_t> notch = NotchOf(p, in.StepElement[2]);
  const std::vector<PenPoint> moved = NotchPoints(p, notch, shift);
  s.CurrentObject = current;
  // The notch goes only when its moved copy can be built.
  if (notch.empty() || !Finite(shift) || moved.size() < 2 || !MarkWouldBeAdded(p) || !FillOutline(p, moved))
    return false;
  Erase(p);
  s.CurrentObject = owner;
  for (int16_t e : notch) store::DeleteObjectVertex(p, e);
  s.CurrentObject = current;
  Mark(p, 0);
  Show(p);
  return true;
}

bool MirrorNotch(Program& p) {
  store::ElementStore& s = p.store;
  const auto& in = p.command.input;
  const int16_t current = s.CurrentObject;
  const int16_t owner = in.StepPickObject[2] != 0 ? in.StepPickObject[2] : current;
  if (!IsPiece(p, current) || !IsPiece(p, owner) || !p.tools) return false;
  s.CurrentObject = owner;
  std::vector<PenPoint> points = NotchPoints(p, NotchOf(p, in.StepElement[2]));
  s.CurrentObject = current;
  for (PenPoint& q : points)
    if (!MirrorIn(p, StepPoint(p, 1), StepPoint(p, 2), q.at, q.at)) return false;  // no axis
  if (!AddShape(p, points)) return false;
  Show(p);
  return true;
}

bool PcsToSeam(Program& p) {
  store::ElementStore& s = p.store;
  const std::vector<int16_t> notch = NotchOf(p, p.command.input.StepElement[0]);
  if (notch.empty() || !p.tools) return false;
  const int16_t pen = NotchPen(s.ElemValue[p.command.input.StepElement[0]]);
  if (pen >= 7 && pen <= 12) return false;  // a mark stays where it stands
  const Pt from = At(p, notch[0]);
  p.pick.PickCursorX = from.x, p.pick.PickCursorY = from.y;
  Pt p1, p2;
  if (!NormalAtNearestOutlineVertex(p, p1, p2) || !Cross(p, kCuttingLine, p1, p2)) return false;
  const Pt to = Crossing(p, 1);
  const float ex = to.x - from.x, ey = to.y - from.y;
  if (!std::isfinite(ex) || !std::isfinite(ey)) return false;
  Erase(p);
  for (int16_t e : notch) s.ElemX[e] += ex, s.ElemY[e] += ey;
  geomutil::UpdateObjectBounds(p, s.CurrentObject);
  Show(p);
  return true;
}

bool SymToNoc(Program& p) {
  const store::ElementStore& s = p.store;
  const std::vector<int16_t> symbol = symbols::PickedSymbol(p);
  if (symbol.size() < 2) return false;
  std::vector<PenPoint> points;
  for (int16_t e : symbol) points.push_back({At(p, e), 1});
  points[0].pen = 0;
  // The symbol goes only when its notch can be built.
  if (!MarkWouldBeAdded(p) || !FillOutline(p, points)) return false;
  (void)s;
  Erase(p);
  symbols::DeletePickedSymbol(p);
  Mark(p, 0);
  Show(p);
  return true;
}

bool DelOneNotch(Program& p) {
  const std::vector<int16_t> notch = NotchOf(p, p.command.input.StepElement[0]);
  if (notch.empty()) return false;
  Erase(p);
  for (int16_t e : notch) store::DeleteObjectVertex(p, e);
  if (p.store.CurrentObject != 0) geomutil::UpdateObjectBounds(p, p.store.CurrentObject);
  Show(p);
  return true;
}

// ---- Dart notches -----------------------------------------------------------------

namespace {

// The two leg ends of steps 1 and 2 as list entries, ordered the short way.
bool LegEnds(Program& p, int16_t& a, int16_t& b) {
  a = Entry(p, 1), b = Entry(p, 2);
  if (a == 0 || b == 0 || !p.tools) return false;
  p.tools->SwapPt(ListCount(p), a, b);
  return a >= 1 && b <= ListCount(p) && a != b;
}

// The crossing pair of the leg from the mirrored point m to the leg end e,
// the crossing nearer m first; false when the line meets no cutting line.
bool LegCrossing(Program& p, Pt m, Pt e, std::array<Pt, 2>& pair) {
  if (Coincide(m, e) || !Cross(p, kCuttingLine, m, e)) return false;
  pair = {Crossing(p, 1), Crossing(p, 2)};
  if (Distance(pair[1], m) < Distance(pair[0], m)) std::swap(pair[0], pair[1]);
  return Finite(pair[0]) && Finite(pair[1]);
}

// Both legs' notches, or none: a leg that meets no cutting line leaves the
// piece as it was.
bool TwoNotches(Program& p, const std::array<Pt, 2>& one, const std::array<Pt, 2>& two) {
  if (!MarkWouldBeAdded(p)) return false;
  SetCrossings(p, one[0], one[1]);
  Mark(p, 1);
  SetCrossings(p, two[0], two[1]);
  Mark(p, 1);
  return true;
}

}  // namespace

bool OpenDartNotch(Program& p) {
  const store::ElementStore& s = p.store;
  int16_t a = 0, b = 0;
  if (!LegEnds(p, a, b)) return false;
  const int16_t n = ListCount(p);
  if (a == 1 || b == n) return false;  // the dart at the closing corner
  const int16_t ea = ElementOf(p, a), eb = ElementOf(p, b);
  Pt ma, mb;
  std::array<Pt, 2> one, two;
  if (!MirrorIn(p, At(p, ea), At(p, ElementOf(p, static_cast<int16_t>(a - 1))), At(p, s.ElemNext[ea]), ma) ||
      !LegCrossing(p, ma, At(p, ea), one))
    return false;
  if (!MirrorIn(p, At(p, eb), At(p, ElementOf(p, static_cast<int16_t>(b + 1))), At(p, s.ElemPrev[eb]), mb) ||
      !LegCrossing(p, mb, At(p, eb), two))
    return false;
  return TwoNotches(p, one, two);
}

bool OpenDart1Notch(Program& p) {
  const store::ElementStore& s = p.store;
  int16_t a = 0, b = 0;
  if (!LegEnds(p, a, b)) return false;
  const int16_t ea = ElementOf(p, a), eb = ElementOf(p, b);
  Pt ma, mb;
  std::array<Pt, 2> one, two;
  if (!MirrorIn(p, At(p, ea), At(p, eb), At(p, s.ElemNext[ea]), ma) || !LegCrossing(p, ma, At(p, ea), one)) return false;
  if (!MirrorIn(p, At(p, ea), At(p, eb), At(p, s.ElemPrev[eb]), mb) || !LegCrossing(p, mb, At(p, eb), two)) return false;
  return TwoNotches(p, one, two);
}

bool FoldDart(Program& p) {
  const int16_t ka = Entry(p, 1), kb = Entry(p, 2);
  if (ka == 0 || kb == 0 || !p.tools) return false;
  const Pt a = At(p, ElementOf(p, ka)), b = At(p, ElementOf(p, kb)), q = StepPoint(p, 3);
  const float v = StepValue(p, 4);
  if (!std::isfinite(v)) return false;
  std::vector<PenPoint> points;
  if (v == 0) {
    points = {{a, 0}, {q, 1}, {b, 1}};
  } else if (v > 0) {
    // Ticks from the leg ends towards P: a leg end on P has no direction.
    if (Coincide(a, q) || Coincide(b, q)) return false;
    points = {{a, 0}, {Along(a, Angle(p, a, q), v), 1}, {b, 0}, {Along(b, Angle(p, b, q), v), 1}};
  } else {
    const Pt mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
    if (Coincide(mid, q)) return false;
    const float g = Angle(p, mid, q);
    points = {{a, 0}, {Along(a, g, -v), 1}, {b, 0}, {Along(b, g, -v), 1}};
  }
  for (const PenPoint& pt : points)
    if (!Finite(pt.at)) return false;
  if (!AddShape(p, points)) return false;
  Show(p);
  return true;
}

// "CloseEdge1": a line P-Q across the corner at A, notched where it meets
// the line A-B and, with the corner closed (the side after A turned onto
// the side before it, or the other way when B follows A), once more there.
bool CloseEdge1(Program& p) {
  const int16_t ka = Entry(p, 1), kb = Entry(p, 2);
  if (ka == 0 || kb == 0 || !p.tools || !MarkWouldBeAdded(p)) return false;
  const store::ElementStore& s = p.store;
  const int16_t ea = ElementOf(p, ka), eb = ElementOf(p, kb);
  const Pt a = At(p, ea), b = At(p, eb);
  const int16_t next = StepOnChain(p, ea, true), prev = StepOnChain(p, ea, false);
  Pt q1 = StepPoint(p, 3), q2 = StepPoint(p, 4);
  if (Coincide(a, b) || Coincide(q1, q2) || Coincide(a, At(p, next)) || Coincide(a, At(p, prev))) return false;
  double delta = Angle(p, a, At(p, next)) - Angle(p, a, At(p, prev));
  if (delta > 180) delta -= 360;
  if (delta < -180) delta += 360;
  const float la = b.y - a.y, lb = a.x - b.x, lc = b.x * la + b.y * lb;
  const float ma = q1.y - q2.y, mb = q2.x - q1.x, mc = q1.x * ma + q1.y * mb;
  int16_t count = 0;
  Pt at;
  p.tools->LnLn(la, lb, lc, ma, mb, mc, count, at.x, at.y);
  if (count == 0 || !Finite(at)) return false;
  Pt r = At(p, next);
  if (s.ElemNext[ea] == eb) r = At(p, prev), delta = -delta;
  const auto side = [&](Pt v) { return la * v.x + lb * v.y - lc; };
  if ((side(q1) < 0) != (side(r) < 0) && side(q1) != 0 && side(r) != 0) std::swap(q1, q2);
  const double t = delta * 0.017453292519943278, c = std::cos(t), sn = std::sin(t);
  const auto turned = [&](Pt v) {
    return Pt{static_cast<float>(a.x + (v.x - a.x) * c - (v.y - a.y) * sn),
              static_cast<float>(a.y + (v.x - a.x) * sn + (v.y - a.y) * c)};
  };
  const Pt at2 = turned(at), q1t = turned(q1);
  if (Coincide(at, q2) || Coincide(at2, q1t)) return false;  // a notch needs a direction
  SetCrossings(p, at, q2);
  Mark(p, 1);
  SetCrossings(p, at2, q1t);
  Mark(p, 1);
  return true;
}

// ---- Walking notches ---------------------------------------------------------------

namespace {

using Stretch = std::vector<Pt>;

// The positions of piece's elements from v1 to v2, walked forward when v1
// comes first from the outline's start, else backward; empty when either
// is no element of the piece or the stretch does not fit the buffer.
Stretch LoadOutlineStretch(const Program& p, int16_t piece, int16_t v1, int16_t v2) {
  const store::ElementStore& s = p.store;
  if (piece == 0 || v1 == 0 || v2 == 0 || v1 == v2) return {};
  const int16_t last = store::ObjectEnd(s, piece);
  int at1 = 0, at2 = 0, n = 0;
  for (int16_t e = store::ServiceElement(s, piece, 4); e != last && n < kWalkLimit;) {
    e = s.ElemNext[e];
    ++n;
    if (e == v1) at1 = n;
    if (e == v2) at2 = n;
  }
  if (at1 == 0 || at2 == 0) return {};
  const bool forward = at1 < at2;
  Stretch out{At(p, v1)};
  for (int16_t e = v1; e != v2 && out.size() < static_cast<size_t>(drafting::kOutlineBufferSize);) {
    e = forward ? s.ElemNext[e] : s.ElemPrev[e];
    out.push_back(At(p, e));
  }
  if (out.size() >= static_cast<size_t>(drafting::kOutlineBufferSize)) return {};
  return out;
}

float StretchLength(const Stretch& line) {
  float length = 0;
  for (size_t i = 1; i < line.size(); ++i) length += Distance(line[i], line[i - 1]);
  return length;
}

// The point at distance d along the stretch; a distance past its end takes
// its last point. False for a negative distance on a first segment of no
// length, which gives no direction.
bool PointAtBufferDistance(const Stretch& line, float d, Pt& at) {
  float run = 0;
  for (size_t i = 1; i < line.size(); ++i) {
    const Pt c = line[i], before = line[i - 1];
    const float seg = Distance(c, before);
    run += seg;
    if (d < run) {
      if (seg == 0) return false;
      const float t = (run - d) / seg;
      at = {c.x - (c.x - before.x) * t, c.y - (c.y - before.y) * t};
      return Finite(at);
    }
  }
  at = line.back();
  return Finite(at);
}

// The crossing pair of piece's notch at distance d along its stretch.
bool WalkNotchAt(Program& p, int16_t piece, const Stretch& line, float d, std::array<Pt, 2>& pair) {
  Pt at;
  if (!PointAtBufferDistance(line, d, at)) return false;
  p.store.CurrentObject = piece;
  p.pick.PickCursorX = at.x, p.pick.PickCursorY = at.y;
  Pt p1, p2;
  if (!NormalAtNearestOutlineVertex(p, p1, p2) || !Cross(p, kCuttingLine, p1, p2)) return false;
  pair = {Crossing(p, 1), Crossing(p, 2)};
  return true;
}

bool SamePieceTwoVertices(const Program& p, int k) {
  const auto& in = p.command.input;
  const size_t a = static_cast<size_t>(k - 1), b = a + 1;
  return in.StepPickObject[a] != 0 && in.StepPickObject[a] == in.StepPickObject[b] && in.StepPickElement[a] != 0 &&
         in.StepPickElement[b] != 0 && in.StepPickElement[a] != in.StepPickElement[b];
}

}  // namespace

bool Walks(Program& p) {
  store::ElementStore& s = p.store;
  auto& in = p.command.input;
  if (s.CurrentObject != 0) {
    store::DrawObject(p, s.CurrentObject, -1);
    s.CurrentObject = 0;
  }
  p.outline.Count = 0;
  p.pieces.ChainSavedCount = 0;
  if (!SamePieceTwoVertices(p, 1) || !SamePieceTwoVertices(p, 3) || !p.tools) return false;
  if (p.command.record.CommandVerb == "Walk") {
    // The older layout: no offset, the pick at step 5, the flag at step 6.
    in.StepValue[6] = in.StepValue[5];
    in.StepX[5] = in.StepX[4], in.StepY[5] = in.StepY[4];
    in.StepValue[4] = 0;
  }
  const int16_t pieceA = in.StepPickObject[0], pieceB = in.StepPickObject[2];
  if (!IsPiece(p, pieceA) || !IsPiece(p, pieceB)) return false;
  const Stretch b = LoadOutlineStretch(p, pieceB, in.StepPickElement[2], in.StepPickElement[3]);
  const Stretch a = LoadOutlineStretch(p, pieceA, in.StepPickElement[0], in.StepPickElement[1]);
  if (a.size() < 2 || b.size() < 2) return false;
  const bool proportional = in.StepValue[6] == 1;
  const float length = proportional ? StretchLength(b) : 0;
  float d = 0;
  grading::GradingState& g = p.grading;
  if (p.command.ReplayState[0] == 0) {
    // The pick's length along B's stretch, measured on the walk polyline.
    store::ChainBuffer& c = p.work.Chain;
    const size_t count = std::min(b.size(), static_cast<size_t>(store::kWorkBufferSize));
    for (size_t i = 0; i < count; ++i) c.OldX[static_cast<int>(i + 1)] = b[i].x, c.OldY[static_cast<int>(i + 1)] = b[i].y;
    p.pieces.ChainSavedCount = static_cast<int16_t>(count);
    p.shell.CursorX = in.StepX[5], p.shell.CursorY = in.StepY[5];
    int16_t position = 0;
    pieces::FindPolylineSegmentNear(p, position);
    d = p.command.rubber.RubberBandLine[2];
    p.pieces.ChainSavedCount = 0;
  } else {
    if (g.ReplayTransformMode != kWalkRecord) return false;  // the walk's distance was not journaled
    d = g.ReplayOffsetX;
    const float recorded = g.ReplayOffsetY;
    g.ReplayTransformMode = 0;
    if (proportional && recorded != 0) d = d * length / recorded;
  }
  const float offset = in.StepValue[4];
  std::array<Pt, 2> onA, onB;
  const int16_t kept = s.CurrentObject;
  if (!std::isfinite(d) || !WalkNotchAt(p, pieceA, a, d + offset, onA) || !WalkNotchAt(p, pieceB, b, d, onB)) {
    s.CurrentObject = kept;
    return false;
  }
  // Both pieces get their notch, or neither does.
  s.CurrentObject = pieceA;
  if (!MarkWouldBeAdded(p)) {
    s.CurrentObject = kept;
    return false;
  }
  if (p.command.MacroLayer >= kFirstJournaledLayer) {
    try {
      store::AppendJournalLines(p, store::kLayerJournalFile, {vb::WriteRecord(kWalkRecord, d, length)});
    } catch (const vb::Error& e) {
      words::ShowMessage(p, words::kMsgPreparedError, e.description);
    }
  }
  SetCrossings(p, onA[0], onA[1]);
  Mark(p, 1);
  s.CurrentObject = pieceB;
  SetCrossings(p, onB[0], onB[1]);
  Mark(p, 1);
  return true;
}

// ---- Replay records ----------------------------------------------------------------

namespace {

// 11: a notch vertex of a given piece, by the piece's and the vertex's
// numbers; the piece into the step's pick object.
bool ReplayPieceNotch(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  const int16_t objectNumber = f.InputInteger(), number = f.InputInteger();
  auto& r = p.command.record;
  if (r.CurrentStep >= command::kMaxSteps) vb::Raise(vb::kErrSubscript, "Subscript out of range: step");
  const size_t i = static_cast<size_t>(r.CurrentStep++);
  int16_t h = geomutil::FindObjectByNumber(p, objectNumber);
  int16_t e = 0;
  if (h != 0) {
    e = geomutil::FindElementInPattern(p, 0, h, number, store::ElemNotchVertex);
    if (e != 0 && p.store.ElemType[e] != store::ElemNotchVertex) e = 0;
  }
  p.command.input.StepPickObject[i] = h;
  p.command.input.StepElement[i] = e;
  return true;
}

}  // namespace

void RegisterNotchEditRecords(Program& p) { grading::RegisterReplayRecord(p, 11, ReplayPieceNotch); }

}  // namespace tamsu::seams
