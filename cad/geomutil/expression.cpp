// cad/geomutil: Tamsu's side of the common evaluator (see expression.h):
// its size-table codes, settings and message.
#include "cad/geomutil/expression.h"

#include <algorithm>
#include <span>
#include <string>

#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_util.h"
#include "cad/grading/grading_state.h"
#include "cad/program.h"
#include "cad/words/messages.h"
#include "common/expression.h"

namespace tamsu::geomutil {

namespace {

// The size-table codes of the current size, as the common evaluator reads
// them: code k's value for size s is values[k * kMaxSizes + s - 1].
common::ExpressionResult EvaluateWithSizes(const EvaluationInputs& in, std::string_view text) {
  common::ExpressionInputs c;
  c.eighths = in.eighths;
  c.unitsPerPixel = in.unitsPerPixel;
  c.doubleByte = in.doubleByte;
  common::ExpressionCodes codes;
  const grading::SizeTable* t = in.sizes;
  if (t && in.currentSize >= 1 && in.currentSize <= grading::kMaxSizes) {
    const size_t n = std::min(t->CodeNames.size(), static_cast<size_t>(std::max<int16_t>(t->CodeCount, 0)));
    codes.names = std::span<const std::string>(t->CodeNames.data(), n);
    codes.values = std::span<const float>(t->values.data(), t->values.size());
    codes.stride = grading::kMaxSizes;
    codes.column = static_cast<size_t>(in.currentSize - 1);
    c.codes = &codes;
  }
  return in.cache ? in.cache->Evaluate(c, text) : common::EvaluateExpressionText(c, text);
}

}  // namespace

Evaluation EvaluateText(const EvaluationInputs& in, std::string_view text) {
  Evaluation e;
  if (text.empty()) {
    e.ok = true;
    return e;
  }
  if (text == "*") {
    e.ok = e.codeUsed = true;
    return e;
  }
  const common::ExpressionResult r = EvaluateWithSizes(in, text);
  e.ok = r.ok;
  e.codeUsed = r.codeUsed;
  e.value = r.value;
  return e;
}

Evaluation EvaluateExpressionQuietly(Program& p, std::string_view text) {
  EvaluationInputs in;
  in.eighths = EighthsActive(p);
  in.unitsPerPixel = p.geomutil.UnitsPerPixel;
  in.sizes = &p.sizeTable;
  in.currentSize = p.sizeTable.CurrentSize;
  in.doubleByte = DoubleByteTexts(p);
  in.cache = p.grading.Formulas;
  return EvaluateText(in, text);
}

Evaluation EvaluateExpression(Program& p, std::string_view text) {
  const Evaluation e = EvaluateExpressionQuietly(p, text);
  if (!e.ok && p.shell.EnterFieldIndex == 0) words::ShowMessage(p, kMsgBadExpression);
  return e;
}

}  // namespace tamsu::geomutil
