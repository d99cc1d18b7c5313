// cad/pieces: the state of the piece construction commands that the drawing
// and the keyboard entry read: the control-point views and the trace curve
// chosen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tamsu::pieces {

struct PiecesState {
  // The control-point views.
  int16_t ViewEasyVertices = 0;
  int16_t ViewPatternControlPoints = 0;
  int16_t ViewSeamControlPoints = 0;
  int16_t ViewAllControlPoints = 0;

  // The measure and modify palettes (MeasureFrm, ModifyFrm).
  int16_t ShowSegmentLengths = 0;   // "Disp. Length"
  int16_t MeasureSeam = 0;          // lengths along the seam line
  int16_t AreaInclSeam = 0;         // "AreaInclSeam": the area table measures the seam-allowance outline

  float FacingMirrorAngle = 0;  // degrees: the mirror angle the facing executor keeps for the running facing command

  int16_t PolyId = 0;           // the trace curve chosen, 0 none
  std::vector<int16_t> PolyNo;  // points of trace curve id at [id - 1]; 0 empty

  // A trace curve is chosen and it has points.
  bool TraceCurveHasPoints() const {
    return PolyId > 0 && static_cast<size_t>(PolyId) <= PolyNo.size() && PolyNo[static_cast<size_t>(PolyId - 1)] != 0;
  }
};

}  // namespace tamsu::pieces
