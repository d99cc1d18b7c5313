// cad/geomutil: the scan-line engine over the OutlineBuffer (p.outline) and
// the CrossingList (p.crossings). A caller crossing one line through P0 and
// P1 with an outline goes, within one operation:
//   (c, s) = Tools::CosSin(P0 -> P1); LoadOutlineBuffer; RotateOutlineBuffer(c, s);
//   y = -x0 * s + y0 * c; IntersectScanLine(y);
//   when more than one crossing: SortCrossings(1, P0, y, c, s);
//   where the two ends matter: PickNearestCrossings(mode, P0, P1).
// SortCrossings takes the ordinate as IntersectScanLine left it (an odd count
// is scanned again 0.001 higher) and the same cosine and sine as the turn.
// Nothing survives between commands; the routines are not re-entrant.
// The buffers are the drafting family's; the engine stands here, beside the
// picks, so that the point snap and the replay of snapped points cross an
// outline as hatching and the piece, seam and pattern commands do.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::geomutil {

inline constexpr int16_t kOutlineLoadLimit = 2558;  // points one outline run may bring
inline constexpr int16_t kOutlineRun = 31;          // load mode: the outline run of the object

// Fills the OutlineBuffer with one vertex run of the object whose header is
// `object` and empties the CrossingList. Mode 31: the outline run; any other
// mode the run behind it up to the end of the seam section (mode 0 takes the
// outline when the object has no seams). Pen 1 where the vertex's value is
// not 0. Points beyond 2,558 are dropped; arcs and curves enter as their
// stored points. Object 0 leaves both buffers as they are.
void LoadOutlineBuffer(Program& p, int16_t object, int16_t mode);

// Turns every held point clockwise by the angle of (cosine, sine).
void RotateOutlineBuffer(Program& p, float cosine, float sine);

// The crossings of the horizontal line at `y` with the buffer's chains, in
// outline order, into CrossingX (at most 32). Slot Count + c of the pen
// flags receives the segment that carries crossing c. A line through a
// vertex counts once where the outline passes through, never where it only
// touches; an odd count is scanned once more at y + 0.001, and `y` keeps
// the ordinate of the last pass.
void IntersectScanLine(Program& p, float& y);

// Orders the crossings along the line (two stay in outline order unless the
// mode is -1) and turns them back into drawing coordinates. With a mode
// above 0 and more than two crossings, the inside stretch holding the
// crossing nearest (rx, ry) becomes crossings 1 and 2, in outline order.
void SortCrossings(Program& p, int16_t mode, float rx, float ry, float y, float cosine, float sine);

// Orders crossings 1 and 2 towards A and B: crossing 1 the nearer to A,
// exchanged again when it is still nearer to B (mode 0), or when crossing 2
// is the nearer to B (any other mode).
void PickNearestCrossings(Program& p, int16_t mode, float ax, float ay, float bx, float by);

}  // namespace tamsu::geomutil
