// bench: the NC cut path. Goals: building the NC cutter file of 3,000 laid
// pieces of 200 points with a notch line each ("Noc I to V") and reading it
// back under 2 s; removing the common cut lines of 3,000 touching pieces
// and the overlapping cut lines of 100 overlapping pairs, each under 2 s.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "geometry/tools_implementation.h"
#include "marker/output/nc_cut.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "testing/temp_drive.h"

namespace {

constexpr int kPieces = 3000;
constexpr int kOutline = 200;  // the first point repeated at the end
constexpr float kSide = 9.8f;  // cm; rows of 10 cm across the 150 cm fabric

struct NcMarker {
  protamsu::testing::TempDrive drive{"bench_nc_cut", {"ProTamsu/Temp", "ProTamsu/DazEdev/Dora"}};
  vorlix::ToolsImplementation tools;
  std::unique_ptr<marker::Program> p = std::make_unique<marker::Program>();

  NcMarker() {
    marker::Program& q = *p;
    q.tools = &tools;
    q.shell.settings.MarkerUnitFactor = 10;
    q.shell.settings.MarkerUnitLabel = "cm";
    q.fabric.FabricWidth = 150;
    auto& m = q.pieces;
    auto& s = m.MarkerPointStore;
    int32_t slot = marker::files::kFirstGarmentSlot;
    for (int n = 1; n <= kPieces; ++n) {
      auto& piece = m.Piece(n);
      piece.FirstPoint = slot;
      piece.OutlineCount = kOutline;
      piece.InnerCount = 2;
      piece.PosX = 5 + 10 * static_cast<float>((n - 1) / 15);
      piece.PosY = 5 + 10 * static_cast<float>((n - 1) % 15);
      for (int k = 0; k < kOutline; ++k) {
        // A square walked in 199 steps, the last point on the first.
        const int side = (k % (kOutline - 1)) * 4 / (kOutline - 1);
        const float f = static_cast<float>((k % (kOutline - 1)) * 4 % (kOutline - 1)) / (kOutline - 1);
        const float h = kSide / 2;
        const float xs[] = {-h + f * kSide, h, h - f * kSide, -h}, ys[] = {-h, -h + f * kSide, h, h - f * kSide};
        const size_t at = marker::files::PointStore::At(slot++);
        s.PlacedX[at] = piece.PosX + xs[side];
        s.PlacedY[at] = piece.PosY + ys[side];
        s.PlacedKind[at] = k == 0 ? 0 : 1;
      }
      // An 8 mm notch line from the bottom edge inward.
      for (int k = 0; k < 2; ++k) {
        const size_t at = marker::files::PointStore::At(slot++);
        s.PlacedX[at] = piece.PosX;
        s.PlacedY[at] = piece.PosY - kSide / 2 + 0.8f * static_cast<float>(k);
        s.PlacedKind[at] = static_cast<int16_t>(20 + k);
      }
      piece.PlacedXMin = piece.PosX - kSide / 2;
      piece.LaidFlag = 1;
      m.MarkerPieceCount = static_cast<int16_t>(n);
    }
    q.fabric.UsedLength = 10 * (kPieces / 15);
    q.output.NcFilePath = "C:\\ProTamsu\\DazEdev\\Dora\\Bench.NC";
    q.output.Nc.NcNotchIToV = 1;
    q.output.Nc.NcNotchDepth = 0.5f;
    q.output.Nc.NcNotchWidth = 0.4f;
  }
};

void BM_BuildAndReadBack(benchmark::State& state) {
  NcMarker m;
  for (auto _ : state) {
    if (!marker::output::BuildNcCutData(*m.p) || !marker::output::ReadNcCutFile(*m.p))
      state.SkipWithError("build or read failed");
    benchmark::DoNotOptimize(m.p->output.NcCutPath.PieceCount);
  }
}
BENCHMARK(BM_BuildAndReadBack)->Unit(benchmark::kMillisecond);

// Squares of 10 cm side by side: every piece shares its edges.
void SideBySide(marker::Program& q, int pieces, float spacing, float side) {
  std::vector<std::vector<marker::output::NcPoint>> all;
  auto& t = q.output.NcCutPath;
  marker::output::ClearNcCutPath(t);
  for (int n = 1; n <= pieces; ++n) {
    const float x0 = spacing * static_cast<float>((n - 1) / 15), y0 = spacing * static_cast<float>((n - 1) % 15);
    std::vector<marker::output::NcPoint> pts;
    for (int k = 0; k < kOutline; ++k) {
      const int sd = (k % (kOutline - 1)) * 4 / (kOutline - 1);
      const float f = static_cast<float>((k % (kOutline - 1)) * 4 % (kOutline - 1)) / (kOutline - 1);
      const float xs[] = {f * side, side, side - f * side, 0}, ys[] = {0, f * side, side, side - f * side};
      pts.push_back({x0 + xs[sd], y0 + ys[sd], static_cast<int16_t>(k == 0 ? 0 : 1)});
    }
    ++t.PieceCount;
    t.Start[static_cast<size_t>(t.PieceCount) + 1] = t.Start[static_cast<size_t>(t.PieceCount)];
    t.Serial[static_cast<size_t>(t.PieceCount)] = t.PieceCount;
    marker::output::NcReplacePiecePoints(t, t.PieceCount, pts);
  }
}

void BM_RemoveCommonCutLines(benchmark::State& state) {
  NcMarker m;
  for (auto _ : state) {
    state.PauseTiming();
    SideBySide(*m.p, kPieces, 10, 10);
    state.ResumeTiming();
    marker::output::RemoveCommonCutLines(*m.p, 1, 0, 0.05f);
  }
}
BENCHMARK(BM_RemoveCommonCutLines)->Unit(benchmark::kMillisecond);

void BM_RemoveOverlapCutLines(benchmark::State& state) {
  NcMarker m;
  for (auto _ : state) {
    state.PauseTiming();
    // 200 squares, each overlapping its neighbour of the same column by a
    // third: 100 overlapping pairs and no others.
    auto& q = *m.p;
    std::vector<std::vector<marker::output::NcPoint>> pieces;
    marker::output::ClearNcCutPath(q.output.NcCutPath);
    auto& t = q.output.NcCutPath;
    for (int n = 1; n <= 200; ++n) {
      const int pairNo = (n - 1) / 2;
      const float x0 = 20 * static_cast<float>(pairNo % 10) + ((n - 1) % 2 ? 3.3f : 0);
      const float y0 = 20 * static_cast<float>(pairNo / 10) + ((n - 1) % 2 ? 3.3f : 0);
      std::vector<marker::output::NcPoint> pts;
      for (int k = 0; k < kOutline; ++k) {
        const int sd = (k % (kOutline - 1)) * 4 / (kOutline - 1);
        const float f = static_cast<float>((k % (kOutline - 1)) * 4 % (kOutline - 1)) / (kOutline - 1);
        const float xs[] = {f * 10, 10, 10 - f * 10, 0}, ys[] = {0, f * 10, 10, 10 - f * 10};
        pts.push_back({x0 + xs[sd], y0 + ys[sd], static_cast<int16_t>(k == 0 ? 0 : 1)});
      }
      ++t.PieceCount;
      t.Start[static_cast<size_t>(t.PieceCount) + 1] = t.Start[static_cast<size_t>(t.PieceCount)];
      t.Serial[static_cast<size_t>(t.PieceCount)] = t.PieceCount;
      marker::output::NcReplacePiecePoints(t, t.PieceCount, pts);
    }
    state.ResumeTiming();
    marker::output::RemoveOverlapCutLines(q, 1, 0, 0);
  }
}
BENCHMARK(BM_RemoveOverlapCutLines)->Unit(benchmark::kMillisecond);

}  // namespace
