// The settings window SetFrm of the started Vudo: the File menu's "Setup"
// opens it in either language; SAVE, LOAD and SAVE again write the same
// bytes; the drawing and property pages show and take the settings as
// the tables below say; Delete keeps the file in use and every Setup.set; the
// English box relabels every open window; the button window sets the codes
// and mode words of the input devices.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "geometry/tools_implementation.h"
#include "marker/program.h"
#include "marker/shell/main_window.h"
#include "marker/shell/panels.h"
#include "marker/shell/settings_window.h"
#include "marker/shell/startup.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/ttf.h"
#include "platform/ui_test_backend.h"
#include "marker/files/marker_file.h"
#include "testing/marker_fixture.h"
#include "testing/marker_sample.h"

namespace {

namespace ui = platform::ui;
namespace test = platform::ui::test;
using namespace marker::shell;

constexpr const char* kSetupFolder = "C:\\ProTamsu\\DazEdev\\Setup\\";

struct SettingsWindowTest : protamsu::testing::MarkerFixture {
  vorlix::ToolsImplementation tools;
  void SetUp() override {
    MarkerFixture::SetUp();
    p.tools = &tools;
    InstallWords('c');
    InstallWords('e');
    ASSERT_TRUE(MarkerMain(p));
    p.shell.settings.SetupFolder = kSetupFolder;
  }
  void TearDown() override {
    EXPECT_TRUE(t.windows.failures.empty()) << t.windows.failures.front();
    MarkerFixture::TearDown();
  }
  ui::Form& Open() {
    test::ClickMenu(t.ui, *ui::FindForm(t.ui, kMarkerWindow), "SetMnu");
    ui::Form* f = ui::FindForm(t.ui, "SetFrm");
    EXPECT_TRUE(f && f->visible);
    return *f;
  }
  ui::Control& C(const char* name, int16_t index = -1) { return ui::FindForm(t.ui, "SetFrm")->Get(name, index); }
  void Page(int16_t k) {
    ui::Control& tab = C("SSTab");
    tab.selectedTab = static_cast<int16_t>(k + 1);
    test::Click(t.ui, tab);
  }
  void Choose(const char* list, int32_t index) { test::ChooseItem(t.ui, C(list), index); }
  void Type(const char* box, const std::string& text) { ui::SetText(t.ui, C(box), text); }
  void FileButton(const char* button, const std::string& file) {
    if (file.empty()) t.windows.ExpectFileCancel();
    else t.windows.ExpectFile(file);
    test::Click(t.ui, C(button));
  }
  std::string Word(std::string_view domain, int16_t n) {
    std::string text;
    marker::words::RunMarkerWordLoader(p, domain, [&] { text = marker::words::ReadMarkerWord(p, n); });
    return text;
  }
};

TEST_F(SettingsWindowTest, SetupOpensTheWindowWithItsWordsInEitherLanguage) {
  for (int16_t english : {1, 0}) {
    p.shell.settings.MarkerEnglishFlag = english;
    ui::Form& f = Open();
    EXPECT_EQ(f.caption, Word("MakFile", 15) + "  " + p.shell.SetupFilePath) << english;
    EXPECT_EQ(C("SSTab").tabs[2].caption, Word("MakFile", 12));
    EXPECT_EQ(C("SSTab").selectedTab, 1);
    EXPECT_EQ(C("Label7").caption, Word("MakFile", 540));
    EXPECT_EQ(C("Load").caption, Word("MakFile", 81));
    EXPECT_EQ(C("Peri").items.size(), 5u);
    EXPECT_EQ(C("Peri").items[4], Word("MakFile", 92) + " 3");
    EXPECT_EQ(C("Peri").listIndex, 0);
    EXPECT_EQ(C("PcsTxTpCbx").items, C("TxTpCbx").items);
    // Page 0 shows the tracing device.
    EXPECT_EQ(C("PeriDevice").items.front(), Word("MakFile", 563));
    EXPECT_TRUE(f.topmost);
    EXPECT_EQ(p.words.forms.Entries[p.words.forms.Count], 11);
    if (english) {
      EXPECT_EQ(f.caption.rfind("Setup  ", 0), 0u);
      EXPECT_EQ(C("Frame8").caption, "Measurement Unit");
    } else {
      EXPECT_NE(C("Frame8").caption, "Measurement Unit");
    }
    ui::UserClose(t.ui, f);
    EXPECT_EQ(ui::FindForm(t.ui, "SetFrm"), nullptr);
    EXPECT_EQ(p.words.forms.Count, 0);
  }
}

TEST_F(SettingsWindowTest, TheWordsFillEachListOnceAndSetFontsOnlyWithAFontName) {
  Open();
  for (int16_t english : {1, 0}) {
    p.shell.settings.MarkerEnglishFlag = english;
    p.shell.settings.DisplayFont.FaceName = "Word Face";
    for (int k = 0; k < 2; ++k) marker::words::LoadMarkerFileWords(p, 1, 0);
    EXPECT_EQ(C("Peri").items.size(), 5u);
    EXPECT_EQ(C("DimDecCbx").items.size(), 8u);
    EXPECT_EQ(C("Peri").listIndex, -1);
    EXPECT_EQ(C("SpecUnit").listIndex, -1);
    EXPECT_EQ(C("Frame8").fontName, "Word Face");
    EXPECT_NE(C("SetPathOK").fontName, "Word Face");
    EXPECT_FLOAT_EQ(C("SpecUnit").fontSize, english ? 10 : 12);
    EXPECT_FLOAT_EQ(C("HaWidTxt").fontSize, english ? 7 : 9);
    EXPECT_FLOAT_EQ(C("PathPlot").height, 360);
    EXPECT_FLOAT_EQ(C("ClothWidTxt").height, 270);
  }
  // Without a font name no font, size or height changes; the words still come.
  p.shell.settings.DisplayFont.FaceName.clear();
  C("Frame8").fontName = "Kept";
  C("SpecUnit").fontSize = 5;
  C("Frame8").caption.clear();
  marker::words::LoadMarkerFileWords(p, 1, 0);
  EXPECT_EQ(C("Frame8").fontName, "Kept");
  EXPECT_FLOAT_EQ(C("SpecUnit").fontSize, 5);
  EXPECT_EQ(C("Frame8").caption, Word("MakFile", 28));
  EXPECT_EQ(C("Chk").caption, Word("MakFile", 557));  // the eighths box speaks the language too
}

TEST_F(SettingsWindowTest, SaveLoadSaveWritesTheSameBytesInEitherLanguage) {
  for (int16_t english : {1, 0}) {
    p.shell.settings.MarkerEnglishFlag = english;
    Open();
    const std::string a = std::string(kSetupFolder) + "A" + std::to_string(english) + ".set";
    const std::string b = std::string(kSetupFolder) + "B" + std::to_string(english) + ".set";
    p.shell.settings.PlotPaperLength = 1800;
    p.shell.settings.PlotPaperWidth = 1500;
    FileButton("Save", a);
    EXPECT_EQ(p.shell.SetupFilePath, a);
    EXPECT_EQ(ui::FindForm(t.ui, "SetFrm")->caption, Word("MakFile", 15) + "  " + a);
    // Loaded into other values, with the plot window open.
    int16_t plot = 1600;
    ShowSidePanel(p, plot);
    p.shell.settings.PlotPaperLength = 10;
    p.shell.settings.DrawingCount = 3000;
    FileButton("Load", a);
    EXPECT_EQ(p.shell.settings.PlotPaperLength, 1800);
    EXPECT_EQ(ui::FindForm(t.ui, "PlotFrm")->Get("PaperLWLab").caption, "L1800,W1500");
    FileButton("Save", b);
    const std::string first = Get("DazEdev/Setup/A" + std::to_string(english) + ".set");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(Get("DazEdev/Setup/B" + std::to_string(english) + ".set"), first);
    // A cancelled dialog changes nothing.
    FileButton("Load", "");
    EXPECT_EQ(p.shell.SetupFilePath, b);
    // A file that cannot be written is told, and the settings go on naming
    // the file they came from.
    t.windows.ExpectFile("C:\\ProTamsu\\NoSuchFolder\\C.set");
    t.windows.ExpectMessage(ui::kAnswerOk);
    test::Click(t.ui, C("Save"));
    EXPECT_EQ(p.shell.SetupFilePath, b);
    EXPECT_EQ(ui::FindForm(t.ui, "SetFrm")->caption, Word("MakFile", 15) + "  " + b);
    ui::UserClose(t.ui, *ui::FindForm(t.ui, "SetFrm"));
  }
}

TEST_F(SettingsWindowTest, TheDrawingPageShowsAndSetsScalePaperAndUnit) {
  Open();
  struct Case {
    float scale;
    int16_t paper;
    const char* shownScale;
    float scaleAfter;
    const char* shownPaper;
  } kCases[] = {
      {1.0f / 6, 3, "1 / 6", 1.0f / 6, "A3"},
      {0.001f, 0, "1 / 4", 0.25f, "A0"},
      {0.3f, 9, "1 / 4", 0.25f, "A0"},
      {2.0f, 4, "1 / 1", 1.0f, "A4"},
  };
  for (const Case& c : kCases) {
    p.shell.settings.DrawingScale = c.scale;
    p.shell.settings.PaperSizeIndex = c.paper;
    Page(0);
    Page(1);
    EXPECT_EQ(C("SpecScale").text, c.shownScale) << c.scale;
    EXPECT_FLOAT_EQ(p.shell.settings.DrawingScale, c.scaleAfter) << c.scale;
    EXPECT_EQ(C("SpecPaper").text, c.shownPaper) << c.scale;
  }
  // A count the list lacks becomes the last entry's.
  p.shell.settings.DrawingCount = 4000;
  Page(0);
  Page(1);
  EXPECT_EQ(p.shell.settings.DrawingCount, 60000);

  struct Unit {
    float from;
    float dxfBefore;
    int32_t choose;
    float factor;
    const char* label;
    float dxfAfter;
  } kUnits[] = {
      {25.4f, 1, 1, 10, "cm", 10},   // inches to centimetres: resolution 1 becomes 10
      {25.4f, 1, 4, 25.4f, "in", 1}, // inches again: nothing changes
      {10, 10, 4, 25.4f, "in", 1},   // centimetres to inches: 10 becomes 1
      {10, 3, 4, 25.4f, "in", 3},
      {1, 1, 0, 1000, " m", 1},
  };
  for (const Unit& u : kUnits) {
    p.shell.settings.MarkerUnitFactor = u.from;
    Page(0);
    Page(1);  // the list shows the unit in use
    p.exchange.DxfScaleFactor = u.dxfBefore;
    Choose("SpecUnit", u.choose);
    EXPECT_FLOAT_EQ(p.shell.settings.MarkerUnitFactor, u.factor);
    EXPECT_EQ(p.shell.settings.MarkerUnitLabel, u.label);
    EXPECT_FLOAT_EQ(p.exchange.DxfScaleFactor, u.dxfAfter) << u.from << " " << u.choose;
  }
  // ".8=1 in" holds only in inches.
  Choose("SpecUnit", 1);
  test::Click(t.ui, C("Chk"));
  EXPECT_EQ(C("Chk").value, 0);
  EXPECT_EQ(p.shell.settings.MkInchEighthsFlag, 0);
  Choose("SpecUnit", 4);
  test::Click(t.ui, C("Chk"));
  EXPECT_EQ(C("Chk").value, 1);
  EXPECT_EQ(p.shell.settings.MkInchEighthsFlag, 1);
  // The plot paper: a value that does not evaluate keeps its setting.
  Choose("SpecUnit", 1);
  p.words.messages.Recorder = nullptr;
  Type("PlotPaperL", "120+30");
  Type("PlotPaperW", "2*");
  t.windows.ExpectMessage(ui::kAnswerOk);
  const float width = p.shell.settings.PlotPaperWidth;
  test::Click(t.ui, C("OkPlotPaper"));
  EXPECT_FLOAT_EQ(p.shell.settings.PlotPaperLength, 150);
  EXPECT_FLOAT_EQ(p.shell.settings.PlotPaperWidth, width);
}

// A unit change keeps the marker's size: what a save writes in the new unit
// reads back, in any unit, as the same millimetres.
TEST_F(SettingsWindowTest, AUnitChangeKeepsTheMarkersSizeThroughASave) {
  protamsu::testing::BuildSampleMarker(p);
  p.shell.settings.MarkerUnitFactor = 10;
  p.fabric.BedCount = 2;
  p.fabric.BedLength[1] = 80, p.fabric.BedLength[2] = 120;
  p.fabric.BedWidth[1] = p.fabric.BedWidth[2] = 150;
  p.fabric.TotalBedLength = 200;
  struct Mm {
    float x, y, xmax, placed;
  };
  auto millimetres = [&] {
    const float f = p.shell.settings.MarkerUnitFactor;
    std::vector<Mm> out;
    for (int16_t n = 1; n <= p.pieces.MarkerPieceCount; ++n) {
      const marker::files::MarkerPiece& pc = p.pieces.Piece(n);
      const size_t a = marker::files::PointStore::At(pc.FirstPoint + 2);
      out.push_back({pc.PosX * f, pc.PosY * f, pc.XMax * f, p.pieces.MarkerPointStore.PlacedX[a] * f});
    }
    out.push_back({p.fabric.FabricWidth * f, p.fabric.BedLength[1] * f, p.fabric.BedLength[2] * f, p.fabric.BedWidth[2] * f});
    return out;
  };
  auto expectSame = [](const std::vector<Mm>& a, const std::vector<Mm>& b, const char* when) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_NEAR(a[i].x, b[i].x, 0.01f) << when << " " << i;
      EXPECT_NEAR(a[i].y, b[i].y, 0.01f) << when << " " << i;
      EXPECT_NEAR(a[i].xmax, b[i].xmax, 0.01f) << when << " " << i;
      EXPECT_NEAR(a[i].placed, b[i].placed, 0.01f) << when << " " << i;
    }
  };
  const std::vector<Mm> before = millimetres();
  for (int32_t unit : {4, 2, 1}) {  // inches, millimetres, back to centimetres
    Open();
    Page(1);
    Choose("SpecUnit", unit);
    expectSame(millimetres(), before, "in memory");
    p.pieces.MarkerFileName = "C:\\ProTamsu\\Temp\\Unit.Mak";
    ASSERT_TRUE(marker::files::WriteMarkerFile(p));
    p.shell.settings.MarkerUnitFactor = unit == 4 ? 10 : 25.4f;  // another start, in another unit
    ASSERT_TRUE(marker::files::ReadMarkerFile(p));
    expectSame(millimetres(), before, "read back");
  }
  EXPECT_FLOAT_EQ(p.fabric.FabricWidth, 150);
  EXPECT_FLOAT_EQ(p.fabric.MarkerLengthLimit, 16000);
}

TEST_F(SettingsWindowTest, OkOfThePropertyPageTakesWhatEvaluates) {
  Open();
  Page(2);
  struct Case {
    const char* typed;
    int16_t section;
  } kCases[] = {{"0", 7}, {"12.7", 13}, {"12.5", 12}, {"13.5", 14}, {"-3", 7}};
  for (const Case& c : kCases) {
    p.shell.settings.Section = 7;
    Type("SectionTxt", c.typed);
    test::Click(t.ui, C("OkProperty"));
    EXPECT_EQ(p.shell.settings.Section, c.section) << c.typed;
  }
  // Dep. Pcs chosen in the context window with the grain shown stores 3.
  int16_t context = 2100;
  ShowSidePanel(p, context);
  ui::Form& ctx = *ui::FindForm(t.ui, "ContextFrm");
  ctx.Get("DepPcs").enabled = true;
  ui::SetValue(t.ui, ctx.Get("DepPcs"), 1);
  if (C("DspGrainChk").value == 0) test::Click(t.ui, C("DspGrainChk"));
  test::Click(t.ui, C("OkProperty"));
  EXPECT_EQ(p.shell.settings.DspGrainMode, 3);
  // Ticking the context box sets all four flags and the context window's boxes.
  if (C("DspCtxChk").value == 0) test::Click(t.ui, C("DspCtxChk"));
  test::Click(t.ui, C("OkProperty"));
  for (int16_t f : p.shell.settings.DspContextFlags) EXPECT_EQ(f, 1);
  EXPECT_EQ(ctx.Get("DspNocBox").value, 1);
  // Cancel shows the settings again.
  Type("SectionTxt", "99");
  test::Click(t.ui, C("CancelProperty"));
  EXPECT_EQ(C("SectionTxt").text, std::to_string(p.shell.settings.Section));
}

TEST_F(SettingsWindowTest, DeleteKeepsTheFileInUseAndEverySetupSet) {
  Open();
  Put("DazEdev/Setup/Old.set", "1\r\n");
  Put("DazEdev/Other/SETUP.SET", "1\r\n");
  Put("DazEdev/Setup/Mine.set", "1\r\n");
  p.shell.SetupFilePath = std::string(kSetupFolder) + "Mine.set";
  struct Case {
    const char* file;
    int16_t answer;  // to the delete question; 0: no question
    bool deleted;
  } kCases[] = {
      {"C:\\ProTamsu\\DazEdev\\Other\\SETUP.SET", 0, false},
      {"C:\\PROTAMSU\\DazEdev\\Setup\\..\\Setup\\MINE.SET", 0, false},
      {"C:\\ProTamsu\\DazEdev\\Setup\\Old.set", ui::kAnswerNo, false},
      {"C:\\ProTamsu\\DazEdev\\Setup\\Old.set", ui::kAnswerYes, true},
  };
  for (const Case& c : kCases) {
    const size_t shown = t.windows.log.size();
    t.windows.ExpectFile(c.file);
    t.windows.ExpectMessage(c.answer == 0 ? ui::kAnswerOk : c.answer);
    test::Click(t.ui, C("DelFile"));
    EXPECT_EQ(p.shell.SetupFilePath, std::string(kSetupFolder) + "Mine.set") << c.file;
    EXPECT_EQ(t.windows.log.size(), shown + 2) << c.file;  // the dialog and one message
  }
  EXPECT_FALSE(std::filesystem::exists(Host("DazEdev/Setup/Old.set")));
  EXPECT_TRUE(std::filesystem::exists(Host("DazEdev/Other/SETUP.SET")));
  EXPECT_TRUE(std::filesystem::exists(Host("DazEdev/Setup/Mine.set")));
  FileButton("DelFile", "");
  EXPECT_EQ(p.shell.SetupFilePath, std::string(kSetupFolder) + "Mine.set");
}

// The load-turn box carries the angle; a Chinese caption keeps whole
// characters round it.
TEST_F(SettingsWindowTest, TheLoadTurnBoxShowsTheAngleInWholeCharacters) {
  const struct {
    int16_t english;
    float angle;
    const char* caption;  // in the page's code page
  } kCases[] = {{1, 90, "Load at90"},
                {0, 90, "\xB8\xFC" "90" "\xC2\xE0"},  // "載90轉" in Big5
                {0, 0, "\xB8\xFC" "0" "\xC2\xE0"}};
  p.shell.settings.MarkerEnglishFlag = 1;
  Open();
  for (const auto& c : kCases) {
    p.shell.settings.LoadRotation = c.angle;
    Page(1);
    if (C("EnglishVer").value != c.english) test::Click(t.ui, C("EnglishVer"));  // the language, as the user turns it
    Page(2);
    EXPECT_EQ(C("LoadRotChk").caption, c.caption) << c.english << " " << c.angle;
  }
}

TEST_F(SettingsWindowTest, TheEnglishBoxRelabelsEveryOpenWindow) {
  p.shell.settings.MarkerEnglishFlag = 1;
  ui::Form& f = Open();
  test::ClickMenu(t.ui, *ui::FindForm(t.ui, kMarkerWindow), "LoadPicture");
  Page(1);
  const std::string english = f.caption;
  ASSERT_EQ(C("EnglishVer").value, 1);
  test::Click(t.ui, C("EnglishVer"));
  EXPECT_EQ(p.shell.settings.MarkerEnglishFlag, 0);
  EXPECT_EQ(f.caption, Word("MakFile", 15) + "  " + p.shell.SetupFilePath);
  EXPECT_NE(f.caption, english);
  EXPECT_EQ(ui::FindForm(t.ui, "LoadPic")->caption, Word("MakFile", 1));
  EXPECT_NE(Word("MakFile", 1), "Picture");
  // The page shown stays, its lists chosen again.
  EXPECT_EQ(C("SSTab").selectedTab, 2);
  EXPECT_GE(C("SpecUnit").listIndex, 0);
  test::Click(t.ui, C("EnglishVer"));
  EXPECT_EQ(f.caption, english);
  EXPECT_EQ(ui::FindForm(t.ui, "LoadPic")->caption, "Picture");
}

TEST_F(SettingsWindowTest, TheButtonWindowSetsCodesAndModeWords) {
  Open();
  MarkerSettings& s = p.shell.settings;
  s.DigitizerButtonWord = 150;
  s.DigitizerButtonTable.fill("x");
  Choose("Peri", 1);
  test::Click(t.ui, C("PeriButt16"));
  ui::Form* b = ui::FindForm(t.ui, "ButtonFrm");
  ASSERT_TRUE(b && b->visible);
  EXPECT_EQ(b->caption, "Button Corresponding");
  EXPECT_EQ(b->Get("Btt", 3).text, "x");
  EXPECT_EQ(b->left, ui::FindForm(t.ui, "SetFrm")->left);
  test::Click(t.ui, b->Get("ButtRel", 2));
  test::Click(t.ui, b->Get("FinishButtRel"));
  EXPECT_EQ(s.DigitizerButtonWord, 152);
  const std::vector<std::string> method3 = {"1", "2", "3", "4", "5", "6", "7", "8",
                                            "9", ":", ";", "<", "=", ">", "?", "@"};
  EXPECT_EQ(std::vector<std::string>(s.DigitizerButtonTable.begin(), s.DigitizerButtonTable.end()), method3);
  EXPECT_EQ(ui::FindForm(t.ui, "ButtonFrm"), nullptr);
  EXPECT_EQ(C("PeriButt16").value, 0);

  // Four buttons: DIZ changes the digit and leaves the boxes; Cancel keeps the tables.
  test::Click(t.ui, C("PeriButt4"));
  b = ui::FindForm(t.ui, "ButtonFrm");
  ASSERT_TRUE(b);
  EXPECT_EQ(s.DigitizerButtonWord, 32);
  EXPECT_FALSE(b->Get("ButtRel", 3).visible);
  EXPECT_FALSE(b->Get("Btt", 4).visible);
  test::Click(t.ui, b->Get("ButtRel", 4));
  EXPECT_EQ(s.DigitizerButtonWord, 34);
  EXPECT_EQ(b->Get("Btt", 0).text, "1");
  test::Click(t.ui, b->Get("ButtRel", 1));
  EXPECT_EQ(b->Get("Btt", 3).text, "8");
  test::Click(t.ui, b->Get("ExitButtRel"));
  EXPECT_EQ(s.DigitizerButtonWord, 31);
  EXPECT_EQ(s.DigitizerButtonTable[3], "4");
  EXPECT_EQ(p.words.forms.Count, 1);  // SetFrm alone
  // The tracing device keeps its own word.
  Choose("Peri", 0);
  const int16_t trace = s.TraceButtonWord;
  test::Click(t.ui, C("PeriButt16"));
  EXPECT_EQ(s.TraceButtonWord, 150 + trace % 10);
  EXPECT_EQ(s.DigitizerButtonWord, 31);
}

TEST_F(SettingsWindowTest, APeripheralChangesItsOwnSetUp) {
  Open();
  MarkerSettings& s = p.shell.settings;
  Choose("Peri", 3);  // plotter slot 2
  EXPECT_EQ(s.CurrentPlotterSlot, 2);
  Choose("PeriDevice", 9);
  Choose("PeriPort", 7);
  EXPECT_EQ(s.PlotterSetupTable[2].PackedCode, 80);
  EXPECT_TRUE(C("AddressIP").enabled);
  Type("PeriReso", "1016 lpi");
  EXPECT_EQ(s.PlotterSetupTable[2].Resolution, 1016);
  Type("PeriReso", "99999 lpi");
  EXPECT_EQ(s.PlotterSetupTable[2].Resolution, 1016);
  // The batch file: a name a path cannot hold is refused with message 134.
  Type("AddressIP", "10.0.0.7");
  Type("VirtualDevice", "Plot\"ter");
  t.windows.ExpectMessage(ui::kAnswerOk, "cannot be kept");
  test::Click(t.ui, C("SetBatchFile"));
  EXPECT_FALSE(std::filesystem::exists(Host("DazEdev/Dora/AutoCopyNet.Bat")));
  Type("VirtualDevice", "Cutter");
  test::Click(t.ui, C("SetBatchFile"));
  EXPECT_EQ(s.PlotterSetupTable[2].DevicePath, "\\\\10.0.0.7\\Cutter");
  EXPECT_EQ(Get("DazEdev/Dora/AutoCopyNet.Bat"), "@ECHO OFF\r\nCOPY Current.Plt \\\\10.0.0.7\\Cutter\r\nEXIT\r\n");
  // Page 3: a folder chosen in the picker.
  Page(3);
  test::Click(t.ui, C("PathPicture"));
  EXPECT_TRUE(C("SetPathDir").visible);
  EXPECT_FALSE(C("SSTab").visible);
  test::Click(t.ui, C("SetPathOK"));
  EXPECT_TRUE(C("SSTab").visible);
  EXPECT_EQ(s.PictureFolder, C("PathPicture").text);
  EXPECT_EQ(s.PictureFolder.back(), '\\');
  EXPECT_EQ(s.PictureFolder.find("\\\\"), std::string::npos);
}

TEST_F(SettingsWindowTest, TheFontIsChosenByItsNameAndACancelKeepsIt) {
  Open();
  Page(1);
  MarkerSettings& s = p.shell.settings;
  const std::string face = s.PieceTextFont.FaceName;
  t.windows.ExpectInput("");
  test::Click(t.ui, C("PcsStyFont"));
  EXPECT_EQ(s.PieceTextFont.FaceName, face);
  EXPECT_EQ(p.shell.setupWindow.FontDialogBusy, 0);
  p.shell.setupWindow.FontDialogBusy = -1;  // already open: nothing is asked
  test::Click(t.ui, C("DspFont"));
  p.shell.setupWindow.FontDialogBusy = 0;
  platform::OutlineFonts fonts;
  const std::vector<std::string> families = fonts.FamilyNames();
  if (families.empty()) return;
  t.windows.ExpectInput(families.front());
  test::Click(t.ui, C("DspFontTxt"));
  EXPECT_EQ(s.DisplayFont.FaceName, families.front());
  EXPECT_EQ(C("DspFontTxt").text, families.front());
  EXPECT_EQ(s.PieceTextFont.FaceName, face);
}

}  // namespace
