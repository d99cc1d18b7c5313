// The settings window as the started program opens it from Setup: its four
// pages in both languages, the peripherals and the network batch file, the
// drawing and style pages with their refusals, the settings files, and the
// digitizer-button dialog.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/settings/settings_window.h"
#include "cad/shell/message_toolbar.h"
#include "platform/paths.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

namespace test = platform::ui::test;
constexpr const char* kBatch = "DazEdev/Dora/AutoCopyNet.Bat";

struct SettingsWindowTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / "eFile.Mnu", Host("DazEdev/Menu/eFile.Mnu"));
    StartWithWords();
  }
  ui::Form& Open() {
    test::ClickMenu(t.ui, Main(), "SetMnu");
    ui::Form* f = ui::FindForm(t.ui, "SetFrm");
    EXPECT_TRUE(f && f->visible);
    return *f;
  }
  ui::Control& C(std::string_view name, int16_t index = -1) { return ui::FindForm(t.ui, "SetFrm")->Get(name, index); }
  void Choose(std::string_view list, int32_t index) { test::ChooseItem(t.ui, C(list), index); }
  void Tab(int16_t tab) { ui::UserTab(t.ui, C("SSTab"), tab); }
  void Type(std::string_view box, const std::string& text) { ui::UserEdit(t.ui, C(box), text, 0); }
  void Peripheral(int32_t k) { Choose("Peri", k); }
  ui::Form* Buttons() { return ui::FindForm(t.ui, "ButtonFrm"); }
};

TEST_F(SettingsWindowTest, SetupOpensFourPagesInEitherLanguage) {
  ui::Form& f = Open();
  ASSERT_EQ(C("SSTab").tabs.size(), 4u);
  EXPECT_EQ(C("SSTab").tabs[0].caption, "Devices");
  EXPECT_EQ(C("LOAD").caption, "Load");
  EXPECT_EQ(C("Peri").items.size(), 5u);
  EXPECT_EQ(C("Peri").items[2], "Plotter 1");
  for (int16_t tab = 1; tab <= 4; ++tab) {
    Tab(tab);
    EXPECT_EQ(p.settings.SetupWindow.FilledTab, tab - 1);
  }
  EXPECT_TRUE(C("PathPage").visible);
  EXPECT_FALSE(C("PeriPage").visible);
  ui::Unload(t.ui, f);
  // The Chinese word file gives the same window its Big5 words.
  fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / "cFile.Mnu", Host("DazEdev/Menu/cFile.Mnu"));
  for (const char* w : {"cMess.Mnu", "cTamsu.Mnu"}) fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / w, Host("DazEdev/Menu/") / w);
  p.settings.EnglishWords = 0;
  Open();
  EXPECT_EQ(C("SSTab").tabs[0].caption, "\xB3\x5D\xB3\xC6");  // Big5 of the word for devices
  EXPECT_EQ(C("Peri").items.size(), 5u);
}

TEST_F(SettingsWindowTest, ThePeripheralListsSetCodesPortsAndResolutions) {
  p.settings.PlotterSetupTable[2].DeviceCode = 53;
  p.settings.DigitizerSetup.DeviceCode = 25;
  Open();
  Peripheral(3);  // plotter set-up 2
  EXPECT_EQ(p.settings.CurrentPlotterSlot, 2);
  EXPECT_EQ(C("PeriDevice").listIndex, 2);
  EXPECT_EQ(C("PeriPort").listIndex, 4);
  Choose("PeriDevice", 9);  // DIZ
  EXPECT_EQ(p.settings.PlotterSetupTable[2].DeviceCode, 50);
  EXPECT_EQ(p.settings.CurrentPlotterType, 0);
  Choose("PeriPort", 1);  // COM2
  EXPECT_EQ(p.settings.PlotterSetupTable[2].DeviceCode, 20);
  Peripheral(1);  // the digitizer
  EXPECT_EQ(C("PeriDevice").listIndex, 4);
  EXPECT_EQ(C("PeriReso").items.size(), 6u);
  Choose("PeriPort", 2);  // COM3
  EXPECT_EQ(p.settings.DigitizerSetup.DeviceCode, 35);
  Choose("PeriSize", 4);
  EXPECT_EQ(p.settings.DigitizerSetup.TabletSizeIndex, 4);
  Type("PeriSet", "4800,N,8,1");
  EXPECT_EQ(p.settings.DigitizerSetup.CommSettings, "4800,N,8,1");
  Type("PeriFormat", "XXXXYYYY");
  EXPECT_EQ(p.settings.DigitizerSetup.DigitizerRecordFormat, "XXXXYYYY");
  Type("PeriReso", "1016 lpi");
  EXPECT_EQ(p.settings.DigitizerSetup.Resolution, 1016);
  for (const char* kept : {"2540", "0 lpi", "40000 lpi", "12.5 lpi", "x lpi", " lpi", "-3 lpi"}) {
    Type("PeriReso", kept);
    EXPECT_EQ(p.settings.DigitizerSetup.Resolution, 1016) << kept;
  }
  Choose("PeriReso", 0);
  EXPECT_EQ(p.settings.DigitizerSetup.Resolution, 200);
  // Opening the page again shows what was set.
  Peripheral(0);
  Peripheral(1);
  EXPECT_EQ(C("PeriPort").listIndex, 2);
  EXPECT_EQ(C("PeriSet").text, "4800,N,8,1");
  EXPECT_EQ(C("PeriReso").text, "200 lpi");
}

TEST_F(SettingsWindowTest, SetBatchFileWritesTheCopyForTheChosenSetUp) {
  p.settings.PlotterSetupTable[3].DeviceCode = 82;
  p.settings.PlotterSetupTable[3].Path = "\\\\srv\\plotter";
  p.settings.PlotterSetupTable[2].DeviceCode = 12;
  p.settings.PlotterSetupTable[2].Path = "\\\\lonely";
  Open();
  Peripheral(4);  // set-up 3 on the network: the boxes show its path, no file is written
  EXPECT_EQ(C("AddressIP").text, "srv");
  EXPECT_EQ(C("VirtualDevice").text, "plotter");
  EXPECT_TRUE(C("SetBatchFile").enabled);
  EXPECT_FALSE(fs::exists(Host(kBatch)));
  Type("VirtualDevice", "Big Plotter");
  test::Click(t.ui, C("SetBatchFile"));
  EXPECT_EQ(p.settings.PlotterSetupTable[3].Path, "\\\\srv\\Big Plotter");
  EXPECT_EQ(Get(kBatch), "@ECHO OFF\r\nCOPY Current.Plt \"\\\\srv\\Big Plotter\"\r\nEXIT\r\n");
  // Bad names are refused with 250: the path and the file stay.
  for (const std::string& bad : std::vector<std::string>{"", "a/b", "a\\b", "a:b", "a*", "a?", "a\"b", "a<b", "a>b", "a|b", std::string("a\tb")}) {
    Type("AddressIP", bad);
    t.windows.ExpectMessage(ui::kAnswerOk, "cannot be used");
    test::Click(t.ui, C("SetBatchFile"));
    EXPECT_EQ(p.settings.PlotterSetupTable[3].Path, "\\\\srv\\Big Plotter") << bad;
  }
  EXPECT_EQ(t.windows.Unanswered(), 0u);
  EXPECT_EQ(Get(kBatch), "@ECHO OFF\r\nCOPY Current.Plt \"\\\\srv\\Big Plotter\"\r\nEXIT\r\n");
  // A batch file that cannot be written (a folder in its place) says why
  // with 251 and keeps the path the file holds.
  fs::remove(Host(kBatch));
  fs::create_directory(Host(kBatch));
  Type("AddressIP", "srv");
  Type("VirtualDevice", "Other");
  t.windows.ExpectMessage(ui::kAnswerOk, "could not be written");
  test::Click(t.ui, C("SetBatchFile"));
  EXPECT_EQ(t.windows.Unanswered(), 0u);
  EXPECT_EQ(p.settings.PlotterSetupTable[3].Path, "\\\\srv\\Big Plotter");
  // A path without a device name leaves the boxes empty; another port disables them.
  Peripheral(3);
  EXPECT_EQ(C("AddressIP").text, "");
  EXPECT_FALSE(C("SetBatchFile").enabled);
  Choose("PeriPort", 7);
  EXPECT_TRUE(C("SetBatchFile").enabled);
  EXPECT_EQ(C("AddressIP").text, "");
  EXPECT_EQ(p.settings.PlotterSetupTable[2].DeviceCode, 82);
}

TEST_F(SettingsWindowTest, TheDrawingPageSetsUnitsScaleAndPaper) {
  p.settings.UnitFactor = 10;
  p.settings.UnitName = "cm";
  p.settings.DxfResolutionFactor = 10;
  p.settings.DrawingScale = 1.0f / 1000;
  Open();
  Tab(2);
  EXPECT_EQ(C("SpecUnit").listIndex, 1);
  EXPECT_EQ(C("SpecScale").listIndex, 7) << "a scale below 1/500 shows 1 / 500";
  test::ClickButton(t.ui, Main().Get("MessToolbar"), tamsu::shell::kViewDrawingInfo);
  Choose("SpecUnit", 4);  // in
  EXPECT_EQ(Main().Get("InfoMess").Panel(3).text, "in");
  EXPECT_FLOAT_EQ(p.settings.UnitFactor, 25.4f);
  EXPECT_EQ(p.settings.UnitName, "in");
  EXPECT_FLOAT_EQ(p.settings.DxfResolutionFactor, 1);
  Choose("SpecUnit", 1);  // cm again
  EXPECT_FLOAT_EQ(p.settings.DxfResolutionFactor, 10);
  Choose("SpecUnit", 2);  // mm: the DXF factor stays
  EXPECT_FLOAT_EQ(p.settings.DxfResolutionFactor, 10);
  Choose("SpecScale", 1);
  EXPECT_FLOAT_EQ(p.settings.DrawingScale, 0.25f);
  Choose("SpecCount", 2);
  EXPECT_EQ(p.settings.DrawingCount, 10000);
  Choose("SpecOrigin", 3);
  EXPECT_EQ(p.settings.OriginChoice, 3);
  Choose("SpecAngle", 1);
  EXPECT_FLOAT_EQ(p.settings.AngleFactor, 1);
  EXPECT_EQ(p.settings.AngleUnitName, "Rad");
  // Plot paper: typed values are taken on OK, Cancel shows the stored ones.
  Type("PlotPaperL", "800");
  Type("PlotPaperW", "160");
  test::Click(t.ui, C("OkPlotPaper"));
  EXPECT_FLOAT_EQ(p.settings.PaperLength, 800);
  EXPECT_FLOAT_EQ(p.settings.PaperWidth, 160);
  Type("PlotPaperL", "900");
  test::Click(t.ui, C("CancelPlotPaper"));
  EXPECT_EQ(C("PlotPaperL").text, "800");
  ui::SetValue(t.ui, C("EnglishVer"), 0);
  EXPECT_EQ(p.settings.EnglishWords, 0);
}

TEST_F(SettingsWindowTest, TheStylePageTakesOnlyValuesAboveZero) {
  p.settings.CurveSectionCount = 4;
  Open();
  Tab(3);
  EXPECT_EQ(C("SectionTxt").text, "4");
  struct Case {
    const char* section;
    int16_t count;
  };
  for (const Case c : {Case{"0", 4}, Case{"-2", 4}, Case{"2.6", 3}}) {
    Type("SectionTxt", c.section);
    test::Click(t.ui, C("OkProperty"));
    EXPECT_EQ(p.settings.CurveSectionCount, c.count) << c.section;
  }
  Type("PcsNaTxt", "-5");
  Type("NocValTxt", "0");
  Type("DimSizTxt", "-1");
  Type("HaWidTxt", "0.25");
  const float notch = p.settings.NotchValue, dim = p.settings.DimTextSize;
  Choose("DimDecCbx", 7);
  test::Click(t.ui, C("OkProperty"));
  EXPECT_FLOAT_EQ(p.settings.PieceNameSize, 5);
  EXPECT_FLOAT_EQ(p.settings.NotchValue, notch);
  EXPECT_FLOAT_EQ(p.settings.DimTextSize, dim);
  EXPECT_FLOAT_EQ(p.settings.HatchSpacing, 0.25f);
  EXPECT_FLOAT_EQ(p.settings.DisplayDigits, 7);
  Type("SectionTxt", "9");
  test::Click(t.ui, C("CancelProperty"));
  EXPECT_EQ(C("SectionTxt").text, "3");
}

TEST_F(SettingsWindowTest, SettingsFilesRoundTripAndDeleteAsks) {
  Open();
  const std::string a = "C:\\ProTamsu\\DazEdev\\Setup\\A.SET", b = "C:\\ProTamsu\\DazEdev\\Setup\\B.SET";
  p.settings.DrawingCount = 20000;
  t.windows.ExpectFile(a);
  test::Click(t.ui, C("Save"));
  EXPECT_EQ(p.settings.SetupFilePath, a);
  EXPECT_NE(ui::FindForm(t.ui, "SetFrm")->caption.find("A.SET"), std::string::npos);
  p.settings.DrawingCount = 3000;
  t.windows.ExpectFile(a);
  test::Click(t.ui, C("LOAD"));
  EXPECT_EQ(p.settings.DrawingCount, 20000);
  t.windows.ExpectFile(b);
  test::Click(t.ui, C("Save"));
  EXPECT_EQ(Get("DazEdev/Setup/A.SET"), Get("DazEdev/Setup/B.SET"));
  EXPECT_EQ(t.windows.log.back().file.title, "Save the Settings File");
  t.windows.ExpectFile(b);
  t.windows.ExpectMessage(ui::kAnswerYes, "B.SET");
  test::Click(t.ui, C("DelFile"));
  EXPECT_FALSE(fs::exists(Host("DazEdev/Setup/B.SET")));
  EXPECT_EQ(p.settings.SetupFilePath, b);
  // A cancelled dialog changes nothing.
  t.windows.ExpectFileCancel();
  test::Click(t.ui, C("LOAD"));
  EXPECT_EQ(p.settings.SetupFilePath, b);
  EXPECT_EQ(t.windows.Unanswered(), 0u);
  EXPECT_TRUE(t.windows.failures.empty());
}

TEST_F(SettingsWindowTest, TheButtonDialogShowsAndKeepsTheStoredCodes) {
  auto& s = p.settings;
  s.DigitizerButtonMode = 32;
  s.DigitizerButtonTable = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p"};
  s.TraceButtonMode = 157;  // a digit no method has
  s.TraceButtonTable = {"T0", "T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9", "TA", "TB", "TC", "TD", "TE", "TF"};
  Open();
  Peripheral(0);
  test::Click(t.ui, C("PeriButt16"));
  ASSERT_TRUE(Buttons() && Buttons()->visible);
  EXPECT_EQ(s.TraceButtonMode, 157);
  EXPECT_EQ(Buttons()->Get("Btt", 10).text, "TA") << "the tracing device shows its stored codes";
  EXPECT_TRUE(Buttons()->Get("Btt", 10).visible);
  test::Click(t.ui, Buttons()->Get("FinishButtRel"));
  EXPECT_EQ(s.TraceButtonTable[10], "TA");
  EXPECT_EQ(Buttons(), nullptr);
  // The digitizer in 4-button mode: method 2 codes the first four, OK keeps the others.
  Peripheral(1);
  test::Click(t.ui, C("PeriButt4"));
  ASSERT_TRUE(Buttons());
  EXPECT_EQ(Buttons()->Get("Btt", 1).text, "b");
  EXPECT_FALSE(Buttons()->Get("Btt", 4).visible);
  EXPECT_FALSE(Buttons()->Get("ButtRel", 3).visible);
  test::Click(t.ui, Buttons()->Get("ButtRel", 1));
  EXPECT_EQ(s.DigitizerButtonMode, 31);
  EXPECT_EQ(Buttons()->Get("Btt", 3).text, "8");
  test::Click(t.ui, Buttons()->Get("FinishButtRel"));
  EXPECT_EQ(s.DigitizerButtonTable[3], "8");
  EXPECT_EQ(s.DigitizerButtonTable[4], "e");
  // 16 buttons, method 4; a code with a double quote is refused with 252.
  test::Click(t.ui, C("PeriButt16"));
  test::Click(t.ui, Buttons()->Get("ButtRel", 3));
  EXPECT_EQ(s.DigitizerButtonMode, 153);
  EXPECT_EQ(Buttons()->Get("Btt", 0).text, "14");
  ui::UserEdit(t.ui, Buttons()->Get("Btt", 5), "x\"", 0);
  t.windows.ExpectMessage(ui::kAnswerOk, "double quote");
  test::Click(t.ui, Buttons()->Get("FinishButtRel"));
  EXPECT_EQ(s.DigitizerButtonTable[0], "1");
  ASSERT_TRUE(Buttons());
  test::Click(t.ui, Buttons()->Get("ExitButtRel"));
  EXPECT_EQ(Buttons(), nullptr);
  EXPECT_EQ(C("PeriButt16").value, 0);
  EXPECT_EQ(s.DigitizerButtonTable[0], "1");
  // In help mode the controls show their help and change nothing.
  test::Click(t.ui, C("PeriButt16"));
  p.command.HelpWindowVisible = true;
  test::Click(t.ui, Buttons()->Get("ButtRel", 0));
  EXPECT_EQ(s.DigitizerButtonMode, 153);
  EXPECT_EQ(p.command.record.CommandName, "Set_ButtRel");
  test::Click(t.ui, Buttons()->Get("FinishButtRel"));
  EXPECT_EQ(p.command.record.CommandName, "Set_FinishButtRel");
  EXPECT_NE(Buttons(), nullptr);
  EXPECT_TRUE(t.windows.failures.empty());
}

TEST_F(SettingsWindowTest, TheFontChoiceKeepsTheFontWhenCancelled) {
  Open();
  Tab(2);
  const std::string face = p.settings.PieceStyleFont.FaceName;
  t.windows.ExpectInput("");
  test::Click(t.ui, C("PcsStyFontTxt"));
  EXPECT_EQ(p.settings.PieceStyleFont.FaceName, face);
  EXPECT_EQ(p.command.FontDialogOpen, 0);
  p.command.FontDialogOpen = -1;  // already open: nothing is asked
  test::Click(t.ui, C("DspFontTxt"));
  EXPECT_EQ(t.windows.Unanswered(), 0u);
  EXPECT_TRUE(t.windows.failures.empty());
}

TEST_F(SettingsWindowTest, TheFolderPickerSetsAFolderAndClosingReleasesTheButton) {
  fs::create_directories(Host("Plots/Week 1"));
  p.settings.AutoSaveParameters = 1;
  test::ClickButton(t.ui, Main().Get("CmmdToolbar"), 1);
  ASSERT_NE(ui::FindForm(t.ui, "SetFrm"), nullptr);
  EXPECT_TRUE(fs::exists(Host("DazEdev/Setup/CadPara.Stp"))) << "the ticked box keeps the working parameters";
  Tab(4);
  EXPECT_EQ(C("PathPlot").text, "C:\\ProTamsu\\DazEdev\\Dora\\");
  test::Click(t.ui, C("Label7"));
  EXPECT_TRUE(C("SetPathDir").visible);
  EXPECT_FALSE(C("SSTab").visible);
  ui::Control& dirs = C("SetPathDir");
  auto open = [&](const std::string& entry) {
    const auto it = std::find(dirs.items.begin(), dirs.items.end(), entry);
    ASSERT_NE(it, dirs.items.end()) << entry;
    test::ChooseItem(t.ui, dirs, static_cast<int32_t>(it - dirs.items.begin()));
    ui::UserDblClick(t.ui, dirs);
  };
  open("..");
  open("..");
  open("Plots");
  open("Week 1");
  test::Click(t.ui, C("SetPathOK"));
  EXPECT_TRUE(C("SSTab").visible);
  EXPECT_EQ(p.settings.PlotFolder, "C:\\ProTamsu\\Plots\\Week 1\\");
  EXPECT_EQ(C("PathPlot").text, p.settings.PlotFolder);
  ui::Unload(t.ui, *ui::FindForm(t.ui, "SetFrm"));
  EXPECT_EQ(Main().Get("CmmdToolbar").Button(1).value, 0);
}

}  // namespace
}  // namespace shelltest
