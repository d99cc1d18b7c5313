// Vudo's overlap test over a full marker: 4,000 laid pieces of 170 outline
// points in rows, 200 of them overlapping a neighbour, to stay under 50 ms.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "marker/placement/placement.h"
#include "marker/program.h"

namespace {

constexpr int kLaid = 4000, kPoints = 170, kOverlapping = 200, kPerRow = 40;

std::unique_ptr<marker::Program> Marker() {
  auto p = std::make_unique<marker::Program>();
  p->shell.settings.MarkerUnitFactor = 1;
  auto& m = p->pieces;
  auto& s = m.MarkerPointStore;
  int32_t slot = marker::files::kFirstGarmentSlot;
  for (int n = 1; n <= kLaid; ++n) {
    auto& piece = m.Piece(n);
    const int col = (n - 1) % kPerRow, row = (n - 1) / kPerRow;
    // Pieces 20 apart with radius 9.5; every 20th piece leans 3 into its
    // right neighbour.
    float cx = static_cast<float>(col) * 20 + 10, cy = static_cast<float>(row) * 20 + 10;
    if (n % (kLaid / kOverlapping) == 10) cx += 3;
    piece.LaidFlag = 1;
    piece.FirstPoint = slot;
    piece.OutlineCount = kPoints;
    piece.PlacedXMin = piece.PlacedYMin = 1e9f;
    piece.PlacedXMax = piece.PlacedYMax = -1e9f;
    for (int k = 0; k < kPoints; ++k) {
      const double t = 2 * 3.14159265358979 * (k % (kPoints - 1)) / (kPoints - 1);
      const size_t at = marker::files::PointStore::At(slot++);
      const float x = cx + static_cast<float>(9.5 * std::cos(t)), y = cy + static_cast<float>(9.5 * std::sin(t));
      s.PlacedX[at] = x, s.PlacedY[at] = y;
      piece.PlacedXMin = std::min(piece.PlacedXMin, x), piece.PlacedXMax = std::max(piece.PlacedXMax, x);
      piece.PlacedYMin = std::min(piece.PlacedYMin, y), piece.PlacedYMax = std::max(piece.PlacedYMax, y);
    }
  }
  m.MarkerPieceCount = kLaid;
  return p;
}

void BM_FindPieceOverlaps(benchmark::State& state) {
  auto p = Marker();
  for (auto _ : state) {
    int16_t all = 0, mode = 0;
    marker::placement::FindPieceOverlaps(*p, all, mode);
    benchmark::DoNotOptimize(p->overlaps.TotalArea);
  }
  state.counters["listed"] = p->overlaps.Count;
  state.counters["partial"] = p->overlaps.Partial;
}
BENCHMARK(BM_FindPieceOverlaps)->Unit(benchmark::kMillisecond);

}  // namespace
