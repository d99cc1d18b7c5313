// cad/shell: routing of numbered messages to the installed sink.
#include "cad/shell/messages.h"

#include "cad/program.h"

namespace tamsu::shell {

void ShowMessage(Program& p, int16_t number, std::string_view extra) {
  p.messages.MessageAnswer = p.messages.Sink ? p.messages.Sink(number, extra) : int16_t{0};
}

}  // namespace tamsu::shell
