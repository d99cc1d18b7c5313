// marker/output: the state of plotting, printing and NC cutting. Plain data.
#pragma once

#include <cstdint>

namespace marker::output {

struct OutputState {
  int16_t NcViewFlag = 0;  // 1 while the fabric view shows the NC cut path instead of the marker
};

}  // namespace marker::output
