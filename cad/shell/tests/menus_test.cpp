// The main menu's routine items and their help in help mode, on the program
// as the user starts it (the windows of the other items: windows_open_test).
#include "cad/shell/menus.h"

#include <fstream>
#include <string>
#include <vector>

#include "cad/shell/startup.h"
#include "platform/activation.h"
#include "cad/shell/tool_forms.h"
#include "cad/shell/toolbars.h"
#include "cad/store/element_store.h"
#include "cad/store/store_debug.h"
#include "cad/command/command.h"
#include "cad/words/popups.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace tamsu::shell;

struct MenusTest : ShellFixture {
  // The program as the user starts it, with its own windows.
  void SetUp() override {
    ShellFixture::SetUp();
    StartWithWords();
    ui::Form& f = Main();
    ui::Move(t.ui, f, 3000, 1500, 1008 * 15, 796 * 15);
    ui::DeliverPending(t.ui);
  }
  void Pick(const char* item) { ui::UserMenu(t.ui, Main().Menu(item)); }
  bool Shown(std::string_view form) {
    ui::Form* f = ui::FindForm(t.ui, form);
    return f && f->visible;
  }
  // Help mode through the Help item, which shows the window's own help.
  void EnterHelpMode() {
    Pick("Helps");
    ASSERT_TRUE(p.command.HelpWindowVisible);
    EXPECT_EQ(HelpShown(), "Mnu_Helps");
  }
  std::string HelpShown() { return ui::FindForm(t.ui, "Hp")->Get("SaveName").caption; }
};

// A drawing saved from the toolbar goes to the top of the recent drawings
// and into the caption; its item opens it again, and an item whose file is
// gone is told and taken off the list.
TEST_F(MenusTest, TheRecentDrawingsOpenTheFilesTheyName) {
  fs::create_directories(drive / "ProTamsu" / "Graph");
  p.shell.ToolsObject = platform::CreateTools(platform::kClassIdVorlixTools);
  p.tools = p.shell.ToolsObject.get();
  ResetDrawingData(p, 0);
  tamsu::command::SelectLayer(p, 2, 0);
  tamsu::store::AddPoint(p, tamsu::store::ElemPoint, 1, 2, 0, 0);
  // END keeps its row of the File menu whatever the list holds.
  auto endRow = [this] {
    size_t row = 0;
    for (const auto& i : Main().Menu("FileMnu").items) {
      if (i->name == "EndCmd") break;
      row += i->visible ? 1 : 0;
    }
    return row;
  };
  const size_t end = endRow();
  t.windows.ExpectFile("C:\\ProTamsu\\Graph\\Shirt.Gph");
  ClickCmmdToolbarButton(p, 6);
  EXPECT_EQ(endRow(), end) << "a drawing joining the list does not push END down";
  ui::MenuItem& first = Main().Menu("FileName1");
  EXPECT_EQ(first.caption, "C:\\ProTamsu\\Graph\\Shirt.Gph");
  EXPECT_TRUE(first.visible && first.enabled);
  EXPECT_EQ(Main().caption.rfind("C:\\ProTamsu\\Graph\\Shirt.Gph - ", 0), 0u) << Main().caption;

  ResetDrawingData(p, 1);
  EXPECT_EQ(p.layers.LayerPointFirst[2], 0);
  Pick("FileName1");
  ASSERT_NE(p.layers.LayerPointFirst[2], 0);
  EXPECT_EQ(p.store.ElemY[p.layers.LayerPointFirst[2]], 2);

  fs::remove(drive / "ProTamsu" / "Graph" / "Shirt.Gph");
  t.windows.ExpectMessage(1, "not found");
  Pick("FileName1");
  EXPECT_FALSE(Main().Menu("FileName1").visible);
  EXPECT_NE(p.layers.LayerPointFirst[2], 0) << "the drawing stays";
}

// A recent drawing that does not open (No to dropping the unsaved changes,
// or a damaged file) leaves the drawing shown its name: the next Save
// proposes the drawing's own file, not the recent one.
TEST_F(MenusTest, ARecentDrawingNotOpenedLeavesTheDrawingItsName) {
  const fs::path graph = drive / "ProTamsu" / "Graph";
  fs::create_directories(graph);
  p.shell.ToolsObject = platform::CreateTools(platform::kClassIdVorlixTools);
  p.tools = p.shell.ToolsObject.get();
  ResetDrawingData(p, 0);
  tamsu::command::SelectLayer(p, 2, 0);
  tamsu::store::AddPoint(p, tamsu::store::ElemPoint, 1, 2, 0, 0);
  for (const char* name : {"Big.Gph", "Shirt.Gph"}) {
    t.windows.ExpectFile(std::string("C:\\ProTamsu\\Graph\\") + name);
    ClickCmmdToolbarButton(p, 6);
  }
  const std::string own = "C:\\ProTamsu\\Graph\\Shirt.Gph";
  ASSERT_EQ(Main().Menu("FileName2").caption, "C:\\ProTamsu\\Graph\\Big.Gph");
  tamsu::store::AddPoint(p, tamsu::store::ElemPoint, 3, 4, 0, 0);  // a change to lose
  const std::string drawn = tamsu::store::DumpStore(p);

  t.windows.ExpectMessage(ui::kAnswerNo);
  Pick("FileName2");
  EXPECT_EQ(p.files.GraphFileName, own);
  EXPECT_EQ(tamsu::store::DumpStore(p), drawn);

  std::ofstream(graph / "Big.Gph", std::ios::binary) << "6,\"\",\"\",\"\"\r\nnot a record\r\n";
  t.windows.ExpectMessage(ui::kAnswerYes);
  t.windows.ExpectMessage(ui::kAnswerOk, "Big.Gph");
  Pick("FileName2");
  EXPECT_EQ(p.files.GraphFileName, own);
  EXPECT_EQ(tamsu::store::DumpStore(p), drawn);
  EXPECT_EQ(Main().caption.rfind(own + " - ", 0), 0u) << Main().caption;

  t.windows.ExpectFile(own);
  ClickCmmdToolbarButton(p, 6);
  EXPECT_EQ(t.windows.log.back().file.fileName, "Shirt.Gph");
}

TEST_F(MenusTest, RoutineItemsActOutsideHelpMode) {
  // New Graphy asks message 63 over unsaved changes and keeps the drawing on No.
  p.layers.CurrentLayer = 8;
  p.store.FreeElementCount = 59000;
  p.store.DrawingChanged = 1;
  t.windows.ExpectMessage(7);
  Pick("NewGraph");
  EXPECT_EQ(p.layers.CurrentLayer, 8);
  p.store.DrawingChanged = 0;
  // Modify Formula needs a journaled layer and a current size.
  Pick("FormulaMnu");
  EXPECT_FALSE(Shown("FormulaFrm"));
  p.sizeTable.SizeCount = 2;
  p.sizeTable.CurrentSize = 1;
  p.command.MacroLayer = 7;
  Pick("FormulaMnu");
  EXPECT_TRUE(Shown("FormulaFrm"));
  // Edit Screen opens the dialog at the drawing area's corner, pop-up 10.
  Pick("ScreenMnu");
  ui::Form* scrn = ui::FindForm(t.ui, "ScrnFrm");
  ASSERT_NE(scrn, nullptr);
  EXPECT_TRUE(scrn->visible && scrn->topmost);
  EXPECT_EQ(scrn->left, Main().left + p.shell.metrics.DrawAreaLeftOffset);
  EXPECT_EQ(scrn->top, Main().top + p.shell.metrics.DrawAreaTopOffset);
  EXPECT_EQ(p.popups.Slots[static_cast<size_t>(p.popups.Count)], kPopupScreenDialog);
  // END on an unchanged drawing ends the program without a question.
  Pick("EndCmd");
  EXPECT_EQ(t.windows.quits, 1);
}

TEST_F(MenusTest, InHelpModeTheRoutineItemsShowTheirHelp) {
  EnterHelpMode();
  ui::Form* hp = ui::FindForm(t.ui, "Hp");
  ASSERT_NE(hp, nullptr);
  EXPECT_TRUE(hp->topmost);
  EXPECT_EQ(hp->left, Main().left + p.shell.metrics.DrawAreaLeftOffset);
  // New Graphy, Modify Formula and END only show help: no question, no end.
  p.sizeTable.SizeCount = 2;
  p.sizeTable.CurrentSize = 1;
  p.command.MacroLayer = 7;
  for (const auto& [item, help] : {std::pair<const char*, const char*>{"NewGraph", "Mnu_NewGraph"},
                                    {"FormulaMnu", "Mnu_Formula"}, {"EndCmd", "Mnu_EndCommand"}}) {
    Pick(item);
    EXPECT_EQ(t.windows.Unanswered(), 0u) << item;
    EXPECT_EQ(HelpShown(), help);
  }
  EXPECT_FALSE(Shown("FormulaFrm"));
  EXPECT_EQ(t.windows.quits, 0);
  // Edit Screen and ExitCmmd act, then show their help.
  Pick("ScreenMnu");
  EXPECT_TRUE(Shown("ScrnFrm"));
  EXPECT_EQ(HelpShown(), "Mnu_EditScreen");
  Pick("ExitCommand");
  EXPECT_EQ(HelpShown(), "Mnu_ExitCmmd");
  EXPECT_TRUE(p.command.HelpWindowVisible);
}

TEST_F(MenusTest, HelpModeLastsExactlyWhileTheHelpWindowIsShown) {
  EnterHelpMode();
  ui::Form& hp = *ui::FindForm(t.ui, "Hp");
  // Minimised, the Help item brings it back instead of hiding it.
  ui::SetWindowState(t.ui, hp, ui::WindowState::Minimized);
  Pick("Helps");
  EXPECT_EQ(hp.windowState, ui::WindowState::Normal);
  EXPECT_TRUE(hp.visible);
  // Shown and normal, it hides: help mode ends and a show-all keeps it hidden.
  Pick("Helps");
  EXPECT_FALSE(hp.visible);
  EXPECT_FALSE(p.command.HelpWindowVisible);
  tamsu::words::ShowPopupWindow(p, tamsu::words::kPopupShowAll);
  EXPECT_FALSE(hp.visible);
  // Unloading it ends help mode as well.
  EnterHelpMode();
  ui::Unload(t.ui, *ui::FindForm(t.ui, "Hp"));
  EXPECT_FALSE(p.command.HelpWindowVisible);
}

}  // namespace
}  // namespace shelltest
