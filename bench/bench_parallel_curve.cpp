// The parallel curve builder, which every seam allowance, seam preview and
// parallel cut runs once per size in a grading replay. Goals: a closed
// 5,120-point outline at loop level 4 with one loop in under 50 ms; a
// 300-point seam in under 0.5 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "cad/pieces/parallel_curve.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/element_store.h"
#include "geometry/tools_implementation.h"
#include "testing/temp_drive.h"

namespace {

// A round piece of `n` outline vertices (every one a control point). Shape
// 1 cuts a narrow notch of three vertices into it: at the width used, the
// notch's offset crosses itself once. Shape 2 pulls every other vertex in,
// a saw edge whose offset makes a loop at every tooth.
void MakePiece(tamsu::Program& p, int n, int shape) {
  tamsu::store::ResetElementStore(p, 0);
  p.layers.CurrentLayer = 1;
  tamsu::store::BeginObject(p, tamsu::store::KindPiece);
  const float r = 1000;
  int16_t number = 0;
  for (int i = 0; i <= n; ++i) {
    const float a = 6.2831853f * static_cast<float>(i % n) / static_cast<float>(n);
    float x = r * std::cos(a), y = r * std::sin(a);
    if (shape == 1 && i >= n / 2 && i < n / 2 + 3) x *= 0.9f, y *= 0.9f;  // a notch 2 edges wide, 100 deep
    if (shape == 2 && i % 2 == 1) x *= 0.995f, y *= 0.995f;
    float value = 2;
    tamsu::store::AddObjectVertex(p, tamsu::store::ElemOutlineVertex, x, y, value, static_cast<int16_t>(-(++number)));
  }
  tamsu::store::LoadCurveToTempPoints(p, p.store.CurrentObject);
}

struct Fixture {
  protamsu::testing::TempDrive drive{"bench_parallel_curve", {"ProTamsu/Temp"}};  // first, so it goes last
  std::unique_ptr<vorlix::ToolsImplementation> tools = std::make_unique<vorlix::ToolsImplementation>();
  std::unique_ptr<tamsu::Program> p = std::make_unique<tamsu::Program>();
  Fixture(int n, int shape, float width) {
    p->tools = tools.get();
    p->settings.UnitFactor = 1;
    MakePiece(*p, n, shape);
    for (int k = 1; k <= tamsu::pieces::kParallelPoints; ++k) p->pieces.SegmentWidth[k] = width;
  }
};

// Args: outline vertices, the shape (0 round, 1 notched, 2 saw), the loop
// elimination level.
void BM_ParallelOutline(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 10);
  const auto level = static_cast<int16_t>(state.range(2));
  int16_t removed = 0;
  for (auto _ : state) {
    f.p->settings.PendingEliminateMode = level;
    int16_t mode = 1, last = 0;
    removed = 0;
    benchmark::DoNotOptimize(tamsu::pieces::BuildParallelCurve(*f.p, mode, removed, last));
  }
  state.SetItemsProcessed(state.iterations() * f.p->work.Aux.Count);
  state.counters["removed"] = removed;
}
// The 5,120-point outline with one loop at level 4, and a 300-point seam.
BENCHMARK(BM_ParallelOutline)->Args({5119, 1, 4})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParallelOutline)->Args({300, 0, 0})->Unit(benchmark::kMicrosecond);
// A loop at each of 1,000 teeth, every one cut out by the global pass.
BENCHMARK(BM_ParallelOutline)->Args({2000, 2, 1})->Args({2000, 2, 3})->Unit(benchmark::kMillisecond);

}  // namespace
