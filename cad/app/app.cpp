// cad/app: Tamsu on the real window system (app.h).
#include "cad/app/app.h"

#include "cad/shell/startup.h"

namespace tamsu::app {

TamsuApp::TamsuApp(int& argc, char** argv) : qt(argc, argv) {
  qt.Attach(ui);
  qt.title = "Tamsu";
  program->os = &os;
}

bool TamsuApp::Start() { return shell::StartProgram(*program); }

int TamsuApp::Run() { return qt.Exec(); }

}  // namespace tamsu::app
