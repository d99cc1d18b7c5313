// marker/app: Vudo on the real window system. VudoApp owns the platform
// services of one run (the Qt windows, a raster per picture of the main
// window, the printer) and the Program; Start runs MarkerMain, Run the
// message loop until the main window is unloaded. main() is these two
// calls; the smoke tests make the same object.
#pragma once

#include <memory>

#include "marker/program.h"
#include "platform/canvas.h"
#include "platform/printer.h"
#include "platform/qt/qt_windows.h"
#include "platform/services.h"

namespace marker::app {

struct VudoApp {
  VudoApp(int& argc, char** argv);

  platform::qt::QtWindows qt;
  platform::ui::Ui ui{qt};
  platform::Canvas fabric{640, 480};   // FabricPict
  platform::Canvas overview{640, 80};  // oView
  platform::Canvas palette{130, 180};  // RtMr
  platform::CupsQueue queue;
  platform::PdfFileQueue printers{queue, qt};  // the machine's printers and the PDF file printer
  platform::Printer printer{printers};
  platform::RawSpooler spooler{queue};
  platform::Services os{ui, qt, fabric, printer, spooler};
  std::unique_ptr<Program> program = std::make_unique<Program>();

  // MarkerMain on these services (false: the start ended); the message loop
  // ends when the main window is unloaded.
  bool Start();
  // The message loop; returns the exit code.
  int Run();
};

}  // namespace marker::app
