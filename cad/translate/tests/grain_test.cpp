// The grain verbs: the direction from two points or a typed angle with its
// arrow heads, laid across the piece and cut back; the scope of a typed
// angle; moved and snapped grain lines; -65 before the command; the replay
// making the same.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cad/translate/tests/translate_fixture.h"

namespace {

using namespace tamsu;
namespace cmd = tamsu::command;
constexpr int16_t P = cmd::kStepPoint, N = cmd::kStepValue;

struct Grain : translatetest::TranslateFixture {
  int16_t h = 0;
  void Rectangle() {
    Build({{"0,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
    Select();
    h = Last();
  }
  void Run(const std::string& verb, std::initializer_list<protamsu::testing::CommandDriver::Step> steps,
           const std::vector<std::string>& input) {
    run.Define("Tan_" + verb, steps);
    Answer(input);
  }
  std::vector<float> Line(int16_t o) const {
    const store::ElementStore& s = p.store;
    const int16_t g2 = Service(o, 2), g3 = s.ElemNext[g2];
    return {s.ElemX[g2], s.ElemY[g2], s.ElemX[g3], s.ElemY[g3], s.ElemValue[g2]};
  }
};

TEST_F(Grain, TwoPointsGiveTheDirectionAndTheHeads) {
  Rectangle();
  p.translate.ShowGrain = 0;
  p.translate.DoubleGrainFlag = -1;
  Run("Grain2Pos", {{P}, {P}, {N}}, {"5,5", "5,15", "1"});
  const std::vector<float> g = Line(h);
  EXPECT_NEAR(g[4], -270, 1e-4) << "90 with two heads";
  EXPECT_NEAR(g[0], 20, 1e-3);
  EXPECT_NEAR(std::fabs(g[3] - g[1]), 20, 1e-3) << "30 across, a sixth off each end";
  EXPECT_EQ(p.translate.ShowGrain, 1);
  const std::vector<std::string> j = run.Journal();
  EXPECT_EQ(j[j.size() - 5], "-65,-1");
  cmd::ClearCommand(p);
  p.translate.DoubleGrainFlag = 1;
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live) << "the journaled heads come back";
}

TEST_F(Grain, ATypedAngleForOneOrEveryPiece) {
  Rectangle();
  p.translate.DoubleGrainFlag = 1;
  Run("GrainAng1", {{N}, {N}, {N}}, {"1", "-30", "0"});
  EXPECT_NEAR(Line(h)[4], 330, 1e-3);
  cmd::ClearCommand(p);
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  // Scope 2: only pieces without a grain line get one.
  Build({{"100,0", 1}, {"140,0", 1}, {"140,30", 1}, {"100,30", 1}});
  const int16_t second = Last();
  {
    // The drawing laid it a grain line: take it away.
    const int16_t g2 = Service(second, 2);
    p.store.ElemX[p.store.ElemNext[g2]] = p.store.ElemX[g2], p.store.ElemY[p.store.ElemNext[g2]] = p.store.ElemY[g2];
  }
  const std::vector<float> first = Line(h);
  Run("GrainAng1", {{N}, {N}, {N}}, {"2", "0", "2"});
  EXPECT_EQ(Line(h), first);
  EXPECT_NEAR(Line(second)[4], 0, 1e-4);
  EXPECT_NEAR(std::fabs(Line(second)[2] - Line(second)[0]), 20, 1e-3) << "40 across, a quarter off each end";
}

TEST_F(Grain, MovedAndSnappedLines) {
  Rectangle();
  Run("Grain2Pos", {{P}, {P}, {N}}, {"0,0", "10,0", "2"});
  const std::vector<float> g = Line(h);
  Run("MoveGrain", {{P}, {P}, {N}}, {"0,0", "0,5", "3"});
  EXPECT_NEAR(Line(h)[1], g[1] + 5, 1e-4);
  EXPECT_NEAR(Line(h)[0], g[0], 1e-4) << "choice 3 keeps the length";
  Run("SnapGrain", {{N}, {P}, {N}}, {"1", "20,10", "0"});
  EXPECT_NEAR(Line(h)[1], 10, 1e-4);
  // Laid again from outline to outline, the head where the direction points.
  EXPECT_NEAR(Line(h)[0], 40, 1e-3);
  EXPECT_NEAR(Line(h)[2], 0, 1e-3);
  cmd::ClearCommand(p);
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
}

}  // namespace

namespace {

using namespace tamsu;
namespace cmd = tamsu::command;

struct LineAcross : Grain {
  std::vector<std::pair<float, float>> OutlineOf(int16_t o) const {
    std::vector<std::pair<float, float>> out;
    for (const V& v : Vertices(o))
      if (v.type == store::ElemOutlineVertex) out.emplace_back(std::round(v.x * 1000) / 1000, std::round(v.y * 1000) / 1000);
    return out;
  }
};

TEST_F(LineAcross, LinePcsVtxMarksBothEnds) {
  Rectangle();
  run.Define("Tan_LinePcsVtx", {{cmd::kStepPoint}, {cmd::kStepPoint, "", "Not Same Prev. 1Pt", 21}});
  Answer({"20,-10", "20,40"});
  EXPECT_EQ(OutlineOf(h), (std::vector<std::pair<float, float>>{{0, 0}, {20, 0}, {40, 0}, {40, 30}, {20, 30}, {0, 30}, {0, 0}}));
  int marks = 0;
  for (const V& v : Vertices(h)) marks += v.value == 2 && (v.x == 20) ? 1 : 0;
  EXPECT_EQ(marks, 2);
  cmd::ClearCommand(p);
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
}

TEST_F(LineAcross, MirrorPartPcsTurnsThePartOfThePickedPoint) {
  Rectangle();
  run.Define("Tan_MirrorPartPcs", {{cmd::kStepPoint},
                                   {cmd::kStepPoint, "", "Not Same Prev. 1Pt", 21},
                                   {cmd::kStepControlPoint, "", "", 77}});
  Answer({"20,-10", "20,40", "@40,0"});
  EXPECT_EQ(OutlineOf(h), (std::vector<std::pair<float, float>>{{0, 0}, {20, 0}, {0, 0}, {0, 30}, {20, 30}, {0, 30}, {0, 0}}));
  cmd::ClearCommand(p);
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
}

}  // namespace
