// cad/geomutil: the nearest-element search. FindNearestElement finds, around
// CursorX, CursorY, the nearest and the second nearest element of the kinds
// its caller admits, and records them in the current step's entry of the
// StepInputBuffer (PickLayer, Pat1/Pt1 = StepPickObject/StepPickElement,
// Pat2/Pt2 = ...2, the tie = ...3, their numbers, X, Y = the cursor). It
// names the two in panels 1 and 2 of InfoMess and leaves the foot on the
// nearest segment in SegmentFootX, SegmentFootY.
//
// The reach is 400 pixels. Distances are ranked by the key Fix(d * 10000): a
// candidate within 0.0001 of the best becomes the tie and displaces nothing,
// so of equal distances the one found first wins. Objects are searched
// before the point lists; lists in order. Only what was added after the
// drawing area was last cleared is searched (ClearedLastPoint, ClearedObject,
// ClearedObjectEnd), and nothing at all while journal lines are re-issued.
//
// Callers: the pick validation and the point snap (this folder), the view,
// piece, grading and dart commands.
#pragma once

#include <cstdint>
#include <string>

namespace tamsu {
struct Program;
}

namespace tamsu::geomutil {

// The kinds a search admits; 0 = none of that kind.
struct NearestKinds {
  int16_t pointKinds = 0;      // 1 points, easy-segment and easy-curve vertices; 3 mold vertices and texts; 5 both but no easy-curve vertices
  int16_t lineKinds = 0;       // infinite lines and the segments of easy-segment, easy-curve and mold vertices
  int16_t circleKinds = 0;     // circles
  int16_t vertexKinds = 0;     // numbered object vertices: 1 outline and curve; 2 also seam, symbol, notch, piece text
  int16_t segmentKinds = 0;    // object segments: 1 outline and curve; 2 also seam
  int16_t arcEnds = 0;         // the two ends of arc vertices
  int16_t arcCurves = 0;       // arcs within their angle range
  int16_t circleVertices = 0;  // circle vertices
  int16_t textCentres = 0;     // the centre of a text object's extent
  // Only the best is wanted (not the second or the tie): the walk ends once
  // an element lies at distance 0, which nothing after it can displace.
  bool bestOnly = false;
};

// Objects searched by mode: 0 the CurrentObject alone; 1..14 in pairs of
// kinds 2, 2, 6, 5, 3, 4, 7 (odd: all layers when all are shown, even: the
// CurrentLayer); the point lists only in modes 1 and 2. While the ArrDigi
// palette is shown modes 5 and 6 become 0. Returns the mode searched.
int16_t FindNearestElement(Program& p, int16_t mode, const NearestKinds& kinds);

// The status text of element e in object o: "Pat:3/17,Ele:10004/21",
// "Geo:12/CmNo:4", "Pat:3/CmNo:17", or "" for neither.
std::string PickDetailText(const Program& p, int16_t o, int16_t e);

}  // namespace tamsu::geomutil
