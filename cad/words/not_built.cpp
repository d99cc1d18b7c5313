// cad/words: message 135 for the procedures of subsystems not built yet.
#include "cad/words/not_built.h"

#include "cad/words/messages.h"

namespace tamsu::words {

void RefuseNotBuilt(Program& p, std::string_view what) { ShowMessage(p, kMsgNotBuilt, what); }

}  // namespace tamsu::words
