// Typed values through Kbd: evaluation, check rules, lists, texts and
// answers, the quote question, and the keyboard box as a calculator.
#include <gtest/gtest.h>

#include "command_fixture.h"
#include "marker/command/typed_values.h"
#include "marker/shell/toolbars.h"

namespace commandtest {
namespace {

using TypedValues = CommandFixture;

TEST_F(TypedValues, ValueStepsEvaluateCheckAndStoreOrRefuse) {
  p.view.FabricUnitsPerPixel = 0.25f;
  const struct {
    const char* text;
    const char* rule;
    const char* mode;
    int16_t eighths;
    int16_t message;  // 0 accepted
    float value;
  } kCases[] = {
      {"", "> 0", "", 0, 21, 0},          {"", "", "", 0, 0, 0},
      {"(1+2)*3", "", "", 0, 0, 9},       {"-2^2", "", "", 0, 0, -4},
      {"8/2/2", "", "", 0, 0, 2},         {"10-2-3", "", "", 0, 0, 5},
      {"2^3^2", "", "", 0, 0, 64},        {"(2+3", "", "", 0, 0, 5},
      {"pi*2", "", "", 0, 0, 6.2831855f}, {"DOT*4", "", "", 0, 0, 1},
      {"2*-3", "", "", 0, 0, -6},         {"8/2^2", "", "", 0, 0, 2},
      // What is no expression is refused.
      {"2)+5", "", "", 0, 23, 0},         {"2pi", "", "", 0, 23, 0},
      {"3 4", "", "", 0, 23, 0},          {"2+", "", "", 0, 23, 0},
      {"1.2.3", "", "", 0, 23, 0},        {".", "", "", 0, 23, 0},
      {"5/0", "", "", 0, 23, 0},
      // Whole.eighths unless the step keeps decimals.
      {"3.4+1.4", "", "", 1, 0, 5},       {"3.4+1.4", "", "NoDcAv", 1, 0, 4.8f},
      // The rules.
      {"2", "Integer 1~3", "", 0, 0, 2},  {"2.5", "Integer 1~3", "", 0, 21, 0},
      {"4", "Integer 1~3", "", 0, 21, 0}, {"-1", ">= 0", "", 0, 21, 0},
      {"0", "<> 0", "", 0, 21, 0},        {"9", ">= 10", "", 0, 21, 0},
      {"1", "Integer 0~1", "", 0, 0, 1},  {"3", "Integer 0~2", "", 0, 21, 0},
      {"100", "Integer 1~100", "", 0, 0, 100}, {"0", "Integer > 0", "", 0, 21, 0},
      {"101", "Integer 1~100", "", 0, 21, 0},  {"0", "Integer 1~100", "", 0, 21, 0},
      {"32767", "Integer >= 0", "", 0, 0, 32767},
      // A whole number past the 16-bit range is no whole number of a rule.
      {"40000", "Integer > 0", "", 0, 21, 0}, {"-40000", "Integer >= 0", "", 0, 21, 0},
      {"40000", "> 0", "", 0, 0, 40000},
  };
  for (const auto& c : kCases) {
    p.shell.settings.MkInchEighthsFlag = c.eighths;
    run->Define("TestCmd", {{kStepValue, c.rule, 0, c.mode}, {kStepValue}});
    p.steps.Value[1] = -99;  // what a refusal must leave
    messages.shown.clear();
    run->Type(c.text);
    if (c.message == 0) {
      EXPECT_TRUE(messages.shown.empty()) << c.text << " " << c.rule;
      EXPECT_EQ(p.steps.CurrentStep, 2) << c.text << " " << c.rule;
      EXPECT_FLOAT_EQ(p.steps.Value[1], c.value) << c.text << " " << c.rule;
      EXPECT_EQ(run->Kbd(), "") << c.text;
    } else {
      EXPECT_EQ(messages.Numbers(), std::vector<int16_t>{c.message}) << c.text << " " << c.rule;
      EXPECT_EQ(p.steps.CurrentStep, 1) << c.text << " " << c.rule;
      EXPECT_FLOAT_EQ(p.steps.Value[1], -99) << c.text << " " << c.rule;
      EXPECT_EQ(run->Kbd(), c.text) << c.text;
    }
    EXPECT_EQ(p.view.MkEighthsDisplayOff, 0) << c.text;
  }
  EXPECT_EQ(runs, 0);
}

TEST_F(TypedValues, ListsTakeUpToSixEntriesAndAnEmptyEntryIsZero) {
  const struct {
    const char* text;
    std::vector<float> want;
  } kCases[] = {
      {"1, 2", {1, 0, 2}},
      {"1,2,3,4,5,6,7,8", {1, 2, 3, 4, 5, 6}},
      {"2*3 1+1", {6, 2}},
  };
  for (const auto& c : kCases) {
    run->Define("TestCmd", {{kStepList}});
    run->Type(c.text);
    ASSERT_EQ(seen.TypedCount, static_cast<int16_t>(c.want.size())) << c.text;
    for (size_t k = 0; k < c.want.size(); ++k) EXPECT_FLOAT_EQ(seen.TypedList[k + 1], c.want[k]) << c.text;
  }
  EXPECT_EQ(runs, 3);
  // A bad entry refuses the whole list: nothing of it is stored.
  run->Define("TestCmd", {{kStepList}, {kStepList}});
  run->Type("4 5");
  run->Type("7,2pi");
  EXPECT_EQ(messages.Numbers(), std::vector<int16_t>{23});
  EXPECT_EQ(p.steps.CurrentStep, 2);
  EXPECT_EQ(p.steps.TypedCount, 2);
  EXPECT_FLOAT_EQ(p.steps.TypedList[1], 4);
}

TEST_F(TypedValues, TextsAndAnswersAreKeptAndLowerYBecomesY) {
  run->Define("TestCmd", {{kStepText}, {kStepAnswer}, {kStepAnswer}});
  run->Type("Shirt 1");
  run->Type("y");
  marker::shell::EnterLabel(p, "N");
  EXPECT_EQ(seen.Text[1], "Shirt 1");
  EXPECT_EQ(seen.Text[2], "Y");
  EXPECT_EQ(seen.Text[3], "N");
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(messages.shown.empty());
  // The answer buttons 0 to 3 close a value step as typed digits.
  for (const char* digit : {"0", "1", "2", "3"}) {
    run->Define("TestCmd", {{kStepValue, "Integer 0~2"}});
    marker::shell::EnterLabel(p, digit);
  }
  EXPECT_EQ(runs, 4);
  EXPECT_EQ(messages.Numbers(), std::vector<int16_t>{21});  // 3 is past the rule
}

TEST_F(TypedValues, ADoubleQuoteIsReplacedOnYesAndNothingIsStoredOnNo) {
  run->Define("TestCmd", {{kStepText}});
  messages.answer = platform::ui::kAnswerNo;
  run->Type("A \"B\"");
  ASSERT_EQ(messages.Numbers(), std::vector<int16_t>{1001});
  EXPECT_EQ(messages.shown[0].second, "Auto Change \" to '");
  EXPECT_EQ(p.steps.CurrentStep, 1);
  EXPECT_EQ(p.steps.Text[1], "");
  EXPECT_EQ(run->Kbd(), "A \"B\"");
  EXPECT_EQ(runs, 0);
  messages.answer = platform::ui::kAnswerYes;
  run->Type("A \"B\"");
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(seen.Text[1], "A 'B'");
}

TEST_F(TypedValues, WithoutAStepKbdIsACalculator) {
  const struct {
    const char* text;
    const char* after;
    bool refused;
  } kCases[] = {{"2*3+1", "7", false}, {"2^-1", "0.5", false}, {"2)+5", "2)+5", true}, {"", "", false}};
  for (const auto& c : kCases) {
    messages.shown.clear();
    run->Type(c.text);
    EXPECT_EQ(run->Kbd(), c.after) << c.text;
    EXPECT_EQ(messages.shown.size(), c.refused ? 1u : 0u) << c.text;
  }
  // A pick step waiting: Enter does nothing with the text.
  run->Define("TestCmd", {{kStepPoint}});
  run->Type("1+1");
  EXPECT_EQ(run->Kbd(), "1+1");
  EXPECT_EQ(p.steps.CurrentStep, 1);
}

}  // namespace
}  // namespace commandtest
