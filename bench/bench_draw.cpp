// Element drawing as a redraw does it: 60,000 outline vertices (pieces of
// short segments spread over the view, some leaving it) drawn through
// DrawElement onto a 1920 x 1080 drawing area, and the same number of clipped
// DrawLine calls. Every redraw walks the whole store, so this is what a big
// drawing costs on the screen.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/store/draw_elements.h"
#include "cad/store/element_store.h"
#include "cad/store/output_device.h"
#include "geometry/tools_implementation.h"
#include "platform/canvas.h"
#include "testing/temp_drive.h"

namespace {

constexpr int kVertices = 60000;
constexpr int kPerPiece = 500;

struct Drawing {
  protamsu::testing::TempDrive drive{"bench_draw", {"ProTamsu/Temp"}};  // first, so it goes last
  std::unique_ptr<vorlix::Tools> tools = std::make_unique<vorlix::ToolsImplementation>();
  std::unique_ptr<tamsu::Program> prog = std::make_unique<tamsu::Program>();
  platform::Canvas canvas{1920, 1080};
  std::vector<int16_t> vertices;

  Drawing() {
    tamsu::Program& p = *prog;
    p.tools = tools.get();
    tamsu::store::ResetElementStore(p, 0);
    p.layers.CurrentLayer = 1;
    p.drawing.devices.CadPict = &canvas;
    p.viewScale.BaseUnitsPerPixel = 0.5f;
    tamsu::geomutil::SetDrawingScale(p);
    p.drawing.output.PlotState = 1;  // a redraw
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-520, 520), y(-300, 300), d(-10, 10);
    float px = 0, py = 0;
    for (int i = 0; i < kVertices; ++i) {
      if (i % kPerPiece == 0) {
        tamsu::store::BeginObject(p, tamsu::store::KindPiece);
        px = x(rng), py = y(rng);
      } else {
        px += d(rng), py += d(rng);
      }
      float code = i % kPerPiece == 0 ? 0.0f : 1.0f;
      const int16_t e = tamsu::store::AddObjectVertex(p, tamsu::store::ElemOutlineVertex, px, py, code, 0);
      p.store.ElemAttr[e] = 0x00FFFF * 10;
      vertices.push_back(e);
    }
  }
};

void RedrawElements(benchmark::State& state) {
  Drawing d;
  tamsu::Program& p = *d.prog;
  for (auto _ : state) {
    d.canvas.Cls();
    for (int16_t e : d.vertices) tamsu::store::DrawElement(p, e, 0x00FFFF);
    benchmark::DoNotOptimize(d.canvas.Pixels());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kVertices);
}

void ClippedLines(benchmark::State& state) {
  Drawing d;
  tamsu::Program& p = *d.prog;
  const tamsu::store::ElementStore& s = p.store;
  for (auto _ : state) {
    d.canvas.Cls();
    for (size_t i = 1; i < d.vertices.size(); ++i) {
      const int16_t a = d.vertices[i - 1], b = d.vertices[i];
      tamsu::store::DrawLine(p, s.ElemX[a], s.ElemY[a], s.ElemX[b], s.ElemY[b], 0x00FFFF);
    }
    benchmark::DoNotOptimize(d.canvas.Pixels());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kVertices);
}

}  // namespace

BENCHMARK(RedrawElements)->Unit(benchmark::kMillisecond);
BENCHMARK(ClippedLines)->Unit(benchmark::kMillisecond);
