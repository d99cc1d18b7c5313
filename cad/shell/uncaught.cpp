// cad/shell: what Tamsu does with an error that escaped an event handler.
#include <string_view>

#include "cad/command/command.h"
#include "cad/program.h"
#include "cad/shell/startup.h"
#include "cad/words/messages.h"

namespace tamsu::shell {

// Message 1000 with the description, then the command in progress ends so the
// next input starts from a clear state.
void ReportUncaughtError(void* program, std::string_view description) {
  Program& p = *static_cast<Program*>(program);
  words::ShowMessage(p, words::kMsgPreparedError, description);
  command::CancelCommand(p);
}

}  // namespace tamsu::shell
