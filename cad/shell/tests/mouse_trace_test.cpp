// The mouse trace and trace placing: traced points in drawing units, the
// refused repeat, the 510-point limit, the Ctrl-click that stores a curve of
// three points or more, and the placing keys' ladder, turn and scale.
#include "cad/shell/mouse_trace.h"

#include "cad/command/command.h"
#include "cad/shell/drawing_area.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace tamsu;

struct MouseTraceTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    StartWithWords();
    p.command.BusyMode = command::kBusyDigitizing;
    p.shell.MouseTraceActive = 1;
  }
  void Click(float x, float y, int16_t shift = 0) { shell::DrawingAreaMouseDown(p, ui::kLeftButton, shift, x, y); }
};

TEST_F(MouseTraceTest, ThreeClicksAndCtrlStoreTheCurve) {
  p.shell.TraceLengthRatio = 2;
  Click(1, 1);
  Click(5, 2, ui::kShiftMask);
  Click(9, 1);
  const auto& c = p.work.Chain;
  ASSERT_EQ(c.Count, 3);
  EXPECT_EQ(c.X[2], 10);  // PickPoint times the trace scale
  EXPECT_EQ(c.Y[2], 4);
  EXPECT_EQ(c.SectionEnd[2], 1);  // the Shift-click is a corner
  const int16_t pen[] = {0, 1, 1}, anchor[] = {1, 0, 1};
  for (int16_t k = 1; k <= 3; ++k) {
    EXPECT_EQ(c.PenFlag[k], pen[k - 1]) << k;
    EXPECT_EQ(c.Fixed[k], anchor[k - 1]) << k;
  }
  ASSERT_GE(p.work.Aux.Count, 3);
  Click(9, 1, ui::kCtrlMask);
  EXPECT_EQ(p.command.record.CommandName, "Tra_TraCrv");
  EXPECT_EQ(p.command.record.StepCount, 1);
  EXPECT_EQ(p.command.record.StepKinds[0], command::kStepString);
  EXPECT_EQ(p.command.record.StepOps[0], -87);
  EXPECT_EQ(p.command.BusyMode, 0);
  EXPECT_EQ(p.shell.MouseTraceActive, 0);
}

TEST_F(MouseTraceTest, TwoPointsStoreNothingARepeatIsRefusedAndAltOnlyRedraws) {
  Click(1, 1);
  t.windows.ExpectMessage(1, "already");
  Click(1, 1);
  EXPECT_EQ(p.work.Chain.Count, 1);
  Click(2, 2);
  const int16_t curve = p.work.Aux.Count;
  Click(3, 3, ui::kAltMask);
  EXPECT_EQ(p.work.Chain.Count, 2);  // the trace is kept
  EXPECT_EQ(p.work.Aux.Count, curve);
  Click(4, 4, ui::kCtrlMask);
  EXPECT_EQ(p.command.record.StepCount, 0);  // a straight line of two points is not stored
  EXPECT_EQ(p.command.BusyMode, 0);
}

TEST_F(MouseTraceTest, The511thClickAddsNothing) {
  for (int k = 0; k < shell::kTraceMaxPoints; ++k) Click(static_cast<float>(k % 40), static_cast<float>(k / 40));
  ASSERT_EQ(p.work.Chain.Count, shell::kTraceMaxPoints);
  Click(100, 100);
  EXPECT_EQ(p.work.Chain.Count, shell::kTraceMaxPoints);
}

TEST_F(MouseTraceTest, PlacingKeysClimbTheLadderTurnAndScale) {
  auto& sh = p.shell;
  const struct { float from; int16_t key; float to; } kLadder[] = {
      {5, ui::vk::kPrior, 0.01f}, {0.01f, ui::vk::kNext, 5}, {0.1f, ui::vk::kHome, 0.5f},
      {1, ui::vk::kShift, 5},     {0.05f, ui::vk::kNext, 0.01f}, {0.3f, ui::vk::kPrior, 0.3f},
  };
  for (const auto& c : kLadder) {
    sh.TracePlaceStep = c.from;
    shell::TracePlacingKey(p, c.key);
    EXPECT_EQ(sh.TracePlaceStep, c.to) << c.from << " " << c.key;
  }
  sh.TraceShapeX = {1, 0};
  sh.TraceShapeY = {0, 2};
  p.work.Aux.Count = 2;
  sh.TracePlaceStep = 1;
  sh.TracePlaceAngle = 359.5f;
  shell::TracePlacingKey(p, ui::vk::kLeft);
  EXPECT_FLOAT_EQ(sh.TracePlaceAngle, 0.5f);
  sh.TracePlaceAngle = 89;
  shell::TracePlacingKey(p, ui::vk::kLeft);  // 90: the shape turns a quarter
  EXPECT_NEAR(p.work.Aux.X[1], 0, 1e-6);
  EXPECT_NEAR(p.work.Aux.Y[1], 1, 1e-6);
  EXPECT_NEAR(p.work.Aux.X[2], -2, 1e-6);
  sh.TracePlaceScale = 0.05f;
  sh.TracePlaceStep = 0.1f;
  shell::TracePlacingKey(p, ui::vk::kDown);
  EXPECT_FLOAT_EQ(sh.TracePlaceScale, 0.01f);
  ui::Control& info = Main().Get("InfoMess");
  EXPECT_EQ(info.Panel(1).text, "Inc=0.1");
  EXPECT_EQ(info.Panel(2).text, "Z=0.01,R=90");
  // Another information view: the keys still act but the panels stay.
  p.shell.MessToolbarMode = 24;
  shell::TracePlacingKey(p, ui::vk::kUp);
  EXPECT_FLOAT_EQ(sh.TracePlaceScale, 0.11f);
  EXPECT_EQ(info.Panel(2).text, "Z=0.01,R=90");
}

}  // namespace
}  // namespace shelltest
