// The point family through its palette: every command's points, the
// rounded direction journaled and replayed, the dependent points, the
// deletions, and the degenerate inputs that make nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cad/drafting/palettes.h"
#include "cad/geomutil/check_rules.h"
#include "cad/drafting/tests/drafting_fixture.h"

namespace tamsu::drafting {
namespace {

using testing::DraftingTest;

// The previews of the entry operations answer as not built yet.
constexpr int16_t kMsgNotBuilt = 135;

struct Xy {
  float x, y;
};

struct PointTest : DraftingTest {
  // Presses the point palette's button and types each input in turn.
  void Run(std::string_view control, std::initializer_list<std::string_view> inputs) {
    const PaletteButton* b = FindButton(PointPalette(), control);
    ASSERT_NE(b, nullptr) << control;
    Press(*b);
    for (std::string_view in : inputs) run.Type(in);
  }
  std::vector<Xy> PointsMade() const {
    std::vector<Xy> out;
    for (int16_t e : Points()) out.push_back({p.store.ElemX[e], p.store.ElemY[e]});
    return out;
  }
  void ClearPoints() {
    for (int16_t e : Points()) store::DeletePoint(p, e);
  }
};

TEST_F(PointTest, EachCommandMakesItsPoints) {
  const struct {
    std::string_view control;
    std::initializer_list<std::string_view> inputs;
    std::vector<Xy> want;
  } kCases[] = {
      {"Absolute", {"3,4"}, {{3, 4}}},
      {"RelXY", {"2", "-1", "3,4"}, {{5, 3}}},
      {"RelXHyp", {"3", "5", "1,1"}, {{4, 5}}},
      {"RelXHyp", {"3", "-5", "1,1"}, {{4, -3}}},
      {"RelYHyp", {"3", "5", "1,1"}, {{5, 4}}},
      {"RelXY1", {"2", "-1", "3,4", "1", "1", "0,0"}, {{5, 3}, {1, 1}}},  // asks all three again
      {"RelXYRect", {"2", "3", "1,1"}, {{3, 1}, {3, 4}, {1, 4}}},
      {"RelAngHyp", {"90", "2", "1,1"}, {{1, 3}}},
      {"RelDeg3Hyp", {"2", "0,0", "10,1"}, {{2 * std::cos(6 * 0.017453292f), 2 * std::sin(6 * 0.017453292f)}}},
      {"RelDeg15Hyp", {"2", "0,0", "10,-1.3"}, {{2, 0}}},  // 352.6 degrees: 0, not 360
      {"Middle", {"0,0", "4,2"}, {{2, 1}}},
      {"Divide", {"4", "0,0", "8,0"}, {{2, 0}, {4, 0}, {6, 0}}},
      {"Divide", {"2.5", "0,0", "5,0"}, {{2, 0}, {4, 0}}},
      {"Divide", {"2.7", "0,0", "2.7,0"}, {{1, 0}, {2, 0}}},
      {"Divide", {"4", "0,0", "8,0", "2", "0,0", "0,4"}, {{2, 0}, {4, 0}, {6, 0}, {0, 2}}},  // repeats from its count
      {"DartAng", {"90", "0,0", "2,0"}, {{0, 2}}},
      {"DartAng", {"90", "0,0", "2,0", "-90", "0,0", "0,2"}, {{0, 2}, {2, 0}}},  // repeats from its angle
      {"DartWid", {"2", "0,0", "0,10"}, {{-10 * std::sin(2 * std::asin(0.1f)), 10 * std::cos(2 * std::asin(0.1f))}}},
      {"DartWid", {"30", "0,0", "3,4"}, {{-3, -4}}},  // a width past twice the leg: the leg mirrored
      {"DartWid", {"2", "1,2", "1,12"}, {{1 - 10 * std::sin(2 * std::asin(0.1f)), 2 + 10 * std::cos(2 * std::asin(0.1f))}}},
      {"DartWid", {"2", "0,0", "0,10", "30", "0,0", "3,4"},  // repeats from its width
       {{-10 * std::sin(2 * std::asin(0.1f)), 10 * std::cos(2 * std::asin(0.1f))}, {-3, -4}}},
      {"ParaDartPt", {"2", "0,0", "1,0", "5,5"}, {{6, 5}, {4, 5}}},
      {"OrthDartPt", {"2", "0,0", "4,0"}, {{4, 1}, {4, -1}}},
      {"AlongLn", {"3", "0,0", "0,1", "2,2"}, {{2, 5}}},
      {"Orthogonal", {"3", "0,0", "1,0", "2,2"}, {{2, 5}}},
      {"OrthogoMid", {"-2", "0,0", "4,0"}, {{2, -2}}},
      {"OrthogoMid", {"-2", "0,0", "4,0", "3", "0,0", "0,4"}, {{2, -2}, {-3, 2}}},  // repeats from its offset
      {"AlongArc", {"1.5707963", "1,0", "0,1", "-1,0", "1,0"}, {{0, 1}}},
      {"AlongArc", {"1", "1,0", "0,1", "-1,0", "0,0"}, {{std::cos(1.0f), std::sin(1.0f)}}},  // at the centre
      {"Shoulder", {"3", "-4", "1,1"}, {{1 + 1.8f, 1 - 2.4f}}},
      {"DepDir", {"0,0", "1,0", "5,5"}, {{5, 5}}},
      {"Dep2Pos", {"0,0", "1,0", "5,5"}, {{5, 5}}},
  };
  for (const auto& c : kCases) {
    ClearPoints();
    messages.clear();
    Run(c.control, c.inputs);
    const std::vector<Xy> got = PointsMade();
    ASSERT_EQ(got.size(), c.want.size()) << c.control;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, c.want[i].x, 1e-4) << c.control << " point " << i;
      EXPECT_NEAR(got[i].y, c.want[i].y, 1e-4) << c.control << " point " << i;
    }
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(), [](int16_t m) { return m != kMsgNotBuilt; }), 0)
        << c.control;
  }
}

TEST_F(PointTest, TheRoundedDirectionIsJournaledAndReplayed) {
  Run("RelDeg3Hyp", {"2", "0,0", "10,1"});
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"-11,6", "0,\"Pt_RelDeg3Hyp\",3,1,1", "3,2", "101,0,0,\"0,0\"",
                                                  "101,10,1,\"10,1\""}));
  // Replayed, the journaled direction holds although P2 -> P3 now points elsewhere.
  ClearPoints();
  p.drafting.MacroParameters[0] = 90;
  p.command.ReplayState = {1, 1};
  auto& r = p.command.record;
  r.CommandPrefix = "Pt";
  r.CommandVerb = "RelDeg3Hyp";
  auto& in = p.command.input;
  in.StepValue[0] = 2;
  in.StepX[1] = in.StepY[1] = 0;
  in.StepX[2] = 10;
  in.StepY[2] = 0;
  const size_t lines = run.Journal().size();
  RunGeoPatCommand(p);
  ASSERT_EQ(PointsMade().size(), 1u);
  EXPECT_NEAR(PointsMade()[0].x, 0, 1e-6);
  EXPECT_NEAR(PointsMade()[0].y, 2, 1e-6);
  EXPECT_EQ(run.Journal().size(), lines);
}

TEST_F(PointTest, DependentPointsFollowTheirTwoPointsInAReplay) {
  auto& r = p.command.record;
  auto& in = p.command.input;
  p.command.ReplayState = {1, 1};
  r.CommandPrefix = "Pt";
  // Recorded: P1 (0,0), P2 (1,0), P3 (2,1). Replayed with P1 (1,1), P2 (1,3).
  in.StepJournalX = {0, 1, 2};
  in.StepJournalY = {0, 0, 1};
  in.StepX = {1, 1, 2};
  in.StepY = {1, 3, 1};
  const struct {
    std::string_view verb;
    Xy want;
  } kCases[] = {
      {"DepDir", {0, 3}},   // turned by 90 degrees about P1, moved
      {"Dep2Pos", {-1, 5}},  // and scaled by 2
      {"Absolute", {1, 1}},
  };
  for (const auto& c : kCases) {
    ClearPoints();
    r.CommandVerb = std::string(c.verb);
    RunGeoPatCommand(p);
    ASSERT_EQ(PointsMade().size(), 1u) << c.verb;
    EXPECT_NEAR(PointsMade()[0].x, c.want.x, 1e-5) << c.verb;
    EXPECT_NEAR(PointsMade()[0].y, c.want.y, 1e-5) << c.verb;
  }
  // Replayed in the recorded size, both give the recorded P3 again.
  in.StepX = {0, 1, 9};
  in.StepY = {0, 0, 9};
  for (std::string_view verb : {"DepDir", "Dep2Pos"}) {
    ClearPoints();
    r.CommandVerb = std::string(verb);
    RunGeoPatCommand(p);
    ASSERT_EQ(PointsMade().size(), 1u) << verb;
    EXPECT_NEAR(PointsMade()[0].x, 2, 1e-6) << verb;
    EXPECT_NEAR(PointsMade()[0].y, 1, 1e-6) << verb;
  }
}

TEST_F(PointTest, DegenerateInputMakesNothingAndIsNotJournaled) {
  auto& r = p.command.record;
  auto& in = p.command.input;
  p.command.ReplayState = {1, 1};  // a graded size can give what the step checks refuse live
  r.CommandPrefix = "Pt";
  const struct {
    std::string_view verb;
    std::array<float, 3> values;
    std::array<Xy, 5> points;
  } kCases[] = {
      {"RelXHyp", {5, 3}, {{{}, {}, {1, 1}}}},   // the hypotenuse shorter than its leg
      {"RelYHyp", {5, -3}, {{{}, {}, {1, 1}}}},
      {"Divide", {0.5f}, {{{}, {0, 0}, {1, 0}}}},  // a count below 1
      {"Divide", {0}, {{{}, {0, 0}, {1, 0}}}},
      {"AlongArc", {1}, {{{}, {0, 0}, {1, 1}, {2, 2}, {3, 0}}}},  // collinear points: no circle
      {"Shoulder", {0, 0}, {{{}, {}, {1, 1}}}},  // no direction
  };
  for (const auto& c : kCases) {
    r.CommandVerb = std::string(c.verb);
    r.CommandDone = 0;
    for (size_t i = 0; i < 3; ++i) in.StepValue[i] = c.values[i];
    for (size_t i = 0; i < 5; ++i) {
      in.StepX[i] = c.points[i].x;
      in.StepY[i] = c.points[i].y;
    }
    RunGeoPatCommand(p);
    EXPECT_EQ(r.CommandDone, 0) << c.verb;
    EXPECT_TRUE(Points().empty()) << c.verb;
  }
}

TEST_F(PointTest, DeletingOnePointOrAllPoints) {
  Run("Absolute", {"1,1"});
  Run("Absolute", {"5,5"});
  Run("Absolute", {"9,9"});
  ASSERT_EQ(Points().size(), 3u);
  Run("DelPt", {});
  run.Click(5, 5);
  ASSERT_EQ(PointsMade().size(), 2u);
  EXPECT_EQ(PointsMade()[1].x, 9);
  // Scratch all: answered No nothing changes; Yes clears the layer's points.
  messageRecorder.answer = 7;
  Run("ScrAllPts", {});
  EXPECT_EQ(Points().size(), 2u);
  messageRecorder.answer = 6;
  Run("ScrAllPts", {});
  EXPECT_TRUE(Points().empty());
  EXPECT_EQ(messages, (std::vector<int16_t>{51, 51}));
  EXPECT_EQ(NewLines().back().rfind("0,\"Pt_ScrAllPts\",0,0,", 0), 0u);
}

TEST_F(PointTest, EveryCheckThePalettesNameIsARegisteredRule) {
  for (auto rows : {PointPalette(), LineCirclePalette(), PatternCirclePalette(), ArcPalette()})
    for (const PaletteButton& b : rows)
      for (const PaletteStep& s : b.steps) EXPECT_TRUE(geomutil::IsKnownCheckRule(s.check)) << b.command << ": " << s.check;
}

}  // namespace
}  // namespace tamsu::drafting
