// The input road: a left click in the drawing area and a value typed into the
// command line, raised as the user's events on the main window, both reach
// the command engine's router, which moves a small command on to its journal
// line.
#include <fstream>
#include <sstream>

#include "cad/command/command.h"
#include "cad/command/journal.h"
#include "cad/store/journal_file.h"
#include "cad/shell/startup.h"
#include "cad/store/layers.h"
#include "platform/paths.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace tamsu;

struct InputRoadTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    StartWithWords();
    command::SelectLayer(p, 8, 0);  // a journaled layer
    command::RegisterExecutor(p, command::ExecutorId::RunDartCommand,
                              [](Program& q) { q.command.record.CommandDone = 1; });
    before = Journal();
  }
  std::string Journal() const {
    std::ifstream f(platform::HostPath(store::LayerMacroFile(8)), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  // What the command wrote since the set-up.
  std::string Written() const { return Journal().substr(before.size()); }
  // "Dat_Fake": a free point, then a typed value.
  void Define() {
    command::ClearCommand(p);
    auto& r = p.command.record;
    r.CommandName = "Dat_Fake";
    r.StepCount = 2;
    r.StepKinds[0] = command::kStepPoint;
    r.StepPickModes[0] = "Snap Free";
    r.StepKinds[1] = command::kStepValue;
    command::StartCommand(p);
  }
  // The drawing point of pixel (px, py) of CadPict.
  std::pair<float, float> DrawingPoint(float px, float py) const {
    return {static_cast<float>(canvas.ScaleLeft + px * canvas.ScaleWidth / canvas.Width()),
            static_cast<float>(canvas.ScaleTop + py * canvas.ScaleHeight / canvas.Height())};
  }
  std::string before;
};

TEST_F(InputRoadTest, AClickAndATypedValueMeetInTheRouter) {
  Define();
  ASSERT_EQ(p.command.record.CurrentStep, 1);
  const auto [x, y] = DrawingPoint(16, 48);
  ui::test::ClickAt(t.ui, Main().Get("CadPict"), ui::kLeftButton, 0, 16, 48);
  EXPECT_EQ(p.command.record.CurrentStep, 2);  // the click was the step's point
  EXPECT_EQ(p.command.input.StepX[0], x);
  EXPECT_EQ(p.command.input.StepY[0], y);
  EXPECT_EQ(Written(), "");  // nothing is journaled before the command is done

  ui::Control& kbd = Main().Get("Kbd");
  ui::SetFocus(t.ui, kbd);
  ui::DeliverPending(t.ui);
  ui::test::Type(t.ui, kbd, "2.5*3");
  ui::test::PressKey(t.ui, kbd, ui::vk::kReturn);
  EXPECT_EQ(p.command.record.StepCount, 0);  // executed and cleared
  // The command record, the clicked point as picked (free snap, no element)
  // and the value as evaluated.
  const std::string point = store::JournalLine().Int(1).Int(0).Single(x).Single(y).Int(0).Int(0).Int(0).Int(0).Int(0).text();
  EXPECT_EQ(Written(), "0,\"Dat_Fake\",2,0,1\r\n" + point + "\r\n3,7.5\r\n");
}

TEST_F(InputRoadTest, AMouseMoveOnlyPreviews) {
  Define();
  ui::test::ClickAt(t.ui, Main().Get("CadPict"), ui::kLeftButton, 0, 16, 48);
  ASSERT_EQ(p.command.record.CurrentStep, 2);
  const command::StepInputBuffer kept = p.command.input;
  ui::UserMouse(t.ui, Main().Get("CadPict"), ui::MouseAction::Move, 0, 0, 30, 20);
  const auto [x, y] = DrawingPoint(30, 20);
  EXPECT_EQ(p.command.rubber.RubberBandPoint[0], x);
  EXPECT_EQ(p.command.rubber.RubberBandPoint[1], y);
  EXPECT_EQ(p.command.rubber.RubberBandShown, 1);
  EXPECT_EQ(p.command.record.CurrentStep, 2);
  EXPECT_EQ(p.command.input.StepX, kept.StepX);
  EXPECT_EQ(Written(), "");
  // Moves along one line: each new place is previewed.
  for (auto [x, y] : {std::pair{3.0f, 5.0f}, {5.0f, 5.0f}, {5.0f, 3.0f}}) {
    command::OnMouseMove(p, x, y);
    EXPECT_EQ(p.command.rubber.RubberBandPoint[0], x);
    EXPECT_EQ(p.command.rubber.RubberBandPoint[1], y);
  }
}

// An answered step hands the keys on: a click that leaves a value step
// waiting moves the focus to the command line; one that leaves a point step
// waiting leaves it on the drawing.
TEST_F(InputRoadTest, TheStepAfterAClickTakesTheInputItNeeds) {
  p.shell.AutoFocus = 1;
  ui::Control& kbd = Main().Get("Kbd");
  ui::Control& cad = Main().Get("CadPict");
  for (const int16_t next : {command::kStepValue, command::kStepPoint}) {
    SCOPED_TRACE(next);
    Define();
    p.command.record.StepKinds[1] = next;
    ui::SetFocus(t.ui, cad);
    ui::DeliverPending(t.ui);
    ui::test::ClickAt(t.ui, cad, ui::kLeftButton, 0, 16, 48);
    ASSERT_EQ(p.command.record.CurrentStep, 2);
    EXPECT_EQ(t.ui.focus == &kbd, next == command::kStepValue);
  }
}

// A step answered by typing takes the command line's focus when it comes up:
// a value or a text, and a point while points are typed as coordinates.
TEST_F(InputRoadTest, ATypedStepTakesTheCommandLine) {
  p.shell.AutoFocus = 1;
  const struct {
    int16_t kind, snap;
    bool typed;
    int16_t step = 1, view = 0;
  } kCases[] = {
      {command::kStepValue, 0, true},
      {command::kStepString, 0, true},
      {command::kStepValue, 0, true, command::kMaxSteps},  // the last step a command has room for
      {command::kStepPoint, tamsu::geomutil::kSnapTypedCoordinates, true},
      {command::kStepPoint, 0, false},
      {command::kStepPoint, 0, true, 1, 1},  // a zoom factor is awaited
      {command::kStepControlPoint, tamsu::geomutil::kSnapTypedCoordinates, false},
  };
  ui::Control& kbd = Main().Get("Kbd");
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.kind) + " snap " + std::to_string(c.snap));
    ui::SetFocus(t.ui, Main().Get("CadPict"));
    ui::DeliverPending(t.ui);
    p.viewScale.SnapMode = c.snap;
    p.command.ViewState = c.view;
    auto& r = p.command.record;
    r.StepCount = c.step;
    r.StepKinds[static_cast<size_t>(c.step - 1)] = c.kind;
    command::FocusInputForStep(p, c.step);
    EXPECT_EQ(t.ui.focus == &kbd, c.typed);
  }
  p.viewScale.SnapMode = 0;
  p.command.ViewState = 0;
  p.command.record.StepCount = 0;
}

}  // namespace
}  // namespace shelltest
