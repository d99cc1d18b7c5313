// cad/words: message 135 for the procedures of subsystems not built yet.
#include "cad/words/not_built.h"

#include "cad/shell/messages.h"

namespace tamsu::words {

void RefuseNotBuilt(Program& p, std::string_view what) { shell::ShowMessage(p, shell::kMsgNotBuilt, what); }

}  // namespace tamsu::words
