// platform/services: the platform interfaces one program uses, handed to it
// at start-up (the real ones in the program, test ones in tests). Each
// program's state keeps a reference to one Services; nothing else reaches the
// platform's window system.
#pragma once

#include "platform/canvas.h"
#include "platform/printer.h"
#include "platform/ui_dialogs.h"
#include "platform/ui_model.h"

namespace platform {

struct Services {
  ui::Ui& windows;       // forms, controls, events, DoEvents
  ui::Dialogs& dialogs;  // message and input boxes, file and colour dialogs
  Canvas& drawing;       // the drawing area's raster; its picture box shows View()
  Printer& printer;      // the printer object: vector pages, sent as PDF
  RawSpooler& spooler;   // raw print jobs: plot files to a printer queue
};

}  // namespace platform
