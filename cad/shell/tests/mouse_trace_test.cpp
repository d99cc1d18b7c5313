// The mouse trace and trace placing: traced points in drawing units, the
// refused repeat, the Alt-click that discards the points, the 510-point
// limit, the Ctrl-click that stores a curve of three points or more after
// "Y", and the placing keys' ladder, turn and scale of a stored curve being
// laid.
#include "cad/shell/mouse_trace.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/preview/rubber_band.h"
#include "cad/command/router.h"
#include "cad/pieces/trace_form.h"
#include "cad/pieces/trace_record.h"
#include "cad/pieces/trace_store.h"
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

TEST_F(MouseTraceTest, TwoPointsStoreNothingARepeatIsRefusedAndAltDiscards) {
  Click(1, 1);
  t.windows.ExpectMessage(1, "already");
  Click(1, 1);
  EXPECT_EQ(p.work.Chain.Count, 1);
  Click(2, 2);
  Click(5, 5);
  Click(3, 3, ui::kAltMask);
  EXPECT_EQ(p.work.Chain.Count, 0);  // the points so far are discarded
  EXPECT_EQ(p.work.Aux.Count, 0);
  EXPECT_EQ(p.command.BusyMode, command::kBusyDigitizing) << "the trace goes on";
  Click(1, 1);
  Click(2, 2);
  Click(4, 4, ui::kCtrlMask);
  EXPECT_EQ(p.command.record.StepCount, 0);  // a straight line of two points is not stored
  EXPECT_EQ(p.command.BusyMode, 0);
}

TEST_F(MouseTraceTest, TraceFromThePaletteButtonIsStoredAfterYes) {
  namespace fs = std::filesystem;
  fs::create_directories(Host("DazEdev/Poly"));
  p.command.BusyMode = command::kBusyNone;
  p.shell.MouseTraceActive = 0;
  p.settings.TraceInputSetup.DeviceCode = 11;  // COM1, the mouse
  p.pieces.CurrentTraceSlot = 4;
  pieces::PressTraceFormControl(p, "TraCrv");
  ASSERT_EQ(p.shell.MouseTraceActive, 1);
  Click(7, 7);
  Click(8, 8, ui::kAltMask);  // the first attempt discarded
  Click(0, 0);
  Click(3, 2, ui::kShiftMask);
  Click(6, 0);
  Click(6, 0, ui::kCtrlMask);
  ASSERT_EQ(p.command.record.CommandName, "Tra_TraCrv");
  command::OnValueEntered(p, "Y");
  const int16_t n = p.pieces.TraceSlotPointCount[3];
  ASSERT_GE(n, 3);
  std::ifstream f(Host("DazEdev/Poly/Poly4.Cuv"), std::ios::binary);
  std::string first;
  std::getline(f, first);
  EXPECT_EQ(first, "0,0,-1\r");
  EXPECT_EQ(p.command.BusyMode, command::kBusyNone);
}

TEST_F(MouseTraceTest, The511thClickAddsNothing) {
  for (int k = 0; k < pieces::kTraceChainPoints; ++k) Click(static_cast<float>(k % 40), static_cast<float>(k / 40));
  ASSERT_EQ(p.work.Chain.Count, pieces::kTraceChainPoints);
  Click(100, 100);
  EXPECT_EQ(p.work.Chain.Count, pieces::kTraceChainPoints);
}

TEST_F(MouseTraceTest, PlacingKeysClimbTheLadderTurnAndScale) {
  auto& ps = p.pieces;
  const struct { float from; int16_t key; float to; } kLadder[] = {
      {5, ui::vk::kPrior, 0.01f}, {0.01f, ui::vk::kNext, 5}, {0.1f, ui::vk::kHome, 0.5f},
      {1, ui::vk::kShift, 5},     {0.05f, ui::vk::kNext, 0.01f}, {0.3f, ui::vk::kPrior, 0.3f},
  };
  for (const auto& c : kLadder) {
    ps.TracePlaceIncrement = c.from;
    shell::TracePlacingKey(p, c.key);
    EXPECT_EQ(ps.TracePlaceIncrement, c.to) << c.from << " " << c.key;
  }
  auto& shape = p.redraw.PolylineBufferA;
  shape.X[1] = 1, shape.Y[1] = 0, shape.X[2] = 0, shape.Y[2] = 2;
  p.work.Aux.Count = 2;
  ps.TracePlaceIncrement = 1;
  ps.TracePlaceAngle = 359.5f;
  shell::TracePlacingKey(p, ui::vk::kLeft);
  EXPECT_FLOAT_EQ(ps.TracePlaceAngle, 0.5f);
  ps.TracePlaceAngle = -359.5f;
  shell::TracePlacingKey(p, ui::vk::kRight);
  EXPECT_FLOAT_EQ(ps.TracePlaceAngle, -0.5f);
  ps.TracePlaceAngle = 89;
  shell::TracePlacingKey(p, ui::vk::kLeft);  // 90: the shape turns a quarter
  EXPECT_NEAR(p.work.Aux.X[1], 0, 1e-6);
  EXPECT_NEAR(p.work.Aux.Y[1], 1, 1e-6);
  EXPECT_NEAR(p.work.Aux.X[2], -2, 1e-6);
  ps.TracePlaceIncrement = 0.1f;
  for (float zoom : {0.1f, 0.05f}) {  // never down to nothing
    ps.TracePlaceZoom = zoom;
    shell::TracePlacingKey(p, ui::vk::kDown);
    EXPECT_FLOAT_EQ(ps.TracePlaceZoom, 0.01f) << zoom;
  }
  ui::Control& info = Main().Get("InfoMess");
  EXPECT_EQ(info.Panel(1).text, "Inc=0.1");
  EXPECT_EQ(info.Panel(2).text, "Z=0.01,R=90");
  // Another information view: the keys still act but the panels stay.
  p.shell.MessToolbarMode = 24;
  shell::TracePlacingKey(p, ui::vk::kUp);
  EXPECT_FLOAT_EQ(ps.TracePlaceZoom, 0.11f);
  EXPECT_EQ(info.Panel(2).text, "Z=0.01,R=90");
  // Inches shown in eighths: an angle is no length and keeps its decimals.
  p.settings.InchEighthsOption = 1;
  ps.TracePlaceIncrement = 0.5f;
  ps.TracePlaceAngle = 0;
  shell::TracePlacingKey(p, ui::vk::kLeft);
  EXPECT_FLOAT_EQ(ps.TracePlaceAngle, 0.5f);
}

// A stored curve made ready for laying, then the drawing area's own keys:
// each turn and scaling starts again from the centred shape, the click lays
// the curve where it was put down, and the next curve starts unturned.
TEST_F(MouseTraceTest, TheDrawingAreasKeysTurnAndScaleAStoredCurveBeingLaid) {
  p.command.BusyMode = command::kBusyNone;
  p.shell.MouseTraceActive = 0;
  const fs::path folder = Host("DazEdev/Poly");
  fs::create_directories(folder);
  std::string index = "3,4,1\r\n";
  for (int s = 2; s <= pieces::kTraceSlots; ++s) index += "0,0,0\r\n";
  std::ofstream(folder / "Poly0.Cuv", std::ios::binary) << index;
  std::ofstream(folder / "Poly1.Cuv", std::ios::binary) << "0,0,-1\r\n4,2,1\r\n8,0,-1\r\n";
  ASSERT_TRUE(pieces::ReadWriteTraceSlot(p, 1, 0, 0));
  p.pieces.CurrentTraceSlot = 1;
  p.pieces.TracePlaceAngle = 30, p.pieces.TracePlaceZoom = 3, p.pieces.TracePlaceIncrement = 5;
  pieces::PrepareTraceCurve(p);
  EXPECT_EQ(p.pieces.TracePlaceIncrement, 0.1f);
  EXPECT_EQ(p.pieces.TracePlaceZoom, 1);
  EXPECT_EQ(p.pieces.TracePlaceAngle, 0);
  const auto& a = p.work.Aux;
  ASSERT_EQ(a.Count, 3);
  EXPECT_EQ(a.X[1], -4);  // centred on its extent's middle (4, 1)
  EXPECT_EQ(a.Y[2], 1);

  auto& r = p.command.record;
  r.CommandName = "Tra_CrvToSym";
  r.StepCount = 3;
  r.StepKinds[0] = r.StepKinds[1] = r.StepKinds[2] = command::kStepPoint;
  r.StepOps[0] = shell::kTracePlacingOperation;
  r.StepOps[1] = -84;
  r.RepeatStep = 0;
  command::StartCommand(p);
  ASSERT_TRUE(shell::TracePlacing(p));
  ui::Control& cad = Main().Get("CadPict");
  for (int16_t key : {ui::vk::kPrior, ui::vk::kHome, ui::vk::kPrior})  // 0.1 up to 5
    ui::UserKeyDown(t.ui, cad, key, 0);
  EXPECT_EQ(p.pieces.TracePlaceIncrement, 5);
  const auto raster = [&] { return std::vector<uint32_t>(canvas.Pixels(), canvas.Pixels() + canvas.Width() * canvas.Height()); };
  const std::vector<uint32_t> plain = raster();
  ui::UserMouse(t.ui, cad, ui::MouseAction::Move, 0, 0, 20, 40);  // the shape follows the mouse
  for (int k = 0; k < 18; ++k) ui::UserKeyDown(t.ui, cad, ui::vk::kLeft, 0);  // 90 degrees in steps of 5
  ui::UserKeyDown(t.ui, cad, ui::vk::kUp, 0);  // zoom 6
  EXPECT_EQ(p.pieces.TracePlaceAngle, 90);
  EXPECT_EQ(p.pieces.TracePlaceZoom, 6);
  // The shape is shown once, as the last key left it: taken away, the
  // drawing area is as it was.
  EXPECT_NE(raster(), plain);
  command::EraseRubberBand(p);
  EXPECT_EQ(raster(), plain);
  // (-4, -1) turned a quarter and six times as large.
  EXPECT_NEAR(a.X[1], 6, 1e-4);
  EXPECT_NEAR(a.Y[1], -24, 1e-4);
  EXPECT_NEAR(a.X[2], -6, 1e-4);
  EXPECT_NEAR(a.Y[2], 0, 1e-4);

  // Put down at (100, 50).
  p.shell.CursorX = 100, p.shell.CursorY = 50;
  p.command.input.StepX[0] = 100, p.command.input.StepY[0] = 50;
  command::AdvanceStep(p);
  EXPECT_EQ(r.CurrentStep, 2);
  EXPECT_NEAR(a.X[1], 106, 1e-3);
  EXPECT_NEAR(a.Y[1], 26, 1e-3);
  EXPECT_FALSE(shell::TracePlacing(p)) << "past the first step the keys are the shortcuts' again";
  const float x1 = a.X[1];
  ui::UserKeyDown(t.ui, cad, ui::vk::kLeft, 0);
  EXPECT_EQ(a.X[1], x1);

  command::ClearCommand(p);
  pieces::PrepareTraceCurve(p);
  EXPECT_EQ(p.pieces.TracePlaceAngle, 0);
  EXPECT_EQ(a.X[1], -4);
  EXPECT_EQ(a.Y[1], -1);
}

}  // namespace
}  // namespace shelltest
