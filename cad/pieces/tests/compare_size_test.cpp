// The compare-size view: the store switched to the compare size with the
// current piece and back, and nothing during a replay or without a
// compare size of its own.
#include "cad/pieces/compare_size.h"

#include <gtest/gtest.h>

#include "cad/geomutil/tests/pick_fixture.h"
#include "cad/command/command.h"
#include "cad/drafting/curve_window.h"
#include "cad/program.h"
#include "cad/store/size_cache.h"

namespace {

using tamsu::pieces::MoveCompareSizePoint;
using tamsu::pieces::SwitchCompareSize;

struct CompareSizeTest : geomutiltest::PickFixture {
  int16_t a = 0;
  void SetUp() override {
    PickFixture::SetUp();
    tamsu::command::SelectLayer(p, 8, 0);
    p.store.NumberingLayer = 8;
    a = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    auto& t = p.sizeTable;
    t.SizeCount = 3;
    t.BaseSize = 1;
    // Size 2 holds the same drawing; size 3 holds none.
    t.CurrentSize = 2;
    tamsu::store::SwapSizeGeometry(p, 1);
    t.CurrentSize = 1;
    tamsu::store::SwapSizeGeometry(p, 1);
    p.store.CurrentObject = a;
  }
};

TEST_F(CompareSizeTest, MovesSwitchToTheCompareSizeAndBack) {
  p.sizeTable.CompareSize = 2;
  int16_t which = 1;
  MoveCompareSizePoint(p, which);
  EXPECT_EQ(which, 1);
  EXPECT_EQ(p.sizeTable.CurrentSize, 2);
  EXPECT_EQ(p.pieces.CompareSizeShown, 1);
  EXPECT_NE(p.store.CurrentObject, 0);
  EXPECT_EQ(p.pieces.CompareView.SavedObject, a);
  EXPECT_EQ(p.drawing.TempPoints.Count, 5);

  which = -1;  // back to the base for a moment, then on again
  MoveCompareSizePoint(p, which);
  EXPECT_EQ(p.sizeTable.CurrentSize, 1);
  which = 1;
  MoveCompareSizePoint(p, which);
  EXPECT_EQ(p.sizeTable.CurrentSize, 2);

  which = 0;
  MoveCompareSizePoint(p, which);
  EXPECT_EQ(p.sizeTable.CurrentSize, 1);
  EXPECT_EQ(p.pieces.CompareSizeShown, 0);
  EXPECT_EQ(p.store.CurrentObject, a);
  EXPECT_EQ(p.pieces.CompareView.SavedObject, 0);

  which = 1;
  SwitchCompareSize(p, which);
  EXPECT_EQ(p.sizeTable.CurrentSize, 2);
  EXPECT_EQ(p.pieces.CompareSizeShown, 1);
  which = 0;
  SwitchCompareSize(p, which);
  EXPECT_EQ(p.sizeTable.CurrentSize, 1);
  EXPECT_EQ(p.pieces.CompareSizeShown, 0);
}

// A compare size below the base is a compare size all the same.
TEST_F(CompareSizeTest, ACompareSizeBelowTheBaseIsShown) {
  auto& t = p.sizeTable;
  t.CurrentSize = t.BaseSize = 2;
  t.CompareSize = 1;
  int16_t which = 1;
  MoveCompareSizePoint(p, which);
  EXPECT_EQ(which, 1);
  EXPECT_EQ(t.CurrentSize, 1);
  EXPECT_EQ(p.pieces.CompareSizeShown, 1);
  EXPECT_NE(p.store.CurrentObject, 0);
}

// The base size shown alone gives way to the compare size's whole drawing.
TEST_F(CompareSizeTest, TheBaseShownAloneGivesWayToTheCompareSize) {
  p.sizeTable.CompareSize = 2;
  p.shell.ShownGradedSize = 1;
  int16_t which = 1;
  MoveCompareSizePoint(p, which);
  EXPECT_EQ(p.sizeTable.CurrentSize, 2);
  EXPECT_EQ(p.pieces.CompareSizeShown, 1);
  EXPECT_EQ(p.shell.ShownGradedSize, 0);
  EXPECT_NE(p.store.CurrentObject, 0);
}

// Back to the base while the base is shown: the piece stays selected.
TEST_F(CompareSizeTest, BackToTheBaseWhenItIsShownKeepsThePiece) {
  p.sizeTable.CompareSize = 2;
  int16_t which = 0;
  MoveCompareSizePoint(p, which);
  EXPECT_EQ(p.sizeTable.CurrentSize, 1);
  EXPECT_EQ(p.store.CurrentObject, a);
  EXPECT_EQ(p.pieces.CompareSizeShown, 0);
}

TEST_F(CompareSizeTest, APieceMissingInTheCompareSizeStaysAtTheBase) {
  p.sizeTable.CompareSize = 3;
  int16_t which = 1;
  MoveCompareSizePoint(p, which);
  EXPECT_EQ(which, 0);
  EXPECT_EQ(p.sizeTable.CurrentSize, 1);
  EXPECT_EQ(p.store.CurrentObject, a);
  EXPECT_EQ(p.pieces.CompareSizeShown, 0);
}

TEST_F(CompareSizeTest, NothingWithoutACompareSizeOrDuringAReplay) {
  const struct {
    int16_t compare, replay;
  } kCases[] = {{0, 0}, {1, 0}, {2, 1}};
  for (const auto& c : kCases) {
    p.sizeTable.CompareSize = c.compare;
    p.command.ReplayState[0] = c.replay;
    int16_t which = 1;
    MoveCompareSizePoint(p, which);
    SwitchCompareSize(p, which);
    EXPECT_EQ(p.sizeTable.CurrentSize, 1) << c.compare;
    EXPECT_EQ(p.pieces.CompareSizeShown, 0);
    EXPECT_EQ(which, 1);
  }
}

}  // namespace

namespace {

TEST_F(CompareSizeTest, TheEntryOperationShowsTheCompareSizeUntilTheCommandIsCleared) {
  tamsu::pieces::RegisterCompareSizeOps(p);
  p.sizeTable.CompareSize = 2;
  const auto slot = static_cast<size_t>(-55 - tamsu::command::kStepOpLowest);
  ASSERT_NE(p.command.stepOps.ops[slot], nullptr);
  p.command.stepOps.ops[slot](p, -55);
  EXPECT_EQ(p.sizeTable.CurrentSize, 2);
  EXPECT_EQ(p.pieces.CompareSizeShown, 1) << "shown, as a switch to it marks it";
  p.command.stepOps.undo[slot](p, -55);
  EXPECT_EQ(p.sizeTable.CurrentSize, 1);
  EXPECT_EQ(p.store.CurrentObject, a);
}

// A command whose step switched the compare size on, cleared, leaves the
// base size shown, whichever of the connection or compare steps it had.
TEST_F(CompareSizeTest, AClearedCommandLeavesTheBaseSizeShown) {
  tamsu::pieces::RegisterCompareSizeOps(p);
  p.sizeTable.CompareSize = 2;
  for (int16_t code : {-62, -128, -127, -27, -26}) {
    int16_t which = 1;
    SwitchCompareSize(p, which);
    ASSERT_EQ(p.pieces.CompareSizeShown, 1) << code;
    auto& r = p.command.record;
    r.CommandName = "Dat_ModifyUsCoConn";
    r.StepCount = 1;
    r.CurrentStep = 1;
    r.StepOps[0] = code;
    tamsu::command::ClearCommand(p);
    EXPECT_EQ(p.pieces.CompareSizeShown, 0) << code;
    EXPECT_EQ(p.sizeTable.CurrentSize, 1) << code;
  }
}

// A curve creation given up, with the compare size shown and no step of its
// own to undo (the curve window's "Clear Curve" cleared it), leaves the base
// size shown.
TEST_F(CompareSizeTest, AGivenUpCurveCreationLeavesTheBaseSizeShown) {
  tamsu::pieces::RegisterCompareSizeOps(p);
  p.sizeTable.CompareSize = 2;
  int16_t which = 1;
  SwitchCompareSize(p, which);
  ASSERT_EQ(p.pieces.CompareSizeShown, 1);
  p.command.record = {};
  p.command.BusyMode = tamsu::command::kBusyCurveCreation;
  tamsu::command::CancelCommand(p);
  EXPECT_EQ(p.command.BusyMode, tamsu::command::kBusyNone);
  EXPECT_EQ(p.pieces.CompareSizeShown, 0);
  EXPECT_EQ(p.sizeTable.CurrentSize, 1);
  EXPECT_EQ(p.store.CurrentObject, a);
}

// The same given up through the curve window: "Clear Curve", Escape (which
// only clears the step), then "Finish (Exit)" with no curve to resume.
TEST_F(CompareSizeTest, FinishingTheCurveWindowWithNoCurveLeavesTheBaseSizeShown) {
  tamsu::pieces::RegisterCompareSizeOps(p);
  p.sizeTable.CompareSize = 2;
  int16_t which = 1;
  SwitchCompareSize(p, which);
  ASSERT_EQ(p.pieces.CompareSizeShown, 1);
  p.command.BusyMode = tamsu::command::kBusyCurveCreation;
  p.drafting.PendingCurveCommand = "Dat_ModifyUsCoConn";
  p.work.Chain.Count = 0;
  tamsu::command::ClearCommand(p);
  tamsu::drafting::ResumeCurveCommand(p);
  EXPECT_EQ(p.command.BusyMode, tamsu::command::kBusyNone);
  EXPECT_EQ(p.command.record.CommandName, "") << "nothing resumed";
  EXPECT_EQ(p.pieces.CompareSizeShown, 0);
  EXPECT_EQ(p.sizeTable.CurrentSize, 1);
  EXPECT_EQ(p.store.CurrentObject, a);
}

}  // namespace
