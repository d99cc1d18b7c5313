// Vudo's carry and stock panel: a mouse move while a piece of 3,000 outline
// points is carried over 4,000 laid pieces (the XOR outline erased at the
// last point and drawn at the new one, with the piece's status panels), to
// stay under 1 ms; and a full redraw of 200 stock pictures of 500 points
// each, to stay under 10 ms.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "marker/command/engine.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/shell/main_window.h"
#include "marker/shell/stock_panel.h"
#include "marker/shell/toolbars.h"
#include "marker/view/views.h"
#include "platform/canvas.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/ui_test_backend.h"
#include "testing/temp_drive.h"

namespace {

constexpr int kLaid = 4000, kSmall = 24;  // the carried piece is the last laid one
constexpr int kCarried = 3000;
constexpr int kPictures = 200, kPicturePoints = 500;

// A closed circle of `n` points about (0, 0) from `slot` on.
void Circle(marker::files::MarkerPieceSet& m, marker::files::MarkerPiece& piece, int32_t& slot, int n, float r) {
  auto& s = m.MarkerPointStore;
  piece.FirstPoint = slot;
  piece.OutlineCount = static_cast<int16_t>(n);
  for (int k = 0; k < n; ++k) {
    const double t = 2 * 3.14159265358979 * (k % (n - 1)) / (n - 1);
    const size_t at = marker::files::PointStore::At(slot++);
    s.SourceX[at] = static_cast<float>(r * std::cos(t));
    s.SourceY[at] = static_cast<float>(r * std::sin(t));
    s.PointKind[at] = 1;
  }
  piece.XMin = piece.YMin = -r;
  piece.XMax = piece.YMax = r;
  piece.PieceArea = 3.14159f * r * r;
}

// The main window on a test window system over a fresh program.
struct Bench {
  protamsu::testing::TempDrive drive{"bench_marker_carry", {"ProTamsu/Temp"}};
  platform::ui::test::TestUi t;
  platform::Canvas fabric{1920, 760}, overview{1920, 160}, palette{130, 180};
  std::unique_ptr<platform::FolderQueue> queue = std::make_unique<platform::FolderQueue>(drive.Host("printed"));
  std::unique_ptr<platform::Printer> printer = std::make_unique<platform::Printer>(*queue);
  std::unique_ptr<platform::RawSpooler> spooler = std::make_unique<platform::RawSpooler>(*queue);
  std::unique_ptr<platform::Services> os;
  std::unique_ptr<marker::Program> p = std::make_unique<marker::Program>();
  int32_t slot = marker::files::kFirstGarmentSlot;

  Bench() {
    marker::Program& q = *p;
    os = std::make_unique<platform::Services>(platform::Services{t.ui, t.windows, fabric, *printer, *spooler});
    q.os = os.get();
    q.canvases.FabricPict = &fabric;
    q.canvases.oView = &overview;
    q.canvases.RtMr = &palette;
    q.fabric.FabricWidth = 150;
    q.fabric.MarkerLengthLimit = 16000;
    for (size_t k = 0; k < 12; ++k) q.shell.screen.PenColourTable[k] = static_cast<int32_t>(0x101010 * (k + 2));
    marker::shell::RegisterMarkerWindow(q);
    platform::ui::Show(t.ui, marker::shell::MarkerWindow(q));
  }
};

// 4,000 laid pieces, the last of 3,000 points picked up.
struct Carry : Bench {
  Carry() {
    marker::Program& q = *p;
    auto& m = q.pieces;
    m.AssortLineCount = 1;
    m.Line(1) = {"A", kLaid, "M", 1, ""};
    for (int n = 1; n <= kLaid; ++n) {
      auto& piece = m.Piece(n);
      Circle(m, piece, slot, n == kLaid ? kCarried : kSmall, n == kLaid ? 20 : 4.5f);
      piece.LaidFlag = 1;
      piece.PosX = 5 + 10 * static_cast<float>((n - 1) / 15);
      piece.PosY = 5 + 10 * static_cast<float>((n - 1) % 15);
      m.MarkerPieceCount = static_cast<int16_t>(n);
      marker::placement::PlacePieceGeometry(q, static_cast<int16_t>(n));
    }
    m.GarmentPieceCount = m.MarkerPieceCount;
    marker::view::ResetFabricView(q);
    m.CurrentMarkerPiece = kLaid;
    marker::placement::LoadPieceOutlineBuffer(q);
    q.steps.CarryState = 1;
  }
};

// A garment of 200 kinds of 500 points in stock.
struct Stock : Bench {
  Stock() {
    marker::Program& q = *p;
    auto& m = q.pieces;
    m.AssortLineCount = 1;
    m.Line(1) = {"B", kPictures, "L", 1, ""};
    for (int k = 1; k <= kPictures; ++k) {
      Circle(m, m.Piece(k), slot, kPicturePoints, 2 + 0.1f * static_cast<float>(k % 30));
      m.SlotStock(k, 1) = 1;
      m.MarkerPieceCount = static_cast<int16_t>(k);
    }
    m.GarmentPieceCount = m.MarkerPieceCount;
    m.CurrentStyleCode = 1;
  }
};

void BM_CarryMouseMove(benchmark::State& state) {
  static Carry b;
  marker::Program& q = *b.p;
  float x = 40;
  marker::command::DrawMarkerStepFeedback(q, x, 60);
  for (auto _ : state) {
    marker::command::DrawMarkerStepFeedback(q, q.steps.FeedbackX, q.steps.FeedbackY);  // erase
    x = x > 140 ? 40 : x + 0.5f;
    marker::command::DrawMarkerStepFeedback(q, x, 60);
    marker::shell::RefreshMarkerToolbars(q);
  }
  state.counters["points"] = kCarried;
}
BENCHMARK(BM_CarryMouseMove)->Unit(benchmark::kMicrosecond);

void BM_DrawStockPieces(benchmark::State& state) {
  static Stock b;
  marker::Program& q = *b.p;
  int16_t all = 0;
  marker::shell::DrawStockPieces(q, all);  // laid out once
  for (auto _ : state) marker::shell::DrawStockPieces(q, all);
  state.counters["pictures"] = kPictures;
}
BENCHMARK(BM_DrawStockPieces)->Unit(benchmark::kMillisecond);

}  // namespace
