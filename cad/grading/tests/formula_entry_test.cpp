// New entries of the formula list by kind: the command's number and the
// step's text or value; the seam width formula numbered for the command
// its record comes before.
#include "cad/grading/formula_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/program.h"
#include "platform/ui_model.h"
#include "testing/program_fixture.h"

namespace tamsu::grading {
namespace {

namespace ui = platform::ui;

struct FormulaEntryTest : protamsu::testing::ProgramFixture {
  void SetUp() override {
    ProgramFixture::SetUp();
    p.layers.CurrentLayer = 8;
    p.layers.LayerCommandCount[8] = 4;
    auto& in = p.command.input;
    in.StepText[0] = "Waist/2";
    in.StepText[1] = "Chest/4+2";
    in.StepValue[1] = 24.5f;
    in.StepText[command::kMaxSteps - 1] = "Hip+1";
    p.seams.DefaultSeamFormula = "SA";
  }
};

TEST_F(FormulaEntryTest, EachKindAddsItsEntryOrNothing) {
  ui::Register(t.ui, "FormulaFrm", [](ui::Form& f) { f.Add(ui::Kind::ComboBox, "Formula"); });
  ui::Control& list = ui::Load(t.ui, "FormulaFrm").Get("Formula");
  const struct {
    int16_t kind, step;
  } kCalls[] = {{2, 2},  {3, 2},  {4, 2},  {10, 2}, {12, 2}, {-34, 0}, {5, 2},
                {2, 0},  {2, 13}, {-33, 0}, {2, 1}, {2, command::kMaxSteps}};
  for (const auto& c : kCalls) AddFormulaEntry(p, c.kind, c.step);
  const std::vector<std::string> expected = {"4:Chest/4+2", "4:24.5", "4:Chest/4+2", "4:Chest/4+2",
                                             "4:Chest/4+2", "5:SA",   "4:Waist/2",   "4:Hip+1"};
  EXPECT_EQ(p.formulas.FormulaEntries, expected);
  EXPECT_EQ(list.items, expected) << "the open window's list follows";
}

// Without windows (a batch replay) the list itself still grows.
TEST_F(FormulaEntryTest, WithoutWindowsOnlyTheListGrows) {
  auto* os = p.os;
  p.os = nullptr;
  AddFormulaEntry(p, 2, 2);
  p.os = os;
  EXPECT_EQ(p.formulas.FormulaEntries, std::vector<std::string>{"4:Chest/4+2"});
}

}  // namespace
}  // namespace tamsu::grading
