// cad/grading: the executors' working values (see working_values.h).
#include "cad/grading/working_values.h"

#include "cad/program.h"

namespace tamsu::grading {

void ResetExecutorWorkingValues(Program& p) {
  p.work.LegacyGrainAngle = 0;
  p.translate.DoubleGrainFlag = 1;
  p.curve.CurveControlPoints.Count = 0;
  p.crossings.Count = 0;
}

}  // namespace tamsu::grading
