// Picking on a big drawing: the live snap that runs on every mouse move and
// the nearest-element search behind every click, on a layer of 50,000
// elements (points, lines, circles, easy segments and 400 pieces of 48
// vertices spread over the view). Goal: the hover's pick and the point-list
// search under 30 us each (goal_us in their rows).
//
// The same at every zoom: the click's search and the hover on drawings of
// 8,192 and 65,536 elements (the store's limit) over a 1000 x 1000 field
// with a hole, at 0.1, 0.25, 0.5 and 1 unit a pixel (the reach 400 pixels of
// it), the cursor among the elements or in the middle of the hole: every
// median under 30 us, growing no faster than n^0.8 from the small drawing to
// the large one (cases ...Zoom/<elements>/<units a pixel x 100>/<0 among the
// elements, 1 in the hole>).
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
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

// A drawing of about `elements` elements: three fifths point-list elements,
// the rest pieces of 48 vertices, none in the hole [600, 800] x [600, 800].
struct ZoomDrawing {
  protamsu::testing::TempDrive drive{"bench_picking_zoom", {"ProTamsu/Temp"}};
  std::unique_ptr<vorlix::Tools> tools = std::make_unique<vorlix::ToolsImplementation>();
  std::unique_ptr<tamsu::Program> p = std::make_unique<tamsu::Program>();

  explicit ZoomDrawing(int elements) {
    tamsu::Program& q = *p;
    q.tools = tools.get();
    ResetElementStore(q, 0);
    q.layers.CurrentLayer = 1;
    q.store.NumberingLayer = 1;
    q.command.record.StepCount = 1;
    q.command.record.CurrentStep = 1;
    q.command.record.StepKinds[0] = 1;
    const auto inHole = [](float x, float y) { return x > 600 && x < 800 && y > 600 && y < 800; };
    const int free = q.store.FreeElementCount;
    const int target = std::min(elements, free - 60);
    const int listed = target * 3 / 5;
    for (int i = 0, made = 0; made < listed; ++i) {
      const auto x = static_cast<float>(i % 173) * 5.77f, y = static_cast<float>(i % 191) * 5.23f;
      if (inHole(x, y) && i % 5 != 1) continue;
      ++made;
      switch (i % 5) {
        case 0: AddPoint(q, ElemPoint, x, y, 0, 0); break;
        case 1: AddPoint(q, ElemInfiniteLine, 0.6f, 0.8f, x, 0); break;
        case 2: AddPoint(q, ElemCircle, x, y, 3, 0); break;
        default: AddPoint(q, ElemEasySegmentVertex, x, y, i % 5 == 3 ? 0.0f : 1.0f, 0); break;
      }
    }
    // Pieces over the field, cell after cell, until the drawing holds its count.
    const int pieces = (target - listed) / 53;
    const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(pieces * 1.05))));
    const float pitch = 1000.0f / static_cast<float>(side);
    for (int k = 0, made = 0; made < pieces && q.store.FreeElementCount > 120; ++k) {
      const float ox = static_cast<float>(k % side) * pitch, oy = static_cast<float>(k / side % side) * pitch;
      if (inHole(ox + pitch / 2, oy + pitch / 2)) continue;
      ++made;
      BeginObject(q, KindPiece);
      const float r = pitch * 0.35f;
      for (int v = 0; v < 48; ++v) {
        const float t = static_cast<float>(v) / 47 * 6.2831853f;
        float value = v == 0 ? 0.0f : 2.0f;
        AddObjectVertex(q, ElemOutlineVertex, ox + pitch / 2 + r * std::cos(t), oy + pitch / 2 + r * std::sin(t), value, 0);
      }
      UpdateObjectBounds(q, q.store.CurrentObject);
    }
  }
};

ZoomDrawing& ZoomDrawingOf(int elements) {
  static std::map<int, std::unique_ptr<ZoomDrawing>> made;
  std::unique_ptr<ZoomDrawing>& d = made[elements];
  if (!d) d = std::make_unique<ZoomDrawing>(elements);
  return *d;
}

// Args: elements, units a pixel x 100, 0 among the elements or 1 in the hole.
void ZoomCase(benchmark::State& state, bool hover) {
  ZoomDrawing& d = ZoomDrawingOf(static_cast<int>(state.range(0)));
  tamsu::Program& q = *d.p;
  q.geomutil.UnitsPerPixel = q.drawing.PickSize = static_cast<float>(state.range(1)) / 100;
  const float x0 = state.range(2) == 0 ? 512.3f : 700.3f, y0 = state.range(2) == 0 ? 488.7f : 699.1f;
  NearestKinds k;
  k.pointKinds = k.lineKinds = k.circleKinds = 1;
  int i = 0;
  for (auto _ : state) {
    q.shell.CursorX = x0 + static_cast<float>(i % 7) * 0.5f;  // a moving mouse
    q.shell.CursorY = y0;
    ++i;
    if (hover) HandleMousePick(q);
    else FindNearestElement(q, 1, k);
    benchmark::DoNotOptimize(q.command.input.StepPickElement[0]);
  }
  state.counters["elements"] = static_cast<double>(kFreeCountAfterReset - q.store.FreeElementCount);
  state.counters["goal_us"] = 30;
}
void BM_FindNearestElementZoom(benchmark::State& state) { ZoomCase(state, false); }
void BM_HandleMousePickZoom(benchmark::State& state) { ZoomCase(state, true); }
void ZoomArgs(benchmark::internal::Benchmark* b) {
  for (int n : {8192, 65536})
    for (int upp : {10, 25, 50, 100})
      for (int place : {0, 1}) b->Args({n, upp, place});
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_FindNearestElementZoom)->Apply(ZoomArgs);
BENCHMARK(BM_HandleMousePickZoom)->Apply(ZoomArgs);

}  // namespace
