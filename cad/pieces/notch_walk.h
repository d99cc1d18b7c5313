// cad/pieces: the notch walk of "Noc_Walks": the outline of one piece rolled
// along a stretch of another piece's outline. When its step 6 becomes
// current, PrepareNotchWalk draws both stretches in yellow, keeps the second
// (the walk polyline) in the ChainBuffer's OldX/OldY with ChainSavedCount
// points, lays the first piece's whole outline closed into the OutlineBuffer
// from pick 1 past pick 2, and turns it so that it starts the way the walk
// polyline starts. The figure then shows that outline touching the walk
// polyline under the cursor: its point at the walked length plus the value
// of step 5 lies on the cursor, running parallel to the segment there.
//
// A pick that is no vertex of its piece's outline, two picks on different
// pieces or on one vertex give no preview (an empty OutlineBuffer). A walk
// whose end lies before its start in the outline runs backward.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

// 181: the walks and the turned outline (see above). Changes no element; the
// CurrentObject is drawn in its own colours and let go first.
void PrepareNotchWalk(Program& p);

// Each OutlineBuffer point's offset from the pivot (ChainX/ChainY of entry
// 1), scaled by RubberBandLine entry 0 and turned clockwise by entry 1
// (degrees), into AuxX/AuxY.
void RotateDragPoints(Program& p);

// The segment of the walk polyline nearest to the cursor (CursorX, CursorY)
// within 16 pixels at zoom 1: position receives the index of its first point
// (0 nothing found), PickFoundX/Y the cursor's foot on it and RubberBandLine
// entry 2 the length along the polyline from its first point to the foot (0
// when nothing was found). On a tie the earlier segment keeps the match; a
// foot beyond a segment is taken at the segment's first point.
void FindPolylineSegmentNear(Program& p, int16_t& position);

// The operation and the figure of 181.
void RegisterNotchWalk(Program& p);

}  // namespace tamsu::pieces
