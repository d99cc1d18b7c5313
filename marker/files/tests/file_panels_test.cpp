// The garment and marker file panels, docked from their menus as a user does:
// their words, the assortment choice, the loaders and the marker file
// through their buttons, and the deletes that ask first and check first.
#include "marker/files/file_panels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "marker/command/engine.h"
#include "marker/exchange/exchange.h"
#include "marker/files/assort_flags.h"
#include "marker/files/marker_file.h"
#include "marker/files/marker_lists.h"
#include "marker/files/piece_set.h"
#include "marker/shell/main_window.h"
#include "marker/shell/panels.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/ui_test_backend.h"
#include "testing/marker_fixture.h"

namespace {

namespace ui = platform::ui;
namespace files = marker::files;

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(PROTAMSU_FIXTURE_DIR) + "/garments/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct FilePanelTest : protamsu::testing::MarkerFixture {
  void SetUp() override {
    MarkerFixture::SetUp();
    InstallWords('e');
    marker::shell::RegisterMarkerWindow(p);
    ui::Form& main = marker::shell::MarkerWindow(p);
    main.Get("CmmdToolbar").buttons.resize(30);
    ui::Show(t.ui, main);
    files::RegisterGarmentPanel(p);
    files::RegisterMarkerFilePanel(p);
    files::RegisterMarkerListWindows(p);
    marker::command::RegisterMarkerCommands(p);
    marker::exchange::RegisterExchangeSteps(p);
    for (const char* f : {"Shirt.Gar", "ShirtM.Gam", "ShirtL.Gam"}) Put(std::string("Gar/") + f, Fixture(f));
  }
  ui::Form& Open(const char* menu, const char* window) {
    ui::test::ClickMenu(t.ui, marker::shell::MarkerWindow(p), menu);
    ui::Form* f = ui::FindForm(t.ui, window);
    EXPECT_TRUE(f && f->visible) << window;
    return *f;
  }
  ui::Form& Garments() { return Open("GarFileMnu", "GarFileFrm"); }
  ui::Form& Markers() { return Open("MakFileMnu", "MarkFileFrm"); }
  void Click(ui::Form& f, const char* name, int16_t index = -1) { ui::test::Click(t.ui, f.Get(name, index)); }
  void Select(ui::Form& f, const char* name, int32_t index) { ui::UserSelect(t.ui, f.Get(name), index); }
  bool Exists(const std::string& rel) const { return std::filesystem::exists(Host(rel)); }
  // Codes of `points` and `pieces` a garment, nothing laid.
  void Codes(std::initializer_list<const char*> names, int32_t points, int16_t pieces) {
    files::MarkerPieceSet& m = p.pieces;
    m.GarmentCodeCount = 0;
    for (const char* n : names) {
      files::MarkerCode& c = m.Code(++m.GarmentCodeCount);
      c.CodeName = n;
      c.CodePointsPerGarment = points;
      c.CodeKindCount = pieces;
    }
  }
};

TEST_F(FilePanelTest, BothPanelsShowTheirWordsInEitherLanguage) {
  const struct {
    char language;
    const char *garment, *rotate, *assort, *marker, *deleteMarker;
  } kCases[] = {{'e', "Garment Piece File", "Rotate 45", "Assort = 2", "Marker File", "Delete Marker"},
                // "服裝衣片檔", "旋轉" 45 "度" (no capital R: its first two characters and its last
                // kept), "配碼 = 2", "排版檔", "刪除排版檔" in Big5
                {'c', "\xAA\x41\xB8\xCB\xA6\xE7\xA4\xF9\xC0\xC9", "\xB1\xDB\xC2\xE0" "45" "\xAB\xD7", "\xB0\x74\xBD\x58 = 2",
                 "\xB1\xC6\xAA\xA9\xC0\xC9", "\xA7\x52\xB0\xA3\xB1\xC6\xAA\xA9\xC0\xC9"}};
  for (const auto& c : kCases) {
    InstallWords(c.language);
    p.shell.settings.LoadRotation = 45;
    p.shell.settings.DisplayFont.FaceName = std::string("Font-") + c.language;
    p.pieces.GarmentFilePath = "C:\\G\\Shirt.Gar";
    ui::Form& g = Garments();
    EXPECT_EQ(g.caption, std::string(c.garment) + "  C:\\G\\Shirt.Gar") << c.language;
    EXPECT_EQ(g.Get("Rot90").caption, c.rotate) << c.language;
    EXPECT_EQ(g.Get("AssortZero", 2).caption, c.assort) << c.language;
    EXPECT_EQ(g.Get("DelGarPcs").fontName, p.shell.settings.DisplayFont.FaceName) << c.language;
    p.pieces.MarkerFileName = "C:\\M\\A.Mak";
    ui::Form& m = Markers();
    EXPECT_FALSE(ui::FindForm(t.ui, "GarFileFrm")) << "one panel at a time";
    EXPECT_EQ(m.caption, std::string(c.marker) + "  C:\\M\\A.Mak") << c.language;
    EXPECT_EQ(m.Get("DelMarker").caption, c.deleteMarker) << c.language;
    EXPECT_EQ(m.Get("DelMarker").fontName, p.shell.settings.DisplayFont.FaceName) << c.language;
    // The drawing loads take the words of the language in every locale.
    for (int32_t locale : {1033, 1028}) {
      p.shell.SystemLocale = locale;
      EXPECT_EQ(Markers().Get("LoadTIIPMak").caption,
                c.language == 'e' ? "LOAD TIIP" : "\xB6\x7D\xB1\xD2TIIP\xC0\xC9")  // "開啟TIIP檔"
          << c.language << locale;
      EXPECT_EQ(Markers().Get("LoadHPGLDraw").caption,
                c.language == 'e' ? "LOAD HPGL" : "\xB6\x7D\xB1\xD2 HPGL \xC0\xC9")  // "開啟 HPGL 檔"
          << c.language << locale;
    }
    EXPECT_EQ(Markers().Get("PeriReso").fontName, p.shell.settings.DisplayFont.FaceName) << c.language;
  }
}

TEST_F(FilePanelTest, TheRotateCaptionFollowsTheLoadRotation) {
  ui::Form& g = Garments();
  const struct {
    const char* caption;
    float angle;
    const char* shown;
    int16_t english = 1;
  } kCases[] = {{"Rotate 90", 45, "Rotate 45"}, {"Rotate 90", 1.0001f, "Rotate 1.0001"},
                {"R", 30, "R30"},               {"", 0, "0"},
                {"turn by 9x", 12.5f, "tu12.5x"}, {"a", 7, "a7a"},
                // In Chinese the characters are counted, two bytes of Big5 each:
                // "旋轉90度" keeps "旋轉" and "度"; a trail byte that reads as "R"
                // ("充" A5 52) is no capital R.
                {"\xB1\xDB\xC2\xE0" "90" "\xAB\xD7", 45, "\xB1\xDB\xC2\xE0" "45" "\xAB\xD7", 0},
                {"\xA5\x52\xA5\x52" "9" "\xA5\x52", 5, "\xA5\x52\xA5\x52" "5" "\xA5\x52", 0}};
  for (const auto& c : kCases) {
    p.shell.settings.MarkerEnglishFlag = c.english;
    g.Get("Rot90").caption = c.caption;
    p.shell.settings.LoadRotation = c.angle;
    marker::words::UpdateRotateCaption(p);
    EXPECT_EQ(g.Get("Rot90").caption, c.shown) << c.caption;
  }
  p.shell.settings.MarkerEnglishFlag = 1;
  // The angle typed after ticking the box shows at once.
  g.Get("Rot90").caption = "Rotate 90";
  p.steps.MarkerCommandKeyword = "LoadRotAng";
  p.steps.Value[1] = 22.5f;
  marker::command::ExecuteMarkerCommand(p);
  EXPECT_EQ(g.Get("Rot90").caption, "Rotate 22.5");
}

TEST_F(FilePanelTest, ClosingAPanelReleasesItsButtonAndItsFormNumber) {
  ui::Form& main = marker::shell::MarkerWindow(p);
  for (const auto& [open, button] : {std::pair{&FilePanelTest::Garments, 3}, {&FilePanelTest::Markers, 6}}) {
    ui::Form& f = (this->*open)();
    EXPECT_EQ(main.Get("CmmdToolbar").Button(static_cast<int16_t>(button)).value, 1);
    // A command still waiting for its value (the load angle the garment
    // panel asks for once Rotate is ticked) ends with the panel: nothing
    // typed afterwards goes to it.
    marker::command::MarkerStepTable& s = p.steps;
    s.MarkerCommandKeyword = "LoadRotAng";
    s.StepCount = 1;
    s.Kind[1] = marker::command::kStepValue;
    marker::command::StartMarkerStep(p);
    ui::UserClose(t.ui, f);
    EXPECT_EQ(main.Get("CmmdToolbar").Button(static_cast<int16_t>(button)).value, 0);
    EXPECT_EQ(p.words.forms.Count, 0) << button;
    EXPECT_EQ(s.StepCount, 0) << button;
    EXPECT_TRUE(s.MarkerCommandKeyword.empty()) << button;
  }
}

TEST_F(FilePanelTest, ShirtLoadsAndBuildsThroughThePanel) {
  ui::Form& g = Garments();
  Click(g, "Rot90");
  EXPECT_EQ(p.shell.settings.LoadRotateFlag, 1);
  EXPECT_EQ(p.shell.settings.LoadRotation, 90);
  EXPECT_EQ(p.steps.MarkerCommandKeyword, "LoadRotAng");
  EXPECT_EQ(p.steps.Check[1], "<> 0");
  EXPECT_EQ(g.Get("Rot90").caption, "Rotate 90");
  t.windows.ExpectFile("C:\\ProTamsu\\Gar\\Shirt.Gar");
  Click(g, "LoadGarPcs");
  EXPECT_TRUE(p.steps.MarkerCommandKeyword.empty()) << "the button cancels the running command";
  ASSERT_EQ(p.pieces.GarmentCodeCount, 2);
  EXPECT_EQ(g.Get("CodeCmb").items, (std::vector<std::string>{p.pieces.Code(1).CodeName, p.pieces.Code(2).CodeName}));
  p.fabric.ShrinkFactorX = 1.02f;
  for (int32_t code : {0, 1}) {
    Select(g, "CodeCmb", code);
    Select(g, "AssortCmb", 1);
  }
  EXPECT_EQ(p.pieces.Code(1).CodeAssortCount, 1);
  EXPECT_EQ(p.pieces.Code(2).CodeAssortCount, 1);
  Click(g, "AssortmentNo");
  // The reviewed build, with the chosen counts cleared after OK.
  std::string golden = Fixture("Shirt.dump");
  for (size_t at; (at = golden.find(" assort 1 ")) != std::string::npos;) golden.replace(at, 10, " assort 0 ");
  EXPECT_EQ(files::DumpMarker(p), golden);
  EXPECT_FALSE(ui::FindForm(t.ui, "GarFileFrm")) << "the panel closes after OK";
  EXPECT_EQ(p.pieces.Code(1).CodeAssortCount, 0) << "the chosen counts are cleared";
}

TEST_F(FilePanelTest, TheAssortmentChoiceOffersWhatFitsAndEditsTheCountOfItsMode) {
  Codes({"S", "M", "L"}, 1000, 40);
  ui::Form& g = Garments();
  Select(g, "CodeCmb", 1);
  ui::Control& assort = g.Get("AssortCmb");
  ASSERT_EQ(assort.items.size(), 101u) << "4000 pieces / 40 before 688000 points / 1000";
  EXPECT_EQ(assort.items.back(), "100");
  Click(g, "AssortZero", 2);
  for (int16_t c = 1; c <= 3; ++c) EXPECT_EQ(p.pieces.Code(c).CodeAssortCount, 2);
  EXPECT_EQ(assort.text, "2");

  Click(g, "DelAssort");
  Click(g, "OneArtiOneCor");
  EXPECT_EQ(p.pieces.AssortMode, 0) << "1 Arti. 1 Cor. clears both modes";
  EXPECT_EQ(g.Get("DelAssort").value, 0);
  Click(g, "AddAssort");
  EXPECT_EQ(p.pieces.AssortMode, 1);
  EXPECT_EQ(g.Get("OneArtiOneCor").value, 0);
  EXPECT_EQ(p.shell.settings.GarOneArtOneCor, 0);
  EXPECT_EQ(g.Get("AssortZero", 0).value, 1);
  Click(g, "AssortZero", 3);
  Select(g, "AssortCmb", 5);
  EXPECT_EQ(p.pieces.Code(2).CodeAssortDelta, 5) << "adding edits the change";
  EXPECT_EQ(p.pieces.Code(1).CodeAssortDelta, 3);
  EXPECT_EQ(p.pieces.Code(2).CodeAssortCount, 2);
  Select(g, "CodeCmb", 0);
  EXPECT_EQ(g.Get("AssortCmb").items.size(), 100u - 11u + 1u) << "the changes of 3 + 5 + 3 garments take room";
  EXPECT_EQ(g.Get("AssortCmb").text, "3");
}

// The counts start again (after the assortment, a copy's turn, a marker
// opened) with the open panel's box showing 0, not the count cleared.
TEST_F(FilePanelTest, ResettingTheCountsShowsZeroInTheOpenPanel) {
  Codes({"S", "M"}, 1000, 40);
  ui::Form& g = Garments();
  Select(g, "CodeCmb", 1);
  Select(g, "AssortCmb", 3);
  ASSERT_EQ(p.pieces.Code(2).CodeAssortCount, 3);
  files::ResetAssortFlags(p);
  EXPECT_EQ(p.pieces.Code(2).CodeAssortCount, 0);
  EXPECT_EQ(g.Get("AssortCmb").text, "0");
}

// The boxes show the marker's choices as the panel opens, and "1 Arti. 1
// Cor." sets and clears its setting.
TEST_F(FilePanelTest, TheAssortBoxesShowAndSetTheirChoices) {
  p.pieces.AssortMode = 1;
  ui::Form& g = Garments();
  EXPECT_EQ(g.Get("AddAssort").value, 1);
  EXPECT_EQ(g.Get("DelAssort").value, 0);
  for (const int16_t on : {1, 0}) {
    Click(g, "OneArtiOneCor");
    EXPECT_EQ(g.Get("OneArtiOneCor").value, on);
    EXPECT_EQ(p.shell.settings.GarOneArtOneCor, on);
  }
}

TEST_F(FilePanelTest, OkWithNothingChosenDoesNothingAndWithoutCodesOnlyCloses) {
  ui::Form& g = Garments();
  Click(g, "AssortmentNo");
  EXPECT_FALSE(ui::FindForm(t.ui, "GarFileFrm"));
  Codes({"S"}, 10, 1);
  ui::Form& again = Garments();
  Click(again, "AssortmentNo");
  EXPECT_TRUE(ui::FindForm(t.ui, "GarFileFrm")) << "replace mode with every count 0";
  EXPECT_EQ(p.pieces.AssortLineCount, 0);
}

TEST_F(FilePanelTest, DeletingAGarmentChecksEveryFileAndAsksOnce) {
  const std::string three = "6,10,0,3,1\r\n\"S\"\r\n\"M\"\r\n\"L\"\r\n";
  const struct {
    const char* what;
    std::string gar;
    std::vector<const char*> gams;  // pattern files present
    int16_t answer;                  // -1: no question expected
    const char* message;             // a message 1000 expected, naming this
    bool deleted;
  } kCases[] = {
      {"all present, Yes", three, {"S", "M", "L"}, ui::kAnswerYes, nullptr, true},
      {"all present, No", three, {"S", "M", "L"}, ui::kAnswerNo, nullptr, false},
      {"one missing", three, {"S", "L"}, -1, "Shirt.v2M.Gam", false},
      {"a code climbing out", "6,10,0,2,1\r\n\"S\"\r\n\"..\\\\..\\\\x\"\r\n", {"S"}, -1, "not a file name", false},
      {"a code with a drive", "6,10,0,2,1\r\n\"S\"\r\n\"C:x\"\r\n", {"S"}, -1, "not a file name", false},
      {"a damaged garment file", "6,ten", {}, -1, "Shirt.v2.Gar", false},
  };
  for (const auto& c : kCases) {
    std::filesystem::remove_all(Host("Del.v1"));
    Put("Del.v1/Shirt.v2.Gar", c.gar);
    for (const char* code : c.gams) Put(std::string("Del.v1/Shirt.v2") + code + ".Gam", "x");
    ui::Form& g = Garments();
    t.windows.ExpectFile("C:\\ProTamsu\\Del.v1\\Shirt.v2.Gar");
    if (c.answer >= 0) t.windows.ExpectMessage(c.answer, "C:\\ProTamsu\\Del.v1\\Shirt.v2.Gar");
    if (c.message) t.windows.ExpectMessage(ui::kAnswerOk, c.message);
    Click(g, "DelGarPcs");
    EXPECT_EQ(t.windows.Unanswered(), 0u) << c.what;
    EXPECT_EQ(Exists("Del.v1/Shirt.v2.Gar"), !c.deleted) << c.what;
    for (const char* code : c.gams)
      EXPECT_EQ(Exists(std::string("Del.v1/Shirt.v2") + code + ".Gam"), !c.deleted) << c.what << code;
    EXPECT_TRUE(Exists("Gar/ShirtM.Gam")) << c.what;
  }
  t.windows.ExpectFileCancel();
  Click(Garments(), "DelGarPcs");
}

TEST_F(FilePanelTest, ANewGarmentNameMovesTheCodesAndLinesOfTheOldOne) {
  files::MarkerPieceSet& m = p.pieces;
  Codes({"S", "M"}, 10, 1);
  m.GarmentFilePath = "C:\\G\\Shirt.Gar";
  m.GarmentBaseName = "C:\\G\\Shirt";
  m.Code(1).CodeGarmentBase = m.Code(2).CodeGarmentBase = "C:\\G\\Shirt";
  m.Code(2).CodeGarmentBase = "C:\\G\\Other";
  m.AssortLineCount = 3;
  for (int j = 1; j <= 3; ++j) m.Line(j).LineGarmentBase = "C:\\G\\Shirt";
  t.windows.ExpectFile("C:\\N.b\\Coat.v2.Gar");
  Click(Garments(), "NewGarPcs");
  EXPECT_EQ(m.GarmentFilePath, "C:\\N.b\\Coat.v2.Gar");
  EXPECT_EQ(m.GarmentBaseName, "C:\\N.b\\Coat.v2");
  EXPECT_EQ(m.Code(1).CodeGarmentBase, "C:\\N.b\\Coat.v2");
  EXPECT_EQ(m.Code(2).CodeGarmentBase, "C:\\G\\Other");
  EXPECT_EQ(m.Line(3).LineGarmentBase, "C:\\N.b\\Coat.v2") << "every line, not only as many as codes";
  EXPECT_EQ(ui::FindForm(t.ui, "GarFileFrm")->caption, "Garment Piece File  C:\\N.b\\Coat.v2.Gar");
}

TEST_F(FilePanelTest, AMarkerSavesAndOpensByteIdenticallyThroughThePanel) {
  t.windows.ExpectFile("C:\\ProTamsu\\Gar\\Shirt.Gar");
  ui::Form& g = Garments();
  Click(g, "LoadGarPcs");
  Select(g, "AssortCmb", 2);
  Click(g, "AssortmentNo");
  ASSERT_GT(p.pieces.MarkerPieceCount, 0);
  t.windows.ExpectFile("C:\\ProTamsu\\A.Mak");
  Click(Markers(), "SaveMarker");
  const std::string saved = Get("A.Mak");
  ASSERT_FALSE(saved.empty());
  const int16_t pieces = p.pieces.MarkerPieceCount;
  t.windows.ExpectFile("C:\\ProTamsu\\A.Mak");
  Click(Markers(), "LoadMarker");
  EXPECT_EQ(p.pieces.MarkerPieceCount, pieces);
  t.windows.ExpectFile("C:\\ProTamsu\\B.Mak");
  Click(Markers(), "SaveMarker");
  EXPECT_EQ(Get("B.Mak"), saved);
}

// Either answer leaves the open marker its own name: a delete names the
// file only in its question.
TEST_F(FilePanelTest, DeletingAMarkerAsksFirstAndNamesIt) {
  p.pieces.MarkerFileName = "C:\\ProTamsu\\M\\Own.Mak";
  for (int16_t answer : {ui::kAnswerNo, ui::kAnswerYes}) {
    Put("M/A.Mak", "6");
    t.windows.ExpectFile("C:\\ProTamsu\\M\\A.Mak");
    t.windows.ExpectMessage(answer, "C:\\ProTamsu\\M\\A.Mak");
    Click(Markers(), "DelMarker");
    // The dialog offers marker files.
    for (auto it = t.windows.log.rbegin(); it != t.windows.log.rend(); ++it)
      if (it->kind == "file") {
        EXPECT_NE(it->file.filter.find("*.Mak"), std::string::npos) << it->file.filter;
        break;
      }
    EXPECT_EQ(Exists("M/A.Mak"), answer == ui::kAnswerNo);
    EXPECT_EQ(p.pieces.MarkerFileName, "C:\\ProTamsu\\M\\Own.Mak");
    EXPECT_EQ(marker::shell::MarkerWindow(p).caption.find("A.Mak"), std::string::npos);
  }
  t.windows.ExpectFile("C:\\ProTamsu\\M\\Gone.Mak");
  t.windows.ExpectMessage(ui::kAnswerYes, "Gone.Mak");
  t.windows.ExpectMessage(ui::kAnswerOk, "Gone.Mak");
  Click(Markers(), "DelMarker");
}

TEST_F(FilePanelTest, TheExchangeOptionsFollowTheirControls) {
  const struct {
    float unit, factor;
    int32_t selected;
  } kCases[] = {{10, 0, 1}, {25.4f, 0, 0}, {1, 0, -1}, {10, 0.5f, -1}, {10, 1 / 25.4f, 11}};
  for (const auto& c : kCases) {
    p.shell.settings.MarkerUnitFactor = c.unit;
    p.exchange.DxfScaleFactor = c.factor;
    ui::Form& m = Markers();
    EXPECT_EQ(m.Get("DXFReso").listIndex, c.selected) << c.unit << " " << c.factor;
    int16_t none = 0;
    marker::shell::ShowSidePanel(p, none);
  }
  // The resolution list opens at the plotter's own resolution, first entry too.
  p.shell.settings.CurrentPlotterSlot = 1;
  const int16_t kLpi[] = {1000, 1016, 2540};
  for (int32_t i = 0; i < 3; ++i) {
    p.shell.settings.PlotterSetupTable[1].Resolution = kLpi[i];
    EXPECT_EQ(Markers().Get("PeriReso").listIndex, i) << kLpi[i];
    int16_t none = 0;
    marker::shell::ShowSidePanel(p, none);
  }
  // A click on the list with no entry chosen takes its first.
  {
    ui::Form& m = Markers();
    m.Get("PeriReso").listIndex = -1;
    m.Get("PeriReso").text.clear();
    p.shell.settings.PlotterSetupTable[1].Resolution = 2540;
    Click(m, "PeriReso");
    EXPECT_EQ(m.Get("PeriReso").listIndex, 0);
    EXPECT_EQ(p.shell.settings.PlotterSetupTable[1].Resolution, 1000);
    int16_t none = 0;
    marker::shell::ShowSidePanel(p, none);
  }
  ui::Form& m = Markers();
  Select(m, "DXFReso", 2);
  EXPECT_FLOAT_EQ(p.exchange.DxfScaleFactor, 2.54f);
  p.shell.settings.CurrentPlotterSlot = 1;
  Select(m, "PeriReso", 2);
  EXPECT_EQ(p.shell.settings.PlotterSetupTable[1].Resolution, 2540);
  Click(m, "RallyChk");
  Click(m, "DXFSectionNoChk");
  Click(m, "ShowOverlay");
  EXPECT_EQ(p.exchange.DxfRallyOption, 1);
  EXPECT_EQ(p.exchange.DxfDiffPointOption, 1);
  EXPECT_EQ(p.shell.settings.ShowOverlapFlag, 1);
}

// The overlap box shows the setting as the panel opens, and showing it
// does not turn the setting over.
TEST_F(FilePanelTest, TheOverlapBoxShowsTheSettingAsThePanelOpens) {
  for (int16_t flag : {1, 0}) {
    p.shell.settings.ShowOverlapFlag = flag;
    ui::Form& m = Markers();
    EXPECT_EQ(m.Get("ShowOverlay").value, flag);
    EXPECT_EQ(p.shell.settings.ShowOverlapFlag, flag);
    // Shown, the box answers the user's click.
    Click(m, "ShowOverlay");
    EXPECT_EQ(p.shell.settings.ShowOverlapFlag, 1 - flag) << flag;
    int16_t none = 0;
    marker::shell::ShowSidePanel(p, none);
  }
}

TEST_F(FilePanelTest, SaveAllAsksForItsTwoTexts) {
  Click(Markers(), "SaveAllHPGL");
  const auto& s = p.steps;
  EXPECT_EQ(s.MarkerCommandKeyword, "HPGLAddText");
  EXPECT_EQ(s.StepCount, 2);
  EXPECT_EQ(s.Code[1], 31);
  EXPECT_EQ(s.Code[2], 32);
  EXPECT_EQ(s.Prompt[1], "Input the first text of the HPGL pieces");
  EXPECT_EQ(s.Prompt[2], "Input the second text of the HPGL pieces");
}

TEST_F(FilePanelTest, TheExchangeButtonsReachTheirFormats) {
  struct Recorder : marker::words::MarkerMessageRecorder {
    std::vector<std::pair<int16_t, std::string>> shown;
    int16_t Shown(int16_t n, std::string_view extra) override {
      shown.emplace_back(n, std::string(extra));
      return 0;
    }
  } messages;
  p.words.messages.Recorder = &messages;
  const struct {
    bool garment;
    const char *button, *owner;  // owner nullptr: built, its file dialog opens
  } kCases[] = {
      {true, "LoadAAMAGraph", nullptr},  {true, "SaveAAMAGraph", nullptr},
      {false, "LoadAAMAMak", nullptr},   {false, "LoadTIIPMak", nullptr},
      {false, "SaveAAMAMak", nullptr},     {false, "LoadAllHPGL", nullptr},
      {false, "LoadHPGL", nullptr},      {false, "SaveHPGL", nullptr},
      {false, "LoadDXFDraw", nullptr},   {false, "LoadHPGLDraw", nullptr},
  };
  p.pieces.MarkerPieceCount = 1;  // SAVE AAMA has pieces to save
  for (const auto& c : kCases) {
    messages.shown.clear();
    const size_t before = t.windows.log.size();
    if (!c.owner) t.windows.ExpectFileCancel();
    Click(c.garment ? Garments() : Markers(), c.button);
    if (!c.owner) {
      EXPECT_TRUE(messages.shown.empty()) << c.button;
      ASSERT_GT(t.windows.log.size(), before) << c.button;
      const bool hpgl = std::string_view(c.button).find("HPGL") != std::string_view::npos;
      EXPECT_NE(t.windows.log.back().file.filter.find(hpgl ? ".Plt" : ".Dxf"), std::string::npos) << c.button;
      continue;
    }
    ASSERT_EQ(messages.shown.size(), 1u) << c.button;
    EXPECT_EQ(messages.shown[0], std::make_pair(marker::words::kMkMsgNotBuilt, std::string(c.owner))) << c.button;
  }
}

struct ListWindowTest : FilePanelTest {
  ui::Form& List(const char* button, const char* window) {
    Click(Markers(), button);
    ui::Form* f = ui::FindForm(t.ui, window);
    EXPECT_TRUE(f && f->visible && f->topmost) << window;
    return *f;
  }
  ui::Form& MarkerList() { return List("MarkerFiles", "MakFilesFrm"); }
  ui::Form& PieceList() { return List("MarkerPiece", "MakPieceFrm"); }
  static ui::Grid& Grid(ui::Form& f) { return f.Get("Grid1").grid; }
  // The Shirt marker, one garment of each code, saved as `rel`.
  void SavedShirt(const std::string& rel) {
    t.windows.ExpectFile("C:\\ProTamsu\\Gar\\Shirt.Gar");
    ui::Form& g = Garments();
    Click(g, "LoadGarPcs");
    Click(g, "AssortZero", 1);
    Click(g, "AssortmentNo");
    p.pieces.MarkerFileName = "C:\\ProTamsu\\" + rel;
    std::filesystem::create_directories(Host("L"));
    ASSERT_TRUE(files::WriteMarkerFile(p));
  }
};

// "Print" puts the list on a portrait page: its title, each cell at its
// column's left and its row's top, and a rule round every cell.
TEST_F(ListWindowTest, PrintPutsTheRuledListOnAPortraitPage) {
  ui::Form& list = PieceList();
  ui::Grid& g = Grid(list);
  const int32_t cols = files::kPieceListColumns;
  g.Resize(3, cols);
  g.colWidth.assign(static_cast<size_t>(cols), 0);  // unset: 1215 twips
  g.colWidth[1] = 2000;
  for (int32_t r = 0; r < 3; ++r)
    for (int32_t c = 0; c < cols; ++c) g.SetTextMatrix(r, c, "r" + std::to_string(r) + "c" + std::to_string(c));
  p.pieces.MarkerListPath = "C:\\L\\A1.MAK";
  const size_t before = queue->Jobs.size();
  Click(list, "PrintAct");
  ASSERT_EQ(queue->Jobs.size(), before + 1);
  const auto& doc = printer->LastSentDocument();
  ASSERT_EQ(doc.size(), 1u);
  const platform::PrintedPage& page = doc[0];
  EXPECT_LT(page.paperWidth, page.paperHeight) << "portrait";
  const double mx = page.marginLeft, my = page.marginTop;
  const auto textAt = [&](const std::string& text, double x, double y) {
    for (const auto& sh : page.shapes)
      if (const auto* t = std::get_if<platform::PrintedText>(&sh); t && t->text == text)
        return std::abs(t->x - mx - x) < 0.5 && std::abs(t->y - my - y) < 0.5;
    return false;
  };
  const auto lineAt = [&](double x1, double y1, double x2, double y2) {
    for (const auto& sh : page.shapes)
      if (const auto* l = std::get_if<platform::PrintedLine>(&sh))
        if (std::abs(l->x1 - mx - x1) < 0.5 && std::abs(l->y1 - my - y1) < 0.5 && std::abs(l->x2 - mx - x2) < 0.5 &&
            std::abs(l->y2 - my - y2) < 0.5)
          return true;
    return false;
  };
  EXPECT_TRUE(textAt("C:\\L\\A1.MAK", 450, 0)) << "the title";
  const double top = 285, bottom = 285 + 3 * 285;
  EXPECT_TRUE(lineAt(0, top, 0, bottom)) << "the left rule";
  double left = 0;
  for (int32_t c = 0; c < cols; ++c) {
    for (int32_t r = 0; r < 3; ++r) EXPECT_TRUE(textAt("r" + std::to_string(r) + "c" + std::to_string(c), left + 15, 300 + 285 * r)) << r << "," << c;
    left += c == 1 ? 2000 : 1215;
    EXPECT_TRUE(lineAt(left, top, left, bottom)) << "the rule right of column " << c;
  }
  for (int32_t r = 0; r <= 3; ++r) EXPECT_TRUE(lineAt(0, top + 285 * r, left, top + 285 * r)) << "the rule above row " << r;
}

TEST_F(ListWindowTest, LoadFilesListsTheMarkersBeginningAsTheChosenOne) {
  p.shell.settings.FixDirection = 180, p.shell.settings.FixAssortFlag = 1;
  SavedShirt("L/A1.MAK");
  const std::string bytes = Get("L/A1.MAK");
  for (const char* name : {"A10.Mak", "A2.MAK", "B1.MAK", "A1x.txt"}) Put(std::string("L/") + name, bytes);
  p.pieces.MarkerFileName = "C:\\ProTamsu\\L\\B1.MAK";
  p.pieces.MarkerModified = 1;
  ui::Form& list = MarkerList();
  t.windows.ExpectMessage(ui::kAnswerNo);  // message 6: the changed marker stays
  Click(list, "LoadFiles");
  EXPECT_EQ(Grid(list).rows, 2) << "nothing listed";
  t.windows.ExpectMessage(ui::kAnswerYes);
  t.windows.ExpectFile("C:\\ProTamsu\\L\\A1.MAK");
  Click(list, "LoadFiles");
  ui::Grid& g = Grid(list);
  ASSERT_EQ(g.rows, 3);
  EXPECT_EQ(g.TextMatrix(1, 1), "A1.MAK");
  EXPECT_EQ(g.TextMatrix(2, 1), "A10.MAK");
  EXPECT_EQ(g.TextMatrix(2, 0), "2");
  EXPECT_EQ(g.TextMatrix(1, 3), "M(1)/L(1)");
  EXPECT_EQ(g.TextMatrix(1, 6), std::to_string(p.pieces.MarkerPieceCount)) << "every piece in stock";
  EXPECT_EQ(g.TextMatrix(1, 10), "Fix Assort,Fix 180") << "the rotation rule";
  const std::string length = g.TextMatrix(1, 8), unit = p.shell.settings.MarkerUnitLabel;
  ASSERT_FALSE(unit.empty());
  EXPECT_TRUE(length.size() > unit.size() && length.ends_with(unit)) << length << ": in the marker's unit";
  EXPECT_EQ(list.Get("FilePathLab").caption, "C:\\ProTamsu\\L\\");
  EXPECT_EQ(p.pieces.MarkerFileName, "C:\\ProTamsu\\L\\B1.MAK") << "the current marker is read again";
  EXPECT_EQ(p.pieces.MarkerModified, 0);
  // A name whose own start comes again at its second letter: every longer
  // name it begins is listed.
  for (const char* name : {"AA.MAK", "AAA.MAK", "BAA.MAK"}) Put(std::string("L/") + name, bytes);
  t.windows.ExpectFile("C:\\ProTamsu\\L\\AA.MAK");
  Click(list, "LoadFiles");
  ASSERT_EQ(g.rows, 3);
  EXPECT_EQ(g.TextMatrix(1, 1), "AA.MAK");
  EXPECT_EQ(g.TextMatrix(2, 1), "AAA.MAK");
}

TEST_F(ListWindowTest, TheListWindowsTakeTheirWordsAndHeadingsWhenOpened) {
  ui::Form& names = MarkerList();
  EXPECT_EQ(names.caption, "Marker Files");
  EXPECT_EQ(names.Get("LoadFiles").caption, "Load Files");
  EXPECT_EQ(Grid(names).TextMatrix(0, 1), "File");
  EXPECT_EQ(Grid(names).TextMatrix(0, 11), "Overlap Area");
  ui::Form& pieces = PieceList();
  EXPECT_EQ(pieces.Get("ArrangeBySubName").caption, "Arr.By SubNa");
  EXPECT_EQ(Grid(pieces).TextMatrix(0, 3), "Quantity") << "record 399 before 398";
  EXPECT_EQ(Grid(pieces).TextMatrix(0, 4), "Area");
}

TEST_F(ListWindowTest, YardTurnsInchesIntoYardsOnlyWithInches) {
  p.shell.settings.DimensionDecimals = 2;
  for (float unit : {25.4f, 10.0f}) {
    p.shell.settings.MarkerUnitFactor = unit;
    ui::Form& list = MarkerList();
    ui::Grid& g = Grid(list);
    g.Resize(2, files::kMarkerListColumns);
    g.SetTextMatrix(1, 8, "450in");
    list.Get("DspMakFilYard").value = 0;
    Click(list, "DspMakFilYard");
    EXPECT_EQ(g.TextMatrix(1, 8), unit == 25.4f ? "12.5ya" : "450in") << unit;
    if (unit != 25.4f) continue;
    Click(list, "DspMakFilYard");
    EXPECT_EQ(g.TextMatrix(1, 8), "450in");
  }
}

TEST_F(ListWindowTest, BothListsSaveAndLoadByteExactly) {
  const struct {
    const char *button, *window, *file;
    int32_t columns;
  } kCases[] = {{"MarkerFiles", "MakFilesFrm", "L\\A.Nam", files::kMarkerListColumns},
                {"MarkerPiece", "MakPieceFrm", "L\\A.Pcs", files::kPieceListColumns}};
  std::filesystem::create_directories(Host("L"));
  for (const auto& c : kCases) {
    const bool names = c.columns == files::kMarkerListColumns;
    ui::Form& list = List(c.button, c.window);
    ui::Grid& g = Grid(list);
    g.Resize(6, c.columns);
    g.colWidth.assign(static_cast<size_t>(c.columns), 0);
    for (int32_t r = 1; r <= 5; ++r)
      for (int32_t col = 1; col < c.columns; ++col) g.SetTextMatrix(r, col, "r" + std::to_string(r) + "c" + std::to_string(col));
    g.SetTextMatrix(2, 1, "say \"hi\"\r\nnext");
    g.SetTextMatrix(3, 8 % c.columns, "12.5ya");
    g.colWidth[1] = 1530;
    if (names) {
      list.Get("FilePathLab").caption = "C:\\L\\";
      list.Get("DspMakFilYard").value = 1;
    }
    p.pieces.MarkerListPath = "C:\\L\\A1.MAK";
    t.windows.ExpectFile(std::string("C:\\ProTamsu\\") + c.file);
    Click(list, "Save");
    const std::string saved = Get(std::string(c.file).replace(1, 1, "/"));
    const std::string header = names ? "\"C:\\L\\\",\"C:\\L\\A1.MAK\",5,11,1,0,\"\",\"\",\"\",\"\"\r\n"
                                     : "\"\",\"C:\\L\\A1.MAK\",5,4,0,0,\"\",\"\",\"\",\"\"\r\n";
    EXPECT_EQ(saved.substr(0, header.size()), header) << c.window;
    EXPECT_NE(saved.find(names ? "\"say 'hi'\"\r\n" : "\"say 'hi'\r\nnext\""), std::string::npos) << c.window;
    g.Resize(2, 2);
    p.pieces.MarkerListPath.clear();
    t.windows.ExpectFile(std::string("C:\\ProTamsu\\") + c.file);
    Click(list, "Load");
    ASSERT_EQ(g.rows, 6) << c.window;
    ASSERT_EQ(g.cols, c.columns) << c.window;
    EXPECT_EQ(g.TextMatrix(4, 0), "4");
    EXPECT_EQ(g.TextMatrix(5, c.columns - 1), "r5c" + std::to_string(c.columns - 1));
    EXPECT_EQ(g.colWidth[1], 1530);
    EXPECT_EQ(p.pieces.MarkerListPath, "C:\\L\\A1.MAK");
    if (names) {
      EXPECT_EQ(list.Get("DspMakFilYard").value, 1);
    }
    t.windows.ExpectFile(std::string("C:\\ProTamsu\\") + c.file + "2");
    Click(list, "Save");
    EXPECT_EQ(Get(std::string(c.file).replace(1, 1, "/") + "2"), saved) << c.window;
    // Over another existing file the save asks: No keeps the file and the
    // last list's path, Yes writes the list over it.
    {
      const std::string rel = std::string(c.file).replace(1, 1, "/"), path = std::string("C:\\ProTamsu\\") + c.file;
      const std::string& last = names ? p.pieces.NameListPath : p.pieces.PieceListPath;
      const std::string lastBefore = last;
      for (const int16_t answer : {7, 6}) {
        Put(rel, "the user's own list");
        t.windows.ExpectFile(path);
        t.windows.ExpectMessage(answer, path);
        Click(list, "Save");
        EXPECT_EQ(Get(rel), answer == 7 ? std::string("the user's own list") : saved) << c.window << answer;
        EXPECT_EQ(last, answer == 7 ? lastBefore : path) << c.window << answer;
      }
    }
    // A byte-order mark in front says only how the file is encoded: the
    // same list loads, its folder without the mark.
    Put(std::string(c.file).replace(1, 1, "/") + "B", "\xEF\xBB\xBF" + saved);
    g.Resize(2, 2);
    p.pieces.MarkerListPath.clear();
    if (names) list.Get("FilePathLab").caption.clear();
    t.windows.ExpectFile(std::string("C:\\ProTamsu\\") + c.file + "B");
    Click(list, "Load");
    EXPECT_EQ(t.windows.Unanswered(), 0u) << c.window;
    EXPECT_EQ(g.rows, 6) << c.window;
    EXPECT_EQ(p.pieces.MarkerListPath, "C:\\L\\A1.MAK") << c.window;
    if (names) {
      EXPECT_EQ(list.Get("FilePathLab").caption, "C:\\L\\");
      // The box follows the unit the lengths are written in, whatever the header says.
      std::string inches = saved;
      inches.replace(inches.find("\"12.5ya\""), 8, "\"450in\"");
      Put("L/A.NamI", inches);
      t.windows.ExpectFile("C:\\ProTamsu\\L\\A.NamI");
      Click(list, "Load");
      EXPECT_EQ(list.Get("DspMakFilYard").value, 0) << "a header of yards, lengths in inches";
    }
  }
}

TEST_F(ListWindowTest, ADamagedListFileIsRefusedAndTheGridKept) {
  const std::string widths = "-60\r\n1470\r\n0\r\n0\r\n0\r\n0\r\n";
  const struct {
    const char* what;
    std::string bytes;
    const char* shown;  // the fault named after the file
  } kCases[] = {
      {"too many rows", "\"\",\"\",4001,4,0,0,\"\",\"\",\"\",\"\"\r\n" + widths, "rows 4001"},
      {"negative rows", "\"\",\"\",-1,4,0,0,\"\",\"\",\"\",\"\"\r\n" + widths, "rows -1"},
      {"a marker list's columns", "\"\",\"\",1,11,0,0,\"\",\"\",\"\",\"\"\r\n" + widths, "columns 11"},
      {"a width far too wide", "\"\",\"\",0,4,0,0,\"\",\"\",\"\",\"\"\r\n-60\r\n99999\r\n0\r\n0\r\n0\r\n0\r\n",
       "column width"},
      {"cut in a row", "\"\",\"\",2,4,0,0,\"\",\"\",\"\",\"\"\r\n" + widths + "\"a\"\r\n", "Bad.Pcs"},
      {"nothing", "", "Bad.Pcs"},
      // Half a list, then bytes of something else: never rows of junk.
      {"half a list and junk", "\"\",\"\",2,4,0,0,\"\",\"\",\"\",\"\"\r\n" + widths +
           "\"a\",\"b\",\"c\",\"1\",\"\",\"\",\"\",\"\"\r\nPK\x03\x04,junk,more,junk,4,5,6,7,8\r\n",
       "after row 2"},
      {"junk after the last row", "\"\",\"\",1,4,0,0,\"\",\"\",\"\",\"\"\r\n" + widths +
           "\"a\",\"b\",\"c\",\"1\",\"\",\"\",\"\",\"\"\r\ngarbage\r\n",
       "more after row 1"},
      {"widths not ended by 0", "\"\",\"\",0,4,0,0,\"\",\"\",\"\",\"\"\r\n-60\r\n1470\r\n0\r\n0\r\n0\r\n7\r\n",
       "widths end"},
      // A mark of another encoding, or a second one, would open the folder's name.
      {"two UTF-8 marks", "\xEF\xBB\xBF\xEF\xBB\xBF\"C:\\L\\\",\"\",0,4,0,0,\"\",\"\",\"\",\"\"\r\n" + widths, "second UTF-8"},
      {"a UTF-16 LE mark", "\xFF\xFE\"C:\\L\\\",\"\",0,4,0,0,\"\",\"\",\"\",\"\"\r\n" + widths, "UTF-16"},
      {"a UTF-16 BE mark", "\xFE\xFF\"C:\\L\\\",\"\",0,4,0,0,\"\",\"\",\"\",\"\"\r\n" + widths, "UTF-16"},
      {"a UTF-32 LE mark", std::string("\xFF\xFE\0\0", 4) + "\"\",\"\",0,4,0,0,\"\",\"\",\"\",\"\"\r\n" + widths, "UTF-32"},
      {"a UTF-32 BE mark", std::string("\0\0\xFE\xFF", 4) + "\"\",\"\",0,4,0,0,\"\",\"\",\"\",\"\"\r\n" + widths, "UTF-32"},
  };
  ui::Form& list = PieceList();
  ui::Grid& g = Grid(list);
  g.Resize(3, files::kPieceListColumns);
  g.SetTextMatrix(1, 1, "kept");
  for (const auto& c : kCases) {
    Put("L/Bad.Pcs", c.bytes);
    t.windows.ExpectFile("C:\\ProTamsu\\L\\Bad.Pcs");
    t.windows.ExpectMessage(ui::kAnswerOk, c.shown);
    Click(list, "Load");
    EXPECT_EQ(t.windows.Unanswered(), 0u) << c.what;
    EXPECT_EQ(g.rows, 3) << c.what;
    EXPECT_EQ(g.TextMatrix(1, 1), "kept") << c.what;
  }
}

TEST_F(ListWindowTest, DisplayListsThePiecesOfOneGarmentInTheChosenOrder) {
  files::MarkerPieceSet& m = p.pieces;
  m.AssortLineCount = 1;
  m.AssortLines[1].LinePieceCount = 3;
  m.MarkerPieceCount = 3;
  const char* names[] = {"B", "A", "C"};
  for (int16_t n = 1; n <= 3; ++n) {
    m.Piece(n).NameLabel.Text = "";
    m.SlotTextA(n, 1) = names[n - 1];
    m.Piece(n).CategoryLabel.Text = std::string(1, static_cast<char>('z' - n));
  }
  const struct {
    const char* order;
    const char* shown[3];
  } kCases[] = {{"NoArrangeName", {"B", "A", "C"}}, {"ArrangeByName", {"A", "B", "C"}}, {"ArrangeBySubName", {"C", "A", "B"}}};
  for (const auto& c : kCases) {
    ui::Form& list = PieceList();
    Click(list, c.order);
    Click(list, "DspPcsData");
    ui::Grid& g = Grid(list);
    ASSERT_EQ(g.rows, 4) << c.order;
    for (int32_t r = 1; r <= 3; ++r) {
      EXPECT_EQ(g.TextMatrix(r, 1), c.shown[r - 1]) << c.order << r;
      EXPECT_EQ(g.TextMatrix(r, 0), std::to_string(r)) << c.order;
      EXPECT_EQ(g.TextMatrix(r, 4), "1");
    }
  }
  // The table goes to the printer as one document.
  Click(PieceList(), "PrintAct");
  EXPECT_FALSE(std::filesystem::is_empty(tempDrive.Host("printed")));
}

}  // namespace
