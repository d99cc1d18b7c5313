// cad/geomutil: a closed ring of points tested for crossing itself, and the
// outline of the area it winds round. A cut line must be one simple ring: a
// marker cuts along it and the exports hand it to other systems.
//
// A ring is its points in order; the last may repeat the first.
#pragma once

#include <vector>

namespace tamsu::geomutil {

struct RingPoint {
  double x = 0, y = 0;
};

// Whether two sides of the ring cross or touch, or a side runs back over
// the one before it. Sides without length are passed over.
bool RingCrossesItself(const std::vector<RingPoint>& ring);

// Whether the ring winds round q (the non-zero rule).
bool RingWindsRound(const std::vector<RingPoint>& ring, const RingPoint& q);

// The outline of the area the ring winds round (the non-zero rule), as one
// ring in the direction of the given one: of the outer rings of the union,
// the one that winds round the most of the points `keep` (where the line
// must stay, such as the sew line a cut line goes round), the largest of
// those; holes and the other islands dropped. Area alone cannot tell the
// body: a long thin spike may hold more. Points of the given ring that stay
// keep their coordinates exactly; `from` gives, for each point of the
// result, the index of the given point it is, or -1 for a point where two
// sides met. The result does not repeat its first point. False (and `out`
// empty) when the ring encloses no area.
bool UnionOuterRing(const std::vector<RingPoint>& ring, std::vector<RingPoint>& out, std::vector<int>& from,
                    const std::vector<RingPoint>& keep = {});

}  // namespace tamsu::geomutil
