// cad/grading: the regrade of all layers, not built yet (grading.h).
#include "cad/grading/grading.h"

#include "cad/words/not_built.h"

namespace tamsu::grading {

void GradeAllLayers(Program& p) { words::RefuseNotBuilt(p, "grading::GradeAllLayers"); }

}  // namespace tamsu::grading
