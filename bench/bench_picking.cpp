// Picking on a big drawing: the live snap that runs on every mouse move and
// the nearest-element search behind every click, on a layer of 50,000
// elements (points, lines, circles, easy segments and 400 pieces of 48
// vertices spread over the view). Goal: the hover's pick and the point-list
// search under 30 us each (goal_us in their rows).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "cad/geomutil/extents.h"
#include "cad/geomutil/mouse_pick.h"
#include "cad/geomutil/picking/nearest_element.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "geometry/tools_implementation.h"
#include "testing/temp_drive.h"

namespace {

using namespace tamsu::store;
using namespace tamsu::geomutil;

struct Drawing {
  protamsu::testing::TempDrive drive{"bench_picking", {"ProTamsu/Temp"}};  // first, so it goes last
  std::unique_ptr<vorlix::Tools> tools = std::make_unique<vorlix::ToolsImplementation>();
  std::unique_ptr<tamsu::Program> p = std::make_unique<tamsu::Program>();

  Drawing() {
    tamsu::Program& q = *p;
    q.tools = tools.get();
    ResetElementStore(q, 0);
    q.layers.CurrentLayer = 1;
    q.store.NumberingLayer = 1;
    q.drawing.PickSize = 0.1f;
    q.geomutil.UnitsPerPixel = 0.1f;
    q.command.record.StepCount = 1;
    q.command.record.CurrentStep = 1;
    q.command.record.StepKinds[0] = 1;
    // 30,000 point-list elements on a 1000 x 1000 field.
    for (int i = 0; i < 30000; ++i) {
      const auto x = static_cast<float>(i % 173) * 5.77f, y = static_cast<float>(i % 191) * 5.23f;
      switch (i % 5) {
        case 0: AddPoint(q, ElemPoint, x, y, 0, 0); break;
        case 1: AddPoint(q, ElemInfiniteLine, 0.6f, 0.8f, x, 0); break;
        case 2: AddPoint(q, ElemCircle, x, y, 3, 0); break;
        default: AddPoint(q, ElemEasySegmentVertex, x, y, i % 5 == 3 ? 0.0f : 1.0f, 0); break;
      }
    }
    // 400 pieces of 48 outline vertices: about 20,000 elements.
    for (int k = 0; k < 400; ++k) {
      BeginObject(q, KindPiece);
      const float ox = static_cast<float>(k % 20) * 50, oy = static_cast<float>(k / 20) * 50;
      for (int v = 0; v < 48; ++v) {
        float value = v == 0 ? 0.0f : 2.0f;
        const float t = static_cast<float>(v) / 47 * 6.2831853f;
        AddObjectVertex(q, ElemOutlineVertex, ox + 20 + 15 * std::cos(t), oy + 20 + 15 * std::sin(t), value, 0);
      }
      UpdateObjectBounds(q, q.store.CurrentObject);
    }
    q.shell.CursorX = 512.3f;
    q.shell.CursorY = 488.7f;
  }
};

void BM_HandleMousePick(benchmark::State& state) {
  Drawing d;
  int i = 0;
  for (auto _ : state) {
    d.p->shell.CursorX = 512.3f + static_cast<float>(i++ % 7);  // a moving mouse
    HandleMousePick(*d.p);
    benchmark::DoNotOptimize(d.p->command.input.StepPickElement[0]);
  }
  state.counters["goal_us"] = 30;
}
BENCHMARK(BM_HandleMousePick)->Unit(benchmark::kMicrosecond);

void BM_FindNearestElementPointLists(benchmark::State& state) {
  Drawing d;
  NearestKinds k;
  k.pointKinds = k.lineKinds = k.circleKinds = 1;
  for (auto _ : state) {
    FindNearestElement(*d.p, 1, k);
    benchmark::DoNotOptimize(d.p->command.input.StepPickElement[0]);
  }
  state.counters["goal_us"] = 30;
}
BENCHMARK(BM_FindNearestElementPointLists)->Unit(benchmark::kMicrosecond);

void BM_FindNearestElementPieces(benchmark::State& state) {
  Drawing d;
  NearestKinds k;
  k.vertexKinds = k.segmentKinds = 1;
  for (auto _ : state) {
    FindNearestElement(*d.p, 6, k);
    benchmark::DoNotOptimize(d.p->command.input.StepPickElement[0]);
  }
}
BENCHMARK(BM_FindNearestElementPieces)->Unit(benchmark::kMicrosecond);

}  // namespace
