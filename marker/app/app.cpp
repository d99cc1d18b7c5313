// marker/app: Vudo on the real window system (app.h).
#include "marker/app/app.h"

#include "marker/shell/main_window.h"
#include "marker/shell/startup.h"

namespace marker::app {

namespace ui = platform::ui;

VudoApp::VudoApp(int& argc, char** argv) : qt(argc, argv) {
  qt.Attach(ui);
  qt.title = "Vudo";
  program->os = &os;
  program->canvases.FabricPict = &fabric;
  program->canvases.oView = &overview;
  program->canvases.RtMr = &palette;
}

bool VudoApp::Start() {
  if (!shell::MarkerMain(*program)) return false;
  // The process ends with the main window: once its unload goes through,
  // the message loop ends.
  ui::Form* main = ui::FindForm(ui, shell::kMarkerWindow);
  if (!main) return false;
  auto unload = main->on.Unload;
  main->on.Unload = [this, unload](ui::Form& f, int16_t& cancel) {
    if (unload) unload(f, cancel);
    if (cancel == 0) qt.Quit(0);
  };
  return true;
}

int VudoApp::Run() { return qt.Exec(); }

}  // namespace marker::app
