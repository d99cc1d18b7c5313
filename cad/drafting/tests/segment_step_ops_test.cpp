// The entry operations of the segment copies and the easy segment and curve
// edits: the selections and chains they leave for the next step.
#include <gtest/gtest.h>

#include <vector>

#include "cad/command/stepops/step_ops.h"
#include "cad/drafting/tests/drafting_fixture.h"

namespace tamsu::drafting {
namespace {

using testing::DraftingTest;

struct StepOpTest : DraftingTest {
  // Runs the operation `code` as the entry of step `step` of a command.
  void RunOp(int16_t code, int16_t step = 2) {
    auto& r = p.command.record;
    r.StepCount = 3;
    r.CurrentStep = step;
    r.StepOps[static_cast<size_t>(step - 1)] = code;
    command::RunStepOperation(p);
  }
  int16_t Easy(int16_t type, float x, float y, float value) { return store::AddPoint(p, type, x, y, value, 0); }
  std::vector<int16_t> PickList() const {
    std::vector<int16_t> out;
    for (int16_t e : p.command.rubber.CurvePickElement) {
      out.push_back(e);
      if (e == 0) break;
    }
    return out;
  }
};

TEST_F(StepOpTest, SegmentsMeetingAtThePoint) {
  const int16_t a = Easy(store::ElemEasySegmentVertex, 0, 0, 0);
  const int16_t b = Easy(store::ElemEasySegmentVertex, 10, 0, 1);
  Easy(store::ElemEasySegmentVertex, 10, 10, 1);
  auto& in = p.command.input;
  in.StepX[0] = 10, in.StepY[0] = 0;
  RunOp(93);
  EXPECT_EQ(PickList(), (std::vector<int16_t>{a, b, 0}));
  in.StepX[0] = 5;
  RunOp(93);
  EXPECT_EQ(PickList(), (std::vector<int16_t>{0}));
  // Thirty lone segments ending at one point: 23 are listed, then the 0.
  for (int i = 0; i < 30; ++i) {
    Easy(store::ElemEasySegmentVertex, static_cast<float>(i), 50, 0);
    Easy(store::ElemEasySegmentVertex, 100, 100, 1);
  }
  in.StepX[0] = 100, in.StepY[0] = 100;
  RunOp(93);
  const std::vector<int16_t> list = PickList();
  ASSERT_EQ(list.size(), 24u);
  EXPECT_EQ(list.back(), 0);
  EXPECT_TRUE(messages.empty());
}

TEST_F(StepOpTest, CurveChainsForTheNextStep) {
  const int16_t first = Easy(store::ElemEasyCurveVertex, 0, 0, 0);
  const int16_t second = Easy(store::ElemEasyCurveVertex, 10, 0, 2);
  Easy(store::ElemEasyCurveVertex, 20, 5, 2);
  Easy(store::ElemEasyCurveVertex, 30, 0, 2);
  (void)first;
  const store::ChainBuffer& c = p.work.Chain;
  p.command.input.StepPickElement[0] = second;
  RunOp(94);
  ASSERT_EQ(c.Count, 5);
  EXPECT_EQ(c.ChainPickPosition, 2);
  const float wantX[] = {0, 10, 20, 20, 30};
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(c.X[i], wantX[i - 1]) << i;
  EXPECT_EQ(c.SectionEnd[3], 0);
  EXPECT_EQ(c.Fixed[3], 0);
  EXPECT_EQ(c.Fixed[5], 1);
  EXPECT_EQ(c.SectionEnd[1] + c.Fixed[1], 2) << "the entries before the opened one keep their flags";

  // The picked curve as it stands, no entry opened.
  p.command.input.StepPickElement[0] = second;
  RunOp(95);
  ASSERT_EQ(c.Count, 4);
  const float loadedX[] = {0, 10, 20, 30};
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(c.X[i], loadedX[i - 1]) << i;

  p.command.input.StepPickElement[0] = second;
  RunOp(96);
  ASSERT_EQ(c.Count, 4);
  EXPECT_EQ(c.Fixed[2], 1);
  EXPECT_EQ(c.OldX[3], 20);

  auto& in = p.command.input;
  in.StepX[0] = 1, in.StepY[0] = 2, in.StepX[1] = 7, in.StepY[1] = 8;
  RunOp(99, 3);
  ASSERT_EQ(c.Count, 3);
  EXPECT_EQ(c.X[1], 1);
  EXPECT_EQ(c.Y[1], 2);
  EXPECT_EQ(c.X[3], 7);
  EXPECT_EQ(c.Y[3], 8);
  EXPECT_EQ(c.X[2], 10) << "the middle entry keeps its position";
  EXPECT_EQ(c.SectionEnd[2], 0);
  EXPECT_EQ(c.Fixed[1] + c.Fixed[3], 2);
}

TEST_F(StepOpTest, TheEndsOfThePickedSegmentBecomeTheSelection) {
  float v = 0;
  const int16_t a = store::AddObjectVertex(p, store::ElemOutlineVertex, 0, 0, v = 0, 0);
  const int16_t b = store::AddObjectVertex(p, store::ElemOutlineVertex, 10, 0, v = 1, 0);
  const int16_t c = store::AddObjectVertex(p, store::ElemOutlineVertex, 20, 0, v = 1, 0);
  const int16_t h = p.store.CurrentObject;
  auto& in = p.command.input;
  in.StepPickObject[0] = h;
  in.StepPickElement[0] = a;
  RunOp(-10);
  const workspace::WorkspaceSelection& w = p.workspace.Selection;
  ASSERT_EQ(w.SelCount, 2);
  EXPECT_EQ(w.SelNode[1], a);
  EXPECT_EQ(w.SelNode[2], b);
  EXPECT_EQ(w.SelOwner[2], h);
  in.StepPickElement[0] = b;
  RunOp(-11);
  ASSERT_EQ(w.SelCount, 2);
  EXPECT_EQ(w.SelNode[1], a);
  EXPECT_EQ(w.SelNode[2], c);
  in.StepPickElement[0] = c;
  in.StepPickElement[1] = b;
  RunOp(-12, 3);
  ASSERT_EQ(w.SelCount, 2);
  EXPECT_EQ(w.SelNode[1], b);
  EXPECT_EQ(w.SelNode[2], c);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace tamsu::drafting
