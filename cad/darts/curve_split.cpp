// cad/darts: what the curve commands share (curve_split.h).
#include "cad/darts/curve_split.h"

#include <cmath>

#include "cad/darts/connect.h"
#include "cad/geomutil/numeric.h"
#include "cad/pieces/piece_select.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/element_store.h"
#include "cad/store/redraw.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "geometry/tools.h"

namespace tamsu::darts::split {

namespace {
constexpr int16_t kMagenta = 7, kRed = 2;
}

float Dist(Pt a, Pt b) { return geomutil::VectorLength(a.x - b.x, a.y - b.y); }
bool Finite(Pt a) { return std::isfinite(a.x) && std::isfinite(a.y); }
bool Same(Pt a, Pt b) { return geomutil::FixThousandths(a.x - b.x) == 0 && geomutil::FixThousandths(a.y - b.y) == 0; }

int16_t Ring::First() const {
  const store::ElementStore& s = p->store;
  const int16_t before = section == 1 ? store::ServiceElement(s, h, 4) : store::SectionEnd(s, h, section - 1);
  return before != 0 ? s.ElemNext[before] : int16_t{0};
}
int16_t Ring::Last() const { return store::SectionEnd(p->store, h, section); }
int16_t Ring::Next(int16_t v) const {
  if (v != Last()) return p->store.ElemNext[v];
  const int16_t f = First();
  return Same(At(f), At(v)) && f != v ? p->store.ElemNext[f] : f;
}
int16_t Ring::Prev(int16_t v) const {
  if (v != First()) return p->store.ElemPrev[v];
  const int16_t l = Last();
  return Same(At(l), At(v)) && l != v ? p->store.ElemPrev[l] : l;
}
Pt Ring::At(int16_t v) const { return {p->store.ElemX[v], p->store.ElemY[v]}; }
int Ring::Length() const {
  const int16_t last = Last();
  int n = 0;
  for (int16_t e = First(); e != 0 && n < 65536; e = p->store.ElemNext[e]) {
    ++n;
    if (e == last) break;
  }
  return n;
}

void SetMove(vorlix::Tools& t, Pt b0, Pt b1, Pt t0, Pt t1) {
  t.Depend(0, b0.x, b0.y, b1.x, b1.y);
  t.Depend(1, t0.x, t0.y, t1.x, t1.y);
}
Pt Moved(vorlix::Tools& t, Pt a) {
  Pt out = a;
  t.Depend(4, a.x, a.y, out.x, out.y);
  return out;
}
void SetSimilarity(vorlix::Tools& t, Pt b0, Pt b1, Pt t0, Pt t1) { SetMove(t, b0, b1, t0, t1); }
Pt Mapped(vorlix::Tools& t, Pt a) {
  Pt out = a;
  t.Depend(2, a.x, a.y, out.x, out.y);
  return out;
}

Line Through(Pt p, Pt q) {
  Line l;
  l.a = p.y - q.y, l.b = q.x - p.x, l.c = l.a * p.x + l.b * p.y;
  return l;
}

Crossing FirstCrossing(vorlix::Tools& t, const std::vector<Pt>& pts, const Line& l, bool endsToThousandths, int& s,
                   Pt& X) {
  const size_t n = pts.size();
  const auto side = [&](size_t i) {
    const float v = l.Side(pts[i]);
    if (endsToThousandths && (i == 0 || i + 1 == n)) return static_cast<float>(geomutil::FixThousandths(v));
    return v;
  };
  for (size_t i = 1; i < n; ++i) {
    if (!(side(i - 1) * side(i) <= 0)) continue;
    const Pt P = pts[i - 1], Q = pts[i];
    const float a2 = Q.y - P.y, b2 = P.x - Q.x, c2 = a2 * Q.x + b2 * Q.y;
    int16_t found = 0;
    Pt x;
    try {
      t.LnLn(l.a, l.b, l.c, a2, b2, c2, found, x.x, x.y);
    } catch (const vb::Error&) {
      found = 0;
    }
    if (found == 0 || !Finite(x)) return Crossing::Along;
    s = static_cast<int>(i);
    X = x;
    return Crossing::Found;
  }
  return Crossing::None;
}

std::vector<Pt> AuxPoints(const Program& p) {
  const store::AuxPointBuffer& a = p.work.Aux;
  std::vector<Pt> out;
  for (int i = 1; i <= a.Count; ++i) out.push_back({a.X[i], a.Y[i]});
  return out;
}

bool Append(drafting::OutlineBuffer& g, Pt q, int16_t pen) {
  if (g.Count >= drafting::kOutlineBufferSize) return false;
  const int16_t i = ++g.Count;
  g.X[i] = q.x, g.Y[i] = q.y, g.Pen[i] = pen;
  return true;
}

void EraseGuide(Program& p) {
  int16_t none = 0, none2 = 0;
  store::DrawBufferChain(p, p.redraw.PolylineBufferA.Count, none, 0, none2);
}

void DrawGuide(Program& p) {
  int16_t magenta = kMagenta, none = 0;
  store::DrawBufferChain(p, p.redraw.PolylineBufferA.Count, magenta, 0, none);
}

bool AddChainPoint(Program& p, Pt q) {
  store::ChainBuffer& c = p.work.Chain;
  if (c.Count >= store::kWorkBufferSize) return false;
  const int16_t i = ++c.Count;
  c.X[i] = q.x, c.Y[i] = q.y;
  return true;
}

void FinishProposedCurve(Program& p) {
  store::ChainBuffer& chain = p.work.Chain;
  for (int i = 1; i <= chain.Count; ++i) {
    chain.OldX[i] = chain.X[i], chain.OldY[i] = chain.Y[i];
    chain.PenFlag[i] = 1, chain.SectionEnd[i] = 0, chain.Fixed[i] = 0;
  }
  chain.PenFlag[1] = 0;
  chain.SectionEnd[1] = chain.Fixed[1] = 1;
  chain.SectionEnd[chain.Count] = chain.Fixed[chain.Count] = 1;
  store::RegenerateCurve(p, 1);
  int16_t none = 0, none2 = 0, red = kRed;
  store::DrawHighlightMarkers(p, 0, none, 0, none2, p.work.Aux.Count, red);
}

bool Live(const Program& p) { return p.command.ReplayState[1] == 0; }

void SayCannotChange(Program& p) {
  if (Live(p)) words::ShowMessage(p, kMsgPieceCannotChange);
}

bool SeamMode(const Program& p) { return p.pieces.ModifySeamOption != 0; }

bool LoadPiecePoints(Program& p, int16_t h, bool draw) {
  if (h == 0 || p.store.ElemType[h] != 6) return false;
  if (SeamMode(p)) {
    p.store.CurrentObject = h;
    int16_t last = 0;
    pieces::CollectPieceControlPoints(p, last, draw ? 1 : 0);
    return last != 0 && p.drawing.TempPoints.Count > 0;
  }
  store::LoadCurveToTempPoints(p, h);
  return p.drawing.TempPoints.Count > 0;
}

}  // namespace tamsu::darts::split
