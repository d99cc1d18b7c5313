// senders/tolvane: the boxes of a sender that a plot job starts. Such a
// program has no window of its own and nobody reads its standard error, so
// what it tells its user is a message box on the display (OK and the
// exclamation icon, titled as the message is: the failing serial routine, or
// the program's name), as Dora shows the same texts. The window system is
// started by the first box only, so a send that goes well needs no display;
// without any display the text goes to standard error.
#pragma once

#include <string_view>

namespace tolvane {

// Keeps the program's arguments for the window system of the first box.
void UseDisplayBoxes(int& argc, char** argv);
// A Notify: one box, waiting until the user has closed it.
void TellOnDisplay(std::string_view title, std::string_view text);
// Ends the window system the boxes started, if any.
void EndDisplayBoxes();

}  // namespace tolvane
