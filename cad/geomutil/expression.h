// cad/geomutil: the expression evaluator. Wherever a number is typed (command
// line, entry and formula windows, settings and size dialogs, element texts)
// and wherever a journal or formula list is replayed, the text is evaluated
// here: numbers, + - * / ^, parentheses, the constants PI and DOT (one screen
// pixel in drawing units) and the code names of the size table, whose values
// for the current size make a typed measurement follow the sizes.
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

#include <cstdint>
#include <string_view>

namespace tamsu { struct Program; }
namespace tamsu::grading { struct SizeTable; }

namespace tamsu::geomutil {

inline constexpr int kMaxTokens = 40;
inline constexpr int kMaxLevels = 12;
inline constexpr int kMaxLevelValues = 20;
inline constexpr int kMaxLevelOperators = 19;
inline constexpr float kPi = 3.1415927f;  // pi in single precision
inline constexpr int16_t kMsgBadExpression = 23;

struct Evaluation {
  bool ok = false;        // the text was evaluated
  bool codeUsed = false;  // the value depends on a size-table code (or the text is "*")
  float value = 0;        // 0 when the text is empty, "*" or failed
};

// What an evaluation reads besides its text.
struct EvaluationInputs {
  bool eighths = false;                        // typed numbers are in whole-and-eighths notation
  float unitsPerPixel = 0;                     // the value of DOT
  const grading::SizeTable* sizes = nullptr;  // code names and values; nullptr = none
  int16_t currentSize = 0;                     // CurrentSize; 0 = none: no code evaluates
  bool doubleByte = false;                     // texts in a double-byte code page (Big5)
};

// Evaluates `text` without announcing anything. The empty text gives 0 and
// "*" gives 0 with codeUsed; every failure gives ok false and value 0.
Evaluation EvaluateText(const EvaluationInputs& in, std::string_view text);

// Evaluates `text` with the program's settings, view and size table. A failure
// shows message 23 unless an entry field of the entry window is being edited
// (its caller reports the failure itself).
Evaluation EvaluateExpression(Program& p, std::string_view text);

}  // namespace tamsu::geomutil
