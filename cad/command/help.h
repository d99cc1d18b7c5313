// cad/command: the help window Hp as the engine uses it. While Hp is open a
// command is explained, not run (ShowCommandHelp), and every menu item,
// button and dialog control shows the help of its menu code instead of its
// action (ShowMenuCodeHelp). The help files and the menu-code help table are
// not part of this build: both answer with message 135.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::command {

// Shows the help of the current command in Hp.
void ShowCommandHelp(Program& p);
// Shows the help of a menu code in Hp (9999: the window's own help).
void ShowMenuCodeHelp(Program& p, int16_t menuCode);

}  // namespace tamsu::command
