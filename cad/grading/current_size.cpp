// cad/grading: making another size the current one (current_size.h), not
// built yet.
#include "cad/grading/current_size.h"

#include "cad/words/not_built.h"

namespace tamsu::grading {

void SetCurrentSize(Program& p, int16_t, int16_t) { words::RefuseNotBuilt(p, "grading::SetCurrentSize"); }

}  // namespace tamsu::grading
