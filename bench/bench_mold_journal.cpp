// A mold journal replayed as an undo or a drawing's opening replays it: a
// polygon mold of 61 corners zigzagging across a frame, then a cut that
// keeps its 30 inner parts, each carried over with the points it drops
// (2.4 KB). Goal: under 50 ms, the header of the layers in use checked and
// written once, not at every list emptied and begun again.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "cad/command/command.h"
#include "cad/drafting/executor_frame.h"
#include "cad/grading/grading.h"
#include "cad/grading/replay.h"
#include "cad/pieces/piece_commands.h"
#include "cad/pieces/piece_cut.h"
#include "cad/pieces/pieces.h"
#include "cad/pieces/preview_anchors.h"
#include "cad/program.h"
#include "cad/seams/seams.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/translate/molds.h"
#include "cad/translate/translate.h"
#include "geometry/tools_implementation.h"
#include "platform/canvas.h"
#include "testing/temp_drive.h"

namespace {

struct MoldJournal {
  protamsu::testing::TempDrive drive{"bench_mold_journal", {"ProTamsu/Temp"}};  // first, so it goes last
  platform::Canvas canvas{800, 400};
  vorlix::ToolsImplementation tools;
  std::unique_ptr<tamsu::Program> prog = std::make_unique<tamsu::Program>();
  tamsu::Program& p = *prog;

  MoldJournal() {
    using namespace tamsu;
    p.tools = &tools;
    p.drawing.devices.CadPict = &canvas;
    p.viewScale.BaseUnitsPerPixel = 1;
    store::ResetElementStore(p, 0);
    grading::RegisterReplayRecords(p);
    grading::RegisterEngineCalls(p);
    pieces::RegisterPieceCommands(p);
    pieces::RegisterEngineCalls(p);
    seams::RegisterSeamCommands(p);
    translate::RegisterTranslationCommands(p);
    pieces::RegisterCutRecords(p);
    drafting::RegisterExecutors(p);
    pieces::RegisterAnchorPreviews(p);
    translate::RegisterMoldCommands(p);
    auto& t = p.sizeTable;
    t.SizeCount = 3;
    t.CodeCount = 1;
    t.SizeNames = {"S", "M", "L"};
    t.CodeNames = {"A"};
    for (int16_t s = 1; s <= 3; ++s) t.Value(1, s) = static_cast<float>(s);
    t.CurrentSize = t.BaseSize = 1;
    p.settings.CurveSectionCount = 1;
    p.settings.UnitFactor = 1;
    p.drawing.PickSize = 0.01f;
    command::SelectLayer(p, 8, 0);
    p.layers.LayerInUse[8] = 1;
    std::ofstream j(drive.Root() / "ProTamsu" / "Temp" / "Layer8.Mac", std::ios::binary | std::ios::app);
    j << "-11,60\r\n0,\"Mld_MoldPolygon\",1,1,1\r\n";
    for (int i = 0; i <= 60; ++i) {
      const std::string xy = std::to_string(i < 60 ? i * 2 : 0) + "," + (i % 2 ? "40" : "-5");
      j << "101," << xy << ",\"" << xy << "\"\r\n";
    }
    for (int k = 2; k <= 60; k += 2) j << "-79,3," << k << "," << k << ",0.22222222,0.22222222\r\n";
    j << "0,\"Mld_KeepInnerPart\",2,1,2\r\n101,-1,-10,\"-1,-10\"\r\n101,200,30,\"200,30\"\r\n";
  }
  // The molds' vertices the replay left.
  int MoldVertices() const {
    const tamsu::store::ElementStore& s = p.store;
    int n = 0;
    for (int16_t e = p.layers.LayerPointFirst[8]; e != 0 && n < 65536; e = s.ElemNext[e]) {
      n += s.ElemType[e] == tamsu::store::ElemMoldVertex ? 1 : 0;
      if (e == p.layers.LayerPointLast[8]) break;
    }
    return n;
  }
};

void BM_ReplayMoldJournal(benchmark::State& state) {
  MoldJournal d;
  for (auto _ : state) {
    // As the undo rebuilds the layer: emptied, replayed, under one hold of Temp.Mac.
    tamsu::store::TempMacHold tempMac(d.p);
    tamsu::store::DrawLayerElements(d.p, 0);
    tamsu::grading::ReplayLayerMacro(d.p);
    tempMac.End();
  }
  state.counters["mold_vertices"] = d.MoldVertices();
}
BENCHMARK(BM_ReplayMoldJournal)->Unit(benchmark::kMillisecond);

}  // namespace
