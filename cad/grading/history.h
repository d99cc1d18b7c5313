// cad/grading: the history of an element. Not built yet: the drawing area's
// double click calls it.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::grading {

// Finds the element at PickPoint by the snap mode and selects the journal
// command that created it in the command list and the formula list, with
// its values (mode 1).
void ShowHistoryCommand(Program& p, int16_t mode);

}  // namespace tamsu::grading
