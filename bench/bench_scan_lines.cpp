// Hatching sweeps one scan line per hatch line across the whole outline
// buffer: a full 2,558-point closed boundary scanned at successive levels,
// and the sort that turns the crossings back.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "cad/drafting/outline_buffer.h"
#include "cad/program.h"

namespace {

// A star-shaped closed chain of 2,558 points around the origin, radius 50
// to 150, so a level through the middle crosses it many times.
void FillStar(tamsu::Program& p) {
  tamsu::drafting::OutlineBuffer& o = p.outline;
  constexpr int n = tamsu::drafting::kOutlineLoadLimit;
  for (int i = 1; i <= n; ++i) {
    const double a = (i - 1) * 2 * 3.14159265358979 / (n - 1);
    const double r = 100 + 50 * std::sin(16 * a);
    o.X[i] = static_cast<float>(r * std::cos(a));
    o.Y[i] = static_cast<float>(r * std::sin(a));
    o.Pen[i] = i == 1 ? 0 : 1;
  }
  o.X[n] = o.X[1];
  o.Y[n] = o.Y[1];
  o.Count = n;
}

void BM_ScanLineAcrossFullBuffer(benchmark::State& state) {
  auto p = std::make_unique<tamsu::Program>();
  FillStar(*p);
  float level = -149;
  for (auto _ : state) {
    float y = level;
    tamsu::drafting::IntersectScanLine(*p, y);
    if (p->crossings.Count > 1) tamsu::drafting::SortCrossings(*p, 1, 0, y, y, 1, 0);
    benchmark::DoNotOptimize(p->crossings.Count);
    level = level > 149 ? -149 : level + 0.5f;
  }
}
BENCHMARK(BM_ScanLineAcrossFullBuffer);

}  // namespace
