// cad/app: Tamsu on the real window system. TamsuApp owns the platform
// services of one run (the Qt windows, the drawing raster, the printer) and
// the Program; Start runs the start-up, Run the message loop until the
// program shuts down. main() is these two calls; the smoke tests make the
// same object and drive it through the window model.
#pragma once

#include <memory>

#include "cad/program.h"
#include "platform/canvas.h"
#include "platform/printer.h"
#include "platform/qt/qt_windows.h"
#include "platform/services.h"

namespace tamsu::app {

struct TamsuApp {
  TamsuApp(int& argc, char** argv);

  platform::qt::QtWindows qt;
  platform::ui::Ui ui{qt};
  platform::Canvas drawing{640, 480};
  platform::CupsQueue queue;
  platform::PdfFileQueue printers{queue, qt};  // the machine's printers and the PDF file printer
  platform::Printer printer{printers};
  platform::RawSpooler spooler{queue};
  platform::Services os{ui, qt, drawing, printer, spooler};
  std::unique_ptr<Program> program = std::make_unique<Program>();

  // StartProgram on these services (false: not started); the shut-down
  // ends the loop.
  bool Start();
  // The message loop; returns the exit code.
  int Run();
};

}  // namespace tamsu::app
