// cad/geomutil: the pick runs of a layer and their scans (pick_runs.h).

#include "cad/geomutil/pick_runs.h"

#include <algorithm>
#include <cmath>

#include "cad/geomutil/pick_geometry.h"

namespace tamsu::geomutil {

namespace {

using namespace tamsu::store;

constexpr int kRingIds = 65536;

uint8_t PointClassOf(int16_t t) {
  switch (t) {
    case ElemPoint:
    case ElemMoldText: return kPickClassPoint;
    case ElemEasySegmentVertex:
    case ElemEasyCurveVertex:
    case ElemMoldVertex: return kPickClassVertex;
    case ElemInfiniteLine: return kPickClassLine;
    case ElemCircle: return kPickClassCircle;
    default: return kPickClassOther;
  }
}

bool PlainObjectElement(int16_t t) { return t != ElemArcVertex && t != ElemCircleVertex; }

// The searches' tests pass over a point outside the box of half side
// `reach` around the cursor, and a segment whose box that one misses by
// Excess (pick_geometry.h); the same expressions here, so the same floats.
inline bool BoxMisses(float x, float y, float cx, float cy, float reach) {
  return std::fabs(x - cx) > reach || std::fabs(y - cy) > reach;
}
inline bool SegmentBoxMisses(float x1, float y1, float x2, float y2, float cx, float cy, float reach) {
  return pick_geometry::Excess(x1, x2, cx) > 2 * reach || pick_geometry::Excess(y1, y2, cy) > 2 * reach;
}

// The reach a line or circle must come within, widened past the searches'
// tie margin (0.0001) and any rounding of their distance, which is taken
// here without its square root: a distance d = num / n is beyond the reach
// when num^2 > wide^2 * n^2, a little further still.
inline double WideReachSquared(float reach) {
  const double wide = static_cast<double>(reach) * 1.0001 + 0.001;
  return wide * wide * 1.0001;
}

// Scans the run of class cls from `i` up to position `to`, listing the
// positions whose element e (and the element n after it) keep(e, n) keeps;
// skipping them when the class is not asked for.
template <class Keep>
void ScanClass(const LayerPickRuns& r, uint8_t cls, size_t& i, int32_t to, bool asked, std::vector<int32_t>& out,
               Keep keep) {
  const std::vector<int32_t>& pos = r.PointClassPos[cls];
  const int16_t* ids = r.PointClassIds[cls].data();
  const int16_t* next = r.PointClassNext[cls].data();
  const size_t end = static_cast<size_t>(std::lower_bound(pos.begin() + static_cast<std::ptrdiff_t>(i), pos.end(), to) -
                                         pos.begin());
  if (asked && end > i) {
    // Every position is written and the write point moves past the kept ones.
    const size_t o = out.size();
    out.resize(o + (end - i));
    int32_t* w = out.data() + o;
    const int32_t* p = pos.data();
    for (size_t k = i; k < end; ++k) {
      *w = p[k];
      w += keep(ids[k], next[k]) ? 1 : 0;
    }
    out.resize(static_cast<size_t>(w - out.data()));
  }
  i = end;
}

void LayOut(const ElementStore& s, const LayerTable& L, int16_t l, LayerPickRuns& r) {
  r.Built = true;
  r.BuiltAt = s.LayoutChanges;
  r.PointFirst = L.LayerPointFirst[l];
  r.PointLast = L.LayerPointLast[l];
  r.ObjectFirst = L.LayerObjectFirst[l];
  r.ObjectLast = L.LayerObjectLast[l];
  r.Usable = false;
  r.PointIds.clear();
  for (auto& c : r.PointClassPos) c.clear();
  for (auto& c : r.PointClassIds) c.clear();
  for (auto& c : r.PointClassNext) c.clear();
  r.ObjectIds.clear();
  r.Objects.clear();

  if (r.PointFirst != 0) {
    int16_t e = r.PointFirst;
    for (int guard = 0;; ++guard) {
      if (guard >= kRingIds) return;
      const bool closed = e == r.PointLast;
      uint8_t k = PointClassOf(s.ElemType[e]);
      // A segment joins two vertices of one kind only: a vertex before
      // another kind, or the last, is tested as a point alone.
      if (k == kPickClassVertex && (closed || s.ElemType[s.ElemNext[e]] != s.ElemType[e])) k = kPickClassPoint;
      r.PointClassPos[k].push_back(static_cast<int32_t>(r.PointIds.size()));
      r.PointClassIds[k].push_back(e);
      r.PointIds.push_back(e);
      r.PointClassNext[k].push_back(closed ? int16_t{0} : s.ElemNext[e]);
      if (closed) break;
      e = s.ElemNext[e];
    }
  }
  if (r.ObjectFirst != 0) {
    int16_t h = r.ObjectFirst;
    for (;;) {
      PickObjectRun o;
      o.Header = h;
      o.Kind = s.ElemType[h];
      o.End = s.ElemAttr[h];
      const int16_t end = ObjectEnd(s, h);
      int16_t e = h;
      for (int k = 0;; ++k) {
        if (r.ObjectIds.size() >= static_cast<size_t>(kRingIds)) return;
        if (k > 0 && k <= 4 && e == h) return;  // the ring closed inside the header's services
        if (k > 4 && !PlainObjectElement(s.ElemType[e])) o.Plain = false;
        r.ObjectIds.push_back(e);
        if (k == 4) o.FirstPos = static_cast<int32_t>(r.ObjectIds.size());
        if (e == end) {
          if (k < 4) return;  // an end among the service elements: the walk would not stop there
          break;
        }
        e = s.ElemNext[e];
      }
      o.EndPos = static_cast<int32_t>(r.ObjectIds.size()) - 1;
      r.Objects.push_back(o);
      if (h == r.ObjectLast) break;
      h = s.ElemNext[end];
    }
  }
  r.Usable = true;
}

}  // namespace

const LayerPickRuns* LayerRuns(ElementStore& s, const LayerTable& L, int16_t layer) {
  if (layer < 1 || layer > kLayerCount) return nullptr;
  LayerPickRuns& r = s.PickRuns.Layers[static_cast<size_t>(layer)];
  if (!r.Built || r.BuiltAt != s.LayoutChanges || r.PointFirst != L.LayerPointFirst[layer] ||
      r.PointLast != L.LayerPointLast[layer] || r.ObjectFirst != L.LayerObjectFirst[layer] ||
      r.ObjectLast != L.LayerObjectLast[layer])
    LayOut(s, L, layer, r);
  return r.Usable ? &r : nullptr;
}

void DropLayerRuns(ElementStore& s, int16_t layer) {
  if (layer >= 1 && layer <= kLayerCount) s.PickRuns.Layers[static_cast<size_t>(layer)].Built = false;
}

void PointCandidates(const ElementStore& s, const LayerPickRuns& r, PointRunCursor& c, int32_t to, uint8_t classes,
                     uint8_t vertexTests, float cx, float cy, float reach, std::vector<int32_t>& out) {
  const size_t first = out.size();
  // The arrays by element id (ids run from -32768).
  const float* X = &s.ElemX[0];
  const float* Y = &s.ElemY[0];
  const float* V = &s.ElemValue[0];
  auto& at = c.at;
  const auto asked = [&](uint8_t k) { return (classes & (1u << k)) != 0; };
  const double wide2 = WideReachSquared(reach), wide = std::sqrt(wide2);
  ScanClass(r, kPickClassPoint, at[kPickClassPoint], to, asked(kPickClassPoint), out,
            [&](int16_t e, int16_t) { return !BoxMisses(X[e], Y[e], cx, cy, reach); });
  const bool box = (vertexTests & kVertexBox) != 0, segment = (vertexTests & kVertexSegment) != 0,
             midpoint = (vertexTests & kVertexMidpoint) != 0;
  ScanClass(r, kPickClassVertex, at[kPickClassVertex], to, asked(kPickClassVertex), out, [&](int16_t e, int16_t n) {
    const float x = X[e], y = Y[e];
    if (box && !BoxMisses(x, y, cx, cy, reach)) return true;
    if (n == 0) return false;  // the run's last: no segment
    const float xn = X[n], yn = Y[n];
    return (segment && !SegmentBoxMisses(x, y, xn, yn, cx, cy, reach)) ||
           (midpoint && !BoxMisses((x + xn) / 2, (y + yn) / 2, cx, cy, reach));
  });
  ScanClass(r, kPickClassLine, at[kPickClassLine], to, asked(kPickClassLine), out, [&](int16_t e, int16_t) {
    const float a = X[e], b = Y[e];
    const float n2 = b * b + a * a;
    if (n2 == 0) return false;  // no line: the searches pass it over
    const auto num = static_cast<double>(std::fabs(a * cx + b * cy - V[e]));
    return !(num * num > wide2 * static_cast<double>(n2));
  });
  ScanClass(r, kPickClassCircle, at[kPickClassCircle], to, asked(kPickClassCircle), out, [&](int16_t e, int16_t) {
    // |dist - radius| beyond the reach: dist outside radius -/+ the wide reach.
    const auto dx = static_cast<double>(X[e] - cx), dy = static_cast<double>(Y[e] - cy);
    const double d2 = dx * dx + dy * dy;
    const double rad = std::fabs(static_cast<double>(V[e]));
    const double outer = (rad + wide) * 1.0001, inner = (rad - wide) * 0.9999;
    if (d2 > outer * outer) return false;
    return !(inner > 0 && d2 < inner * inner);
  });
  ScanClass(r, kPickClassOther, at[kPickClassOther], to, asked(kPickClassOther), out,
            [](int16_t, int16_t) { return true; });
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

void ObjectCandidates(const ElementStore& s, const LayerPickRuns& r, const PickObjectRun& o, float cx, float cy,
                      float reach, std::vector<int32_t>& out) {
  const std::vector<int16_t>& ids = r.ObjectIds;
  for (int32_t i = o.FirstPos; i <= o.EndPos; ++i) {
    const int16_t e = ids[static_cast<size_t>(i)];
    const float x = s.ElemX[e], y = s.ElemY[e];
    if (!BoxMisses(x, y, cx, cy, reach)) {
      out.push_back(i);
    } else if (i < o.EndPos) {
      const int16_t n = ids[static_cast<size_t>(i) + 1];
      if (!SegmentBoxMisses(x, y, s.ElemX[n], s.ElemY[n], cx, cy, reach)) out.push_back(i);
    }
  }
}

}  // namespace tamsu::geomutil
