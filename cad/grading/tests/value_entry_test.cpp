// The value-entry window: laid out for one or two values, its grid filled
// once with the code names that are not grade-point codes.
#include "cad/grading/value_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "cad/program.h"
#include "platform/ui_model.h"
#include "testing/program_fixture.h"

namespace {

namespace ui = platform::ui;

struct ValueEntry : protamsu::testing::ProgramFixture {
  void Design() {
    ui::Register(t.ui, "EnterFrm", [](ui::Form& f) {
      for (int16_t k = 1; k <= 2; ++k) {
        f.Add(ui::Kind::TextBox, "EnterTxt", nullptr, k);
        f.Add(ui::Kind::Label, "OpMess", nullptr, k);
        f.Add(ui::Kind::PictureBox, "EnterImg", nullptr, k);
      }
      f.Add(ui::Kind::Grid, "Grid1");
    });
  }
};

TEST_F(ValueEntry, TwentyThreeNamesGiveThreeRowsAndTheGradePointCodesStayOut) {
  Design();
  auto& s = p.sizeTable;
  for (int k = 1; k <= 23; ++k) s.CodeNames.push_back("C" + std::to_string(k));
  s.CodeNames.push_back("x1234");  // a grade-point code
  s.CodeNames.push_back("Xy");     // short: a variable
  s.CodeCount = static_cast<int16_t>(s.CodeNames.size());
  p.command.record.StepPrompts[0] = "Length";
  p.command.record.StepPrompts[1] = "Angle";
  p.command.record.CurrentStep = 1;
  tamsu::grading::ShowValueEntryForm(p, 2);
  ui::Form* f = ui::FindForm(t.ui, "EnterFrm");
  ASSERT_TRUE(f && f->visible);
  const ui::Grid& g = f->Get("Grid1").grid;
  EXPECT_EQ(g.rows, 3);
  EXPECT_EQ(g.TextMatrix(2, 3), "Xy");
  EXPECT_EQ(g.TextMatrix(2, 4), "");
  EXPECT_EQ(f->height, 3 * 285 + 1755);
  EXPECT_EQ(f->Get("OpMess", 2).caption, "Angle");
  EXPECT_TRUE(f->Get("EnterTxt", 2).visible);
  // A further call only renews the prompts and empties the boxes.
  f->Get("EnterTxt", 1).text = "12";
  f->Get("Grid1").grid.SetTextMatrix(0, 0, "kept");
  tamsu::grading::ShowValueEntryForm(p, 1);
  EXPECT_EQ(f->Get("EnterTxt", 1).text, "");
  EXPECT_FALSE(f->Get("EnterTxt", 2).visible);
  EXPECT_EQ(f->Get("Grid1").grid.TextMatrix(0, 0), "kept");
  EXPECT_EQ(p.command.valueEntry.EntryBoxCount, 1);
}

// Ten names to a row: the rows follow the count, the first name stands in
// the first cell, a cell like every other (no header row or column); long
// names are listed unless they are grade-point codes of either axis and case.
TEST_F(ValueEntry, TheGridHoldsTenNamesARowFromTheFirstCell) {
  Design();
  const struct {
    int names;
    int rows;
  } kCases[] = {{0, 1}, {1, 1}, {10, 1}, {11, 2}, {20, 2}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.names);
    if (ui::Form* old = ui::FindForm(t.ui, "EnterFrm")) ui::Unload(t.ui, *old);
    p.command.valueEntry.ValueEntryShown = 0;
    auto& s = p.sizeTable;
    s.CodeNames = {"X0102", "y0102", "Y0103", "x0104"};  // grade-point codes stay out
    for (int k = 1; k <= c.names; ++k) s.CodeNames.push_back(k == 1 ? "Waist" : "C" + std::to_string(k));
    s.CodeCount = static_cast<int16_t>(s.CodeNames.size());
    tamsu::grading::ShowValueEntryForm(p, 1);
    ui::Form* f = ui::FindForm(t.ui, "EnterFrm");
    ASSERT_TRUE(f && f->visible);
    const ui::Grid& g = f->Get("Grid1").grid;
    EXPECT_EQ(g.rows, c.rows);
    EXPECT_EQ(g.fixedRows, 0);
    EXPECT_EQ(g.fixedCols, 0);
    EXPECT_EQ(g.TextMatrix(0, 0), c.names > 0 ? "Waist" : "");
    if (c.names > 1) EXPECT_EQ(g.TextMatrix((c.names - 1) / 10, (c.names - 1) % 10), "C" + std::to_string(c.names));
  }
}

// One value: its box and prompt alone, in the middle; two: both, the first
// at the top. The grid's type follows the words' language.
TEST_F(ValueEntry, OneOrTwoBoxesAreShownWhereTheyBelong) {
  Design();
  p.command.record.StepPrompts[0] = "Length";
  p.command.record.StepPrompts[1] = "Angle";
  p.command.record.CurrentStep = 1;
  for (const int16_t boxes : {int16_t{1}, int16_t{2}}) {
    SCOPED_TRACE(boxes);
    if (ui::Form* old = ui::FindForm(t.ui, "EnterFrm")) ui::Unload(t.ui, *old);
    p.command.valueEntry.ValueEntryShown = 0;
    p.settings.EnglishWords = boxes == 1;
    tamsu::grading::ShowValueEntryForm(p, boxes);
    ui::Form& f = *ui::FindForm(t.ui, "EnterFrm");
    const bool two = boxes == 2;
    for (const char* name : {"EnterImg", "OpMess", "EnterTxt"}) {
      EXPECT_TRUE(f.Get(name, 1).visible) << name;
      EXPECT_EQ(f.Get(name, 2).visible, two) << name;
    }
    EXPECT_EQ(f.Get("EnterTxt", 1).top, (two ? 22 : 45) * 15);
    EXPECT_EQ(f.Get("EnterImg", 1).top, (two ? 1 : 23) * 15);
    EXPECT_EQ(f.Get("OpMess", 1).caption, "Length");
    if (two) {
      EXPECT_EQ(f.Get("EnterImg", 2).top, 46 * 15);
      EXPECT_EQ(f.Get("OpMess", 2).top, 45 * 15);
    }
    EXPECT_EQ(f.Get("Grid1").fontSize, boxes == 1 ? 10 : 12);
  }
}

TEST_F(ValueEntry, WithoutTheWindowItRefusesVisibly) {
  tamsu::grading::ShowValueEntryForm(p, 1);
  EXPECT_EQ(ui::FindForm(t.ui, "EnterFrm"), nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messageTexts[0], "shell::EnterFrm");
}

}  // namespace
