// cad/command: the help window's entries (help.h), not built yet.
#include "cad/command/help.h"

#include "cad/words/not_built.h"

namespace tamsu::command {

void ShowCommandHelp(Program& p) { words::RefuseNotBuilt(p, "command::ShowCommandHelp"); }

void ShowMenuCodeHelp(Program& p, int16_t) { words::RefuseNotBuilt(p, "command::ShowMenuCodeHelp"); }

}  // namespace tamsu::command
