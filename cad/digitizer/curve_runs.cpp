// cad/digitizer: the curve runs of digitized outlines (digitizer.h).
#include <cmath>

#include "cad/digitizer/digitizer.h"
#include "cad/program.h"

namespace tamsu::digitizer {

namespace {

constexpr int16_t kDigiVertex = 64;
constexpr int16_t kStretchLimit = 1278;
constexpr float kFarthest = 10000;

// The curve code of a vertex: its value rounded half to even, mod 10.
int CurveCode(const Program& p, int16_t e) {
  const double v = std::nearbyint(static_cast<double>(p.store.ElemValue[e]));
  return std::isfinite(v) ? static_cast<int>(std::fmod(v, 10.0)) : 0;
}

bool OnCurve(const Program& p, int16_t e) { return p.store.ElemType[e] == kDigiVertex && CurveCode(p, e) != 0; }

}  // namespace

void FindDigiCurveRunEnds(Program& p, int16_t vertex, int16_t& first, int16_t& last) {
  first = last = 0;
  const store::ElementStore& s = p.store;
  if (vertex == 0 || s.ElemType[vertex] != kDigiVertex) return;  // no outline vertex, no run
  // Each walk ends after one turn of the ring: a ring of curve vertices only
  // is one run from the vertex round to the one before it.
  int16_t j = vertex;
  while (OnCurve(p, j)) {
    j = s.ElemPrev[j];
    if (j == vertex) break;
  }
  if (j == vertex && OnCurve(p, j)) first = vertex;
  else first = s.ElemType[j] == kDigiVertex ? j : s.ElemNext[j];
  j = s.ElemNext[vertex];
  while (j != vertex && OnCurve(p, j)) j = s.ElemNext[j];
  last = s.ElemPrev[j];
}

void CopyDigiOutlineStretch(Program& p, int16_t vertex, int16_t& result, int16_t from, int16_t to) {
  const store::ElementStore& s = p.store;
  store::ChainBuffer& c = p.work.Chain;
  // The stretch after `from` up to `to`, never more than one turn of the ring.
  const auto walk = [&](auto&& visit) {
    if (from == to) return;
    for (int16_t j = s.ElemNext[from];; j = s.ElemNext[j]) {
      visit(j);
      if (j == to || j == from) return;
    }
  };
  bool kindCoded = false;
  walk([&](int16_t j) {
    const int code = CurveCode(p, j);
    if (code == 5 || code == 6) kindCoded = true;
  });
  c.Count = 1;
  c.X[1] = s.ElemX[from], c.Y[1] = s.ElemY[from];
  c.Fixed[1] = 0;
  walk([&](int16_t j) {
    if (j == from) return;
    const int code = CurveCode(p, j);
    if (kindCoded ? code != 5 && code != 6 : code == 0) return;
    if (c.Count >= kStretchLimit) return;
    const int16_t k = ++c.Count;
    c.X[k] = s.ElemX[j], c.Y[k] = s.ElemY[j];
    c.SectionEnd[k] = static_cast<int16_t>(kindCoded ? (code == 6 ? 1 : 0) : 1);
    c.Fixed[k] = 0;
  });
  c.SectionEnd[1] = c.SectionEnd[c.Count] = 1;
  c.Fixed[1] = c.Fixed[c.Count] = 1;
  result = 0;
  float best = kFarthest;
  for (int16_t i = 1; i <= c.Count; ++i) {
    const float d = std::hypot(c.X[i] - s.ElemX[vertex], c.Y[i] - s.ElemY[vertex]);
    if (d < best) result = i, best = d;
  }
}

}  // namespace tamsu::digitizer
