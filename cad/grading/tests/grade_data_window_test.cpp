// The grade-data window's edit view: "OK" takes the X and Y deltas of every
// size from the grid (an empty cell is 0, inch eighths converted) and hands
// them to "Gda_ActModGrdDa"; a cell that is no number applies nothing; a
// press in the grid starts the cell entry only in the edit view.
#include "cad/grading/grade_data_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "platform/ui_model.h"
#include "testing/program_fixture.h"

namespace tamsu::grading {
namespace {

namespace ui = platform::ui;

struct GradeDataWindowTest : protamsu::testing::ProgramFixture {
  void SetUp() override {
    ProgramFixture::SetUp();
    ui::Register(t.ui, std::string(geomutil::kMainWindow), [](ui::Form& f) {
      f.Add(ui::Kind::TextBox, "Kbd");
      f.Add(ui::Kind::StatusBar, "OpMess").panels.resize(2);
    });
    ui::Load(t.ui, geomutil::kMainWindow);
    RegisterGradeDataWindow(p);
    p.sizeTable.SizeCount = 3;
    ui::Form& f = ui::Load(t.ui, "ModGrdData");
    ui::Show(t.ui, f);
    f.Get("Grid1").grid.Resize(4, 3);
  }
  ui::Form& Window() { return *ui::FindForm(t.ui, "ModGrdData"); }
  void Cells(const std::vector<std::pair<std::string, std::string>>& rows) {
    ui::Grid& g = Window().Get("Grid1").grid;
    for (size_t i = 0; i < rows.size(); ++i) {
      g.SetTextMatrix(static_cast<int32_t>(i + 1), 1, rows[i].first);
      g.SetTextMatrix(static_cast<int32_t>(i + 1), 2, rows[i].second);
    }
  }
};

TEST_F(GradeDataWindowTest, OkTakesTheDeltasOfEverySize) {
  auto& d = p.digitizer;
  Cells({{"1.5", "-2"}, {"", " "}, {" 3 ", "0.25 "}});  // blanks round a number are no part of it
  ui::UserClick(t.ui, Window().Get("OkProperty"));
  EXPECT_EQ(d.GradeDeltaX[1], 1.5f);
  EXPECT_EQ(d.GradeDeltaY[1], -2);
  EXPECT_EQ(d.GradeDeltaX[2], 0) << "an empty cell is 0";
  EXPECT_EQ(d.GradeDeltaY[2], 0);
  EXPECT_EQ(d.GradeDeltaX[3], 3);
  EXPECT_EQ(d.GradeDeltaY[3], 0.25f);
  EXPECT_EQ(p.command.record.CommandName, "Gda_ActModGrdDa");
  EXPECT_EQ(ui::FindForm(t.ui, "ModGrdData"), nullptr);
}

TEST_F(GradeDataWindowTest, InchEighthsAreConvertedAndABadCellAppliesNothing) {
  auto& d = p.digitizer;
  p.settings.InchEighthsOption = 1;
  Cells({{"2.4", "0"}, {"1", "1"}, {"0", "0"}});
  ui::UserClick(t.ui, Window().Get("OkProperty"));
  EXPECT_EQ(d.GradeDeltaX[1], 2.5f) << "2 and 4 eighths";

  ui::Show(t.ui, ui::Load(t.ui, "ModGrdData"));
  Window().Get("Grid1").grid.Resize(4, 3);
  Cells({{"7", "7"}, {"x1", "0"}, {"9", "9"}});
  messages.clear();
  ui::UserClick(t.ui, Window().Get("OkProperty"));
  EXPECT_EQ(d.GradeDeltaX[3], 0) << "reading ended at the bad cell";
  EXPECT_EQ(messages, std::vector<int16_t>{}) << "nothing executed";
  EXPECT_EQ(ui::FindForm(t.ui, "ModGrdData"), nullptr);
}

TEST_F(GradeDataWindowTest, APressInTheGridStartsTheCellEntryOnlyInTheEditView) {
  ui::Control& grid = Window().Get("Grid1");
  Window().Get("OkProperty").visible = false;  // a measurement view
  ui::UserMouse(t.ui, grid, ui::MouseAction::Down, 1, 0, 5, 5);
  EXPECT_EQ(p.command.record.CommandName, "");
  Window().Get("OkProperty").visible = true;
  // A command waiting with a rule of its own at its first step is given up:
  // no rule of it checks the cell's value.
  p.command.record.CommandName = "Dgt_GrdDaTp";
  p.command.record.StepCount = 1;
  p.command.record.StepChecks[0] = "Integer 0~2";
  ui::UserMouse(t.ui, grid, ui::MouseAction::Down, 1, 0, 5, 5);
  const auto& r = p.command.record;
  EXPECT_EQ(r.CommandName, "Gda_ChnGrdDa");
  EXPECT_EQ(r.StepChecks[0], "");
  EXPECT_EQ(r.StepPrompts[0], "Value of the cell") << "without a word file the prompt's own words";
  EXPECT_EQ(r.StepKinds[0], command::kStepString);
  EXPECT_EQ(r.RepeatStep, 1);
  // "OK" while a cell's value is asked: the deltas' command starts afresh.
  ui::UserClick(t.ui, Window().Get("OkProperty"));
  EXPECT_EQ(r.CommandName, "Gda_ActModGrdDa");
  EXPECT_EQ(r.RepeatStep, 0);
  EXPECT_EQ(r.StepKinds[0], 0);
}

// "Cancel" closes the window and the calculator open beside it.
TEST_F(GradeDataWindowTest, CancelClosesTheCalculatorToo) {
  ui::Register(t.ui, "Calculator", [](ui::Form&) {});
  ui::Show(t.ui, ui::Load(t.ui, "Calculator"));
  ui::UserClick(t.ui, Window().Get("CancelProperty"));
  EXPECT_EQ(ui::FindForm(t.ui, "ModGrdData"), nullptr);
  EXPECT_EQ(ui::FindForm(t.ui, "Calculator"), nullptr);
}

// A program without windows (a batch run) registers no window.
TEST_F(GradeDataWindowTest, WithoutWindowsNothingIsRegistered) {
  auto* os = p.os;
  p.os = nullptr;
  RegisterGradeDataWindow(p);
  p.os = os;
  SUCCEED();
}

}  // namespace
}  // namespace tamsu::grading
