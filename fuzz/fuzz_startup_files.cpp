// fuzz: GraphFile.Stp (the recent drawings, read when the main window loads)
// and SetPlot.Stp (the plot hand-over, read before start-up rewrites it),
// both met by a whole start-up and shut-down on the test window system. The
// first byte picks the file, the rest is the file; each input gets a fresh
// drive with the installed English words.
#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <string>

#include "cad/program.h"
#include "cad/shell/startup.h"
#include "common/vb_error.h"
#include "fuzz/fuzz_drive.h"
#include "geometry/vorlix_build_dir.h"
#include "platform/plot_handover.h"
#include "platform/canvas.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/ui_test_backend.h"

namespace fs = std::filesystem;

// The fuzzer keeps the coverage counters of every instrumented library where
// the library is mapped; activation lets libvorlix.so go with its Tools at
// shut-down, which would take them away under it. Held here for the run, the
// library stays (activation loads it from the same folder).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  dlopen((std::string(kVorlixBuildDir) + "/libvorlix.so").c_str(), RTLD_NOW | RTLD_NODELETE);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  protamsu::testing::TempDrive drive{
      "fuzz_startup", {"ProTamsu/Temp", "ProTamsu/DazEdev/Setup", "ProTamsu/DazEdev/Menu", "ProTamsu/DazEdev/Dora"}};
  for (const char* w : {"eMess.Mnu", "eTamsu.Mnu"})
    fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / w, drive.Root() / "ProTamsu/DazEdev/Menu" / w);
  const std::string_view file = (data[0] & 1) ? platform::kPlotHandOverFile : tamsu::shell::kGraphFileList;
  protamsu::fuzz::Put(file, protamsu::fuzz::Bytes(data + 1, size - 1));

  platform::ui::test::TestUi t;
  platform::Canvas canvas{64, 64};
  platform::FolderQueue queue(drive.Host("printed"));
  platform::Printer printer(queue);
  platform::RawSpooler spooler(queue);
  platform::Services os{t.ui, t.windows, canvas, printer, spooler};
  protamsu::fuzz::SilentMessages silent;
  auto p = std::make_unique<tamsu::Program>();
  p->os = &os;
  p->messages.Recorder = &silent;
  try {
    if (tamsu::shell::StartProgram(*p)) {
      platform::ui::DeliverPending(t.ui);
      tamsu::shell::ShutDownProgram(*p);
    }
  } catch (const vb::Error&) {
  }
  return 0;
}
