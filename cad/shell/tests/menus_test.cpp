// The main menu: every item's action, its help in help mode and the items
// whose owner is not part of the program.
#include "cad/shell/menus.h"

#include <string>
#include <vector>

#include "cad/shell/startup.h"
#include "platform/activation.h"
#include "cad/shell/tool_forms.h"
#include "cad/shell/toolbars.h"
#include "cad/store/element_store.h"
#include "cad/command/command.h"
#include "cad/words/popups.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace tamsu::shell;

// Items that open the palette or dialog of their menu code.
struct CodeItem {
  const char* item;
  int16_t code;
};
constexpr CodeItem kCodeItems[] = {
    {"LoadPicture", 1000}, {"SetMnu", 1200},   {"SizeMnu", 1300},    {"GraphMnu", 1400}, {"OutsideMnu", 1450},
    {"GradeMnu", 1500},    {"PlotMnu", 1600},  {"PrintMnu", 1700},   {"TemplateMnu", 1800}, {"PtMnu", 2000},
    {"LnMnu", 2100},       {"CrMnu", 2200},    {"SegMnu", 3000},     {"CirMnu", 3200},   {"ArcMnu", 3100},
    {"CrvMnu", 3300},      {"DelEleMnu", 3400}, {"ArraMnu", 4000},   {"BgnMnu", 4100},   {"GdDaMnu", 4200},
    {"NewMnu", 5000},      {"TracMnu", 5100},  {"ModiMnu", 5200},    {"MeasMnu", 5300},  {"CutMnu", 5400},
    {"FacMnu", 5500},      {"DartMnu", 5600},  {"TransMnu", 5700},   {"SeamMnu", 5800},  {"NotchMnu", 5900},
    {"SymbolMnu", 6000},   {"CtxtMnu", 6100},  {"GrainMnu", 6200},   {"DimMnu", 7000},   {"TextMnu", 7100},
    {"HatchMnu", 7200},    {"SelGeoMnu", 8000}, {"SelEleMnu", 8100}, {"SelPatMnu", 8200}, {"CvsMnu", 8300},
};
constexpr const char* kPopupForms[] = {"LoadPic", "SetFrm", "SizeFrm", "UndoFrm", "FormulaFrm"};

struct MenusTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    InstallWords();
    for (const CodeItem& c : kCodeItems)
      if (const ToolFormEntry* e = FindToolForm(c.code))
        ui::Register(t.ui, std::string(e->form), [](ui::Form& f) { f.borderStyle = ui::BorderStyle::None; });
    for (const char* name : kPopupForms)
      ui::Register(t.ui, name, [](ui::Form& f) { f.borderStyle = ui::BorderStyle::SizableToolWindow; });
    RegisterMainWindow(p);
    ui::Form& f = Main();
    f.left = 3000, f.top = 1500, f.width = 1008 * 15, f.height = 796 * 15;
    LayoutMainWindow(p);
    ui::Show(t.ui, f);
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
  void RegisterScreenDialog() {
    ui::Register(t.ui, "ScrnFrm", [](ui::Form& f) { f.borderStyle = ui::BorderStyle::FixedToolWindow; });
  }
};

TEST_F(MenusTest, EveryToolItemOpensTheWindowOfItsCode) {
  for (const CodeItem& c : kCodeItems) {
    // The digitizing palettes bring the digitizer's arrangement window, not
    // part of the program yet.
    if (c.code >= 4000 && c.code <= 4200) t.windows.ExpectMessage(1, "digitizer::ShowArrDigiPalette");
    Pick(c.item);
    const ToolFormEntry* e = FindToolForm(c.code);
    if (e) {
      EXPECT_TRUE(ToolFormVisible(p, c.code)) << c.item;
    } else {
      const char* popup = c.code == 1000 ? "LoadPic" : c.code == 1200 ? "SetFrm" : "SizeFrm";
      EXPECT_TRUE(Shown(popup)) << c.item;
    }
  }
}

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
  t.windows.ExpectFile("C:\\ProTamsu\\Graph\\Shirt.Gph");
  ClickCmmdToolbarButton(p, 6);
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

TEST_F(MenusTest, RoutineItemsActOutsideHelpMode) {
  // New Graphy asks message 63 and keeps the drawing on No.
  p.layers.CurrentLayer = 8;
  t.windows.ExpectMessage(7);
  Pick("NewGraph");
  EXPECT_EQ(p.layers.CurrentLayer, 8);
  // Modify Formula needs a journaled layer and a current size.
  Pick("FormulaMnu");
  EXPECT_FALSE(Shown("FormulaFrm"));
  p.sizeTable.SizeCount = 2;
  p.sizeTable.CurrentSize = 1;
  p.command.MacroLayer = 7;
  Pick("FormulaMnu");
  EXPECT_TRUE(Shown("FormulaFrm"));
  // Edit Screen opens the dialog at the drawing area's corner, pop-up 10.
  RegisterScreenDialog();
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
  RegisterScreenDialog();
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
