// The evaluator both programs share: what is no expression is refused, a
// sign after an operator is unary, DOT and eighths follow the inputs, and
// named codes read their column.
#include "common/expression.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <random>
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
  // The limits: 12 levels (the text's own and 11 of parentheses), and a
  // number a Single holds.
  const auto nested = [](int levels) { return std::string(levels, '(') + "7" + std::string(levels, ')'); };
  const struct {
    std::string text;
    bool ok;
  } kLimits[] = {
      {nested(10), true},
      {nested(11), true},
      {nested(12), false},
      {"1" + std::string(38, '0'), true},     // 1e38
      {"1" + std::string(39, '0'), false},    // 1e39, past a Single
      {"1/1" + std::string(39, '0'), false},  // refused as read, though 1/1e39 is finite
      {"1" + std::string(400, '0'), false},   // past a Double too
      {"3.5", true},
      {".", false},
  };
  for (const auto& c : kLimits) {
    const common::ExpressionResult r = common::EvaluateExpressionText(in, c.text);
    EXPECT_EQ(r.ok, c.ok) << c.text;
    if (c.ok && r.ok) {
      EXPECT_GT(r.value, 0) << c.text;
    }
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

namespace {

// The cache gives what the evaluator gives, bit for bit, for every column of
// the codes: texts of random tokens (most of them refused somewhere, at the
// parse or at a value: a division by a code that is 0 in one column only, a
// power that overflows), each evaluated again from its program, in either
// notation.
TEST(CommonExpression, ACachedProgramEvaluatesAsItsText) {
  const std::vector<std::string> names = {"A", "B", "Z"};
  const std::vector<float> values = {0.5f, 2, -3, 0, 1e30f,   // A by column
                                     100, 0, 7.25f, 3, -1,    // B: 0 in column 1
                                     1, 2};                   // Z: past the values beyond column 1
  const char* const kTokens[] = {"A", "B", "Z", "PI", "DOT", "Q", "2", "0", "1.5", "3.4", "10", ".5", "1.2.3",
                                 "+", "-", "*", "/", "^", "(", ")", " ", ",", "=", "e1"};
  std::mt19937 rng(84);
  std::uniform_int_distribution<size_t> token(0, std::size(kTokens) - 1), length(1, 14);
  std::vector<std::string> texts = {"A*3+7.5", "(A+B)/2", "A^2/10", "-(A-1)*2", "B/3+A", "A/B", "A^B", "Z*2",
                                    "2^-A", "--A", "(((A", "A)", "A B", "", "1/(B-B)", "A*1e30"};
  for (int n = 0; n < 3000; ++n) {
    std::string t;
    for (size_t k = length(rng); k > 0; --k) t += kTokens[token(rng)];
    texts.push_back(t);
  }
  for (const bool eighths : {false, true}) {
    common::ExpressionCache cache;
    for (int pass = 0; pass < 2; ++pass)
      for (size_t column = 0; column < 5; ++column) {
        const common::ExpressionCodes codes{names, values, 5, column};
        common::ExpressionInputs in{eighths, 0.25f, &codes, false};
        for (const std::string& t : texts) {
          const common::ExpressionResult want = common::EvaluateExpressionText(in, t);
          const common::ExpressionResult got = cache.Evaluate(in, t);
          ASSERT_EQ(got.ok, want.ok) << t << " column " << column;
          ASSERT_EQ(got.codeUsed, want.codeUsed) << t;
          ASSERT_EQ(std::memcmp(&got.value, &want.value, sizeof(float)), 0) << t << " column " << column;
        }
      }
  }
  // Without codes a name is refused; the cache starts again for them.
  common::ExpressionCache cache;
  const common::ExpressionCodes codes{names, values, 5, 0};
  common::ExpressionInputs in{false, 0, &codes, false};
  EXPECT_TRUE(cache.Evaluate(in, "A+1").ok);
  in.codes = nullptr;
  EXPECT_FALSE(cache.Evaluate(in, "A+1").ok);
}

}  // namespace
