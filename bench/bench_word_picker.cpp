// The word picker filled with the largest code list a size table holds,
// 15,000 code names: one iteration is a click of the command line's "Size
// Name" button, the grid laid out and every cell written. It must stay
// under 100 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "cad/program.h"
#include "cad/shell/aids/input_aids.h"
#include "cad/shell/drawing_area.h"
#include "cad/shell/main_window.h"
#include "platform/canvas.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/ui_test_backend.h"
#include "testing/temp_drive.h"

namespace {

namespace ui = platform::ui;

struct PickerSession {
  protamsu::testing::TempDrive drive{"bench_word_picker", {"ProTamsu/Temp", "ProTamsu/DazEdev/Menu"}};
  ui::test::TestUi t;
  platform::Canvas canvas{64, 64};
  platform::FolderQueue queue{drive.Host("printed")};
  platform::Printer printer{queue};
  platform::RawSpooler spooler{queue};
  platform::Services os{t.ui, t.windows, canvas, printer, spooler};
  std::unique_ptr<tamsu::Program> p = std::make_unique<tamsu::Program>();

  PickerSession() {
    tamsu::Program& q = *p;
    q.os = &os;
    tamsu::shell::RegisterMainWindow(q);
    tamsu::shell::RegisterInputAids(q);
    tamsu::shell::MainWindow(q);
    auto& s = q.sizeTable;
    s.CodeNames.clear();
    for (int c = 1; c <= 15000; ++c) s.CodeNames.push_back((c % 3 == 0 ? "X" : "Code") + std::to_string(c));
    s.CodeCount = 15000;
  }
};

void BM_WordPickerAllCodeNames(benchmark::State& state) {
  PickerSession session;
  const int16_t kind = static_cast<int16_t>(state.range(0));
  for (auto _ : state) {
    tamsu::shell::ShowInputHelper(*session.p, kind);
    benchmark::ClobberMemory();
  }
  const ui::Form* picker = ui::FindForm(session.t.ui, tamsu::shell::kWordPicker);
  const size_t shown = picker ? picker->controls.front()->grid.cells.size() : 0;
  if (shown < (kind == 1 ? 15000u : 10000u)) state.SkipWithError("the picker was not filled");
}
BENCHMARK(BM_WordPickerAllCodeNames)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
