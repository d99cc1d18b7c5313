// The shared program fixture and the command driver: a command defined as a
// palette button defines it, answered by a click and a typed line, journals
// what the engine wrote; a refused line leaves the step where it was.
#include "testing/command_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "testing/program_fixture.h"

namespace {

using namespace tamsu::command;
using protamsu::testing::CommandDriver;

struct DriverTest : protamsu::testing::ProgramFixture {
  CommandDriver run{p};
  int executed = 0;

  void SetUp() override {
    ProgramFixture::SetUp();
    UseOwnTools();
    tamsu::store::ResetElementStore(p, 0);
    tamsu::command::SelectLayer(p, 8, 0);  // a fresh journaled layer
    static int* count;  // the plain executor counts into the running test
    count = &executed;
    RegisterExecutor(p, ExecutorId::RunDartCommand, [](tamsu::Program& q) {
      ++*count;
      q.command.record.CommandDone = 1;
    });
  }
  // The journal without the layer's opening lines.
  std::vector<std::string> Lines() const {
    std::vector<std::string> v = run.Journal();
    return v.size() > 7 ? std::vector<std::string>(v.begin() + 7, v.end()) : std::vector<std::string>{};
  }
};

TEST_F(DriverTest, AClickAndATypedValueRunAndJournalTheCommand) {
  EXPECT_EQ(run.Journal().size(), 7u) << "the opening lines of the layer";
  run.Define("Dat_Test", {{kStepPoint, "Snap Free"}, kStepValue});
  EXPECT_EQ(p.command.record.CommandFamily, "Pcs");
  run.Click(1.5f, 2);
  EXPECT_EQ(p.command.record.CurrentStep, 2);
  run.Type("10");
  EXPECT_EQ(executed, 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"0,\"Dat_Test\",2,0,1", "1,0,1.5,2,0,0,0,0,0", "3,10"}));
  EXPECT_TRUE(messages.empty());
}

TEST_F(DriverTest, ARefusedLineShowsItsMessageAndKeepsTheStep) {
  const struct {
    const char* line;
    const char* check;
    int16_t message;
  } kCases[] = {{"1+", "", 23}, {"-2", "> 0", 391}};
  for (const auto& c : kCases) {
    messages.clear();
    run.Define("Dat_Test", {{kStepValue, "", c.check}});
    run.Type(c.line);
    EXPECT_EQ(messages, std::vector<int16_t>{c.message}) << c.line;
    EXPECT_EQ(p.command.record.CurrentStep, 1) << c.line;
    EXPECT_EQ(executed, 0) << c.line;
  }
  EXPECT_TRUE(Lines().empty());
}

}  // namespace
