// The dimension commands: made from the palette with their parameter record
// before them, replayed into the same objects; the parameters varied,
// taken and given; the angle between two lines by the side of the
// placement point, and no angle between parallel lines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "cad/drafting/dimensions.h"
#include "cad/drafting/drafting.h"
#include "cad/drafting/tests/drafting_fixture.h"
#include "cad/grading/replay.h"
#include "cad/store/draw_objects.h"
#include "cad/store/store_debug.h"
#include "testing/replay_harness.h"

namespace tamsu::drafting {
namespace {

using testing::DraftingTest;

struct DimensionsTest : DraftingTest {
  void SetUp() override {
    DraftingTest::SetUp();
    RegisterDrawers(p);
    grading::RegisterReplayRecords(p);
    RegisterDimensionRecords(p);
    p.settings.DimTextSize = 1;
    p.settings.DisplayDigits = 2;
  }
  void Press(std::string_view control) { PressDimensionButton(p, control); }
  std::vector<int16_t> Dimensions() const {
    std::vector<int16_t> out;
    const int16_t l = p.layers.CurrentLayer;
    int16_t h = p.layers.LayerObjectFirst[l];
    for (int n = 0; h != 0 && n < 1000; ++n) {
      if (p.store.ElemType[h] == store::KindDimension) out.push_back(h);
      if (h == p.layers.LayerObjectLast[l]) break;
      h = store::NextObjectHeader(p.store, h);
    }
    return out;
  }
  float Data(int16_t h, int k, char field) const {
    const int16_t e = store::ServiceElement(p.store, h, k + 1);
    return field == 'x' ? p.store.ElemX[e] : field == 'y' ? p.store.ElemY[e] : p.store.ElemValue[e];
  }
  // Runs the verb on the inputs as the engine hands them over.
  bool Issue(std::string_view verb) {
    auto& r = p.command.record;
    r.CommandName = "Dim_" + std::string(verb);
    r.CommandPrefix = "Dim";
    r.CommandVerb = std::string(verb);
    r.CommandDone = 0;
    RunDimCommand(p);
    return r.CommandDone != 0;
  }
};

TEST_F(DimensionsTest, HorizontalIsJournaledAfterItsParametersAndReplays) {
  p.layers.LayerInUse[8] = 1;  // a layer drawn on
  Press("Horizontal");
  for (const char* pt : {"12.5,0", "0,0", "3,10"}) run.Type(pt);
  command::ClearCommand(p);
  Press("Vertical");
  for (const char* pt : {"0,0", "0,8", "20,3"}) run.Type(pt);
  command::ClearCommand(p);
  const std::vector<std::string> j = NewLines();
  ASSERT_GE(j.size(), 2u);
  EXPECT_EQ(j[0], "-24,1,2");
  EXPECT_EQ(j[1].rfind("0,\"Dim_Horizontal\"", 0), 0u) << j[1];
  ASSERT_EQ(Dimensions().size(), 2u);
  const int16_t h = Dimensions()[0];
  EXPECT_EQ(Data(h, 1, 'v'), 2) << "the decimals";
  EXPECT_EQ(Data(h, 2, 'v'), 1) << "the text size";
  // A size regenerated after the parameters changed keeps the recorded ones.
  p.settings.DimTextSize = 7;
  protamsu::testing::ReplayHarness replay{p};
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.again, o.live);
  EXPECT_EQ(o.ring, "");
  EXPECT_EQ(o.journalAfter, o.journalBefore);
}

// A dimension is drawn through its kind's drawer, as every object is when
// the drawing area is redrawn: its lines and figures reach the screen.
TEST_F(DimensionsTest, ARedrawShowsTheDimension) {
  p.layers.LayerInUse[8] = 1;
  Press("Horizontal");
  for (const char* pt : {"12.5,0", "0,0", "3,10"}) run.Type(pt);
  command::ClearCommand(p);
  ASSERT_EQ(Dimensions().size(), 1u);
  canvas.BackColor = p.shell.layout.BackgroundColour;
  canvas.Cls();
  store::DrawObjectOfKind(p, Dimensions()[0], -1);
  size_t drawn = 0;
  for (int32_t py = 0; py < canvas.Height(); ++py)
    for (int32_t px = 0; px < canvas.Width(); ++px) drawn += canvas.PixelColour(px, py) != canvas.BackColor ? 1 : 0;
  EXPECT_GT(drawn, 12u) << "at least the dimension line across 12.5 units";
  EXPECT_TRUE(messages.empty());
}

TEST_F(DimensionsTest, VaryTakesWholeDecimalsUpToFiveAndIsNotJournaled) {
  const struct {
    const char* digits;
    float expected;
  } cases[] = {{"2.7", 2}, {"0", 0}, {"9", 5}};
  for (const auto& c : cases) {
    Press("VaryDimPara");
    run.Type("5");
    run.Type(c.digits);
    EXPECT_EQ(p.settings.DisplayDigits, c.expected) << c.digits;
    EXPECT_EQ(p.settings.DimTextSize, 5);
  }
  EXPECT_TRUE(NewLines().empty());
}

TEST_F(DimensionsTest, GetAndEditParametersOfAPickedDimension) {
  p.settings.DimTextSize = 3;
  p.settings.DisplayDigits = 1;
  Press("Horizontal");
  for (const char* pt : {"0,0", "30,0", "0,10"}) run.Type(pt);
  command::ClearCommand(p);
  const int16_t h = Dimensions()[0];
  // A damaged file's decimals are taken within 0..5.
  store::ElementStore& s = p.store;
  s.ElemValue[store::ServiceElement(s, h, 2)] = 12;
  p.command.input.StepPickObject[0] = h;
  ASSERT_TRUE(Issue("GetDimPara"));
  EXPECT_EQ(p.settings.DisplayDigits, 5);
  EXPECT_EQ(p.settings.DimTextSize, 3);
  EXPECT_EQ(p.command.MacroLayer, 0);
  p.settings.DimTextSize = 2;
  p.settings.DisplayDigits = 0;
  ASSERT_TRUE(Issue("EditDimPara"));
  EXPECT_EQ(Data(h, 1, 'v'), 0);
  EXPECT_EQ(Data(h, 2, 'v'), 2);
  EXPECT_EQ(Data(h, 2, 'x'), 30) << "its points stay";
}

TEST_F(DimensionsTest, AngleFollowsThePlacementPointAndParallelLinesAreRefused) {
  const float r = 3.14159265358979f / 180;
  const int16_t x = store::AddPoint(p, 22, 0, 1, 0, 0);                                  // y = 0
  const int16_t l60 = store::AddPoint(p, 22, -std::sin(60 * r), std::cos(60 * r), 0, 0);  // 60 degrees
  const struct {
    float towards;  // direction of the placement point, degrees
    float measured;
  } cases[] = {{30, 60}, {120, 120}, {175, 300}};
  for (const auto& c : cases) {
    auto& in = p.command.input;
    in.StepPickElement[0] = x;
    in.StepPickElement[1] = l60;
    in.StepX[2] = 10 * std::cos(c.towards * r);
    in.StepY[2] = 10 * std::sin(c.towards * r);
    ASSERT_TRUE(Issue("Angle")) << c.towards;
    const int16_t h = Dimensions().back();
    EXPECT_NEAR(std::fabs(Data(h, 2, 'x') - Data(h, 2, 'y')), c.measured, 1e-3) << c.towards;
    EXPECT_NEAR(Data(h, 3, 'v'), 10, 1e-4) << "the arc runs through the placement point";
  }
  const size_t made = Dimensions().size();
  const int16_t parallel = store::AddPoint(p, 22, 0, 1, 5, 0);  // y = 5
  p.command.input.StepPickElement[1] = parallel;
  EXPECT_FALSE(Issue("Angle"));
  EXPECT_EQ(Dimensions().size(), made);
}

TEST_F(DimensionsTest, CurveLengthIsTheSameWhicheverVertexComesFirst) {
  store::BeginObject(p, store::KindPattern);
  const int16_t h = p.store.CurrentObject;
  std::vector<int16_t> v;
  for (auto pt : {std::array<float, 3>{0, 0, 0}, {3, 4, 1}, {3, 10, 1}}) {
    float value = pt[2];
    v.push_back(store::AddObjectVertex(p, store::ElemOutlineVertex, pt[0], pt[1], value, 0));
  }
  p.store.CurrentObject = 0;
  for (bool reversed : {false, true}) {
    auto& in = p.command.input;
    in.StepPickObject[0] = in.StepPickObject[1] = h;
    in.StepPickElement[0] = reversed ? v[2] : v[0];
    in.StepPickElement[1] = reversed ? v[0] : v[2];
    ASSERT_TRUE(Issue("CrvLen"));
    const int16_t d = Dimensions().back();
    EXPECT_NEAR(Data(d, 3, 'v'), 11, 1e-5) << reversed;
    EXPECT_EQ(Data(d, 1, 'x'), 0) << "the first vertex along the chain";
  }
  p.command.input.StepPickObject[1] = 0;
  EXPECT_FALSE(Issue("CrvLen")) << "vertices of different objects";
}

TEST_F(DimensionsTest, APointThatIsNoNumberMakesNoDimension) {
  for (const float bad : {std::nanf(""), std::numeric_limits<float>::infinity()}) {
    for (size_t k = 0; k < 6; ++k) {
      auto& in = p.command.input;
      const float good[] = {0, 0, 30, 0, 0, 10};
      for (size_t i = 0; i < 3; ++i) {
        in.StepX[i] = good[2 * i];
        in.StepY[i] = good[2 * i + 1];
      }
      (k % 2 == 0 ? in.StepX : in.StepY)[k / 2] = bad;
      EXPECT_FALSE(Issue("Horizontal")) << k;
    }
  }
  EXPECT_TRUE(Dimensions().empty());
}

TEST_F(DimensionsTest, EditParametersGoesOnToTheNextPickedDimension) {
  for (const char* y : {"0", "40"}) {
    Press("Horizontal");
    for (const std::string& pt : {std::string("0,") + y, std::string("30,") + y, std::string("0,") + y}) run.Type(pt);
    command::ClearCommand(p);
  }
  ASSERT_EQ(Dimensions().size(), 2u);
  p.settings.DimTextSize = 4;
  Press("EditDimPara");
  run.Click(15, 0);   // on the first's label
  run.Click(15, 40);  // and the second's
  command::ClearCommand(p);
  for (const int16_t h : Dimensions()) EXPECT_EQ(Data(h, 2, 'v'), 4) << h;
}

}  // namespace
}  // namespace tamsu::drafting
