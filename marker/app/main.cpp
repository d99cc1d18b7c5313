// vudo: the marker program. Starts on the drive's ProTamsu tree (drive C is
// PROTAMSU_DRIVE_C, else ~/.protamsu/drive_c) and runs until END or the
// main window is closed.
#include <cstdio>

#include "common/vb_error.h"
#include "marker/app/app.h"

int main(int argc, char** argv) {
  marker::app::VudoApp app(argc, argv);
  try {
    if (!app.Start()) return 1;
  } catch (const vb::Error& e) {
    std::fprintf(stderr, "Vudo cannot start: %s\n", e.description.c_str());
    return 1;
  }
  return app.Run();
}
