// Exchange pieces regraded: a layer journal of 100 AAMA exchange blocks of
// 400 outline points each (layout 6, built in every size), graded by 3,000
// rule rows, regraded over 225 sizes; and the first open of such an import,
// which reads its rules from a rule table of as many rules into the size
// table. Goal: the regrade under 1 s (Release).
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "cad/command/command.h"
#include "cad/digitizer/digitizer.h"
#include "cad/digitizer/grade_codes.h"
#include "cad/drafting/drafting.h"
#include "cad/files/exchange_pieces.h"
#include "cad/grading/grading.h"
#include "cad/grading/replay.h"
#include "cad/grading/size_table.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/translate/translate.h"
#include "geometry/tools_implementation.h"
#include "platform/canvas.h"
#include "testing/temp_drive.h"

namespace {

constexpr int kPieces = 100, kPoints = 400, kRulesPerPiece = 15;
constexpr int16_t kSizes = 225;

struct Drawing {
  protamsu::testing::TempDrive drive{"bench_exchange_import", {"ProTamsu/Temp", "ProTamsu/Dxf"}};
  platform::Canvas canvas{800, 400};
  vorlix::ToolsImplementation tools;
  std::unique_ptr<tamsu::Program> prog = std::make_unique<tamsu::Program>();
  tamsu::Program& p = *prog;

  // rules: the pieces name rule numbers of a rule table, else the size
  // table holds their rows already.
  explicit Drawing(bool rules) {
    p.tools = &tools;
    p.drawing.devices.CadPict = &canvas;
    tamsu::store::ResetElementStore(p, 0);
    tamsu::drafting::RegisterDrawers(p);
    tamsu::digitizer::RegisterDigitizeCommands(p);
    tamsu::translate::RegisterTranslationCommands(p);
    tamsu::grading::RegisterReplayRecords(p);
    tamsu::grading::RegisterEngineCalls(p);
    tamsu::files::RegisterExchangeRecords(p);
    auto& t = p.sizeTable;
    t.SizeCount = kSizes;
    for (int16_t s = 1; s <= kSizes; ++s) t.SizeNames.push_back("S" + std::to_string(s));
    t.CurrentSize = t.BaseSize = 100;
    tamsu::grading::BuildUsedSizeList(p);
    p.digitizer.GradeSourceOption = 2;
    if (!rules) {
      // 3,000 rows: the X and Y rows of 15 points of every piece.
      int16_t c = 0;
      for (int n = 1; n <= kPieces; ++n)
        for (int k = 1; k <= kRulesPerPiece; ++k) {
          const std::string label = tamsu::digitizer::FormatGradePieceCode(static_cast<int16_t>(n)) +
                                    tamsu::digitizer::FormatGradePointNumber(static_cast<int16_t>(k * 25));
          for (char axis : {'X', 'Y'}) {
            t.CodeNames.push_back(std::string(1, axis) + label);
            ++c;
            for (int16_t s = 1; s <= kSizes; ++s) t.Value(c, s) = 0.01f * static_cast<float>(k);
          }
        }
      t.CodeCount = c;
    }
    tamsu::command::SelectLayer(p, 8, 0);
    p.layers.LayerInUse[8] = 1;
    std::ofstream j(drive.Root() / "ProTamsu" / "Temp" / "Layer8.Mac", std::ios::binary);
    std::ofstream rul;
    if (rules) rul.open(drive.Root() / "ProTamsu" / "Dxf" / "Bench.rul", std::ios::binary);
    j << "-900,\"AAMA SIZE:,";
    for (int16_t s = 1; s <= kSizes; ++s) j << "S" << s << ",";
    j << "\"\r\n";
    for (int n = 1; n <= kPieces; ++n) {
      j << "0,\"Dgt_BeginDigi\",0,0," << n << "\r\n\"AAMA:S100\"," << kPoints << ",0,0," << n << "\r\n1,1,0,0,6\r\n"
        << "0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n";
      const float cx = static_cast<float>((n % 10) * 300), cy = static_cast<float>((n / 10) * 300);
      for (int k = 0; k < kPoints; ++k) {
        const double a = 2 * 3.14159265358979 * k / kPoints;
        const int rule = k > 0 && k % 25 == 0 && k / 25 <= kRulesPerPiece ? (n - 1) * kRulesPerPiece + k / 25 : 0;
        j << cx + 100 * std::cos(a) << "," << cy + 80 * std::sin(a) << "," << (k % 25 == 0 ? 2 : 1) << ",2,"
          << (rules ? rule : 0) << "\r\n";
        if (rules && rule != 0) {
          rul << "RULE: DELTA " << rule << "\r\n";
          for (int16_t s = 1; s <= kSizes; ++s) rul << "   " << 0.01f * static_cast<float>(s) << ", " << -0.01f * static_cast<float>(s) << "\r\n";
        }
      }
      j << "\"CE\",0,0,0,0\r\n";
    }
    if (rules) {
      p.dxf.ExchangeFilePath = "C:\\ProTamsu\\Dxf\\Bench.dxf";
      p.files.ExchangeBaseName = "Bench";
    }
  }
};

void BM_RegradeExchangePieces(benchmark::State& state) {
  Drawing d(false);
  d.p.command.BusyMode = tamsu::command::kBusyReplay;
  tamsu::grading::RegenerateSize(d.p, 100);  // the drawing as opened
  d.p.command.BusyMode = tamsu::command::kBusyNone;
  for (auto _ : state) tamsu::grading::GradeCurrentLayer(d.p);
  state.counters["pieces"] = d.p.layers.LayerObjectCounter[8];
}
BENCHMARK(BM_RegradeExchangePieces)->Unit(benchmark::kMillisecond)->Iterations(1);

// The open's replay in the base size with the rule table (read once).
void BM_FirstOpenReadsTheRuleTable(benchmark::State& state) {
  Drawing d(true);
  for (auto _ : state) {
    d.p.files.RuleFile = {};
    d.p.files.ExchangeImportMode = 2;
    d.p.command.BusyMode = tamsu::command::kBusyReplay;
    tamsu::grading::RegenerateSize(d.p, 100);
    d.p.command.BusyMode = tamsu::command::kBusyNone;
    d.p.files.ExchangeImportMode = 0;
  }
  state.counters["codes"] = d.p.sizeTable.CodeCount;
}
BENCHMARK(BM_FirstOpenReadsTheRuleTable)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
