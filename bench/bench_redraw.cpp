// The full redraw of a big drawing: 50,000 elements on two layers (points
// and pieces of 400 outline vertices with a seam, a notch and a grain line)
// drawn by RedrawAll onto a 1920 x 1080 drawing area, and the same drawing
// written to the plot stream. Every view change and most commands end in this
// call, so it is what the user waits for on a big drawing.

#include <benchmark/benchmark.h>

#include "bench/big_drawing.h"
#include "cad/program.h"
#include "cad/store/redraw.h"
#include "platform/plot_recorder.h"

namespace {

constexpr int kElements = 50000;
constexpr int kPoints = 5000;

// Points in layer 1, then pieces in layers 1 and 2 in turn.
struct Drawing : bench::BigDrawing {
  Drawing() : BigDrawing("bench_redraw", 480, 270) {
    tamsu::Program& p = *prog;
    p.layers.CurrentLayer = 1;
    for (int i = 0; i < kPoints; ++i) AddPoint();
    for (int16_t layer = 1; made < kElements; layer = static_cast<int16_t>(3 - layer)) {
      p.layers.CurrentLayer = layer;
      AddPiece();
    }
    p.layers.CurrentLayer = 1;
    p.store.CurrentObject = 0;
  }
};

void BM_RedrawAllScreen(benchmark::State& state) {
  Drawing d;
  for (auto _ : state) {
    d.canvas.Cls();
    tamsu::store::RedrawAll(*d.prog);
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_RedrawAllScreen)->Unit(benchmark::kMillisecond);

void BM_RedrawAllPlotStream(benchmark::State& state) {
  Drawing d;
  platform::PlotRecorder plot;
  tamsu::Program& p = *d.prog;
  p.drawing.devices.plot = &plot;
  p.drawing.output.PlotState = 2;
  for (auto _ : state) {
    plot.Calls.clear();
    tamsu::store::RedrawAll(p);
  }
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_RedrawAllPlotStream)->Unit(benchmark::kMillisecond);

}  // namespace
