// cad/store: the size geometry cache. So that the program can switch between
// sizes, compare two or export all of them without replaying a journal each
// time, SwapSizeGeometry sets the current layer's elements for the current
// size aside and brings them back. One slot per size 1..225 and journaled
// layer 7..12, slot index (size - 1) * 6 + (layer - 7). Two modes, chosen by
// the grade window's "Virtual Data" box:
//   pool mode (VirtualData 1)   the elements are copied into the pool
//   bounds mode (VirtualData 0) only the list bounds and counters are noted
//
// The pool: records 1..1,280,000 on one circular singly linked chain. The free
// records run from PoolHead to PoolTail; behind PoolTail come the saved runs,
// one after the other, and PoolHead follows the last of them. A slot's start
// fields name the record just before its run (0 = nothing saved), its end
// fields the run's last record. One free record always stays unwritten, so a
// save that does not fit is refused whole and saved geometry is never
// overwritten.
#pragma once

#include <cstdint>
#include <vector>

namespace tamsu {
struct Program;
}

namespace tamsu::store {

inline constexpr int kCacheSizes = 225;
inline constexpr int kCacheLayers = 6;  // layers 7..12
inline constexpr int32_t kPoolRecords = 1280000;

struct SizeCacheSlot {
  int16_t Cached = 0;               // 1 while the slot holds a pool copy
  int16_t SavedCommandCount = 0;    // LayerCommandCount
  int16_t SavedPointCounter = 0;    // LayerPointCounter
  int16_t SavedObjectCounter = 0;   // LayerObjectCounter
  int32_t PointStart = 0;           // pool: record before the first point (0 none); bounds: LayerPointFirst
  int32_t PointEnd = 0;             // pool: last point record; bounds: LayerPointLast
  int32_t ObjectStart = 0;          // pool: record before the first object element; bounds: LayerObjectFirst
  int32_t ObjectEnd = 0;            // pool: last object record; bounds: LayerObjectLast
  int32_t RecordCount = 0;          // pool records the copy holds
};

// One element as the pool keeps it.
struct PoolRecord {
  int16_t Type = 0;
  int16_t Command = 0;
  int32_t Attr = 0;
  int16_t Number = 0;
  float X = 0, Y = 0, Value = 0;
  int32_t Next = 0;  // next record on the chain
};

struct SizeGeometryCache {
  std::vector<SizeCacheSlot> Slots = std::vector<SizeCacheSlot>(kCacheSizes * kCacheLayers);
  std::vector<PoolRecord> Pool;      // record i at [i], [0] unused; taken at the first reset
  int32_t PoolHead = 1;              // first free record: the next copy goes there
  int32_t PoolLast = kPoolRecords;   // the record just before PoolHead
  int32_t PoolTail = kPoolRecords;   // last free record
  int32_t PoolFreeCount = kPoolRecords;  // records from PoolHead to PoolTail
  int16_t VirtualData = 0;           // 1 pool mode, 0 bounds mode
  int16_t CachedLayer = 0;           // the pair whose pool copy the store holds now; 0 none
  int16_t CachedSize = 0;
};

// The slot of (size, layer); size 1..225, layer 7..12.
SizeCacheSlot& CacheSlot(Program& p, int16_t size, int16_t layer);

// Empties every slot and links the whole pool free again.
void ResetSizeGeometryCache(Program& p);
// True while a slot notes a size of the drawing or the store holds a pool copy.
bool SizeCacheInUse(const Program& p);

// mode != 0 saves, mode 0 restores the current layer for the current size.
// Nothing when the current layer is below 7 or the current size is 0.
// Returns false when a pool save was refused because the pool is full
// (message 16; the slot is left empty, nothing saved is overwritten).
bool SwapSizeGeometry(Program& p, int16_t mode);

// Frees the pool copy of a slot (nothing when it holds none).
void FreeCacheSlot(Program& p, SizeCacheSlot& slot);

}  // namespace tamsu::store
