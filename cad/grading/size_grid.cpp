// cad/grading: the size window's grid, not built yet (size_table.h).
#include "cad/grading/size_table.h"
#include "cad/words/not_built.h"

namespace tamsu::grading {

void PickSizeGridCell(Program& p) { words::RefuseNotBuilt(p, "grading::PickSizeGridCell"); }

}  // namespace tamsu::grading
