// cad/drafting: the OutlineBuffer (p.outline) and the CrossingList
// (p.crossings) are the drafting family's work buffers; their scan-line
// engine stands below, with the picks (cad/geomutil/picking/scan_lines.h),
// and is named here as the family's callers know it. Hatching, the piece,
// seam and pattern commands, the picks and the step operations call it.
#pragma once

#include <cstdint>

#include "cad/geomutil/picking/scan_lines.h"

namespace tamsu {
struct Program;
}

namespace tamsu::drafting {

using geomutil::IntersectScanLine;
using geomutil::kOutlineLoadLimit;
using geomutil::kOutlineRun;
using geomutil::LoadOutlineBuffer;
using geomutil::PickNearestCrossings;
using geomutil::RotateOutlineBuffer;
using geomutil::SortCrossings;

// The number of chords of an arc span from `start` to `end` degrees and the
// signed angle of each. Mode 1: chords of k degrees; mode 2: k chords; any
// other: automatic by the radius, with k the unit factor (0: the
// settings' UnitFactor). At least one chord.
void ArcStepCount(const Program& p, int16_t mode, int16_t k, float radius, float start, float end, int16_t& count,
                  float& step);

}  // namespace tamsu::drafting
