// The piece loader: which record each control of the piece palettes takes in
// both languages, the prompt ranges and single entries of the commands, the
// extra prompts of tracing, the status text, the keep-seam boxes, the
// elimination labels and the table headings, and that an unlisted item, a
// missing word file or a damaged record leaves what was shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "cad/geomutil/numeric.h"
#include "cad/program.h"
#include "cad/words/form_words.h"
#include "cad/words/words.h"
#include "testing/program_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
using tamsu::words::LoadPieceFormWords;

constexpr int kLastRecord = 1400;

// Every record n of the numbered files reads "e<n>" in English, "c<n>" in
// Chinese, so a control shows which record of which language it took.
struct PieceWords : protamsu::testing::ProgramFixture {
  const fs::path menu = drive / "ProTamsu/DazEdev/Menu";
  std::vector<ui::Form*> forms;
  int shown = 0;            // calls of ShowStepPrompts
  int16_t shownCount = -1;  // ExtraPromptCount at the last one

  void SetUp() override {
    ProgramFixture::SetUp();
    fs::create_directories(menu);
    Numbered("ePcs.Mnu", "e");
    Numbered("cPcs.Mnu", "c");
    p.settings.EnglishWords = 1;
    p.settings.UiFontName = "Ui Font";
    p.words.ShowStepPrompts = [](tamsu::Program& q) {
      auto* self = static_cast<PieceWords*>(Current);
      ++self->shown;
      self->shownCount = q.command.record.ExtraPromptCount;
    };
    Current = this;
    for (std::string& s : p.command.record.StepPrompts) s = "old";
  }
  void TearDown() override {
    EXPECT_FALSE(p.words.File17.IsOpen) << "the loader left its word file open";
    tamsu::words::CloseWordFile(p);
    ProgramFixture::TearDown();
  }

  // A word file whose records hold prefix + number; `broken` records fill
  // their whole text field (no NUL), which fails their read.
  void Numbered(const std::string& name, const std::string& prefix, std::vector<int> broken = {}) {
    std::string bytes(static_cast<size_t>(kLastRecord) * 128, '\0');
    for (int k = 1; k <= kLastRecord; ++k) {
      const std::string t = prefix + std::to_string(k);
      bytes.replace(static_cast<size_t>(k - 1) * 128, t.size(), t);
    }
    for (int k : broken) bytes.replace(static_cast<size_t>(k - 1) * 128, 64, std::string(64, 'X'));
    std::ofstream(menu / name, std::ios::binary) << bytes;
  }

  // A loaded window with a control of each name, showing "design".
  ui::Form& Window(const std::string& name, std::vector<std::string> controls, bool visible = true) {
    ui::Register(t.ui, name, [controls](ui::Form& f) {
      f.caption = "design";
      for (const std::string& c : controls) {
        ui::Control& k = f.Add(ui::Kind::CommandButton, c);
        k.caption = k.toolTip = "design";
      }
    });
    ui::Form& f = ui::Load(t.ui, name);
    f.visible = visible;
    return f;
  }

  const std::string& Prompt(int entry) const { return p.command.record.StepPrompts[static_cast<size_t>(entry - 1)]; }

  static inline PieceWords* Current = nullptr;
};

// ---- Item 0 of each window ---------------------------------------------------------

struct Word {
  int record;
  const char* control;  // "" the window
  bool tip;
};
struct WindowCase {
  int16_t group;
  const char* form;
  std::vector<Word> words;
  std::vector<const char*> fonts;  // controls that get UiFontName
  std::vector<const char*> kept;   // controls the window's words leave alone
};

const WindowCase kWindows[] = {
    {0, "PieceFrm",
     {{1, "", false}, {2, "SectionNo", true}, {2, "ScnLab", true}, {1076, "ChnSect", false}, {3, "ViewCtrl", false},
      {1070, "ViewSeamCtrl", false}, {1075, "GrdMthRatio", false}, {4, "NewPiece", false}, {5, "CtrlPt", true},
      {14, "RelXYEllipse", true}, {15, "Alter", false}, {19, "ChnSymbol", false}, {18, "ChnNotch", false},
      {21, "ScrAllPcs", true}},
     {"ScnLab", "ChnSect", "GrdMthRatio", "ChnNotch"},
     {"Frame1"}},
    {1, "TraceFrm",
     {{50, "", false}, {51, "SelPcs", false}, {56, "CrvToFac", false}, {66, "CrvToSym", false}, {57, "Frame2", false},
      {61, "TraCrv", false}, {67, "TraPcsSym", false}, {68, "FrameTraPcsSym", false}, {65, "DelTra", false}},
     {"SelPcs", "Map", "FrameTraPcsSym", "DelTra"},
     {"DigCom"}},
    {2, "ModifyFrm",
     {{145, "", false}, {148, "ModSti", false}, {149, "ChnPart", true}, {159, "DelCtrlPt", true}, {998, "ItvMoveX", true},
      {999, "ItvMoveY", true}, {160, "AutoCrvChk", false}, {1220, "ModifyConnPcsD", true},
      {1224, "ModifyConn4PcsDR", true}, {163, "UsCoLbl", false}, {166, "ModifyUsCoConn", true},
      {169, "ResetGrd", false}, {176, "RelXYGrds", true}, {1001, "YGrd", true}},
     {"SelPcs", "UsCoLbl", "MoveUsCoCbx", "Frame1", "ResetGrd"},
     {"BendCorner", "MoveUsCoCbx"}},
    {3, "MeasureFrm",
     {{220, "", false}, {223, "MeaSti", false}, {233, "DispLengChk", false}, {224, "Frame1", false},
      {229, "Meas3Pts", false}, {226, "MeasLeng", true}, {232, "MeasAng", true}, {234, "ParallelGrade", true},
      {240, "FixItvMoveX", true}, {1323, "AreaInclSeamChk", false}, {1322, "ShowPcsArea", false}},
     {"SelPcs", "SiNaLab", "ShowPcsArea"},
     {"SiNaLab", "AllArea", "AreaLab", "AlongIsrCtrlPt", "DivIsrCtrlsPt"}},
    {4, "CutFrm",
     {{280, "", false}, {282, "SetApartChk", false}, {284, "KeepNotchChk", false}, {285, "PallLnDist", true},
      {289, "Eliminate", false}, {290, "ParallelCrv", true}, {296, "ConnTwo", true}},
     {"SelPcs", "KeepSeamChk", "EliminateLab"},
     {"KeepSeamChk", "EliminateLab"}},
    {5, "FacingFrm",
     {{350, "", false}, {351, "SelPcs", false}, {353, "KeepNotchChk", false}, {354, "MirrAng", false},
      {357, "AngLnSnap", true}, {359, "Eliminate", false}, {364, "SymbolCurve", true}},
     {"KeepSeamChk", "MirrAngLab", "EliminateLab"},
     {"KeepSeamChk", "MirrAngLab", "EliminateLab"}},
    {6, "DartFrm",
     {{430, "", false}, {431, "SelPcs", false}, {432, "OpenDart", true}, {440, "TuckDart", true},
      {441, "Frame1", false}, {442, "AutoCrvChk", false}, {444, "ModClosedDarts", true}, {446, "ExpandWidth", true},
      {452, "PosPosPleat", true}, {1160, "OpenDart1", true}, {1164, "OpenDart3", true}, {1166, "OppositePleat", true}},
     {"SelPcs", "Frame1", "AutoCrvChk"},
     {}},
    {11, "ContextFrm",
     {{910, "", false}, {917, "Style", false}, {925, "PcsText", false}, {930, "PcsTextArrow", false},
      {931, "DelPcsTextArrow", false}, {933, "SetPcsUseCmmd", false}},
     {"SelPcs", "ParaLab", "TextAlongLn", "SetPcsUseCmmd"},
     {"ParaLab"}},
    {12, "GrainFrm",
     {{970, "", false}, {973, "DblGrain", false}, {974, "Grain2Pos", false}, {1091, "PcsNameChk", false},
      {1097, "DelPcsContext", false}, {1330, "Frame1", false}, {1331, "MoldWidLab0", false}, {1342, "DelOneMold", false}},
     {"SelPcs", "DepGrain", "MoldWidLab", "DelOneMold"},
     {"MoldWidLab"}},
    {14, "SetPcsUse",
     {{933, "", false}, {1101, "ReSetMufNo", false}, {1103, "SavePcsUse", false}, {1104, "LoadPcsUse", false},
      {1107, "ExitPcsUse", false}},
     {"ReSetMufNo", "PcsTextGrid"},
     {}},
    {15, "DspPcsArea", {{1322, "", false}}, {"PcsTextGrid"}, {}},
};

TEST_F(PieceWords, EachWindowTakesItsRecordsInBothLanguages) {
  for (const WindowCase& w : kWindows) {
    std::vector<std::string> names;
    for (const Word& x : w.words)
      if (*x.control) names.emplace_back(x.control);
    for (const char* c : w.fonts) names.emplace_back(c);
    for (const char* c : w.kept) names.emplace_back(c);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    ui::Form& f = Window(w.form, names);
    for (int16_t english : {1, 0}) {
      SCOPED_TRACE(std::string(w.form) + (english ? " English" : " Chinese"));
      p.settings.EnglishWords = english;
      const std::string lang = english ? "e" : "c";
      LoadPieceFormWords(p, w.group, 0);
      for (const Word& x : w.words) {
        const std::string want = lang + std::to_string(x.record);
        if (!*x.control) {
          EXPECT_EQ(f.caption, want);
          continue;
        }
        const ui::Control& c = f.Get(x.control);
        EXPECT_EQ(x.tip ? c.toolTip : c.caption, want) << x.control;
        EXPECT_EQ(x.tip ? c.caption : c.toolTip, "design") << x.control << ": one property only";
      }
      for (const char* c : w.fonts) EXPECT_EQ(f.Get(c).fontName, "Ui Font") << c;
      for (const char* c : w.kept) {
        EXPECT_EQ(f.Get(c).caption, "design") << c;
        EXPECT_EQ(f.Get(c).toolTip, "design") << c;
      }
    }
    EXPECT_EQ(Prompt(1), "old") << w.form << ": a window's words prompt nothing";
    EXPECT_EQ(Prompt(8), "old") << w.form << ": the table headings are kept apart";
    ui::Unload(t.ui, f);
  }
}

TEST_F(PieceWords, TheUserSystemBoxTakesTheFontSizeOfTheLanguage) {
  ui::Form& f = Window("ModifyFrm", {"MoveUsCoCbx"});
  for (auto [english, size] : {std::pair<int16_t, float>{1, 10}, {0, 12}, {1, 10}}) {
    p.settings.EnglishWords = english;
    LoadPieceFormWords(p, 2, 0);
    EXPECT_EQ(f.Get("MoveUsCoCbx").fontSize, size) << english;
  }
}

TEST_F(PieceWords, ChineseLocalesAbbreviateSomeCaptions) {
  // Big5 words: record 235 "沿線定長度之點", 925 "裁片文字", 1103 "存入檔案", 1104 "讀取檔案".
  const std::string along = "\xAA\x75\xBD\x75\xA9\x77\xAA\xF8\xAB\xD7\xA4\xA7\xC2\x49";
  const std::string text = "\xB5\xF4\xA4\xF9\xA4\xE5\xA6\x72";
  const std::string save = "\xA6\x73\xA4\x4A\xC0\xC9\xAE\xD7", load = "\xC5\xAA\xA8\xFA\xC0\xC9\xAE\xD7";
  std::string bytes(static_cast<size_t>(1104) * 128, '\0');
  for (auto [n, t] : std::map<int, std::string>{{235, along}, {925, text}, {1103, save}, {1104, load}})
    bytes.replace(static_cast<size_t>(n - 1) * 128, t.size(), t);
  std::ofstream(menu / "cPcs.Mnu", std::ios::binary) << bytes;
  p.settings.EnglishWords = 0;
  ui::Form& context = Window("ContextFrm", {"TextAlongLn"});
  ui::Form& table = Window("PcsContext", {"SavePcsCtx", "LoadPcsCtx"});
  p.shell.SystemLocale = 1033;
  p.settings.EnglishWords = 1;
  LoadPieceFormWords(p, 11, 0);
  EXPECT_EQ(context.Get("TextAlongLn").caption, "design") << "English words outside a Chinese locale: kept";
  p.settings.EnglishWords = 0;
  LoadPieceFormWords(p, 11, 0);
  LoadPieceFormWords(p, 13, 0);
  EXPECT_EQ(context.Get("TextAlongLn").caption, along.substr(0, 4) + text) << "Chinese words: abbreviated anywhere";
  EXPECT_EQ(table.Get("SavePcsCtx").caption, save);
  EXPECT_EQ(table.Get("LoadPcsCtx").caption, load);
  for (int16_t locale : {1028, 2052}) {
    p.shell.SystemLocale = locale;
    LoadPieceFormWords(p, 11, 0);
    LoadPieceFormWords(p, 13, 0);
    EXPECT_EQ(context.Get("TextAlongLn").caption, along.substr(0, 4) + text) << locale;
    EXPECT_EQ(table.Get("SavePcsCtx").caption, save.substr(0, 2) + save.substr(6, 2)) << "first and fourth";
    EXPECT_EQ(table.Get("LoadPcsCtx").caption, load.substr(0, 4));
  }
}

TEST_F(PieceWords, TheDependentGrainBoxReadsInTheWindowsLanguage) {
  ui::Form& f = Window("GrainFrm", {"DepGrain"});
  for (int16_t english : {1, 0}) {
    p.settings.EnglishWords = english;
    LoadPieceFormWords(p, 12, 0);
    EXPECT_EQ(f.Get("DepGrain").caption, english ? "e1386" : "c1386");
    EXPECT_EQ(f.Get("DepGrain").toolTip, english ? "e1387" : "c1387");
  }
}

// ---- Prompts --------------------------------------------------------------------

TEST_F(PieceWords, PromptItemsFillTheirRangeAndLeaveTheEntriesAfterIt) {
  const struct {
    int16_t group, item, first, last;
  } kRanges[] = {
      {0, 1, 22, 22},   {0, 2, 23, 23},    {0, 11, 44, 45},   {0, 13, 29, 30},   {0, 14, 31, 33},   {0, 16, 37, 39},
      {1, 1, 70, 70},   {1, 3, 78, 80},    {1, 8, 99, 103},   {1, 9, 116, 118},  {1, 14, 105, 105}, {1, 15, 106, 107},
      {2, 1, 177, 177}, {2, 5, 182, 185},  {2, 14, 1037, 1042}, {2, 17, 1002, 1003}, {2, 24, 1030, 1035},
      {2, 27, 1060, 1062}, {2, 32, 1252, 1263}, {3, 1, 241, 241}, {3, 7, 255, 257}, {3, 12, 267, 269},
      {3, 16, 276, 279}, {4, 1, 300, 300},  {4, 2, 302, 306},  {4, 10, 336, 341}, {4, 19, 349, 349},
      {5, 6, 385, 390}, {5, 11, 414, 419}, {5, 19, 349, 349},  {11, 7, 942, 943}, {11, 19, 955, 957},
      {12, 13, 1352, 1355}, {12, 16, 1362, 1362}, {6, 1, 453, 453}, {6, 2, 454, 458}, {6, 9, 495, 503},
      {6, 11, 508, 513}, {6, 19, 484, 488}, {6, 21, 1170, 1175}, {6, 22, 1177, 1184}, {6, 26, 1205, 1207},
  };
  for (int16_t english : {1, 0}) {
    p.settings.EnglishWords = english;
    for (const auto& c : kRanges) {
      SCOPED_TRACE(std::to_string(c.group) + "/" + std::to_string(c.item));
      for (std::string& s : p.command.record.StepPrompts) s = "old";
      LoadPieceFormWords(p, c.group, c.item);
      const int n = c.last - c.first + 1;
      for (int j = 1; j <= n; ++j) EXPECT_EQ(Prompt(j), (english ? "e" : "c") + std::to_string(c.first + j - 1));
      for (int j = n + 1; j <= 12; ++j) EXPECT_EQ(Prompt(j), "old") << j;
    }
  }
}

TEST_F(PieceWords, SomeItemsWriteSingleEntries) {
  const struct {
    int16_t group, item;
    std::vector<std::string> want;  // entries 1..12, "old" where kept
  } kCases[] = {
      // The stored-curve prompt empties steps 2 to 5 whatever the command.
      {1, 2, {"e72", "", "", "", "", "old", "old", "old", "old", "old", "old", "old"}},
      {1, 21, {"old", "old", "e129", "old", "old", "old", "old", "old", "old", "old", "old", "old"}},
      {1, 23, {"old", "old", "e134", "old", "old", "old", "old", "old", "old", "old", "old", "old"}},
      {4, 5, {"e317 4.Special", "old", "old", "old", "old", "old", "old", "old", "old", "old", "old", "old"}},
      {5, 2, {"e372", "", "", "old", "old", "old", "old", "old", "old", "old", "old", "old"}},
      {5, 3, {"old", "e376", "old", "old", "old", "old", "old", "old", "old", "old", "old", "old"}},
      {5, 4, {"old", "e378", "old", "old", "old", "old", "old", "old", "old", "old", "old", "old"}},
      {5, 5, {"old", "e381", "e382", "old", "old", "old", "old", "old", "old", "old", "old", "old"}},
      {5, 9, {"e403 4.Special", "old", "old", "old", "old", "old", "old", "old", "old", "old", "old", "old"}},
      {11, 21, {"e1135", "e1136", "e953", "old", "old", "old", "old", "old", "old", "old", "old", "old"}},
      {6, 20, {"e897", "e530", "e531", "old", "old", "old", "old", "old", "old", "old", "old", "old"}},
  };
  for (const auto& c : kCases) {
    for (std::string& s : p.command.record.StepPrompts) s = "old";
    LoadPieceFormWords(p, c.group, c.item);
    const std::vector<std::string> got(p.command.record.StepPrompts.begin(), p.command.record.StepPrompts.end());
    EXPECT_EQ(got, c.want) << c.group << "/" << c.item;
  }
  // The table headings go into their own array; the prompts stay.
  const struct {
    int16_t group;
    std::array<std::string, 5> want;
  } kTables[] = {
      {13, {"e1098", "e1091", "e1092", "e1093", "e1094"}},
      {14, {"e1098", "e1099", "e1094", "e1100", "e1091"}},
      {15, {"e1098", "e1091", "e1080", "e1081", "e1082"}},
  };
  for (const auto& c : kTables) {
    for (std::string& s : p.command.record.StepPrompts) s = "old";
    p.words.TableHeadings = {};
    LoadPieceFormWords(p, c.group, 0);
    EXPECT_EQ(p.words.TableHeadings, c.want) << c.group;
    for (const std::string& s : p.command.record.StepPrompts) EXPECT_EQ(s, "old") << c.group;
  }
}

TEST_F(PieceWords, TracingShowsFourExtraPrompts) {
  for (auto [item, first] : {std::pair<int16_t, int>{30, 136}, {31, 140}}) {
    shown = 0;
    p.command.record.ExtraPromptCount = 0;
    LoadPieceFormWords(p, 1, item);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(p.command.record.ExtraPrompts[k], "e" + std::to_string(first + k)) << item;
    EXPECT_EQ(shown, 1) << item;
    EXPECT_EQ(shownCount, 4) << "shown with the extra prompts";
    for (int j = 1; j <= 12; ++j) EXPECT_EQ(Prompt(j), "old") << item << " leaves the step prompts";
  }
}

TEST_F(PieceWords, AFailedExtraPromptShowsNothingAndKeepsTheCount) {
  Numbered("ePcs.Mnu", "e", {142});
  p.command.record.ExtraPromptCount = 2;
  LoadPieceFormWords(p, 1, 31);
  EXPECT_EQ(p.command.record.ExtraPrompts[1], "e141") << "read before the failure";
  EXPECT_EQ(p.command.record.ExtraPromptCount, 2);
  EXPECT_EQ(shown, 0);
}

TEST_F(PieceWords, DroppingThePointsOfAPieceTellsItInTheStatusBar) {
  ui::Register(t.ui, "Tamsu", [](ui::Form& f) { f.Add(ui::Kind::StatusBar, "OpMess").panels.resize(1); });
  ui::Form& main = ui::Load(t.ui, "Tamsu");
  p.settings.EnglishWords = 0;
  LoadPieceFormWords(p, 0, 5);
  EXPECT_EQ(p.command.display.StatusPrompt, "c35");
  EXPECT_EQ(main.Get("OpMess").Panel(1).text, "c35") << "on the screen at once";
  EXPECT_EQ(Prompt(1), "old");
}

TEST_F(PieceWords, TheTraceCurveWindowTakesItsCaption) {
  ui::Form& f = Window("TraceCrv", {});
  LoadPieceFormWords(p, 1, 20);
  EXPECT_EQ(f.caption, "e127");
}

// ---- Settings shown by words -----------------------------------------------------------

TEST_F(PieceWords, TheKeepSeamBoxFollowsTheSetting) {
  p.words.ToDisplayUnits = [](const tamsu::Program&, float x) { return x; };
  for (auto [group, form, off] : {std::tuple<int16_t, const char*, const char*>{4, "CutFrm", "e283"},
                                  {5, "FacingFrm", "e352"}}) {
    SCOPED_TRACE(form);
    ui::Form& f = Window(form, {"KeepSeamChk"});
    ui::Control& box = f.Get("KeepSeamChk");
    int clicks = 0;
    box.on.Click = [&](ui::Control&) { ++clicks; };
    p.pieces.KeepSeamOn = 1;
    p.pieces.KeepSeamWidth = 1.5f;
    LoadPieceFormWords(p, group, 20);
    EXPECT_EQ(box.caption, "e348 : 1.5");
    EXPECT_EQ(box.value, 1);
    LoadPieceFormWords(p, group, 20);
    EXPECT_EQ(box.value, 1) << "asked again, nothing changes";
    p.pieces.KeepSeamOn = 0;
    LoadPieceFormWords(p, group, 20);
    EXPECT_EQ(box.caption, off);
    EXPECT_EQ(box.value, 0);
    EXPECT_EQ(clicks, 0) << "the box follows the setting without starting its command";
    EXPECT_EQ(Prompt(1), "old");
  }
}

TEST_F(PieceWords, AFailedKeepSeamReadChangesNeitherCaptionNorValue) {
  Numbered("ePcs.Mnu", "e", {348});
  ui::Form& f = Window("CutFrm", {"KeepSeamChk"});
  p.pieces.KeepSeamOn = 1;
  LoadPieceFormWords(p, 4, 20);
  EXPECT_EQ(f.Get("KeepSeamChk").caption, "design");
  EXPECT_EQ(f.Get("KeepSeamChk").value, 0);
}

TEST_F(PieceWords, EliminationLabelsReachOnlyTheWindowsShown) {
  ui::Form& cut = Window("CutFrm", {"EliminateLab"}, false);
  ui::Form& facing = Window("FacingFrm", {"EliminateLab"});
  ui::Form& seam = Window("SeamFrm", {"EliminateLab"});
  const auto labels = [&] {
    return std::vector<std::string>{cut.Get("EliminateLab").caption, facing.Get("EliminateLab").caption,
                                    seam.Get("EliminateLab").caption};
  };
  p.settings.PendingEliminateMode = 2;
  LoadPieceFormWords(p, 4, 101);
  EXPECT_EQ(labels(), (std::vector<std::string>{"design", "design", "design"})) << "the cut window is hidden";
  cut.visible = true;
  LoadPieceFormWords(p, 4, 103);
  EXPECT_EQ(labels(), (std::vector<std::string>{"design", "design", "e320"}));
  p.settings.PendingEliminateMode = 0;
  LoadPieceFormWords(p, 4, 100);
  EXPECT_EQ(labels(), (std::vector<std::string>{"e318", "e318", "e318"}));
  p.settings.PendingEliminateMode = 4;
  for (int16_t english : {1, 0}) {
    p.settings.EnglishWords = english;
    LoadPieceFormWords(p, 4, 102);
    EXPECT_EQ(facing.Get("EliminateLab").caption, "Special");
  }
  p.settings.PendingEliminateMode = 1;
  LoadPieceFormWords(p, 4, 150);
  p.settings.PendingEliminateMode = 9;  // from a damaged parameter file
  LoadPieceFormWords(p, 4, 100);
  EXPECT_EQ(labels(), (std::vector<std::string>{"e318", "Special", "e318"}));
  EXPECT_EQ(Prompt(1), "old");
}

TEST_F(PieceWords, ShowPiecePromptAsksTheLabelOfItsWindow) {
  ui::Form& cut = Window("CutFrm", {"EliminateLab"});
  ui::Form& facing = Window("FacingFrm", {"EliminateLab"});
  p.settings.PendingEliminateMode = 3;
  tamsu::words::ShowPiecePrompt(p, 2);
  EXPECT_EQ(cut.Get("EliminateLab").caption, "design");
  EXPECT_EQ(facing.Get("EliminateLab").caption, "e321");
  for (int16_t n : {-99, -1, INT16_MAX}) tamsu::words::ShowPiecePrompt(p, n);
  EXPECT_EQ(Prompt(1), "old") << "no n reaches a prompt item";
  tamsu::words::ShowPiecePrompt(p, 0);
  EXPECT_EQ(cut.Get("EliminateLab").caption, "e321");
}

TEST_F(PieceWords, LengthsOnLabelsFollowTheInchEighths) {
  p.words.ToDisplayUnits = tamsu::geomutil::ToDisplayUnits;
  p.settings.InchEighthsOption = 1;
  ui::Form& cut = Window("CutFrm", {"KeepSeamChk"});
  ui::Form& context = Window("ContextFrm", {"ParaLab"});
  p.pieces.KeepSeamOn = 1;
  p.pieces.KeepSeamWidth = 2.5f;
  LoadPieceFormWords(p, 4, 20);
  EXPECT_EQ(cut.Get("KeepSeamChk").caption, "e348 : 2.4") << "two and four eighths";
  p.settings.PieceNameSize = 2.5f;
  p.settings.PieceNameAngle = 45.5f;
  LoadPieceFormWords(p, 11, 100);
  EXPECT_EQ(context.Get("ParaLab").caption, "e9392.4,e94045.5") << "the angle stays decimal";
}

TEST_F(PieceWords, ThePieceNameLabelShowsSizeAndAngle) {
  p.words.ToDisplayUnits = [](const tamsu::Program&, float x) { return x * 2; };  // a unit change shows
  ui::Form& f = Window("ContextFrm", {"ParaLab"});
  p.settings.PieceNameSize = 0;
  p.settings.PieceNameAngle = 45.5f;
  LoadPieceFormWords(p, 11, 100);
  EXPECT_EQ(p.settings.PieceNameSize, 1) << "a size of 0 is raised to 1";
  EXPECT_EQ(f.Get("ParaLab").caption, "e9392,e94045.5") << "the angle is not converted";
  p.settings.PieceNameSize = 0.5f;
  LoadPieceFormWords(p, 11, 100);
  EXPECT_EQ(p.settings.PieceNameSize, 0.5f);
  EXPECT_EQ(f.Get("ParaLab").caption, "e9391,e94045.5");
}

// ---- What changes nothing -------------------------------------------------------------

TEST_F(PieceWords, UnlistedGroupsAndItemsChangeNothing) {
  ui::Form& f = Window("PieceFrm", {"ChnSect"});
  p.command.display.StatusPrompt = "status";
  const struct {
    int16_t group, item;
  } kUnlisted[] = {{16, 0}, {-1, 0}, {0, 17}, {1, 16}, {1, 22}, {2, 2}, {2, 18}, {3, 11}, {4, 8},
                   {5, 14}, {11, 3}, {11, 13}, {12, 6}, {12, 11}, {13, 1}, {14, 2}, {15, 1}, {6, 27}};
  for (const auto& c : kUnlisted) {
    LoadPieceFormWords(p, c.group, c.item);
    EXPECT_FALSE(p.words.File17.IsOpen) << c.group << "/" << c.item;
  }
  for (int j = 1; j <= 12; ++j) EXPECT_EQ(Prompt(j), "old") << j;
  EXPECT_EQ(p.command.display.StatusPrompt, "status");
  EXPECT_EQ(f.Get("ChnSect").caption, "design");
  EXPECT_EQ(f.caption, "design");
}

TEST_F(PieceWords, AMissingWordFileChangesNothing) {
  ui::Form& f = Window("PieceFrm", {"ChnSect"});
  fs::remove(menu / "cPcs.Mnu");
  p.settings.EnglishWords = 0;
  for (auto [group, item] : {std::pair<int16_t, int16_t>{0, 0}, {0, 13}, {1, 2}, {1, 30}, {0, 5}, {4, 100}, {15, 0}}) {
    LoadPieceFormWords(p, group, item);
    EXPECT_FALSE(p.words.File17.IsOpen);
  }
  fs::remove_all(menu);
  LoadPieceFormWords(p, 2, 3);
  EXPECT_EQ(f.Get("ChnSect").caption, "design");
  for (int j = 1; j <= 12; ++j) EXPECT_EQ(Prompt(j), "old") << j;
  EXPECT_EQ(shown, 0);
  p.settings.EnglishWords = 1;
  fs::create_directories(menu);
  Numbered("ePcs.Mnu", "e");
  LoadPieceFormWords(p, 0, 0);
  EXPECT_EQ(f.Get("ChnSect").caption, "e1076") << "the other language's file serves";
}

TEST_F(PieceWords, ADamagedRecordKeepsWhatWasSetBeforeIt) {
  Numbered("ePcs.Mnu", "e", {4, 1031});
  ui::Form& f = Window("PieceFrm", {"ChnSect", "ViewCtrl", "NewPiece", "CtrlPt"});
  LoadPieceFormWords(p, 0, 0);
  EXPECT_EQ(f.caption, "e1");
  EXPECT_EQ(f.Get("ChnSect").caption, "e1076");
  EXPECT_EQ(f.Get("ViewCtrl").caption, "e3");
  EXPECT_EQ(f.Get("NewPiece").caption, "design") << "its record is damaged";
  EXPECT_EQ(f.Get("CtrlPt").toolTip, "design") << "after the failure";
  LoadPieceFormWords(p, 2, 24);  // records 1030 to 1035
  EXPECT_EQ(Prompt(1), "e1030");
  EXPECT_EQ(Prompt(2), "old");
}

TEST_F(PieceWords, ATestRecorderTakesTheAskInsteadOfTheFile) {
  struct Asks : tamsu::words::FormWordsRecorder {
    std::vector<std::string> seen;
    void Loaded(std::string_view domain, int16_t group, int16_t item) override {
      seen.push_back(std::string(domain) + " " + std::to_string(group) + "/" + std::to_string(item));
    }
  } asks;
  p.words.FormWords = &asks;
  LoadPieceFormWords(p, 2, 3);
  p.words.FormWords = nullptr;
  EXPECT_EQ(asks.seen, std::vector<std::string>{"Pcs 2/3"});
  EXPECT_EQ(Prompt(1), "old");
}

// ---- The installed words -----------------------------------------------------------

TEST_F(PieceWords, TheInstalledFilesHoldEveryRecordTheLoaderReads) {
  for (const char* name : {"ePcs.Mnu", "cPcs.Mnu"}) {
    fs::remove(menu / name);
    fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / name, menu / name);
  }
  std::vector<int> read = {2, 3, 1098, 1099, 1100, 1080, 1081, 1082, 939, 940, 1135, 1136};
  const auto span = [&](int a, int b) {
    for (int k = a; k <= b; ++k) read.push_back(k);
  };
  span(1, 23), span(27, 45), span(47, 48), span(1070, 1076);                            // PieceFrm
  span(50, 59), span(61, 68), span(70, 70), span(72, 72), span(78, 80), span(82, 84);    // TraceFrm
  span(86, 88), span(90, 92), span(94, 97), span(99, 103), span(105, 107), span(116, 118);
  span(120, 127), span(129, 129), span(134, 134), span(136, 143);
  span(145, 185), span(187, 190), span(192, 195), span(197, 198), span(200, 200);      // ModifyFrm
  span(202, 204), span(206, 208), span(210, 210), span(212, 213), span(215, 217), span(998, 1006);
  span(1008, 1010), span(1012, 1015), span(1018, 1022), span(1024, 1028), span(1030, 1035);
  span(1037, 1042), span(1044, 1049), span(1051, 1053), span(1055, 1057), span(1060, 1062);
  span(1220, 1224), span(1235, 1240), span(1242, 1250), span(1252, 1263);
  span(220, 242), span(244, 245), span(247, 248), span(250, 251), span(253, 253);      // MeasureFrm
  span(255, 265), span(267, 279), span(1320, 1323);
  span(280, 296), span(300, 300), span(302, 306), span(308, 311), span(313, 315);      // CutFrm
  span(317, 325), span(327, 331), span(333, 334), span(336, 345), span(348, 349);
  span(350, 364), span(370, 370), span(372, 372), span(376, 376), span(378, 378);      // FacingFrm
  span(381, 382), span(385, 390), span(392, 396), span(398, 401), span(403, 403), span(408, 412), span(414, 425);
  span(910, 933), span(935, 938), span(941, 943), span(945, 946), span(948, 949), span(951, 951);      // ContextFrm
  span(953, 957), span(959, 959), span(962, 967);
  span(970, 977), span(980, 992), span(1090, 1097), span(1101, 1107), span(1110, 1111);  // GrainFrm, tables
  span(1113, 1113), span(1330, 1342), span(1350, 1350), span(1352, 1355), span(1357, 1358), span(1360, 1360);
  span(1362, 1362);
  span(430, 444), span(446, 513), span(1160, 1166), span(1170, 1175), span(1177, 1184);  // DartFrm
  span(1186, 1188), span(1190, 1196), span(1200, 1207);
  std::vector<std::string> empty;
  for (int16_t english : {1, 0}) {
    tamsu::words::WordFileScope file(p, english, tamsu::words::kDomainPcs, tamsu::words::MissingWordFile::Fail);
    for (int r : read)
      if (tamsu::words::ReadWordRecord(p, static_cast<int16_t>(r)).empty())
        empty.push_back((english ? "e" : "c") + std::to_string(r));
  }
  EXPECT_EQ(empty, std::vector<std::string>{});

  ui::Form& f = Window("PieceFrm", {"ChnSect", "AutoSelectPcs"});
  LoadPieceFormWords(p, 0, 0);
  EXPECT_EQ(f.caption, "Piece");
  EXPECT_EQ(f.Get("ChnSect").caption, "Change Sect.");
  EXPECT_EQ(f.Get("AutoSelectPcs").caption, "Auto Sel. Pcs");
  p.settings.EnglishWords = 0;
  LoadPieceFormWords(p, 0, 0);
  EXPECT_EQ(f.caption, "\xB5\xF4\xA4\xF9");  // 裁片 in Big5
  LoadPieceFormWords(p, 4, 5);
  EXPECT_EQ(Prompt(1).substr(Prompt(1).size() - 10), " 4.Special");
}

}  // namespace
