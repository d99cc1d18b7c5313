// cad/darts: the pleat commands (expand.h): "Dat_ParallelPleat2",
// "Dat_PosPosPleat2" and "Dat_OppositePleat" from the palette, the older
// "ParallelPleat", "ParallelPleat1", "PosPosPleat" and "PosPosPleat1" from
// journals. Each pleat is folded along its fold line to its edge line: the
// band between them is copied once as it is and once reflected in the fold
// line, the outline beyond moves by the rigid motion that carries the edge
// line onto its reflection, and a hatched mark shows the pleat.
//
// A pleat whose end vertices are missing or not in the order C, A, ..., B,
// D along the outline (tested before any walk), or OppositePleat's second
// pass missing the changed piece, plays back the pleats already built.
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <string_view>
#include <vector>

#include "cad/darts/expand.h"
#include "cad/darts/spread_frame.h"
#include "cad/darts/spread_lines.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/store/chains.h"
#include "cad/store/redraw.h"

namespace tamsu::darts {

namespace {

using namespace spread;

constexpr float kMarkMillimetres = 80;
constexpr size_t kCopyLimit = 10240;  // the AuxPointBuffer the copy list lives in

enum class Kind : uint8_t { Parallel, PosPos, Opposite };

struct Job {
  Kind kind = Kind::Parallel;
  LineSet set;
  bool reuse = true;        // ReuseEndVertices
  bool markEvery = false;   // the older verbs mark every vertex of a mark stretch
  int pass = 0;             // OppositePleat: 1, then 2
};

Pt Fold(const Program& p, int i) { return {p.redraw.PolylineBufferA.X[i], p.redraw.PolylineBufferA.Y[i]}; }
Pt Edge(const Program& p, int i) { return {p.work.Chain.X[i], p.work.Chain.Y[i]}; }

struct Copy {
  int16_t number = 0;
  float value = 0;
  Pt at;
};

// The position of v counted from the first outline vertex; -1 when v is no
// outline vertex.
int PlaceOf(const Spread& d, int16_t v) {
  int n = 0;
  for (int16_t e = d.First(); n < kRingLength; e = d.s.ElemNext[e], ++n) {
    if (e == v) return n;
    if (e == d.Last()) break;
  }
  return -1;
}

// Adds a vertex after the insertion anchor, numbered or not.
int16_t Insert(Spread& d, Pt a, float value, bool numbered, int16_t numbering, int16_t replay) {
  d.s.NumberingLayer = numbered ? numbering : int16_t{0};
  d.p.command.ReplayState[1] = numbered ? replay : int16_t{0};
  return d.AddOutline(a, value);
}

void AddMark(Spread& d, const Job& job, int16_t E[5], Pt offset) {
  Program& p = d.p;
  const Pt P1 = d.At(E[1]), P2 = d.At(E[2]), P3 = d.At(E[3]), P4 = d.At(E[4]);
  const float W = Dist(P1, P4);
  float L = p.settings.UnitFactor > 0 ? kMarkMillimetres / p.settings.UnitFactor : W / 4;
  if (4 * L > W) L = W / 4;
  const float r = W > 0 ? L / W : 0;
  const auto along = [&](Pt a, Pt b) { return Pt{a.x + (b.x - a.x) * r, a.y + (b.y - a.y) * r}; };
  const auto stretch = [&](int16_t from, int16_t to, std::vector<Pt>& out) {
    std::vector<int16_t> run;
    for (auto [e, n] = std::pair<int16_t, int>{d.s.ElemNext[from], 0}; n < kRingLength; e = d.s.ElemNext[e], ++n) {
      run.push_back(e);
      if (e == to || e == d.Last()) break;
    }
    if (job.markEvery) {
      for (int16_t e : run) out.push_back(d.At(e));
      return;
    }
    const size_t c = run.size();
    const size_t m = c <= 1 ? 1 : (c + 1) / 2;
    if (m <= c) out.push_back(d.At(run[m - 1]));
  };
  const bool side1 = job.set.side == 1;
  std::vector<std::pair<Pt, float>> marks;
  const Pt Q = along(P1, P4), Q2 = along(P3, P2);
  marks.push_back({Q, 0});
  marks.push_back({P1, 1});
  std::vector<Pt> run;
  stretch(E[1], E[2], run);
  for (const Pt& q : run) marks.push_back({q, 9});
  marks.push_back({P2, 9});
  marks.push_back({along(P2, P3), 1});
  marks.push_back({Q, side1 ? 3.0f : 2.0f});
  marks.push_back({Q2, 0});
  marks.push_back({P3, 1});
  run.clear();
  stretch(E[3], E[4], run);
  for (const Pt& q : run) marks.push_back({q, 9});
  marks.push_back({P4, 9});
  marks.push_back({along(P4, P1), 1});
  marks.push_back({Q2, side1 ? 2.0f : 3.0f});
  d.HatchColour();
  for (const auto& [q, value] : marks) d.AddSymbol({q.x + offset.x, q.y + offset.y}, value);
  d.PatternColour();
}

// The pleat i (lines at 2i - 1 and 2i) built into the outline; false when
// its ends cannot be found in order (nothing of this pleat is built then).
bool BuildPleat(Spread& d, const Job& job, int i) {
  Program& p = d.p;
  ElementStore& s = d.s;
  const int k1 = 2 * i - 1, k2 = 2 * i;
  const Pt F1 = Fold(p, k1), F2 = Fold(p, k2), G1 = Edge(p, k1), G2 = Edge(p, k2);
  Pt found;
  int16_t A = d.Snap(F1, found), B = d.Snap(F2, found), C = d.Snap(G1, found), D = d.Snap(G2, found);
  if (A == 0 || B == 0 || C == 0 || D == 0) return false;
  const int a = PlaceOf(d, A), b = PlaceOf(d, B), c = PlaceOf(d, C), dd = PlaceOf(d, D);
  if (a < 0 || b < 0 || c < 0 || dd < 0 || !(c <= a && a < b && b <= dd)) return false;
  float ax = F1.x, ay = F1.y, bx = F2.x, by = F2.y;
  d.t.Mirror(1, ax, ay, bx, by);
  const auto reflect = [&](Pt q) {
    Pt m = q;
    d.t.Mirror(3, q.x, q.y, m.x, m.y);
    return m;
  };
  const Pt M1 = reflect(G1), M2 = reflect(G2);
  // The copy list, both groups, before anything changes.
  std::vector<Copy> list;
  const auto vertex = [&](int16_t e, bool mirrored, Pt fold) {
    const Pt q = d.At(e);
    if (job.reuse && Coincide(q, fold)) return;
    list.push_back({s.ElemNumber[e], std::nearbyint(s.ElemValue[e]), mirrored ? reflect(q) : q});
  };
  if (C != A)
    for (auto [e, n] = std::pair<int16_t, int>{s.ElemNext[C], 0}; n < kRingLength; e = s.ElemNext[e], ++n) {
      vertex(e, false, F1);
      if (e == A) break;
    }
  list.push_back({1, 2, F1});
  if (A != C)
    for (auto [e, n] = std::pair<int16_t, int>{A, 0}; n < kRingLength && e != C; e = s.ElemPrev[e], ++n) vertex(e, true, F1);
  list.push_back({1, 2, M1});
  const size_t group1 = list.size();
  list.push_back({1, 2, M2});
  if (D != B)
    for (auto [e, n] = std::pair<int16_t, int>{D, 0}; n < kRingLength && e != B; e = s.ElemPrev[e], ++n) vertex(e, true, F2);
  list.push_back({1, 2, F2});
  if (B != D)
    for (auto [e, n] = std::pair<int16_t, int>{s.ElemNext[B], 0}; n < kRingLength; e = s.ElemNext[e], ++n) {
      vertex(e, false, F2);
      if (e == D) break;
    }
  if (list.size() > kCopyLimit) return false;
  if (s.FreeElementCount - static_cast<int32_t>(2 * list.size() + 32) < store::kFreeCountFloor) return false;

  const int16_t numbering = s.NumberingLayer, replay = p.command.ReplayState[1];
  int16_t E[5] = {};
  // The line ends marked in the outline, reused or inserted.
  const auto markEnd = [&](int16_t v, Pt at) {
    if (job.reuse && Coincide(d.At(v), at)) {
      d.log.Move(v, d.At(v));  // remembered before its value changes
      s.ElemValue[v] = kOutlinePen;
      return v;
    }
    s.InsertAnchors[1] = v;
    const int16_t w = Insert(d, at, kOutlinePen, false, numbering, replay);
    s.InsertAnchors[1] = 0;
    return w;
  };
  if (job.set.side == 1) {
    E[1] = C = markEnd(C, G1);
    const int16_t end = markEnd(D, G2);
    if (end == D) {
      E[4] = D;
      D = s.ElemPrev[D];
    } else {
      E[4] = end;
    }
  } else {
    E[2] = markEnd(A, F1);
    E[3] = markEnd(B, F2);
    if (B == D) D = E[3];
  }
  d.SetDepend(G1, G2, M1, M2);
  for (auto [e, n] = std::pair<int16_t, int>{s.ElemNext[C], 0}; n < kRingLength; e = s.ElemNext[e], ++n) {
    d.MoveRigidly(e);
    if (e == D) break;
  }
  drafting::OutlineBuffer& folds = p.redraw.PolylineBufferA;
  store::ChainBuffer& edges = p.work.Chain;
  for (int j = k2 + 1; j <= folds.Count; ++j) {
    const Pt f = d.Rigid(Fold(p, j)), g = d.Rigid(Edge(p, j));
    folds.X[j] = f.x, folds.Y[j] = f.y, edges.X[j] = g.x, edges.Y[j] = g.y;
  }
  const auto insertGroup = [&](int16_t after, size_t from, size_t to, bool first) {
    s.InsertAnchors[1] = after;
    for (size_t j = from; j < to; ++j) {
      const int16_t w = Insert(d, list[j].at, list[j].value, list[j].number != 0, numbering, replay);
      if (job.set.side == 0 && Coincide(list[j].at, first ? F1 : F2)) E[first ? 1 : 4] = w;
      if (job.set.side == 1 && first && j + 1 == to) E[2] = w;
      if (job.set.side == 1 && !first && j == from) E[3] = w;
    }
  };
  insertGroup(C, 0, group1, true);
  insertGroup(D, group1, list.size(), false);
  s.NumberingLayer = numbering, p.command.ReplayState[1] = replay;
  s.InsertAnchors[1] = 0;
  for (int k = 1; k <= 4; ++k)
    if (E[k] == 0) return false;
  const Pt offset = job.pass == 1 ? Pt{M1.x - G1.x, M1.y - G1.y} : Pt{};
  AddMark(d, job, E, offset);
  if (job.pass == 2) {
    // The whole piece back onto the edge line's place.
    const Pt by{G1.x - M1.x, G1.y - M1.y};
    const auto shift = [&](int16_t e) { d.log.Move(e, {s.ElemX[e] + by.x, s.ElemY[e] + by.y}); };
    shift(d.h);
    for (int k = 1; k <= 3; ++k) shift(store::ServiceElement(s, d.h, k));
    const int16_t end = store::ObjectEnd(s, d.h);
    for (auto [e, n] = std::pair<int16_t, int>{s.ElemNext[store::ServiceElement(s, d.h, 4)], 0}; n < kRingLength; e = s.ElemNext[e], ++n) {
      shift(e);
      if (e == end) break;
    }
  }
  return true;
}

// ---- Version-4 pleats: the outline copied into a new piece ----------------------

class Version4Copy {
 public:
  Version4Copy(Spread& d) : d_(d), numbering_(d.s.NumberingLayer), replay_(d.p.command.ReplayState[1]) {}
  ~Version4Copy() { Journaling(true); }

  void Journaling(bool on) {
    d_.s.NumberingLayer = on ? numbering_ : int16_t{0};
    d_.p.command.ReplayState[1] = on ? replay_ : int16_t{0};
  }
  // AppendPieceVertex: a repeated point adds nothing but keeps the numbers
  // in step while numbering is on.
  bool Append(Pt a, float value, int16_t number) {
    const bool repeat = started_ && Coincide(a, previous_);
    started_ = true, previous_ = a;
    ElementStore& s = d_.s;
    if (!repeat) {
      const bool numbered = s.NumberingLayer + d_.p.command.ReplayState[1] != 0;
      const int16_t v = numbered ? store::AddObjectVertex(d_.p, store::ElemOutlineVertex, a.x, a.y, value, 0)
                                 : store::AddObjectVertexCarryingNumber(d_.p, store::ElemOutlineVertex, a.x, a.y,
                                                                        value, std::max<int16_t>(number, 0));
      return v != 0;
    }
    if (s.NumberingLayer + d_.p.command.ReplayState[1] != 0) {
      const int16_t h = s.CurrentObject, first = store::ServiceElement(s, h, 1);
      int16_t& counter = s.ElemNumber[first];
      counter = counter >= 32767 ? int16_t{32767} : static_cast<int16_t>(counter + 1);
      if (const int16_t last = store::SectionEnd(s, h, 1)) s.ElemNumber[last] = counter;
    }
    return true;
  }
  // AppendMirroredVertex: the point reflected in the axis set last.
  bool AppendMirrored(Pt a, float value, Pt* reflected = nullptr) {
    Pt m = a;
    d_.t.Mirror(3, a.x, a.y, m.x, m.y);
    if (reflected) *reflected = m;
    const bool repeat = started_ && Coincide(m, previous_);
    started_ = true, previous_ = m;
    if (repeat) return true;
    return store::AddObjectVertex(d_.p, store::ElemOutlineVertex, m.x, m.y, value, 0) != 0;
  }
  Pt previous() const { return previous_; }

 private:
  Spread& d_;
  int16_t numbering_, replay_;
  bool started_ = false;
  Pt previous_;
};

// BuildPleatsVersion4: a new piece with the pleats put in, the part beyond
// each pleat shifted by the first pleat's step; false with nothing changed
// when an end finds no vertex, or the store fills (the new piece goes).
bool BuildPleatsVersion4(Spread& d, int n) {
  Program& p = d.p;
  ElementStore& s = d.s;
  const int16_t old = d.h;
  struct End {
    Pt at;
    int16_t v = 0;
  };
  std::vector<End> table(static_cast<size_t>(4 * n + 1));
  for (int i = 1; i <= n; ++i) {
    const auto put = [&](int entry, Pt at) {
      Pt found;
      table[static_cast<size_t>(entry)] = {at, d.Snap(at, found)};
      return table[static_cast<size_t>(entry)].v != 0;
    };
    if (!put(2 * i - 1, Fold(p, 2 * i - 1)) || !put(2 * i, Edge(p, 2 * i - 1)) ||
        !put(4 * n - 2 * i + 2, Fold(p, 2 * i)) || !put(4 * n - 2 * i + 1, Edge(p, 2 * i)))
      return false;
  }
  const auto E = [&](int j) -> End& { return table[static_cast<size_t>(j)]; };
  const int16_t firstOld = s.ElemNext[store::ServiceElement(s, old, 4)], lastOld = store::SectionEnd(s, old, 1);
  const auto next = [&](int16_t v) { return v == lastOld ? firstOld : s.ElemNext[v]; };
  const auto prev = [&](int16_t v) { return v == firstOld ? lastOld : s.ElemPrev[v]; };
  store::BeginObject(p, store::KindPiece);
  const int16_t h = s.CurrentObject;
  if (h == 0 || h == old) {
    s.CurrentObject = old;
    return false;
  }
  s.ElemValue[h] = s.ElemValue[old];
  s.ElemNumber[store::ServiceElement(s, h, 1)] = s.ElemNumber[store::ServiceElement(s, old, 1)];
  s.ElemValue[store::ServiceElement(s, h, 1)] = 1;
  for (int k = 2; k <= 4; ++k) {
    const int16_t from = store::ServiceElement(s, old, k), to = store::ServiceElement(s, h, k);
    s.ElemNumber[to] = s.ElemNumber[from], s.ElemX[to] = s.ElemX[from], s.ElemY[to] = s.ElemY[from];
    s.ElemValue[to] = s.ElemValue[from];
  }
  const int16_t savedStyle = p.shell.layout.LineType;
  const int32_t savedColour = p.command.record.FamilyColour;
  bool ok = true;
  {
    Version4Copy copy(d);
    int16_t v = firstOld;
    p.command.record.FamilyColour = s.ElemAttr[v] / 10;
    p.shell.layout.LineType = static_cast<int16_t>(s.ElemAttr[v] % 10);
    copy.Journaling(false);
    ok = copy.Append(d.At(v), 0, s.ElemNumber[v]);
    std::vector<Pt> mark(static_cast<size_t>(4 * n + 1));
    Pt shift, step, lastWalked = d.At(v);
    const auto plus = [&](Pt a) { return Pt{a.x + shift.x, a.y + shift.y}; };
    const auto axis = [&](Pt a, Pt b) { d.t.Mirror(1, a.x, a.y, b.x, b.y); };
    for (int j = 1; ok && j <= 2 * n - 1; j += 2) {
      copy.Journaling(false);
      for (int guard = 0; ok && v != E(j).v && guard < kRingLength; ++guard) {
        v = next(v);
        lastWalked = plus(d.At(v));
        ok = copy.Append(lastWalked, s.ElemValue[v], s.ElemNumber[v]);
      }
      copy.Journaling(true);
      ok = ok && copy.Append(plus(E(j).at), kOutlinePen, 0);
      mark[static_cast<size_t>(j)] = plus(E(j).at);
      axis(plus(E(j).at), plus(E(4 * n - j + 1).at));
      copy.Journaling(false);
      const int16_t c = E(j + 1).v;
      if (ok && v != c) {
        ok = copy.AppendMirrored(lastWalked, kOutlinePen);
        for (int guard = 0; ok && v != next(c) && guard < kRingLength; ++guard) {
          v = prev(v);
          ok = copy.AppendMirrored(plus(d.At(v)), s.ElemValue[v]);
        }
      }
      copy.Journaling(true);
      Pt reflected;
      ok = ok && copy.AppendMirrored(plus(E(j + 1).at), kOutlinePen, &reflected);
      mark[static_cast<size_t>(j + 1)] = reflected;
      if (j == 1) step = {reflected.x - E(2).at.x, reflected.y - E(2).at.y};
      shift = {shift.x + step.x, shift.y + step.y};
      v = c;
    }
    for (int j = 2 * n + 2; ok && j <= 4 * n; j += 2) {
      copy.Journaling(false);
      for (int guard = 0; ok && v != E(j - 1).v && guard < kRingLength; ++guard) {
        v = next(v);
        ok = copy.Append(plus(d.At(v)), s.ElemValue[v], s.ElemNumber[v]);
      }
      shift = {shift.x - step.x, shift.y - step.y};
      axis(plus(E(j).at), plus(E(4 * n - j + 1).at));
      copy.Journaling(true);
      Pt reflected;
      ok = ok && copy.AppendMirrored(plus(E(j - 1).at), kOutlinePen, &reflected);
      mark[static_cast<size_t>(j - 1)] = reflected;
      copy.Journaling(false);
      if (E(j).v != v) v = prev(v);
      for (int guard = 0; ok && v != E(j).v && guard < kRingLength; ++guard) {
        ok = copy.AppendMirrored(plus(d.At(v)), kOutlinePen);
        v = prev(v);
      }
      copy.Journaling(true);
      ok = ok && copy.Append(plus(E(j).at), kOutlinePen, 0);
      mark[static_cast<size_t>(j)] = plus(E(j).at);
    }
    copy.Journaling(false);
    for (int guard = 0; ok && v != lastOld && guard < kRingLength; ++guard) {
      v = next(v);
      ok = copy.Append(d.At(v), kOutlinePen, s.ElemNumber[v]);
    }
    copy.Journaling(true);
    p.command.record.FamilyColour = p.shell.layout.HatchColour;
    for (int j = 1; ok && j <= 2 * n - 1; j += 2)
      for (const auto& [at, value] : {std::pair{j, 0.0f}, {4 * n - j + 1, 1.0f}, {j + 1, 0.0f}, {4 * n - j, 1.0f}}) {
        float stored = value;
        const Pt q = mark[static_cast<size_t>(at)];
        ok = store::AddObjectVertex(p, store::ElemSymbolVertex, q.x, q.y, stored, 0) != 0;
        if (!ok) break;
      }
  }
  p.command.record.FamilyColour = ok ? p.shell.layout.PatternColour : savedColour;
  p.shell.layout.LineType = savedStyle;
  if (!ok) {
    if (s.CurrentObject == h) store::DeleteObject(p, h);
    s.CurrentObject = old;
    return false;
  }
  return true;
}

// The laid lines off the screen and out of their buffers: the fold lines
// of the PreviewChain and the edge lines of the ChainBuffer.
void ErasePreviewChain(Program& p) {
  int16_t a = 0, b = 0;
  store::DrawBufferChain(p, p.redraw.PolylineBufferA.Count, a, 0, b);
  p.redraw.PolylineBufferA.Count = 0;
  int16_t chain = 0, none = 0, none2 = 0;
  store::DrawHighlightMarkers(p, p.work.Chain.Count, chain, 0, none, 0, none2);
  store::ClearChainBuffer(p);
}

enum class Laid : uint8_t { Done, Refused, Unbuildable };

// The fold and edge lines laid from CrossingList points 1 and 2 and put in
// the outline's direction.
Laid LayPleatLines(Spread& d, const Job& job) {
  Program& p = d.p;
  LineWalk walk;
  switch (LayParallelLines(p, job.set, &walk)) {
    case LaidLines::Missed: return Laid::Refused;
    case LaidLines::Undefined: return Laid::Unbuildable;
    case LaidLines::Laid: break;
  }
  if (LayDepthLines(p, job.set, walk) != LaidLines::Laid) return Laid::Refused;
  drafting::OutlineBuffer& folds = p.redraw.PolylineBufferA;
  store::ChainBuffer& edges = p.work.Chain;
  if (job.set.side == 1)
    for (int j = 1; j <= folds.Count; ++j) std::swap(folds.X[j], edges.X[j]), std::swap(folds.Y[j], edges.Y[j]);
  Pt found;
  d.leg1 = d.Snap(Fold(p, 1), found);
  const int16_t second = d.Snap(Edge(p, 2), found);
  d.leg2 = second;
  if (d.leg1 == 0 || d.leg2 == 0) return Laid::Refused;
  OrderCutEnds(p, d.leg1, d.leg2);
  if (d.leg1 == second)
    for (int j = 1; j + 1 <= folds.Count; j += 2) {
      std::swap(folds.X[j], folds.X[j + 1]), std::swap(folds.Y[j], folds.Y[j + 1]);
      std::swap(edges.X[j], edges.X[j + 1]), std::swap(edges.Y[j], edges.Y[j + 1]);
    }
  return Laid::Done;
}

bool Pleat(Spread& d, std::string_view verb) {
  Program& p = d.p;
  Job job;
  job.kind = verb.rfind("ParallelPleat", 0) == 0 ? Kind::Parallel
             : verb == "OppositePleat"           ? Kind::Opposite
                                                 : Kind::PosPos;
  if (job.kind == Kind::Opposite) {
    job.reuse = true;
    const float depth = d.Value(3);
    job.set = {1, depth, depth, depth, depth, 1};
    job.pass = 1;
  } else {
    job.reuse = verb != "ParallelPleat" && verb != "PosPosPleat";
    job.markEvery = verb == "ParallelPleat" || verb == "ParallelPleat1" || verb == "PosPosPleat" ||
                    verb == "PosPosPleat1";
    if (p.command.ReplayState[1] == 0) {
      store::RedrawBuffers(p);
      ErasePreviewChain(p);
    }
    const bool parallel = job.kind == Kind::Parallel;
    const int first = parallel ? 5 : 3;
    if (p.command.ReplayState[1] == 0 && p.command.input.StepText[static_cast<size_t>(parallel ? 10 : 8)] != "Y")
      return false;
    job.set = {d.Value(first), d.Value(first + 1), d.Value(first + 2), d.Value(first + 3), d.Value(first + 4),
               static_cast<int16_t>(std::nearbyint(d.Value(first + 5)) != 0 ? 1 : 0)};
  }
  Pt P1 = d.StepPoint(1), P2 = d.StepPoint(2), P3 = d.StepPoint(3);
  if (job.kind == Kind::Parallel && p.files.GraphFileVersion == 4) {
    // An older drawing names the three points by their control points. It
    // also negated the offset by a flag of step 1 that no journal record we
    // know of fills: it is left out, and such a pleat replays unnegated.
    Pt* points[3] = {&P1, &P2, &P3};
    for (int k = 0; k < 3; ++k) {
      const int16_t c = d.Control(k + 1);
      if (!d.Listed(c)) return Unbuildable(d);
      *points[k] = {d.List().X[c], d.List().Y[c]};
    }
  }
  if (job.kind == Kind::Parallel) {
    pieces::IntersectOffsetLineWithOutline(p, store::ElemOutlineVertex, P1.x, P1.y, P2.x, P2.y, P3.x, P3.y,
                                           d.Value(4));
  } else {
    pieces::CrossOutlineNearEnds(p, d.h, store::ElemOutlineVertex, P1.x, P1.y, P2.x, P2.y);
  }
  if (p.crossings.Count < 2) return false;
  if (LineCount(job.set.count) == 0) return Unbuildable(d);
  switch (LayPleatLines(d, job)) {
    case Laid::Refused: return false;
    case Laid::Unbuildable: return Unbuildable(d);
    case Laid::Done: break;
  }
  KeepDartPickNumbers(p, 3);  // an older drawing's pleat replaces the piece picked on
  EraseDartPiece(p);
  const int count = LineCount(job.set.count);
  if (job.kind != Kind::Opposite && p.files.GraphFileVersion == 4) {
    const int16_t old = d.h;
    if (!BuildPleatsVersion4(d, count)) {
      ShowDartPiece(p);
      return false;
    }
    const int16_t built = d.s.CurrentObject;
    store::DeleteObject(p, old);
    d.s.CurrentObject = built;
    store::RedrawBuffers(p);
    ErasePreviewChain(p);
    return true;
  }
  for (int i = 1; i <= count; ++i)
    if (!BuildPleat(d, job, i)) return Undo(d);
  if (job.kind == Kind::Opposite) {
    job.pass = 2;
    job.set.side = 0;
    pieces::CrossOutlineNearEnds(p, d.h, store::ElemOutlineVertex, P1.x, P1.y, P2.x, P2.y);
    if (p.crossings.Count < 2) return Undo(d);
    if (LayPleatLines(d, job) != Laid::Done || !BuildPleat(d, job, 1)) return Undo(d);
  }
  store::RedrawBuffers(p);
  ErasePreviewChain(p);
  return true;
}

}  // namespace

bool IsPleatVerb(std::string_view verb) {
  for (std::string_view v : {"ParallelPleat", "ParallelPleat1", "ParallelPleat2", "PosPosPleat", "PosPosPleat1",
                             "PosPosPleat2", "OppositePleat"})
    if (v == verb) return true;
  return false;
}

bool RunPleatVerb(Program& p, std::string_view verb) {
  Spread d(p, verb);
  const bool done = Pleat(d, verb);
  if (!done && Replaying(p)) {
    p.redraw.PolylineBufferA.Count = 0;
    store::ClearChainBuffer(p);
  }
  return done;
}

}  // namespace tamsu::darts
