// The command and keyboard toolbars: the command-toolbar buttons' routines
// and their help in help mode, the keyboard toolbar's buttons taking a
// command's typed steps to its journal, and its zoom button framing a
// picture copy where the other toolbars' zoom.
#include "cad/shell/toolbars.h"

#include <fstream>
#include <functional>
#include <sstream>

#include "cad/command/command.h"
#include "cad/command/view.h"
#include "cad/shell/aids/input_aids.h"
#include "cad/shell/tool_forms.h"
#include "cad/store/layers.h"
#include "cad/store/store_state.h"
#include "platform/paths.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace tamsu;

struct ToolbarsTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    StartWithWords();
    command::SelectLayer(p, 8, 0);
    command::RegisterExecutor(p, command::ExecutorId::RunDartCommand,
                              [](Program& q) { q.command.record.CommandDone = 1; });
  }
  void Cmmd(int16_t b) { ui::UserToolButton(t.ui, Main().Get("CmmdToolbar"), b); }
  void Kbd(int16_t b) { ui::UserToolButton(t.ui, Main().Get("KbdToolbar"), b); }
  std::string Journal() const {
    std::ifstream f(platform::HostPath(store::LayerMacroFile(8)), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  // "Dat_Fake": a typed value, a text (a yes or no), then a free point.
  void Define() {
    command::ClearCommand(p);
    auto& r = p.command.record;
    r.CommandName = "Dat_Fake";
    r.StepCount = 3;
    r.StepKinds[0] = command::kStepValue;
    r.StepKinds[1] = command::kStepString;
    r.StepKinds[2] = command::kStepPoint;
    r.StepPickModes[2] = "Snap Free";
    command::StartCommand(p);
  }
};

// The buttons that open windows: windows_open_test.
TEST_F(ToolbarsTest, TheFileGradeAndRedoButtonsRunTheirRoutines) {
  // Open asks for the graph file; cancelled, nothing changes.
  t.windows.ExpectFileCancel();
  Cmmd(5);
  Cmmd(13);  // grades all layers: with no layer drawn on, nothing to replay and nothing asked
  EXPECT_EQ(p.command.BusyMode, 0);
  // An empty drawing is not saved: no file is asked for, and the user is told.
  t.windows.ExpectMessage(ui::kAnswerOk, "nothing to save");
  Cmmd(6);
  EXPECT_EQ(t.windows.Unanswered(), 0u);
  EXPECT_FALSE(Main().Get("CmmdToolbar").Button(39).enabled);  // nothing to redo
}

TEST_F(ToolbarsTest, InHelpModeTheFileAndListButtonsShowTheirHelp) {
  Cmmd(43);
  ASSERT_TRUE(p.command.HelpWindowVisible);
  const ui::Control& name = ui::FindForm(t.ui, "Hp")->Get("SaveName");
  EXPECT_EQ(name.caption, "Mnu_Helps");
  const struct {
    int16_t button;
    const char* help;
  } kCases[] = {{5, "Fil_LoadGraph"}, {6, "Fil_SaveGraph"}, {40, "Mnu_UndoPart"}, {41, "Mnu_Formula"}};
  for (const auto& c : kCases) {
    Cmmd(c.button);
    EXPECT_EQ(name.caption, c.help) << c.button;
    EXPECT_EQ(t.windows.Unanswered(), 0u) << "nothing opened or asked";
  }
  Cmmd(43);
  EXPECT_FALSE(p.command.HelpWindowVisible);
}

TEST_F(ToolbarsTest, TheKeyboardButtonsTakeTypedStepsToTheJournal) {
  const std::string before = Journal();
  Define();
  ui::SetText(t.ui, Main().Get("Kbd"), "2*3");
  Kbd(18);
  ASSERT_EQ(p.command.record.CurrentStep, 2);
  Kbd(20);  // "N"
  ASSERT_EQ(p.command.record.CurrentStep, 3);
  Kbd(19);  // at a point step the value buttons do nothing
  EXPECT_EQ(p.command.record.CurrentStep, 3);
  EXPECT_EQ(p.shell.PictureListSource, 4);
  Kbd(35);  // ends the command unjournaled
  EXPECT_EQ(p.command.record.StepCount, 0);
  EXPECT_EQ(Journal(), before);

  Define();
  Kbd(22);  // "1"
  Kbd(19);  // "Y"
  ui::test::ClickAt(t.ui, Main().Get("CadPict"), ui::kLeftButton, 0, 20, 20);
  EXPECT_EQ(p.command.record.StepCount, 0);  // executed
  const std::string written = Journal().substr(before.size());
  EXPECT_EQ(written.substr(0, written.find("\r\n") + 2), "0,\"Dat_Fake\",3,0,1\r\n");
  EXPECT_NE(written.find("\r\n3,1\r\n5,\"Y\"\r\n"), std::string::npos) << written;
}

TEST_F(ToolbarsTest, NewDrawingAsksAndTheFormulaSwitchTurnsThePicture) {
  p.store.FreeElementCount = 59000;
  p.store.DrawingChanged = 1;  // unsaved changes: New asks
  t.windows.ExpectMessage(ui::kAnswerNo);
  Kbd(32);
  EXPECT_EQ(p.store.FreeElementCount, 59000) << "No keeps the drawing";
  ui::Control& kb = Main().Get("KBPict");
  ui::UserClick(t.ui, kb);
  EXPECT_EQ(p.shell.FormulaKeyInMode, 1);
  EXPECT_EQ(kb.picture, "C:\\ProTamsu\\DazEdev\\Picture\\KeyInFormulaList02.png");
  ui::UserClick(t.ui, kb);
  EXPECT_EQ(p.shell.FormulaKeyInMode, 0);
  EXPECT_EQ(kb.picture, "C:\\ProTamsu\\DazEdev\\Picture\\KeyInFormulaList01.png");
}

// The keyboard toolbar's zoom button frames a part of the drawing into a
// picture-copy window and leaves the view as it was; the zoom buttons of the
// parameter toolbar and of the snap pop-up zoom, also right after a
// keyboard-toolbar click; with all six copies open the frame zooms too.
TEST_F(ToolbarsTest, TheKeyboardZoomButtonCopiesTheFrameTheOthersZoom) {
  ASSERT_GE(canvas.Width(), 50);
  ASSERT_GE(canvas.Height(), 40);
  const struct {
    const char* button;
    std::function<void()> ask;  // the zoom window asked for
    bool copies;
  } kCases[] = {
      {"keyboard toolbar", [&] { Kbd(31); }, true},
      {"parameter toolbar", [&] { ui::UserToolButton(t.ui, Main().Get("ParaToolbar"), 19); }, false},
      {"snap pop-up", [&] { shell::ClickSnapButton(p, 13); }, false},
  };
  int open = 0;
  const auto frame = [&](const std::function<void()>& ask, bool copies) {
    command::RunViewCommand(p, 0);
    Kbd(35);  // a keyboard-toolbar click comes before the zoom button
    const store::ViewRect home = p.drawing.ViewWindow;
    ask();
    ui::test::ClickAt(t.ui, Main().Get("CadPict"), ui::kLeftButton, 0, 10, 10);
    ui::test::ClickAt(t.ui, Main().Get("CadPict"), ui::kLeftButton, 0, 40, 30);
    const store::ViewRect& view = p.drawing.ViewWindow;
    if (copies) {
      ++open;
      const ui::Form* copy = ui::FindForm(t.ui, "CpyPictFrm" + std::to_string(open));
      ASSERT_NE(copy, nullptr);
      EXPECT_TRUE(copy->visible);
      EXPECT_EQ(view.XMin, home.XMin);
      EXPECT_EQ(view.XMax, home.XMax);
      EXPECT_EQ(view.YMax, home.YMax);
    } else {
      EXPECT_LT(view.XMax - view.XMin, (home.XMax - home.XMin) / 2);
      EXPECT_EQ(ui::FindForm(t.ui, "CpyPictFrm" + std::to_string(open + 1)), nullptr);
    }
    EXPECT_EQ(p.command.ViewState, 0);
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.button);
    frame(c.ask, c.copies);
  }
  while (open < 6) frame([&] { Kbd(31); }, true);
  SCOPED_TRACE("all six copies open");
  frame([&] { Kbd(31); }, false);
}

}  // namespace
}  // namespace shelltest
