// Curves on every regeneration, drag preview and grading replay: generating
// the spline through 512 control points, and regenerating a 512-point chain
// with its fixed points followed into the preview buffer.
#include <benchmark/benchmark.h>

#include <memory>

#include "cad/drafting/drafting_state.h"
#include "cad/geomutil/spline.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "geometry/tools_implementation.h"
#include "testing/temp_drive.h"

namespace {

constexpr int kPoints = 512;

float Wave(int i) { return static_cast<float>((i * 7) % 13); }

void BM_GenerateCurvePoints512(benchmark::State& state) {
  const auto sections = static_cast<int16_t>(state.range(0));
  tamsu::geomutil::ControlPointList list;
  for (int i = 0; i < kPoints; ++i) tamsu::geomutil::AppendControlPoint(list, static_cast<float>(i * 10), Wave(i));
  auto out = std::make_unique<tamsu::drafting::OutlineBuffer>();
  for (auto _ : state) {
    int16_t s = sections;
    benchmark::DoNotOptimize(tamsu::geomutil::GenerateCurvePoints(list, s, 3, *out));
  }
  state.SetItemsProcessed(state.iterations() * out->Count);
}
BENCHMARK(BM_GenerateCurvePoints512)->Arg(3)->Arg(10);

// A chain of 512 points, every 16th fixed, one of them moved: what a drag of
// a control point asks at each mouse move.
void BM_RegenerateCurve512(benchmark::State& state) {
  const protamsu::testing::TempDrive drive{"bench_curves"};
  auto tools = std::make_unique<vorlix::ToolsImplementation>();
  auto p = std::make_unique<tamsu::Program>();
  p->tools = tools.get();
  p->settings.CurveSectionCount = static_cast<int16_t>(state.range(0));
  tamsu::store::ChainBuffer& c = p->work.Chain;
  c.Count = kPoints;
  for (int i = 1; i <= kPoints; ++i) {
    c.X[i] = c.OldX[i] = static_cast<float>(i * 10);
    c.Y[i] = c.OldY[i] = Wave(i);
    c.Fixed[i] = (i % 16 == 1 || i == kPoints) ? 1 : 0;
  }
  c.X[257] += 5;  // a fixed point dragged
  for (auto _ : state) {
    tamsu::store::RegenerateCurve(*p, 1);
    benchmark::DoNotOptimize(p->work.Aux.Count);
  }
  state.SetItemsProcessed(state.iterations() * p->work.Aux.Count);
}
BENCHMARK(BM_RegenerateCurve512)->Arg(3)->Arg(10);

}  // namespace
