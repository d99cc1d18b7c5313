// The screen layout of Marker: MarkScrn.Stp in both languages, the bars at
// the top or bottom, the menus and the command toolbar, the stock strips,
// the screen dialog's choices and a write fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/vb_value.h"
#include "geometry/tools_implementation.h"
#include "marker/shell/main_window.h"
#include "marker/shell/screen_layout.h"
#include "marker/shell/startup.h"
#include "testing/marker_fixture.h"

namespace {

namespace ui = platform::ui;
using namespace marker::shell;

struct ScreenTest : protamsu::testing::MarkerFixture {
  vorlix::ToolsImplementation tools;
  void SetUp() override {
    MarkerFixture::SetUp();
    p.tools = &tools;
  }
  ui::Form& Start(char language = 'e') {
    InstallWords(language);
    if (language == 'c') {  // the shipped settings are English
      std::string setup = tempDrive.Get(std::string(PROTAMSU_DEFAULTS_DIR) + "/Setup.set");
      setup.replace(setup.find("1,0,30,"), 7, "0,0,30,");
      Put("DazEdev/Setup/Setup.set", setup);
    }
    EXPECT_TRUE(MarkerMain(p));
    return *ui::FindForm(t.ui, kMarkerWindow);
  }
  float TopPx(ui::Form& f, const char* c) { return f.Get(c).top / ui::kTwipsPerPixel; }
  ui::Form& Screen() {
    ui::test::ClickMenu(t.ui, *ui::FindForm(t.ui, kMarkerWindow), "ScreenMnu");
    return *ui::FindForm(t.ui, "ScrnFrm");
  }
};

TEST_F(ScreenTest, AWrittenFileReadsBackInItsLanguage) {
  ui::Form& main = Start('e');
  ScreenSettings& s = p.shell.screen;
  s.FixedWindowWidth = 9000;
  s.FixedWindowHeight = 7000;
  s.MenuDisplayMode = 1;
  s.PssToolbarPlace = 1;
  s.StockPanelTop = 1;
  s.StockSameLevelFlag = 1;
  s.PenColourTable[11] = 0x123456;
  ui::Move(t.ui, main, 0, 0, 9000, 7000);
  ASSERT_TRUE(MkSaveScreenSettings(p));
  ASSERT_TRUE(std::filesystem::exists(Host("DazEdev/Setup/eMarkScrn.Stp")));
  EXPECT_FALSE(std::filesystem::exists(Host("DazEdev/Setup/MarkScrn.Stp")));
  const std::string text = Get("DazEdev/Setup/eMarkScrn.Stp");
  EXPECT_EQ(text.substr(0, text.find("\r\n1193046")),
            "0,0,9000,7000\r\n9000,7000,0,0\r\n1,0,0,1\r\n0,0,0,0\r\n1,1,0,0\r\n0,0,0,0\r\n2105599\r\n4259839\r\n"
            "4259648\r\n16777024\r\n16728128\r\n16728319\r\n192\r\n49344\r\n49152\r\n12632064\r\n12582912");

  const ScreenSettings saved = s;
  s = ScreenSettings{};
  MkLoadScreenSettings(p);
  EXPECT_EQ(s.FixedWindowWidth, saved.FixedWindowWidth);
  EXPECT_EQ(s.MenuDisplayMode, 1);
  EXPECT_EQ(s.PssToolbarPlace, 1);
  EXPECT_EQ(s.StockSameLevelFlag, 1);
  EXPECT_EQ(s.PenColourTable, saved.PenColourTable);
  EXPECT_EQ(s.WindowWidth, 9000);

  // The Chinese words keep a layout of their own.
  p.shell.settings.MarkerEnglishFlag = 0;
  s = ScreenSettings{};
  MkLoadScreenSettings(p);
  EXPECT_EQ(s.MenuDisplayMode, 0);
  EXPECT_EQ(s.PenColourTable[0], 255 + 256 * 32 + 65536 * 32);  // the default pen 2
}

TEST_F(ScreenTest, BarsAtTheBottomLeaveTheGreyLineAtRowZero) {
  Put("DazEdev/Setup/eMarkScrn.Stp",
      "0,0,12000,9000\r\n0,0,0,0\r\n0,1,1,1\r\n0,0,0,0\r\n1,0,0,0\r\n0,0,0,0\r\n"
      "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n");
  ui::Form& main = Start('e');
  EXPECT_EQ(p.shell.layout.TopBarsHeight, 1);
  EXPECT_EQ(TopPx(main, "LinePict"), 0);
  EXPECT_EQ(TopPx(main, "ArrPcs"), 1);  // the stock panel on top starts under the line
  // From the bottom edge upward: command, parameter, prompt.
  EXPECT_GT(TopPx(main, "CmmdToolbar"), TopPx(main, "ParaToolbar"));
  EXPECT_GT(TopPx(main, "ParaToolbar"), TopPx(main, "PssToolbar"));
  EXPECT_EQ(p.shell.screen.PenColourTable[11], 12);
  EXPECT_EQ(main.width, 12000);
}

TEST_F(ScreenTest, TheFabricTakesFiveSixthsAndTheStockStripsFollowTheirPlace) {
  ui::Form& main = Start('e');
  const ScreenLayout& L = p.shell.layout;
  ui::Control& fabric = main.Get("FabricPict");
  const float w = ui::ClientWidth(t.ui, main) / ui::kTwipsPerPixel;
  const float freeH = L.WorkAreaHeight - 24 - main.Get("ArrPcs").height / 15 - main.Get("ArrCod").height / 15;
  EXPECT_FLOAT_EQ(L.FabricHeight, freeH * 5 / 6);
  EXPECT_FLOAT_EQ(main.Get("oView").height / 15, freeH / 6);
  EXPECT_FLOAT_EQ(fabric.width / 15, 5 * w);
  EXPECT_EQ(main.Get("FabricHScroll").max, vb::CLng(4 * w));
  EXPECT_FALSE(main.Get("FabricVScroll").visible);
  // The overview as wide as the fabric view, under its scroll bar, with a
  // scroll bar of its own the window's width.
  ui::Control& over = main.Get("oView");
  ui::Control& os = main.Get("oViewScroll");
  EXPECT_FLOAT_EQ(over.width / 15, 5 * w);
  EXPECT_FLOAT_EQ(over.left, 0);
  EXPECT_FLOAT_EQ(over.top / 15, L.FabricTop + L.FabricHeight + kScrollBarPixels);
  EXPECT_FLOAT_EQ(os.width / 15, w);
  EXPECT_FLOAT_EQ(os.top, over.top + over.height);
  EXPECT_EQ(os.max, vb::CLng(4 * w));
  EXPECT_EQ(os.largeChange, vb::CLng(w * 2 / 3)) << "a page is two thirds of the window";
  // Without "Top" the strips sit under the overview's scroll bar, codes first.
  EXPECT_FLOAT_EQ(main.Get("ArrCod").top, os.top + os.height);
  EXPECT_LT(main.Get("ArrCod").top, main.Get("ArrPcs").top);
  EXPECT_EQ(p.shell.FabricScreenY, (L.WindowCaptionY + fabric.top / 15) * 15);

  // A wide strip: 12 pixels less, and ArrScroll shown under the strip.
  p.shell.layout.StockStripWideFlag = 1;
  main.Get("ArrPcs").width = (w + 500) * 15;
  LayoutMarkerScreen(p, 1);
  EXPECT_FLOAT_EQ(L.FabricHeight, (freeH - 12) * 5 / 6);
  EXPECT_TRUE(main.Get("ArrScroll").visible);
  EXPECT_EQ(main.Get("ArrScroll").max, 500);
}

// From the top bars to the window's bottom edge the views, their scroll
// bars and the stock strips follow one another without a gap or an overlap,
// wherever the strips stand, with the strip's own scroll bar or without,
// and with the command toolbar hidden.
TEST_F(ScreenTest, TheViewsAndStripsFillTheWindowUnderTheBars) {
  ui::Form& main = Start('e');
  const struct {
    const char* what;
    int16_t stockTop, menuMode;
    bool wide;
    std::vector<const char*> downward;
  } kCases[] = {
      {"strips below", 0, 0, false, {"FabricPict", "FabricHScroll", "oView", "oViewScroll", "ArrCod", "ArrPcs"}},
      {"strips below, wide", 0, 0, true,
       {"FabricPict", "FabricHScroll", "oView", "oViewScroll", "ArrCod", "ArrPcs", "ArrScroll"}},
      {"strips on top", 1, 0, false, {"ArrPcs", "ArrCod", "FabricPict", "FabricHScroll", "oView", "oViewScroll"}},
      {"strips on top, wide", 1, 0, true,
       {"ArrPcs", "ArrScroll", "ArrCod", "FabricPict", "FabricHScroll", "oView", "oViewScroll"}},
      {"menus only", 0, 1, false, {"FabricPict", "FabricHScroll", "oView", "oViewScroll", "ArrCod", "ArrPcs"}},
  };
  const float w = ui::ClientWidth(t.ui, main) / ui::kTwipsPerPixel;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    p.shell.screen.StockPanelTop = c.stockTop;
    p.shell.screen.MenuDisplayMode = c.menuMode;
    LayoutMarkerToolbars(p);
    p.shell.layout.StockStripWideFlag = c.wide ? 1 : 0;
    main.Get("ArrPcs").width = (c.wide ? w + 500 : w) * ui::kTwipsPerPixel;
    LayoutMarkerScreen(p, 1);
    float y = p.shell.layout.TopBarsHeight;
    for (const char* name : c.downward) {
      EXPECT_NEAR(TopPx(main, name), y, 0.01) << name;
      y = TopPx(main, name) + main.Get(name).height / ui::kTwipsPerPixel;
    }
    EXPECT_NEAR(y, ui::ClientHeight(t.ui, main) / ui::kTwipsPerPixel, 0.01) << "down to the bottom edge";
    EXPECT_EQ(main.Get("ArrScroll").visible, c.wide);
  }
}

// The prompt row: the prompt field's one panel as wide as the field, the
// keyboard line after it, and the entry buttons after the line, never over it.
TEST_F(ScreenTest, TheEntryButtonsStandAfterTheKeyboardLine) {
  ui::Form& main = Start('e');
  ui::Control& pss = main.Get("PssToolbar");
  ASSERT_GE(pss.buttons.size(), 37u);
  for (const float widthPx : {798.0f, 1200.0f}) {
    SCOPED_TRACE(widthPx);
    ui::Move(t.ui, main, main.left, main.top, widthPx * ui::kTwipsPerPixel, main.height);
    LayoutMarkerToolbars(p);
    const ui::Control& op = main.Get("OpMess");
    EXPECT_EQ(op.panels[0].width, op.width);
    const ui::Control& kbd = main.Get("Kbd");
    EXPECT_GT(kbd.left, op.left + op.width);
    float left = 0, width = 0;
    ui::ButtonSpan(pss, 37, left, width);
    EXPECT_NEAR(left / ui::kTwipsPerPixel, (kbd.left + kbd.width) / ui::kTwipsPerPixel + 2, 0.01)
        << "two pixels after the line";
  }
}

// A window made narrower shortens the overview's bar; a bar scrolled to
// the end comes back into the new range at the start, where the overview
// and the frame stand after the layout.
TEST_F(ScreenTest, ANarrowerWindowBringsAScrolledOverviewBackIntoItsRange) {
  ui::Form& main = Start('e');
  ui::Control& os = main.Get("oViewScroll");
  ui::SetValue(t.ui, os, os.max);  // scrolled to the end
  ASSERT_GT(p.view.FrameOffset, 0);
  const int32_t before = os.max;
  ui::Move(t.ui, main, main.left, main.top, main.width / 2, main.height);
  LayoutMarkerToolbars(p);
  ASSERT_LT(os.max, before);
  EXPECT_EQ(os.value, 0);
  EXPECT_FLOAT_EQ(main.Get("oView").left, 0);
  EXPECT_EQ(p.view.FrameOffset, 0);
}

// Every layout shows the overview from the marker's start, and its bar and
// the frame say so: a scrolled overview comes back to the start with both,
// whether the layout resets the view or keeps it.
TEST_F(ScreenTest, ALayoutBringsTheOverviewItsBarAndTheFrameBackToTheStartTogether) {
  ui::Form& main = Start('e');
  ui::Control& over = main.Get("oView");
  ui::Control& os = main.Get("oViewScroll");
  const auto& v = p.view;
  const float windowPx = ui::ClientWidth(t.ui, main) / ui::kTwipsPerPixel;
  for (const int16_t keepView : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(keepView);
    ui::SetValue(t.ui, os, 100);
    ASSERT_FLOAT_EQ(over.left / ui::kTwipsPerPixel, -100);
    ASSERT_GT(v.FrameOffset, 0);
    ASSERT_GT(v.MarkerFrameRect.XMin, 0);
    LayoutMarkerScreen(p, keepView);
    EXPECT_FLOAT_EQ(over.left, 0);
    EXPECT_EQ(os.value, 0);
    EXPECT_EQ(v.FrameOffset, 0);
    EXPECT_FLOAT_EQ(v.MarkerFrameRect.XMin, 0) << "the fabric view shows the marker's start";
    // The next step of the bar moves on from the start the user sees: the
    // frame one overview pixel, a window's width being one frame length, on.
    ui::SetValue(t.ui, os, os.value + 1);
    EXPECT_FLOAT_EQ(over.left / ui::kTwipsPerPixel, -1);
    EXPECT_NEAR(v.FrameOffset, v.FrameBase.XMax / windowPx, v.FrameBase.XMax / windowPx / 100);
  }
}

// Every layout shows the fabric from the marker's start, and its scroll bar
// says so: a scrolled fabric view comes back to the start with its bar,
// whether the layout resets the view or keeps it.
TEST_F(ScreenTest, ALayoutBringsTheFabricAndItsBarBackToTheStartTogether) {
  ui::Form& main = Start('e');
  ui::Control& fabric = main.Get("FabricPict");
  ui::Control& hs = main.Get("FabricHScroll");
  for (const int16_t keepView : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(keepView);
    ui::SetValue(t.ui, hs, 100);
    ASSERT_FLOAT_EQ(fabric.left / ui::kTwipsPerPixel, -100);
    LayoutMarkerScreen(p, keepView);
    EXPECT_FLOAT_EQ(fabric.left, 0);
    EXPECT_EQ(hs.value, 0);
    // The next step of the bar moves on from the start the user sees.
    ui::SetValue(t.ui, hs, hs.value + 1);
    EXPECT_FLOAT_EQ(fabric.left / ui::kTwipsPerPixel, -1);
  }
}

TEST_F(ScreenTest, TheDialogHidesMenusOrToolbarButNeverBoth) {
  ui::Form& main = Start('e');
  ui::Form& d = Screen();
  EXPECT_EQ(d.caption, "Edit Screen");
  EXPECT_EQ(d.Get("FixMarkFrm").caption, "Fix Vudo Window");
  EXPECT_EQ(p.words.forms.Entries[p.words.forms.Count], 10);

  ui::test::Click(t.ui, d.Get("DspMenuChk"));  // unticked: the toolbar only
  EXPECT_EQ(p.shell.screen.MenuDisplayMode, 2);
  for (const char* m : {"FileMnu", "LayoutMnu", "DelStep", "RetStep", "ExitCommand", "SaveTemp"})
    EXPECT_FALSE(main.Menu(m).visible) << m;
  EXPECT_TRUE(main.Get("CmmdToolbar").visible);

  ui::test::Click(t.ui, d.Get("DspToolBarChk"));  // unticking it ticks "Menu": menus only
  EXPECT_EQ(p.shell.screen.MenuDisplayMode, 1);
  EXPECT_EQ(d.Get("DspMenuChk").value, 1);
  EXPECT_TRUE(main.Menu("FileMnu").visible);
  EXPECT_FALSE(main.Get("CmmdToolbar").visible);

  ui::test::Click(t.ui, d.Get("ParaTopBottomOp", 1));
  EXPECT_EQ(p.shell.screen.ParaToolbarPlace, 1);
  EXPECT_GT(TopPx(main, "ParaToolbar"), TopPx(main, "FabricPict"));

  ui::test::Click(t.ui, d.Get("SameLevelChk"));
  EXPECT_EQ(p.shell.screen.StockSameLevelFlag, 1);
  // "Top" of the piece stock lays the stock panel out again, under the top bars.
  ui::test::Click(t.ui, d.Get("StockPcsTopChk"));
  EXPECT_EQ(p.shell.screen.StockPanelTop, 1);
  EXPECT_TRUE(main.Get("ArrP", 1).visible);
  EXPECT_LT(TopPx(main, "ArrPcs"), TopPx(main, "FabricPict"));

  ui::test::Click(t.ui, d.Get("FixMarkFrm"));
  EXPECT_EQ(p.shell.screen.FixedWindowWidth, vb::CInt(main.width));

  t.windows.ExpectColour(0x00FF00);
  ui::test::Click(t.ui, d.Get("PenColor", 3));
  EXPECT_EQ(p.shell.screen.PenColourTable[2], 0x00FF00);
  EXPECT_EQ(d.Get("PenColor", 3).backColor, 0x00FF00);

  ui::test::Click(t.ui, d.Get("SaveScrn"));
  EXPECT_EQ(p.steps.MarkerViewPrompts[1], "The screen settings are saved.");
  EXPECT_TRUE(std::filesystem::exists(Host("DazEdev/Setup/eMarkScrn.Stp")));
}

TEST_F(ScreenTest, TheDialogSpeaksChinese) {
  Start('c');
  ui::Form& d = Screen();
  EXPECT_EQ(d.caption, "\xBDs\xBF\xE8\xB5\x65\xAD\xB1");  // "編輯畫面" in Big5
}

TEST_F(ScreenTest, AWriteFaultIsReportedAndKeepsTheOldFile) {
  Start('e');
  // The Chinese layout's file name is taken by a folder: the new file cannot
  // be put in its place.
  std::filesystem::create_directories(Host("DazEdev/Setup/MarkScrn.Stp/inside"));
  p.shell.settings.MarkerEnglishFlag = 0;
  t.windows.ExpectMessage(ui::kAnswerOk, "Can't Save Screen Set");
  EXPECT_FALSE(MkSaveScreenSettings(p));
  EXPECT_TRUE(std::filesystem::is_directory(Host("DazEdev/Setup/MarkScrn.Stp/inside")));
}

}  // namespace

namespace {

// The length and efficiency stand after the parameter bar's last button
// where the window is wide enough, and on a second row of the bar, at its
// right end, where it is not; the views below follow the bar's height, and
// the information mode's wider fields take the second row sooner.
TEST_F(ScreenTest, TheLengthFieldsTakeASecondRowOfTheParameterBarWhereTheButtonsLeaveNoRoom) {
  ui::Form& main = Start('e');
  ui::Control& bar = main.Get("ParaToolbar");
  ui::Control& use = main.Get("UseMess");
  float end = 0;
  for (int16_t b = 1; b <= static_cast<int16_t>(bar.buttons.size()); ++b) {
    float left = 0, width = 0;
    ui::ButtonSpan(bar, b, left, width);
    if (width > 0 && bar.buttons[static_cast<size_t>(b - 1)].style != ui::ToolButton::Separator) end = left + width;
  }
  const float endPx = end / 15;
  const struct {
    const char* what;
    float widthPx;
    bool secondRow;
  } kCases[] = {{"wide", endPx + 400, false}, {"the start size", 798, true}, {"just too narrow", endPx + 4 + 5100 / 15 / 2 - 1, true},
                {"just wide enough", endPx + 4 + 5100 / 15 / 2 + 12, false}};
  for (const auto& c : kCases) {
    ui::Move(t.ui, main, main.left, main.top, (c.widthPx + 2 * 4) * 15, main.height);
    LayoutMarkerToolbars(p);
    const float barW = bar.width / 15;
    EXPECT_FLOAT_EQ(bar.height / 15, c.secondRow ? 56 : 28) << c.what;
    EXPECT_FLOAT_EQ(TopPx(main, "FabricPict"), p.shell.layout.FabricTop) << c.what;
    EXPECT_GE(p.shell.layout.FabricTop, bar.top / 15 + bar.height / 15) << c.what << ": the fabric view under the bar";
    if (c.secondRow) {
      EXPECT_GE(use.top / 15, 28) << c.what;
      EXPECT_NEAR((use.left + use.width) / 15, barW, 0.5) << c.what << ": at the right end";
    } else {
      EXPECT_LT(use.top / 15, 28) << c.what;
      EXPECT_GE(use.left / 15, endPx) << c.what << ": after the last button";
      EXPECT_LE((use.left + use.width) / 15, barW + 0.5) << c.what;
    }
    EXPECT_LE(use.left + use.width, bar.width + 1) << c.what << ": whole in the bar";
  }
}

}  // namespace
