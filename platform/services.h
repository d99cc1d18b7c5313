// platform/services: the platform interfaces one program uses, handed to it
// at start-up (the real ones in the program, test ones in tests). Each
// program's state keeps a reference to one Services; nothing else reaches the
// platform's window system.
#pragma once

#include "platform/ui_dialogs.h"
#include "platform/ui_model.h"

namespace platform {

struct Services {
  ui::Ui& windows;       // forms, controls, events, DoEvents
  ui::Dialogs& dialogs;  // message and input boxes, file and colour dialogs
};

}  // namespace platform
