// cad/dxf: the sizes an export visits (size_visit.h).
#include "cad/dxf/size_visit.h"

#include "cad/geomutil/lookups.h"
#include "cad/program.h"
#include "cad/store/size_cache.h"

namespace tamsu::dxf {

namespace {

constexpr int16_t kFirstMacroLayer = store::kFirstJournaledLayer, kLastMacroLayer = store::kLastJournaledLayer;

bool Macro(int16_t l) { return l >= kFirstMacroLayer && l <= kLastMacroLayer; }
size_t At(int16_t l) { return static_cast<size_t>(l - kFirstMacroLayer); }

}  // namespace

SizeVisit::SizeVisit(Program& p)
    : p_(p),
      layer_(p.layers.CurrentLayer),
      size_(p.sizeTable.CurrentSize),
      objectId_(p.store.CurrentObject),
      objectNumber_(p.store.CurrentObject != 0 ? p.store.ElemNumber[p.store.CurrentObject] : int16_t{0}),
      drawingChanged_(p.store.DrawingChanged),
      runChanged_(p.store.RunChanged) {
  shown_.fill(size_);
}

void SizeVisit::KeepStart() {
  // The store may hold edits the cache has not seen: the start size of
  // every macro layer is set aside as it stands, so that it can come back.
  keptOnce_ = true;
  Program& p = p_;
  const int16_t layer = p.layers.CurrentLayer, size = p.sizeTable.CurrentSize;
  p.sizeTable.CurrentSize = size_;
  for (int16_t l = kFirstMacroLayer; l <= kLastMacroLayer; ++l) {
    p.layers.CurrentLayer = l;
    kept_[At(l)] = store::SwapSizeGeometry(p, 1);
  }
  p.layers.CurrentLayer = layer;
  p.sizeTable.CurrentSize = size;
}

bool SizeVisit::Show(int16_t layer, int16_t size) {
  Program& p = p_;
  p.layers.CurrentLayer = layer;
  const bool start = size == size_;
  if (!start && !keptOnce_ && Macro(layer)) KeepStart();
  const bool cached = !start && Macro(layer) && store::SlotHoldsGeometry(p, size, layer);
  // Without the start size set aside a swap would lose it, and writing it
  // in the other size's place would give a file of one size told as many.
  if (cached && !kept_[At(layer)]) throw StartSizeNotKept{};
  const bool there = start || cached;
  const int16_t want = there ? size : size_;
  p.sizeTable.CurrentSize = want;
  if (Macro(layer) && shown_[At(layer)] != want) {
    swapped_ = true;
    rebuiltCurrent_ = rebuiltCurrent_ || layer == layer_;
    shown_[At(layer)] = want;  // before the swap: one that fails half-way is restored again
    store::SwapSizeGeometry(p, 0);
  }
  return there;
}

void SizeVisit::Return() {
  for (int16_t l = kFirstMacroLayer; l <= kLastMacroLayer; ++l) Show(l, size_);
  p_.layers.CurrentLayer = layer_;
}

SizeVisit::~SizeVisit() {
  Program& p = p_;
  for (int16_t l = kFirstMacroLayer; l <= kLastMacroLayer; ++l) {
    try {
      Show(l, size_);
    } catch (...) {
      // The geometry is back before the work header is written: a failing
      // write (a full disk) is the export's error, told by its own path.
    }
  }
  p.layers.CurrentLayer = layer_;
  p.sizeTable.CurrentSize = size_;
  store::ElementStore& s = p.store;
  if (swapped_ && p.sizeCache.VirtualData != 0) {
    // A pool restore makes the object it rebuilt last current and gives
    // the current layer's elements new ids: what held one is found again.
    if (!rebuiltCurrent_) {
      s.CurrentObject = objectId_;
    } else {
      s.CurrentObject = objectNumber_ != 0 ? geomutil::FindObjectByNumber(p, objectNumber_) : int16_t{0};
      store::TempPointList& t = p.drawing.TempPoints;
      for (int i = 1; i <= t.Count; ++i)
        t.VertexElement[i] =
            s.CurrentObject != 0 ? geomutil::FindObjectVertex(p, s.CurrentObject, t.VertexNumber[i]) : int16_t{0};
    }
  }
  // Elements freed and allocated again for the same geometry are no change.
  s.DrawingChanged = drawingChanged_;
  s.RunChanged = runChanged_;
}

}  // namespace tamsu::dxf
