// Vudo's whole-marker redraw on a big marker: 4,000 pieces with about
// 680,000 points laid edge to edge on a 150 cm fabric, drawn on a window of
// 1920 x 1080 (the fabric view and its overview echo) with labels and
// notches shown: ClearMarkerViews + RedrawMarker in the frame view and in the
// whole-marker view, and the marker file written and read back. Every view
// change and every command's end waits for the redraw. Also an imported
// drawing of 600,000 points redrawn whole (aim: under 100 ms). Goals: each
// view under 8 ms (half a 60 Hz frame), the file written in under 100 ms
// wall and read in under 50 ms; each table row gives its goal in goal_ms.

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
  state.counters["goal_ms"] = 8;
}
BENCHMARK(BM_MarkerRedrawFrameView)->Unit(benchmark::kMillisecond);

void BM_MarkerRedrawWholeMarkerView(benchmark::State& state) {
  Marker& m = TheMarker();
  for (auto _ : state) {
    m.p->view.MarkerOutputMode = 1;
    marker::view::FitMarkerView(*m.p);  // clears and redraws
  }
  state.counters["goal_ms"] = 8;
  m.p->view.MarkerOutputMode = 0;
  marker::view::ResetMarkerFrame(*m.p);
}
BENCHMARK(BM_MarkerRedrawWholeMarkerView)->Unit(benchmark::kMillisecond);

void BM_MarkerFileWrite(benchmark::State& state) {
  Marker& m = TheMarker();
  m.p->pieces.MarkerFileName = "C:\\ProTamsu\\Temp\\Bench.Mak";
  for (auto _ : state) benchmark::DoNotOptimize(marker::files::WriteMarkerFile(*m.p));
  state.counters["goal_ms"] = 100;
}
BENCHMARK(BM_MarkerFileWrite)->Unit(benchmark::kMillisecond);

void BM_MarkerFileRead(benchmark::State& state) {
  Marker& m = TheMarker();
  m.p->pieces.MarkerFileName = "C:\\ProTamsu\\Temp\\Bench.Mak";
  marker::files::WriteMarkerFile(*m.p);
  for (auto _ : state) benchmark::DoNotOptimize(marker::files::ReadMarkerFile(*m.p));
  state.counters["goal_ms"] = 50;
}
BENCHMARK(BM_MarkerFileRead)->Unit(benchmark::kMillisecond);

// An imported drawing of 600,000 points (runs of 100 strokes in six pens
// and five line styles over 1,000 cm of a 150 cm fabric), redrawn in the
// whole-marker view: LOAD DXF and LOAD HPGL end with this redraw.
void BM_ImportedDrawingRedraw(benchmark::State& state) {
  static benchmarker::Marker m;
  static bool built = false;
  marker::Program& q = *m.p;
  if (!built) {
    built = true;
    auto& pieces = q.pieces;
    auto& st = pieces.MarkerPointStore;
    constexpr int32_t kPoints = 600000;
    for (int32_t k = 0; k < kPoints; ++k) {
      const size_t at = marker::files::PointStore::At(marker::files::kFirstGarmentSlot + 1 + k);
      st.SourceX[at] = static_cast<float>(k) * 1000.0f / kPoints;
      st.SourceY[at] = static_cast<float>((k * 37) % 1500) / 10.0f;
      st.PointKind[at] = k % 100 == 0 ? 0 : 2;
      st.PlacedKind[at] = static_cast<int16_t>(1 + k / 100 % 6);
      st.PointStyle[at] = static_cast<int16_t>(k / 1000 % 5);
    }
    pieces.MarkerPieceCount = 1;
    pieces.GarmentPieceCount = 0;
    pieces.MarkerDrawingFlag = 1;
    pieces.Piece(1).LaidFlag = 2;
    pieces.Piece(1).FirstPoint = marker::files::kFirstGarmentSlot + kPoints;
    q.fabric.UsedLength = 1000;
  }
  for (auto _ : state) {
    q.view.MarkerOutputMode = 1;
    marker::view::FitMarkerView(q);  // clears and redraws
  }
  state.counters["points"] = 600000;
}
BENCHMARK(BM_ImportedDrawingRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
