// cad/command: the help window Hp as the engine uses it. While Hp is open a
// command is explained, not run (ShowCommandHelp), and every menu item,
// button and dialog control shows the help of its menu code instead of its
// action (ShowMenuCodeHelp). The window's controls are the shell's; these
// routines fill them, and a help file per command and language holds what
// an author wrote about the command.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::command {

inline constexpr std::string_view kHelpWindowName = "Hp";

// Shows the help of the current command in Hp: the command record's steps,
// then its help file over them. Nothing while Hp is minimised or maximised.
void ShowCommandHelp(Program& p);
// Reads the help file of the command named in Hp's SaveName into the window
// ("LOAD Help"). A missing or damaged file empties the texts; no message.
void LoadCommandHelpFile(Program& p);
// Shows the help of a menu code in Hp (9999: the window's own help).
void ShowMenuCodeHelp(Program& p, int16_t menuCode);

// The help file of a command in the folder of the current language.
std::string CommandHelpFilePath(const Program& p, std::string_view name);

}  // namespace tamsu::command
