// Entry operations -62 and -61 release the current piece: nothing without
// one; with one it is drawn unselected and left, its control points
// dropped, and "UsPat=0" is journaled only on a journaled layer.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "cad/command/command.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/pieces/piece_commands.h"
#include "cad/store/chains.h"
#include "cad/store/layers.h"
#include "cad/pieces/tests/piece_builder.h"
#include "platform/paths.h"

namespace {

using namespace tamsu;

struct ReleaseTest : piecetest::PieceTest {
  void SetUp() override {
    PieceTest::SetUp();
    pieces::RegisterPieceCommands(p);
  }
  void Op(int16_t code) {
    auto& r = p.command.record;
    r.StepCount = 1;
    r.CurrentStep = 1;
    r.StepOps[0] = code;
    command::RunStepOperation(p);
  }
  std::string Journal(int16_t layer) const {
    std::ifstream f(platform::HostPath(store::LayerMacroFile(layer)), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
};

TEST_F(ReleaseTest, TheCurrentPieceIsReleasedAndJournaledOnlyOnAJournaledLayer) {
  for (int16_t layer : {int16_t{1}, int16_t{8}}) {
    for (int16_t code : {int16_t{-62}, int16_t{-61}}) {
      SCOPED_TRACE(testing::Message() << "layer " << layer << " code " << code);
      store::ResetElementStore(p, 0);
      command::SelectLayer(p, layer, 0);
      p.command.MacroLayer = layer;
      const std::string before = Journal(layer);
      Op(code);  // no current piece: nothing at all
      EXPECT_EQ(Journal(layer), before);

      const int16_t h = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
      p.store.CurrentObject = h;
      store::LoadCurveToTempPoints(p, h);
      ASSERT_GT(p.drawing.TempPoints.Count, 0);
      p.store.InsertAnchors[1] = h;
      const std::string loaded = Journal(layer);  // the load journals its section count
      Op(code);
      EXPECT_EQ(p.store.CurrentObject, 0);
      EXPECT_EQ(p.store.InsertAnchors[1], 0);
      EXPECT_EQ(p.drawing.TempPoints.Count, 0);
      const std::string added = Journal(layer).substr(loaded.size());
      EXPECT_EQ(added, layer > 6 ? "0,\"UsPat=0\",0,0,0\r\n" : "");
    }
  }
}

}  // namespace
