// The AAMA export with "Add Rule" through RuleData.fil (the per-size
// geometry pool on): 100 pieces of 400 numbered outline points on layer 7,
// graded over as many sizes as the pool holds (31; 50 sizes of 40,500
// elements pass its 1,280,000 records), and 100 pieces of 240 points over
// 50 sizes. Each run writes the DXF, labels every point, swaps each size in
// once and writes the rule file (goal: under 1 s in Release). The TIIP
// export of such pieces writes a block per piece and size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include "cad/command/command.h"
#include "cad/dxf/aama_export.h"
#include "cad/dxf/tiip_export.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/size_cache.h"
#include "geometry/tools_implementation.h"
#include "testing/graded_pieces.h"
#include "testing/temp_drive.h"

namespace {

using namespace tamsu;

struct GradedPieces {
  protamsu::testing::TempDrive drive{"bench_dxf_export", {"ProTamsu/Temp", "ProTamsu/Dxf"}};  // first, so it goes last
  vorlix::ToolsImplementation tools;
  std::unique_ptr<Program> prog = std::make_unique<Program>();
  Program& p = *prog;

  // Each size is the base one stretched in X; the pool keeps every size.
  GradedPieces(int16_t sizes, int points) {
    p.tools = &tools;
    protamsu::testing::LayGradedPieces(p, {.pieces = 100, .points = points, .sizes = sizes,
                                           .base = static_cast<int16_t>(sizes / 2), .row = 20, .stretch = 0.001f,
                                           .exchangeFile = "C:\\ProTamsu\\Dxf\\Bench.dxf"});
  }
};

void BM_AamaExportAddRule(benchmark::State& state) {
  GradedPieces d(static_cast<int16_t>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) tamsu::dxf::WriteAamaExport(d.p, d.p.dxf.ExchangeFilePath, 1, "Metric");
  state.counters["rules"] = static_cast<double>(state.range(1) * 100);
}
BENCHMARK(BM_AamaExportAddRule)->Args({31, 400})->Args({50, 240})->Unit(benchmark::kMillisecond);

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The TIIP export of the same pieces: every macro-layer block in every size,
// each point numbered in its comment; its numbers stop at 32,767, so 100
// pieces of 60 points over 5 sizes and of 30 points over 10. Goal: the wall
// time within 1.3 times the CPU time (wall_per_cpu), the export waiting for
// no disk but the file's own.
void BM_TiipExport(benchmark::State& state) {
  GradedPieces d(static_cast<int16_t>(state.range(0)), static_cast<int>(state.range(1)));
  double wall = 0, cpu = 0;
  for (auto _ : state) {
    const auto w0 = std::chrono::steady_clock::now();
    const double c0 = ProcessSeconds();
    tamsu::dxf::WriteTiipExport(d.p, d.p.dxf.ExchangeFilePath, "Metric");
    cpu += ProcessSeconds() - c0;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
  }
  state.counters["blocks"] = static_cast<double>(state.range(0) * 100);
  state.counters["wall_per_cpu"] = cpu > 0 ? wall / cpu : 0;
}
BENCHMARK(BM_TiipExport)->Args({5, 60})->Args({10, 30})->Unit(benchmark::kMillisecond);

}  // namespace
