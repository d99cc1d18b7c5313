// cad/drafting: the easy segments ("EsSg") and easy curves ("EsCv"), the
// quick strokes of the easy-piece workflow, kept in the current layer's
// point list: an easy segment is a type-24 vertex of value 0 followed by
// one of value 1; an easy curve a type-25 vertex of value 0 followed by
// its generated points (value 1) and its further control points (their
// ordinal in the curve). The easy-piece commands later pick their vertices.
//
// Decisions that a click makes are journaled before the command line and
// taken back in a replay: -11 (a direction, quadrant, side or choice) and
// -12 (the picked end, along or beyond) of the segments; -21 (style flag,
// section count) of every curve command, then -3 (two reference control
// points) for a free new control point, or -2 (an offset) for a free move
// of a curve's end point.
//
// A command on a picked element that has no line (a segment of no length)
// is refused with message 147 and makes and journals nothing.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::drafting {

inline constexpr int16_t kMsgNoLine = 147;  // the picked element has no length

bool RunEasySegmentBranch(Program& p);  // "EsSg"
bool RunEasyCurveBranch(Program& p);    // "EsCv"

// Removes the easy segment whose first vertex is f (nothing unless its
// successor is a type-24 vertex of value 1), keeping the strokes around it:
// the line is erased, the second vertex kept as the start of the rest of
// its stroke or deleted, the first deleted when it starts its stroke.
void RemoveEasySegment(Program& p, int16_t f);

}  // namespace tamsu::drafting
