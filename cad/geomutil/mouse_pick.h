// cad/geomutil: the live snap and the line helpers the picks share.
// HandleMousePick follows the mouse during a point step in snap mode 9: it
// looks within eight pixels for the nearest target of the CurrentLayer (a
// point, an easy-segment or easy-curve vertex, an easy segment's midpoint, a
// circle's centre, a numbered piece vertex) and for the crossing of the two
// nearest lines, segments or circles, writes what it found into the current
// step's entry and names it in panel 1 of InfoMess. The click that follows
// takes those elements in SnapPickedPoint (point_snap.h).
//
// What the entry means afterwards: Pt1 0 nothing; Pt2 0 a single target at
// X, Y; Pt1 = Pt2 an easy segment's midpoint (Pt1 its first vertex); else the
// crossing of Pt1 and Pt2 nearest to the cursor.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::geomutil {

// The live snap of a mouse move. Nothing while journal lines are re-issued.
void HandleMousePick(Program& p);
// No command looks up the vertex of one piece section (outline, seam or
// notches) that matches a reference element: piece vertices are picked by
// the snap above and the vertex picks, so there is no section search here.

// For step n (1-based): when its tie pick is set, differs from its best and
// lies at the same place to 0.0001, the tie becomes its second pick.
void AdoptTiePick(Program& p, int16_t n);

// The line a x + b y = c of element e: of a vertex (types 24, 25, 26, 31,
// 34, 62, 64) the line through it and its successor with a unit normal; of
// any other element its stored values (a circle's centre and radius). The
// outputs are left as they are for e = 0 or a segment of length 0.
void ElementLineCoefficients(const Program& p, int16_t e, float& a, float& b, float& c);

// The normalised line through two points; the normal points the other way
// from ElementLineCoefficients'. Outputs untouched when the points coincide.
void LineThroughTwoPoints(float x1, float y1, float x2, float y2, float& a, float& b, float& c);

}  // namespace tamsu::geomutil
