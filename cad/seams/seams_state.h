// cad/seams: the state of seams, notches and symbols that the drawing and the
// step operations read.
#pragma once

#include <cstdint>
#include <string>

namespace tamsu::seams {

struct SeamsState {
  float NotchLength = 0;        // the notch tick length, drawing units; 0 = 5 mm
  int16_t SeamWidthsReady = 0;  // the per-point seam values of the TempPointList are set up
  // The rule names that go with SeamValue and NotchValue; empty for a plain number.
  std::string SeamValueName, NotchValueName;
};

}  // namespace tamsu::seams
