// Vudo's shell: the start-up, the unit and fabric defaults, the close rule
// of END and the close box, and the docked side panels.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "common/vb_text_file.h"
#include "geometry/tools_implementation.h"
#include "marker/shell/main_window.h"
#include "marker/shell/panels.h"
#include "marker/shell/settings_files.h"
#include "marker/shell/startup.h"
#include "platform/paths.h"
#include "platform/plot_handover.h"
#include "platform/ui_codepage.h"
#include "marker/words/forms.h"
#include "testing/marker_fixture.h"

namespace {

namespace ui = platform::ui;
using namespace marker::shell;

struct ShellTest : protamsu::testing::MarkerFixture {
  vorlix::ToolsImplementation tools;
  void SetUp() override {
    MarkerFixture::SetUp();
    p.tools = &tools;
    InstallWords('e');
  }
  ui::Form& Started() {
    EXPECT_TRUE(MarkerMain(p));
    return *ui::FindForm(t.ui, kMarkerWindow);
  }
};

TEST_F(ShellTest, StartUpShowsMarkerAndHandsOverTheCurrentPlotterSlotKeepingABusyFlag) {
  std::string setup = tempDrive.Get(std::string(PROTAMSU_DEFAULTS_DIR) + "/Setup.set");
  setup.replace(setup.find("0,0,0,0,0,1\r\n12,\"9600,N,7,2\""), 28, "0,0,0,0,0,2\r\n23,\"19200,N,8,1\"");
  Put("DazEdev/Setup/Setup.set", setup);
  Put("DazEdev/Dora/SetPlot.Stp", "1,1,1\r\n\"9600,N,7,2\",\"\",\"\"\r\n");  // a sender still has a plot
  ui::Form& main = Started();
  EXPECT_TRUE(main.visible);
  EXPECT_EQ(main.backColor, kMarkerBackColour);
  EXPECT_EQ(main.caption, "Vudo");
  EXPECT_EQ(main.Menu("PlotMnu").caption, "Plot");
  EXPECT_EQ(Get("DazEdev/Dora/SetPlot.Stp"), "2,3,1\r\n\"19200,N,8,1\",\"\",\"\"\r\n");
  EXPECT_EQ(p.words.messages.LineBreak, "\r\n");
  EXPECT_EQ(p.steps.CurrentStep, 1);
  EXPECT_EQ(p.shell.KbdFocusLost, 1);
  EXPECT_EQ(p.shell.TextSizeFactor, 1);
  EXPECT_GT(p.shell.WindowFrameHeight, 0);
}

TEST_F(ShellTest, TheStartReadsMarkParaWhateverTheOptionSays) {
  // No Setup.set on the drive: the shipped settings (option off), then MarkPara.Stp.
  Put("DazEdev/Setup/MarkPara.Stp",
      "1,45,0,0,0,0,0,0\r\n0,0,0,0,0,0,0,0\r\n0,0,0,0,0,0,0,0\r\n0,0,\"\",0,0,0,0,0\r\n"
      "0,0,0,0,\"\",0,0,0\r\n2,-180,0,0,0,0,0,0\r\n");
  Started();
  EXPECT_EQ(p.shell.settings.AutoSaveParameters, 0);
  EXPECT_EQ(p.shell.settings.LoadRotation, 45);
  EXPECT_EQ(p.shell.TextSizeFactor, 2);
  EXPECT_EQ(p.shell.settings.FixDirection, -180);
  EXPECT_EQ(p.shell.settings.MarkerEnglishFlag, 1);  // from the shipped settings
}

TEST_F(ShellTest, AnUnwritableHandOverIsReportedAndTheStartGoesOn) {
  std::filesystem::remove_all(Host("DazEdev/Dora"));
  t.windows.ExpectMessage(ui::kAnswerOk);
  ui::Form& main = Started();
  EXPECT_TRUE(main.visible);
  EXPECT_EQ(t.windows.log.front().style, ui::kOkOnly + ui::kCritical);
}

TEST_F(ShellTest, WithoutToolsTheStartShowsWhyAndEnds) {
  p.tools = nullptr;
  const char* old = getenv("PROTAMSU_LIB_DIR");
  const std::string kept = old ? old : "";
  std::filesystem::create_directories(tempDrive.Host("no_libraries"));
  setenv("PROTAMSU_LIB_DIR", tempDrive.Host("no_libraries").c_str(), 1);
  t.windows.ExpectMessage(ui::kAnswerOk, "ActiveX component can't create object");
  EXPECT_FALSE(MarkerMain(p));
  if (old) setenv("PROTAMSU_LIB_DIR", kept.c_str(), 1);
  else unsetenv("PROTAMSU_LIB_DIR");
  EXPECT_EQ(ui::FindForm(t.ui, kMarkerWindow), nullptr);
  EXPECT_FALSE(std::filesystem::exists(Host("DazEdev/Dora/SetPlot.Stp")));
  EXPECT_FALSE(p.shell.Instance.has_value());  // a later start may take the drive
}

// A second start on the drive says so in the language of the settings, in
// that language's code page, before it reads anything else.
TEST_F(ShellTest, ASecondStartSaysSoInTheSettingsLanguage) {
  InstallWords('c');
  Started();
  const struct {
    int16_t english;
    const char* text;  // UTF-8
    int32_t codePage;
  } kCases[] = {{1, "Another Vudo is running on this drive.\r\nUse that one", 1252},
                {0, "此磁碟上已有另一個 Vudo 在執行。\r\n請使用那一個", 950}};
  for (const auto& c : kCases) {
    p.shell.settings.MarkerEnglishFlag = c.english;
    ASSERT_TRUE(MkWriteSettingsFile(p));
    t.ui.codePage = 1252;  // a fresh process
    auto second = std::make_unique<marker::Program>();
    second->os = p.os;
    second->tools = &tools;
    t.windows.ExpectMessage(ui::kAnswerOk, ui::Utf8ToAnsi(c.text, c.codePage));
    EXPECT_FALSE(MarkerMain(*second));
    EXPECT_EQ(t.ui.codePage, c.codePage) << c.english;
  }
}

TEST_F(ShellTest, UnitAndFabricDefaults) {
  const struct {
    float unit, width;
    float wantUnit, wantWidth, wantLimit;
  } kCases[] = {
      {0, 0, 10, 150, 16000},   {1, 0, 1, 900, 160000},       {25.4f, 0, 25.4f, 60, 160000 / 25.4f},
      {1000, 0, 1000, 60, 160}, {304.801f, 0, 304.801f, 60, 160000 / 304.801f},
      {0.5f, 0, 0.5f, 0, 320000}, {10, 120, 10, 120, 16000},
  };
  for (const auto& c : kCases) {
    p.shell.settings.MarkerUnitFactor = c.unit;
    p.fabric.FabricWidth = c.width;
    InitMarkerScale(p);
    EXPECT_EQ(p.shell.settings.MarkerUnitFactor, c.wantUnit) << c.unit;
    EXPECT_EQ(p.fabric.FabricWidth, c.wantWidth) << c.unit;
    EXPECT_FLOAT_EQ(p.fabric.MarkerLengthLimit, c.wantLimit) << c.unit;
  }
}

TEST_F(ShellTest, EndAndTheCloseBoxAskOnlyForAChangedMarkerWithPieces) {
  const struct {
    int16_t modified, pieces;
    bool asks;
    int16_t answer;
    bool ends;
  } kCases[] = {
      {0, 5, false, 0, true}, {1, 0, false, 0, true}, {1, 5, true, ui::kAnswerNo, false},
      {1, 5, true, ui::kAnswerYes, true},
  };
  for (bool viaEnd : {true, false}) {
    for (const auto& c : kCases) {
      marker::Program q;
      q.os = os.get();
      q.tools = &tools;
      q.shell.settings.MarkerEnglishFlag = 1;
      ASSERT_TRUE(MarkerMain(q));
      q.pieces.MarkerModified = c.modified;
      q.pieces.MarkerPieceCount = c.pieces;
      if (c.asks) t.windows.ExpectMessage(c.answer, "Drop the changes?");
      ui::Form* main = ui::FindForm(t.ui, kMarkerWindow);
      if (viaEnd) ui::test::ClickMenu(t.ui, *main, "EndCmd");
      else ui::Unload(t.ui, *main);
      EXPECT_EQ(q.shell.ShuttingDown, c.ends) << c.modified << c.pieces << c.answer;
      EXPECT_EQ(ui::FindForm(t.ui, kMarkerWindow) == nullptr, c.ends);
      if (!c.ends) {
        q.shell.ShuttingDown = true;  // let the next case start afresh
        ui::Unload(t.ui, *ui::FindForm(t.ui, kMarkerWindow));
      }
    }
  }
}

// END lets the next start take the drive, and writes the parameter file
// only when Auto Save Para. is ticked.
TEST_F(ShellTest, EndFreesTheDriveAndSavesTheParametersOnlyWhenAsked) {
  const std::filesystem::path para = platform::HostPath(std::string(kMarkParaFile));
  for (const int16_t autoSave : {int16_t{0}, int16_t{1}}) {
    marker::Program q;
    q.os = os.get();
    q.tools = &tools;
    q.shell.settings.MarkerEnglishFlag = 1;
    ASSERT_TRUE(MarkerMain(q));
    q.shell.settings.AutoSaveParameters = autoSave;
    std::filesystem::remove(para);
    ui::test::ClickMenu(t.ui, *ui::FindForm(t.ui, kMarkerWindow), "EndCmd");
    ASSERT_TRUE(q.shell.ShuttingDown);
    EXPECT_EQ(std::filesystem::exists(para), autoSave != 0) << autoSave;
    EXPECT_TRUE(platform::TakeInstanceLock("Vudo").has_value()) << "the next start finds the drive taken";
  }
}

struct PanelTest : ShellTest {
  std::vector<std::string> unloaded;
  void SetUp() override {
    ShellTest::SetUp();
    ui::Form& main = Started();
    // Stand-ins for the program's own panels, which the start registered.
    for (const char* name : {"PlotFrm", "FabricFrm", "ContextFrm", "MeasureFrm", "SetFrm"})
      ui::Register(t.ui, name, [this, name](ui::Form& f) {
        f.on.Unload = [this, name](ui::Form&, int16_t&) { unloaded.push_back(name); };
      });
    main.Get("CmmdToolbar").buttons.resize(30);
  }
  int16_t Pressed(int16_t b) { return ui::FindForm(t.ui, kMarkerWindow)->Get("CmmdToolbar").Button(b).value; }
  void Dock(int16_t code) { ShowSidePanel(p, code); }
  bool Shown(const char* name) {
    ui::Form* f = ui::FindForm(t.ui, name);
    return f && f->visible;
  }
};

TEST_F(PanelTest, OnePanelIsDockedAtATimeWithItsButtonPressed) {
  Dock(1600);
  EXPECT_TRUE(Shown("PlotFrm"));
  EXPECT_EQ(Pressed(11), 1);
  ui::Form& plot = *ui::FindForm(t.ui, "PlotFrm");
  EXPECT_TRUE(plot.topmost);
  EXPECT_EQ(plot.left, std::nearbyint(ui::FindForm(t.ui, "Marker")->left + p.shell.FabricScreenX + 1920));
  EXPECT_EQ(plot.top, std::nearbyint(ui::FindForm(t.ui, "Marker")->top + p.shell.FabricScreenY + 240));

  Dock(2000);
  EXPECT_EQ(unloaded, std::vector<std::string>{"PlotFrm"});
  EXPECT_EQ(Pressed(11), 0);
  EXPECT_EQ(Pressed(14), 1);
  EXPECT_EQ(p.shell.OpenPanelCode, 2000);
  EXPECT_EQ(p.words.forms.Entries[p.words.forms.Count], 40);

  // The settings dialog is not docked: the panel stays.
  Dock(kSettingsDialog);
  EXPECT_TRUE(Shown("SetFrm"));
  EXPECT_TRUE(Shown("FabricFrm"));
  EXPECT_EQ(p.shell.OpenPanelCode, 2000);

  Dock(0);
  EXPECT_FALSE(Shown("FabricFrm"));
  EXPECT_EQ(Pressed(14), 0);
  EXPECT_EQ(p.shell.OpenPanelCode, 0);
  Dock(0);  // nothing docked: nothing changes
  EXPECT_EQ(p.shell.OpenPanelCode, 0);
}

TEST_F(PanelTest, DockingAgainKeepsThePanelAndDoesNothingWithoutOne) {
  int16_t code = -1;
  ShowSidePanel(p, code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(p.shell.OpenPanelCode, 0);
  Dock(2100);
  code = -1;
  ShowSidePanel(p, code);
  EXPECT_EQ(code, 2100);
  EXPECT_TRUE(unloaded.empty());
  EXPECT_TRUE(Shown("ContextFrm"));
  EXPECT_EQ(Pressed(15), 1);
}

TEST_F(PanelTest, TheNcViewOpensOnlyTheMeasurePanelAndAMinimisedWindowShowsNone) {
  p.output.ViewNcOption = 1;
  // Refused with a word on why; the Measure panel and a close are not.
  t.windows.ExpectMessage(ui::kAnswerOk, "only the Measure panel opens");
  Dock(2000);
  EXPECT_FALSE(Shown("FabricFrm"));
  Dock(2800);
  EXPECT_TRUE(Shown("MeasureFrm"));
  EXPECT_EQ(t.windows.Unanswered(), 0u);
  EXPECT_TRUE(t.windows.failures.empty());
  p.output.ViewNcOption = 0;

  ui::SetWindowState(t.ui, *ui::FindForm(t.ui, kMarkerWindow), ui::WindowState::Minimized);
  Dock(1600);
  EXPECT_EQ(unloaded, std::vector<std::string>{"MeasureFrm"});
  EXPECT_EQ(p.shell.OpenPanelCode, 1600);
  EXPECT_FALSE(Shown("PlotFrm"));
  EXPECT_EQ(Pressed(11), 0);
}

TEST_F(PanelTest, AWindowNotBuiltYetIsRefusedByName) {
  t.windows.ExpectMessage(ui::kAnswerOk, "not available yet:\r\nNoSuchFrm");
  EXPECT_FALSE(ShowToolWindow(p, "NoSuchFrm", 99));
  EXPECT_EQ(ui::FindForm(t.ui, "NoSuchFrm"), nullptr);
  // A docked panel whose window has no design is refused the same way.
  t.ui.designs.erase("GarFileFrm");
  t.windows.ExpectMessage(ui::kAnswerOk, "not available yet:\r\nGarFileFrm");
  Dock(1400);
  EXPECT_EQ(p.shell.OpenPanelCode, 0);
}

TEST_F(PanelTest, AClickOnTheFirstStatusPanelStepsTheLengthDisplay) {
  ui::Control& use = ui::FindForm(t.ui, kMarkerWindow)->Get("UseMess");
  for (int16_t want : {1, 2, 0, 1}) {
    use.on.PanelClick(use, 1);
    EXPECT_EQ(p.shell.LengthDisplayMode, want);
  }
  use.on.PanelClick(use, 2);
  EXPECT_EQ(p.shell.LengthDisplayMode, 1);
}

}  // namespace
