// The store's element ids run from -32768 to 32767, 0 meaning none, and go
// round all of it as elements are freed and taken again (every regrade
// does so): a piece whose ids are negative takes every command a piece
// with positive ids takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/translate/tests/translate_fixture.h"

namespace {

using namespace tamsu;
namespace cmd = tamsu::command;
using Step = protamsu::testing::CommandDriver::Step;
constexpr int16_t P = cmd::kStepPoint, S = cmd::kStepString, N = cmd::kStepValue;

struct NegativeIds : translatetest::TranslateFixture {
  // The free list turned until its head has a negative id.
  void TurnFreeList() {
    {
      store::TempMacHold once(p);  // one Temp.Mac write, not one a point
      store::NumberingSuspended numbering(p);
      for (int n = 0; n < 70000 && p.store.FreeListHead > 0; ++n) store::DeletePoint(p, store::AddPoint(p, 1, 0, 0, 0, 0));
    }
    ASSERT_LT(p.store.FreeListHead, 0);
  }
};

TEST_F(NegativeIds, APieceAtNegativeIdsTakesThePieceCommands) {
  const struct {
    const char* verb;
    std::vector<Step> steps;
    std::vector<std::string> input;
  } kCommands[] = {
      {"Grain2Pos", {{P}, {P}, {N}}, {"5,5", "15,15", "1"}},
      {"PcsName1", {{S}, {P}}, {"BACK", "20,10"}},
      {"PcsText", {{S}, {P}}, {"T", "30,10"}},
      {"ShowShrink", {{N}, {N}, {N}}, {"1", "1.02", "0.98"}},
  };
  for (const auto& c : kCommands) {
    SCOPED_TRACE(c.verb);
    Fresh();
    TurnFreeList();
    Build({{"0,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
    Select();
    ASSERT_LT(Last(), 0) << "the piece's header has a negative id";
    ASSERT_EQ(p.store.CurrentObject, Last());
    const size_t before = run.Journal().size();
    run.Define("Tan_" + std::string(c.verb), std::span<const Step>(c.steps.data(), c.steps.size()));
    Answer(c.input);
    EXPECT_GT(run.Journal().size(), before) << "done and journaled";
    EXPECT_EQ(messages, std::vector<int16_t>{});
    cmd::ClearCommand(p);
  }
}

// The part shrink starts at the control point picked, read from the piece's
// own vertex also at negative ids: the control-point list is only a copy
// (here made stale on purpose), which a negative id must not fall back to.
TEST_F(NegativeIds, APartShrinkStartsAtThePickedVertexAtNegativeIds) {
  Fresh();
  TurnFreeList();
  Build({{"0,0", 1}, {"20,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
  Select();
  ASSERT_LT(Last(), 0);
  const std::vector<Step> steps = {{cmd::kStepControlPoint, "Vtx"}, {N}, {N}, {N}};
  run.Define("Tan_ShrinkPartX", std::span<const Step>(steps.data(), steps.size()));
  Answer({"@20,0"});
  const int16_t k = p.command.input.StepElement[0];
  ASSERT_GE(k, 1);
  ASSERT_LT(p.drawing.TempPoints.VertexElement[k], 0);
  p.drawing.TempPoints.X[k] = 30;
  Answer({"2", "1", "1"});
  cmd::ClearCommand(p);
  EXPECT_FLOAT_EQ(p.store.ElemX[Last()], 0);
  EXPECT_FLOAT_EQ(p.store.ElemY[Last()], 60) << "the part right of x = 20 doubled";
  EXPECT_EQ(messages, std::vector<int16_t>{});
}

}  // namespace
