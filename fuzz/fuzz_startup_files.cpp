// fuzz: GraphFile.Stp (the recent drawings, read when the main window loads)
// and SetPlot.Stp (the plot hand-over, read before start-up rewrites it),
// each met by the reader start-up runs: ReadRecentDrawings on the main
// window, and the hand-over start-up takes to rewrite the file from plotter
// set-up 1 keeping its busy flag. The first byte picks the file, the rest is
// the file. One program for the run on the test window system, its main
// window loaded once with the installed English words; before every input
// the recent-drawing items are put back as a start finds them (the design
// and the words, before the file is read). A whole start-up and shut-down
// for every input held this target to a few dozen inputs a second.
#include <array>
#include <filesystem>
#include <string>

#include "cad/program.h"
#include "cad/shell/main_window.h"
#include "cad/shell/startup.h"
#include "common/vb_error.h"
#include "fuzz/fuzz_drive.h"
#include "platform/canvas.h"
#include "platform/plot_handover.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/ui_test_backend.h"

namespace fs = std::filesystem;
namespace ui = platform::ui;

namespace {

struct StartUp {
  ui::test::TestUi t;
  platform::Canvas canvas{64, 64};
  platform::FolderQueue queue{protamsu::fuzz::Drive().Host("printed")};
  platform::Printer printer{queue};
  platform::RawSpooler spooler{queue};
  platform::Services os{t.ui, t.windows, canvas, printer, spooler};
  protamsu::fuzz::SilentMessages silent;
  tamsu::Program p;
  ui::Form* main = nullptr;
  // FileName1..4 as the window loaded them without the file: what the
  // reader sets of them.
  struct Recent {
    std::string caption;
    bool visible = false;
  };
  std::array<Recent, 4> recent;

  StartUp() {
    for (const char* w : {"eMess.Mnu", "eTamsu.Mnu"})
      fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / w, protamsu::fuzz::Drive().Root() / "ProTamsu/DazEdev/Menu" / w,
                    fs::copy_options::overwrite_existing);
    fs::remove(platform::HostPath(tamsu::shell::kGraphFileList));
    p.os = &os;
    p.messages.Recorder = &silent;
    tamsu::shell::RegisterMainWindow(p);
    main = &tamsu::shell::MainWindow(p);
    for (size_t k = 0; k < recent.size(); ++k) recent[k] = {Item(k).caption, Item(k).visible};
  }
  ui::MenuItem& Item(size_t k) { return main->Menu("FileName" + std::to_string(k + 1)); }
};

StartUp& Started() {
  static StartUp s;
  return s;
}

// The hand-over as start-up takes it (WritePlotHandOver): plotter set-up 1,
// the busy flag kept; a hand-over held elsewhere is given up, as the silent
// message box answers.
void TakeHandOverAsStartUp(tamsu::Program& p) {
  const auto& s = p.settings.PlotterSetupTable[1];
  platform::PlotHandOverRecord line;
  line.PlotPortCode = static_cast<int16_t>(s.DeviceCode / 10);
  line.PlotterType = p.settings.CurrentPlotterType;
  line.SerialSettings = s.CommSettings;
  platform::PlotHandOver h;
  platform::TakePlotHandOver(h, &line, platform::HandOverBusy::KeepBusy,
                             [](platform::HandOverHold, const platform::PlotHandOverRecord&) {
                               return platform::HandOverAnswer::Abort;
                             });
  h.Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  StartUp& s = Started();
  const bool plot = (data[0] & 1) != 0;
  const std::string_view file = plot ? platform::kPlotHandOverFile : tamsu::shell::kGraphFileList;
  protamsu::fuzz::Put(file, protamsu::fuzz::Bytes(data + 1, size - 1));
  try {
    if (plot) {
      TakeHandOverAsStartUp(s.p);
    } else {
      for (size_t k = 0; k < s.recent.size(); ++k) {
        s.Item(k).caption = s.recent[k].caption;
        s.Item(k).visible = s.recent[k].visible;
      }
      tamsu::shell::ReadRecentDrawings(*s.main);
    }
  } catch (const vb::Error&) {
  }
  return 0;
}
