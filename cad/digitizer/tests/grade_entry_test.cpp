// Rule-table files read into a point's deltas, the rule-table dialog, the
// grade-data grid's views and cursor, and the grade-entry steps by method
// with their prompts from the installed words.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/digitizer/digitizer.h"
#include "cad/digitizer/rule_table.h"
#include "cad/shell/tests/shell_fixture.h"
#include "cad/words/form_words.h"

namespace {

using namespace tamsu;
namespace fs = std::filesystem;
namespace ui = platform::ui;

struct GradeEntryTest : shelltest::ShellFixture {
  digitizer::DigitizerState& d = p.digitizer;
  void SetUp() override {
    ShellFixture::SetUp();
    fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / "ePdg.Mnu", Host("DazEdev/Menu/ePdg.Mnu"));
    StartWithWords();
  }
  void Sizes(std::vector<std::string> names, int16_t current) {
    auto& t = p.sizeTable;
    t.SizeNames = std::move(names);
    t.SizeCount = static_cast<int16_t>(t.SizeNames.size());
    t.CurrentSize = t.BaseSize = current;
  }
  // A rule-table file of n sizes whose codes hold value c * 100 + s in size
  // s, ten values a line.
  std::string RuleFile(int n, const std::vector<std::string>& codes, int headCodes = -1) {
    std::string f = "1\r\n" + std::to_string(n) + ",1," + std::to_string(headCodes < 0 ? codes.size() : headCodes) +
                    ",0,10,0,0\r\n";
    for (int s = 1; s <= n; ++s) f += "\"S" + std::to_string(s) + "\"\r\n";
    for (size_t c = 0; c < codes.size(); ++c) {
      f += "\"" + codes[c] + "\"\r\n";
      for (int s = 1; s <= n; ++s)
        f += std::to_string((c + 1) * 100 + static_cast<size_t>(s)) + (s % 10 == 0 || s == n ? "\r\n" : ",");
    }
    return f;
  }
  std::vector<float> X(int n) { return std::vector<float>(d.GradeDeltaX.begin() + 1, d.GradeDeltaX.begin() + 1 + n); }
  std::vector<float> Y(int n) { return std::vector<float>(d.GradeDeltaY.begin() + 1, d.GradeDeltaY.begin() + 1 + n); }
};

TEST_F(GradeEntryTest, ARuleIsReadFromItsFileByItsLabel) {
  Sizes({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}, 1);
  // 12 sizes: two value lines a code; X0503's rows upper case, asked as x0503.
  Put("Rules.Siz", RuleFile(12, {"X0101", "Y0101", "X0503", "W0503", "Y0503"}));
  d.RuleTableFileName = "C:\\ProTamsu\\Rules.Siz";
  EXPECT_TRUE(digitizer::ReadGradeRuleFromFile(p, "x0503"));
  EXPECT_EQ(X(12)[0], 301.0f);
  EXPECT_EQ(X(12)[11], 312.0f);
  EXPECT_EQ(Y(12)[11], 512.0f) << "W0503 is no axis: passed over";

  // 5 sizes in the file, 8 in memory: sizes 6 to 8 are 0.
  Sizes({"1", "2", "3", "4", "5", "6", "7", "8"}, 1);
  d.GradeDeltaX.fill(7);
  Put("Five.Siz", RuleFile(5, {"X0503", "Y0503"}));
  d.RuleTableFileName = "C:\\ProTamsu\\Five.Siz";
  EXPECT_TRUE(digitizer::ReadGradeRuleFromFile(p, "X0503"));
  EXPECT_EQ(X(8), (std::vector<float>{101, 102, 103, 104, 105, 0, 0, 0}));
  EXPECT_EQ(Y(8), (std::vector<float>{201, 202, 203, 204, 205, 0, 0, 0}));

  // Only the main table's codes: an extra table after them is no rule.
  Put("Extra.Siz", RuleFile(5, {"X0503", "Y0503", "X0503"}, 2));
  d.RuleTableFileName = "C:\\ProTamsu\\Extra.Siz";
  EXPECT_TRUE(digitizer::ReadGradeRuleFromFile(p, "X0503"));
  EXPECT_EQ(X(1)[0], 101.0f);
  EXPECT_TRUE(messages.empty());
}

TEST_F(GradeEntryTest, AFileThatCannotBeReadShows111AndKeepsTheDeltas) {
  Sizes({"S", "M", "L"}, 1);
  std::string big = RuleFile(226, {"X0503"});
  const struct {
    const char* what;
    std::string bytes;
  } kCases[] = {
      {"missing", ""},
      {"broken head", "nonsense\r\n"},
      {"a code cut short", RuleFile(3, {"X0503"}).substr(0, 40)},
      {"more than 225 sizes", big},
  };
  p.messages.Recorder = &messageRecorder;
  for (const auto& c : kCases) {
    messages.clear();
    d.GradeDeltaX.fill(7);
    const bool missing = c.bytes.empty();
    if (!missing) Put("Bad.Siz", c.bytes);
    d.RuleTableFileName = std::string("C:\\ProTamsu\\") + (missing ? "Gone.Siz" : "Bad.Siz");
    EXPECT_FALSE(digitizer::ReadGradeRuleFromFile(p, "X0503")) << c.what;
    EXPECT_EQ(messages, (std::vector<int16_t>{111})) << c.what;
    EXPECT_EQ(d.GradeDeltaX[2], 7.0f) << c.what;
  }
  // No file chosen: nothing happens.
  d.RuleTableFileName.clear();
  messages.clear();
  EXPECT_TRUE(digitizer::ReadGradeRuleFromFile(p, "X0503"));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(d.GradeDeltaX[2], 7.0f);
}

TEST_F(GradeEntryTest, TheDialogOffersTheLastFileOrTheSizeFolder) {
  Put("Rules.Siz", RuleFile(2, {"X0101", "Y0101", "X0102"}));
  p.settings.SizeFolder = "C:\\ProTamsu\\Sizes\\";
  const auto lastDialog = [&] {
    for (auto it = t.windows.log.rbegin(); it != t.windows.log.rend(); ++it)
      if (it->kind == "file") return it->file;
    return platform::ui::FileDialogRequest{};
  };
  t.windows.ExpectFile("C:\\ProTamsu\\Rules.Siz");
  digitizer::OpenRuleTableFile(p);
  EXPECT_EQ(lastDialog().initDir, "C:\\ProTamsu\\Sizes\\") << "no file yet: the size folder";
  EXPECT_EQ(lastDialog().fileName, "");
  EXPECT_EQ(d.RuleTableFileName, "C:\\ProTamsu\\Rules.Siz");
  EXPECT_EQ(d.RuleNameCount, 2);
  // A cancelled dialog keeps the file chosen before, which it offered.
  t.windows.ExpectFileCancel();
  digitizer::OpenRuleTableFile(p);
  EXPECT_EQ(lastDialog().initDir, "C:\\ProTamsu\\");
  EXPECT_EQ(lastDialog().fileName, "Rules.Siz");
  EXPECT_EQ(d.RuleTableFileName, "C:\\ProTamsu\\Rules.Siz");
  EXPECT_EQ(t.windows.Unanswered(), 0u);
}

// The rules are counted by their point: an X and a Y row of one point are
// one rule, points of pieces that differ in any digit two. A file that ends
// before the codes its head counts says so.
TEST_F(GradeEntryTest, TheRulesOfAFileAreCountedByTheirPoint) {
  Put("Count.Siz", RuleFile(2, {"X0101", "Y0101", "X1101", "Y1101", "X0102"}));
  d.RuleTableFileName = "C:\\ProTamsu\\Count.Siz";
  d.RuleNameCount = 0;
  digitizer::CountRuleFilePoints(p);
  EXPECT_EQ(d.RuleNameCount, 3);
  EXPECT_EQ(digitizer::ReadRuleNames("C:\\ProTamsu\\Count.Siz"),
            (std::vector<std::string>{"X0101", "X1101", "X0102"}));
  Put("Short.Siz", RuleFile(2, {"X0101"}, 3));
  p.messages.Recorder = &messageRecorder;
  messages.clear();
  t.windows.ExpectFile("C:\\ProTamsu\\Short.Siz");
  digitizer::OpenRuleTableFile(p);
  ASSERT_EQ(messages, (std::vector<int16_t>{333}));
  EXPECT_NE(messageTexts.back().find("the file ends before its codes"), std::string::npos) << messageTexts.back();
  EXPECT_EQ(d.RuleTableFileName, "C:\\ProTamsu\\Count.Siz") << "the file before stays";
}

TEST_F(GradeEntryTest, TheGridShowsTheEntryAndTheRuleForModification) {
  Sizes({"S", "M", "L", "XL", "XXL"}, 3);
  for (int s = 1; s <= 5; ++s)
    d.GradeDeltaX[static_cast<size_t>(s)] = static_cast<float>(s - 1), d.GradeDeltaY[static_cast<size_t>(s)] = 10.0f * (s - 1);
  d.GradeInputIncrement = 1;
  // The drawing area under the menus and two toolbars, right of the command area.
  p.shell.metrics.DrawAreaLeftOffset = 3060;
  p.shell.metrics.DrawAreaTopOffset = 1845;
  digitizer::ShowGradeDataGrid(p, 0);
  ui::Form* f = ui::FindForm(t.ui, "ModGrdData");
  ASSERT_NE(f, nullptr);
  const ui::Grid& g = f->Get("Grid1").grid;
  // At the drawing area's top left corner, clear of the menus and toolbars.
  EXPECT_EQ(f->left, Main().left + 3060);
  EXPECT_EQ(f->top, Main().top + 1845);
  EXPECT_EQ(g.TextMatrix(0, 0), "");
  EXPECT_EQ(g.TextMatrix(0, 1), "X");
  EXPECT_EQ(g.TextMatrix(0, 2), "Y");
  EXPECT_EQ(g.TextMatrix(1, 0), "S-L");
  EXPECT_EQ(g.TextMatrix(5, 0), "XXL-L");
  EXPECT_EQ(g.TextMatrix(1, 1), "-3") << "steps shown as offsets about L";
  EXPECT_EQ(g.TextMatrix(5, 1), "7");
  EXPECT_EQ(g.TextMatrix(1, 2), "-30");
  EXPECT_EQ(g.TextMatrix(5, 2), "70");
  EXPECT_FALSE(f->Get("OkProperty").visible);
  EXPECT_EQ(f->caption, "Modify Grading Data");
  EXPECT_EQ(g.scrollBars, 0);

  d.GradeInputIncrement = 0;
  d.GradePieceCode = "05", d.GradePointPart = "03";
  p.store.CurrentObject = 1;
  d.GradeRuleRow = -1;
  d.GradeGridRow = 2, d.GradeGridCol = 0;
  digitizer::ShowGradeDataGrid(p, 1);
  EXPECT_EQ(g.TextMatrix(1, 0), "");
  EXPECT_EQ(g.TextMatrix(2, 0), "M-S");
  EXPECT_TRUE(f->Get("OkProperty").visible);
  EXPECT_EQ(f->Get("PcsNoLab").caption, "05");
  EXPECT_EQ(f->Get("PtNoLab").caption, "03");
  EXPECT_EQ(f->Get("nbLab").caption, "The grade rules of the point are released");
  EXPECT_EQ(f->Get("OkProperty").caption, "OK");
  EXPECT_EQ(f->height, 6 * 285 + 1290);
  // The cursor covers both value cells of its row.
  EXPECT_EQ(g.row, 2);
  EXPECT_EQ(g.col, 1);
  EXPECT_EQ(g.selRow, 2);
  EXPECT_EQ(g.selCol, 2);
  p.store.CurrentObject = 0;

  // 25 sizes: 21 rows seen and a vertical scroll bar.
  std::vector<std::string> many;
  for (int s = 1; s <= 25; ++s) many.push_back("S" + std::to_string(s));
  Sizes(many, 1);
  f->Get("Grid1").grid.leftCol = 2;  // scrolled by an earlier view
  digitizer::ShowGradeDataGrid(p, 2);
  EXPECT_EQ(g.leftCol, 1) << "the view starts at its first value column";
  EXPECT_EQ(g.rows, 26);
  EXPECT_EQ(g.scrollBars, 2);
  EXPECT_EQ(f->Get("Grid1").height, (21 * 19 + 3) * 15);
  EXPECT_EQ(f->caption, "(L) - (S)");
}

TEST_F(GradeEntryTest, EntryStepsByMethodWithTheSizePair) {
  Sizes({"S", "M", "L", "XL", "XXL"}, 3);
  const struct {
    int16_t method, increment;
    int16_t steps, repeat, firstRow;
    std::vector<std::string> prompts;  // steps 2 on
    std::vector<int> values;           // the steps that take a typed value, each starting empty
    std::vector<int> notSame;          // the steps whose pick may not repeat the one before
  } kCases[] = {
      {0, 1, 3, 2, 1, {"X grade of the size pair (S-L)", "Y grade of the size pair (S-L)"}, {2, 3}, {}},
      {0, 0, 3, 2, 2, {"X grade of the size pair (M-S)", "Y grade of the size pair (M-S)"}, {2, 3}, {}},
      {1, 0, 3, 2, 2, {"Direction angle (degrees from the X axis)", "Length along the direction (M-S)"}, {2, 3}, {}},
      {2, 0, 5, 4, 2,
       {"Pick the first point of the direction", "Pick the second point of the direction",
        "Grade along the direction (M-S)", "Grade across the direction (M-S)"},
       {4, 5},
       {3}},
      {3, 0, 4, 3, 2,
       {"Pick the control point the grade follows", "X grade relative to that point (M-S)",
        "Y grade relative to that point (M-S)"},
       {3, 4},
       {2}},
      {4, 0, 6, 5, 2,
       {"Pick the control point the grade follows", "Pick the first point of the direction",
        "Pick the second point of the direction", "Grade along the direction, relative (M-S)",
        "Grade across the direction, relative (M-S)"},
       {5, 6},
       {2, 4}},
      {5, 0, 2, 1, 2, {"Pick a notch"}, {}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.method);
    command::ClearCommand(p);
    auto& r = p.command.record;
    r.CommandName = "Gda_SetGrdDa";
    r.StepCount = 1;
    r.StepKinds[0] = 207;
    r.StepPrompts[0] = "Pick";
    d.GradeMethod = c.method;
    d.GradeInputIncrement = c.increment;
    d.GradePointLabelMode = 1;
    auto& in = p.command.input;
    in.StepValue.fill(9);  // as an earlier command left them
    in.StepText.fill("9");
    digitizer::BuildGradeEntrySteps(p, 0);
    EXPECT_EQ(r.StepCount, c.steps);
    EXPECT_EQ(r.RepeatStep, c.repeat);
    EXPECT_EQ(d.GradeGridRow, c.firstRow);
    // The grid is loaded unseen, its cursor on the first size pair.
    ui::Form* grid = ui::FindForm(t.ui, "ModGrdData");
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->visible);
    EXPECT_EQ(grid->Get("Grid1").grid.row, c.firstRow);
    EXPECT_EQ(r.StepOps[1], c.method == 5 ? -97 : -98) << "step 2 takes the rule's point, or the grade value";
    for (size_t k = 0; k < c.prompts.size(); ++k) EXPECT_EQ(r.StepPrompts[k + 1], c.prompts[k]) << k;
    const auto has = [](const std::vector<int>& steps, int step) {
      return std::find(steps.begin(), steps.end(), step) != steps.end();
    };
    for (int step = 2; step <= c.steps; ++step) {
      const auto k = static_cast<size_t>(step - 1);
      EXPECT_EQ(r.StepKinds[k] == command::kStepValue, has(c.values, step)) << step;
      if (has(c.values, step)) {
        EXPECT_EQ(in.StepValue[k], 0) << step;
        EXPECT_EQ(in.StepText[k], "") << step;
      }
      EXPECT_EQ(r.StepChecks[k] == "Not Same Prev. Sel.", has(c.notSame, step)) << step;
    }
  }
  auto& r = p.command.record;
  EXPECT_EQ(r.StepKinds[0], command::kStepString) << "the rule's name first";
  EXPECT_EQ(r.StepPrompts[0], "Type or choose the name of the rule");
  EXPECT_EQ(r.StepOps[0], -96);
  // With one size nothing starts.
  command::ClearCommand(p);
  Sizes({"S"}, 1);
  digitizer::BuildGradeEntrySteps(p, 0);
  EXPECT_EQ(p.command.record.StepCount, 0);
  // The grade-point prompt by element type; types 5 and 6 leave it.
  for (int16_t mode : {int16_t{0}, int16_t{2}, int16_t{5}}) {
    r.StepPrompts[2] = "kept";
    d.GradePointLabelMode = mode;
    digitizer::SetGradePointPrompt(p, 3);
    EXPECT_EQ(r.StepPrompts[2], mode == 0 ? "Pick a control point" : mode == 2 ? "Pick a reference point" : "kept");
  }
  // Items 100 and 113 name no step: nothing changes.
  d.GradePointLabelMode = 0;
  for (int16_t item : {int16_t{100}, int16_t{113}}) {
    words::LoadDigitizeFormWords(p, 1, item);
    EXPECT_EQ(r.StepPrompts[2], "kept") << item;
  }
  d.UnwGradeList.Count = 2;
  d.UnwGradeList.Entries[1].Operation = 9;
  digitizer::ClearUnderwearProcessList(p);
  EXPECT_EQ(d.UnwGradeList.Count, 0);
  EXPECT_EQ(d.UnwGradeList.Entries[1].Operation, 0);
}

}  // namespace
