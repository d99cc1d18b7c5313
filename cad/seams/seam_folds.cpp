// cad/seams: the pleat corner and the seam facing (trims.h), mirror
// constructions that let the allowance lie flat when the cloth is folded.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/command/command.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/mouse_pick.h"
#include "cad/geomutil/numeric.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/program.h"
#include "cad/seams/seam_chain.h"
#include "cad/seams/seam_steps.h"
#include "cad/seams/trims.h"
#include "cad/store/chains.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/output_device.h"
#include "cad/store/traces.h"
#include "geometry/tools.h"

namespace tamsu::seams {

namespace {

constexpr double kRadians = 0.017453292519943278;
constexpr int kSearchSteps = 10;
constexpr int kRingLength = 32767;

struct Line {
  float a = 0, b = 0, k = 0;  // a x + b y = k
};

float Sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }
float Cross(Pt o, Pt a, Pt b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

Line Through(Pt a, Pt b) {
  Line l;
  geomutil::LineThroughTwoPoints(a.x, a.y, b.x, b.y, l.a, l.b, l.k);
  return l;
}
bool Meet(Program& p, Line l, Line m, Pt& at) {
  int16_t count = 0;
  p.tools->LnLn(l.a, l.b, l.k, m.a, m.b, m.k, count, at.x, at.y);
  return count >= 1;
}
// q mirrored in the line a x + b y = k.
Pt Mirrored(Line l, Pt q) {
  const float n = l.a * l.a + l.b * l.b;
  if (n == 0) return q;
  const float t = (l.a * q.x + l.b * q.y - l.k) / n;
  return {q.x - 2 * t * l.a, q.y - 2 * t * l.b};
}
bool Within(Pt a, Pt b, Pt m) {
  return std::fabs(a.x - m.x) + std::fabs(b.x - m.x) - std::fabs(a.x - b.x) <= 0.001f &&
         std::fabs(a.y - m.y) + std::fabs(b.y - m.y) - std::fabs(a.y - b.y) <= 0.001f;
}

int16_t AddVertex(Program& p, int16_t type, Pt at, float value) {
  return store::AddObjectVertex(p, type, at.x, at.y, value, 1);
}

// After the change: the piece drawn again and its seam picks journaled.
void Refresh(Program& p) {
  RefreshCurrentPiece(p);
  JournalSeamPicks(p);
}

// Ends a seam command that changed nothing: the outline's control points back.
bool Refused(Program& p) {
  store::LoadCurveToTempPoints(p, p.store.CurrentObject);
  return false;
}

bool PleatCorner(Program& p) {
  store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject, n = ListCount(p), c = Entry(p, 1);
  if (c == 0) return false;
  const int16_t corner = ElementOf(p, c), closing = c == 1 ? ElementOf(p, n) : corner;
  const int16_t o = geomutil::FindObjectVertex(p, h, static_cast<int16_t>(s.ElemNumber[corner] - store::kSeamNumberBase));
  if (o == 0 || s.ElemType[o] != store::ElemOutlineVertex) return false;
  const Pt O = At(p, o);
  // The seam sides before and after the corner whose mirror construction
  // lands on them.
  int16_t back = closing, ahead = corner;
  int kb = 0, kf = 0;
  Line l1, l2;
  float d1 = 0, d2 = 0;
  Pt m1, m2;
  for (;;) {
    const Pt P = At(p, back);
    back = StepOnChain(p, back, false);
    const Pt Q = At(p, back);
    l1 = Through(P, Q);
    d1 = l1.a * O.x + l1.b * O.y;
    if (d1 - l1.k == 0) return false;
    const Pt R = At(p, ahead);
    ahead = StepOnChain(p, ahead, true);
    const Pt S = At(p, ahead);
    l2 = Through(R, S);
    d2 = l2.a * O.x + l2.b * O.y;
    if (d2 - l2.k == 0) return false;
    Pt x;
    if (!Meet(p, {l1.a, l1.b, 2 * d1 - l1.k}, {l2.a, l2.b, 2 * d2 - l2.k}, x)) return false;
    m1 = Mirrored({l1.a, l1.b, d1}, x), m2 = Mirrored({l2.a, l2.b, d2}, x);
    const bool onBack = Within(P, Q, m1), onAhead = Within(R, S, m2);
    if (onBack && onAhead) break;
    if (onBack) {
      back = StepOnChain(p, back, true);
      if (++kf > kSearchSteps) return false;
    } else {
      ahead = StepOnChain(p, ahead, false);
      if (++kb > kSearchSteps) return false;
    }
  }
  const float w = StepValue(p, 2), sign = Sign(l1.k - d1);
  Line l3{m1.y - O.y, O.x - m1.x, 0}, l4{O.y - m2.y, m2.x - O.x, 0};
  l3.k = l3.a * O.x + l3.b * O.y + sign * w * geomutil::VectorLength(l3.a, l3.b);
  l4.k = l4.a * O.x + l4.b * O.y + sign * w * geomutil::VectorLength(l4.a, l4.b);
  Pt t1, t2, z;
  if (!Meet(p, l1, l3, t1) || !Meet(p, l2, l4, t2)) return false;
  if (!Meet(p, l3, l4, z)) z = {(t1.x + t2.x) / 2, (t1.y + t2.y) / 2};

  EraseCurrentPiece(p);
  s.ElemX[corner] = z.x, s.ElemY[corner] = z.y;
  s.ElemX[closing] = z.x, s.ElemY[closing] = z.y;
  for (int k = 0; k < kb; ++k) store::DeleteObjectVertex(p, StepOnChain(p, closing, false));
  for (int k = 0; k < kf; ++k) store::DeleteObjectVertex(p, StepOnChain(p, corner, true));
  p.command.record.FamilyColour = p.shell.layout.DimensionColour;
  s.InsertAnchors[1] = s.ElemPrev[closing];
  AddVertex(p, store::ElemSeamVertex, t1, 2);
  s.InsertAnchors[1] = corner;
  AddVertex(p, store::ElemSeamVertex, t2, 2);
  s.InsertAnchors[1] = 0;
  // The fold mark.
  p.command.record.FamilyColour = p.shell.layout.HatchColour;
  AddVertex(p, store::ElemSymbolVertex, m1, 0);
  AddVertex(p, store::ElemSymbolVertex, O, 1);
  AddVertex(p, store::ElemSymbolVertex, m2, 1);
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  Refresh(p);
  return true;
}

// The run from `from` walking back to `to` (exclusive) stays on the seam.
bool BackwardRun(const Program& p, int16_t from, int16_t to) {
  const store::ElementStore& s = p.store;
  for (int n = 0; n < kRingLength; ++n) {
    if (from == to) return true;
    if (from == 0 || s.ElemType[from] != store::ElemSeamVertex) return false;
    from = s.ElemPrev[from];
  }
  return false;
}

bool Facing(Program& p) {
  store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject, n = ListCount(p);
  int16_t ep = Entry(p, 1), eq = Entry(p, 2);
  if (ep == 0 || eq == 0) return false;
  p.tools->SwapPt(n, ep, eq);
  const int16_t a = ElementOf(p, ep), b = ElementOf(p, eq);
  if (a == b) return false;
  const Pt A = At(p, a), B = At(p, b);
  float theta = 0;
  p.tools->Angles(A.x, A.y, B.x, B.y, theta);
  const Line fold = Through(A, B);
  const float s1 = Sign(Cross(A, B, At(p, s.ElemPrev[a])));
  const float w1 = StepValue(p, 3), w2 = StepValue(p, 4);
  const Pt A2{A.x + w1 * static_cast<float>(std::cos((theta + 90 * s1) * kRadians)),
              A.y + w1 * static_cast<float>(std::sin((theta + 90 * s1) * kRadians))};
  const float s2 = Sign(Cross(A2, B, At(p, s.ElemNext[b])));
  const Pt B2{B.x + w2 * static_cast<float>(std::cos((theta + 90 * s2) * kRadians)),
              B.y + w2 * static_cast<float>(std::sin((theta + 90 * s2) * kRadians))};
  pieces::CrossOutlineNearEnds(p, h, store::ElemSeamVertex, A2.x, A2.y, B2.x, B2.y);
  if (p.crossings.Count < 2) return false;
  // The segments of the crossings are found before anything is deleted, and
  // must lie on the body side: before A and after B.
  Pt p1{p.crossings.X[1], p.crossings.Y[1]}, p2{p.crossings.X[2], p.crossings.Y[2]};
  int16_t found[2] = {0, 0};
  if (FindSeamSegmentsOfCrossings(p, store::SectionEnd(s, h, 1), store::SectionEnd(s, h, 2), p1.x, p1.y, p2.x,
                                  p2.y, found) < 2)
    return false;
  const int16_t f1 = found[0], f2 = found[1];
  if (!BackwardRun(p, s.ElemPrev[a], f1) || !BackwardRun(p, f2, b)) return false;

  EraseCurrentPiece(p);
  for (int k = 0; k < kRingLength && s.ElemNext[a] != b && s.ElemNext[a] != 0; ++k)
    store::DeleteObjectVertex(p, s.ElemNext[a]);
  p.command.record.FamilyColour = p.shell.layout.DimensionColour;
  s.InsertAnchors[1] = a;
  const auto copy = [&](int16_t v) {
    const Pt m = Mirrored(fold, At(p, v));
    float value = s.ElemValue[v];
    int16_t added = 0;
    if (s.ElemNumber[v] != 0) {
      added = store::AddObjectVertex(p, store::ElemSeamVertex, m.x, m.y, value, 1);
    } else {
      store::NumberingSuspended off(p);
      added = store::AddObjectVertexCarryingNumber(p, store::ElemSeamVertex, m.x, m.y, value, 0);
    }
    if (added != 0) s.InsertAnchors[1] = added;
  };
  // Walks collected first: the copies go in after A, inside the walked run.
  std::vector<int16_t> before, after;
  for (int16_t v = s.ElemPrev[a]; v != f1; v = s.ElemPrev[v]) before.push_back(v);
  for (int16_t v = f2; v != b; v = s.ElemPrev[v]) after.push_back(v);
  for (int16_t v : before) copy(v);
  for (const Pt q : {p1, p2}) {
    const Pt m = Mirrored(fold, q);
    const int16_t added = AddVertex(p, store::ElemSeamVertex, m, 2);
    if (added != 0) s.InsertAnchors[1] = added;
  }
  for (int16_t v : after) copy(v);
  s.InsertAnchors[1] = 0;
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  Refresh(p);
  p.crossings.Count = 0;
  return true;
}

}  // namespace

bool TrimPleatCorner(Program& p) {
  if (p.store.CurrentObject == 0 || !p.tools || !SeamControlPoints(p)) return false;
  return PleatCorner(p) || Refused(p);
}

bool SeamFacing(Program& p) {
  if (p.store.CurrentObject == 0 || !p.tools || !SeamControlPoints(p)) return false;
  return Facing(p) || Refused(p);
}

}  // namespace tamsu::seams
