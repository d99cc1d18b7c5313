// The grade-data entry operations: which aids each shows under which grade
// method and rule table, driven by a test command of the grade-data entry's
// two steps.
#include "cad/pieces/grade_entry_ops.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/pieces/pieces.h"
#include "cad/program.h"
#include "cad/words/messages.h"
#include "platform/ui_model.h"
#include "testing/command_driver.h"
#include "testing/program_fixture.h"

namespace {

using namespace tamsu;
using command::kStepString;

std::vector<int16_t> helpers;  // the input aids asked for, by kind

struct GradeEntryTest : protamsu::testing::ProgramFixture {
  protamsu::testing::CommandDriver run{p};
  void SetUp() override {
    ProgramFixture::SetUp();
    helpers.clear();
    pieces::RegisterEngineCalls(p);
    p.pieces.InputHelper = [](Program&, int16_t kind) { helpers.push_back(kind); };
  }
  void Rules(int16_t method, std::string file, int16_t count) {
    p.digitizer.GradeMethod = method;
    p.digitizer.RuleTableFileName = std::move(file);
    p.digitizer.RuleNameCount = count;
  }
  // The start of a digitized-piece command opens the ArrDigi window, which
  // this program has no design of: that refusal is the workspace's.
  void ExpectNoMessageOfItsOwn() {
    for (const std::string& m : messageTexts) EXPECT_EQ(m, "ArrDigi");
    messages.clear();
    messageTexts.clear();
  }
  // The grade-data entry as its palette defines it for the method: the rule
  // (or point) label, then the values.
  void Start() {
    const bool rules = p.digitizer.GradeMethod == pieces::kGradeMethodRuleTable;
    run.Define("Gda_SetGrdDa", {{kStepString, "", "", int16_t(rules ? -96 : 0)},
                                {kStepString, "", "", int16_t(rules ? -97 : -98)}});
  }
};

TEST_F(GradeEntryTest, EachMethodShowsItsOwnAids) {
  const std::string file = "C:\\Rules\\Shirt.Siz";
  const struct {
    const char* what;
    int16_t method;
    std::string file;
    int16_t count;
    std::vector<int16_t> atStep1, atStep2;  // helper kinds asked for
    std::vector<int16_t> shown;             // the messages: 135 for the grid this program has no design of
  } kCases[] = {
      {"X,Y: grid and calculator at step 2", 0, "", 0, {}, {4}, {135}},
      {"a method below Rule Table", 4, file, 3, {}, {4}, {135}},
      {"Rule Table: names, then the rule; a file that is gone shows 111 and no grid", 5, file, 3, {3}, {}, {111}},
      {"Rule Table without a file", 5, "", 3, {}, {}, {}},
      {"Rule Table without rules", 5, file, 0, {}, {}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    SetUp();
    messages.clear();
    messageTexts.clear();
    Rules(c.method, c.file, c.count);
    Start();
    EXPECT_EQ(helpers, c.atStep1);
    ExpectNoMessageOfItsOwn();
    helpers.clear();
    run.Type("X-Front");
    ASSERT_EQ(p.command.record.CurrentStep, 2);
    EXPECT_EQ(p.command.input.StepText[0], "X-Front");
    EXPECT_EQ(helpers, c.atStep2);
    EXPECT_EQ(messages, c.shown);
    command::ClearCommand(p);
  }
}

TEST_F(GradeEntryTest, TheGridStepUnderRuleTableAndTheRuleStepsUnderXYDoNothing) {
  // -98 under "Rule Table", -96 and -97 under "X,Y" with a rule file ready.
  for (const int16_t method : {int16_t{5}, int16_t{0}}) {
    Rules(method, "C:\\Rules\\Shirt.Siz", 3);
    const int16_t codes[2] = {method == 5 ? int16_t{-98} : int16_t{-96}, method == 5 ? int16_t{-98} : int16_t{-97}};
    run.Define("Gda_SetGrdDa", {{kStepString, "", "", codes[0]}, {kStepString, "", "", codes[1]}});
    ExpectNoMessageOfItsOwn();
    run.Type("X-Front");
    EXPECT_EQ(p.command.record.CurrentStep, 2);
    EXPECT_TRUE(helpers.empty()) << method;
    EXPECT_TRUE(messages.empty()) << method;
    command::ClearCommand(p);
  }
}

TEST_F(GradeEntryTest, TheEntryGridHasOkAndCancelAndTheRuleShownHasNone) {
  // The grid window in the parts its two views differ in.
  platform::ui::Register(t.ui, "ModGrdData", [](platform::ui::Form& f) {
    f.Add(platform::ui::Kind::Grid, "Grid1");
    f.Add(platform::ui::Kind::CommandButton, "OkProperty");
    f.Add(platform::ui::Kind::CommandButton, "CancelProperty");
  });
  tempDrive.Put(drive / "ProTamsu" / "Shirt.Siz", "1\r\n1,1,1,0,10,0,0\r\n\"S\"\r\n\"X-Front\"\r\n101\r\n");
  const struct {
    const char* what;
    int16_t method;
    bool buttons;
    float shownX;  // the X grade of the size as the grid holds it
  } kCases[] = {
      {"X,Y: the values are entered in the grid", 0, true, 0},
      {"Rule Table: the rule typed at step 1 is only shown", 5, false, 101},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Rules(c.method, "C:\\ProTamsu\\Shirt.Siz", 1);
    Start();
    run.Type("X-Front");
    ASSERT_EQ(p.command.record.CurrentStep, 2);
    platform::ui::Form* grid = platform::ui::FindForm(t.ui, "ModGrdData");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Get("OkProperty").visible, c.buttons);
    EXPECT_EQ(grid->Get("CancelProperty").visible, c.buttons);
    EXPECT_EQ(p.digitizer.GradeDeltaX[1], c.shownX);
    command::ClearCommand(p);
  }
}

TEST_F(GradeEntryTest, WithoutTheShellsAidsTheCalculatorRefusesByName) {
  p.pieces.InputHelper = nullptr;
  Rules(0, "", 0);
  Start();
  ExpectNoMessageOfItsOwn();
  run.Type("X-Front");
  EXPECT_EQ(messageTexts, (std::vector<std::string>{"ModGrdData", "shell::ShowInputHelper"}));
}

}  // namespace
