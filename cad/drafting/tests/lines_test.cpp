// The construction lines through the line buttons of LnCrFrm: every
// command's lines, the sides journaled and replayed, the tangents with no
// solution, the measured angle and the deletions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cad/drafting/lines.h"
#include "cad/drafting/palettes.h"
#include "cad/drafting/tests/drafting_fixture.h"
#include "cad/geomutil/view_scale.h"

namespace tamsu::drafting {
namespace {

using testing::DraftingTest;

struct Abc {
  float a, b, c;
};
struct Xy {
  float x, y;
};
float h() { return std::sqrt(0.5f); }

// A typed input, or a click at (x, y) when it starts with "@".
struct LineTest : DraftingTest {
  void Run(std::string_view control, std::initializer_list<std::string_view> inputs) {
    const PaletteButton* b = FindButton(LineCirclePalette(), control);
    ASSERT_NE(b, nullptr) << control;
    Press(*b);
    for (std::string_view in : inputs) {
      if (in.front() == '@') {
        const size_t comma = in.find(',');
        run.Click(std::stof(std::string(in.substr(1, comma - 1))), std::stof(std::string(in.substr(comma + 1))));
      } else {
        run.Type(in);
      }
    }
  }
  // Lines made after the fixture's own elements, as unit normals with c.
  std::vector<Abc> LinesMade(size_t skip) const {
    std::vector<Abc> out;
    const std::vector<int16_t> all = Points();
    for (size_t i = skip; i < all.size(); ++i) {
      const int16_t e = all[i];
      if (p.store.ElemType[e] == store::ElemInfiniteLine)
        out.push_back({p.store.ElemX[e], p.store.ElemY[e], p.store.ElemValue[e]});
    }
    return out;
  }
  void Reset() {
    for (int16_t e : Points()) store::DeletePoint(p, e);
  }
  int16_t Element(int16_t type, float x, float y, float v) { return store::AddPoint(p, type, x, y, v, 0); }
  static bool Same(Abc got, Abc want) {
    // The same line, whichever way its normal points.
    const float s = (got.a * want.a + got.b * want.b) < 0 ? -1.0f : 1.0f;
    return std::fabs(got.a - s * want.a) < 1e-4f && std::fabs(got.b - s * want.b) < 1e-4f &&
           std::fabs(got.c - s * want.c) < 1e-4f;
  }
};

TEST_F(LineTest, EachCommandMakesItsLines) {
  const struct {
    std::string_view control;
    std::initializer_list<std::string_view> inputs;
    std::vector<Abc> want;
  } kCases[] = {
      {"Xaxis", {}, {{0, 1, 0}}},
      {"Yaxis", {}, {{1, 0, 0}}},
      {"ItvPara", {"10", "@3,5.5"}, {{0, 1, 15}}},   // clicked above y = 5
      {"ItvPara", {"10", "@3,4.5"}, {{0, 1, -5}}},   // below
      {"ItvPara", {"-10", "@3,5.5"}, {{0, 1, -5}}},  // a negative distance: the other side
      {"IncItvPara", {"10,5,5", "@3,5.5"}, {{0, 1, 15}, {0, 1, 20}, {0, 1, 25}}},
      {"RepItvPara", {"10,5,5", "@3,5.5"}, {{0, 1, 15}, {0, 1, 10}, {0, 1, 10}}},
      {"PosPos", {"0,0", "2,2"}, {{h(), -h(), 0}}},
      {"AngPos", {"90", "3,1"}, {{1, 0, 3}}},
      {"ParaPos", {"@3,5", "0,7"}, {{0, 1, 7}}},
      {"OrthPos", {"@3,5", "4,0"}, {{1, 0, 4}}},
      {"PosTan", {"25,0", "@20,5.1"}, {{1, 0, 25}}},  // from a point on the circle: the tangent there
      {"PosTan", {"30,0", "@20,5.1"}, {{-0.5f, -0.8660254f, -15}}},
      {"AngTan", {"0", "@20,5.1"}, {{0, 1, 5}}},      // the tangent at angle 0 above the circle
      {"AngTan", {"0", "@20,-5.1"}, {{0, 1, -5}}},
      {"AngTan", {"90", "@25.1,0"}, {{1, 0, 25}}},    // upright: the tangent on the clicked side
      {"AngTan", {"90", "@14.9,0"}, {{1, 0, 15}}},
  };
  for (const auto& c : kCases) {
    Reset();
    Element(store::ElemInfiniteLine, 0, 1, 5);       // y = 5
    Element(store::ElemCircle, 20, 0, 5);            // about (20, 0), radius 5
    messages.clear();
    Run(c.control, c.inputs);
    const std::vector<Abc> got = LinesMade(2);
    ASSERT_EQ(got.size(), c.want.size()) << c.control;
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_TRUE(Same(got[i], c.want[i])) << c.control << " line " << i << ": " << got[i].a << " " << got[i].b
                                           << " " << got[i].c;
  }
}

// The executor called as the engine calls it, with the inputs set directly
// (a pick step's click at StepX, StepY); true when the command was done.
bool Direct(Program& p, std::string_view name) {
  auto& r = p.command.record;
  r.CommandName = std::string(name);
  r.CommandPrefix = r.CommandName.substr(0, r.CommandName.find('_'));
  r.CommandVerb = r.CommandName.substr(r.CommandName.find('_') + 1);
  r.CommandDone = 0;
  RunGeoPatCommand(p);
  return r.CommandDone != 0;
}

void Pick(Program& p, int n, int16_t e, float x, float y) {
  auto& in = p.command.input;
  in.StepPickElement[static_cast<size_t>(n - 1)] = e;
  in.StepX[static_cast<size_t>(n - 1)] = x;
  in.StepY[static_cast<size_t>(n - 1)] = y;
}

TEST_F(LineTest, TangentsToTwoCirclesChosenByTheClicks) {
  const struct {
    Abc c1, c2;          // centre and radius of the two circles
    Xy k1, k2;           // the clicks
    bool found;
    Abc want;
    std::string record;  // the side record journaled
  } kCases[] = {
      {{0, 0, 1}, {4, 0, 1}, {0, 1}, {4, 1}, true, {0, 1, 1}, "-12,-1,-1"},      // both above: the outer one
      {{0, 0, 1}, {4, 0, 1}, {0, -1}, {4, -1}, true, {0, 1, -1}, "-12,1,1"},     // both below
      {{0, 0, 1}, {4, 0, 1}, {0, 1}, {4, -1}, true, {0.5f, 0.8660254f, 1}, "-12,-1,1"},  // an inner one
      {{0, 0, 1}, {1.5f, 0, 1}, {0, 1}, {1.5f, -1}, false, {}, "-12,-1,1"},      // overlapping: no inner one
      {{0, 0, 1}, {0.2f, 0, 3}, {0, 1}, {0.2f, 3}, false, {}, "-12,-1,-1"},      // one inside the other
      {{0, 0, 1}, {0, 0, 2}, {0, 1}, {0, 2}, false, {}, ""},                     // concentric
      // The larger circle first, away from the origin and off level: both above, the outer one ...
      {{10, 2, 2}, {16, 4, 1}, {10, 4.1f}, {16, 5.1f}, true, {0.16225f, -0.98675f, -2.351f}, "-12,1,1"},
      // ... and an inner one.
      {{10, 2, 2}, {16, 4, 1}, {10, 4.1f}, {16, 2.9f}, true, {-0.171612f, -0.985165f, -5.686447f}, "-12,-1,1"},
      // A click on the line of the centres takes the side opposite the other click: an inner
      // tangent, still touching both circles.
      {{0, 0, 1}, {4, 0, 1}, {1, 0}, {4, -1}, true, {0.5f, 0.8660254f, 1}, "-12,0,1"},
      {{0, 0, 1}, {4, 0, 1}, {0, 1}, {3, 0}, true, {0.5f, 0.8660254f, 1}, "-12,-1,0"},
      {{0, 0, 1}, {4, 0, 1}, {1, 0}, {3, 0}, true, {0.5f, -0.8660254f, 1}, "-12,0,0"},
      {{0, 0, 2}, {-4, 0, 1}, {2, 0}, {-3, 0}, true, {0.75f, -0.661438f, -2}, "-12,0,0"},
  };
  for (const auto& c : kCases) {
    Reset();
    const size_t before = run.Journal().size();
    Pick(p, 1, Element(store::ElemCircle, c.c1.a, c.c1.b, c.c1.c), c.k1.x, c.k1.y);
    Pick(p, 2, Element(store::ElemCircle, c.c2.a, c.c2.b, c.c2.c), c.k2.x, c.k2.y);
    EXPECT_EQ(Direct(p, "Ln_Tan2Cir"), c.found) << c.record;
    const std::vector<std::string> all = run.Journal();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
              c.record.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.record});
    const std::vector<Abc> got = LinesMade(2);
    ASSERT_EQ(got.size(), c.found ? 1u : 0u) << c.record;
    if (c.found) {
      // Tangent to both: each centre lies at its radius from the line.
      const Abc l = got[0];
      EXPECT_NEAR(std::fabs(l.a * c.c1.a + l.b * c.c1.b - l.c), c.c1.c, 1e-4) << c.record;
      EXPECT_NEAR(std::fabs(l.a * c.c2.a + l.b * c.c2.b - l.c), c.c2.c, 1e-4) << c.record;
      EXPECT_TRUE(Same(l, c.want)) << c.record << ": " << l.a << " " << l.b << " " << l.c;
    }
  }
  // From its button the command repeats from its first circle: a second
  // pair of clicks gives a second tangent.
  Reset();
  Element(store::ElemCircle, 0, 0, 1);
  Element(store::ElemCircle, 4, 0, 1);
  Run("Tan2Cir", {"@0,1", "@4,1", "@0,-1", "@4,-1"});
  const std::vector<Abc> both = LinesMade(2);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_TRUE(Same(both[0], {0, 1, 1}));
  EXPECT_TRUE(Same(both[1], {0, 1, -1}));
  // The same circle twice has no tangent.
  Reset();
  const int16_t e = Element(store::ElemCircle, 0, 0, 1);
  Pick(p, 1, e, 0, 1);
  Pick(p, 2, e, 0, -1);
  EXPECT_FALSE(Direct(p, "Ln_Tan2Cir"));
}

TEST_F(LineTest, SidesAreJournaledLiveAndTakenFromTheJournalInAReplay) {
  Element(store::ElemCircle, 20, 0, 5);
  Run("AngTan", {"0", "@20,5.1"});
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"-11,-1", "0,\"Ln_AngTan\",2,2,1", "3,0", "6,0,1"}));
  // Replayed with the other side in the record, although the click says above.
  p.command.ReplayState = {1, 1};
  p.drafting.MacroParameters[0] = 1;
  Pick(p, 2, Points()[0], 20, 5.1f);
  p.command.input.StepValue[0] = 0;
  const size_t lines = run.Journal().size();
  ASSERT_TRUE(Direct(p, "Ln_AngTan"));
  EXPECT_TRUE(Same(LinesMade(1).back(), {0, 1, -5}));
  EXPECT_EQ(run.Journal().size(), lines);
}

TEST_F(LineTest, ARepeatedCommandJournalsItsSideBeforeEachNewPick) {
  Element(store::ElemInfiniteLine, 0, 1, 5);
  Run("ItvPara", {"10", "@3,5.5", "@3,4.5"});
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"-11,1", "0,\"Ln_ItvPara\",2,2,1", "3,10", "6,0,1", "-11,-1", "6,0,1"}));
  const std::vector<Abc> got = LinesMade(1);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_TRUE(Same(got[0], {0, 1, 15}));
  EXPECT_TRUE(Same(got[1], {0, 1, -5}));
  EXPECT_EQ(p.command.record.CurrentStep, 2);
}

TEST_F(LineTest, NoTangentFromInsideACircle) {
  const int16_t e = Element(store::ElemCircle, 0, 0, 5);
  p.command.input.StepX[0] = 1;
  p.command.input.StepY[0] = 1;
  Pick(p, 2, e, 0, 5);
  EXPECT_FALSE(Direct(p, "Ln_PosTan"));
  p.store.ElemValue[e] = 0;  // nor to a circle without radius
  p.command.input.StepX[0] = 10;
  EXPECT_FALSE(Direct(p, "Ln_PosTan"));
  EXPECT_TRUE(LinesMade(1).empty());
  // Coincident points give no line either, nor a parallel to a segment of no length.
  p.command.input.StepX = {3, 3};
  p.command.input.StepY = {3, 3};
  EXPECT_FALSE(Direct(p, "Ln_PosPos"));
  p.command.record.CommandFamily = "Pat";
  p.store.CurrentObject = 0;
  for (int i = 0; i < 2; ++i) {
    float value = static_cast<float>(i);
    store::AddObjectVertex(p, store::ElemOutlineVertex, 4, 4, value, 0);
  }
  const int16_t flat = p.store.ElemAttr[p.store.CurrentObject];
  Pick(p, 1, p.store.ElemPrev[flat], 4, 4);
  p.command.input.StepX[1] = 5;
  EXPECT_FALSE(Direct(p, "Ln_ParaPos"));
  EXPECT_TRUE(LinesMade(1).empty());
}

TEST_F(LineTest, TheMeasuredAngleGoesToTheCommandBoxAndIsNotJournaled) {
  const struct {
    Abc line;
    float angleFactor;
    std::string want;
  } kCases[] = {
      {{h(), -h(), 0}, 0.017453292f, "45"},
      {{1, 0, 3}, 0.017453292f, "90"},  // vertical
      {{h(), -h(), 0}, 1, "0.79"},      // radians, rounded for display
  };
  for (const auto& c : kCases) {
    Reset();
    p.settings.AngleFactor = c.angleFactor;
    const int16_t e = Element(store::ElemInfiniteLine, c.line.a, c.line.b, c.line.c);
    geomutil::MainWindowControl(p, "Kbd")->text = "2*";
    Pick(p, 1, e, 0, 0);
    const size_t lines = run.Journal().size();
    EXPECT_TRUE(Direct(p, "Ln_MeasAng"));
    EXPECT_EQ(p.command.MacroLayer, 0);
    EXPECT_EQ(geomutil::MainWindowControl(p, "Kbd")->text.rfind("2*" + c.want, 0), 0u)
        << geomutil::MainWindowControl(p, "Kbd")->text;
    EXPECT_EQ(run.Journal().size(), lines);
    EXPECT_TRUE(LinesMade(1).empty());
    p.command.MacroLayer = p.command.JournalLayer;
  }
  // From its button the measure is done with its one pick: no step waits
  // for another line.
  Reset();
  p.settings.AngleFactor = 0.017453292f;
  Element(store::ElemInfiniteLine, 1, 0, 3);
  geomutil::MainWindowControl(p, "Kbd")->text = "";
  Run("MeasAng", {"@3,5"});
  EXPECT_EQ(geomutil::MainWindowControl(p, "Kbd")->text, "90");
  EXPECT_EQ(p.command.record.StepCount, 0);
}

TEST_F(LineTest, DeletingOneLineOrAllLines) {
  Element(store::ElemInfiniteLine, 0, 1, 5);
  Element(store::ElemInfiniteLine, 0, 1, 50);
  Element(store::ElemCircle, 20, 0, 5);
  Run("DelLn", {"@3,5"});
  // Done and journaled with its pick, so that a replay deletes the line too.
  EXPECT_EQ(NewLines(), (std::vector<std::string>{"0,\"Ln_DelLn\",1,1,1", "6,0,1"}));
  ASSERT_EQ(LinesMade(0).size(), 1u);
  EXPECT_EQ(LinesMade(0)[0].c, 50);
  messageRecorder.answer = 6;
  Run("ScrAllLns", {});
  EXPECT_TRUE(LinesMade(0).empty());
  EXPECT_EQ(Points().size(), 1u);  // the circle stays
  EXPECT_EQ(messages.back(), 52);
}

}  // namespace
}  // namespace tamsu::drafting
