// A control point typed on the command line: picked where it lies, as a click
// there picks it, while what the earlier steps took stays theirs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/tests/square_piece_fixture.h"
#include "platform/ui_model.h"
#include "testing/command_driver.h"

namespace {

namespace ui = platform::ui;
using namespace tamsu::command;

struct TypedControlPointTest : commandtest::SquarePieceFixture {};

TEST_F(TypedControlPointTest, TheValueListTypedBeforeIsJournaledAsTyped) {
  run.Define("Dat_Test", {{kStepValueList}, {kStepControlPoint}});
  run.Type("10,20,30");
  ASSERT_EQ(p.command.record.CurrentStep, 2);
  ui::Control& kbd = *tamsu::geomutil::MainWindowControl(p, "Kbd");
  run.Type("50,50");  // no control point there: the line stays to be mended
  EXPECT_EQ(p.command.record.CurrentStep, 2);
  EXPECT_EQ(kbd.text, "50,50");
  run.Type("10,0");
  EXPECT_EQ(kbd.text, "") << "ready for the next entry";
  const std::vector<std::string> journal = run.Journal();
  ASSERT_GE(journal.size(), 3u);
  EXPECT_EQ(journal[journal.size() - 2].rfind("4,10,20,30,", 0), 0u) << journal[journal.size() - 2];
  EXPECT_EQ(journal.back().rfind("7,", 0), 0u) << journal.back() << ": the corner picked";
}

}  // namespace
