// cad/geomutil: point snapping by snap mode. SnapPickedPoint turns the
// clicked position (CursorX, CursorY) into the point the current SnapMode
// asks for and records in the current step's entry how it was found
// (StepSnapKind), from which elements (Pat1/Pt1, Pat2/Pt2) and which of
// several candidate points was taken (StepSolutionChoice, the Result):
//
//   SnapMode  point                                            Result
//   0         the cursor position                              0
//   1         the nearest grid point (GridStepX, GridStepY)    0
//   2, 3      the crossing of the two nearest lines, segments  1 or 2 of two, else 0
//             or circles (3 also of pattern objects)
//   4         a crossing of the nearest piece's outline with   -1000 - k (a line), k (a circle):
//             the nearest geometry line or circle              the k-th crossing; Pt1 = their count
//   5         the nearest point of the point lists             0
//   6, 8      the nearest vertex or arc end of pattern         1 or 2 of an arc's ends
//             objects, else pieces, else digitized pieces
//             (8 also seam, symbol, notch and text vertices)
//   7         the centre of the nearest circle or arc          0
//   9         what the hover search left (mouse_pick.h);      as the rule applied
//             StepSnapKind the rule applied (2, 4, 5, 7, 8, 9, 0)
//
// An outline crossing lies on an outline segment itself, never on the
// segment's extension beyond its ends. The shared OutlineBuffer and
// CrossingList are not touched.
//
// Called by the pick validation only, for point steps with SnapMode 0 to 9.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace tamsu {
struct Program;
}

namespace tamsu::geomutil {

// 1 when a point was taken (CursorX, CursorY hold it), 0 when the mode finds
// none (the cursor stands, except after an arc rejected the crossing it
// chose: it then holds that crossing).
int16_t SnapPickedPoint(Program& p);

// The crossings of the outline of piece `piece` (its pen segments for a
// line) with geometry element `element`: a line's in order along it, a
// circle's in outline order, at most 32. The snap of mode 4 takes the one
// nearest the cursor; the replay the one the journal names.
struct OutlineCrossings {
  bool line = false;                                // the element is line-like
  std::vector<std::pair<float, float>> points;      // drawing coordinates
};
OutlineCrossings CrossOutline(Program& p, int16_t piece, int16_t element);

}  // namespace tamsu::geomutil
