// Replay of the commands that decide a side or round a value: re-issued with
// MacroParameters as the replay fills them from the journal, each makes the
// element of the live run although its picks would now choose the other
// one, and writes no record.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cad/drafting/tests/drafting_fixture.h"

namespace tamsu::drafting {
namespace {

using testing::DraftingTest;

struct Step {
  float x = 0, y = 0;
  int element = -1;  // index into the case's elements; -1 no pick
};
struct Elem {
  int16_t type;
  float x, y, v;
};

struct ReplaySidesTest : DraftingTest {
  std::vector<int16_t> made;

  // Sets the inputs and runs the command; the last point-list element, or
  // nothing when no element was made.
  bool Issue(std::string_view name, std::array<float, 3> values, std::array<Step, 3> steps, std::array<float, 3>& out) {
    auto& in = p.command.input;
    for (size_t i = 0; i < 3; ++i) {
      in.StepValue[i] = values[i];
      in.StepX[i] = steps[i].x;
      in.StepY[i] = steps[i].y;
      in.StepPickElement[i] = steps[i].element < 0 ? int16_t{0} : made[static_cast<size_t>(steps[i].element)];
    }
    auto& r = p.command.record;
    r.CommandName = std::string(name);
    r.CommandPrefix = r.CommandName.substr(0, r.CommandName.find('_'));
    r.CommandVerb = r.CommandName.substr(r.CommandName.find('_') + 1);
    r.CommandDone = 0;
    const size_t before = Points().size();
    RunGeoPatCommand(p);
    const std::vector<int16_t> pts = Points();
    if (r.CommandDone == 0 || pts.size() != before + 1) return false;
    const int16_t e = pts.back();
    out = {p.store.ElemX[e], p.store.ElemY[e], p.store.ElemValue[e]};
    store::DeletePoint(p, e);
    return true;
  }
};

TEST_F(ReplaySidesTest, TheJournaledSidesHoldAgainstThePicks) {
  const struct {
    std::string_view command;
    std::vector<Elem> elements;
    std::array<float, 3> values;
    std::array<Step, 3> live, moved;  // the live picks, and picks on the other side
  } kCases[] = {
      {"Ln_ItvPara", {{22, 0, 1, 5}}, {10}, {{{}, {3, 6, 0}}}, {{{}, {3, 4, 0}}}},
      {"Ln_AngTan", {{23, 0, 0, 5}}, {0}, {{{}, {0, 5.1f, 0}}}, {{{}, {0, -5.1f, 0}}}},
      {"Ln_PosTan", {{23, 0, 0, 5}}, {}, {{{10, 0}, {0, 5, 0}}}, {{{10, 0}, {0, -5, 0}}}},
      {"Ln_Tan2Cir", {{23, 0, 0, 1}, {23, 4, 0, 1}}, {}, {{{0, 1, 0}, {4, 1, 1}}}, {{{0, -1, 0}, {4, -1, 1}}}},
      {"Cr_CntTan", {{23, 30, 0, 2}}, {}, {{{20, 0}, {28, 0, 0}}}, {{{20, 0}, {32, 0, 0}}}},
      {"Cr_RadPosTan", {{23, 30, 0, 2}}, {5}, {{{}, {20, 0}, {30, 2, 0}}}, {{{}, {20, 0}, {30, -2, 0}}}},
      {"Cr_RadTanLnCr", {{22, 0, 1, 0}, {22, 1, 0, 0}}, {1}, {{{}, {3, 0, 0}, {0, 3, 1}}}, {{{}, {3, 0, 0}, {0, -3, 1}}}},
      {"Pt_RelDeg15Hyp", {}, {2}, {{{}, {0, 0}, {10, 1}}}, {{{}, {0, 0}, {1, 10}}}},
  };
  for (const auto& c : kCases) {
    for (int16_t e : Points()) store::DeletePoint(p, e);
    made.clear();
    for (const Elem& e : c.elements) made.push_back(store::AddPoint(p, e.type, e.x, e.y, e.v, 0));
    std::array<float, 3> live{}, other{}, replayed{};
    ASSERT_TRUE(Issue(c.command, c.values, c.live, live)) << c.command;
    const std::array<int16_t, 3> sides = p.drafting.MacroParameters;
    ASSERT_TRUE(Issue(c.command, c.values, c.moved, other)) << c.command;
    EXPECT_NE(live, other) << c.command;  // the picks alone choose the other element

    p.command.ReplayState = {1, 1};
    p.drafting.MacroParameters = sides;
    const size_t lines = run.Journal().size();
    ASSERT_TRUE(Issue(c.command, c.values, c.moved, replayed)) << c.command;
    EXPECT_EQ(replayed, live) << c.command;
    EXPECT_EQ(run.Journal().size(), lines) << c.command;
    p.command.ReplayState = {0, 0};
  }
}

}  // namespace
}  // namespace tamsu::drafting
