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
// A line's crossing with an outline lies on an outline segment itself,
// never on the segment's extension beyond its ends. The shared OutlineBuffer
// and CrossingList are given back as they were.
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

// The crossings of the outline of piece `piece` with geometry element
// `element`, at most 32. A line crosses through the scan-line engine
// (scan_lines.h): a vertex counts where the outline passes through it, not
// where it only touches; an odd count is scanned again 0.001 further; with
// `nudge` set in a drawing of the old layout (GraphFileVersion 4) a line
// that finds fewer than two crossings is moved up to ten times by 0.00001
// toward the piece's centre. Two crossings or more are ordered by
// SortCrossings of `sortMode` about (rx, ry): -1 along the line, 0 in
// outline order, 1 the inside stretch nearest (rx, ry) first. Fewer than
// two: none. A circle's are in outline order. The OutlineBuffer and the
// CrossingList are given back as they were. The snap of mode 4 takes the
// one nearest the cursor; the replay the one the journal names.
struct OutlineCrossings {
  bool line = false;                                // the element is line-like
  std::vector<std::pair<float, float>> points;      // drawing coordinates
};
OutlineCrossings CrossOutline(Program& p, int16_t piece, int16_t element, int16_t sortMode, float rx, float ry,
                              bool nudge);

}  // namespace tamsu::geomutil
