// The drawing area's mouse move under the smart snap on a full store: every
// move searches the current layer for the target under the cursor and
// erases and draws the rubber band (the crosshair guide) on the drawing
// raster. The store holds as many elements as it can: point-list elements
// and pieces of 48 vertices spread over a 1000 x 1000 field. A move must
// stay under a millisecond.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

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

}  // namespace
