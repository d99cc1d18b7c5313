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
#include "cad/store/store_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::store {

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

// True when the (size, layer) slot holds geometry a restore can bring back;
// restoring a slot that holds none would empty the layer.
bool SlotHoldsGeometry(Program& p, int16_t size, int16_t layer);

// Frees the pool copy of a slot (nothing when it holds none).
void FreeCacheSlot(Program& p, SizeCacheSlot& slot);

// True when the (size, layer) slot holds geometry a restore can bring back;
// restoring a slot that holds none would empty the layer.
bool SlotHolds(Program& p, int16_t size, int16_t layer);

// A restore from the pool gives the store new ids: the object in hand and
// the TempPointList's vertices are noted by number before it and found
// again after it (bounds mode keeps the ids: nothing to do).
struct ObjectInHand {
  explicit ObjectInHand(const Program& p);
  void FindAgain(Program& p) const;
  int16_t number = 0;
};

}  // namespace tamsu::store
