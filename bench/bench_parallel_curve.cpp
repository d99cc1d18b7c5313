// The parallel curve builder, which every seam allowance, seam preview and
// parallel cut runs once per size in a grading replay. Goals: a closed
// 5,120-point outline at loop level 4 with one loop in under 50 ms; a
// 300-point seam in under 0.5 ms; the loop pass (level 1 against level 0 on
// the same shape) on 3,000 points under 0.5 ms, growing as n log n.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/pieces/parallel_curve.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/element_store.h"
#include "geometry/tools_implementation.h"
#include "testing/temp_drive.h"

namespace {

constexpr float kRadius = 1000;
constexpr float kPi = 3.14159265f;

struct P2 {
  float x, y;
};

// A round piece of `n` outline vertices (every one a numbered control
// point, as a drawing numbers them).
//   0  round.
//   1  a narrow notch of three vertices pulled in: at the width used the
//      notch's offset crosses itself once.
//   2  every other vertex pulled in, a saw edge.
//   3  a slot 8 wide and 100 deep, the outline starting at its mouth.
//   4  a V notch 8 wide and 100 deep, the outline starting at its tip.
std::vector<P2> Outline(int n, int shape) {
  std::vector<P2> pts;
  if (shape == 3 || shape == 4) {
    const float half = 4 / kRadius, deep = kRadius - 100;
    const int round = shape == 3 ? n - 2 : n - 1;
    if (shape == 4) pts.push_back({-deep, 0});
    for (int k = 0; k < round; ++k) {
      const float a = kPi + half + (2 * kPi - 2 * half) * static_cast<float>(k) / static_cast<float>(round - 1);
      pts.push_back({kRadius * std::cos(a), kRadius * std::sin(a)});
    }
    if (shape == 3) {
      pts.push_back({deep * std::cos(kPi - half), deep * std::sin(kPi - half)});
      pts.push_back({deep * std::cos(kPi + half), deep * std::sin(kPi + half)});
    }
    return pts;
  }
  for (int i = 0; i < n; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    float x = kRadius * std::cos(a), y = kRadius * std::sin(a);
    if (shape == 1 && i >= n / 2 && i < n / 2 + 3) x *= 0.9f, y *= 0.9f;  // a notch 2 edges wide, 100 deep
    if (shape == 2 && i % 2 == 1) x *= 0.995f, y *= 0.995f;
    pts.push_back({x, y});
  }
  return pts;
}

void MakePiece(tamsu::Program& p, const std::vector<P2>& pts) {
  tamsu::store::ResetElementStore(p, 0);
  p.layers.CurrentLayer = 1;
  tamsu::store::BeginObject(p, tamsu::store::KindPiece);
  int16_t number = 0;
  for (size_t i = 0; i <= pts.size(); ++i) {
    const P2 q = pts[i % pts.size()];
    float value = 2;
    tamsu::store::AddObjectVertexCarryingNumber(p, tamsu::store::ElemOutlineVertex, q.x, q.y, value, ++number);
  }
  tamsu::store::LoadCurveToTempPoints(p, p.store.CurrentObject);
}

// How far (x, y) lies from the closed outline.
float Distance(const std::vector<P2>& pts, float x, float y) {
  float best = 1e30f;
  for (size_t i = 0; i < pts.size(); ++i) {
    const P2 a = pts[i], b = pts[(i + 1) % pts.size()];
    const float dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const float t = l2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / l2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, std::hypot(x - a.x - t * dx, y - a.y - t * dy));
  }
  return best;
}

struct Fixture {
  protamsu::testing::TempDrive drive{"bench_parallel_curve", {"ProTamsu/Temp"}};  // first, so it goes last
  std::unique_ptr<vorlix::ToolsImplementation> tools = std::make_unique<vorlix::ToolsImplementation>();
  std::unique_ptr<tamsu::Program> p = std::make_unique<tamsu::Program>();
  std::vector<P2> outline;
  Fixture(int n, int shape, float width) : outline(Outline(n, shape)) {
    p->tools = tools.get();
    p->settings.UnitFactor = 1;
    MakePiece(*p, outline);
    for (int k = 1; k <= tamsu::pieces::kParallelPoints; ++k) p->pieces.SegmentWidth[k] = width;
  }
  int16_t Build(int16_t level) {
    p->settings.PendingEliminateMode = level;
    int16_t mode = 1, removed = 0, last = 0;
    if (!tamsu::pieces::BuildParallelCurve(*p, mode, removed, last)) return -1;
    return removed;
  }
  // The curve is built, and its points a quarter of the way apart, away
  // from the start, lie at the width from the outline (a corner of two
  // offset edges a little farther): a curve built at width 0, or one that
  // lost its body, fails here instead of being timed.
  bool AtWidth(float width) const {
    const auto& a = p->work.Aux;
    if (a.Count < 8) return false;
    for (int i = a.Count / 8; i < a.Count; i += a.Count / 4) {
      const float d = Distance(outline, a.X[i], a.Y[i]);
      if (d < width * 0.99f || d > width * 1.5f) return false;
    }
    return true;
  }
};

// Args: outline vertices, the shape (see Outline), the loop elimination level.
void BM_ParallelOutline(benchmark::State& state) {
  const float width = 10;
  Fixture f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), width);
  const auto level = static_cast<int16_t>(state.range(2));
  int removed = f.Build(level);
  if (removed < 0 || !f.AtWidth(width)) {
    state.SkipWithError("the parallel curve is not built at the width from the outline");
    return;
  }
  for (auto _ : state) {
    removed = f.Build(level);
    benchmark::DoNotOptimize(removed);
  }
  state.SetItemsProcessed(state.iterations() * f.p->work.Aux.Count);
  state.counters["removed"] = removed;
}
// The 5,120-point outline with one loop at level 4, and a 300-point seam.
BENCHMARK(BM_ParallelOutline)->Args({5119, 1, 4})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParallelOutline)->Args({300, 0, 0})->Unit(benchmark::kMicrosecond);
// A saw of 1,000 teeth: its offset zigzags (every tooth's corner runs back) but
// never crosses itself, so the loop pass searches the whole curve and finds nothing.
BENCHMARK(BM_ParallelOutline)->Args({2000, 2, 1})->Args({2000, 2, 3})->Unit(benchmark::kMillisecond);
// The loop pass: the slot beside the start and the V notch at it, without
// (level 0) and with it (level 1), at 300, 3,000 and 5,119 vertices.
BENCHMARK(BM_ParallelOutline)->ArgsProduct({{300, 3000, 5119}, {3, 4}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
