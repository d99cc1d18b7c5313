// cad/geomutil: the points of a layer by number (see point_numbers.h).
#include "cad/geomutil/point_numbers.h"

namespace tamsu::geomutil {

using store::ElementStore;
using store::LayerTable;
using store::LayerPointNumbers;
using store::kLayerCount;

namespace {

constexpr int kRingLength = 65536;  // no walk goes round the ring more than once
constexpr int kNumberBase = 32768;

size_t Slot(int16_t number) { return static_cast<size_t>(number + kNumberBase); }

void Enter(LayerPointNumbers& x, int16_t number, int16_t e) {
  int16_t& slot = x.ByNumber[Slot(number)];
  if (slot != 0) return;  // an earlier point holds it
  slot = e;
  x.Numbers.push_back(number);
}

void Stamp(LayerPointNumbers& x, const ElementStore& s, const LayerTable& L, int16_t layer) {
  x.Built = true;
  x.BuiltAt = s.LayoutChanges;
  x.PointFirst = L.LayerPointFirst[layer];
  x.PointLast = L.LayerPointLast[layer];
}

// The run walked as a look-up walks it: from the first point to the last,
// stopping at a broken link.
void LayOut(LayerPointNumbers& x, const ElementStore& s, const LayerTable& L, int16_t layer) {
  if (x.ByNumber.empty()) x.ByNumber.assign(2 * kNumberBase, 0);
  for (const int16_t n : x.Numbers) x.ByNumber[Slot(n)] = 0;
  x.Numbers.clear();
  x.Appended.clear();
  const int16_t last = L.LayerPointLast[layer];
  int16_t e = L.LayerPointFirst[layer];
  for (int n = 0; e != 0 && n < kRingLength; ++n) {
    Enter(x, s.ElemNumber[e], e);
    if (e == last) break;
    e = s.ElemNext[e];
  }
  Stamp(x, s, L, layer);
}

}  // namespace

bool PointNumbersCurrent(const ElementStore& s, const LayerTable& L, int16_t layer) {
  if (layer < 1 || layer > kLayerCount) return false;
  const LayerPointNumbers& x = s.PointNumbers.Layers[static_cast<size_t>(layer)];
  return x.Built && x.BuiltAt == s.LayoutChanges && x.PointFirst == L.LayerPointFirst[layer] &&
         x.PointLast == L.LayerPointLast[layer];
}

int16_t LayerPointByNumber(const ElementStore& s, const LayerTable& L, int16_t layer, int number) {
  if (layer < 1 || layer > kLayerCount) return 0;
  LayerPointNumbers& x = s.PointNumbers.Layers[static_cast<size_t>(layer)];
  if (!PointNumbersCurrent(s, L, layer)) {
    LayOut(x, s, L, layer);
  } else if (!x.Appended.empty()) {
    for (const int16_t e : x.Appended) Enter(x, s.ElemNumber[e], e);
    x.Appended.clear();
  }
  if (number < -kNumberBase || number >= kNumberBase) return 0;  // no 16-bit number matches
  return x.ByNumber[Slot(static_cast<int16_t>(number))];
}

void NotePointAdded(const ElementStore& s, const LayerTable& L, int16_t layer, int16_t pt) {
  if (layer < 1 || layer > kLayerCount) return;
  LayerPointNumbers& x = s.PointNumbers.Layers[static_cast<size_t>(layer)];
  // One put in front of others is laid out again with them.
  if (pt != L.LayerPointLast[layer] || x.Appended.size() >= static_cast<size_t>(kRingLength)) {
    x.Built = false;
    return;
  }
  x.Appended.push_back(pt);
  Stamp(x, s, L, layer);
}

}  // namespace tamsu::geomutil
