// The main window's layout for every screen-layout option, its minimum size,
// and the tool-form manager's slots over it.
#include "cad/shell/main_window.h"

#include "cad/shell/menus.h"
#include "cad/shell/tool_forms.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace tamsu::shell;

// The test window system: border 4, caption 22, menu bar 20 pixels.
constexpr float kFramePxW = 8, kFramePxH = 50;

struct LayoutTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    RegisterMainWindow(p);
  }
  // Lays the window out for a client area of 1000 x 700 pixels.
  ui::Form& LayOut(float frameH = kFramePxH) {
    ui::Form& f = Main();
    f.width = (1000 + kFramePxW) * 15;
    f.height = (700 + frameH) * 15;
    LayoutMainWindow(p);
    return f;
  }
  struct Box { float l, t, w, h; };
  Box Px(ui::Form& f, std::string_view name) {
    const ui::Control& c = f.Get(name);
    return {c.left / 15, c.top / 15, c.width / 15, c.height / 15};
  }
};

TEST_F(LayoutTest, DefaultOptionsOnAThousandBySevenHundredWindow) {
  ui::Form& f = LayOut();
  const MainWindowMetrics& m = p.shell.metrics;
  EXPECT_EQ(m.DrawAreaLeft, 120);
  EXPECT_EQ(m.DrawAreaTop, 101);
  const Box cad = Px(f, "CadPict"), area = Px(f, "CmmdArea");
  EXPECT_EQ((std::array{cad.l, cad.t, cad.w, cad.h}), (std::array{120.f, 101.f, 880.f, 599.f}));
  EXPECT_EQ((std::array{area.l, area.t, area.w, area.h}), (std::array{0.f, 100.f, 120.f, 600.f}));
  EXPECT_EQ(m.WindowBorderPixels, 4);
  EXPECT_EQ(m.WindowCaptionPixels, 46);
  EXPECT_EQ(m.DrawAreaLeftOffset, 1860);
  EXPECT_EQ(m.DrawAreaTopOffset, 2205);
  EXPECT_FALSE(f.Get("CadPictVScroll").visible);
  EXPECT_EQ(canvas.Width(), 880);  // the drawing raster follows the picture
  EXPECT_EQ(canvas.Height(), 599);
  EXPECT_DOUBLE_EQ(canvas.WidthMm, 880 * 0.25);  // life size needs the physical width
  const Box line = Px(f, "LinePict");
  EXPECT_EQ((std::array{line.l, line.t, line.w, line.h}), (std::array{120.f, 100.f, 880.f, 1.f}));
}

TEST_F(LayoutTest, EveryOptionPlacesTheAreas) {
  const struct {
    const char* what;
    int16_t cmmdArea, leftRight, commandBar, drawArea, paraAtBottom;
    float frameH;  // the menu bar goes with the menus
    float drawLeft, drawTop;
    float cadL, cadT, cadW, cadH;
    float areaL, areaT, areaH;
  } kCases[] = {
      {"three columns", 2, 0, 0, 0, 0, 50, 360, 101, 360, 101, 640, 599, 0, 100, 600},
      {"area right, no bars", 0, 1, 0, 0, 0, 50, 0, 101, 0, 101, 880, 599, 880, 100, 600},
      {"bars x3, area right", 0, 1, 0, 2, 0, 50, 12, 101, 12 - 868, 101 - 587, 3 * 868, 3 * 587, 880, 100, 600},
      {"bars x2, area left", 0, 0, 0, 1, 0, 50, 120, 101, 120 - 434, 101 - 293.5f, 2 * 868, 2 * 587, 0, 100, 600},
      {"no command toolbar", 0, 0, 1, 0, 0, 50, 120, 73, 120, 73, 880, 627, 0, 72, 628},
      {"no menus", 0, 0, 2, 0, 0, 30, 120, 101, 120, 101, 880, 619, 0, 100, 620},
      {"para bar at bottom", 0, 0, 0, 0, 1, 50, 120, 77, 120, 77, 880, 599, 0, 76, 600},
  };
  for (const auto& c : kCases) {
    ScreenLayout& L = p.shell.layout;
    L = ScreenLayout{};
    L.CmmdAreaOption = c.cmmdArea, L.LeftRightOption = c.leftRight, L.CommandBarMode = c.commandBar;
    L.DrawAreaOption = c.drawArea, L.ParaToolbarAtBottom = c.paraAtBottom;
    ui::Form& f = LayOut(kFramePxH);
    const MainWindowMetrics& m = p.shell.metrics;
    EXPECT_EQ(m.DrawAreaLeft, c.drawLeft) << c.what;
    EXPECT_EQ(m.DrawAreaTop, c.drawTop) << c.what;
    const Box cad = Px(f, "CadPict"), area = Px(f, "CmmdArea");
    EXPECT_EQ((std::array{cad.l, cad.t, cad.w, cad.h}), (std::array{c.cadL, c.cadT, c.cadW, c.cadH})) << c.what;
    EXPECT_EQ((std::array{area.l, area.t, area.h}), (std::array{c.areaL, c.areaT, c.areaH})) << c.what;
    EXPECT_EQ(f.Get("CmmdToolbar").visible, c.commandBar != 1) << c.what;
    EXPECT_EQ(f.menus.front()->visible, c.commandBar != 2) << c.what;
  }
}

TEST_F(LayoutTest, ScrollBarsStandBesideTheVisibleArea) {
  p.shell.layout.DrawAreaOption = 2;
  p.shell.layout.LeftRightOption = 1;
  ui::Form& f = LayOut();
  const ui::Control& v = f.Get("CadPictVScroll");
  const ui::Control& h = f.Get("CadPictHScroll");
  EXPECT_TRUE(v.visible);
  EXPECT_EQ(v.left, 0);
  EXPECT_EQ(v.max, 2 * 587);
  EXPECT_EQ(v.value, 587);
  EXPECT_EQ(h.left / 15, 12);
  EXPECT_EQ(h.top / 15, 101 + 587);
  EXPECT_EQ(h.max, 2 * 868);
  EXPECT_EQ(h.largeChange, 868);
}

TEST_F(LayoutTest, ANormalWindowKeepsItsMinimumSizeAndAMinimisedOneIsNotLaidOut) {
  ui::Form& f = Main();
  ui::Show(t.ui, f);
  ui::Move(t.ui, f, 0, 0, 3000, 2000);
  EXPECT_EQ(f.width, 4800);
  EXPECT_EQ(f.height, 3600);
  const float cadWidth = f.Get("CadPict").width;
  ui::SetWindowState(t.ui, f, ui::WindowState::Minimized);
  ui::Move(t.ui, f, 0, 0, 9000, 9000);
  EXPECT_EQ(f.Get("CadPict").width, cadWidth);
}

// ---- Tool forms -------------------------------------------------------------

struct ToolFormsTest : LayoutTest {
  std::vector<std::string> loads;  // forms whose Load ran, in order
  void SetUp() override {
    LayoutTest::SetUp();
    // Stand-ins that count their loads, for palettes the program has.
    for (int16_t code : {1400, 1450, 2000, 2100, 5000}) {
      const std::string name(FindToolForm(code)->form);
      ui::Register(t.ui, name, [this, name](ui::Form& f) {
        f.borderStyle = ui::BorderStyle::None;
        f.caption = name + " words";
        f.on.Load = [this, name](ui::Form&) { loads.push_back(name); };
      });
    }
    for (const char* name : {"UndoFrm", "FormulaFrm", "LoadPic", "SizeFrm"})
      ui::Register(t.ui, name, [](ui::Form& f) { f.borderStyle = ui::BorderStyle::SizableToolWindow; });
    ui::Form& f = LayOut();
    f.left = 3000;
    f.top = 1500;
    ui::Show(t.ui, f);
    loads.clear();
  }
  ui::Form* Form(int16_t code) { return ui::FindForm(t.ui, FindToolForm(code)->form); }
  // Where a palette stands on the screen: it is a panel of the command area.
  std::array<float, 2> OnScreen(const ui::Form& f) {
    float x = 0, y = 0;
    ui::ScreenOrigin(t.ui, Main().Get("CmmdArea"), x, y);
    return {x + f.left, y + f.top};
  }
  std::array<int16_t, 3> Slots() const { return p.shell.ShownToolForms; }
};

TEST_F(ToolFormsTest, APaletteStandsInTheFirstSlotUnderItsHeader) {
  ShowToolForm(p, 2000);
  ui::Form* pt = Form(2000);
  ASSERT_NE(pt, nullptr);
  EXPECT_TRUE(pt->visible);
  EXPECT_EQ(pt->host, &Main().Get("CmmdArea"));  // inside the area, not a window of its own
  EXPECT_EQ((std::array{pt->left, pt->top}), (std::array{15.f, 390.f}));  // one pixel in, under the header
  EXPECT_EQ((std::array{OnScreen(*pt)[1], OnScreen(*pt)[0], pt->width, pt->height}),
            (std::array{1500.f + 2205 + 375, 3000.f + 75, 1740.f, (600.f - 26) * 15}));
  EXPECT_EQ(pt->top + pt->height, Main().Get("CmmdArea").height);  // the bottom row is not cut off
  EXPECT_EQ(Main().Get("DspCmmdLabel", 0).caption, "PtFrm words");
  EXPECT_EQ(p.shell.HeaderPictures[0], 5);
  EXPECT_EQ(Main().Get("DspCmmdImage", 0).picture, "C:\\ProTamsu\\DazEdev\\Picture\\DspCmmdList05.png");
  EXPECT_EQ(p.shell.CmmdToolbarPressedButton, 15);
  EXPECT_EQ(Main().Get("CmmdToolbar").Button(15).value, 1);
}

TEST_F(ToolFormsTest, OpeningPushesTheSlotsOnAndReleasesTheLastVisible) {
  ShowToolForm(p, 2000);
  ShowToolForm(p, 5000);
  EXPECT_EQ(Slots(), (std::array<int16_t, 3>{5000, 2000, 0}));
  EXPECT_EQ(Form(2000), nullptr);  // unloaded with one slot
  EXPECT_EQ(Main().Get("CmmdToolbar").Button(15).value, 0);
  EXPECT_EQ(p.shell.CmmdToolbarPressedButton, 23);

  // Two slots afterwards: 0 before the change, -1 after it.
  ShowToolForm(p, kHideToolForms);
  EXPECT_EQ(Form(5000), nullptr);
  EXPECT_EQ(Main().Get("DspCmmdLabel", 0).caption, "");
  EXPECT_EQ(Slots(), (std::array<int16_t, 3>{5000, 2000, 0}));
  p.shell.layout.CmmdAreaOption = 1;
  LayoutMainWindow(p);
  ShowToolForm(p, kRelayToolForms);
  EXPECT_EQ(loads, (std::vector<std::string>{"PtFrm", "PieceFrm", "PtFrm", "PieceFrm"}));
  EXPECT_EQ(OnScreen(*Form(2000))[0], 3000 + 75 + 15 + 1800);  // slot 1
  EXPECT_EQ(OnScreen(*Form(5000))[0], 3000 + 75);
  EXPECT_EQ(Main().Get("DspCmmdLabel", 1).caption, "PtFrm words");
  EXPECT_EQ(p.shell.CmmdToolbarPressedButton, 23);  // slot 0's, the lowest with a button
}

// A palette or dialog the program has no window for is named by message
// 135 and moves nothing: the palettes standing, their headers and the
// pressed button stay. A digitizing palette asks for no arrangement window.
TEST_F(ToolFormsTest, AWindowWithoutADesignIsNamedAndMovesNothing) {
  p.shell.layout.CmmdAreaOption = 1;
  LayoutMainWindow(p);
  ShowToolForm(p, 2000);
  ShowToolForm(p, 5000);
  loads.clear();
  for (const auto& [code, form] : {std::pair<int16_t, const char*>{4000, "ArrangeFrm"}, {1800, "TemplateFrm"},
                                   {1200, "SetFrm"}}) {
    // Named by its menu item's caption where a menu item opens it.
    const std::string caption = MenuCaptionOf(p, code);
    t.windows.ExpectMessage(ui::kAnswerOk, caption.empty() ? std::string(form) : caption);
    ShowToolForm(p, code);
    EXPECT_EQ(Slots(), (std::array<int16_t, 3>{5000, 2000, 0})) << code;
    EXPECT_EQ(ui::FindForm(t.ui, form), nullptr);
  }
  EXPECT_TRUE(loads.empty()) << "no palette was loaded again";
  EXPECT_TRUE(Form(2000)->visible && Form(5000)->visible);
  EXPECT_EQ(Main().Get("DspCmmdLabel", 1).caption, "PtFrm words");
  EXPECT_EQ(p.shell.CmmdToolbarPressedButton, 23);
  EXPECT_EQ(Main().Get("CmmdToolbar").Button(23).value, 1);
}

TEST_F(ToolFormsTest, CodesThatLeaveHeaderPicturesAndButtonsAlone) {
  ShowToolForm(p, kRelayToolForms);  // slot 0 empty: nothing
  EXPECT_TRUE(loads.empty());
  ShowToolForm(p, 1450);
  EXPECT_TRUE(Form(1450)->visible);
  // Titled as any palette, but no toolbar button or header picture is its.
  EXPECT_EQ(Main().Get("DspCmmdLabel", 0).caption, Form(1450)->caption);
  EXPECT_FALSE(Form(1450)->caption.empty());
  EXPECT_EQ(Main().Get("DspCmmdImage", 0).picture, "");
  EXPECT_EQ(p.shell.CmmdToolbarPressedButton, 0);
  t.windows.ExpectMessage(ui::kAnswerOk, "ShowToolForm 1234");
  ShowToolForm(p, 1234);  // no window of either kind: named, and the slots stay
  EXPECT_EQ(Slots(), (std::array<int16_t, 3>{1450, 0, 0}));
  EXPECT_TRUE(Form(1450)->visible);
  const auto before = Slots();
  for (int16_t code : {9000, 9100, 1000, 1300}) ShowToolForm(p, code);
  EXPECT_EQ(Slots(), before);
}

TEST_F(ToolFormsTest, PopupFormsOpenAtTheDrawingAreaAndAreRecorded) {
  ShowToolForm(p, 9100);
  ui::Form* formula = ui::FindForm(t.ui, "FormulaFrm");
  ui::Form* undo = ui::FindForm(t.ui, "UndoFrm");
  ASSERT_NE(undo, nullptr);
  EXPECT_FALSE(undo->visible);  // loaded for its width only
  EXPECT_EQ(formula->host, nullptr);  // a tool window above the main window
  EXPECT_TRUE(formula->topmost);
  EXPECT_EQ(formula->left, 3000 + 1860 + undo->width);
  EXPECT_EQ(formula->top, 1500 + 2205);
  EXPECT_EQ(p.shell.ToolCaptionHeight, 16 + 8);
  EXPECT_EQ(formula->height, 24 * 15 + 630);
  EXPECT_EQ(formula->width, 4800);
  ShowToolForm(p, 1000);
  ui::Form* pic = ui::FindForm(t.ui, "LoadPic");
  EXPECT_GE(pic->width, 1800);
  EXPECT_GE(pic->height, 1200);
  const auto& s = p.popups;
  EXPECT_EQ((std::vector<int16_t>(s.Slots.begin() + 1, s.Slots.begin() + 1 + s.Count)), (std::vector<int16_t>{5, 7}));
}

TEST_F(ToolFormsTest, InHelpModePalettesOpenAndShowTheirHelp) {
  p.command.HelpWindowVisible = true;
  // Each code's help is asked for under its name; -1 has none.
  for (const auto& [code, help] : {std::pair<int16_t, const char*>{2000, "Mnu_Point"}, {-1, ""}}) {
    p.command.record.CommandName = "Pt_Absolute";
    ShowToolForm(p, code);
    EXPECT_EQ(p.command.record.CommandName, help) << code;
  }
  for (int16_t code : {1000, 9000, 0}) ShowToolForm(p, code);  // no help for the pop-up forms or for 0
  EXPECT_EQ(Form(2000), nullptr);                     // 0 took it off the screen
  // A palette the program has no window for shows its help, and is named.
  ASSERT_FALSE(MenuCaptionOf(p, 6000).empty());
  t.windows.ExpectMessage(ui::kAnswerOk, MenuCaptionOf(p, 6000));
  ShowToolForm(p, 6000);
  EXPECT_EQ(p.command.record.CommandName, "Mnu_Symbol");
  EXPECT_EQ(Slots()[0], 2000);
}

TEST_F(ToolFormsTest, PalettesMoveWithTheWindowWhereverItMoves) {
  ShowToolForm(p, 2000);
  ui::Form& main = Main();
  FollowMainWindowMove(p);  // notes the top edge
  main.left += 600;         // sideways only: no new layout, the panel moves with its area
  FollowMainWindowMove(p);
  EXPECT_EQ(OnScreen(*Form(2000)), (std::array{3600.f + 75, 1500.f + 2205 + 375}));
  main.top += 300;          // laid out again, to the same place in the area
  FollowMainWindowMove(p);
  EXPECT_EQ(OnScreen(*Form(2000)), (std::array{3600.f + 75, 1800.f + 2205 + 375}));
}

TEST_F(ToolFormsTest, SlotsFollowTheCommandAreaToTheRightAndStayRightFarOut) {
  p.shell.layout.LeftRightOption = 1;
  LayoutMainWindow(p);
  Main().left = 40000;  // beyond 16-bit twips
  ShowToolForm(p, 2000);
  EXPECT_EQ(OnScreen(*Form(2000))[0], (4 + 3) * 15 + 40000 + 880 * 15);
  ui::SetWindowState(t.ui, Main(), ui::WindowState::Maximized);
  ShowToolForm(p, kRelayToolForms);
  EXPECT_EQ(OnScreen(*Form(2000))[0], (4 + 3) * 15 + 40000 + 880 * 15 - 15);
}

TEST_F(LayoutTest, PickDetailsShowOnInfoMessOnlyInTheirView) {
  const struct {
    int16_t view;
    const char* panel1;
    const char* panel2;
  } cases[] = {
      {22, "PatNo:3/CmNo:14", " Pt No:7"},
      {23, "free", "kept"},  // panel 1 shows the free count: left alone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    ui::Control& info = Main().Get("InfoMess");
    info.Panel(1).text = "free";
    info.Panel(2).text = "kept";
    p.shell.MessToolbarMode = c.view;
    p.shell.InfoPanels = {"PatNo:3/CmNo:14", " Pt No:7"};
    ShowPickDetails(p);
    EXPECT_EQ(info.Panel(1).text, c.panel1);
    EXPECT_EQ(info.Panel(2).text, c.panel2);
  }
}

TEST_F(LayoutTest, PickDetailsDoNotLoadTheMainWindow) {
  p.shell.InfoPanels = {"a", "b"};
  ShowPickDetails(p);
  EXPECT_EQ(ui::FindForm(t.ui, kMainWindow), nullptr);
}

}  // namespace
}  // namespace shelltest
