// Vudo's AAMA marker import: a marker of up to 4,000 blocks of 170 points
// (ten sizes, each piece laid by its INSERT) read, its garment files written
// and loaded, and every piece laid: under 0.3 s at 4,000 blocks (Release),
// and linear in the blocks from 400 to 4,000 (the complexity row).

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "geometry/tools_implementation.h"
#include "marker/exchange/exchange.h"
#include "marker/program.h"
#include "platform/canvas.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/ui_test_backend.h"
#include "testing/temp_drive.h"

namespace {

constexpr int kSizes = 10, kPoints = 170;

std::string N(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  return buf;
}

// The marker: every piece a circle of its own radius, laid in rows.
std::string MarkerText(int kPerSize) {
  std::string s;
  auto pair = [&](int code, const std::string& v) { s += std::to_string(code) + "\r\n" + v + "\r\n"; };
  pair(0, "SECTION"), pair(2, "BLOCKS");
  for (int c = 0; c < kSizes; ++c)
    for (int k = 0; k < kPerSize; ++k) {
      const double r = 5 + 0.001 * k + 0.1 * c;
      pair(0, "BLOCK"), pair(8, "0"), pair(2, "B" + std::to_string(c) + "_" + std::to_string(k)), pair(70, "0");
      pair(10, "0"), pair(20, "0");
      pair(0, "POLYLINE"), pair(8, "1"), pair(66, "1"), pair(70, "1");
      for (int i = 0; i < kPoints - 1; ++i) {
        const double t = 2 * 3.14159265358979 * i / (kPoints - 1);
        pair(0, "VERTEX"), pair(8, "1"), pair(10, N(r * std::cos(t))), pair(20, N(r * std::sin(t)));
      }
      pair(0, "SEQEND"), pair(8, "1");
      pair(0, "TEXT"), pair(8, "1"), pair(10, "0"), pair(20, "0"), pair(40, "1"), pair(1, "Size: S" + std::to_string(c));
      pair(0, "ENDBLK");
    }
  pair(0, "ENDSEC"), pair(0, "SECTION"), pair(2, "ENTITIES");
  pair(0, "TEXT"), pair(8, "1"), pair(10, "0"), pair(20, "0"), pair(40, "1"), pair(1, "WIDTH: 1500");
  for (int n = 0; n < kSizes * kPerSize; ++n) {
    pair(0, "INSERT"), pair(8, "1"), pair(2, "B" + std::to_string(n / kPerSize) + "_" + std::to_string(n % kPerSize));
    pair(10, N(20 + (n / 60) * 12.0)), pair(20, N(20 + (n % 60) * 12.0)), pair(41, "1"), pair(42, "1"), pair(50, "0");
  }
  pair(0, "ENDSEC"), pair(0, "EOF");
  return s;
}

struct Marker {
  protamsu::testing::TempDrive drive{"bench_marker_dxf", {"ProTamsu/Temp", "ProTamsu/Mak"}};
  platform::ui::test::TestUi t;
  platform::Canvas fabric{1280, 600}, overview{1280, 120}, palette{130, 180};
  std::unique_ptr<platform::FolderQueue> queue = std::make_unique<platform::FolderQueue>(drive.Host("printed"));
  std::unique_ptr<platform::Printer> printer = std::make_unique<platform::Printer>(*queue);
  std::unique_ptr<platform::RawSpooler> spooler = std::make_unique<platform::RawSpooler>(*queue);
  std::unique_ptr<platform::Services> os;
  vorlix::ToolsImplementation tools;
  std::unique_ptr<marker::Program> p = std::make_unique<marker::Program>();

  explicit Marker(int perSize) {
    marker::Program& q = *p;
    os = std::make_unique<platform::Services>(platform::Services{t.ui, t.windows, fabric, *printer, *spooler});
    q.os = os.get();
    q.tools = &tools;
    q.canvases.FabricPict = &fabric;
    q.canvases.oView = &overview;
    q.canvases.RtMr = &palette;
    q.words.messages.LineBreak = "\r\n";
    q.shell.settings.MarkerUnitFactor = 10;
    q.exchange.DxfScaleFactor = 1;
    std::ofstream(drive.Host("ProTamsu/Mak/Big.dxf"), std::ios::binary) << MarkerText(perSize);
  }
};

void BM_ImportAamaMarker(benchmark::State& state) {
  const int blocks = static_cast<int>(state.range(0)), kPerSize = blocks / kSizes;
  Marker m(kPerSize);
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(m.drive.Host("ProTamsu/Mak/Big.Gar"));
    m.p->pieces.MarkerModified = 0;
    m.t.windows.ExpectFile("C:\\ProTamsu\\Mak\\Big.dxf");
    state.ResumeTiming();
    marker::exchange::ImportAamaMarker(*m.p);
    benchmark::DoNotOptimize(m.p->pieces.MarkerPieceCount);
  }
  if (m.p->pieces.MarkerPieceCount != kSizes * kPerSize) state.SkipWithError("not every piece was built");
  int laid = 0;
  for (int n = 1; n <= m.p->pieces.MarkerPieceCount; ++n) laid += m.p->pieces.Piece(n).LaidFlag != 0;
  state.counters["laid"] = laid;
  state.SetComplexityN(blocks);
}
BENCHMARK(BM_ImportAamaMarker)
    ->Arg(400)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Complexity(benchmark::oN);

}  // namespace
