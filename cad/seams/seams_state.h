// cad/seams: the state of seams, notches and symbols that the drawing and the
// step operations read.
#pragma once

#include <cstdint>

namespace tamsu::seams {

struct SeamsState {
  float NotchLength = 0;        // the notch tick length, drawing units; 0 = 5 mm
  int16_t SeamWidthsReady = 0;  // the per-point seam values of the TempPointList are set up
};

}  // namespace tamsu::seams
