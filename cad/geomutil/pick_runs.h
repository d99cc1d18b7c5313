// cad/geomutil: the pick runs of a layer (store_state.h) and the scans over
// them that the nearest-element search and the live snap share.
//
// A search goes over a layer's runs a block at a time. For each block it
// first lists the elements any of its tests could still accept, with the
// thresholds it holds at the block's start, by a tight scan of each kind's
// run; then it runs its own tests on those elements alone, in ring order.
// The thresholds only shrink as a search goes on, so an element left out
// would have been passed over by every test the search makes of it: the
// search finds the same elements, in the same order, as a walk of the ring.
//
// The runs hold ids and positions only; an object whose end changed under
// them is walked along the ring, with everything after it (ObjectRunHolds).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cad/store/store_state.h"

namespace tamsu::geomutil {

// Objects are scanned whole; point runs in blocks of this many positions.
inline constexpr int32_t kPickBlock = 512;

// The runs of `layer` as the ring stands, laid out again when the ring or the
// layer's bounds changed since they were laid out; nullptr when the layer's
// runs do not close as its table says (the searches then walk the ring).
// Its grid is made ready when it stands for the coordinates as they are.
const store::LayerPickRuns* LayerRuns(store::ElementStore& s, const store::LayerTable& L, int16_t layer);
// Lays the runs of `layer` out again at their next use.
void DropLayerRuns(store::ElementStore& s, int16_t layer);
// Brings the runs of every layer whose grid a search took since the last
// call, and their grids, to the store as it stands: the grids follow what
// was written, or are laid out again. A command's end calls it, so that the
// hovers after a command that wrote many coordinates find their grid ready.
void SettleLayerRuns(store::ElementStore& s, const store::LayerTable& L);

// The tests a search makes of the vertex class: a point at the vertex, the
// segment to the next element, the segment's midpoint.
inline constexpr uint8_t kVertexBox = 1;
inline constexpr uint8_t kVertexSegment = 2;
inline constexpr uint8_t kVertexMidpoint = 4;

// The classes a search asks for, as bits 1 << kPickClass...
inline constexpr uint8_t kAllPickClasses = (1u << store::kPickClasses) - 1;
inline constexpr uint8_t PickClassBit(uint8_t k) { return static_cast<uint8_t>(1u << k); }

// Where a scan of a point run stands in each kind's run; over the layer's
// grid, the positions near the cursor that its first block listed.
struct PointRunCursor {
  std::array<size_t, store::kPickClasses> at{};
  bool started = false;
  bool nearOnly = false;      // the scan takes its candidates from `near`
  std::vector<int32_t> near;  // ascending
  size_t nearAt = 0;
  int32_t done = 0;            // the positions below it have been listed or passed over
  float checkedReach = 1e38f;  // the grid is looked at again below this reach
};

// The coordinates' changes (ElementStore::CoordinateChanges), counted on
// when the coordinate arrays were written since it was last asked.
uint32_t NoteCoordinateWrites(store::ElementStore& s);

// Appends to `out`, in ring order, the positions below `to` of the point run
// (from where `c` stands) whose element a test could accept within `reach`
// of (cx, cy): a point within the reach box, a segment to the next element
// whose box the reach meets, a line or circle not farther than the reach. A
// ring walk's tie within 0.0001 of the best is kept in too. Only the
// classes asked for are listed, and vertices for the tests asked for.
// Over a ready grid, once the reach has shrunk so far that the positions
// whose boxes come within it are few beside the positions left, the call
// lists those (and again, from where it stands, when the reach has shrunk
// so far that a list far shorter would do), and every later call keeps its
// own from that list: a scan's reach only shrinks from block to block.
void PointCandidates(const store::ElementStore& s, const store::LayerPickRuns& r, PointRunCursor& c, int32_t to,
                     uint8_t classes, uint8_t vertexTests, float cx, float cy, float reach,
                     std::vector<int32_t>& out);

// The same for the elements of an object after its service elements, to
// the segment tests that stop at its end. The boxes cover point and
// segment tests only: a search that tests arcs or circle vertices walks an
// object that is not Plain along the ring.
void ObjectCandidates(const store::ElementStore& s, const store::LayerPickRuns& r, const store::PickObjectRun& o,
                      float cx, float cy, float reach, std::vector<int32_t>& out);

// Over a ready grid, the indices in r.Objects, ascending, of the objects
// whose boxes may come within `reach` of (cx, cy), and `current`'s, which a
// search takes whatever its box; false, `out` empty, when the grid is not
// ready or listing them would cost more than testing every box.
bool ObjectsNear(const store::LayerPickRuns& r, int16_t current, float cx, float cy, float reach,
                 std::vector<int32_t>& out);
// The index in r.Objects of the first object whose run no longer holds
// (ObjectRunHolds); r.Objects.size() when every one does.
size_t FirstObjectChanged(const store::ElementStore& s, const store::LayerPickRuns& r);

// True while o still has the kind and end it was laid out with.
inline bool ObjectRunHolds(const store::ElementStore& s, const store::PickObjectRun& o) {
  return s.ElemType[o.Header] == o.Kind && s.ElemAttr[o.Header] == o.End;
}

}  // namespace tamsu::geomutil
