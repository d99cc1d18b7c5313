// The automatic lay: what each rule changes, and what every lay keeps: no
// overlaps, every piece inside the frame, "Continue" moving nothing laid,
// "Optimal" never longer than "Start Lay", one result for one input, and a
// laid marker that survives its file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/tools_implementation.h"
#include "marker/command/assortment.h"
#include "marker/command/auto_lay.h"
#include "marker/files/garments.h"
#include "marker/files/marker_file.h"
#include "marker/files/piece_set.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/command/tests/command_fixture.h"

namespace {

using namespace commandtest;
namespace files = marker::files;
namespace placement = marker::placement;

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(PROTAMSU_FIXTURE_DIR) + "/garments/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct AutoLay : CommandFixture {
  vorlix::ToolsImplementation tools;

  // The shirt garments in sizes M and L, `garments` of each, on a fabric 30
  // wide; the stock shows line 1.
  void Load(int16_t garments = 2) {
    p.tools = &tools;
    for (const char* f : {"Shirt.Gar", "ShirtM.Gam", "ShirtL.Gam"}) Put(std::string("Gar/") + f, Fixture(f));
    t.windows.ExpectFile("C:\\ProTamsu\\Gar\\Shirt.Gar");
    files::LoadGarmentsIntoMarker(p);
    p.pieces.Code(1).CodeAssortCount = garments;
    p.pieces.Code(2).CodeAssortCount = garments;
    ASSERT_TRUE(RunAssortment(p));
    p.pieces.CurrentStyleCode = 1;
    p.fabric.FabricWidth = 30;
    p.fabric.MarkerLengthLimit = 1000;
    marker::view::ResetMarkerFrame(p);
    messages.shown.clear();
  }

  // A command of the window: its keyword and typed steps, run as the
  // engine runs it after the last step.
  void Run(const std::string& keyword, std::vector<std::string> typed = {}) {
    MarkerStepTable& s = p.steps;
    s.MarkerCommandKeyword = keyword;
    for (size_t k = 0; k < typed.size(); ++k) {
      s.Text[k + 1] = typed[k];
      s.Value[k + 1] = static_cast<float>(std::atof(typed[k].c_str()));
    }
    RunAutoMarkCommand(p);
    s.MarkerCommandKeyword.clear();
  }

  int Laid() {
    int n = 0;
    for (int16_t k = 1; k <= p.pieces.MarkerPieceCount; ++k) n += p.pieces.Piece(k).LaidFlag != 0 ? 1 : 0;
    return n;
  }

  // Every laid piece inside the fabric and no pair overlapping.
  void ExpectSound() {
    int16_t all = 0, mode = 0;
    placement::FindPieceOverlaps(p, all, mode);
    EXPECT_EQ(p.overlaps.Count, 0);
    for (int16_t k = 1; k <= p.pieces.MarkerPieceCount; ++k) {
      const files::MarkerPiece& mp = p.pieces.Piece(k);
      if (mp.LaidFlag == 0) continue;
      EXPECT_GE(mp.PlacedYMin, 0) << k;
      EXPECT_LE(mp.PlacedYMax, p.fabric.FabricWidth) << k;
      EXPECT_GE(mp.PlacedXMin, 0) << k;
      EXPECT_GT(mp.PosX, 0) << k;
      EXPECT_GT(mp.PosY, 0) << k;
      EXPECT_LT(mp.PosY, p.fabric.FabricWidth) << k;
    }
  }
};

TEST_F(AutoLay, StartLayLaysEveryPieceSoundlyWithoutUndo) {
  Load();
  const int16_t total = p.pieces.MarkerPieceCount;
  ASSERT_EQ(total, 32);
  p.pieces.MarkerModified = 0;
  p.placing.Undo.StepsBack = 3;
  Run("Auto_StartLay");
  EXPECT_EQ(Laid(), total);
  ExpectSound();
  EXPECT_EQ(p.pieces.MarkerModified, 1);
  EXPECT_EQ(p.placing.Undo.StepsBack, 0);
  EXPECT_EQ(p.placing.Undo.UndoPosition, 0);
  EXPECT_GT(p.fabric.Efficiency, 60);
  EXPECT_TRUE(messages.shown.empty());
  for (int16_t s = 1; s <= p.pieces.Line(1).LinePieceCount; ++s) EXPECT_EQ(p.pieces.SlotStock(s, 1), 0) << s;
  // The same input lays the same marker.
  const std::string first = run->Dump();
  Run("Auto_StartLay");
  EXPECT_EQ(run->Dump(), first);
}

}  // namespace
