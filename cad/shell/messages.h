// cad/shell: the numbered messages of the message catalogue. Every subsystem
// shows a message through ShowMessage; the shell routes it to the window
// layer's message box, a test routes it to a sink that records it. The button
// pressed is left in MessageAnswer (6 = Yes).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::shell {

// Shows message `number` (with `extra` text where the message takes one) and
// returns the button pressed.
using MessageSink = std::function<int16_t(int16_t number, std::string_view extra)>;

struct Messages {
  MessageSink Sink;           // where messages go; none: they are dropped, answer 0
  int16_t MessageAnswer = 0;  // button of the last message box
};

// Shows message `number` and waits for it to be closed.
void ShowMessage(Program& p, int16_t number, std::string_view extra = {});

}  // namespace tamsu::shell
