// The undo counters across grading's layer switches.
#include <gtest/gtest.h>

#include "cad/grading/grading.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "testing/program_fixture.h"

namespace {

struct UndoCounters : protamsu::testing::ProgramFixture {};

TEST_F(UndoCounters, ALayerSwitchClearsThemAndTheRestoreBringsBackTheThreeKept) {
  UseOwnTools();
  tamsu::store::ResetElementStore(p, 0);
  auto& g = p.grading;
  g.UndoTarget = 12;
  g.RetrieveBase = 9;
  g.RetrieveAvailable = 1;
  g.RedoDepth = 2;
  g.RedoOldest = 1;
  g.RedoButtonEnabled = true;
  tamsu::grading::SaveRestoreUndoCounters(p, 0);
  tamsu::store::SwitchLayer(p, 8, 1);
  EXPECT_EQ(g.UndoTarget, 0);
  EXPECT_EQ(g.RetrieveBase, 0);
  EXPECT_EQ(g.RetrieveAvailable, 0);
  EXPECT_EQ(g.RedoDepth, 0);
  EXPECT_EQ(g.RedoOldest, 0);
  EXPECT_FALSE(g.RedoButtonEnabled);
  tamsu::grading::SaveRestoreUndoCounters(p, 1);
  EXPECT_EQ(g.UndoTarget, 12);
  EXPECT_EQ(g.RetrieveBase, 9);
  EXPECT_EQ(g.RetrieveAvailable, 1);
  EXPECT_EQ(g.RedoDepth, 0) << "the redo ring belongs to the layer that was left";
}

}  // namespace
