// cad/store: the size geometry cache; the pool layout is in size_cache.h.
#include "cad/store/size_cache.h"

#include "cad/geomutil/lookups.h"
#include "cad/program.h"
#include "cad/store/layers.h"
#include "cad/words/messages.h"
#include "cad/store/element_store.h"
#include "cad/store/traces.h"

namespace tamsu::store {

namespace {

// Objects without vertices are not kept, except dimensions: their data lives
// in the header and the service elements.
bool ObjectIsSaved(const ElementStore& s, int16_t h) {
  return ObjectEnd(s, h) != ServiceElement(s, h, 4) || s.ElemType[h] == KindDimension;
}

template <class Fn>
void ForEachPoint(const ElementStore& s, const LayerTable& lt, int16_t l, Fn fn) {
  if (lt.LayerPointFirst[l] == 0) return;
  for (int16_t e = lt.LayerPointFirst[l];; e = s.ElemNext[e]) {
    fn(e);
    if (e == lt.LayerPointLast[l]) break;
  }
}

template <class Fn>
void ForEachObject(const ElementStore& s, const LayerTable& lt, int16_t l, Fn fn) {
  if (lt.LayerObjectFirst[l] == 0) return;
  for (int16_t h = lt.LayerObjectFirst[l];; h = NextObjectHeader(s, h)) {
    fn(h);
    if (h == lt.LayerObjectLast[l]) break;
  }
}

int32_t RecordsNeeded(const ElementStore& s, const LayerTable& lt, int16_t l) {
  int32_t n = 0;
  ForEachPoint(s, lt, l, [&](int16_t) { ++n; });
  ForEachObject(s, lt, l, [&](int16_t h) {
    if (!ObjectIsSaved(s, h)) return;
    for (int16_t e = h;; e = s.ElemNext[e]) {
      ++n;
      if (e == ObjectEnd(s, h)) break;
    }
  });
  return n;
}

void CopyToPool(SizeGeometryCache& c, const ElementStore& s, int16_t e) {
  PoolRecord& r = c.Pool[static_cast<size_t>(c.PoolHead)];
  c.PoolInResetOrder = false;
  r.Type = s.ElemType[e];
  r.Command = s.ElemCommand[e];
  r.Attr = s.ElemAttr[e];
  r.Number = s.ElemNumber[e];
  r.X = s.ElemX[e];
  r.Y = s.ElemY[e];
  r.Value = s.ElemValue[e];
  if (c.PoolHead != c.PoolTail) {
    c.PoolLast = c.PoolHead;
    c.PoolHead = r.Next;
    c.PoolFreeCount -= 1;
  }
}

void CopyFromPool(ElementStore& s, const PoolRecord& r, int16_t e) {
  s.ElemType[e] = r.Type;
  NoteKindChanged(s);
  s.ElemCommand[e] = r.Command;
  s.ElemAttr[e] = r.Attr;
  s.ElemNumber[e] = r.Number;
  s.ElemX[e] = r.X;
  s.ElemY[e] = r.Y;
  s.ElemValue[e] = r.Value;
}

void Trace(Program& p, int16_t number) {
  if (p.traces.GradeTraceMode >= 2) TraceDebugNumber(p, number);
}

void SaveBounds(Program& p, SizeCacheSlot& sl, int16_t l) {
  SizeGeometryCache& c = p.sizeCache;
  const LayerTable& lt = p.layers;
  if (sl.Cached) FreeCacheSlot(p, sl);
  sl.Cached = 0;
  c.CachedLayer = c.CachedSize = 0;
  sl.SavedCommandCount = lt.LayerCommandCount[l];
  sl.SavedPointCounter = lt.LayerPointCounter[l];
  sl.SavedObjectCounter = lt.LayerObjectCounter[l];
  sl.PointStart = lt.LayerPointFirst[l];
  sl.PointEnd = lt.LayerPointLast[l];
  sl.ObjectStart = lt.LayerObjectFirst[l];
  sl.ObjectEnd = lt.LayerObjectLast[l];
}

bool SavePool(Program& p, SizeCacheSlot& sl, int16_t size, int16_t l) {
  SizeGeometryCache& c = p.sizeCache;
  const ElementStore& s = p.store;
  const LayerTable& lt = p.layers;
  if (sl.Cached) FreeCacheSlot(p, sl);
  c.CachedLayer = l;  // the store holds this pair's geometry, copied or not
  c.CachedSize = size;
  const int32_t needed = RecordsNeeded(s, lt, l);
  if (needed > c.PoolFreeCount - 1) {
    sl = SizeCacheSlot{};
    words::ShowMessage(p, kMsgStoreFull);
    return false;
  }
  sl.Cached = 1;
  sl.SavedCommandCount = lt.LayerCommandCount[l];
  sl.SavedPointCounter = lt.LayerPointCounter[l];
  sl.SavedObjectCounter = lt.LayerObjectCounter[l];
  sl.PointStart = sl.PointEnd = sl.ObjectStart = sl.ObjectEnd = 0;
  sl.RecordCount = needed;
  if (lt.LayerPointFirst[l] != 0) sl.PointStart = c.PoolLast;
  ForEachPoint(s, lt, l, [&](int16_t e) {
    sl.PointEnd = c.PoolHead;
    CopyToPool(c, s, e);
  });
  ForEachObject(s, lt, l, [&](int16_t h) {
    if (!ObjectIsSaved(s, h)) return;
    if (sl.ObjectStart == 0) sl.ObjectStart = c.PoolLast;
    for (int16_t e = h;; e = s.ElemNext[e]) {
      sl.ObjectEnd = c.PoolHead;
      CopyToPool(c, s, e);
      if (e == ObjectEnd(s, h)) break;
    }
  });
  return true;
}

void RestoreBounds(Program& p, const SizeCacheSlot& sl, int16_t l) {
  if (sl.Cached) return;
  LayerTable& lt = p.layers;
  lt.LayerCommandCount[l] = sl.SavedCommandCount;
  lt.LayerPointCounter[l] = sl.SavedPointCounter;
  lt.LayerObjectCounter[l] = sl.SavedObjectCounter;
  lt.LayerPointFirst[l] = static_cast<int16_t>(sl.PointStart);
  lt.LayerPointLast[l] = static_cast<int16_t>(sl.PointEnd);
  lt.LayerObjectFirst[l] = static_cast<int16_t>(sl.ObjectStart);
  lt.LayerObjectLast[l] = static_cast<int16_t>(sl.ObjectEnd);
}

// Appends a new element behind `anchor`, beginning a list in front of the
// free head when anchor is 0 (first is then set). Returns 0 when refused.
int16_t AppendRestored(Program& p, int16_t anchor, int16_t& first) {
  ElementStore& s = p.store;
  const bool begun = anchor == 0;
  if (begun) anchor = s.ElemPrev[s.FreeListHead];
  const int16_t e = AllocElement(p, anchor);
  if (e == anchor) return 0;
  if (begun) first = e;
  return e;
}

// The vertex of the layer's objects with this number and type; 0 none.
int16_t FindVertexByNumber(const ElementStore& s, const LayerTable& lt, int16_t l, int16_t number, int16_t type) {
  int16_t found = 0;
  ForEachObject(s, lt, l, [&](int16_t h) {
    for (int16_t e = ServiceElement(s, h, 4); !found && e != ObjectEnd(s, h);) {
      e = s.ElemNext[e];
      if (s.ElemNumber[e] == number && s.ElemType[e] == type) found = e;
    }
  });
  return found;
}

// The chain buffer names its run by element ids, which a restore gives
// anew: an end in the layer is found again by its number, else it is 0.
struct ChainEnd {
  int16_t number = 0, type = 0;
  bool inLayer = false;
};
ChainEnd NoteChainEnd(const ElementStore& s, const LayerTable& lt, int16_t l, int16_t e) {
  ChainEnd end;
  if (e == 0) return end;
  ForEachObject(s, lt, l, [&](int16_t h) {
    for (int16_t v = h; !end.inLayer; v = s.ElemNext[v]) {
      if (v == e) end.inLayer = true;
      if (v == ObjectEnd(s, h)) break;
    }
  });
  end.number = s.ElemNumber[e];
  end.type = s.ElemType[e];
  return end;
}
void FindChainEnd(const ElementStore& s, const LayerTable& lt, int16_t l, const ChainEnd& end, int16_t& e) {
  if (!end.inLayer) return;
  e = end.number != 0 ? FindVertexByNumber(s, lt, l, end.number, end.type) : int16_t{0};
}

void RestorePool(Program& p, const SizeCacheSlot& sl, int16_t size, int16_t l) {
  SizeGeometryCache& c = p.sizeCache;
  ElementStore& s = p.store;
  LayerTable& lt = p.layers;
  if (c.CachedLayer == l && c.CachedSize == size) return;
  c.CachedLayer = l;
  c.CachedSize = size;
  ChainBuffer& chain = p.work.Chain;
  const ChainEnd chainFirst = NoteChainEnd(s, lt, l, chain.ChainFirstElement);
  const ChainEnd chainLast = NoteChainEnd(s, lt, l, chain.ChainLastElement);

  while (lt.LayerPointFirst[l] != 0) DeletePoint(p, lt.LayerPointFirst[l]);
  while (lt.LayerObjectFirst[l] != 0) DeleteObject(p, lt.LayerObjectFirst[l]);
  lt.LayerCommandCount[l] = sl.SavedCommandCount;
  lt.LayerPointCounter[l] = sl.SavedPointCounter;
  lt.LayerObjectCounter[l] = sl.SavedObjectCounter;

  // Only a pool copy names pool records; the bounds of a slot saved in
  // bounds mode are element ids and read as records would be out of range.
  const bool copy = sl.Cached != 0;
  bool begunList = false;
  if (copy && sl.PointStart != 0) {
    for (int32_t r = c.Pool[static_cast<size_t>(sl.PointStart)].Next;; r = c.Pool[static_cast<size_t>(r)].Next) {
      const PoolRecord& rec = c.Pool[static_cast<size_t>(r)];
      int16_t first = lt.LayerPointFirst[l];
      const int16_t e = AppendRestored(p, lt.LayerPointLast[l], first);
      if (e == 0) break;  // the store is full: the rest is not restored
      begunList = begunList || first != lt.LayerPointFirst[l];
      lt.LayerPointFirst[l] = first;
      CopyFromPool(s, rec, e);
      lt.LayerPointLast[l] = e;
      Trace(p, rec.Number);
      if (r == sl.PointEnd) break;
    }
  }

  if (copy && sl.ObjectStart != 0) {
    int16_t h = 0;     // object being rebuilt
    int16_t prev = 0;  // its last element so far
    for (int32_t r = c.Pool[static_cast<size_t>(sl.ObjectStart)].Next;;) {
      const PoolRecord& rec = c.Pool[static_cast<size_t>(r)];
      if (rec.Type >= KindPattern && rec.Type <= KindDigitizedPiece) {
        // A header and the four service records behind it, taken together:
        // when the store fills up half-way the elements go back.
        int16_t taken[5] = {};
        int32_t recs[5] = {r};
        int16_t first = lt.LayerObjectFirst[l];
        const int16_t last = lt.LayerObjectLast[l];
        int16_t anchor = last != 0 ? ObjectEnd(s, last) : int16_t{0};
        int k = 0;
        for (; k < 5; ++k) {
          if (k > 0) recs[k] = c.Pool[static_cast<size_t>(recs[k - 1])].Next;
          const int16_t e = AppendRestored(p, anchor, first);
          if (e == 0) break;
          taken[k] = anchor = e;
        }
        if (k < 5) {
          for (int j = k - 1; j >= 0; --j) FreeElement(p, taken[j]);
          break;
        }
        lt.LayerObjectFirst[l] = first;
        begunList = begunList || last == 0;
        h = taken[0];
        const int16_t kind = rec.Type;
        for (int j = 0; j < 5; ++j) CopyFromPool(s, c.Pool[static_cast<size_t>(recs[j])], taken[j]);
        for (int j = 1; j < 5; ++j)
          if (kind != KindDimension || j == 1) s.ElemAttr[taken[j]] = 0;  // a dimension's own data stays
        s.ElemAttr[h] = taken[4];
        s.ElemAttr[taken[1]] = taken[4];
        s.CurrentObject = h;
        lt.LayerObjectLast[l] = h;
        prev = taken[4];
        r = recs[4];
      } else if (h != 0) {
        const int16_t v = AllocElement(p, prev);
        if (v == prev) break;
        CopyFromPool(s, rec, v);
        s.ElemAttr[h] = v;
        const int16_t kind = s.ElemType[h];
        int k = 1;
        if (kind == KindText && rec.Type == ElemOutlineVertex) {
          k = 2;
        } else if (kind == KindPiece || kind == KindDigitizedPiece) {
          if (rec.Type == ElemSeamVertex) k = 2;
          else if (rec.Type == ElemNotchVertex) k = 3;
          else if (rec.Type == ElemSymbolVertex || rec.Type == ElemPieceTextVertex ||
                   rec.Type == ElemMoldLineVertex)
            k = 4;
        }
        s.ElemAttr[ServiceElement(s, h, k)] = v;
        prev = v;
        Trace(p, rec.Number);
      }
      if (r == sl.ObjectEnd) break;
      r = c.Pool[static_cast<size_t>(r)].Next;
    }
  }
  FindChainEnd(s, lt, l, chainFirst, chain.ChainFirstElement);
  FindChainEnd(s, lt, l, chainLast, chain.ChainLastElement);
  // The emptying before the restore cleared the layer's in-use flag.
  if (lt.LayerPointFirst[l] != 0 || lt.LayerObjectFirst[l] != 0) lt.LayerInUse[l] = 1;
  if (begunList) WriteTempMacHeader(p);
}

}  // namespace

SizeCacheSlot& CacheSlot(Program& p, int16_t size, int16_t layer) {
  return p.sizeCache.Slots[static_cast<size_t>((size - 1) * kCacheLayers + (layer - kFirstJournaledLayer))];
}

void ResetSizeGeometryCache(Program& p) {
  SizeGeometryCache& c = p.sizeCache;
  if (c.Pool.empty()) c.Pool.resize(kPoolRecords + 1);  // once; never resized again
  for (SizeCacheSlot& sl : c.Slots) sl = SizeCacheSlot{};
  c.CachedLayer = c.CachedSize = 0;
  // Relinking a chain no copy has touched would write the same million links
  // again, on every new drawing and every regrade.
  if (!c.PoolInResetOrder) {
    for (int32_t i = 1; i < kPoolRecords; ++i) c.Pool[static_cast<size_t>(i)].Next = i + 1;
    c.Pool[kPoolRecords].Next = 1;
    c.PoolInResetOrder = true;
  }
  c.PoolHead = 1;
  c.PoolLast = c.PoolTail = kPoolRecords;
  c.PoolFreeCount = kPoolRecords;
}

bool SizeCacheInUse(const Program& p) {
  const SizeGeometryCache& c = p.sizeCache;
  if (c.CachedLayer != 0 || c.CachedSize != 0) return true;
  for (const SizeCacheSlot& sl : c.Slots)
    if (sl.Cached || sl.SavedCommandCount || sl.SavedPointCounter || sl.SavedObjectCounter || sl.PointStart ||
        sl.PointEnd || sl.ObjectStart || sl.ObjectEnd)
      return true;
  return false;
}

void FreeCacheSlot(Program& p, SizeCacheSlot& slot) {
  SizeGeometryCache& c = p.sizeCache;
  auto next = [&](int32_t i) -> int32_t& { return c.Pool[static_cast<size_t>(i)].Next; };
  int32_t start = 0, end = 0;
  if (slot.PointStart != 0) {
    start = slot.PointStart;
    end = slot.PointEnd;
    if (slot.ObjectStart != 0) end = slot.ObjectEnd;
  } else {
    start = slot.ObjectStart;
    end = slot.ObjectEnd;
  }
  slot.Cached = 0;
  if (start == 0) return;

  const int32_t first = next(start);
  next(start) = next(end);  // the run leaves the chain
  if (next(start) == c.PoolHead) c.PoolLast = start;
  next(end) = next(c.PoolTail);  // and goes behind the old tail
  if (next(end) == c.PoolHead) c.PoolLast = end;
  next(c.PoolTail) = first;
  slot.PointStart = slot.PointEnd = slot.ObjectStart = slot.ObjectEnd = 0;

  // The runs that stood behind this one or behind the old tail have a new
  // record in front of them. Every slot holding a copy is visited, not only
  // those of the sizes of the current table: a run left unrepaired would
  // corrupt the chain.
  const int32_t oldTail = c.PoolTail;
  if (start != oldTail) {
    for (SizeCacheSlot& o : c.Slots) {
      if (!o.Cached) continue;  // bounds-mode slots hold element ids, not records
      if (o.PointStart == end) o.PointStart = start;
      if (o.ObjectStart == end) o.ObjectStart = start;
      if (o.PointStart == oldTail) o.PointStart = end;
      if (o.ObjectStart == oldTail) o.ObjectStart = end;
    }
  }
  c.PoolTail = end;
  c.PoolFreeCount += slot.RecordCount;
  slot.RecordCount = 0;
}

bool SlotHoldsGeometry(Program& p, int16_t size, int16_t layer) {
  if (size < 1 || size > kCacheSizes || layer < kFirstJournaledLayer || layer > kLastJournaledLayer) return false;
  const SizeCacheSlot& sl = CacheSlot(p, size, layer);
  if (p.sizeCache.VirtualData != 0) return sl.Cached != 0;
  return sl.PointStart != 0 || sl.ObjectStart != 0 || sl.SavedCommandCount != 0;
}

bool SwapSizeGeometry(Program& p, int16_t mode) {
  const int16_t l = p.layers.CurrentLayer;
  const int16_t size = p.sizeTable.CurrentSize;
  if (l < kFirstJournaledLayer || l > kLastJournaledLayer || size < 1 || size > kCacheSizes) return true;
  if (p.sizeCache.Pool.empty()) ResetSizeGeometryCache(p);  // no store reset yet: nothing saved either
  SizeCacheSlot& sl = CacheSlot(p, size, l);
  const bool pool = p.sizeCache.VirtualData != 0;
  if (mode != 0) {
    if (pool) return SavePool(p, sl, size, l);
    SaveBounds(p, sl, l);
    return true;
  }
  // A restore empties the layer and fills it again: Temp.Mac, which notes
  // only whether each layer is in use, is written once for the net change.
  TempMacHold hold(p);
  if (pool)
    RestorePool(p, sl, size, l);
  else
    RestoreBounds(p, sl, l);
  hold.End();
  return true;
}

bool SlotHolds(Program& p, int16_t size, int16_t layer) {
  if (size < 1 || size > kCacheSizes || layer < kFirstJournaledLayer || layer > kLastJournaledLayer) return false;
  const SizeCacheSlot& sl = CacheSlot(p, size, layer);
  if (p.sizeCache.VirtualData != 0) return sl.Cached != 0;
  return sl.PointStart != 0 || sl.ObjectStart != 0 || sl.SavedCommandCount != 0;
}

ObjectInHand::ObjectInHand(const Program& p) {
  const int16_t h = p.store.CurrentObject;
  number = h != 0 ? p.store.ElemNumber[h] : int16_t{0};
}

void ObjectInHand::FindAgain(Program& p) const {
  if (p.sizeCache.VirtualData == 0) return;
  ElementStore& s = p.store;
  s.CurrentObject = number != 0 ? geomutil::FindObjectByNumber(p, number) : int16_t{0};
  TempPointList& t = p.drawing.TempPoints;
  for (int i = 1; i <= t.Count; ++i)
    t.VertexElement[i] =
        s.CurrentObject != 0 ? geomutil::FindObjectVertex(p, s.CurrentObject, t.VertexNumber[i]) : int16_t{0};
}

}  // namespace tamsu::store
