// Grading a drawing: a layer journal of 500 drafting commands (points typed
// as formulas of size codes, and snapped onto earlier points) regraded over
// 225 sizes in pool mode, and one size regenerated as the layer switch and
// the size choice do; a piece with a seam width typed as a size code, four
// tapers and 20 notches, and a piece with a crossed 2 mm hatch, a bundle of
// three parallel lines and a shrink mark, regraded over the 225 sizes.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "cad/command/command.h"
#include "cad/drafting/executor_frame.h"
#include "cad/grading/grading.h"
#include "cad/grading/replay.h"
#include "cad/pieces/parallel_curve.h"
#include "cad/pieces/piece_commands.h"
#include "cad/pieces/piece_notches.h"
#include "cad/pieces/pieces.h"
#include "cad/seams/seams.h"
#include "cad/seams/symbols.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "geometry/tools_implementation.h"
#include "platform/canvas.h"
#include "testing/temp_drive.h"

namespace {

constexpr int kCommands = 500;
constexpr int16_t kSizes = 225;

struct Drawing {
  protamsu::testing::TempDrive drive{"bench_regrade", {"ProTamsu/Temp"}};  // first, so it goes last
  platform::Canvas canvas{800, 400};
  vorlix::ToolsImplementation tools;
  std::unique_ptr<tamsu::Program> prog = std::make_unique<tamsu::Program>();
  tamsu::Program& p = *prog;

  explicit Drawing(bool seamedPiece = false, int commands = kCommands) {
    p.tools = &tools;
    p.drawing.devices.CadPict = &canvas;
    tamsu::store::ResetElementStore(p, 0);
    tamsu::drafting::RegisterExecutors(p);
    tamsu::grading::RegisterReplayRecords(p);
    tamsu::grading::RegisterEngineCalls(p);
    auto& t = p.sizeTable;
    t.SizeCount = kSizes;
    t.CodeCount = 2;
    t.CodeNames = {"A", "B"};
    for (int16_t s = 1; s <= kSizes; ++s) {
      t.SizeNames.push_back("S" + std::to_string(s));
      t.Value(1, s) = 0.5f * s;
      t.Value(2, s) = 100.0f - 0.25f * s;
    }
    t.CurrentSize = t.BaseSize = 100;
    p.sizeCache.VirtualData = 1;
    tamsu::command::SelectLayer(p, 8, 0);
    std::ofstream j(drive.Root() / "ProTamsu" / "Temp" / "Layer8.Mac", std::ios::binary | std::ios::app);
    p.layers.LayerInUse[8] = 1;
    if (seamedPiece) {
      SeamedPiece(j);
      return;
    }
    // The journal as the palettes write it: one point a command, typed as a
    // formula, or every third snapped onto the point made two commands
    // before, which the replay looks up by number in every size.
    for (int n = 1; n <= commands; ++n) {
      j << "0,\"Pt_Absolute\",1,1," << n << "\r\n";
      if (n % 3 == 0)
        j << "1,5,0,0,0,0,0,0," << n - 2 << "\r\n";
      else
        j << "101,32,0,\"A*" << n % 7 << "+" << n << ",B-" << n % 11 << "\"\r\n";
    }
    j.close();
  }

  // A 40 x 30 piece, its seam width a formula of the code A with a taper
  // on each side, and five notches on each side.
  void SeamedPiece(std::ofstream& j) {
    tamsu::pieces::RegisterPieceCommands(p);
    tamsu::pieces::RegisterEngineCalls(p);
    tamsu::pieces::RegisterNotchRecords(p);
    tamsu::seams::RegisterSeamCommands(p);
    p.settings.CurveSectionCount = 1;
    j << "-22,0,1\r\n-10,0\r\n";
    for (const char* corner : {"0,0", "40,0", "40,30", "0,30"})
      j << "-10,1\r\n0,\"Pcs_CtrlPt\",1,0,1\r\n101," << corner << ",\"" << corner << "\"\r\n";
    j << "0,\"Pcs_FinishPcs\",0,0,1\r\n0,\"Pcs_SelPcs\",1,0,2\r\n6,1,1\r\n";
    j << "-34,\"A/10\"\r\n";
    for (int k = 1; k <= 4; ++k)
      j << "0,\"Sem_TaperVal1\",4,1,3\r\n7," << k << "," << k << "\r\n7," << k + 1 << "," << k + 1
        << "\r\n3,1\r\n3,2\r\n";
    j << "0,\"Sem_FinishSeam\",1,0,3\r\n5,\"Y\"\r\n0,\"Pcs_SelPcs\",1,0,4\r\n6,1,1\r\n";
    for (int k = 1; k <= 4; ++k)
      j << "-41,2,0.5\r\n0,\"Noc_DividePcsItv\",3,1," << 4 + k << "\r\n7," << k << "," << k << "\r\n7," << k + 1
        << "," << k + 1 << "\r\n3,6\r\n";
    j.close();
  }

  // The notch vertices of the layer's last piece.
  int Notches() const {
    const tamsu::store::ElementStore& s = p.store;
    const int16_t h = p.layers.LayerObjectLast[8];
    const int16_t last = h != 0 ? tamsu::store::SectionEnd(s, h, 3) : int16_t{0};
    int n = 0;
    for (int16_t e = h; last != 0 && e != last && n < 32767;) {
      e = s.ElemNext[e];
      n += s.ElemType[e] == tamsu::store::ElemNotchVertex ? 1 : 0;
    }
    return n;
  }
};

// Args: the commands of the journal. Goals: under 120 ms for 500, under
// 250 ms for 2,000 (the look-ups by number must not grow with the layer).
void BM_RegradeAllSizes(benchmark::State& state) {
  Drawing d(false, static_cast<int>(state.range(0)));
  for (auto _ : state) tamsu::grading::GradeCurrentLayer(d.p);
  state.counters["points"] = d.p.layers.LayerPointCounter[8];  // what each size holds
}
BENCHMARK(BM_RegradeAllSizes)->Arg(kCommands)->Arg(2000)->Unit(benchmark::kMillisecond);

// The first regrade after the drawing is opened, each in a new program:
// the per-size pool has not been filled yet. Goal: under 250 ms for 2,000
// commands, as the later ones.
void BM_RegradeFirstAfterOpening(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto d = std::make_unique<Drawing>(false, static_cast<int>(state.range(0)));
    state.ResumeTiming();
    tamsu::grading::GradeCurrentLayer(d->p);
    state.PauseTiming();
    d.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RegradeFirstAfterOpening)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first grade of a drawing against its tenth, side by side in one run:
// arg 1 times the first grade of a fresh drawing, arg 10 the tenth of one
// graded nine times before (untimed). A later grade must not bring each
// size's earlier copy back from the pool to erase it. Goal: the tenth
// within 3 % of the first (2,000 commands, 225 sizes).
void BM_RegradeNth(benchmark::State& state) {
  const int nth = static_cast<int>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    auto d = std::make_unique<Drawing>(false, static_cast<int>(state.range(0)));
    for (int k = 1; k < nth; ++k) tamsu::grading::GradeCurrentLayer(d->p);
    state.ResumeTiming();
    tamsu::grading::GradeCurrentLayer(d->p);
    state.PauseTiming();
    d.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RegradeNth)->Args({2000, 1})->Args({2000, 10})->Args({2000, 1})->Args({2000, 10})
    ->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_RegenerateSize(benchmark::State& state) {
  Drawing d;
  int16_t size = 1;
  for (auto _ : state) {
    d.p.command.BusyMode = tamsu::command::kBusyReplay;
    tamsu::grading::RegenerateSize(d.p, size);
    d.p.command.BusyMode = tamsu::command::kBusyNone;
    size = static_cast<int16_t>(size % kSizes + 1);
  }
}
BENCHMARK(BM_RegenerateSize)->Unit(benchmark::kMillisecond);

// Goal: under 300 ms for the 225 sizes (Release).
void BM_RegradeSeamedPiece(benchmark::State& state) {
  Drawing d(true);
  for (auto _ : state) tamsu::grading::GradeCurrentLayer(d.p);
  state.counters["notch_vertices"] = d.Notches();  // 40: twenty I notches
}
BENCHMARK(BM_RegradeSeamedPiece)->Unit(benchmark::kMillisecond);

// A 400 x 300 mm piece whose width follows size code A, with its symbols.
struct SymbolDrawing {
  protamsu::testing::TempDrive drive{"bench_regrade_symbols", {"ProTamsu/Temp"}};
  platform::Canvas canvas{800, 400};
  vorlix::ToolsImplementation tools;
  std::unique_ptr<tamsu::Program> prog = std::make_unique<tamsu::Program>();
  tamsu::Program& p = *prog;

  SymbolDrawing() {
    p.tools = &tools;
    p.drawing.devices.CadPict = &canvas;
    p.settings.UnitFactor = 1;
    tamsu::store::ResetElementStore(p, 0);
    tamsu::grading::RegisterReplayRecords(p);
    tamsu::grading::RegisterEngineCalls(p);
    tamsu::pieces::RegisterParallelCurveRecords(p);
    tamsu::pieces::RegisterPieceCommands(p);
    tamsu::pieces::RegisterEngineCalls(p);
    tamsu::seams::RegisterSeamCommands(p);
    tamsu::seams::RegisterSymbolRecords(p);
    auto& t = p.sizeTable;
    t.SizeCount = kSizes;
    t.CodeCount = 1;
    t.CodeNames = {"A"};
    for (int16_t s = 1; s <= kSizes; ++s) {
      t.SizeNames.push_back("S" + std::to_string(s));
      t.Value(1, s) = 300.0f + s;
    }
    t.CurrentSize = t.BaseSize = 100;
    p.sizeCache.VirtualData = 1;
    tamsu::command::SelectLayer(p, 8, 0);
    std::ofstream j(drive.Root() / "ProTamsu" / "Temp" / "Layer8.Mac", std::ios::binary | std::ios::app);
    const char* lines[] = {
        "-22,0,1", "-10,1", "0,\"Pcs_CtrlPt\",1,0,1", "101,0,0,\"0,0\"", "-10,1", "0,\"Pcs_CtrlPt\",1,0,2",
        "101,400,0,\"A,0\"", "-10,1", "0,\"Pcs_CtrlPt\",1,0,3", "101,400,300,\"A,300\"", "-10,1",
        "0,\"Pcs_CtrlPt\",1,0,4", "101,0,300,\"0,300\"", "0,\"Pcs_FinishPcs\",0,0,5", "0,\"Pcs_SelPcs\",1,0,6",
        "6,1,1",
        // The crossed hatch, 2 mm apart.
        "-76,175", "-75,200", "0,\"Sym_Hatch1\",4,0,7", "3,45", "3,2", "3,2", "101,10,10,\"10,10\"",
        // Three lines 2 apart, 10 inside the bottom side.
        "-46,2", "-47,3", "-62,3", "0,\"Sym_ParallelCrv-1\",4,0,8", "7,1,1", "7,2,2", "3,10", "5,\"Y\"",
        // A shrink mark along the top.
        "-62,3", "-76,20", "0,\"Sym_Shrink01\",2,1,9", "101,50,295,\"50,295\"", "101,350,295,\"350,295\"",
    };
    for (const char* l : lines) j << l << "\r\n";
    j.close();
    p.layers.LayerInUse[8] = 1;
  }
};

void BM_RegradeSymbols(benchmark::State& state) {
  SymbolDrawing d;
  for (auto _ : state) tamsu::grading::GradeCurrentLayer(d.p);
  const tamsu::store::ElementStore& s = d.p.store;
  const int16_t h = d.p.layers.LayerObjectLast[8];
  state.counters["vertices"] = h == 0 ? 0 : static_cast<double>(d.p.store.ElemNumber[tamsu::store::ServiceElement(s, h, 4)] - 25000);
}
BENCHMARK(BM_RegradeSymbols)->Unit(benchmark::kMillisecond);

}  // namespace
