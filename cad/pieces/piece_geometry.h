// cad/pieces: the small piece-geometry routines that the step operations,
// the cut and facing lines, the notch, seam, dart and digitizing commands
// share: the point snap near a position, the points at typed distances
// along the control-point chain, chain lengths, the foot of a
// perpendicular and the corner on the far side of a dart leg. None keeps
// state between calls; only PickPointNearCursor and
// LocateChainDistancePoints write anything (the snap's found position, the
// CrossingList). The signed chain area is geomutil::SignedChainArea, kept
// beside the object bounds that store it.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

// Snaps p.pick.PickCursorX/Y onto a point of the CurrentObject's chains.
// The nearest-element search runs on the CurrentObject as if for a twelfth
// step (vertices and segments; `mode` 1 the outline, 2 also the seam
// chain), leaving the real steps, CurrentStep and ReplayState as they were
// (a replay searches with every snap switch on). Returns the element found,
// 0 for none. PickFoundX/Y get the foot on the found element's segment,
// then exactly the element's point when within 0.001 of it in X and in Y,
// or its successor's (which is returned instead); a successor that closes
// its outline or seam chain gives the object's first outline vertex.
int16_t PickPointNearCursor(Program& p, int16_t mode);
// The search alone, as PickPointNearCursor runs it: the element the
// twelfth step's pick finds at PickCursorX/Y, not moved to the segment's
// end (the second leg of a version-4 open dart). 0 for none.
int16_t NearestElementAtPickCursor(Program& p, int16_t mode);

// The two points of the TempPointList's chain at the typed distances of
// steps 1 and 2 before and after the control point of step 3, into
// CrossingList entries 1 and 2 (Count 2). An inner control point measures
// step 1 backwards and step 2 forwards; control point 1 starts its
// backward walk at the list's last point with step 2's distance. A
// distance past the chain's end lies on the last segment's extension; a
// walk with no segment (it starts at its end) gives its start point. The
// last entry of a closed chain (the closing copy of point 1) walks as
// control point 1.
void LocateChainDistancePoints(Program& p);

// The length of the chain from element `from` to element `to` along
// ElemNext, segment by segment; 0 when they are equal. `to` must be
// reached from `from`; the walk stops after one turn of the ring anyway.
float NodeChainLength(const Program& p, int16_t from, int16_t to);

// The foot (fx, fy) of the perpendicular from (px, py) on the line through
// (x1, y1) and (x2, y2); a line whose X (Y) difference is below 0.001 is
// vertical (horizontal), two coinciding points give (x1, y1).
void PerpendicularFoot(float x1, float y1, float x2, float y2, float px, float py, float& fx, float& fy);

// For control points a and b (TempPointList positions) of a dart leg: the
// corner on the far side of a whose chain distance from a best matches the
// leg a-b (the first reaching or passing it, one further only while that
// comes closer); b = 1 with a past the middle is taken as the list's last
// position. A curve point b gives the two list neighbours of a. elemA,
// elemB are the two vertices; before, after the matched pair in chain
// order, before = 0 when none matched (also at the list's ends);
// difference the matched leg minus the given one (corner search only).
void FindCornerNeighbours(Program& p, int16_t& a, int16_t& b, int16_t& elemA, int16_t& elemB, int16_t& before,
                          int16_t& after, float& difference);

}  // namespace tamsu::pieces
