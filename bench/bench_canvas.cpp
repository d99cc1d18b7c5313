// Full redraw of the drawing area: 60,000 short lines on a 1920 x 1080
// raster under the drawing scale, after a clear, in copy and in XOR mode.
// The goal is well under 50 ms a redraw.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/canvas.h"

namespace {

struct Segment {
  float x1, y1, x2, y2;
};

// Short segments (up to 20 pixels) spread over the view, in drawing units:
// the view is 0..960 by 0..540 at half a unit a pixel.
std::vector<Segment> ShortSegments() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(0, 960), y(0, 540), d(-10, 10);
  std::vector<Segment> segments(60000);
  for (auto& s : segments) {
    s.x1 = x(rng);
    s.y1 = y(rng);
    s.x2 = s.x1 + d(rng);
    s.y2 = s.y1 + d(rng);
  }
  return segments;
}

void FullRedraw(benchmark::State& state) {
  const auto segments = ShortSegments();
  platform::Canvas canvas(1920, 1080);
  const float pick = 0.5f;
  canvas.ScaleLeft = 0;
  canvas.ScaleWidth = 960 - 0 + pick;
  canvas.ScaleTop = 540;
  canvas.ScaleHeight = 0 - 540 - pick;
  canvas.DrawMode = int16_t(state.range(0));
  for (auto _ : state) {
    canvas.Cls();
    for (const auto& s : segments) canvas.Line(s.x1, s.y1, s.x2, s.y2, 0x00FFFF);
    benchmark::DoNotOptimize(canvas.Pixels());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(segments.size()));
}

}  // namespace

BENCHMARK(FullRedraw)->Arg(platform::kDrawModeCopy)->Arg(platform::kDrawModeXor)->Unit(benchmark::kMillisecond);
