// tolvane: sends the plot stream named by its one argument (a Windows path;
// none: Dora\Current.Plt) to the serial plotter of the hand-over file, and
// ends. What goes wrong is told on the standard error, titled as the box.
#include <cstdio>
#include <string>
#include <string_view>

#include "senders/tolvane/tolvane.h"

namespace {

void Tell(std::string_view title, std::string_view text) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(), static_cast<int>(text.size()),
               text.data());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view stream = argc > 1 ? std::string_view(argv[1]) : std::string_view{};
  return tolvane::RunTolvane(stream, Tell);
}
