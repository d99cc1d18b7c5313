// cad/grading: the grade measurements (grade_measure.h), not built yet.
#include "cad/grading/grade_measure.h"

#include "cad/words/not_built.h"

namespace tamsu::grading {

void RunGrdCommand(Program& p) { words::RefuseNotBuilt(p, "grading::RunGrdCommand"); }

}  // namespace tamsu::grading
