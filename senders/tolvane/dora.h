// senders/tolvane: the windows of `dora`, the serial sender its user drives.
// TolvaneFrm is a terminal: what the user types goes to the plotter while
// the port is open; "File > Open File" sends a chosen plot file (the port is
// opened for that send only and always closed after it); "Setting..." edits
// the port set-up in the modal dialog Config, which OK saves to
// ComConfig.Stp; "Help > About" shows a small box.
//
// Config keeps its check boxes consistent as the user clicks: XON/XOFF and
// Add Check are never ticked together, RTS is set by hand only while RTS/CTS
// is off, and the port cannot be changed while it is open.
#pragma once

#include <string>
#include <string_view>

#include "senders/tolvane/tolvane.h"

namespace platform::ui {
struct Ui;
struct Dialogs;
}  // namespace platform::ui

namespace tolvane {

inline constexpr std::string_view kDoraWindow = "TolvaneFrm";
inline constexpr std::string_view kConfigWindow = "Config";
inline constexpr std::string_view kAboutWindow = "About";
inline constexpr std::string_view kPlotFolder = "C:\\ProTamsu\\DazEdev\\Dora\\";

// What the program keeps while it runs.
struct Dora {
  Dora(platform::ui::Ui& ui, platform::ui::Dialogs& dialogs);
  ~Dora();
  Dora(const Dora&) = delete;
  Dora& operator=(const Dora&) = delete;

  platform::ui::Ui& ui;
  platform::ui::Dialogs& dialogs;
  PortConfig config;
  Sender sender;
  std::string SendPath;  // the file sent last; the next dialog starts there
};

// Registers TolvaneFrm, Config and About; reads ComConfig.Stp.
void RegisterDoraWindows(Dora& d);

}  // namespace tolvane
