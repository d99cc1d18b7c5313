// marker/exchange: the refit of imported curves. AAMA pieces mark some of
// their points as curve points; each marked run is replaced by the points
// of a smooth curve through it: a parametric cubic spline with the chord
// lengths as parameter steps and free ends, each span sampled at a fixed
// number of sections.
#pragma once

#include <cstdint>
#include <vector>

#include "marker/exchange/exchange_state.h"

namespace marker::exchange {

inline constexpr int32_t kCurveRunLimit = 512;      // input points of one run
inline constexpr int32_t kCurveOutputLimit = 2558;  // points one run gives
inline constexpr int32_t kRefitBufferLimit = 25600; // no buffer grows past it

struct CurvePoint {
  float X = 0, Y = 0;
  int16_t Flag = 0;  // the input point's number (from 1) for input points, 0 for generated ones
};

// The section count a setting gives: below 1 counts as 3.
int16_t CurveSectionCount(int16_t setting);

// The curve through `run` (3 to 512 points), `sections` per span. Empty for
// a shorter or longer run, one with two equal neighbours, or a system that
// cannot be solved.
std::vector<CurvePoint> MkSmoothCurvePoints(const std::vector<CurvePoint>& run, int16_t sections);

// Refits one buffer in place. mode 1 outline (0 corner, 2 curve end, other
// marks curve points), 2 sew line (the mark mod 10 read so), 3 internal
// lines (40 corner, 45 curve point, 46 curve end, other marks corners; the
// text slots, mark 50, move to the front in their order). Written marks:
// corner 0/10/40, generated 1/11/41, input curve point 5/15/45, run end
// 6/16/46. A buffer of fewer than 2 points keeps only its texts.
void MkFitImportedCurve(ImportBuffer& buffer, int16_t mode, int16_t sections);

}  // namespace marker::exchange
