// cad/grading: the history of a command. ShowHistoryCommand finds one command
// of the current layer's journal and writes one line per step into the undo
// window's step boxes D(1..12): the command chosen in the undo window's list
// (mode 0), the command that made the element under the cursor (mode 1), or
// the command of the formula chosen in the formula window (mode 2). It then
// selects that command's entries in the two lists. It overwrites the command
// record and ends with ClearCommand: its callers cancel the command first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::grading {

void ShowHistoryCommand(Program& p, int16_t mode);

// The command number a list entry names: the text before its first ":"
// (past the first character), after its last "@"; 0 when that is no
// positive number.
int16_t HistoryCommandNumber(std::string_view entry);

}  // namespace tamsu::grading
