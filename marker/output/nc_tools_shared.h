// marker/output: what the NC tools share inside this subsystem.
#pragma once

#include <cstdint>
#include <vector>

#include "marker/output/output_state.h"

namespace marker {
struct Program;
}

namespace marker::output {

// Adds an entry to NcFound; false when the list is full.
bool NcFoundAdd(Program& p, float x, float y, int16_t piece, int32_t point);
// Message 100 with the reason of MakMess record `record`.
void NcRefuse(Program& p, int16_t record);
// Where the lines through two segments meet; false for parallel lines or a
// segment of no length.
bool NcLines(Program& p, float ax1, float ay1, float ax2, float ay2, float bx1, float by1, float bx2, float by2,
             float& cx, float& cy);
// The direction from the first point to the second, degrees 0..360.
float NcAngle(Program& p, float x1, float y1, float x2, float y2);
// Entry s: the piece whose serial is s (0 where no piece has it).
std::vector<int16_t> NcSerialOrder(const NcCutPathTable& t);

}  // namespace marker::output
