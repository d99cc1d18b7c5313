// The control-point drags driven through the modify and piece palettes on a
// journaled layer: the chain is loaded when the placing step becomes
// current, its dragged entry is the picked point, the preview draws and
// erases to the same pixels, and the command still replays to the same
// store.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/preview/rubber_band.h"
#include "cad/pieces/modify_form.h"
#include "cad/pieces/piece_form.h"
#include "cad/pieces/piece_modify.h"
#include "cad/pieces/piece_marks.h"
#include "cad/pieces/piece_commands.h"
#include "cad/pieces/tests/journaled_piece_test.h"
#include "cad/store/element_store.h"

namespace {

using namespace tamsu;
using command::kStepElementPair, command::kStepPoint;

struct ChainPaletteTest : piecetest::JournaledPieceTest {
  void SetUp() override {
    JournaledPieceTest::SetUp();
    pieces::RegisterModifyCommands(p);
    pieces::RegisterModifyPalette(p);
    pieces::RegisterPiecePalette(p);
  }
  void ClickControl(int16_t k) { run.Click(p.drawing.TempPoints.X[k], p.drawing.TempPoints.Y[k]); }
  std::vector<uint32_t> Raster() const { return {canvas.Pixels(), canvas.Pixels() + 800 * 400}; }
  // The preview at (x, y) drawn and erased again leaves the drawing as it was.
  void ExpectPreviewLeavesNoTrace(float x, float y) {
    const std::vector<uint32_t> before = Raster();
    command::OnMouseMove(p, x, y);
    EXPECT_NE(Raster(), before) << "the drag is shown";
    command::EraseRubberBand(p);
    EXPECT_EQ(Raster(), before);
  }
  void ExpectReplayGivesTheSame() {
    command::CancelCommand(p);
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
    EXPECT_EQ(o.again, o.live);
    EXPECT_EQ(o.journalAfter, o.journalBefore);
  }
  // The chain entry the figure moves stands on temporary point k.
  void ExpectDraggedAt(int step, int16_t k) {
    const int16_t e = p.command.input.StepElement[static_cast<size_t>(step - 1)];
    const auto& c = p.work.Chain;
    ASSERT_TRUE(e >= 1 && e <= c.Count) << e;
    EXPECT_EQ(c.X[e], p.drawing.TempPoints.X[k]);
    EXPECT_EQ(c.Y[e], p.drawing.TempPoints.Y[k]);
  }
};

struct DragCase {
  const char* control;
  std::vector<std::string> before;  // "#k" control point k, else typed
  int dragStep;
  int16_t dragged;  // 0: a new point, between its neighbours
};

struct ModifyDragTest : ChainPaletteTest, ::testing::WithParamInterface<DragCase> {};

TEST_P(ModifyDragTest, TheChainIsLoadedAtThePlacingStepAndTheCommandReplays) {
  const DragCase& c = GetParam();
  TypeControlPoints({{"0,0", 1}, {"100,0", 1}, {"100,100", 1}, {"0,100", 1}});
  FinishPiece();
  Select();
  messages.clear();
  pieces::PressModifyButton(p, c.control);
  for (const std::string& in : c.before) {
    if (in[0] == '#') ClickControl(static_cast<int16_t>(std::stoi(in.substr(1))));
    else run.Type(in);
  }
  ASSERT_EQ(p.command.record.CurrentStep, static_cast<int16_t>(c.before.size() + 1));
  EXPECT_GT(p.work.Chain.Count, 1);
  if (c.dragged != 0) ExpectDraggedAt(c.dragStep, c.dragged);
  EXPECT_TRUE(messages.empty()) << "no operation is missing";
  ExpectPreviewLeavesNoTrace(60, 40);
  run.Type("60,40");
  EXPECT_EQ(p.command.record.CommandDone, 1);
  ExpectReplayGivesTheSame();
}

INSTANTIATE_TEST_SUITE_P(ModifyPalette, ModifyDragTest,
                         ::testing::Values(DragCase{"MovePt", {"#3"}, 2, 3},
                                           DragCase{"DirectMove", {"0,0", "1,1", "#2"}, 4, 2},
                                           DragCase{"MovePts", {"#2", "#4", "#3"}, 12, 3},
                                           DragCase{"DirectMoves", {"0,0", "0,1", "#2", "#4", "#3"}, 12, 3},
                                           DragCase{"IsrCtrlPt", {"#2", "#3"}, 4, 0}),
                         [](const ::testing::TestParamInfo<DragCase>& i) { return std::string(i.param.control); });

TEST_F(ChainPaletteTest, APieceUnderConstructionDragsItsOpenOutline) {
  pieces::PressPieceFormButton(p, "CtrlPt");
  for (const char* xy : {"0,0", "100,0", "100,100", "0,100"}) {
    p.shell.PickShift = 1;  // a corner
    run.Type(xy);
  }
  ASSERT_EQ(p.command.BusyMode, command::kBusyPieceConstruction);
  const int16_t count = p.drawing.TempPoints.Count;
  pieces::PressPieceFormButton(p, "MovePt");
  ClickControl(1);
  EXPECT_TRUE(messages.empty());
  ExpectDraggedAt(2, 1);
  EXPECT_EQ(p.work.Chain.Count, 3) << "the last point, the first and the second";
  EXPECT_EQ(p.drawing.TempPoints.Count, count) << "the list stays open";
  ExpectPreviewLeavesNoTrace(-10, -10);
}

}  // namespace
