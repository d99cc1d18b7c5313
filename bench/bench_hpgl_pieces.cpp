// Vudo's HP-GL piece reader: 2,000 pieces of 100 points, each with ten inner
// runs inside it, read in LOAD Pcs and LOAD All, to stay under 1 s (Release).

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "marker/exchange/hpgl_pieces.h"

namespace {

constexpr int kPieces = 2000, kPoints = 100, kRuns = 10;

std::string PlotText() {
  std::string s = "IN;SP1;";
  auto pt = [&](double x, double y) { s += std::to_string(std::lround(x)) + "," + std::to_string(std::lround(y)); };
  for (int n = 0; n < kPieces; ++n) {
    const double cx = 3000.0 * (n % 50) + 1500, cy = 3000.0 * (n / 50) + 1500, r = 1200;
    s += "PU";
    pt(cx + r, cy);
    s += ";PD";
    for (int k = 1; k < kPoints; ++k) {
      const double a = 2 * M_PI * k / (kPoints - 1);
      pt(k == kPoints - 1 ? cx + r : cx + r * std::cos(a), k == kPoints - 1 ? cy : cy + r * std::sin(a));
      s += k + 1 < kPoints ? "," : ";";
    }
    for (int j = 0; j < kRuns; ++j) {
      s += "PU";
      pt(cx - 500 + 100 * j, cy - 400);
      s += ";PD";
      pt(cx - 500 + 100 * j, cy + 400);
      s += ";";
    }
  }
  return s;
}

void BM_HpglPieces(benchmark::State& state) {
  const std::string text = PlotText();
  marker::exchange::HpglReadSettings s;
  s.Mode = static_cast<int16_t>(state.range(0));
  for (auto _ : state) {
    const marker::exchange::HpglPieceSet set = marker::exchange::ReadHpglPieces(text, s);
    if (set.Pieces.size() != kPieces) state.SkipWithError("pieces lost");
    benchmark::DoNotOptimize(set.Pieces.data());
  }
}
BENCHMARK(BM_HpglPieces)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
