// cad/geomutil: element look-ups (see lookups.h).

#include "cad/geomutil/lookups.h"

#include <algorithm>

#include "cad/geomutil/point_numbers.h"
#include "cad/program.h"

namespace tamsu::geomutil {

namespace {

using store::ElementStore;
constexpr int kRingLength = 65536;  // no walk goes round the ring more than once
constexpr int16_t kVersion4 = 4;    // the older graph layout with fall-backs

// The number a caller passes, shifted while a graph file is merged. Kept in
// an int: a sum beyond 16 bits matches no element rather than a wrapped one.
int Target(const Program& p, int16_t number, int16_t offset) {
  return p.files.merge.MergeState == 1 ? number + offset : number;
}

bool Fallback(const Program& p) { return p.files.GraphFileVersion == kVersion4; }

// Without a current layer (0 at start-up and after a reset) there is no list
// to search: every look-up finds nothing, also after a version-4 file.
bool HasLayer(const Program& p) { return p.layers.CurrentLayer >= 1 && p.layers.CurrentLayer <= store::kLayerCount; }

int16_t FindHeader(const Program& p, int target) {
  if (!HasLayer(p)) return 0;
  const ElementStore& s = p.store;
  const int16_t layer = p.layers.CurrentLayer;
  const int16_t last = p.layers.LayerObjectLast[layer];
  int16_t h = p.layers.LayerObjectFirst[layer];
  for (int n = 0; h != 0 && n < kRingLength; ++n) {
    if (s.ElemNumber[h] == target) return h;
    if (h == last) break;
    h = store::NextObjectHeader(s, h);
  }
  return 0;
}

}  // namespace

int16_t FindPointByNumber(const Program& p, int16_t number) {
  if (!HasLayer(p)) return 0;
  const ElementStore& s = p.store;
  const int16_t layer = p.layers.CurrentLayer;
  const int target = Target(p, number, p.files.merge.MergePointOffset);
  const int16_t last = p.layers.LayerPointLast[layer];
  // A replay names a point for every snapped point: the walk below only
  // when the index finds none (or a number changed under it).
  if (const int16_t found = LayerPointByNumber(s, p.layers, layer, target);
      found != 0 && s.ElemNumber[found] == target)
    return found;
  int16_t e = p.layers.LayerPointFirst[layer];
  for (int n = 0; e != 0 && n < kRingLength; ++n) {
    if (s.ElemNumber[e] == target) return e;
    if (e == last) break;
    e = s.ElemNext[e];
  }
  return Fallback(p) ? last : 0;
}

int16_t FindObjectByNumber(const Program& p, int16_t number) {
  const int16_t h = FindHeader(p, Target(p, number, p.files.merge.MergeObjectOffset));
  if (h != 0 || !HasLayer(p)) return h;
  return Fallback(p) ? p.layers.LayerObjectLast[p.layers.CurrentLayer] : 0;
}

int16_t FindObjectVertex(const Program& p, int16_t h, int16_t number) {
  if (h == 0) return 0;
  const ElementStore& s = p.store;
  const int16_t last = store::ObjectEnd(s, h);
  if (number == 0) return Fallback(p) ? last : 0;
  const int16_t first = store::ServiceElement(s, h, 4);
  // A plain number wins over a seam number, a seam over a notch, a notch over a symbol.
  for (const int base : {0, 10000, 20000, 25000}) {
    if (first == last) break;
    int16_t e = first;
    for (int n = 0; n < kRingLength; ++n) {
      e = s.ElemNext[e];
      if (s.ElemNumber[e] - base == number) return e;
      if (e == last) break;
    }
  }
  return Fallback(p) ? last : 0;
}

int16_t FindElementInPattern(const Program& p, int16_t pattern, int16_t& h, int16_t number, int16_t type) {
  const ElementStore& s = p.store;
  if (pattern != 0) {
    h = FindHeader(p, Target(p, pattern, p.files.merge.MergeObjectOffset));
    if (h == 0) return 0;
  }
  if (h == 0) return 0;
  auto end = [&](int k) { return static_cast<int16_t>(s.ElemAttr[store::ServiceElement(s, h, k)]); };
  int16_t start = end(1), stop = end(3);
  if (end(2) != 0) start = end(2);
  if (type == store::ElemSymbolVertex || type == store::ElemPieceTextVertex || type == store::ElemMoldLineVertex) {
    if (end(3) != 0) start = end(3);
    stop = end(4);
  }
  if (stop == 0 || start == stop) return 0;
  auto walk = [&](auto match) -> int16_t {
    int16_t e = start;
    for (int n = 0; n < kRingLength; ++n) {
      e = s.ElemNext[e];
      if (match(e)) return e;
      if (e == stop) break;
    }
    return 0;
  };
  const int16_t e = walk([&](int16_t x) { return s.ElemNumber[x] == number && s.ElemType[x] == type; });
  if (e != 0) return e;
  return walk([&](int16_t x) {
    const int k = s.ElemNumber[x];
    return k - 10000 == number || k - 20000 == number || k - 25000 == number;
  });
}

int16_t LinkedElementOfType(const Program& p, int16_t type) {
  const ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  if (h == 0 || s.ElemType[h] != store::KindPattern) return 0;
  int16_t c = s.InsertAnchors[1];
  if (c == 0) c = store::ObjectEnd(s, h);
  return s.ElemType[c] == type ? c : 0;
}

int16_t FindTempPoint(const Program& p, int16_t number) {
  const store::TempPointList& t = p.drawing.TempPoints;
  const int n = std::min<int>(t.Count, store::kTempPointListSize);
  for (int i = 1; i <= n; ++i)
    if (t.VertexNumber[i] == number) return static_cast<int16_t>(i);
  return 0;
}

bool ObjectInView(const Program& p, int16_t h) {
  if (h == 0) return false;
  const ElementStore& s = p.store;
  const store::ViewRect& w = p.drawing.ViewWindow;
  const int16_t y = s.ElemNext[h];
  return s.ElemX[h] <= w.XMax && w.XMin <= s.ElemY[h] && s.ElemX[y] <= w.YMax && w.YMin <= s.ElemY[y];
}

bool AngleWithinArc(const Program& p, int16_t a, float px, float py, float& angle) {
  const ElementStore& s = p.store;
  if (!(s.ElemValue[a] > 0) || !p.tools) return false;
  float a1 = s.ElemX[s.ElemNext[a]], a2 = s.ElemY[s.ElemNext[a]];
  if (a2 < a1) std::swap(a1, a2);
  p.tools->Angles(s.ElemX[a], s.ElemY[a], px, py, angle);
  for (const int k : {-1, 0, 1}) {
    const float t = static_cast<float>(k * 360) + angle;
    if (a1 <= t && t <= a2) {
      angle = t;
      return true;
    }
  }
  return false;
}

}  // namespace tamsu::geomutil
