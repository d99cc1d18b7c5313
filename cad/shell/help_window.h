// cad/shell: the help window Hp, the program's help mode and its help
// editor: "LOAD Help" reads a command's help file again, "SAVE Help" writes
// what the window shows back into it, "Save Example" and "Del. Example"
// keep or drop its example picture.
#pragma once

namespace platform::ui {
struct Form;
}

namespace tamsu {
struct Program;
}

namespace tamsu::shell {

// Creates Hp's controls and handlers (the form's design).
void DesignHelpWindow(Program& p, platform::ui::Form& f);
// "SAVE Help": writes the help file of the command Hp shows, in the folder
// of the current language. An empty or unusable name writes nothing.
void SaveCommandHelpFile(Program& p);

}  // namespace tamsu::shell
