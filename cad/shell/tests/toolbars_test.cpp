// The command and keyboard toolbars: the command-toolbar buttons' routines
// and their help in help mode, and the keyboard toolbar's buttons taking a
// command's typed steps to its journal.
#include "cad/shell/toolbars.h"

#include <fstream>
#include <sstream>

#include "cad/command/command.h"
#include "cad/shell/tool_forms.h"
#include "cad/store/layers.h"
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

}  // namespace
}  // namespace shelltest
