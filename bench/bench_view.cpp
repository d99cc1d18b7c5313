// A view change on a full store: 65,532 elements (the most a reset store
// takes: points and pieces of 400 outline vertices with a seam, a notch and
// a grain line) on a 1920 x 1080 drawing area, home and fit in turn, each
// with the redraw it ends in. What the user waits for after every zoom; it
// must stay under 10 ms.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include "cad/command/view.h"
#include "cad/drafting/drafting.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "geometry/tools_implementation.h"
#include "platform/canvas.h"
#include "testing/temp_drive.h"

namespace {

constexpr int kElements = 65532;
constexpr int kOutline = 400;  // vertices of a piece's outline
constexpr int kPoints = 5000;

struct FullStore {
  protamsu::testing::TempDrive drive{"bench_view", {"ProTamsu/Temp"}};  // first, so it goes last
  std::unique_ptr<vorlix::Tools> tools = std::make_unique<vorlix::ToolsImplementation>();
  std::unique_ptr<tamsu::Program> prog = std::make_unique<tamsu::Program>();
  platform::Canvas canvas{1920, 1080};
  int made = 0;

  FullStore() {
    using namespace tamsu::store;
    tamsu::Program& p = *prog;
    p.tools = tools.get();
    ResetElementStore(p, 0);
    tamsu::drafting::RegisterDrawers(p);
    p.drawing.devices.CadPict = &canvas;
    p.viewScale.BaseUnitsPerPixel = 0.5f;
    tamsu::geomutil::SetDrawingScale(p);
    p.shell.layout.switches.PieceDisplayMode = 2;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(-900, 900), y(-500, 500);
    auto add = [&](int16_t type, float vx, float vy, float code) {
      float v = code;
      const int16_t e = AddObjectVertex(p, type, vx, vy, v, 0);
      p.store.ElemValue[e] = code;
      p.store.ElemAttr[e] = 0xFFFFFF * 10;
      ++made;
    };
    p.layers.CurrentLayer = 1;
    for (int i = 0; i < kPoints; ++i, ++made) AddPoint(p, ElemPoint, x(rng), y(rng), 0, 0);
    while (made + kOutline + 13 <= kElements) {
      BeginObject(p, KindPiece);
      const int16_t h = p.store.CurrentObject;
      made += 5;
      const float cx = x(rng), cy = y(rng);
      for (int k = 0; k <= kOutline; ++k) {
        const double a = 2 * 3.14159265358979 * k / kOutline;
        add(ElemOutlineVertex, cx + 60 * static_cast<float>(std::cos(a)), cy + 40 * static_cast<float>(std::sin(a)),
            k ? 1 : 0);
      }
      for (int k = 0; k <= 4; ++k) add(ElemSeamVertex, cx + (k == 1 || k == 2 ? 70 : -70), cy + (k == 2 || k == 3 ? 50 : -50), k ? 1 : 0);
      add(ElemNotchVertex, cx + 60, cy, 0);
      add(ElemNotchVertex, cx + 65, cy, 1);
      tamsu::geomutil::UpdateObjectBounds(p, h);
      const int16_t s2 = ServiceElement(p.store, h, 2), s3 = ServiceElement(p.store, h, 3);
      p.store.ElemValue[s2] = 90;
      p.store.ElemX[s2] = p.store.ElemX[s3] = cx;
      p.store.ElemY[s2] = cy + 30, p.store.ElemY[s3] = cy - 30;
      p.store.ElemValue[s3] = 1;
    }
    for (; made < kElements; ++made) AddPoint(p, ElemPoint, x(rng), y(rng), 0, 0);
    p.store.CurrentObject = 0;
  }
};

void BM_ViewChangeFullStore(benchmark::State& state) {
  FullStore s;
  tamsu::Program& p = *s.prog;
  int16_t code = 8;  // fit, then home, and so on
  for (auto _ : state) {
    tamsu::command::RunViewCommand(p, code);
    code = code == 8 ? 0 : 8;
  }
  state.counters["elements"] = s.made;
}
BENCHMARK(BM_ViewChangeFullStore)->Unit(benchmark::kMillisecond);

}  // namespace
