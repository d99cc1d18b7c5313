// cad/grading: the history of an element (history.h).
#include "cad/grading/history.h"

#include "cad/words/not_built.h"

namespace tamsu::grading {

void ShowHistoryCommand(Program& p, int16_t) { words::RefuseNotBuilt(p, "grading::ShowHistoryCommand"); }

}  // namespace tamsu::grading
