// The plot window: it opens from its menu item and toolbar button with its
// words in both languages and the defaults, each button sets up its command
// as the window's table says and the plot it starts is the plot of its
// keyword, the boxes keep and show their values, and the kept values come
// back after a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "marker/output/output_commands.h"
#include "marker/output/tests/plot_run_fixture.h"
#include "marker/shell/main_window.h"
#include "marker/shell/output_windows.h"
#include "marker/shell/panels.h"
#include "marker/shell/settings_files.h"
#include "marker/view/numeric.h"
#include "marker/view/views.h"
#include "platform/ui_test_backend.h"
#include "testing/marker_command_driver.h"

namespace {

namespace ui = platform::ui;
namespace command = marker::command;
using command::kStepPoint;
using command::kStepValue;
using namespace marker::shell;

constexpr const char* kDora = "C:\\ProTamsu\\DazEdev\\Dora\\";

struct PlotFormTest : plotrun::PlotRunFixture {
  std::unique_ptr<protamsu::testing::MarkerCommandDriver> run;
  void SetUp() override {
    PlotRunFixture::SetUp();
    run = std::make_unique<protamsu::testing::MarkerCommandDriver>(p);
    marker::output::RegisterMarkerOutput(p);
    RegisterPlotWindow(p);
    RegisterBatchWindows(p);
    run->Window().Get("CmmdToolbar").buttons.resize(30);
    InstallWords('e');
    FixtureMarker();
    p.fabric.MarkerLengthLimit = 1000;
    marker::view::ResetFabricView(p);
    auto& s = p.shell.settings;
    s.MkRelativePenFlag = 0;
    s.MkPlotPenTable = {};
  }
  ui::Form* Panel() {
    ui::Form* f = ui::FindForm(t.ui, "PlotFrm");
    return f && f->visible ? f : nullptr;
  }
  ui::Form& Open() {
    ui::test::ClickMenu(t.ui, run->Window(), "PlotMnu");
    return *Panel();
  }
  void Close() {
    int16_t none = 0;
    ShowSidePanel(p, none);
  }
  void Press(const char* control, int16_t index = -1) { ui::test::Click(t.ui, Panel()->Get(control, index)); }
};

TEST_F(PlotFormTest, TheMenuItemAndTheToolbarButtonOpenItWithItsWordsAndTheDefaultPens) {
  const struct {
    char language;
    const char *caption, *practic, *pen1, *pen9;
  } kCases[] = {{'e', "Plotter  ", "Practic", "Pen 1", "Pen 2nd 1"},
                // "繪圖機", "實樣繪圖", "筆 1", "第二組筆 1" in Big5
                {'c', "\xC3\xB8\xB9\xCF\xBE\xF7  ", "\xB9\xEA\xBC\xCB\xC3\xB8\xB9\xCF", "\xB5\xA7\x20\x31",
                 "\xB2\xC4\xA4\x47\xB2\xD5\xB5\xA7\x20\x31"}};
  for (const auto& c : kCases) {
    InstallWords(c.language);
    ui::Form& f = Open();
    EXPECT_EQ(f.caption, c.caption) << c.language;
    EXPECT_EQ(f.Get("PracPlot").caption, c.practic);
    EXPECT_EQ(f.width, 7800);
    EXPECT_EQ(f.height, p.shell.WindowFrameHeight * ui::kTwipsPerPixel + 2850);
    EXPECT_EQ(run->Window().Get("CmmdToolbar").Button(11).value, 1);
    EXPECT_EQ(f.Get("FixPenOpt").value, 1);
    EXPECT_EQ(p.shell.settings.MkFixPenFlag, 1);
    // Outline 1, pattern 2, notch 4, symbol 5, no drill pen.
    EXPECT_EQ(p.shell.settings.MkPlotPenTable, (std::array<int16_t, 6>{0, 2, 1, 4, 5, 0}));
    EXPECT_EQ(f.Get("SelOutPen").listIndex, 0);
    EXPECT_EQ(f.Get("SelPatPen").listIndex, 1);
    EXPECT_EQ(f.Get("SelNocPen").listIndex, 3);
    EXPECT_EQ(f.Get("SelSymPen").listIndex, 4);
    EXPECT_EQ(f.Get("SelDrillPen").listIndex, 0);
    ASSERT_EQ(f.Get("SelOutPen").items.size(), 16u);
    ASSERT_EQ(f.Get("SelDrillPen").items.size(), 17u);
    EXPECT_EQ(f.Get("SelOutPen").items[0], c.pen1);
    EXPECT_EQ(f.Get("SelOutPen").items[8], c.pen9);
    EXPECT_EQ(f.Get("SelDrillPen").items[0], "0");
    EXPECT_EQ(f.Get("SelDrillPen").items[9], c.pen9);
    EXPECT_EQ(f.Get("SelOutPen").fontSize, c.language == 'e' ? 8 : 9);
    EXPECT_FALSE(f.Get("SelOutPen").enabled);  // only Relative Pen chooses pens
    Close();
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(run->Window().Get("CmmdToolbar").Button(11).value, 0);
    EXPECT_EQ(p.words.forms.Entries[p.words.forms.Count], 0);
  }
  ui::test::ClickButton(t.ui, run->Window().Get("CmmdToolbar"), 11);
  EXPECT_NE(Panel(), nullptr);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PlotFormTest, EveryButtonStartsItsCommandWithItsPromptsInBothLanguages) {
  struct Want {
    const char* button;
    const char* keyword;
    std::vector<int16_t> kinds;
    std::vector<std::string> checks;
    std::vector<int16_t> codes;
    const char *prompt1, *prompt2, *big5One;
    int16_t closes;
  };
  p.fabric.BedCount = 1;
  p.fabric.BedLength[1] = 40, p.fabric.BedWidth[1] = 60;
  const Want kWants[] = {
      {"InputPaperLw", "InputPaperLw", {kStepValue, kStepValue}, {"", ""}, {0, 0}, "Input the paper length",
       "Input the paper width", "\xBD\xD0\xBF\xE9\xA4\x4A\xAF\xC8\xB1\x69\xAA\xF8\xAB\xD7", 0},
      {"ScalePlot", "ScalePlot", {kStepValue}, {""}, {0}, "Input Scale of Dora", "", "Input Scale of Dora", 1},
      {"MiniBedPlot", "MiniBedPlot", {kStepValue}, {"Integer 1~100"}, {0}, "Input the bed number (1~100)", "",
       "\xBD\xD0\xBF\xE9\xA4\x4A\xA7\xC9\xB8\xB9\x20\x28\x31\x7E\x31\x30\x30\x29", 1},
      {"PaperFrame", "SetPlotFrame", {kStepPoint}, {""}, {74}, "Click where the paper frame is to stand", "",
       "\xBD\xD0\xC2\x49\xBF\xEF\xAF\xC8\xB1\x69\xAE\xD8\xAA\xBA\xA6\xEC\xB8\x6D", 1},
      {"PracPlot", "PracPlot", {kStepValue}, {"Integer > 0"}, {0}, "Input the number of copies", "",
       "\xBD\xD0\xBF\xE9\xA4\x4A\xA5\xF7\xBC\xC6", 1},
      {"BedPlot", "BedPlot", {kStepValue, kStepValue}, {"Integer 1~100", "Integer > 0"}, {0, 0},
       "Input the bed number (1~100)", "Input the number of copies",
       "\xBD\xD0\xBF\xE9\xA4\x4A\xA7\xC9\xB8\xB9\x20\x28\x31\x7E\x31\x30\x30\x29", 1},
      {"ContiPlot", "ContiPlot", {kStepValue}, {"Integer > 0"}, {20}, "Input the page to continue from", "",
       "\xBD\xD0\xBF\xE9\xA4\x4A\xB1\xB5\xC4\xF2\xAA\xBA\xAD\xB6\xB8\xB9", 1},
      {"PaperRotateChk", "PaperRotateChk", {kStepValue}, {"Integer 0~2"}, {-93},
       "Paper rotation: 0 none, 1 = 90, 2 = 270", "",
       "\xAF\xC8\xB1\x69\xB1\xDB\xC2\xE0\xA1\x47\x30\x20\xA4\xA3\xC2\xE0\xA1\x41\x31\x20\x3D\x20\x39\x30\xA1\x41\x32"
       "\x20\x3D\x20\x32\x37\x30",
       0},
      {"SetLTLengChk", "SetLTLengChk", {kStepValue}, {""}, {-94}, "Input the line type length", "",
       "\xBD\xD0\xBF\xE9\xA4\x4A\xBD\x75\xAB\xAC\xAA\xF8\xAB\xD7", 0},
      {"SetCutLT", "SetCutLT", {kStepValue, kStepValue}, {"", ""}, {0, 0}, "Input the dash length of the cut line",
       "Input the gap length of the cut line",
       "\xBD\xD0\xBF\xE9\xA4\x4A\xA4\xC1\xB3\xCE\xBD\x75\xAA\xBA\xBD\x75\xAC\x71\xAA\xF8\xAB\xD7", 0},
  };
  for (char language : {'e', 'c'}) {
    InstallWords(language);
    for (const Want& w : kWants) {
      ui::Form& f = Panel() ? *Panel() : Open();
      ui::Control& c = f.Get(w.button);
      if (c.kind == ui::Kind::CheckBox && c.value != 0) ui::test::Click(t.ui, c);  // cleared first
      ui::test::Click(t.ui, c);
      const command::MarkerStepTable& s = p.steps;
      EXPECT_EQ(s.MarkerCommandKeyword, w.keyword) << w.button;
      ASSERT_EQ(s.StepCount, static_cast<int16_t>(w.kinds.size())) << w.button;
      for (size_t k = 0; k < w.kinds.size(); ++k) {
        EXPECT_EQ(s.Kind[k + 1], w.kinds[k]) << w.button << k;
        EXPECT_EQ(s.Check[k + 1], w.checks[k]) << w.button << k;
        EXPECT_EQ(s.Code[k + 1], w.codes[k]) << w.button << k;
      }
      EXPECT_EQ(s.Prompt[1], language == 'e' ? w.prompt1 : w.big5One) << w.button;
      if (language == 'e' && w.kinds.size() == 2) {
        EXPECT_EQ(s.Prompt[2], w.prompt2) << w.button;
      }
      EXPECT_EQ(s.RepeatStep, 0);
      EXPECT_EQ(s.PanelActionFlag, w.closes) << w.button;
      command::EndMarkerCommand(p);
    }
  }
  EXPECT_TRUE(messages.shown.empty());
}

// What the engine writes for a keyword run straight, for the buttons to match.
std::string DirectPlot(plotrun::PlotRunFixture& t, const std::string& keyword, float v1, float v2) {
  t.Command(keyword, v1, v2);
  t.p.steps.StepCount = 0;
  t.p.output.PlotStream.LastX = t.p.output.PlotStream.LastY = 0;  // the pen where the button's run began
  command::ExecuteMarkerCommand(t.p);
  t.p.steps.MarkerCommandKeyword.clear();
  return t.Dora("Out.Plt");
}

TEST_F(PlotFormTest, EachPlotButtonWritesThePlotOfItsKeywordAndClosesThePanelWhenItEnds) {
  // The fixture's piece with a mold line, which the mold plot draws with
  // the symbols on.
  Piece(1, {{10, 10, 0}, {50, 10, 1}, {50, 30, 1}, {10, 30, 1}, {10, 10, 1}},
        {{20, 10, 23}, {20, 20, 0}, {24, 20, 27}, {30, 15, 30}, {40, 15, 31}, {35, 25, 31}, {30, 15, 33},
         {20, 12, 0}, {40, 12, 61}});
  auto& s = p.shell.settings;
  s.MkPlotOnlySaveFlag = 1;
  s.MkPlotFileName = std::string(kDora) + "Out.Plt";
  p.fabric.BedCount = 1;
  p.fabric.BedLength[1] = 40, p.fabric.BedWidth[1] = 60;
  const struct {
    const char* button;
    const char* keyword;
    std::vector<std::string> typed;
    bool click;
  } kCases[] = {
      {"MiniMarker", "MiniPlot", {}, false},   {"RollPaper", "PlotRolling", {}, false},
      {"PlotMold", "PlotMold", {}, false},     {"PracPlot", "PracPlot", {"1"}, false},
      {"BedPlot", "BedPlot", {"1", "1"}, false}, {"ContiPlot", "ContiPlot", {"1"}, false},
      {"MiniBedPlot", "MiniBedPlot", {"1"}, false}, {"ScalePlot", "ScalePlot", {"2"}, false},
      {"PaperFrame", "SetPlotFrame", {}, true},
  };
  for (bool pinned : {false, true}) {
    p.steps.PanelPinned = pinned ? 1 : 0;
    for (const auto& c : kCases) {
      std::filesystem::remove(Host("DazEdev/Dora/Out.Plt"));
      p.display.DspSymbolOption = std::string_view(c.keyword) == "PlotMold" ? 1 : 0;
      p.output.PlotStream.LastX = p.output.PlotStream.LastY = 0;
      Open();
      Press(c.button);
      for (const std::string& v : c.typed) {
        EXPECT_NE(Panel(), nullptr) << c.button;  // open while the command asks
        run->Type(v);
      }
      if (c.click) run->Click(30, 20);
      EXPECT_EQ(Panel() != nullptr, pinned) << c.button;
      const std::string written = Dora("Out.Plt");
      ASSERT_NE(written, "(none)") << c.button;
      const float v1 = c.typed.empty() ? 0 : std::stof(c.typed[0]);
      const float v2 = c.typed.size() > 1 ? std::stof(c.typed[1]) : 0;
      std::filesystem::remove(Host("DazEdev/Dora/Out.Plt"));
      if (!c.click) {
        EXPECT_EQ(DirectPlot(*this, c.keyword, v1, v2), written) << c.button;
      }
    }
  }
  // No Frame is back to its value after the mold plot.
  p.output.PlotOptions.PlotNoFrameFlag = 0;
  p.display.DspSymbolOption = 1;
  Open();
  Press("PlotMold");
  EXPECT_EQ(p.output.PlotOptions.PlotNoFrameFlag, 0);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PlotFormTest, PaperAndBedsAreCheckedBeforeAPlotStarts) {
  Open();
  p.shell.settings.PlotPaperLength = 0;
  for (const char* button : {"PracPlot", "MiniMarker", "PaperFrame", "Drovix"}) {
    messages.shown.clear();
    Press(button);
    EXPECT_EQ(messages.Numbers(), std::vector<int16_t>{12}) << button;
    EXPECT_TRUE(p.steps.MarkerCommandKeyword.empty()) << button;
  }
  EXPECT_EQ(ui::FindForm(t.ui, "DrovixFrm"), nullptr);
  p.shell.settings.PlotPaperLength = 100;
  p.fabric.BedCount = 0;
  messages.shown.clear();
  for (const char* button : {"BedPlot", "MiniBedPlot"}) {
    Press(button);
    EXPECT_TRUE(p.steps.MarkerCommandKeyword.empty()) << button;
  }
  EXPECT_TRUE(messages.shown.empty());
  // Only Save without a plot file writes none.
  p.shell.settings.MkPlotOnlySaveFlag = 1;
  p.shell.settings.MkPlotFileName.clear();
  Press("PracPlot");
  run->Type("1");
  for (const auto& e : std::filesystem::directory_iterator(Host("DazEdev/Dora")))
    EXPECT_NE(e.path().extension(), ".Plt") << e.path();
  // Batch Dora opens the batch window beside the open plot window, ending
  // the command that waited for a value.
  Open();
  Press("PaperRotateChk");
  ASSERT_EQ(p.steps.MarkerCommandKeyword, "PaperRotateChk");
  Press("Drovix");
  EXPECT_NE(p.steps.MarkerCommandKeyword, "PaperRotateChk");
  EXPECT_EQ(p.steps.StepCount, 0);
  ui::Form* batch = ui::FindForm(t.ui, "DrovixFrm");
  ASSERT_NE(batch, nullptr);
  EXPECT_TRUE(batch->visible && batch->topmost);
  EXPECT_NE(Panel(), nullptr);
  EXPECT_EQ(p.words.forms.Entries[p.words.forms.Count], 21);
}

TEST_F(PlotFormTest, TheBoxesShowTheirValuesAtEveryOpening) {
  ui::Form& f = Open();
  // Paper Rotate: typed 2 gives 270 and a ticked box with its angle, 0 clears it.
  Press("PaperRotateChk");
  run->Type("2");
  EXPECT_EQ(p.shell.settings.PlotPaperRotation, 270);
  EXPECT_EQ(f.Get("PaperRotateChk").value, 1);
  EXPECT_EQ(f.Get("PaperRotateChk").caption, "Rotate 270");
  Press("PaperRotateChk");  // cleared: no rotation
  EXPECT_EQ(p.shell.settings.PlotPaperRotation, 0);
  EXPECT_EQ(f.Get("PaperRotateChk").caption, "Paper Rotate");
  Press("PaperRotateChk");
  run->Type("0");
  EXPECT_EQ(f.Get("PaperRotateChk").value, 0);
  Press("PaperRotateChk");
  command::EndMarkerCommand(p);  // ended without a value: the box follows the rotation
  EXPECT_EQ(f.Get("PaperRotateChk").value, 0);
  // Set LT Leng and Set Cut LT.
  Press("SetLTLengChk");
  run->Type("5");
  EXPECT_EQ(f.Get("SetLTLengChk").caption, "LT=5");
  EXPECT_EQ(f.Get("SetLTLengChk").value, 1);
  // Set Cut LT ends the rotation still waiting for its value: the box
  // follows the rotation again.
  Press("PaperRotateChk");
  Press("SetCutLT");
  EXPECT_EQ(f.Get("PaperRotateChk").value, 0);
  EXPECT_EQ(p.steps.MarkerCommandKeyword, "SetCutLT");
  run->Type("3");
  run->Type("2");
  EXPECT_EQ(p.output.PlotOptions.MkCutLineDash, 3);
  EXPECT_EQ(p.output.PlotOptions.MkCutLineGap, 2);
  // The line types the plot uses show ticked when the window opens again,
  // the self-drawn ones only when kept.
  EXPECT_EQ(f.Get("SelfLTChk").value, 0);
  p.output.PlotOptions.MkSelfDrawLineTypes = 1;
  Close();
  ui::Form& again = Open();
  EXPECT_EQ(again.Get("SelfLTChk").value, 1);
  EXPECT_EQ(again.Get("SetLTLengChk").value, 1);
  EXPECT_EQ(again.Get("SetLTLengChk").caption, "LT=5");
  EXPECT_EQ(again.Get("SetCutLT").value, 1);
  EXPECT_TRUE(p.steps.MarkerCommandKeyword.empty());  // filling the window started nothing
  Press("SetLTLengChk");
  EXPECT_EQ(p.output.PlotOptions.MkLineTypeLength, 0);
  EXPECT_EQ(again.Get("SetLTLengChk").caption, "Set LT Leng");
  Press("SetCutLT");
  EXPECT_EQ(p.output.PlotOptions.MkCutLineDash, 0);
  EXPECT_EQ(p.output.PlotOptions.MkCutLineGap, 0);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PlotFormTest, PenModesListsColoursAndLabels) {
  ui::Form& f = Open();
  // Each pen mode sets its own flag and clears the others.
  const char* kModes[] = {"FixPenOpt", "ColorPenOpt", "SetColorPenOpt", "RelPenOpt"};
  for (const char* mode : {"ColorPenOpt", "RelPenOpt", "SetColorPenOpt", "FixPenOpt", "ColorPenOpt"}) {
    Press(mode);
    const int16_t flags[] = {p.shell.settings.MkFixPenFlag, p.shell.settings.MkColorPenFlag,
                             p.output.PlotOptions.MkSetColorFlag, p.shell.settings.MkRelativePenFlag};
    for (size_t k = 0; k < std::size(kModes); ++k)
      EXPECT_EQ(flags[k], std::string_view(kModes[k]) == mode ? 1 : 0) << kModes[k] << " after " << mode;
  }
  Press("SetColorPenOpt");
  EXPECT_EQ(p.output.PlotOptions.MkSetColorFlag, 1);
  EXPECT_EQ(p.shell.settings.MkFixPenFlag, 0);
  EXPECT_FALSE(f.Get("SelOutPen").visible);
  EXPECT_TRUE(f.Get("PenColor", 2).visible && f.Get("PenColor", 3).visible);
  EXPECT_EQ(f.Get("PenColor", 2).left, 190 * ui::kTwipsPerPixel);
  EXPECT_EQ(f.Get("SetColorPenOpt").top, 56 * ui::kTwipsPerPixel);
  EXPECT_FALSE(f.Get("NocRelPen").visible);
  t.windows.ExpectColour(0x123456);
  Press("PenColor", 2);
  t.windows.ExpectColour(std::nullopt);
  Press("PenColor", 3);
  EXPECT_EQ(p.output.PlotOptions.MkUserPenColours[2], 0x123456);
  EXPECT_EQ(f.Get("PenColor", 2).backColor, 0x123456);
  EXPECT_EQ(p.output.PlotOptions.MkUserPenColours[3], 0);
  Press("FixPenOpt");
  EXPECT_FALSE(f.Get("PenColor", 2).visible);
  EXPECT_TRUE(f.Get("SelOutPen").visible);
  EXPECT_FALSE(f.Get("SelOutPen").enabled);
  Press("RelPenOpt");
  EXPECT_TRUE(f.Get("SelOutPen").enabled);
  EXPECT_EQ(f.Get("OutRelPen").backColor, 0xAAAA00);
  EXPECT_EQ(f.Get("PatRelPen").foreColor, 0xFFFFFF);
  EXPECT_EQ(p.shell.settings.MkRelativePenFlag, 1);
  // The drill label takes pen 1's colour on the screen.
  ASSERT_NE(marker::view::MkPenColour(p, 1), marker::view::MkPenColour(p, 2));
  ASSERT_NE(marker::view::MkPenColour(p, 1), marker::view::MkPenColour(p, 0));
  EXPECT_EQ(f.Get("DrillRelPen").backColor, marker::view::MkPenColour(p, 1));
  // The drill list stores its index, the class lists index + 1.
  ui::UserSelect(t.ui, f.Get("SelDrillPen"), 0);
  EXPECT_EQ(p.shell.settings.MkPlotPenTable[5], 0);
  ui::UserSelect(t.ui, f.Get("SelDrillPen"), 3);
  EXPECT_EQ(p.shell.settings.MkPlotPenTable[5], 3);
  ui::UserSelect(t.ui, f.Get("SelNocPen"), 3);
  EXPECT_EQ(p.shell.settings.MkPlotPenTable[3], 4);
  ui::UserSelect(t.ui, f.Get("SelOutPen"), 9);
  EXPECT_EQ(p.shell.settings.MkPlotPenTable[2], 10);
  // The modify-label box fills both label boxes with fresh lines; clearing
  // it empties them and the lines.
  Press("ModifyLabel");
  EXPECT_EQ(p.output.ModifyLabelOption, 1);
  EXPECT_FALSE(p.output.MarkerInfoNamesText.empty());
  EXPECT_EQ(f.Get("KbdLabel", 1).text, p.output.MarkerInfoNamesText);
  EXPECT_EQ(f.Get("KbdLabel", 2).text, p.output.MarkerInfoFiguresText);
  EXPECT_EQ(f.height, p.shell.WindowFrameHeight * ui::kTwipsPerPixel + 3405);
  ui::UserEdit(t.ui, f.Get("KbdLabel", 1), "My label", 8);
  EXPECT_EQ(p.output.MarkerInfoNamesText, "My label");
  Press("ModifyLabel");
  EXPECT_TRUE(p.output.MarkerInfoNamesText.empty());
  EXPECT_TRUE(p.output.MarkerInfoFiguresText.empty());
  EXPECT_TRUE(f.Get("KbdLabel", 1).text.empty());
  EXPECT_EQ(f.height, p.shell.WindowFrameHeight * ui::kTwipsPerPixel + 2850);
}

TEST_F(PlotFormTest, ThePlotFileDialogAndTheBatchPlotsActivation) {
  ui::Form& f = Open();
  p.pieces.MarkerFileName = "C:\\M\\A.B.Mak";
  Press("MarkNameChk");
  t.windows.ExpectFileCancel();
  Press("PltFilName");
  EXPECT_EQ(t.windows.log.back().file.fileName, "A.Plt");
  EXPECT_EQ(t.windows.log.back().file.initDir, kDora);
  EXPECT_TRUE(p.shell.settings.MkPlotFileName.empty());
  t.windows.ExpectFile("C:\\Plots\\Mine.Plt");
  Press("PltFilName");
  EXPECT_EQ(p.shell.settings.MkPlotFileName, "C:\\Plots\\Mine.Plt");
  EXPECT_EQ(f.caption, "Plotter  Mine.Plt");
  // A plot file that exists is taken only on a Yes to replacing it: No
  // keeps the file chosen before and the file on the disk.
  Put("DazEdev/Dora/Old.Plt", "the user's own plot");
  const std::string old = std::string(kDora) + "Old.Plt";
  for (const int16_t answer : {ui::kAnswerNo, ui::kAnswerYes}) {
    messages.shown.clear();
    messages.replace = answer;
    t.windows.ExpectFile(old);
    Press("PltFilName");
    ASSERT_EQ(messages.Numbers(), std::vector<int16_t>{marker::words::kMkMsgReplaceFile}) << answer;
    EXPECT_EQ(messages.shown[0].second, old);
    EXPECT_EQ(p.shell.settings.MkPlotFileName, answer == ui::kAnswerYes ? old : "C:\\Plots\\Mine.Plt") << answer;
    EXPECT_EQ(f.caption, answer == ui::kAnswerYes ? "Plotter  Old.Plt" : "Plotter  Mine.Plt") << answer;
    EXPECT_EQ(Get("DazEdev/Dora/Old.Plt"), "the user's own plot");
  }
  messages.shown.clear();
  // While a batch plot's keyword stands, activation leaves the controls.
  p.steps.MarkerCommandKeyword = "Drovix";
  p.shell.settings.MkPlotOnlySaveFlag = 1;
  ui::UserActivate(t.ui, run->Window());
  ui::UserActivate(t.ui, f);
  ui::DeliverPending(t.ui);
  EXPECT_EQ(f.Get("OnlySaveChk").value, 0);
  // Opened while the keyword stands, its boxes still answer the user.
  Close();
  ui::Form& opened = Open();
  ui::DeliverPending(t.ui);
  ui::test::Click(t.ui, opened.Get("PaperRotateChk"));
  EXPECT_EQ(p.steps.MarkerCommandKeyword, "PaperRotateChk");
  command::EndMarkerCommand(p);
  p.steps.MarkerCommandKeyword.clear();
  ui::UserActivate(t.ui, run->Window());
  ui::UserActivate(t.ui, opened);
  ui::DeliverPending(t.ui);
  EXPECT_EQ(opened.Get("OnlySaveChk").value, 1);
}

TEST_F(PlotFormTest, TheKeptValuesComeBackAfterARestart) {
  ui::Form& f = Open();
  Press("OnlySaveChk");
  Press("PlotLptUsb");
  Press("RelPenOpt");
  ui::UserSelect(t.ui, f.Get("SelSymPen"), 6);
  Press("PaperRotateChk");
  run->Type("1");
  p.shell.settings.MkPlotFileName = "C:\\Plots\\Kept.Plt";
  ASSERT_TRUE(WriteMarkParaFile(p));
  Close();
  p.shell.settings = {};
  p.shell.settings.MarkerEnglishFlag = 1;
  ReadMarkParaFile(p);
  ui::Form& again = Open();
  EXPECT_EQ(again.Get("OnlySaveChk").value, 1);
  EXPECT_EQ(again.Get("PlotLptUsb").value, 1);
  EXPECT_EQ(again.Get("RelPenOpt").value, 1);
  EXPECT_EQ(again.Get("SelSymPen").listIndex, 6);
  EXPECT_EQ(again.Get("PaperRotateChk").value, 1);
  EXPECT_TRUE(p.steps.MarkerCommandKeyword.empty());  // ticked by the window, not by the user
  EXPECT_EQ(again.caption, "Plotter  Kept.Plt");
}

}  // namespace
