// senders/tolvane: the boxes of a sender a plot job starts (display_boxes.h).
#include "senders/tolvane/app/display_boxes.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/qt/qt_windows.h"
#include "platform/ui_dialogs.h"
#include "senders/tolvane/tolvane.h"

namespace tolvane {

namespace {

int gNoArgs = 0;
int* gArgc = &gNoArgs;
char** gArgv = nullptr;
std::unique_ptr<platform::qt::QtWindows> gWindows;

bool HasDisplay() {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    if (const char* s = std::getenv(v); s && *s) return true;
  return false;
}

}  // namespace

void UseDisplayBoxes(int& argc, char** argv) {
  gArgc = &argc;
  gArgv = argv;
}

void TellOnDisplay(std::string_view title, std::string_view text) {
  if (!gWindows && HasDisplay()) {
    gWindows = std::make_unique<platform::qt::QtWindows>(*gArgc, gArgv);
    gWindows->title = std::string(kAppName);
  }
  if (gWindows) {
    gWindows->MessageBox(text, platform::ui::kOkOnly + platform::ui::kExclamation, title);
    return;
  }
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(), static_cast<int>(text.size()),
               text.data());
}

void EndDisplayBoxes() { gWindows.reset(); }

}  // namespace tolvane
