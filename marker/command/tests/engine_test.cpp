// The command engine: steps, prompts, repeat, end, and the refusals of the
// keyword and step-code tables.
#include <gtest/gtest.h>

#include "command_fixture.h"

namespace commandtest {
namespace {

using Engine = CommandFixture;

TEST_F(Engine, StepsAdvanceWithTheirPromptsAndTheCommandRunsAfterTheLast) {
  run->Define("TestCmd", {{kStepValue, "", 0, "", "Length"}, {kStepValue, "", 0, "", "Width"}});
  EXPECT_EQ(run->Prompt(), "1' Length");
  run->Type("5");
  EXPECT_EQ(run->Prompt(), "2' Width");
  EXPECT_EQ(runs, 0);
  run->Type("6");
  EXPECT_EQ(runs, 1);
  // Ended: step 1 of none, keyword and prompts gone.
  EXPECT_EQ(p.steps.StepCount, 0);
  EXPECT_EQ(p.steps.CurrentStep, 1);
  EXPECT_EQ(p.steps.MarkerCommandKeyword, "");
  EXPECT_EQ(p.steps.Prompt[1], "");
  EXPECT_EQ(run->Prompt(), "");
}

TEST_F(Engine, ARepeatStepTakesInputAgainUntilTheCommandIsEnded) {
  run->Define("TestCmd", {{kStepValue}, {kStepValue}}, 2);
  for (const char* v : {"1", "2", "3", "4"}) run->Type(v);
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(p.steps.CurrentStep, 2);
  EXPECT_FLOAT_EQ(p.steps.Value[2], 4);
  // The ExitCmmd menu ends it.
  platform::ui::Form& main = run->Window();
  main.FindMenu("ExitCommand")->Click(*main.FindMenu("ExitCommand"));
  EXPECT_EQ(p.steps.StepCount, 0);
  EXPECT_TRUE(messages.shown.empty());
  run->Type("5");
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(run->Kbd(), "5");  // the calculator's now
}

TEST_F(Engine, KeywordsAndStepCodesWithoutTheirRoutineRefuseNamingIt) {
  const struct {
    const char* keyword;
    int16_t code;
    const char* named;
  } kCases[] = {
      {"NoSuchCommand", 0, "NoSuchCommand"},
      {"HPGLAddText", 0, "exchange::MkExportHpglPieces"},
      {"TestCmd", 99, "step code 99"},
  };
  for (const auto& c : kCases) {
    messages.shown.clear();
    run->Define(c.keyword, {{kStepValue, "", c.code}});
    if (c.code == 0) run->Type("1");
    ASSERT_EQ(messages.Numbers(), std::vector<int16_t>{83}) << c.keyword;
    EXPECT_EQ(messages.shown[0].second, c.named);
  }
  EXPECT_EQ(runs, 0);
  // An owner's routine replaces its refusing row.
  SetMarkerKeyword(p, "HPGLAddText", [](marker::Program&) { ++runs; });
  messages.shown.clear();
  run->Define("HPGLAddText", {{kStepValue}});
  run->Type("1");
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Engine, CancelWithoutACommandDoesNothing) {
  const std::string before = run->Dump();
  CancelMarkerCommand(p);
  EXPECT_EQ(p.steps.CurrentStep, 0);  // never started: the start-up sets 1
  EXPECT_EQ(run->Dump(), before);
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace commandtest
