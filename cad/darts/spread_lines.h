// cad/darts: the lines the several-cut expansions and the pleats are built
// on. LayParallelLines lays a count of lines across the CurrentObject, the
// first between CrossingList points 1 and 2, each further one stepped away
// from the reference point (TempPointList point 1) by the two intervals;
// LayDepthLines lays beside each a line at the pleat depth. Both keep only
// each line's two ends on the outline: line i at positions 2i - 1 and 2i of
// the PreviewChain (PolylineBufferA) and, for the depth lines, of the
// ChainBuffer. Nothing in the store changes.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::darts {

// Each line takes 2 points of the PreviewChain and 4 of the preview's
// ChainBuffer and AuxPointBuffer, whose limit is 10,240.
inline constexpr int kMaxSpreadLines = 2560;

struct LineSet {
  float count = 1;                      // rounded to the nearest whole number, halves to even
  float interval1 = 0, interval2 = 0;   // from one line to the next at its first and second end
  float depth1 = 0, depth2 = 0;         // from a line to its depth line, for the pleats
  int16_t side = 0;                     // 1: the depth lines away from the reference point
};

enum class LaidLines : uint8_t {
  Laid,
  Missed,    // a line crosses the outline fewer than twice
  Undefined  // a count out of range, or the reference point on the first line
};

// What LayDepthLines continues from.
struct LineWalk {
  float Fx = 0, Fy = 0, Rx = 0, Ry = 0, D = 0;
  float S1x = 0, S1y = 0, S2x = 0, S2y = 0;
  float E1x = 0, E1y = 0, E2x = 0, E2y = 0;
  int count = 0;
};

LaidLines LayParallelLines(Program& p, const LineSet& set, LineWalk* walk = nullptr);
LaidLines LayDepthLines(Program& p, const LineSet& set, LineWalk& walk);

// The count a typed value stands for, 0 when out of range.
int LineCount(float value);

}  // namespace tamsu::darts
