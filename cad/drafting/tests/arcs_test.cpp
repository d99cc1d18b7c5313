// The arcs of ArcFrm: the two stored vertices of each construction, the
// continued arc, the arcs along a construction circle and their repetition,
// and the cases that make no arc.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cad/drafting/palettes.h"
#include "cad/drafting/tests/drafting_fixture.h"
#include "cad/store/store_state.h"

namespace tamsu::drafting {
namespace {

using testing::DraftingTest;

struct Vertex {
  int16_t type;
  float x, y, value;
};

struct ArcTest : DraftingTest {
  void Run(std::string_view control, std::initializer_list<std::string_view> inputs) {
    PressPaletteButton(p, "ArcFrm", control);
    for (std::string_view in : inputs) run.Type(in);
  }
  // The vertices of the current object, in order.
  std::vector<Vertex> Vertices() const {
    std::vector<Vertex> out;
    const auto& s = p.store;
    const int16_t h = s.CurrentObject;
    if (h == 0) return out;
    const int16_t end = s.ElemAttr[h];
    int16_t e = h;
    for (int k = 0; k < 4; ++k) e = s.ElemNext[e];  // the service elements
    while (e != end) {
      e = s.ElemNext[e];
      out.push_back({s.ElemType[e], s.ElemX[e], s.ElemY[e], s.ElemValue[e]});
    }
    return out;
  }
  void NewObject() { p.store.CurrentObject = 0; }
};

void ExpectArc(const std::vector<Vertex>& v, size_t at, float cx, float cy, float r, float a1, float a2,
               std::string_view what) {
  ASSERT_GE(v.size(), at + 2) << what;
  EXPECT_EQ(v[at].type, store::ElemArcVertex) << what;
  EXPECT_NEAR(v[at].x, cx, 1e-4) << what;
  EXPECT_NEAR(v[at].y, cy, 1e-4) << what;
  EXPECT_NEAR(v[at].value, r, 1e-4) << what;
  EXPECT_EQ(v[at + 1].type, store::ElemArcVertex) << what;
  EXPECT_NEAR(v[at + 1].x, a1, 1e-3) << what;
  EXPECT_NEAR(v[at + 1].y, a2, 1e-3) << what;
  EXPECT_EQ(v[at + 1].value, -1) << what;
}

TEST_F(ArcTest, EachConstructionStoresCentreAndAngles) {
  const struct {
    std::string_view control;
    std::initializer_list<std::string_view> inputs;
    float angleFactor;
    float cx, cy, r, a1, a2;
  } kCases[] = {
      {"SemiCir", {"0,0", "2,0"}, 0.017453292f, 1, 0, 1, 180, 360},
      {"SemiCir", {"2,0", "0,0"}, 0.017453292f, 1, 0, 1, 0, 180},
      {"SemiCir", {"1,2", "3,4"}, 0.017453292f, 2, 3, 1.414214f, 225, 405},  // off both axes
      {"Pos3", {"1,0", "0,1", "-1,0"}, 0.017453292f, 0, 0, 1, 0, 180},
      {"Pos3", {"1,0", "0,-1", "-1,0"}, 0.017453292f, 0, 0, 1, 0, -180},
      {"RadAgAgCnt", {"5", "30", "120", "0,0"}, 0.017453292f, 0, 0, 5, 30, 120},
      {"RadAgAgCnt", {"5", "0", "3.14159265358979", "0,0"}, 1, 0, 0, 5, 0, 180},
  };
  for (const auto& c : kCases) {
    NewObject();
    p.settings.AngleFactor = c.angleFactor;
    Run(c.control, c.inputs);
    const std::vector<Vertex> v = Vertices();
    ASSERT_EQ(v.size(), 2u) << c.control;
    ExpectArc(v, 0, c.cx, c.cy, c.r, c.a1, c.a2, c.control);
  }
}

TEST_F(ArcTest, ThreeCollinearPointsMakeNoArcAndAreNotJournaled) {
  Run("Pos3", {"0,0", "1,1", "2,2"});
  EXPECT_TRUE(Vertices().empty());
  EXPECT_TRUE(NewLines().empty());
}

TEST_F(ArcTest, ContinuingTheLastArc) {
  // Without an arc at the end of the object the button starts nothing.
  Run("ContiConn", {});
  EXPECT_EQ(messages, std::vector<int16_t>{47});
  EXPECT_EQ(p.command.record.StepCount, 0);
  Run("SemiCir", {"2,0", "0,0"});  // the upper half, ending at (0, 0) going down
  messages.clear();
  Run("ContiConn", {"-2,0"});
  EXPECT_TRUE(messages.empty());
  const std::vector<Vertex> v = Vertices();
  ASSERT_EQ(v.size(), 4u);
  // Tangent at (0, 0): the new arc starts there and ends at (-2, 0).
  const float cx = v[2].x, cy = v[2].y, r = v[2].value;
  EXPECT_NEAR(std::hypot(0 - cx, 0 - cy), r, 1e-4);
  EXPECT_NEAR(std::hypot(-2 - cx, 0 - cy), r, 1e-4);
  // The centre lies on the common normal at the joint, the x axis.
  EXPECT_NEAR(cy, 0, 1e-4);
  // The command goes on: the next point continues from the new arc's end.
  run.Type("-4,-2");
  const std::vector<Vertex> again = Vertices();
  ASSERT_EQ(again.size(), 6u);
  EXPECT_NEAR(std::hypot(-2 - again[4].x, 0 - again[4].y), again[4].value, 1e-4);
  EXPECT_NEAR(std::hypot(-4 - again[4].x, -2 - again[4].y), again[4].value, 1e-4);
}

TEST_F(ArcTest, AlongACircleThroughThePalette) {
  store::AddPoint(p, store::ElemCircle, 0, 0, 5, 0);
  store::AddPoint(p, store::ElemInfiniteLine, 0, 1, 0, 0);
  store::AddPoint(p, store::ElemInfiniteLine, 1, 0, 0, 0);
  p.viewScale.SnapMode = 0;  // points are clicked: the step's own snap takes the crossing
  PressPaletteButton(p, "ArcFrm", "ClockAlongCir");
  run.Click(5.05f, 0.05f);
  run.Click(0.05f, 5.05f);
  ExpectArc(Vertices(), 0, 0, 0, 5, 0, -270, "clockwise");
  // The repetition starts at (0, 5) and needs only its end.
  run.Click(-5.05f, 0.05f);
  ExpectArc(Vertices(), 2, 0, 0, 5, 90, -180, "repeated");
}

TEST_F(ArcTest, AlongACircleBetweenTwoIntersections) {
  // A circle of radius 5 about the origin crossed by the two axes.
  const int16_t circle = store::AddPoint(p, store::ElemCircle, 0, 0, 5, 0);
  const int16_t xAxis = store::AddPoint(p, store::ElemInfiniteLine, 0, 1, 0, 0);
  const int16_t yAxis = store::AddPoint(p, store::ElemInfiniteLine, 1, 0, 0, 0);
  auto& in = p.command.input;
  auto& r = p.command.record;
  const struct {
    std::string_view verb;
    float a2;
  } kCases[] = {{"ClockAlongCir", -270}, {"CounterClock", 90}};
  for (const auto& c : kCases) {
    NewObject();
    r.CommandPrefix = "Arc";
    r.CommandVerb = std::string(c.verb);
    r.RecordFromStep = 0;
    in.StepX = {5, 0};
    in.StepY = {0, 5};
    in.StepPickElement = {circle, circle};
    in.StepPickElement2 = {xAxis, yAxis};
    r.CommandDone = 0;
    RunGeoPatCommand(p);
    EXPECT_EQ(r.CommandDone, 1) << c.verb;
    ExpectArc(Vertices(), 0, 0, 0, 5, 0, c.a2, c.verb);
  }
  // Repeated, the next arc starts where the last ended, without a new first pick.
  r.RecordFromStep = 2;
  in.StepX = {99, -5};
  in.StepY = {99, 0};
  in.StepPickElement = {0, circle};
  in.StepPickElement2 = {0, xAxis};
  RunGeoPatCommand(p);
  ExpectArc(Vertices(), 2, 0, 0, 5, 90, 180, "repeated");
  // A start that is not on the circle of the end gives a straight pattern line.
  NewObject();
  r.RecordFromStep = 0;
  in.StepX = {7, 0};
  in.StepY = {0, 5};
  in.StepPickElement = {xAxis, circle};
  in.StepPickElement2 = {yAxis, yAxis};
  r.CommandDone = 0;
  RunGeoPatCommand(p);
  EXPECT_EQ(r.CommandDone, 1) << "the line is made";
  const std::vector<Vertex> v = Vertices();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].type, store::ElemOutlineVertex);
  EXPECT_EQ(v[0].x, 7);
  EXPECT_EQ(v[0].value, 0);
  EXPECT_EQ(v[1].y, 5);
  EXPECT_EQ(v[1].value, 1);
  EXPECT_EQ(p.drafting.repeatMemory.X, 0);
  EXPECT_EQ(p.drafting.repeatMemory.Y, 5);
  // A start that is no intersection makes nothing.
  NewObject();
  r.CommandDone = 0;
  in.StepPickElement2 = {0, yAxis};
  RunGeoPatCommand(p);
  EXPECT_EQ(r.CommandDone, 0);
  EXPECT_TRUE(Vertices().empty());
  // A circle away from the origin, counter-clockwise past 0 degrees: from
  // 90 on to 360.
  const int16_t away = store::AddPoint(p, store::ElemCircle, 10, 0, 5, 0);
  NewObject();
  r.CommandVerb = "CounterClock";
  r.RecordFromStep = 0;
  r.CommandDone = 0;
  in.StepX = {10, 15};
  in.StepY = {5, 0};
  in.StepPickElement = {away, away};
  in.StepPickElement2 = {yAxis, xAxis};
  RunGeoPatCommand(p);
  EXPECT_EQ(r.CommandDone, 1);
  ExpectArc(Vertices(), 0, 10, 0, 5, 90, 360, "a circle away from the origin");
  // An end where two circles cross: the arc follows the one of the two the
  // start lies on, whichever of them the end's pick named first.
  const int16_t left = store::AddPoint(p, store::ElemCircle, 20, 20, 5, 0);
  const int16_t right = store::AddPoint(p, store::ElemCircle, 28, 20, 5, 0);
  const int16_t across = store::AddPoint(p, store::ElemInfiniteLine, 0, 1, 20, 0);  // y = 20
  const int16_t up = store::AddPoint(p, store::ElemInfiniteLine, 1, 0, 20, 0);      // x = 20
  const struct {
    const char* what;
    const char* verb;
    float startX, startY;
    int16_t startCircle, startLine;
    float cx, a1, a2;
  } kCrossing[] = {
      {"the start on the first circle", "ClockAlongCir", 20, 25, left, up, 20, 90, 36.8699f},
      {"the start on the second circle", "CounterClock", 33, 20, right, across, 28, 0, 143.1301f},
  };
  for (const auto& c : kCrossing) {
    NewObject();
    r.CommandVerb = c.verb;
    r.RecordFromStep = 0;
    r.CommandDone = 0;
    in.StepX = {c.startX, 24};
    in.StepY = {c.startY, 23};
    in.StepPickElement = {c.startCircle, left};
    in.StepPickElement2 = {c.startLine, right};
    RunGeoPatCommand(p);
    EXPECT_EQ(r.CommandDone, 1) << c.what;
    ExpectArc(Vertices(), 0, c.cx, 20, 5, c.a1, c.a2, c.what);
  }
  // An end picked in the start's own direction from the centre opens no
  // arc either way round: never a whole circle.
  for (const std::string_view verb : {"ClockAlongCir", "CounterClock"}) {
    NewObject();
    r.CommandVerb = std::string(verb);
    r.RecordFromStep = 0;
    r.CommandDone = 0;
    in.StepX = {0, 0};
    in.StepY = {5, 10};
    in.StepPickElement = {circle, circle};
    in.StepPickElement2 = {yAxis, yAxis};
    RunGeoPatCommand(p);
    EXPECT_EQ(r.CommandDone, 0) << verb;
    EXPECT_TRUE(Vertices().empty()) << verb;
  }
}

}  // namespace
}  // namespace tamsu::drafting
