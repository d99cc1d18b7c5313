// Grade data of a digitized piece in the started program, through the
// grade-data palette GrdDataFrm: the palette opened in both languages and
// laid out by grading class, every button's command record, the
// size-by-size entry by method, the copy, release and fix commands, the
// grid's edit and OK, the graded copies on layer 13, and the journaled
// point records replayed to the same rule rows in two sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "cad/command/command.h"
#include "cad/digitizer/digitize_internal.h"
#include "cad/digitizer/digitizer.h"
#include "cad/digitizer/grade_codes.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/size_table.h"
#include "cad/shell/tests/shell_fixture.h"
#include "cad/store/element_store.h"
#include "testing/command_driver.h"
#include "testing/replay_harness.h"

namespace {

using namespace tamsu;
namespace fs = std::filesystem;
namespace ui = platform::ui;

constexpr int16_t kTabletStep = 201;

struct GradeDataTest : shelltest::ShellFixture {
  protamsu::testing::CommandDriver run{p};
  protamsu::testing::ReplayHarness replay{p};
  digitizer::DigitizerState& d = p.digitizer;
  int16_t piece = 0;

  void SetUp() override {
    ShellFixture::SetUp();
    for (const char* w : {"ePdg.Mnu", "cPdg.Mnu", "cMess.Mnu", "cTamsu.Mnu"})
      fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / w, Host("DazEdev/Menu/") / w);
    StartWithWords();
    p.messages.Recorder = &messageRecorder;
    p.pieces.InputHelper = [](Program&, int16_t) {};  // no calculator beside the command line
    command::SelectLayer(p, 8, 0);
    p.layers.LayerInUse[8] = 1;
  }
  // Five sizes S..XXL, code A valued 10..50; `current` current and base.
  void FiveSizes(int16_t current) {
    auto& t = p.sizeTable;
    t.SizeNames = {"S", "M", "L", "XL", "XXL"};
    t.SizeCount = 5;
    t.CodeCount = 1;
    t.CodeNames = {"A"};
    for (int16_t s = 1; s <= 5; ++s) t.Value(1, s) = 10.0f * s;
    t.CurrentSize = t.BaseSize = current;
    grading::BuildUsedSizeList(p);
  }
  void Key(const std::string& key, float x = 0, float y = 0) {
    auto& in = p.command.input;
    in.StepX[0] = x, in.StepY[0] = y, in.StepText[0] = key;
    command::AdvanceStep(p);
  }
  // A 200 x 100 digitized piece: control points 1 (0,0), 2 (200,0),
  // 3 (200,100), 4 (0,100); notch halves 1 and 2 at (100,0), then a plain
  // notch 3 at (50,100). `x0`, `y0` move the whole piece, and its grade
  // points are `grade`, taken after the outline.
  void Piece(int16_t size = 1, float x0 = 0, float y0 = 0, const std::vector<std::pair<float, float>>& grade = {}) {
    FiveSizes(size);
    run.Define("Dgt_BeginDigi", {{kTabletStep}}, 1);
    Key("1", x0, y0);
    Key("1", x0 + 200, y0);
    Key("1", x0 + 200, y0 + 100);
    Key("1", x0, y0 + 100);
    for (const auto& [x, y] : grade) Key("9", x, y);
    Key("F", x0, y0);
    piece = p.store.CurrentObject;
    ASSERT_NE(piece, 0);
    command::ClearCommand(p);
    OpenPalette();
  }
  ui::Form* Palette() { return ui::FindForm(t.ui, "GrdDataFrm"); }
  void OpenPalette() {
    ui::UserMenu(t.ui, Main().Menu("GdDaMnu"));
    ui::DeliverPending(t.ui);
  }
  void Press(const char* control, int16_t index = -1) { ui::UserClick(t.ui, Palette()->Get(control, index)); }
  // The values of the rule row named `name`, rounded to thousandths.
  std::vector<float> Row(const std::string& name) {
    for (int16_t c = 1; c <= p.sizeTable.CodeCount; ++c)
      if (grading::CodeName(p, c) == name) {
        std::vector<float> out;
        for (int16_t s = 1; s <= p.sizeTable.SizeCount; ++s)
          out.push_back(std::round(p.sizeTable.Value(c, s) * 1000) / 1000 + 0.0f);
        return out;
      }
    return {};
  }
  std::vector<std::string> Codes() {
    std::vector<std::string> out;
    for (int16_t c = 1; c <= p.sizeTable.CodeCount; ++c) out.push_back(grading::CodeName(p, c));
    return out;
  }
  std::string Code() { return digitizer::FormatGradePieceCode(p.store.ElemNumber[piece]); }
  // A rule written straight into the table (steps); `axes` are the letters
  // of its two rows ("xy" for a rule on a seam, symbol or mark point).
  void Rule(const std::string& label, std::vector<float> x, std::vector<float> y, const char* axes = "XY") {
    auto& t = p.sizeTable;
    const auto r = static_cast<int16_t>(t.CodeCount + 1);
    t.CodeCount = static_cast<int16_t>(r + 1);
    grading::SetSizeOrCodeName(p, 0, r, axes[0] + label);
    grading::SetSizeOrCodeName(p, 0, static_cast<int16_t>(r + 1), axes[1] + label);
    for (int16_t s = 1; s <= 5; ++s) {
      t.Value(r, s) = x[static_cast<size_t>(s - 1)];
      t.Value(static_cast<int16_t>(r + 1), s) = y[static_cast<size_t>(s - 1)];
    }
  }
  void SetMethod(int16_t m) { Press("GrdMth", m); }
  // Sizes 2 and 4 out of use by the use code "A*" (their value 0).
  void UseSizesOneThreeAndFive() {
    p.sizeTable.UseCodeOption = 1;
    p.sizeTable.CodeNames[0] = "A*";
    for (int16_t s : {2, 4}) p.sizeTable.Value(1, s) = 0;
    grading::BuildUsedSizeList(p);
    ASSERT_EQ(p.sizeTable.UsedSizeCount, 3);
  }
};

using V = std::vector<float>;

TEST_F(GradeDataTest, TheMenuItemAndTheButtonOpenItInItsLanguageAndActivatingStartsNothing) {
  FiveSizes(1);
  d.GradeMethod = 5;  // "Rule Table" with no file: set from code it opens no dialog
  d.GradePointLabelMode = 1;
  OpenPalette();
  ui::Form* f = Palette();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->visible);
  EXPECT_EQ(f->caption, "GradeData");
  EXPECT_EQ(f->Get("GrdMth", 5).caption, "Rule Table");
  EXPECT_EQ(f->Get("GrdMth", 5).value, 1);
  EXPECT_EQ(f->Get("GrdDa", 1).value, 1);
  EXPECT_EQ(f->Get("SetGrdDa").toolTip, "Set the grade data of a point size by size");
  EXPECT_TRUE(p.command.record.CommandName.empty());
  EXPECT_EQ(t.windows.Unanswered(), 0u);
  EXPECT_TRUE(messages.empty());
  ui::Unload(t.ui, *f);
  p.settings.EnglishWords = 0;
  ui::UserToolButton(t.ui, Main().Get("CmmdToolbar"), 21);
  ui::DeliverPending(t.ui);
  f = Palette();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->visible);
  EXPECT_EQ(f->caption, "\xA9\xF1\xBD\x58\xB8\xEA\xAE\xC6");  // "放碼資料" in Big5
  EXPECT_TRUE(p.command.record.CommandName.empty());
}

TEST_F(GradeDataTest, UnderwearGradingShowsItsFrameAndHidesTheGeneralButtons) {
  Piece();
  ui::Form& f = *Palette();
  const float general = f.Get("CalculFixPt").top;
  EXPECT_TRUE(f.Get("Frame1").visible);
  EXPECT_FALSE(f.Get("Frame4").visible);
  EXPECT_EQ(f.Get("Frame2").top, 198 * 15);
  Press("GradeClass", 1);
  EXPECT_EQ(d.GradeClassMode, 1);
  EXPECT_FALSE(f.Get("Frame1").visible);
  for (const char* hidden : {"SetGrdDa", "ModGrdDa", "ReleaseGrd", "CpyGrd1"}) EXPECT_FALSE(f.Get(hidden).visible) << hidden;
  EXPECT_FALSE(f.Get("GrdDa", 3).visible);
  EXPECT_FALSE(f.Get("GrdDa", 4).visible);
  EXPECT_EQ(f.Get("GrdDa", 1).top, 810);
  const ui::Control& unw = f.Get("Frame4");
  EXPECT_TRUE(unw.visible);
  EXPECT_EQ(f.Get("Frame2").top, 66 * 15);
  EXPECT_EQ(unw.top, f.Get("Frame2").top + f.Get("Frame2").height + 45);
  EXPECT_EQ(f.Get("CalculFixPt").top, unw.top + unw.height + 45);
  EXPECT_NE(f.Get("CalculFixPt").top, general);
  // Closed and opened again, the class is laid out from the setting.
  ui::Unload(t.ui, f);
  OpenPalette();
  EXPECT_TRUE(Palette()->Get("Frame4").visible);
  EXPECT_EQ(Palette()->Get("GradeClass", 1).value, 1);
  EXPECT_TRUE(p.command.record.CommandName.empty());
}

TEST_F(GradeDataTest, EveryButtonFillsItsCommandRecord) {
  Piece();
  struct Case {
    const char* button;
    const char* command;
    std::vector<int16_t> kinds;
    std::vector<const char*> pickModes;
    const char* check3;
    int16_t op3, repeat, preselect;
  } cases[] = {
      {"SelPdg", "Pdg_SelPdg", {206}, {""}, "", 0, 0, 0},
      {"ModGrdDa", "Gda_ModGrdDa", {207}, {""}, "", 0, 0, 7},
      {"ReleaseGrd", "Gda_ReleaseGrd", {207}, {""}, "", 0, 1, 7},
      {"FixGrd", "Gda_FixGrd", {207}, {"Put Grade Data"}, "", 0, 1, 7},
      {"SameGrd", "Gda_SameGrd", {207, 207}, {"Get Grade Data", "Put Grade Data"}, "", 0, 1, 7},
      {"SameXGrd", "Gda_SameXGrd", {207, 207}, {"Get Grade Data", "Put Grade Data"}, "", 0, 1, 7},
      {"SameYGrd", "Gda_SameYGrd", {207, 207}, {"Get Grade Data", "Put Grade Data"}, "", 0, 1, 7},
      {"UDGrd", "Gda_UDGrd", {207, 207}, {"Get Grade Data", "Put Grade Data"}, "", 0, 1, 7},
      {"LRGrd", "Gda_LRGrd", {207, 207}, {"Get Grade Data", "Put Grade Data"}, "", 0, 1, 7},
      {"DiagonalGrd", "Gda_DiagonalGrd", {207, 207}, {"Get Grade Data", "Put Grade Data"}, "", 0, 1, 7},
      {"CalculFixPt", "Gda_CalculFixPt", {207}, {""}, "", 0, 1, 7},
      {"UnwFixGrd", "Gda_UnwFixGrd", {207}, {""}, "", 0, 0, 7},
      {"UnwSameGrd", "Gda_UnwSameGrd", {207, 207}, {"", ""}, "", 0, 1, 7},
      {"UnwGrdDa", "Gda_UnwGrdDa", {207, 2, 2}, {"", "", ""}, "", 0, 1, 0},
      {"UnwAlong2Pt", "Gda_UnwAlong2Pt", {207, 207, 207}, {"", "", ""}, "Not Same Prev. 1Pt", 21, 1, 0},
      {"UnwAlong2PtDa", "Gda_UnwAlong2PtDa", {207, 207, 207, 2}, {"", "", "", ""}, "Not Same Prev. 1Pt", 21, 1, 0},
      {"UnwAlong2PtRot", "Gda_UnwAlong2PtRot", {207, 207, 207, 2}, {"", "", "", ""}, "Not Same Prev. 1Pt", 21, 1, 0},
      {"UnwAlong2PtDaRot", "Gda_UnwAlong2PtDaRot", {207, 207, 207, 2, 2}, {"", "", "", "", ""}, "Not Same Prev. 1Pt", 21, 1, 0},
      {"UnwMeaLen", "Gda_UnwMeaLen", {5, 207, 207}, {"", "", ""}, "Not Same Prev. 1Pt", 0, 1, 0},
      {"UnwMeaItv", "Gda_UnwMeaItv", {5, 207, 207}, {"", "", ""}, "Not Same Prev. 1Pt", 0, 1, 0},
      {"UnwFixLen", "Gda_UnwFixLen", {207, 207, 2}, {"", "", ""}, "", 0, 1, 0},
      {"UnwFixItv", "Gda_UnwFixItv", {207, 207, 2}, {"", "", ""}, "", 0, 1, 0},
      {"UnwReset", "Gda_UnwReset", {}, {}, "", 0, 0, 0},
      {"UnwFinish", "Gda_UnwFinish", {}, {}, "", 0, 0, 0},
  };
  const auto& r = p.command.record;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    command::ClearCommand(p);
    p.command.CommandIconSet = 0;
    ASSERT_TRUE(digitizer::FillGradeDataPaletteCommand(p, c.button));
    EXPECT_EQ(r.CommandName, c.command);
    ASSERT_EQ(r.StepCount, static_cast<int16_t>(c.kinds.size()));
    for (size_t i = 0; i < c.kinds.size(); ++i) {
      EXPECT_EQ(r.StepKinds[i], c.kinds[i]) << "step " << i + 1;
      EXPECT_EQ(r.StepPickModes[i], c.pickModes[i]) << "step " << i + 1;
    }
    if (c.kinds.size() >= 3) {
      EXPECT_EQ(r.StepChecks[2], c.check3);
      EXPECT_EQ(r.StepOps[2], c.op3);
    }
    EXPECT_EQ(r.RepeatStep, c.repeat);
    EXPECT_EQ(r.PreselectKind, c.preselect);
    const std::string_view b = c.button;
    const bool plain = b == "SelPdg" || b == "CalculFixPt" || b == "UnwReset" || b == "UnwFinish";
    EXPECT_EQ(p.command.CommandIconSet, plain ? 0 : 1) << "the picture buttons show their picture";
  }
  EXPECT_FALSE(digitizer::FillGradeDataPaletteCommand(p, "NoSuchButton"));
  // A press starts the command with the element type's prompt completed.
  Press("FixGrd");
  EXPECT_EQ(r.CommandName, "Gda_FixGrd");
  EXPECT_EQ(r.CurrentStep, 1);
  EXPECT_EQ(r.StepPrompts[0], "Pick a control point that stays fixed");
  // The underwear commands' own words replace or complete the prompts.
  Press("GradeClass", 1);
  Press("UnwMeaLen");
  EXPECT_EQ(r.StepPrompts[0], "Type the name of the length");
  EXPECT_EQ(r.StepPrompts[2], "Pick the second point of the length");
  Press("UnwAlong2PtDa");
  EXPECT_EQ(r.StepPrompts[1], "Pick a control point of the line's first end");
  EXPECT_EQ(r.StepPrompts[3], "Type the grade value along the line");
  Press("GradeClass", 0);
  // "One to More" makes the copy commands go back to their second step.
  Press("ContiCopy");
  Press("SameGrd");
  EXPECT_EQ(r.RepeatStep, 2);
  // Changing the element type keeps a copy command and words it again...
  Press("GrdDa", 2);
  EXPECT_EQ(r.CommandName, "Gda_SameGrd");
  EXPECT_EQ(r.StepPrompts[0], "Pick a reference point to copy from");
  // ...and ends the entry commands.
  Press("GrdDa", 0);
  Press("ModGrdDa");
  EXPECT_EQ(r.CommandName, "Gda_ModGrdDa");
  Press("GrdDa", 1);
  EXPECT_TRUE(r.CommandName.empty());
  // Checking "Another Pdg" asks for a piece; "Sel. Pt / Pdg" unchecks it.
  Press("AnotherPdg");
  EXPECT_EQ(r.CommandName, "Gda_AnotherPdg");
  EXPECT_EQ(r.StepKinds[0], 206);
  d.OtherGradePiece = piece;
  Press("SelPtPdgChk");
  EXPECT_EQ(Palette()->Get("AnotherPdg").value, 0);
  EXPECT_EQ(d.OtherGradePiece, 0);
  EXPECT_EQ(d.SelectPointAndPiece, 1);
}

// With "Another Pdg" checked, a click on a tablet-frame slot names the
// piece whose grade data the copy commands read.
TEST_F(GradeDataTest, AnotherPdgTakesThePieceOfTheSlotClicked) {
  Piece();
  const int16_t first = piece;
  Piece(1, 300, 0);  // a second piece, in the next slot of frame 2; it is current
  ASSERT_NE(piece, first);
  Press("AnotherPdg");
  ASSERT_EQ(p.command.record.CommandName, "Gda_AnotherPdg");
  ui::Form* arr = ui::FindForm(t.ui, "ArrDigi");
  ASSERT_NE(arr, nullptr);
  ASSERT_EQ(d.ArrDigiSlots.SlotPiece[2][1], p.store.ElemNumber[first]);
  ui::UserClick(t.ui, arr->Get("ArrP", 1));
  EXPECT_EQ(d.OtherGradePiece, first);
  EXPECT_EQ(p.store.CurrentObject, piece) << "the piece graded stays";
  // A copy then reads the other piece's point only where it is the nearer:
  // here the graded piece's own point 2 is under the click.
  Rule(Code() + "02", {0, 1, 2, 3, 4}, {0, 0, 0, 0, 0});
  Rule(digitizer::FormatGradePieceCode(p.store.ElemNumber[first]) + "01", {0, 9, 9, 9, 9}, {0, 8, 8, 8, 8});
  Press("SameGrd");
  run.Click(500, 0);
  run.Click(300, 100);
  EXPECT_EQ(Row("X" + Code() + "04"), (V{0, 1, 2, 3, 4}));
  EXPECT_EQ(Row("Y" + Code() + "04"), (V{0, 0, 0, 0, 0}));
  // Under a click on the other piece's point 1 its rule is the source.
  Press("SameGrd");
  run.Click(0, 0);
  run.Click(300, 0);
  EXPECT_EQ(Row("X" + Code() + "01"), (V{0, 9, 9, 9, 9}));
  EXPECT_EQ(Row("Y" + Code() + "01"), (V{0, 8, 8, 8, 8}));
}

TEST_F(GradeDataTest, TheRuleTableMethodAsksForItsFileOnceAndHelpOnlyExplains) {
  Piece();
  Put("Rules.Siz", "1\r\n5,1,2,0,10,0,0\r\n\"S\"\r\n\"M\"\r\n\"L\"\r\n\"XL\"\r\n\"XXL\"\r\n\"XR1\"\r\n"
                   "0,1,2,3,4\r\n\"YR1\"\r\n0,-1,-1,-1,-1\r\n");
  t.windows.ExpectFile("C:\\ProTamsu\\Rules.Siz");
  SetMethod(5);
  EXPECT_EQ(d.GradeMethod, 5);
  EXPECT_EQ(d.RuleTableFileName, "C:\\ProTamsu\\Rules.Siz");
  SetMethod(0);
  SetMethod(5);  // a file is chosen: no dialog
  EXPECT_EQ(t.windows.Unanswered(), 0u);
  // With the help window open a method shows its help (4201) and an
  // element type still changes before its help shows.
  p.command.HelpWindowVisible = true;
  SetMethod(2);
  EXPECT_EQ(d.GradeMethod, 2);
  EXPECT_EQ(p.command.record.CommandName, "Gda_Method");
  Press("GrdDa", 2);
  EXPECT_EQ(d.GradePointLabelMode, 2);
  EXPECT_EQ(p.command.record.CommandName, "Gda_ElementType");
  p.command.HelpWindowVisible = false;
  // Closing the palette forgets the underwear operations recorded.
  d.UnwGradeList.Count = 3;
  d.UnwGradeList.Entries[0].Operation = 100;
  ui::Unload(t.ui, *Palette());
  EXPECT_EQ(d.UnwGradeList.Count, 0);
  EXPECT_EQ(d.UnwGradeList.Entries[0].Operation, 0);
}

TEST_F(GradeDataTest, SetGrdDaStartsOnlyWithTwoSizes) {
  Piece();
  p.sizeTable.SizeCount = 1;
  p.command.record.CommandPrefix.clear();
  Press("SetGrdDa");
  EXPECT_EQ(p.command.record.CommandName, "Gda_SetGrdDa");
  EXPECT_EQ(p.command.record.StepKinds[0], 207);
  EXPECT_TRUE(p.command.record.CommandPrefix.empty()) << "defined, not started";
}

// Each cell of the tablet's command area, and each key pair, starts its
// command waiting at its first step: its steps, the step the command comes
// back to, the picks that follow the tablet's correction. With no
// digitized piece current, the commands on one ask for it first; the
// others start as they are. A key that names nothing brings back the
// loop's opening prompt.
TEST_F(GradeDataTest, EachTabletCellAndKeyPairStartsItsCommand) {
  Piece();
  const std::string kDepend = "Depend on Dir,Rto";
  const struct {
    int16_t cell;
    std::vector<std::string> keys;  // typed before, the cell 0
    const char* command;
    std::vector<int16_t> kinds;
    int16_t repeat;
    const char* pickMode;  // of step 1
    bool onPiece;          // asks for a digitized piece when none is current
    const char* prompt;    // of step 1
  } kCases[] = {
      {3, {}, "Dgt_SetFrame", {2}, 0, "", false, "Type the tablet frame (1 to 4)"},
      {4, {}, "Dgt_SelPdg", {2}, 0, "", false, "Type the slot of the piece to select"},
      {5, {}, "Dgt_DelPdg1", {2}, 0, "", false, "Type the slot of the piece to delete"},
      {10, {}, "Dgt_MirrConn", {207, 207}, 0, kDepend.c_str(), true, "Pick a control point"},
      {11, {}, "Dgt_Mirror", {207, 207}, 0, kDepend.c_str(), true, "Pick a control point"},
      {12, {}, "Dgt_Copy", {201, 201}, 0, "", true, "Digitize the point to copy from"},
      {14, {}, "Dgt_StyleName", {5}, 0, "", false, "Type the style name"},
      {17, {}, "Dgt_GrainAng", {2}, 0, "NoDcAv", true, "Type the grain angle"},
      {18, {}, "Dgt_GrdDaTp", {2}, 0, "", false, "0.Control Pt   1.Notch  2.Reference Pt"},
      {23, {}, "Dgt_ReleaseGrdDa", {207}, 1, kDepend.c_str(), true, "Pick a control point"},
      {15, {}, "Dgt_PcsName", {5}, 0, "", true, "Type the piece name"},
      {19, {}, "Dgt_StackGrdDa", {207, 201}, 2, kDepend.c_str(), true, "Pick a control point"},
      {20, {}, "Dgt_UsRuTb", {207, 5}, 1, kDepend.c_str(), true, "Pick a control point"},
      {0, {"A"}, "Dgt_UsRuTb", {207, 5}, 1, kDepend.c_str(), true, "Pick a control point"},  // then C: the pair AC
      {25, {}, "Dgt_SetDirect", {201, 201}, 0, "", false, "Digitize the first point of the direction"},
      {0, {"D"}, "Dgt_SetRatio", {201, 201, 2}, 0, "", false, "Digitize the first point of the length"},  // then 2
      {29, {}, "Dgt_BeginDigi", {201}, 1, "", false, "Digitize the points of the piece"},
  };
  const auto& r = p.command.record;
  for (const bool pieceCurrent : {true, false}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(std::string(c.command) + (pieceCurrent ? "" : ", no piece current"));
      command::ClearCommand(p);
      p.store.CurrentObject = pieceCurrent ? piece : int16_t{0};
      for (const std::string& key : c.keys) {
        int16_t none = 0;
        digitizer::RunDigitizerMenuCell(p, none, key);
      }
      int16_t cell = c.cell;
      const std::string last = c.cell != 0 ? "" : c.keys[0] == "A" ? "C" : "2";
      digitizer::RunDigitizerMenuCell(p, cell, last);
      if (!pieceCurrent && c.onPiece) {
        EXPECT_EQ(r.CommandName, "Pdg_SelPdg");
        continue;
      }
      EXPECT_EQ(r.CommandName, c.command);
      ASSERT_EQ(r.StepCount, static_cast<int16_t>(c.kinds.size()));
      for (size_t i = 0; i < c.kinds.size(); ++i) EXPECT_EQ(r.StepKinds[i], c.kinds[i]) << i;
      EXPECT_EQ(r.CurrentStep, 1) << "waits for its first step";
      EXPECT_EQ(r.RepeatStep, c.repeat);
      EXPECT_EQ(r.StepPickModes[0], c.pickMode);
      EXPECT_EQ(r.StepPrompts[0], c.prompt);
    }
  }
  // The type of a grade point is a whole number of its three.
  command::ClearCommand(p);
  int16_t cell = 18;
  digitizer::RunDigitizerMenuCell(p, cell, "");
  EXPECT_EQ(r.StepChecks[0], "Integer 0~2");
  // A key after A that makes no pair, names no command and no cell.
  command::ClearCommand(p);
  for (const char* key : {"A", "5"}) {
    cell = 0;
    digitizer::RunDigitizerMenuCell(p, cell, key);
  }
  EXPECT_EQ(r.ExtraPrompts[0], "B: begin a piece   C E: end digitizing");
}

TEST_F(GradeDataTest, TheTabletCellOfSetGrdDaAsksTheStepsOfTheMethod) {
  Piece();
  d.GradeMethod = 2;
  int16_t cell = 21;
  digitizer::RunDigitizerMenuCell(p, cell, "");
  const auto& r = p.command.record;
  EXPECT_EQ(r.CommandName, "Dgt_SetGrdDa");
  EXPECT_EQ(r.StepCount, 5);
  EXPECT_EQ(r.StepPickModes[0], "Depend on Dir,Rto");
  EXPECT_EQ(r.RepeatStep, 4);
  EXPECT_EQ(r.StepKinds[3], command::kStepValue);
}

// Entry by X,Y: the prompts name the size pairs, the values land in the
// size asked, the F button fills the rest.
TEST_F(GradeDataTest, XyEntryBySizeIncrementAndRelative) {
  Piece(3);
  const auto& r = p.command.record;
  const std::string x2 = "X" + Code() + "02", y2 = "Y" + Code() + "02";
  // Increment at size 3: sizes 1, 2, 4, 5 in turn, offsets about L.
  d.GradeInputIncrement = 1;
  SetMethod(0);
  Press("SetGrdDa");
  ASSERT_EQ(r.CommandName, "Gda_SetGrdDa");
  EXPECT_EQ(r.StepPrompts[1], "X grade of the size pair (S-L)");
  run.Click(200, 0);
  std::vector<std::string> suffixes;
  for (const char* v : {"-2", "-1", "1", "3"}) {
    run.Type(v);
    run.Type("0.5");
    suffixes.push_back(r.StepPrompts[1]);
  }
  EXPECT_EQ(suffixes[0], "X grade of the size pair (M-L)");
  EXPECT_EQ(suffixes[1], "X grade of the size pair (XL-L)");
  EXPECT_EQ(suffixes[2], "X grade of the size pair (XXL-L)");
  EXPECT_EQ(Row(x2), (V{0, 1, 1, 1, 2}));
  EXPECT_EQ(Row(y2), (V{0, 0, -0.5f, 0.5f, 0}));
  EXPECT_EQ(r.RepeatStep, 1) << "ready for the next point";
  // The stored steps show in the grid, ready to edit.
  EXPECT_TRUE(ui::FindForm(t.ui, "ModGrdData")->Get("OkProperty").visible);
  const std::string next = r.StepPrompts[0];
  EXPECT_FALSE(next.empty());
  ui::Control& note = ui::FindForm(t.ui, "ModGrdData")->Get("nbLab");
  const std::string stored = note.caption;
  // Storing while a peer file is taken in asks for the next point alike,
  // and the grid's note tells of the rule stored, not of the point released
  // before.
  Press("ReleaseGrd");
  run.Click(200, 100);
  ASSERT_NE(note.caption, stored);
  p.files.ExchangeImportMode = 1;
  Press("SetGrdDa");
  run.Click(200, 100);
  for (const char* v : {"-2", "-1", "1", "3"}) {
    run.Type(v);
    run.Type("0.5");
  }
  EXPECT_EQ(Row("X" + Code() + "03"), (V{0, 1, 1, 1, 2}));
  EXPECT_EQ(r.StepPrompts[0], next);
  EXPECT_EQ(note.caption, stored);
  p.files.ExchangeImportMode = 0;

  // Increment at size 1: size 2 gets 2, then 6 with F for size 3 gives
  // sizes 3, 4, 5 the offsets 6, 9, 12.
  p.sizeTable.CurrentSize = 1;
  Press("SetGrdDa");
  run.Click(200, 100);
  run.Type("2");
  run.Type("0");
  d.SecondEnterFlag = 1;
  run.Type("6");
  run.Type("0");
  const std::string x3 = "X" + Code() + "03";
  EXPECT_EQ(Row(x3), (V{0, 2, 4, 3, 3}));
  EXPECT_EQ(d.SecondEnterFlag, 0);

  // Relative: F with 0.5 on size 2 gives every size from 2 the step 0.5.
  d.GradeInputIncrement = 0;
  Press("SetGrdDa");
  run.Click(0, 100);
  d.SecondEnterFlag = 1;
  run.Type("0.5");
  run.Type("0.25");
  EXPECT_EQ(Row("X" + Code() + "04"), (V{0, 0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(Row("Y" + Code() + "04"), (V{0, 0.25f, 0.25f, 0.25f, 0.25f}));
}

// A formula in X, a plain number in Y, "Depend Size" on: one input for all
// sizes, a -92 and a -93 line journaled, and the journal replays to the same
// rows in the base size and another.
TEST_F(GradeDataTest, AFormulaIsJournaledAndReplaysToTheSameRows) {
  Piece();
  d.DependSizeOption = 1;
  d.GradeInputIncrement = 1;
  SetMethod(0);
  Press("SetGrdDa");
  run.Click(200, 0);
  run.Type("A/10*2");
  run.Type("0.5");
  const std::string x = "X" + Code() + "02", y = "Y" + Code() + "02";
  EXPECT_EQ(Row(x), (V{0, 2, 2, 2, 2}));
  EXPECT_EQ(Row(y), (V{0, 0.5f, 0.5f, 0.5f, 0.5f}));
  const std::vector<std::string> journal = run.Journal();
  ASSERT_GE(journal.size(), 2u);
  EXPECT_EQ(journal[journal.size() - 2].substr(0, 6), "-92,5,");
  EXPECT_EQ(journal.back().substr(0, 4), "-93,");
  EXPECT_NE(journal.back().find("\"A/10*2\""), std::string::npos);
  EXPECT_EQ(p.sizeTable.CurrentSize, 1);
  // The rows wiped, the replay of the journal writes them again.
  for (int16_t c = 2; c <= p.sizeTable.CodeCount; ++c)
    for (int16_t s = 1; s <= 5; ++s) p.sizeTable.Value(c, s) = 99;
  replay.Regenerate();
  EXPECT_EQ(Row(x), (V{0, 2, 2, 2, 2}));
  EXPECT_EQ(Row(y), (V{0, 0.5f, 0.5f, 0.5f, 0.5f}));
  // In the base size the replay rebuilds the live piece; in another it
  // keeps to one result, with the same rows.
  {
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
    EXPECT_EQ(o.again, o.live);
  }
  p.sizeTable.CurrentSize = 3;
  {
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.again, o.replayed);
    EXPECT_NE(o.replayed, o.live) << "the piece graded to size 3";
    EXPECT_EQ(Row(x), (V{0, 2, 2, 2, 2}));
    EXPECT_EQ(Row(y), (V{0, 0.5f, 0.5f, 0.5f, 0.5f}));
  }
  // Without "Depend Size" nothing is journaled.
  d.DependSizeOption = 0;
  p.sizeTable.CurrentSize = 1;
  const size_t before = run.Journal().size();
  Press("SetGrdDa");
  run.Click(200, 100);
  run.Type("A/10");
  run.Type("0");
  EXPECT_EQ(run.Journal().size(), before);
}

// With "Depend Size" an angle-and-length or direction entry holding a
// formula is journaled too, and the journal replays to every row written.
TEST_F(GradeDataTest, AFormulaOfEachMethodReplaysToTheSameRows) {
  Piece();
  d.DependSizeOption = 1;
  d.GradeInputIncrement = 1;
  const struct {
    int16_t method;
    std::vector<std::pair<float, float>> clicks;  // the point, then a direction's two points
    std::vector<const char*> typed;
  } kCases[] = {
      {1, {{200, 0}}, {"90", "A/10*2"}},
      {2, {{0, 100}, {0, 0}, {200, 0}}, {"A/10", "3"}},
      {2, {{200, 100}, {200, 0}, {0, 0}}, {"1", "A/20"}},
  };
  for (const auto& c : kCases) {
    SetMethod(c.method);
    Press("SetGrdDa");
    for (const auto& [x, y] : c.clicks) run.Click(x, y);
    for (const char* t : c.typed) run.Type(t);
    command::ClearCommand(p);
  }
  std::vector<V> written;
  for (int16_t code = 2; code <= p.sizeTable.CodeCount; ++code) written.push_back(Row(grading::CodeName(p, code)));
  ASSERT_EQ(written.size(), 2 * std::size(kCases)) << "an X and a Y row for each point";
  for (int16_t code = 2; code <= p.sizeTable.CodeCount; ++code)
    for (int16_t s = 1; s <= 5; ++s) p.sizeTable.Value(code, s) = 99;
  replay.Regenerate();
  for (int16_t code = 2; code <= p.sizeTable.CodeCount; ++code)
    EXPECT_EQ(Row(grading::CodeName(p, code)), written[static_cast<size_t>(code - 2)]) << grading::CodeName(p, code);
}

TEST_F(GradeDataTest, OnALayerWithoutJournalDependSizeWritesNothing) {
  command::SelectLayer(p, 3, 0);
  Piece();
  d.DependSizeOption = 1;
  SetMethod(0);
  Press("SetGrdDa");
  run.Click(200, 0);
  run.Type("A/10");
  run.Type("0");
  EXPECT_EQ(Row("X" + Code() + "02"), (V{0, 1, 1, 1, 1}));
  EXPECT_FALSE(fs::exists(Host("Temp/Layer3.Mac")));
  for (const auto& e : fs::directory_iterator(Host("Temp")))
    EXPECT_FALSE(e.path().filename().string().ends_with(".Mac") && fs::file_size(e.path()) > 0 &&
                 ReadHost(e.path()).find("-93,") != std::string::npos)
        << e.path();
  EXPECT_TRUE(messages.empty());
}

TEST_F(GradeDataTest, AngleLengthDirectionAndRuleTable) {
  Piece();
  const std::string code = Code();
  // Angle 90, length 2 on size 2 (steps): X about 0, Y 2.
  SetMethod(1);
  Press("SetGrdDa");
  run.Click(200, 0);
  run.Type("90");
  run.Type("2");
  command::ClearCommand(p);
  const int16_t before = p.sizeTable.CodeCount;
  // The entry waits for size 3: nothing stored yet.
  EXPECT_EQ(p.sizeTable.CodeCount, before);
  Press("SetGrdDa");
  run.Click(200, 0);
  d.SecondEnterFlag = 1;
  run.Type("90");
  run.Type("2");
  const V x = Row("X" + code + "02"), y = Row("Y" + code + "02");
  ASSERT_EQ(x.size(), 5u);
  for (float v : x) EXPECT_NEAR(v, 0, 1e-5);
  EXPECT_EQ(y, (V{0, 2, 2, 2, 2}));

  // Direction from point 1 to 2 (T 0): along to X, across to Y; from 2 to 1
  // (T 180) both change sign.
  SetMethod(2);
  for (const auto& [from, to, sign] : {std::tuple{0.0f, 200.0f, 1.0f}, std::tuple{200.0f, 0.0f, -1.0f}}) {
    SCOPED_TRACE(sign);
    Press("SetGrdDa");
    run.Click(0, 100);
    run.Click(from, 0);
    run.Click(to, 0);
    d.SecondEnterFlag = 1;
    run.Type("1");
    run.Type("3");
    const V dx = Row("X" + code + "04"), dy = Row("Y" + code + "04");
    ASSERT_EQ(dx.size(), 5u);
    EXPECT_NEAR(dx[2], sign * 1, 1e-5);
    EXPECT_NEAR(dy[2], sign * 3, 1e-5);
  }

  // Rule Table: the named rule's steps; without a file, message 297 and the
  // point keeps its rule.
  d.RuleTableFileName.clear();
  d.GradeMethod = 5;
  const V kept = Row("X" + code + "04");
  const size_t shown = messages.size();
  Press("SetGrdDa");
  run.Type("R1");
  d.GradeDeltaX.fill(9);  // what an earlier command left
  run.Click(0, 100);
  ASSERT_EQ(messages.size(), shown + 1);
  EXPECT_EQ(messages.back(), 297);
  EXPECT_EQ(Row("X" + code + "04"), kept);
  // The tablet's "Dgt_UsRuTb" likewise.
  run.Define("Dgt_UsRuTb", {{207}, {command::kStepString}}, 1);
  run.Click(0, 100);
  run.Type("xR1");
  ASSERT_EQ(messages.size(), shown + 2);
  EXPECT_EQ(Row("X" + code + "04"), kept);
  Put("Rules.Siz", "1\r\n5,1,4,0,10,0,0\r\n\"S\"\r\n\"M\"\r\n\"L\"\r\n\"XL\"\r\n\"XXL\"\r\n\"XR1\"\r\n0,1,2,3,4\r\n\"YR1\"\r\n0,-1,-1,-1,-1\r\n"
                   "\"XR2\"\r\n0,5,5,5,5\r\n\"YR2\"\r\n0,6,6,6,6\r\n");
  d.RuleTableFileName = "C:\\ProTamsu\\Rules.Siz";
  Press("SetGrdDa");
  run.Type("xR1");
  run.Click(0, 100);
  EXPECT_EQ(Row("X" + code + "04"), (V{0, 1, 2, 3, 4}));
  EXPECT_EQ(Row("Y" + code + "04"), (V{0, -1, -1, -1, -1}));
  // The entry goes on with the next point's rule.
  run.Type("XR2");
  run.Click(200, 0);
  EXPECT_EQ(Row("X" + code + "02"), (V{0, 5, 5, 5, 5}));
  EXPECT_EQ(Row("Y" + code + "02"), (V{0, 6, 6, 6, 6}));
  run.Define("Dgt_UsRuTb", {{207}, {command::kStepString}}, 1);
  run.Click(200, 100);
  run.Type("YR2");
  EXPECT_EQ(Row("X" + code + "03"), (V{0, 5, 5, 5, 5})) << "the rule typed, not one typed before";
  EXPECT_EQ(Row("Y" + code + "03"), (V{0, 6, 6, 6, 6}));
}

// "X,Y Rel. Ctrl": the point moves with its reference control point in
// every size, plus the values entered.
TEST_F(GradeDataTest, RelativeToAControlPointFollowsItsGrading) {
  Piece();
  const std::string code = Code();
  Rule(code + "03", {0, 10, 10, 10, 10}, {0, 4, 4, 4, 4});
  SetMethod(3);
  Press("SetGrdDa");
  ASSERT_EQ(p.command.record.StepCount, 4);
  run.Click(200, 0);
  run.Click(200, 100);
  d.SecondEnterFlag = 1;
  run.Type("1");
  run.Type("0");
  EXPECT_EQ(Row("X" + code + "02"), (V{0, 11, 11, 11, 11}));
  EXPECT_EQ(Row("Y" + code + "02"), (V{0, 4, 4, 4, 4}));
  // "Dire. Rel. Ctrl": along and across the direction from point 2 to 1
  // (T 180), then the reference point's grading added.
  SetMethod(4);
  Press("SetGrdDa");
  ASSERT_EQ(p.command.record.StepCount, 6);
  run.Click(0, 100);
  run.Click(200, 100);
  run.Click(200, 0);
  run.Click(0, 0);
  d.SecondEnterFlag = 1;
  run.Type("1");
  run.Type("2");
  const V x = Row("X" + code + "04"), y = Row("Y" + code + "04");
  ASSERT_EQ(x.size(), 5u);
  EXPECT_NEAR(x[1], -1 + 10, 1e-4);
  EXPECT_NEAR(y[4], -2 + 4, 1e-4);
  // Under "Increment" too the reference point's grading is added, as
  // offsets about the current size.
  d.GradeInputIncrement = 1;
  SetMethod(3);
  Press("SetGrdDa");
  run.Click(0, 0);
  run.Click(200, 100);
  run.Type("A-A");  // a formula, 0 in every size
  run.Type("A-A");
  EXPECT_EQ(Row("X" + code + "01"), (V{0, 10, 10, 10, 10}));
  EXPECT_EQ(Row("Y" + code + "01"), (V{0, 4, 4, 4, 4}));
}

// A grade-point pick in the mark list or the grade-point list takes the
// entry under the cursor by its own place; a mark of kind 0 is no point.
TEST_F(GradeDataTest, APickInTheMarkOrGradePointListTakesTheEntryUnderTheCursor) {
  Piece();
  d.DigiMarkList = {{1000, 1000, 1}, {3000, 3000, 1}, {5000, 5000, 0}, {7000, 7000, 1}};
  d.DigiGradePointList.assign(3, {});
  for (size_t i = 0; i < 3; ++i) d.DigiGradePointList[i].x = d.DigiGradePointList[i].y = 1000.0f + 2000.0f * i;
  const struct {
    int16_t list;
    float x, y;
    int16_t entry;
  } kCases[] = {{digitizer::kListDigiOutline, 3000, 3000, 2}, {digitizer::kListDigiOutline, 7000, 7000, 4},
                {digitizer::kListDigiOutline, 5000, 5000, 0}, {digitizer::kListDigiGradePoints, 3000, 3000, 2},
                {digitizer::kListDigiGradePoints, 1000, 1000, 1}, {digitizer::kListDigiGradePoints, 5000, 5000, 3}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.list) + " at " + std::to_string(c.x));
    Press("FixGrd");
    ASSERT_EQ(p.command.record.CurrentStep, 1);
    d.GradePointLabelMode = c.list;
    p.shell.CursorX = c.x, p.shell.CursorY = c.y;
    EXPECT_EQ(digitizer::PickGradePoint(p), c.entry != 0);
    EXPECT_EQ(p.command.input.StepElement[0], c.entry);
    command::ClearCommand(p);
  }
}

// The point a copy reads is shown at once: the grade-data window opens for
// editing with the source's steps.
TEST_F(GradeDataTest, TheCopySourceIsShownInTheGradeDataWindow) {
  Piece();
  Rule(Code() + "02", {0, 1, 2, 3, 4}, {0, 5, 6, 7, 8});
  ui::Form* g = ui::FindForm(t.ui, "ModGrdData");
  ASSERT_TRUE(g == nullptr || !g->visible);
  Press("SameGrd");
  run.Click(200, 0);
  g = ui::FindForm(t.ui, "ModGrdData");
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->visible);
  EXPECT_TRUE(g->Get("OkProperty").visible) << "open for editing";
  const ui::Grid& grid = g->Get("Grid1").grid;
  ASSERT_EQ(grid.rows, 6);
  std::vector<std::string> x, y;
  for (int r = 1; r < grid.rows; ++r) x.push_back(grid.TextMatrix(r, 1)), y.push_back(grid.TextMatrix(r, 2));
  EXPECT_EQ(x, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  EXPECT_EQ(y, (std::vector<std::string>{"0", "5", "6", "7", "8"}));
}

// The point picked for typed grade data brings its own rule into the deltas
// the entry starts from, each pick the rule of the point under it.
TEST_F(GradeDataTest, ThePointPickedForEntryLoadsItsOwnRule) {
  Piece();
  Rule(Code() + "02", {0, 1, 2, 3, 4}, {0, 5, 6, 7, 8});
  Rule(Code() + "03", {0, 9, 9, 9, 9}, {0, 0, 1, 0, 1});
  SetMethod(0);
  const struct {
    float x, y;
    V dx, dy;
  } kCases[] = {{200, 0, {0, 1, 2, 3, 4}, {0, 5, 6, 7, 8}}, {200, 100, {0, 9, 9, 9, 9}, {0, 0, 1, 0, 1}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.y);
    Press("SetGrdDa");
    ASSERT_EQ(p.command.record.CommandName, "Gda_SetGrdDa");
    run.Click(c.x, c.y);
    EXPECT_EQ(V(d.GradeDeltaX.begin() + 1, d.GradeDeltaX.begin() + 6), c.dx);
    EXPECT_EQ(V(d.GradeDeltaY.begin() + 1, d.GradeDeltaY.begin() + 6), c.dy);
    command::ClearCommand(p);
  }
}

// Under the message toolbar's grade-point mode the panels name the piece
// and the point each pick takes; in another mode they are left alone.
TEST_F(GradeDataTest, TheGradePointToolbarNamesEachPickedPoint) {
  Piece();
  for (const int16_t mode : {int16_t{22}, int16_t{0}}) {
    SCOPED_TRACE(mode);
    p.shell.MessToolbarMode = mode;
    p.shell.InfoPanels[0] = p.shell.InfoPanels[1] = "-";
    for (const auto& [y, point] : {std::pair{0.0f, "02"}, std::pair{100.0f, "03"}}) {
      Press("FixGrd");
      run.Click(200, y);
      EXPECT_EQ(p.shell.InfoPanels[0], mode == 22 ? "PatNo:" + Code() : "-");
      EXPECT_EQ(p.shell.InfoPanels[1], mode == 22 ? std::string(" Pt No:") + point : "-");
    }
    command::ClearCommand(p);
  }
}

// With "Sel. Pt / Pdg" a grade point put on another digitized piece makes
// that piece current and marks its slot alone, in the tablet frame that
// holds it; without it only the current piece's points are taken.
TEST_F(GradeDataTest, SelPtPdgPutsOnAnotherPieceInItsOwnFrame) {
  const auto& slots = d.ArrDigiSlots;
  // Two pieces left of the origin (tablet frame 1), two right of it (frame 2).
  std::vector<int16_t> pieces;
  for (const float x0 : {-600.0f, -300.0f, 0.0f, 300.0f}) {
    Piece(1, x0, 0);
    pieces.push_back(piece);
  }
  const int16_t a = pieces[0], b = pieces[1], last = pieces[3];
  ASSERT_EQ(slots.CurrentFrame, 2);
  ASSERT_EQ(d.CurrentArrDigiSlot, 2);
  ASSERT_EQ(slots.SlotPiece[1][1], p.store.ElemNumber[a]);
  ASSERT_EQ(slots.SlotPiece[1][2], p.store.ElemNumber[b]);
  ui::Form& arr = *ui::FindForm(t.ui, "ArrDigi");
  const auto colours = [&] { return std::vector<int32_t>{arr.Get("ArrP", 1).backColor, arr.Get("ArrP", 2).backColor}; };
  constexpr int32_t kFace = 0xC0C0C0, kMarked = 0xFF0000;
  const std::string aCode = digitizer::FormatGradePieceCode(p.store.ElemNumber[a]);
  Rule(aCode + "02", {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4});

  // Unchecked: the other piece's point is out of reach of the current piece's.
  Press("FixGrd");
  run.Click(-400, 0);
  EXPECT_EQ(p.store.CurrentObject, last);
  EXPECT_EQ(Row("X" + aCode + "02"), (V{0, 1, 2, 3, 4}));
  command::ClearCommand(p);

  Press("SelPtPdgChk");
  ASSERT_EQ(d.SelectPointAndPiece, 1);
  // From slot 2 of frame 2 onto slot 1 of frame 1: that frame is shown, and
  // its slot 2 (another piece) is not left marked.
  Press("FixGrd");
  run.Click(-400, 0);
  EXPECT_EQ(p.store.CurrentObject, a);
  EXPECT_EQ(Row("X" + aCode + "02"), (V{0, 0, 0, 0, 0})) << "the point of the piece clicked";
  EXPECT_EQ(slots.CurrentFrame, 1);
  EXPECT_EQ(arr.Get("FrameOp", 1).value, 1);
  EXPECT_EQ(d.CurrentArrDigiSlot, 1);
  EXPECT_EQ(colours(), (std::vector<int32_t>{kMarked, kFace}));
  command::ClearCommand(p);
  // A piece of the same frame: the slot let go shows the button face.
  Press("FixGrd");
  run.Click(-100, 0);
  EXPECT_EQ(p.store.CurrentObject, b);
  EXPECT_EQ(d.CurrentArrDigiSlot, 2);
  EXPECT_EQ(colours(), (std::vector<int32_t>{kFace, kMarked}));
}

// The piece put on becomes the current one wherever its slot stands: in
// the last slot of the last frame, which is shown with its tablet origin
// and the slot marked, or in none, and then no slot is current.
TEST_F(GradeDataTest, SelPtPdgMakesThePiecePutOnCurrentWhereverItsSlot) {
  auto& slots = d.ArrDigiSlots;
  Piece(1, 0, 0);
  const int16_t a = piece;
  Piece(1, 300, 0);
  const int16_t b = piece;
  ASSERT_EQ(slots.CurrentFrame, 2);
  ASSERT_EQ(slots.SlotPiece[2][1], p.store.ElemNumber[a]);
  ASSERT_EQ(slots.SlotPiece[2][2], p.store.ElemNumber[b]);
  slots.SlotPiece[2][1] = 0, slots.SlotPiece[4][100] = p.store.ElemNumber[a];
  Press("SelPtPdgChk");
  Press("FixGrd");
  run.Click(200, 0);
  EXPECT_EQ(p.store.CurrentObject, a);
  EXPECT_EQ(slots.CurrentFrame, 4);
  EXPECT_EQ(d.CurrentArrDigiSlot, 100);
  float ox = 0, oy = 0, cx = 0, cy = 0;
  digitizer::TabletFrameGeometry(p, 4, ox, oy, cx, cy);
  EXPECT_EQ(std::make_pair(d.TabletFrameOffsetX, d.TabletFrameOffsetY), std::make_pair(ox, oy));
  command::ClearCommand(p);
  slots.SlotPiece[2][2] = 0;
  Press("FixGrd");
  run.Click(500, 0);
  EXPECT_EQ(p.store.CurrentObject, b) << "a piece no slot shows";
  EXPECT_EQ(d.CurrentArrDigiSlot, 0) << "marks none";
  EXPECT_EQ(slots.SlotPiece[4][100], p.store.ElemNumber[a]);
}

// The piece put on is drawn highlighted with its points marked, and the
// piece let go in its own colour.
TEST_F(GradeDataTest, SelPtPdgDrawsThePiecePutOnHighlightedWithItsPoints) {
  p.viewScale.BaseUnitsPerPixel = 1;  // both pieces in view
  geomutil::SetDrawingScale(p);
  Piece(1, 0, 0);
  const int16_t a = piece;
  Piece(1, 300, 0);
  Press("SelPtPdgChk");
  Press("FixGrd");
  run.Click(200, 0);
  ASSERT_EQ(p.store.CurrentObject, a);
  const platform::Canvas& c = p.os->drawing;
  const auto at = [&](float x, float y, int dx, int dy) {
    const platform::PixelPoint px = c.ToPixel(x, y);
    return c.PixelColour(px.x + dx, px.y + dy);
  };
  constexpr int32_t kWhite = 0xFFFFFF, kCyan = 0xFFFF00, kYellow = 0x00FFFF, kRed = 0x0000FF;
  EXPECT_EQ(at(400, 100, 0, 0), kWhite) << "the piece let go";
  EXPECT_EQ(at(100, 100, 0, 0), kCyan) << "the piece put on";
  EXPECT_EQ(at(200, 100, 1, 1), kYellow) << "the cross of a control point";
  EXPECT_EQ(at(0, 0, -2, 1), kRed) << "the square of the first point";
}

// In the grade-point list the point is taken from the piece put on (a
// grade point's rule rows carry code 00 and the point's label).
TEST_F(GradeDataTest, SelPtPdgTakesTheGradePointOfThePiecePutOn) {
  Piece(1, 0, 0, {{200, 3}});
  const int16_t a = piece;
  Piece(1, 300, 0, {{300, 3}});
  Press("SelPtPdgChk");
  Press("FixGrd");
  d.GradePointLabelMode = digitizer::kListDigiGradePoints;
  run.Click(200, 3);
  EXPECT_EQ(p.store.CurrentObject, a);
  EXPECT_EQ(Row("X0001"), (V{0, 0, 0, 0, 0})) << "grade point 1, the one under the cursor";
}

TEST_F(GradeDataTest, CopyReleaseAndFixCommands) {
  Piece();
  const std::string code = Code();
  Rule(code + "02", {0, 1, 2, 3, 4}, {0, 0, 0, 0, 0});
  Rule(code + "03", {0, 5, 5, 5, 5}, {0, 7, 7, 7, 7});
  const std::vector<std::string> journal = run.Journal();
  // "UDGrd" of a source whose Y rule is 0 stores what "SameGrd" stores.
  Press("UDGrd");
  run.Click(200, 0);
  run.Click(0, 0);
  EXPECT_EQ(Row("X" + code + "01"), (V{0, 1, 2, 3, 4}));
  EXPECT_EQ(Row("Y" + code + "01"), (V{0, 0, 0, 0, 0}));
  // "SameXGrd" onto a point without a rule: X the source's, Y zeros.
  Press("SameXGrd");
  run.Click(200, 100);
  run.Click(0, 100);
  EXPECT_EQ(Row("X" + code + "04"), (V{0, 5, 5, 5, 5}));
  EXPECT_EQ(Row("Y" + code + "04"), (V{0, 0, 0, 0, 0}));
  // "One to More" with "DiagonalGrd": every target gets the source turned once.
  Press("ContiCopy");
  Press("DiagonalGrd");
  run.Click(200, 100);
  run.Click(0, 0);
  run.Click(0, 100);
  EXPECT_EQ(Row("X" + code + "01"), (V{0, -5, -5, -5, -5}));
  EXPECT_EQ(Row("X" + code + "04"), (V{0, -5, -5, -5, -5}));
  EXPECT_EQ(Row("Y" + code + "04"), (V{0, -7, -7, -7, -7}));
  Press("ContiCopy");

  // "CalculFixPt" on point 3: every rule of the piece gives up its steps;
  // a code that only carries the piece code in its name is no rule.
  auto& table = p.sizeTable;
  const auto other = ++table.CodeCount;
  grading::SetSizeOrCodeName(p, 0, other, "N" + code + "9");
  for (int16_t s = 1; s <= 5; ++s) table.Value(other, s) = s;
  const std::vector<std::string> before = Codes();
  Press("CalculFixPt");
  run.Click(200, 100);
  EXPECT_EQ(Row("X" + code + "03"), (V{0, 0, 0, 0, 0}));
  EXPECT_EQ(Row("X" + code + "02"), (V{0, -4, -3, -2, -1}));
  EXPECT_EQ(Row("Y" + code + "02"), (V{0, -7, -7, -7, -7}));
  EXPECT_EQ(Row("A"), (V{10, 20, 30, 40, 50})) << "another code keeps its values";
  EXPECT_EQ(Row("N" + code + "9"), (V{1, 2, 3, 4, 5}));
  EXPECT_EQ(Codes(), before);

  // "ReleaseGrd": the rows go, the deltas and note show it released.
  Press("ReleaseGrd");
  run.Click(200, 0);
  EXPECT_TRUE(Row("X" + code + "02").empty());
  EXPECT_EQ(d.GradeRuleRow, -1);
  EXPECT_EQ(d.GradeDeltaX[3], 0);
  EXPECT_EQ(ui::FindForm(t.ui, "ModGrdData")->Get("nbLab").caption, "The grade rules of the point are released");
  // Releasing a point without a rule leaves the table as it was.
  const std::vector<std::string> kept = Codes();
  run.Click(200, 0);
  EXPECT_EQ(Codes(), kept);
  // "FixGrd": zero steps in every size.
  Press("FixGrd");
  run.Click(200, 0);
  EXPECT_EQ(Row("X" + code + "02"), (V{0, 0, 0, 0, 0}));
  // "GrdDaTp" 1: later rules of notches are named "x" and "y".
  command::ClearCommand(p);
  run.Define("Dgt_GrdDaTp", {{command::kStepValue}});
  run.Type("1");
  EXPECT_EQ(d.GradePointLabelMode, 1);
  EXPECT_EQ(run.Journal(), journal) << "grade data lives in the size table: nothing journaled";
}

TEST_F(GradeDataTest, ANotchHalfGivesItsPartnerTheSameSteps) {
  Piece();
  // Marks: a curve point (kind 5) at (100,0), a plain one, its partner (kind 7).
  d.DigiMarkList = {{100, 0, 5}, {100, 0, 1}, {100, 0, 7}, {100, 0, 8}};
  d.GradePointLabelMode = 1;
  d.GradeDeltaX = {};
  d.GradeDeltaX[2] = 1;
  d.GradeDeltaY = {};
  digitizer::StorePointGradeData(p, 1, false);
  const std::string code = Code();
  EXPECT_EQ(Row("x" + code + "01"), (V{0, 1, 0, 0, 0}));
  EXPECT_TRUE(Row("x" + code + "02").empty()) << "kind 1 is no partner";
  EXPECT_EQ(Row("x" + code + "03"), (V{0, 1, 0, 0, 0})) << "the first later half only";
  EXPECT_TRUE(Row("x" + code + "04").empty());
  digitizer::ReleasePointGradeData(p, 1);
  EXPECT_TRUE(Row("x" + code + "01").empty());
  EXPECT_TRUE(Row("x" + code + "03").empty());
  // A half without a partner at the very same place: only it.
  d.DigiMarkList = {{100, 0, 6}, {100.5f, 0, 7}};
  digitizer::StorePointGradeData(p, 1, false);
  EXPECT_FALSE(Row("x" + code + "01").empty());
  EXPECT_TRUE(Row("x" + code + "02").empty());
}

// Each graded copy is the piece as the layer gives it in that size, the
// later copies too: every copy starts from the piece's own points, its
// closing point as well, with the first and third points graded and the
// fourth following them.
TEST_F(GradeDataTest, EachGradedCopyIsThePieceInItsSize) {
  Piece();
  const std::string code = Code();
  Rule(code + "01", {0, 10, 10, 10, 10}, {0, 0, 0, 0, 0});
  Rule(code + "03", {0, 10, 10, 10, 10}, {0, 5, 5, 5, 5});
  ASSERT_EQ(p.sizeTable.UsedSizeCount, 5);
  Press("GradePdg");
  std::vector<int16_t> fourth, first;
  digitizer::FindGradedCopyPoints(p, 4, 1, fourth, first);
  ASSERT_EQ(fourth.size(), 5u);
  std::vector<std::pair<float, float>> copies;
  for (int16_t e : fourth) copies.emplace_back(p.store.ElemX[e], p.store.ElemY[e]);
  const int16_t number = p.store.ElemNumber[piece];
  for (int16_t size = 1; size <= 5; ++size) {
    SCOPED_TRACE(size);
    p.sizeTable.CurrentSize = size;
    replay.Regenerate();
    const int16_t h = geomutil::FindObjectByNumber(p, number);
    ASSERT_NE(h, 0);
    const store::ElementStore& s = p.store;
    for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == store::ElemOutlineVertex && s.ElemNumber[e] == 4) {
        EXPECT_NEAR(s.ElemX[e], copies[static_cast<size_t>(size - 1)].first, 1e-3);
        EXPECT_NEAR(s.ElemY[e], copies[static_cast<size_t>(size - 1)].second, 1e-3);
        break;
      }
      ASSERT_NE(e, store::SectionEnd(s, h, 1)) << "no point 4";
    }
  }
}

// A piece with an inner line: each copy's line is the stored one moved by
// its rule to the copy's size, not to the sum of the sizes before it.
TEST_F(GradeDataTest, EachGradedCopyMovesTheInnerLineFromItsStoredPlace) {
  Piece();
  p.store.CurrentObject = piece;
  float start = 5, end = 6;
  ASSERT_NE(store::AddObjectVertexCarryingNumber(p, store::ElemSymbolVertex, 50, 50, start, 1), 0);
  ASSERT_NE(store::AddObjectVertexCarryingNumber(p, store::ElemSymbolVertex, 150, 50, end, 2), 0);
  Rule(Code() + "s2", {0, 10, 10, 10, 10}, {0, 5, 5, 5, 5}, "xy");
  Press("GradePdg");
  std::vector<std::pair<float, float>> ends;
  const store::ElementStore& s = p.store;
  const auto& L = p.layers;
  for (int16_t h = L.LayerObjectFirst[13]; h != 0; h = store::NextObjectHeader(s, h)) {
    std::pair<float, float> last{-1, -1};
    for (int16_t e = h; e != store::ObjectEnd(s, h);) {
      e = s.ElemNext[e];
      if (s.ElemType[e] == store::ElemSymbolVertex) last = {s.ElemX[e], s.ElemY[e]};
    }
    ends.push_back(last);
    if (h == L.LayerObjectLast[13]) break;
  }
  EXPECT_EQ(ends, (std::vector<std::pair<float, float>>{{150, 50}, {160, 55}, {170, 60}, {180, 65}, {190, 70}}));
}

TEST_F(GradeDataTest, GradedCopiesOnLayer13AndTheGridEdit) {
  Piece();
  const std::string code = Code();
  Rule(code + "03", {0, 10, 10, 10, 10}, {0, 5, 5, 5, 5});
  // Three sizes in use: three copies, in list order, the size kept.
  ASSERT_NO_FATAL_FAILURE(UseSizesOneThreeAndFive());
  Press("GradePdg");
  EXPECT_EQ(p.sizeTable.CurrentSize, 1);
  EXPECT_EQ(d.GradedCopyPiece, piece);
  EXPECT_EQ(p.store.CurrentObject, piece);
  std::vector<int16_t> a, b;
  digitizer::FindGradedCopyPoints(p, 3, 1, a, b);
  ASSERT_EQ(a.size(), 3u);
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(p.store.ElemX[a[0]], 200);
  EXPECT_EQ(p.store.ElemX[a[1]], 220) << "size 3";
  EXPECT_EQ(p.store.ElemY[a[2]], 100 + 20) << "size 5";
  EXPECT_EQ(p.store.ElemX[b[2]], 0);

  // "ModGrdDa" on point 3: the grid shows the steps measured on the copies
  // (sizes not in use from the rule), and OK stores what the grid holds.
  Press("ModGrdDa");
  run.Click(200, 100);
  EXPECT_EQ(d.GradeDeltaX[2], 10);
  EXPECT_EQ(d.GradeDeltaX[4], 10);
  EXPECT_EQ(d.GradeDeltaY[5], 5);
  ui::Form& grid = *ui::FindForm(t.ui, "ModGrdData");
  ui::Control& g = grid.Get("Grid1");
  // The grid's edit: an empty text on row 1 is 0, on a later row the cell above.
  ui::UserGridCell(t.ui, g, 1, 1);
  ui::UserMouse(t.ui, g, ui::MouseAction::Down, 1, 0, 5, 5);
  ASSERT_EQ(p.command.record.CommandName, "Gda_ChnGrdDa");
  run.Type("");
  EXPECT_EQ(g.grid.TextMatrix(1, 1), "0");
  run.Type("7");
  run.Type("");
  EXPECT_EQ(g.grid.TextMatrix(3, 1), "7");
  d.SecondEnterFlag = 1;
  run.Type("8");  // rows 4 and 5
  EXPECT_EQ(g.grid.TextMatrix(5, 1), "8");
  EXPECT_EQ(d.GradeGridCol, 2) << "the last row moves to the other column";
  EXPECT_EQ(d.GradeGridRow, 1);
  // The command line's arrow keys walk the grid while the entry runs, and
  // the next value goes to the cell they reached.
  ui::Control& kbd = ui::FindForm(t.ui, std::string(geomutil::kMainWindow))->Get("Kbd");
  for (int16_t key : {ui::vk::kDown, ui::vk::kDown, ui::vk::kLeft, ui::vk::kUp})
    EXPECT_NE(ui::UserKeyDown(t.ui, kbd, key, 0), key) << "the key moves the cell, not the caret";
  EXPECT_EQ(std::make_pair(g.grid.row, g.grid.col), std::make_pair(2, 1));
  EXPECT_EQ(std::make_pair(d.GradeGridRow, d.GradeGridCol), (std::pair<int16_t, int16_t>{2, 1}));
  EXPECT_EQ(p.command.record.CommandName, "Gda_ChnGrdDa");
  run.Type("6");
  EXPECT_EQ(g.grid.TextMatrix(2, 1), "6");
  ui::UserClick(t.ui, grid.Get("OkProperty"));
  EXPECT_EQ(Row("X" + code + "03"), (V{0, 6, 7, 8, 8}));
  EXPECT_EQ(Row("Y" + code + "03"), (V{0, 5, 5, 5, 5}));
  EXPECT_EQ(d.GradedCopyPiece, 0) << "the copies no longer match";
  // Away from the base size the layer keeps its size.
  p.sizeTable.CurrentSize = 3;
  Press("GradePdg");
  EXPECT_EQ(p.sizeTable.CurrentSize, 3);
}

// The first point of a piece away from the origin: its steps measured on
// the copies of the sizes in use agree with its rule in the others.
TEST_F(GradeDataTest, TheFirstPointAwayFromTheOriginMeasuresItsSteps) {
  Piece(1, 30, 40);
  Rule(Code() + "01", {0, 10, 10, 10, 10}, {0, 5, 5, 5, 5});
  ASSERT_NO_FATAL_FAILURE(UseSizesOneThreeAndFive());
  Press("GradePdg");
  Press("ModGrdDa");
  run.Click(30, 40);
  for (int16_t s = 2; s <= 5; ++s) {
    EXPECT_EQ(d.GradeDeltaX[s], 10) << s;
    EXPECT_EQ(d.GradeDeltaY[s], 5) << s;
  }
}

// A store that fills while the copies are made: the sizes left without a
// copy take their place from the rule, and the steps stay the rule's.
TEST_F(GradeDataTest, AStoreFillingWhileTheCopiesAreMadeKeepsTheRuleSteps) {
  Piece();
  Rule(Code() + "03", {0, 10, 10, 10, 10}, {0, 5, 5, 5, 5});
  p.store.FreeElementCount = store::kFreeCountFloor + 25;  // room for two copies of 10
  Press("ModGrdDa");
  run.Click(200, 100);
  p.store.FreeElementCount = store::kFreeCountAfterReset;
  std::vector<int16_t> a, b;
  digitizer::FindGradedCopyPoints(p, 3, 1, a, b);
  ASSERT_EQ(a.size(), 2u) << "two copies fitted";
  EXPECT_NE(std::count(messages.begin(), messages.end(), store::kMsgStoreFull), 0);
  for (int16_t s = 2; s <= 5; ++s) {
    EXPECT_EQ(d.GradeDeltaX[s], 10) << s;
    EXPECT_EQ(d.GradeDeltaY[s], 5) << s;
  }
}

TEST_F(GradeDataTest, StackedPositionsBecomeSteps) {
  Piece();
  p.sizeTable.SizeCount = 3;
  run.Define("Dgt_StackGrdDa", {{207}, {command::kStepPoint, "Snap Free"}}, 2);
  d.GradeEntrySize = 1;
  run.Click(200, 0);
  for (const auto& [x, y] : {std::pair{10.0f, 0.0f}, {12.0f, 1.0f}, {15.0f, 5.0f}}) run.Click(x, y);
  EXPECT_EQ(Row("X" + Code() + "02"), (V{0, 2, 3}));
  EXPECT_EQ(Row("Y" + Code() + "02"), (V{0, 1, 4}));
  EXPECT_EQ(d.GradeEntrySize, 1);
}

}  // namespace

namespace {

// Every piece code and point label is two characters, whatever the number.
TEST(GradeCodesTest, PieceCodesAndPointLabelsAreTwoCharacters) {
  const struct {
    int16_t n;
    const char* piece;
    const char* point;
  } kCases[] = {{0, "00", "00"},   {9, "09", "09"},   {10, "10", "10"},  {99, "99", "99"},
                {100, "A0", "100"}, {359, "Z9", "359"}, {360, "a0", "360"}};
  for (const auto& c : kCases) {
    EXPECT_EQ(tamsu::digitizer::FormatGradePieceCode(c.n), c.piece) << c.n;
    EXPECT_EQ(tamsu::digitizer::FormatGradePointNumber(c.n), c.point) << c.n;
  }
}

}  // namespace
