// tolvane: sends the plot stream named by its one argument (a Windows path;
// none: Dora\Current.Plt) to the serial plotter of the hand-over file, and
// ends. What goes wrong is shown in a box on the display.
#include <string_view>

#include "senders/tolvane/app/display_boxes.h"
#include "senders/tolvane/tolvane.h"

int main(int argc, char** argv) {
  tolvane::UseDisplayBoxes(argc, argv);
  const std::string_view stream = argc > 1 ? std::string_view(argv[1]) : std::string_view{};
  const int code = tolvane::RunTolvane(stream, tolvane::TellOnDisplay);
  tolvane::EndDisplayBoxes();
  return code;
}
