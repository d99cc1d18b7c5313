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

TEST_F(ValueEntry, WithoutTheWindowItRefusesVisibly) {
  tamsu::grading::ShowValueEntryForm(p, 1);
  EXPECT_EQ(ui::FindForm(t.ui, "EnterFrm"), nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messageTexts[0], "shell::EnterFrm");
}

}  // namespace
