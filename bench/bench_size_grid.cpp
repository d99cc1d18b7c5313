// The size window's grid redrawn from the largest table, 225 sizes by
// 15,000 codes (the grid caps it at 327,680 cells), in the window model:
// the goal is under 200 ms a redraw.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "cad/grading/size_grid.h"
#include "cad/program.h"
#include "platform/canvas.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/ui_test_backend.h"
#include "testing/temp_drive.h"

namespace {

namespace ui = platform::ui;

struct SizeWindow {
  protamsu::testing::TempDrive drive{"bench_size_grid", {"ProTamsu/Temp"}};
  ui::test::TestUi t;
  platform::Canvas canvas{64, 64};
  platform::FolderQueue queue{drive.Host("printed")};
  platform::Printer printer{queue};
  platform::RawSpooler spooler{queue};
  platform::Services os{t.ui, t.windows, canvas, printer, spooler};
  std::unique_ptr<tamsu::Program> prog = std::make_unique<tamsu::Program>();
  tamsu::Program& p = *prog;

  SizeWindow() {
    p.os = &os;
    auto& s = p.sizeTable;
    s.SizeCount = tamsu::grading::kMaxSizes;
    s.CodeCount = tamsu::grading::kMaxCodes;
    for (int16_t z = 1; z <= s.SizeCount; ++z) s.SizeNames.push_back("S" + std::to_string(z));
    for (int16_t c = 1; c <= s.CodeCount; ++c) {
      s.CodeNames.push_back("C" + std::to_string(c));
      for (int16_t z = 1; z <= s.SizeCount; ++z) s.Value(c, z) = 0.25f * z + c;
    }
    ui::Register(t.ui, std::string(tamsu::grading::kSizeForm),
                 [](ui::Form& f) { f.Add(ui::Kind::Grid, std::string(tamsu::grading::kSizeGrid)); });
    ui::Load(t.ui, tamsu::grading::kSizeForm);
    tamsu::grading::SetSizeGridDimensions(p);
  }
};

void BM_DrawSizeGrid(benchmark::State& state) {
  SizeWindow w;
  for (auto _ : state) tamsu::grading::DrawSizeGrid(w.p);
  const ui::Grid& g = ui::FindForm(w.t.ui, tamsu::grading::kSizeForm)->Get(tamsu::grading::kSizeGrid).grid;
  state.counters["cells"] = static_cast<double>(g.rows) * g.cols;
}
BENCHMARK(BM_DrawSizeGrid)->Unit(benchmark::kMillisecond);

}  // namespace
