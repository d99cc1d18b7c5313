// Vudo's whole-marker redraw on a big marker: 4,000 pieces with about
// 680,000 points laid edge to edge on a 150 cm fabric, drawn on a window of
// 1920 x 1080 (the fabric view and its overview echo) with labels and
// notches shown: ClearMarkerViews + RedrawMarker in the frame view and in the
// whole-marker view, and the marker file written and read back. Every view
// change and every command's end waits for the redraw.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench/big_marker.h"
#include "marker/files/marker_file.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/view/redraw.h"
#include "marker/view/views.h"
#include "platform/canvas.h"
#include "testing/temp_drive.h"

namespace {

using benchmarker::kPieces;
using benchmarker::Marker;

Marker& TheMarker() {
  static Marker m;
  return m;
}

void BM_MarkerRedrawFrameView(benchmark::State& state) {
  Marker& m = TheMarker();
  m.p->view.MarkerOutputMode = 0;
  marker::view::ResetMarkerFrame(*m.p);
  for (auto _ : state) {
    marker::view::ClearMarkerViews(*m.p);
    marker::view::RedrawMarker(*m.p);
  }
  state.counters["pieces"] = kPieces;
}
BENCHMARK(BM_MarkerRedrawFrameView)->Unit(benchmark::kMillisecond);

void BM_MarkerRedrawWholeMarkerView(benchmark::State& state) {
  Marker& m = TheMarker();
  for (auto _ : state) {
    m.p->view.MarkerOutputMode = 1;
    marker::view::FitMarkerView(*m.p);  // clears and redraws
  }
  m.p->view.MarkerOutputMode = 0;
  marker::view::ResetMarkerFrame(*m.p);
}
BENCHMARK(BM_MarkerRedrawWholeMarkerView)->Unit(benchmark::kMillisecond);

void BM_MarkerFileWrite(benchmark::State& state) {
  Marker& m = TheMarker();
  m.p->pieces.MarkerFileName = "C:\\ProTamsu\\Temp\\Bench.Mak";
  for (auto _ : state) benchmark::DoNotOptimize(marker::files::WriteMarkerFile(*m.p));
}
BENCHMARK(BM_MarkerFileWrite)->Unit(benchmark::kMillisecond);

void BM_MarkerFileRead(benchmark::State& state) {
  Marker& m = TheMarker();
  m.p->pieces.MarkerFileName = "C:\\ProTamsu\\Temp\\Bench.Mak";
  marker::files::WriteMarkerFile(*m.p);
  for (auto _ : state) benchmark::DoNotOptimize(marker::files::ReadMarkerFile(*m.p));
}
BENCHMARK(BM_MarkerFileRead)->Unit(benchmark::kMillisecond);

}  // namespace
