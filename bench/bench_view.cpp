// A view change on a full store: 65,532 elements (the most a reset store
// takes: points and pieces of 400 outline vertices with a seam, a notch and
// a grain line) on a 1920 x 1080 drawing area, home and fit in turn, each
// with the redraw it ends in. What the user waits for after every zoom; it
// must stay under 10 ms.

#include <benchmark/benchmark.h>

#include "bench/big_drawing.h"
#include "cad/command/view.h"
#include "cad/program.h"

namespace {

constexpr int kElements = 65532;
constexpr int kPoints = 5000;

// Points, as many pieces as fit, then points up to the full store; all in
// layer 1.
struct FullStore : bench::BigDrawing {
  FullStore() : BigDrawing("bench_view", 900, 500) {
    tamsu::Program& p = *prog;
    p.layers.CurrentLayer = 1;
    for (int i = 0; i < kPoints; ++i) AddPoint();
    while (made + bench::kPieceElements <= kElements) AddPiece();
    while (made < kElements) AddPoint();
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
