// cad/geomutil: Tamsu's use of the expression evaluator (common/expression.h,
// where its grammar and limits are). Wherever a number is typed (command
// line, entry and formula windows, settings and size dialogs, element texts)
// and wherever a journal or formula list is replayed, the text is evaluated
// here, with DOT one screen pixel in drawing units and the code names of the
// size table, whose values for the current size make a typed measurement
// follow the sizes.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/expression.h"

namespace tamsu { struct Program; }
namespace tamsu::grading { struct SizeTable; }

namespace tamsu::geomutil {

inline constexpr int kMaxTokens = common::kMaxExpressionTokens;
inline constexpr int kMaxLevels = common::kMaxExpressionLevels;
inline constexpr int kMaxLevelValues = common::kMaxExpressionLevelValues;
inline constexpr int kMaxLevelOperators = common::kMaxExpressionLevelOperators;
inline constexpr float kPi = common::kExpressionPi;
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
  common::ExpressionCache* cache = nullptr;    // the texts parsed before; nullptr = parse each
};

// Evaluates `text` without announcing anything. The empty text gives 0 and
// "*" gives 0 with codeUsed; every failure gives ok false and value 0.
Evaluation EvaluateText(const EvaluationInputs& in, std::string_view text);

// Evaluates `text` with the program's settings, view and size table. A failure
// shows message 23 unless an entry field of the entry window is being edited
// (its caller reports the failure itself).
Evaluation EvaluateExpression(Program& p, std::string_view text);
// The same without the message: the caller keeps what it has on a failure.
Evaluation EvaluateExpressionQuietly(Program& p, std::string_view text);

}  // namespace tamsu::geomutil
