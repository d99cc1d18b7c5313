// cad/pieces: where a straight line crosses the chain of a piece, and the
// two crossings a cut, a facing, a trim or a grain line takes of them. Each
// routine loads the chain into the OutlineBuffer, turns it so the line is
// horizontal, cuts it with one scan line (the drafting family's scan-line
// engine) and leaves the crossings, turned back, in the CrossingList:
// entries 1 and 2 are the pair the caller works with (two crossings stay in
// the order the chain passes them; with more, the inside stretch nearest
// the reference point comes first, in chain order). A line that misses
// leaves Count below 2; no routine shows a message.
//
// Callers: the cut, facing, seam, notch, dart, grain, workspace and
// digitizer commands, the rubber band and the pick validation ("Ino > 1"),
// and the store's grain line (registered at start-up).
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

// The line through (x3, y3) parallel to (x1, y1) -> (x2, y2), shifted by
// `offset` to its left side, and, when that gives fewer than two crossings
// and the offset is not 0, to its right side, with the CurrentObject's chain
// of `mode` (31 the outline, 62 the seam chain, 0 the seam chain or the
// outline). Returns the count. No current piece: none.
int16_t IntersectOffsetLineWithOutline(Program& p, int16_t mode, float x1, float y1, float x2, float y2, float x3,
                                       float y3, float offset);

// The line parallel to (x1, y1) -> (x2, y2) at `offset` from it, on the
// side of (x3, y3): the point only names the side, so the line keeps its
// distance from the edge wherever a size puts the point. A point on the
// line names no side: the left one first, then the right, as above.
int16_t IntersectSideLineWithOutline(Program& p, int16_t mode, float x1, float y1, float x2, float y2, float x3,
                                     float y3, float offset);

// The line through (x, y) parallel to (x1, y1) -> (x2, y2) with the
// CurrentObject's outline.
void IntersectLineWithPiece(Program& p, float x1, float y1, float x2, float y2, float x, float y);

// The line through P1 and P2 themselves with object's chain of `mode`:
// crossing 1 the one belonging to P1, crossing 2 to P2. An object without
// points gives none; a miss during a version-4 replay gives P1 and P2.
void CrossOutlineNearEnds(Program& p, int16_t object, int16_t mode, float x1, float y1, float x2, float y2);

// The line through (x, y) at `angle` degrees with object's outline.
void IntersectAngleLineWithOutline(Program& p, int16_t object, float angle, float x, float y);

// Stores `angle` as piece's grain direction (S2's value) and lays its grain
// line between the outline crossings of the line through (cx, cy) at that
// angle, each end `fraction` of the chord inward, the head (S2's point) the
// end the direction points to, the tail S3's. With fewer than two crossings
// (cx, cy) becomes the centre of the outline vertices' box and it crosses
// again; still fewer: the two points stay as they were.
void SetPointAngleAndCross(Program& p, int16_t piece, float angle, float& cx, float& cy, float fraction);

// The grain line of piece through the centre of its kept extent at its
// stored angle, a sixth of the chord free at each end.
void SetPointAngleAtMidpoint(Program& p, int16_t piece);

// The default grain line of a piece or digitized piece whose two grain ends
// coincide: SetPointAngleAtMidpoint. A piece that holds a grain line keeps
// it. Returns true when it changed the piece. Called once the outline and
// the extent are complete, on every road that makes or reads a piece: the
// piece commands, the pattern conversion, digitizing, the exchange imports
// and the graph file reader.
bool SetDefaultGrainLine(Program& p, int16_t h);

// The corner trim line at `angle` degrees with the CurrentObject's seam
// chain. Its reference vertex is the numbered outline vertex nearest the
// picked `element` for "TrimCnr1" commands, else the vertex numbered as the
// element less 10000; none: an
// empty list. Live the line passes the cursor and TrimDistance keeps its
// distance from the reference vertex in the turned frame; in a replay the
// line lies TrimDistance from the vertex (made positive, then signed by
// the element's side in a version-4 replay).
void TrimPieceCorner(Program& p, float angle, float x, float y, int16_t element);

// Snaps crossings 1 and 2 onto the CurrentObject's outline
// (PickPointNearCursor) and orders them along it: CrossingVertex gets the
// two elements (an end not found: its entry 0 and the routine stops),
// DirectionFlag -1, or 0 when the two ends were exchanged so that
// CrossingVertex[0] comes first along the outline (on one element: the
// crossing nearer its point first).
void SnapCutEndPoints(Program& p);

// The cut line's two ends into crossings 1 and 2: with a cut polyline in
// the AuxPointBuffer (its markers erased), its first and last point, the
// buffer keeping only the inner points (never fewer than none); a straight
// cut erases its previewed line and keeps the crossings.
void TakeCutLineEnds(Program& p);

}  // namespace tamsu::pieces
