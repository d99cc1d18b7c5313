// cad/seams: the step inputs of the notch and seam-corner commands as they
// read them: points, values and the control points picked, by step number
// (1-based). Private to cad/seams.
#pragma once

#include <algorithm>
#include <cstdint>

#include "cad/geomutil/numeric.h"
#include "cad/program.h"

namespace tamsu::seams {

struct Pt {
  float x = 0, y = 0;
};

inline Pt StepPoint(const Program& p, int k) {
  const size_t i = static_cast<size_t>(k - 1);
  return {p.command.input.StepX[i], p.command.input.StepY[i]};
}
inline float StepValue(const Program& p, int k) { return p.command.input.StepValue[static_cast<size_t>(k - 1)]; }
// The entries the TempPointList holds.
inline int16_t ListCount(const Program& p) {
  return static_cast<int16_t>(std::clamp<int>(p.drawing.TempPoints.Count, 0, store::kTempPointListSize));
}
// The TempPointList entry of the control point of step k; 0 when none.
inline int16_t Entry(const Program& p, int k) {
  const int16_t e = p.command.input.StepElement[static_cast<size_t>(k - 1)];
  return e >= 1 && e <= ListCount(p) ? e : int16_t{0};
}
inline int16_t ElementOf(const Program& p, int16_t entry) { return p.drawing.TempPoints.VertexElement[entry]; }
inline Pt At(const Program& p, int16_t element) { return {p.store.ElemX[element], p.store.ElemY[element]}; }
inline float Distance(Pt a, Pt b) { return geomutil::VectorLength(a.x - b.x, a.y - b.y); }

}  // namespace tamsu::seams
