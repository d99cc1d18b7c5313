// common: the expression evaluator both programs read typed numbers with:
// numbers, + - * / ^, parentheses, the constants PI and DOT (one screen pixel
// in the caller's units) and, where the caller gives them, named codes with
// a value each (Tamsu's size-table codes).
//
// Grammar (precedence from loose to tight, each level associating to the left):
//   sum     = [sign] product { ("+" | "-") product }     a leading sign acts on 0
//   product = factor { ("*" | "/") factor }
//   factor  = [sign] power                               a sign after an operator
//   power   = operand { "^" [sign] operand }              binds tighter than * and /
//   operand = number | name | "(" sum [")"]               a ")" missing at the end is supplied
// Blanks and characters that are no part of a token (comma, "=" ...) only
// separate tokens. Two operands side by side, an operator without an operand,
// a ")" without its "(" and a text of no tokens are refused.
//
// Fixed working limits: 40 tokens, 12 levels of parentheses, 20 operands and
// 19 operators per level.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace common {

inline constexpr int kMaxExpressionTokens = 40;
inline constexpr int kMaxExpressionLevels = 12;
inline constexpr int kMaxExpressionLevelValues = 20;
inline constexpr int kMaxExpressionLevelOperators = 19;
inline constexpr float kExpressionPi = 3.1415927f;  // pi in single precision

// Named codes: code k is names[k]; its value is values[k * stride + column],
// 0 where that lies past the values.
struct ExpressionCodes {
  std::span<const std::string> names;
  std::span<const float> values;
  size_t stride = 1;
  size_t column = 0;
};

struct ExpressionInputs {
  bool eighths = false;                    // typed numbers are in whole-and-eighths notation
  float unitsPerPixel = 0;                 // the value of DOT
  const ExpressionCodes* codes = nullptr;  // nullptr: no name but PI and DOT evaluates
  bool doubleByte = false;                 // texts in a double-byte code page (Big5)
};

struct ExpressionResult {
  bool ok = false;        // the text was evaluated
  bool codeUsed = false;  // a named code was read
  float value = 0;        // 0 when the text is empty or failed
};

// Evaluates `text` without announcing anything. The empty text gives 0; every
// failure gives ok false and value 0.
ExpressionResult EvaluateExpressionText(const ExpressionInputs& in, std::string_view text);

// The texts evaluated again and again (a regrade evaluates each typed
// formula once a size), each parsed once into a program whose codes and DOT
// are slots read at each evaluation. Evaluate gives what
// EvaluateExpressionText gives for the same inputs, failures included.
class ExpressionCache {
 public:
  ExpressionCache();
  ~ExpressionCache();
  ExpressionCache(const ExpressionCache&) = delete;
  ExpressionCache& operator=(const ExpressionCache&) = delete;
  ExpressionResult Evaluate(const ExpressionInputs& in, std::string_view text);

  struct Program;

 private:
  struct Table;
  std::unique_ptr<Table> table_;
};

}  // namespace common
