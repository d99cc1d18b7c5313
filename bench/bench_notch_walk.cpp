// The notch walk's search on every mouse move: the segment of a 2,558-point
// walk polyline nearest to the cursor, and the length along it to the foot.
// Goal: under 0.1 ms a move, near the polyline and far from it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "cad/pieces/notch_walk.h"
#include "cad/program.h"
#include "geometry/tools_implementation.h"
#include "testing/temp_drive.h"

namespace {

constexpr int16_t kWalkPoints = 2558;

struct Walk {
  protamsu::testing::TempDrive drive{"bench_notch_walk", {"ProTamsu/Temp"}};  // first, so it goes last
  std::unique_ptr<vorlix::Tools> tools = std::make_unique<vorlix::ToolsImplementation>();
  std::unique_ptr<tamsu::Program> p = std::make_unique<tamsu::Program>();

  // A wavy piece side 1,000 units long, a point every 0.39 units.
  Walk() {
    tamsu::Program& q = *p;
    q.tools = tools.get();
    q.viewScale.BaseUnitsPerPixel = 0.1f;
    auto& c = q.work.Chain;
    for (int16_t i = 1; i <= kWalkPoints; ++i) {
      const float t = static_cast<float>(i - 1) / (kWalkPoints - 1);
      c.OldX[i] = 1000 * t;
      c.OldY[i] = 40 * std::sin(t * 25.1327f);
    }
    q.pieces.ChainSavedCount = kWalkPoints;
  }
};

// The cursor moving along the polyline, a little off it.
void BM_FindPolylineSegmentNearAlong(benchmark::State& state) {
  Walk w;
  tamsu::Program& q = *w.p;
  int i = 0;
  for (auto _ : state) {
    const float x = static_cast<float>(i++ % 997) + 0.37f;
    q.shell.CursorX = x;
    q.shell.CursorY = 40 * std::sin(x / 1000 * 25.1327f) + 0.5f;
    int16_t position = 0;
    tamsu::pieces::FindPolylineSegmentNear(q, position);
    benchmark::DoNotOptimize(position);
    benchmark::DoNotOptimize(q.command.rubber.RubberBandLine[2]);
  }
}
BENCHMARK(BM_FindPolylineSegmentNearAlong)->Unit(benchmark::kMicrosecond);

// The cursor away from the polyline: every segment fails its box test.
void BM_FindPolylineSegmentNearAway(benchmark::State& state) {
  Walk w;
  tamsu::Program& q = *w.p;
  q.shell.CursorX = 500;
  q.shell.CursorY = 300;
  for (auto _ : state) {
    int16_t position = 0;
    tamsu::pieces::FindPolylineSegmentNear(q, position);
    benchmark::DoNotOptimize(position);
  }
}
BENCHMARK(BM_FindPolylineSegmentNearAway)->Unit(benchmark::kMicrosecond);

}  // namespace
