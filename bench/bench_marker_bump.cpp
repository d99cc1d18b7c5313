// Vudo's push to contact: an arrow push of a 200-point piece into a marker
// of 3,999 laid pieces of 170 points (4,000 with it), its slide included,
// to stay under 5 ms.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "marker/placement/placement.h"
#include "marker/program.h"

namespace {

constexpr int kLaid = 3999, kPoints = 170, kMoving = 200;

void Circle(marker::Program& p, int16_t n, int32_t& slot, int points, float cx, float cy, float r) {
  auto& m = p.pieces;
  auto& piece = m.Piece(n);
  piece.FirstPoint = slot;
  piece.OutlineCount = static_cast<int16_t>(points);
  piece.LaidFlag = 1;
  piece.PosX = cx, piece.PosY = cy;
  for (int k = 0; k < points; ++k) {
    // Clockwise, as laid pieces are drawn.
    const double t = -2 * 3.14159265358979 * (k % (points - 1)) / (points - 1);
    const size_t at = marker::files::PointStore::At(slot++);
    m.MarkerPointStore.SourceX[at] = static_cast<float>(r * std::cos(t));
    m.MarkerPointStore.SourceY[at] = static_cast<float>(r * std::sin(t));
    m.MarkerPointStore.PointKind[at] = 1;
  }
  piece.XMin = piece.YMin = -r, piece.XMax = piece.YMax = r;
  marker::placement::PlacePieceGeometry(p, n);
}

std::unique_ptr<marker::Program> Marker() {
  auto p = std::make_unique<marker::Program>();
  p->fabric.MarkerLengthLimit = 100000;
  p->fabric.FabricWidth = 2000;
  auto& m = p->pieces;
  auto& frame = m.MarkerPieceTable[0];
  frame.FirstPoint = marker::files::kFirstPointSlot;
  frame.OutlineCount = 5;
  const float xs[] = {0, 5000, 5000, 0, 0}, ys[] = {0, 0, 2000, 2000, 0};
  for (int k = 0; k < 5; ++k) {
    const size_t at = marker::files::PointStore::At(marker::files::kFirstPointSlot + k);
    m.MarkerPointStore.PlacedX[at] = xs[k], m.MarkerPointStore.PlacedY[at] = ys[k];
  }
  frame.PlacedXMin = 0, frame.PlacedXMax = 5000, frame.PlacedYMin = 0, frame.PlacedYMax = 2000;
  int32_t slot = marker::files::kFirstGarmentSlot;
  m.MarkerPieceCount = kLaid + 1;
  // Rows of pieces 20 apart; the pushed piece starts beyond the rows, a
  // little off a row's middle so that it slides when it meets the last.
  for (int n = 1; n <= kLaid; ++n)
    Circle(*p, static_cast<int16_t>(n), slot, kPoints, static_cast<float>((n - 1) / 100) * 20 + 10,
           static_cast<float>((n - 1) % 100) * 20 + 10, 9.5f);
  Circle(*p, kLaid + 1, slot, kMoving, kLaid / 100 * 20 + 200, 1003, 9.5f);
  return p;
}

void BM_ArrowPush(benchmark::State& state) {
  auto p = Marker();
  auto& piece = p->pieces.Piece(kLaid + 1);
  const float x0 = piece.PosX, y0 = piece.PosY;
  int16_t contact = 0;
  for (auto _ : state) {
    state.PauseTiming();
    piece.PosX = x0, piece.PosY = y0;
    marker::placement::PlacePieceGeometry(*p, kLaid + 1);
    p->selection.Count = 1;
    p->selection.Pieces[1] = kLaid + 1;
    p->pieces.CurrentMarkerPiece = kLaid + 1;
    piece.LaidFlag = 0;
    state.ResumeTiming();
    marker::placement::BumpPiece(*p, 0);
    contact = p->bump.ContactPiece;
    piece.LaidFlag = 1;
  }
  state.counters["contact"] = contact;
  state.counters["steps"] = p->bump.SlideSteps;
}
BENCHMARK(BM_ArrowPush)->Unit(benchmark::kMillisecond);

}  // namespace
