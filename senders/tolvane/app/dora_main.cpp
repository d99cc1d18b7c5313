// dora: the serial plot sender with a window. Its user types to the plotter,
// sends a chosen plot file and sets up the port (see dora.h).
#include "platform/qt/qt_windows.h"
#include "platform/ui_model.h"
#include "senders/tolvane/dora.h"

int main(int argc, char** argv) {
  platform::qt::QtWindows qt(argc, argv);
  qt.title = std::string(tolvane::kAppName);
  platform::ui::Ui ui(qt);
  qt.Attach(ui);
  tolvane::Dora dora(ui, qt);
  tolvane::RegisterDoraWindows(dora);
  platform::ui::Show(ui, platform::ui::Load(ui, tolvane::kDoraWindow));
  return qt.Exec();
}
