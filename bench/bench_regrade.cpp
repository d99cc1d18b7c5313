// Grading a drawing: a layer journal of 500 drafting commands (points typed
// as formulas of size codes, and snapped onto earlier points) regraded over
// 225 sizes in pool mode, and one size regenerated as the layer switch and
// the size choice do.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "cad/command/command.h"
#include "cad/drafting/executor_frame.h"
#include "cad/grading/grading.h"
#include "cad/grading/replay.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "geometry/tools_implementation.h"
#include "platform/canvas.h"
#include "testing/temp_drive.h"

namespace {

constexpr int kCommands = 500;
constexpr int16_t kSizes = 225;

struct Drawing {
  protamsu::testing::TempDrive drive{"bench_regrade", {"ProTamsu/Temp"}};  // first, so it goes last
  platform::Canvas canvas{800, 400};
  vorlix::ToolsImplementation tools;
  std::unique_ptr<tamsu::Program> prog = std::make_unique<tamsu::Program>();
  tamsu::Program& p = *prog;

  Drawing() {
    p.tools = &tools;
    p.drawing.devices.CadPict = &canvas;
    tamsu::store::ResetElementStore(p, 0);
    tamsu::drafting::RegisterExecutors(p);
    tamsu::grading::RegisterReplayRecords(p);
    tamsu::grading::RegisterEngineCalls(p);
    auto& t = p.sizeTable;
    t.SizeCount = kSizes;
    t.CodeCount = 2;
    t.CodeNames = {"A", "B"};
    for (int16_t s = 1; s <= kSizes; ++s) {
      t.SizeNames.push_back("S" + std::to_string(s));
      t.Value(1, s) = 0.5f * s;
      t.Value(2, s) = 100.0f - 0.25f * s;
    }
    t.CurrentSize = t.BaseSize = 100;
    p.sizeCache.VirtualData = 1;
    tamsu::command::SelectLayer(p, 8, 0);
    // The journal as the palettes write it: one point a command, typed as a
    // formula, or every third snapped onto the point made two commands
    // before, which the replay looks up by number in every size.
    std::ofstream j(drive.Root() / "ProTamsu" / "Temp" / "Layer8.Mac", std::ios::binary | std::ios::app);
    for (int n = 1; n <= kCommands; ++n) {
      j << "0,\"Pt_Absolute\",1,1," << n << "\r\n";
      if (n % 3 == 0)
        j << "1,5,0,0,0,0,0,0," << n - 2 << "\r\n";
      else
        j << "101,32,0,\"A*" << n % 7 << "+" << n << ",B-" << n % 11 << "\"\r\n";
    }
    j.close();
    p.layers.LayerInUse[8] = 1;
  }
};

void BM_RegradeAllSizes(benchmark::State& state) {
  Drawing d;
  for (auto _ : state) tamsu::grading::GradeCurrentLayer(d.p);
  state.counters["points"] = d.p.layers.LayerPointCounter[8];  // what each size holds
}
BENCHMARK(BM_RegradeAllSizes)->Unit(benchmark::kMillisecond);

void BM_RegenerateSize(benchmark::State& state) {
  Drawing d;
  int16_t size = 1;
  for (auto _ : state) {
    d.p.command.BusyMode = tamsu::command::kBusyReplay;
    tamsu::grading::RegenerateSize(d.p, size);
    d.p.command.BusyMode = tamsu::command::kBusyNone;
    size = static_cast<int16_t>(size % kSizes + 1);
  }
}
BENCHMARK(BM_RegenerateSize)->Unit(benchmark::kMillisecond);

}  // namespace
