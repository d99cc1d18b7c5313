// fuzz: GraphFile.Stp (the recent drawings, read when the main window loads)
// and SetPlot.Stp (the plot hand-over, read before start-up rewrites it),
// both met by a whole start-up and shut-down on the test window system. The
// first byte picks the file, the rest is the file; each input gets a fresh
// drive with the installed English words and a fresh Program, which takes
// over the size cache's pool of the last one.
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
  // A small screen: the drawing area's raster is laid and cleared at its
  // size, and at the test screen's 1280 x 1024 that cost more than the files.
  t.windows.screenWidth = 640;
  t.windows.screenHeight = 480;
  platform::Canvas canvas{64, 64};
  platform::FolderQueue queue(drive.Host("printed"));
  platform::Printer printer(queue);
  platform::RawSpooler spooler(queue);
  platform::Services os{t.ui, t.windows, canvas, printer, spooler};
  protamsu::fuzz::SilentMessages silent;
  // The size cache's pool (some forty megabytes) goes from one program to the
  // next: start-up's reset puts it back as a new program's first reset
  // leaves it, and no record is read before a copy writes it. Making it anew
  // held this target to a few inputs a second.
  static tamsu::store::SizeGeometryCache cache;
  auto p = std::make_unique<tamsu::Program>();
  p->sizeCache = std::move(cache);
  p->os = &os;
  p->messages.Recorder = &silent;
  try {
    if (tamsu::shell::StartProgram(*p)) {
      platform::ui::DeliverPending(t.ui);
      tamsu::shell::ShutDownProgram(*p);
    }
  } catch (const vb::Error&) {
  }
  cache = std::move(p->sizeCache);
  return 0;
}
