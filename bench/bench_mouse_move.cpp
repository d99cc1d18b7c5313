// The drawing area's mouse move under the smart snap on a full store: every
// move searches the current layer for the target under the cursor and
// erases and draws the rubber band (the crosshair guide) on the drawing
// raster. The store holds as many elements as it can: point-list elements
// and pieces of 48 vertices spread over a 1000 x 1000 field. A move must
// stay under a millisecond; the first four moves after a command wrote
// coordinates, a few or many, under 30 us each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "cad/command/command.h"
#include "cad/command/executors.h"
#include "cad/command/router.h"
#include "cad/geomutil/extents.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "geometry/tools_implementation.h"
#include "platform/canvas.h"
#include "testing/temp_drive.h"

namespace {

using namespace tamsu::store;

struct FullDrawing {
  protamsu::testing::TempDrive drive{"bench_mouse_move", {"ProTamsu/Temp"}};  // first, so it goes last
  std::unique_ptr<vorlix::Tools> tools = std::make_unique<vorlix::ToolsImplementation>();
  std::unique_ptr<tamsu::Program> p = std::make_unique<tamsu::Program>();
  platform::Canvas canvas{1600, 1000};

  FullDrawing() {
    tamsu::Program& q = *p;
    q.tools = tools.get();
    ResetElementStore(q, 0);
    q.drawing.devices.CadPict = &canvas;
    q.drawing.ViewWindow = {0, 1000, 0, 625};
    canvas.ScaleLeft = 0, canvas.ScaleTop = 625, canvas.ScaleWidth = 1000, canvas.ScaleHeight = -625;
    q.layers.CurrentLayer = 1;
    q.store.NumberingLayer = 1;
    q.drawing.PickSize = 0.625f;
    q.geomutil.UnitsPerPixel = 0.625f;
    q.viewScale.SnapMode = 9;
    q.shell.layout.CursorShape = 1;  // the crosshair guide follows the mouse
    q.command.record.StepCount = 1;
    q.command.record.CurrentStep = 1;
    q.command.record.StepKinds[0] = 1;
    for (int i = 0; i < 30000; ++i) {
      const auto x = static_cast<float>(i % 173) * 5.77f, y = static_cast<float>(i % 191) * 3.27f;
      switch (i % 5) {
        case 0: AddPoint(q, ElemPoint, x, y, 0, 0); break;
        case 1: AddPoint(q, ElemInfiniteLine, 0.6f, 0.8f, x, 0); break;
        case 2: AddPoint(q, ElemCircle, x, y, 3, 0); break;
        default: AddPoint(q, ElemEasySegmentVertex, x, y, i % 5 == 3 ? 0.0f : 1.0f, 0); break;
      }
    }
    // Pieces until the store is full.
    for (int k = 0; q.store.FreeElementCount > 60; ++k) {
      BeginObject(q, KindPiece);
      const float ox = static_cast<float>(k % 25) * 40, oy = static_cast<float>(k / 25 % 16) * 40;
      for (int v = 0; v < 48; ++v) {
        const float t = static_cast<float>(v) / 47 * 6.2831853f;
        float value = v == 0 ? 0.0f : 2.0f;
        AddObjectVertex(q, ElemOutlineVertex, ox + 18 + 14 * std::cos(t), oy + 18 + 14 * std::sin(t), value, 0);
      }
      tamsu::geomutil::UpdateObjectBounds(q, q.store.CurrentObject);
    }
  }
};

void BM_SmartSnapMouseMoveFullStore(benchmark::State& state) {
  FullDrawing d;
  int i = 0;
  for (auto _ : state) {
    const float x = 512.3f + static_cast<float>(i % 7), y = 300.7f + static_cast<float>(i % 5);
    ++i;
    tamsu::command::OnMouseMove(*d.p, x, y);
    benchmark::DoNotOptimize(d.p->command.input.StepPickElement[0]);
  }
  state.counters["free"] = d.p->store.FreeElementCount;
}
BENCHMARK(BM_SmartSnapMouseMoveFullStore)->Unit(benchmark::kMicrosecond);

// The hovers after a command wrote coordinates: a point moved, then moves
// of the mouse, the k-th of them timed (Arg k, 1 to 4): each under 30 us.
void BM_SmartSnapMouseMoveAfterWrite(benchmark::State& state) {
  FullDrawing d;
  tamsu::Program& q = *d.p;
  const int16_t moved = q.layers.LayerPointFirst[1];
  const auto hover = [&](int i) {
    tamsu::command::OnMouseMove(q, 512.3f + static_cast<float>(i % 7), 300.7f + static_cast<float>(i % 5));
    benchmark::DoNotOptimize(q.command.input.StepPickElement[0]);
  };
  for (int i = 0; i < 8; ++i) hover(i);  // the grid laid out for the drawing as it stands
  int i = 0;
  for (auto _ : state) {
    q.store.ElemX[moved] += (i & 1) != 0 ? 0.5f : -0.5f;  // the command's write
    for (int k = 1; k < state.range(0); ++k) hover(i++);
    const auto t0 = std::chrono::steady_clock::now();
    hover(i++);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["goal_us"] = 30;
}
BENCHMARK(BM_SmartSnapMouseMoveAfterWrite)->DenseRange(1, 4)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The hovers after a command that wrote many coordinates: a repeating
// one-point command whose executor moves the first `written` elements of
// the point list (more than the grid follows one by one, more than the
// store lists, all of them), then moves of the mouse, the k-th of them timed
// (Args k, written): each under 30 us.
int gWritten = 0;
void MoveListElements(tamsu::Program& p) {
  int16_t e = p.layers.LayerPointFirst[1];
  for (int i = 0; i < gWritten; ++i, e = p.store.ElemNext[e]) {
    p.store.ElemX[e] += 0.25f;
    p.store.ElemY[e] -= 0.25f;
    if (e == p.layers.LayerPointLast[1]) break;
  }
  p.command.record.CommandDone = 1;
}
void BM_SmartSnapMouseMoveAfterWriteOfMany(benchmark::State& state) {
  FullDrawing d;
  tamsu::Program& q = *d.p;
  gWritten = static_cast<int>(state.range(1));
  tamsu::command::RegisterExecutor(q, tamsu::command::ExecutorId::RunDartCommand, MoveListElements);
  auto& r = q.command.record;
  tamsu::command::ClearCommand(q);
  r.CommandName = "Dat_BenchMove";
  r.StepCount = 1;
  r.StepKinds[0] = tamsu::command::kStepPoint;
  r.RepeatStep = 1;
  tamsu::command::StartCommand(q);
  const auto hover = [&](int i) {
    tamsu::command::OnMouseMove(q, 512.3f + static_cast<float>(i % 7), 300.7f + static_cast<float>(i % 5));
    benchmark::DoNotOptimize(q.command.input.StepPickElement[0]);
  };
  for (int i = 0; i < 8; ++i) hover(i);  // the grid laid out for the drawing as it stands
  int i = 0;
  for (auto _ : state) {
    auto& in = q.command.input;
    in.StepSnapKind[0] = 5;
    in.StepX[0] = 100, in.StepY[0] = 100;
    tamsu::command::AdvanceStep(q);  // the command runs and starts again
    for (int k = 1; k < state.range(0); ++k) hover(i++);
    const auto t0 = std::chrono::steady_clock::now();
    hover(i++);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["goal_us"] = 30;
}
BENCHMARK(BM_SmartSnapMouseMoveAfterWriteOfMany)
    ->ArgsProduct({{1, 2, 3, 4}, {3000, 12000, 30000}})
    ->Iterations(300)  // each runs the command, a layout among it
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
