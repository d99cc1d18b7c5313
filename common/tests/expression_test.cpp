// The evaluator both programs share: what is no expression is refused, a
// sign after an operator is unary, DOT and eighths follow the inputs, and
// named codes read their column.
#include "common/expression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CommonExpression, ValuesAndRefusals) {
  const common::ExpressionInputs in{false, 0.5f, nullptr, false};
  const struct {
    const char* text;
    bool ok;
    float value;
  } kCases[] = {
      {"2*-3", true, -6},   {"8/2^2", true, 2},   {"-2^2", true, -4}, {"2^3^2", true, 64},
      {"(2+3", true, 5},    {"DOT*4", true, 2},   {"", true, 0},      {"10-4/2", true, 8},
      {"2pi", false, 0},    {"2)+5", false, 0},   {"3 4", false, 0},  {"2+", false, 0},
      {"1.2.3", false, 0},  {"5/0", false, 0},    {"x", false, 0},    {"*", false, 0},
  };
  for (const auto& c : kCases) {
    const common::ExpressionResult r = common::EvaluateExpressionText(in, c.text);
    EXPECT_EQ(r.ok, c.ok) << c.text;
    EXPECT_FLOAT_EQ(r.value, c.value) << c.text;
  }
}

TEST(CommonExpression, EighthsAndNamedCodes) {
  common::ExpressionInputs in;
  in.eighths = true;
  EXPECT_FLOAT_EQ(common::EvaluateExpressionText(in, "3.4+1.4").value, 5);
  in.eighths = false;
  const std::vector<std::string> names = {"W", "L"};
  const std::vector<float> values = {1, 2, 3, 10, 20, 30};  // W: 1 2 3, L: 10 20 30 by column
  const common::ExpressionCodes codes{names, values, 3, 1};
  in.codes = &codes;
  const common::ExpressionResult r = common::EvaluateExpressionText(in, "L+W");
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.codeUsed);
  EXPECT_FLOAT_EQ(r.value, 22);
  const std::vector<float> one = {1};
  const common::ExpressionCodes past{names, one, 3, 1};
  in.codes = &past;
  EXPECT_FLOAT_EQ(common::EvaluateExpressionText(in, "L").value, 0);  // a value never set is 0
  EXPECT_FALSE(common::EvaluateExpressionText(in, "H").ok);
}

}  // namespace
