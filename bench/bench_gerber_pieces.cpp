// The Gerber piece reading of a collection of 100 pieces, each of 225
// marked sizes, 300 rules, a 2,000-point outline on those rules and a sew
// line of 2,000 points in four joined runs (goal: under 0.5 s in Release).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "cad/files/gerber_pieces.h"
#include "cad/files/tests/gerber_bytes.h"

namespace {

using namespace tamsu::files;
using namespace tamsu::files::gerber_bytes;

std::string BigCollection() {
  Block b;
  b.sizes.clear();
  for (int s = 1; s <= 225; ++s) b.sizes.push_back({"S" + std::to_string(s), 1});
  b.base = "S100";
  for (int r = 1; r <= 300; ++r) b.rules.push_back({r, std::vector<std::pair<int32_t, int32_t>>(224, {r, -r})});
  for (int k = 0; k < 2000; ++k) {
    const double a = 2 * 3.14159265358979 * k / 2000;
    b.outline.push_back({static_cast<int32_t>(100000 * std::cos(a)), static_cast<int32_t>(100000 * std::sin(a)), k % 300 + 1, 1, 0, 10});
  }
  for (int run = 0; run < 4; ++run) {
    Line l{'S', {}};
    for (int k = 0; k <= 500; ++k) {
      const double a = 2 * 3.14159265358979 * (run * 500 + k) / 2000;
      l.pts.push_back({static_cast<int32_t>(90000 * std::cos(a)), static_cast<int32_t>(90000 * std::sin(a))});
    }
    b.lines.push_back(l);
  }
  std::vector<Entry> entries(100, Entry{"PIECE", b});
  return Collection(entries);
}

void BM_ReadGerberCollection(benchmark::State& state) {
  const std::string bytes = BigCollection();
  GerberOptions o;
  o.sewLineAsPiece = 1;
  for (auto _ : state) {
    GerberRun run;
    GerberFailure failure;
    if (!ReadGerberSources({{"C:\\G\\Big.pce", bytes}}, true, o, run, failure)) state.SkipWithError(failure.what.c_str());
    benchmark::DoNotOptimize(run.lines.size());
  }
}
BENCHMARK(BM_ReadGerberCollection)->Unit(benchmark::kMillisecond);

}  // namespace
