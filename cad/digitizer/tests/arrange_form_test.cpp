// The arrange palette ArrangeFrm in the started program: opened by its menu
// item and toolbar button in English and Chinese, showing its options
// without running their handlers, the commands its buttons start, the
// options it sets, and the conversion of all digitized pieces asked first.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/digitizer/digitizer.h"
#include "cad/shell/tests/shell_fixture.h"

namespace {

using namespace tamsu;
namespace fs = std::filesystem;
namespace ui = platform::ui;

struct ArrangeTest : shelltest::ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    for (const char* w : {"ePdg.Mnu", "cPdg.Mnu", "cMess.Mnu", "cTamsu.Mnu"})
      fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / w, Host("DazEdev/Menu/") / w);
    StartWithWords();
    command::SelectLayer(p, 8, 0);
  }
  ui::Form* Palette() { return ui::FindForm(t.ui, "ArrangeFrm"); }
  ui::Form& Open() {
    ui::UserMenu(t.ui, Main().Menu("ArraMnu"));
    ui::DeliverPending(t.ui);
    return *Palette();
  }
};

TEST_F(ArrangeTest, TheMenuItemAndTheToolbarButtonOpenItInItsLanguage) {
  ui::Form& f = Open();
  EXPECT_TRUE(f.visible);
  EXPECT_EQ(f.caption, "Arrange");
  EXPECT_EQ(f.Get("DigiCmmdArea").caption, "Set Cmmd Area");
  EXPECT_EQ(f.Get("GrdInputInc").caption, "Increment");
  EXPECT_EQ(f.Get("PdgAllAltPcs").caption, "Alter All");
  ui::Form* arr = ui::FindForm(t.ui, "ArrDigi");
  ASSERT_NE(arr, nullptr);
  EXPECT_TRUE(arr->visible) << "the tablet frames open with it";
  ui::Unload(t.ui, f);
  p.settings.EnglishWords = 0;
  ui::UserToolButton(t.ui, Main().Get("CmmdToolbar"), 19);
  ui::DeliverPending(t.ui);
  ui::Form* g = Palette();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->visible);
  EXPECT_EQ(g->caption, "\xB1\xC6\xA6\x43");  // "排列" in Big5
}

TEST_F(ArrangeTest, ActivationShowsTheOptionsAndStartsNothing) {
  auto& d = p.digitizer;
  d.GradeDisplayIncrement = -1, d.GradeInputIncrement = -1, d.GradeRatioMode = 1, d.GradeSourceOption = 2;
  d.DependSizeOption = 1;
  ui::Form& f = Open();
  // The window activated again while a command waits for its point.
  p.command.record.CommandName = "Pcs_CtrlPt";
  p.command.record.StepCount = 1;
  p.command.record.StepKinds[0] = command::kStepPoint;
  f.on.Activate(f);
  EXPECT_EQ(f.Get("GrdDspInc").value, 1);
  EXPECT_EQ(f.Get("GrdInputInc").value, 1);
  EXPECT_EQ(f.Get("GrdMthRatio").value, 1);
  EXPECT_EQ(f.Get("GrdDepRule").value, 1);
  EXPECT_EQ(f.Get("DepSize").value, 1);
  EXPECT_EQ(p.command.record.StepCount, 1) << "showing the options ends no command";

  // Clicking the options sets them; "Relative" ends the command that runs.
  ui::UserClick(t.ui, f.Get("GrdDspRel"));
  EXPECT_EQ(d.GradeDisplayIncrement, 0);
  EXPECT_EQ(p.command.record.StepCount, 0);
  ui::UserClick(t.ui, f.Get("GrdInputRel"));
  EXPECT_EQ(d.GradeInputIncrement, 0);
  ui::UserClick(t.ui, f.Get("GrdMthSimilar"));
  EXPECT_EQ(d.GradeRatioMode, 0);
  ui::UserClick(t.ui, f.Get("GrdDepPdg"));
  EXPECT_EQ(d.GradeSourceOption, 1);
  ui::UserClick(t.ui, f.Get("DepSize"));
  EXPECT_EQ(d.DependSizeOption, 0);
}

TEST_F(ArrangeTest, EachButtonStartsItsCommand) {
  ui::Form& f = Open();
  const struct {
    const char* control;
    const char* command;
    int16_t kind;
    const char* check;
    const char* prompt;
  } kRows[] = {
      {"SectionNo", "Arr_SectionNo", command::kStepValue, "> 0", "Type the section count of a curve"},
      {"ScnLab", "Arr_SectionNo", command::kStepValue, "> 0", "Type the section count of a curve"},
      {"PdgAltPcs", "Pdg_PdgAltPcs", 206, "", "Pick the digitized piece to turn into a piece"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.control);
    command::ClearCommand(p);
    ui::UserClick(t.ui, f.Get(row.control));
    const auto& r = p.command.record;
    EXPECT_EQ(r.CommandName, row.command);
    ASSERT_EQ(r.StepCount, 1);
    EXPECT_EQ(r.StepKinds[0], row.kind);
    EXPECT_EQ(r.StepChecks[0], row.check);
    EXPECT_EQ(r.StepPrompts[0], row.prompt);
    EXPECT_EQ(r.RepeatStep, 0);
  }
  // "Alter All" answered No starts nothing.
  command::ClearCommand(p);
  t.windows.ExpectMessage(ui::kAnswerNo);
  ui::UserClick(t.ui, f.Get("PdgAllAltPcs"));
  EXPECT_EQ(p.command.record.StepCount, 0);
}

}  // namespace
