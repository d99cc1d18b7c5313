// The screen-layout dialog: its first page filled from the layout, the
// menu and toolbar boxes that are never both cleared, the toolbar places,
// the button pictures that hide their buttons, the life-size display and
// the ruler that calibrates it.
#include <gtest/gtest.h>

#include <string>

#include "cad/geomutil/layout_codes.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/shell/menus.h"
#include "cad/shell/screen_dialog.h"
#include "cad/shell/screen_file.h"
#include "platform/paths.h"
#include "cad/shell/tests/shell_fixture.h"

namespace shelltest {
namespace {

using namespace tamsu::shell;

struct ScreenDialogTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    p.drawing.devices.CadPict = &canvas;
    RegisterMainWindow(p);
    ui::Form& f = Main();
    f.width = 1008 * 15, f.height = 796 * 15;
    LayoutMainWindow(p);
    ui::Show(t.ui, f);
    ui::DeliverPending(t.ui);
    tamsu::geomutil::SetDrawingScale(p);
  }
  ui::Form& Open() {
    ShowScreenLayoutDialog(p);
    return *ui::FindForm(t.ui, "ScrnFrm");
  }
  void Tab(ui::Form& d, int16_t tab) { ui::UserTab(t.ui, d.Get("SSTab"), tab); }
};

// Sized any other way, the window takes back its own size, 7800 twips wide
// and 3870 inside its frame, and every page's controls lie inside it.
TEST_F(ScreenDialogTest, TheWindowKeepsItsSizeAndHoldsEveryPage) {
  ui::Form& d = Open();
  for (const auto& [w, h] : {std::pair{9000.0f, 9000.0f}, {3000.0f, 2000.0f}}) {
    ui::Move(t.ui, d, d.left, d.top, w, h);
    ui::DeliverPending(t.ui);
    EXPECT_EQ(d.width, 7800) << w;
    EXPECT_EQ(ui::ClientHeight(t.ui, d), 3870) << h;
  }
  for (auto& c : d.controls) {
    float left = c->left, top = c->top;
    for (const ui::Control* in = c->container; in; in = in->container) left += in->left, top += in->top;
    EXPECT_LE(top + c->height, ui::ClientHeight(t.ui, d)) << c->name << " " << c->index;
    EXPECT_LE(left + c->width, ui::ClientWidth(t.ui, d)) << c->name << " " << c->index;
  }
}

TEST_F(ScreenDialogTest, MenusAndTheCommandToolbarAreNeverBothOff) {
  p.shell.layout.CommandBarMode = 1;
  ui::Form& d = Open();
  ui::Control& menu = d.Get("DspMenuChk");
  ui::Control& bar = d.Get("DspToolBarChk");
  EXPECT_EQ(menu.value, 1);
  EXPECT_EQ(bar.value, 0);
  ui::UserClick(t.ui, menu);  // clearing the menus ticks the toolbar
  EXPECT_EQ(p.shell.layout.CommandBarMode, 2);
  EXPECT_EQ(bar.value, 1);
  ui::UserClick(t.ui, menu);
  EXPECT_EQ(p.shell.layout.CommandBarMode, 0);
  ui::UserClick(t.ui, bar);
  EXPECT_EQ(p.shell.layout.CommandBarMode, 1);
  // The places of the toolbars and the forms.
  ui::UserClick(t.ui, d.Get("ParaTopBottomOp", 1));
  ui::UserClick(t.ui, d.Get("LeftRightOp", 1));
  ui::UserClick(t.ui, d.Get("CmmdAreaOp", 2));
  EXPECT_EQ(p.shell.layout.ParaToolbarAtBottom, 1);
  EXPECT_EQ(p.shell.layout.LeftRightOption, 1);
  EXPECT_EQ(p.shell.layout.CmmdAreaOption, 2);
  EXPECT_EQ(d.Get("CmmdTopBottomOp", 0).value, 1) << "the others as they were";
}

TEST_F(ScreenDialogTest, APictureHidesItsButtonAndAClickBackShowsIt) {
  p.shell.layout.ParaButtonHidden[3] = 1;  // as an older file may hold it
  ui::Form& d = Open();
  Tab(d, 3);
  ui::Control& para = Main().Get("ParaToolbar");
  const int16_t button = tamsu::geomutil::ScreenListCodeB(3);
  ui::Control& pict = d.Get("ParaPic", 3);
  EXPECT_FALSE(para.Button(button).visible);
  const float hiddenTop = pict.top;
  ui::UserMouse(t.ui, pict, ui::MouseAction::Down, ui::kLeftButton, 0, 1, 1);
  EXPECT_EQ(p.shell.layout.ParaButtonHidden[3], 0);
  EXPECT_TRUE(para.Button(button).visible);
  EXPECT_EQ(pict.top, hiddenTop - 1500);
  ui::UserMouse(t.ui, pict, ui::MouseAction::Down, ui::kLeftButton, 0, 1, 1);
  ui::UserMouse(t.ui, pict, ui::MouseAction::Down, ui::kLeftButton, 0, 1, 1);
  EXPECT_EQ(p.shell.layout.ParaButtonHidden[3], 0) << "twice: shown again";
  EXPECT_TRUE(para.Button(button).visible);
  // The keyboard toolbar's pictures are on the message page.
  Tab(d, 4);
  ui::UserMouse(t.ui, d.Get("ToolPic", 20), ui::MouseAction::Down, ui::kLeftButton, 0, 1, 1);
  EXPECT_EQ(p.shell.layout.MessKbdButtonHidden[20], -1);
  EXPECT_FALSE(Main().Get("KbdToolbar").Button(tamsu::geomutil::ScreenListCodeC(20)).visible);
}

TEST_F(ScreenDialogTest, LifeSizeShowsTheDrawingUnitAtItsLengthAndNotInFeet) {
  ui::Form& d = Open();
  ui::Control& life = d.Get("LifeSizeChk");
  p.settings.UnitFactor = 10;  // cm
  tamsu::geomutil::SetDrawingScale(p);
  ui::UserClick(t.ui, life);
  EXPECT_EQ(p.shell.layout.LifeSizeOption, 1);
  EXPECT_NEAR(p.drawing.ViewWindow.XMax - p.drawing.ViewWindow.XMin, canvas.WidthMm / 10, 1e-3)
      << "as many centimetres as the drawing area is wide";
  ui::UserClick(t.ui, life);
  EXPECT_EQ(p.shell.layout.LifeSizeOption, 0);
  p.settings.UnitFactor = 304.8f;  // ft
  tamsu::geomutil::SetDrawingScale(p);
  ui::UserClick(t.ui, life);
  EXPECT_EQ(life.value, 0);
  EXPECT_EQ(p.shell.layout.LifeSizeOption, 0);
}

TEST_F(ScreenDialogTest, TheRulerCalibratesSavesAndCloses) {
  ui::Form& d = Open();
  ui::UserEdit(t.ui, d.Get("SetLeng"), "100", 3);
  ui::UserEdit(t.ui, d.Get("MeaLeng"), "98", 2);
  ui::UserClick(t.ui, d.Get("MeaLengOK"));
  EXPECT_FLOAT_EQ(p.shell.layout.ScreenCalibration, 100.0f / 98);
  EXPECT_EQ(ui::FindForm(t.ui, "ScrnFrm"), nullptr) << "unloaded";
  EXPECT_TRUE(fs::exists(platform::HostPath(ScreenSetupFileName(p.settings.EnglishWords)))) << "the layout kept";
  // A second calibration corrects the first.
  ui::Form& again = Open();
  ui::UserEdit(t.ui, again.Get("SetLeng"), "50", 2);
  ui::UserEdit(t.ui, again.Get("MeaLeng"), "50", 2);
  ui::UserClick(t.ui, again.Get("MeaLengOK"));
  EXPECT_FLOAT_EQ(p.shell.layout.ScreenCalibration, 100.0f / 98);
}

TEST_F(ScreenDialogTest, SaveInHelpModeOnlyShowsItsHelp) {
  ui::Form& d = Open();
  p.command.HelpWindowVisible = true;
  ui::UserClick(t.ui, d.Get("SaveScrn"));
  EXPECT_EQ(p.command.record.CommandName, "Scr_SaveEditScreen");
  EXPECT_NE(ui::FindForm(t.ui, "ScrnFrm"), nullptr);
  EXPECT_FALSE(fs::exists(platform::HostPath(ScreenSetupFileName(p.settings.EnglishWords))));
}

}  // namespace
}  // namespace shelltest
