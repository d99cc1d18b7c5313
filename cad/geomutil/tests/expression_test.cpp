// The expression evaluator: values of well-formed expressions, refusal of
// what is no expression, and the size-table codes.
#include <gtest/gtest.h>

#include "cad/geomutil/expression.h"
#include "cad/grading/grading_state.h"
#include "geomutil_fixture.h"

namespace tamsu::geomutil {
namespace {

using geomutiltest::GeomUtilFixture;

TEST(Expression, WellFormedValues) {
  const EvaluationInputs in{false, 0.25f, nullptr, 0};
  const struct { const char* text; float want; } kCases[] = {
      {"1+2*3", 7},        {"(1+2)*3", 9},      {"2^3^2", 64},     {"2*3^2", 18},
      {"8/2/2", 2},        {"10-2*3*2", -2},    {"-3+5", 2},       {"(-3)*2", -6},
      {"-2^2", -4},        {"PI*2", 6.2831855f}, {"pi", kPi},      {"Pi+0", kPi},
      {"DOT*4", 1},        {"dot", 0.25f},      {"(2+3", 5},       {"((2))", 2},
      {"((1+2)*(3-1))/4", 1.5f}, {".5+1.", 1.5f}, {" 12 + 3 ", 15}, {"7=", 7},
      // A sign after an operator belongs to the operand after it.
      {"2*-3", -6},        {"2^-1", 0.5f},      {"2--3", 5},       {"-2*-3^2", 18},
      // A power binds tighter than the quotient before it.
      {"8/2^2", 2},        {"1/2^-1", 2},
  };
  for (auto c : kCases) {
    const Evaluation e = EvaluateText(in, c.text);
    EXPECT_TRUE(e.ok) << c.text;
    EXPECT_FALSE(e.codeUsed) << c.text;
    EXPECT_FLOAT_EQ(e.value, c.want) << c.text;
  }
}

TEST(Expression, WhatIsNoExpressionIsRefused) {
  const EvaluationInputs in{};
  const char* kRefused[] = {
      "2 3", "1,5", "12 34", "2PI", "2(3)",  // operands side by side
      "2+", "*3", "2*", "2+*3",              // an operator without its operand
      "2+3)*10", "2+3)", ")",                // a ")" without its "("
      "   ", ",", "pI", "W",                 // no token; unknown names
      "1/0", "0/0", "1..2", ".", "(-1)^0.5", "10^39", "9^9^9",  // arithmetic that fails
      "((((((((((((1))))))))))))",                               // 13 levels
      "1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1",               // 41 tokens
      "1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1",
  };
  for (const char* text : kRefused) {
    const Evaluation e = EvaluateText(in, text);
    EXPECT_FALSE(e.ok) << text;
    EXPECT_EQ(e.value, 0) << text;
  }
  // The limits themselves still evaluate: 12 levels, 40 tokens, 20 operands.
  EXPECT_TRUE(EvaluateText(in, "(((((((((((1)))))))))))").ok);
  EXPECT_FLOAT_EQ(EvaluateText(in, "1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1+1").value, 20);
}

TEST(Expression, EmptyStarAndEighths) {
  EvaluationInputs in{};
  const Evaluation empty = EvaluateText(in, "");
  EXPECT_TRUE(empty.ok);
  EXPECT_FALSE(empty.codeUsed);
  const Evaluation star = EvaluateText(in, "*");
  EXPECT_TRUE(star.ok);
  EXPECT_TRUE(star.codeUsed);
  EXPECT_EQ(star.value, 0);

  in.eighths = true;  // typed numbers are whole and eighths; constants are not
  EXPECT_FLOAT_EQ(EvaluateText(in, "2.4").value, 2.5f);
  EXPECT_FLOAT_EQ(EvaluateText(in, "2.4+PI").value, 5.6415927f);
}

struct ExpressionProgram : GeomUtilFixture {
  void SetUp() override {
    GeomUtilFixture::SetUp();
    auto& t = p.sizeTable;
    t.CodeCount = 2;
    t.SizeCount = 3;
    t.CodeNames = {"W", "Hip"};
    t.Value(1, 2) = 38;
    t.Value(2, 2) = 96;
  }
};

TEST_F(ExpressionProgram, SizeCodesFollowTheCurrentSize) {
  p.sizeTable.CurrentSize = 2;
  Evaluation e = EvaluateExpression(p, "W/4+1");
  EXPECT_TRUE(e.ok);
  EXPECT_TRUE(e.codeUsed);
  EXPECT_FLOAT_EQ(e.value, 10.5f);
  EXPECT_FLOAT_EQ(EvaluateExpression(p, "Hip-W").value, 58);
  EXPECT_FALSE(EvaluateExpression(p, "w").ok);  // case counts
  p.sizeTable.CurrentSize = 3;
  EXPECT_FLOAT_EQ(EvaluateExpression(p, "W").value, 0);  // never set
  EXPECT_EQ(messages, std::vector<int16_t>{23});

  p.sizeTable.CurrentSize = 0;  // no current size: no code evaluates
  messages.clear();
  e = EvaluateExpression(p, "W");
  EXPECT_FALSE(e.ok);
  EXPECT_EQ(messages, std::vector<int16_t>{23});
  // Only the codes in use have names: a name left past the count is none.
  p.sizeTable.CurrentSize = 2;
  p.sizeTable.CodeCount = 1;
  EXPECT_FLOAT_EQ(EvaluateExpression(p, "W").value, 38);
  EXPECT_FALSE(EvaluateExpression(p, "Hip").ok);
  p.sizeTable.CodeCount = 0;
  EXPECT_FALSE(EvaluateExpression(p, "W").ok);
}

TEST_F(ExpressionProgram, DoubleByteCodeNamesStayWhole) {
  // Big5 "\xA6\x5E" and "\xA6\x58" end in the bytes of "^" and "X".
  auto& t = p.sizeTable;
  t.CodeCount = 3;
  t.CodeNames = {"W", "\xA6\x5E\xA6\x58", "\xE9"};
  t.Value(2, 2) = 7;
  t.Value(3, 2) = 3;
  p.sizeTable.CurrentSize = 2;
  p.settings.EnglishWords = 0;  // Chinese texts, in the windows' Big5 as start-up sets it
  p.os->windows.codePage = 950;
  const struct { const char* text; float want; } kCases[] = {
      {"\xA6\x5E\xA6\x58*2", 14}, {"\xA6\x5E\xA6\x58^2", 49}, {"W+\xA6\x5E\xA6\x58", 45},
  };
  for (auto c : kCases) {
    const Evaluation e = EvaluateExpression(p, c.text);
    EXPECT_TRUE(e.ok) << c.text;
    EXPECT_TRUE(e.codeUsed) << c.text;
    EXPECT_FLOAT_EQ(e.value, c.want) << c.text;
  }
  p.settings.EnglishWords = 1;  // in Windows-1252 the byte after a letter is its own
  p.os->windows.codePage = 1252;
  EXPECT_FLOAT_EQ(EvaluateExpression(p, "\xE9^2").value, 9);
  EXPECT_TRUE(messages.empty());
}

TEST_F(ExpressionProgram, TheEntryWindowReportsItsOwnFailures) {
  p.shell.EnterFieldIndex = 3;
  EXPECT_FALSE(EvaluateExpression(p, "2 3").ok);
  EXPECT_TRUE(messages.empty());
  p.shell.EnterFieldIndex = 0;
  EXPECT_FALSE(EvaluateExpression(p, "2 3").ok);
  EXPECT_EQ(messages, std::vector<int16_t>{23});

  p.geomutil.UnitsPerPixel = 0.5f;
  p.settings.InchEighthsOption = 1;
  EXPECT_FLOAT_EQ(EvaluateExpression(p, "1.4+DOT").value, 2);
}

}  // namespace
}  // namespace tamsu::geomutil
