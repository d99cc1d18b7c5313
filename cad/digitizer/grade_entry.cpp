// cad/digitizer: the size-by-size grade-data entry of "SetGrdDa" and the
// stacked positions of "Dgt_StackGrdDa" (digitize_internal.h), with the
// point records that "Depend Size" journals.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/digitizer/digitize_internal.h"
#include "cad/digitizer/digitizer.h"
#include "cad/digitizer/rule_table.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/store/journal_file.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "platform/services.h"

namespace tamsu::digitizer {

namespace {

using Deltas = std::array<float, kGradeEntrySizes + 1>;

constexpr double kDegree = 0.017453292519943278;
constexpr int16_t kStackPrompt = 42;

size_t At(int16_t s) { return static_cast<size_t>(s); }
size_t Step(int k) { return static_cast<size_t>(k - 1); }
int16_t Sizes(const Program& p) { return std::clamp<int16_t>(p.sizeTable.SizeCount, 0, kGradeEntrySizes); }

const std::string& SizeName(const Program& p, int16_t s) {
  static const std::string kNone;
  const auto& names = p.sizeTable.SizeNames;
  return s >= 1 && At(s) <= names.size() ? names[At(s - 1)] : kNone;
}

bool IsText(const Program& p, int k) { return p.command.input.StepValueHasText[Step(k)] != 0; }

// A formula in every size: offsets about the CurrentSize under
// "Increment", steps from the size before otherwise (size 1 none). The
// step's value becomes the formula's value in the last size.
void FormulaDeltas(Program& p, int k, Deltas& a) {
  auto& in = p.command.input;
  const int16_t n = Sizes(p);
  const int16_t c = std::clamp<int16_t>(p.sizeTable.CurrentSize, 1, std::max<int16_t>(n, 1));
  const std::string text = in.StepText[Step(k)];
  Deltas f{};
  for (int16_t s = 1; s <= n; ++s) f[At(s)] = EvaluateAtSize(p, text, s);
  const bool increment = p.digitizer.GradeInputIncrement != 0;
  for (int16_t s = 1; s <= n; ++s) a[At(s)] = increment ? f[At(s)] - f[At(c)] : s > 1 ? f[At(s)] - f[At(s - 1)] : 0;
  if (n >= 1) in.StepValue[Step(k)] = f[At(n)];
}

// A plain value for the size being entered, or (F button, or a formula in
// the other value) for it and every size after.
void PlainDeltas(Program& p, float v, int16_t n, bool fill, Deltas& a) {
  const int16_t last = Sizes(p);
  const int16_t c = p.sizeTable.CurrentSize;
  if (n < 1 || n > last) return;
  if (!fill) {
    a[At(n)] = v;
    return;
  }
  if (p.digitizer.GradeInputIncrement != 0) {
    a[At(n)] = v;
    if (c == n) return;
    const float per = v / static_cast<float>(n - c);
    for (int16_t s = static_cast<int16_t>(n + 1); s <= last; ++s) a[At(s)] = static_cast<float>(s - c) * per;
  } else {
    for (int16_t s = n; s <= last; ++s) a[At(s)] = v;
  }
}

// The value rule of one axis: step k into `a`, k2 the method's other value.
void ValueRule(Program& p, int k, int k2, int16_t n, Deltas& a) {
  if (IsText(p, k)) return FormulaDeltas(p, k, a);
  const bool fill = IsText(p, k2) || p.digitizer.SecondEnterFlag != 0;
  PlainDeltas(p, p.command.input.StepValue[Step(k)], n, fill, a);
}

// The point records of "Depend Size": the move lines hold what the rule
// rows will hold (steps), so the replay writes the same rows.
void JournalPoint(Program& p, bool writeX, bool writeY, float xValue, const std::string& xText, float yValue,
                  const std::string& yText) {
  DigitizerState& d = p.digitizer;
  const int16_t n = Sizes(p);
  std::vector<std::string> lines;
  auto moves = [&](int16_t code, Deltas a) {
    if (d.GradeInputIncrement != 0) DeltasToSteps(p, a);
    store::JournalLine l;
    l.Int(code).Int(n);
    for (int16_t s = 1; s <= n; ++s) l.Single(a[At(s)]);
    lines.push_back(l.text());
  };
  if (writeX) moves(-91, d.GradeDeltaX);
  if (writeY) moves(-92, d.GradeDeltaY);
  const int16_t h = p.store.CurrentObject;
  lines.push_back(store::JournalLine()
                      .Int(-93)
                      .Int(p.sizeTable.BaseSize)
                      .Int(d.GradeMethod)
                      .Int(h != 0 ? p.store.ElemNumber[h] : 0)
                      .Int(p.command.input.StepElement[0])
                      .Int(d.GradePointLabelMode)
                      .Single(xValue)
                      .Str(xText)
                      .Single(yValue)
                      .Str(yText)
                      .text());
  AppendToJournal(p, lines);
}

void SetPrompts(Program& p, int16_t method) {
  auto& r = p.command.record;
  words::LoadDigitizeFormWords(p, 1, static_cast<int16_t>(80 + method));
  const std::string suffix = SizeRangeSuffix(p);
  const auto append = [&](int step, const std::string& text) { r.StepPrompts[Step(step)] += text; };
  switch (method) {
    case 0: append(2, suffix), append(3, suffix); break;
    case 1: append(2, ")"), append(3, suffix); break;
    case 2: append(4, suffix), append(5, suffix); break;
    case 3: append(3, suffix), append(4, suffix); break;
    default: append(5, suffix), append(6, suffix); break;
  }
  command::ShowStepPrompts(p);
}

// The direction of two picked points (their lists by element type), degrees.
float DirectionAngle(Program& p, int from, int to) {
  const auto& in = p.command.input;
  const int16_t mode = p.digitizer.GradePointLabelMode;
  const int16_t list = mode == 1 || mode == 2 ? mode : int16_t{0};
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  GetDigitizedListPoint(p, list, in.StepElement[Step(from)], x1, y1);
  GetDigitizedListPoint(p, list, in.StepElement[Step(to)], x2, y2);
  float t = 0;
  if (p.tools) p.tools->Angles(x1, y1, x2, y2, t);
  return t;
}

// The rule stored and the command ready for the next point.
void Finish(Program& p) {
  auto& r = p.command.record;
  BuildGradeEntrySteps(p, 1);
  r.RepeatStep = 1;
  StorePointGradeData(p, p.command.input.StepElement[0], true);
}

}  // namespace

std::string SizeRangeSuffix(const Program& p) {
  const int16_t n = p.digitizer.GradeEntrySize;
  if (p.digitizer.GradeInputIncrement != 0) return SizeName(p, n) + "-" + SizeName(p, p.sizeTable.CurrentSize) + ")";
  return SizeName(p, n) + "-" + SizeName(p, static_cast<int16_t>(n - 1)) + ")";
}

void AddReferencePointGrading(Program& p, int16_t reference) {
  DigitizerState& d = p.digitizer;
  const int16_t n = Sizes(p);
  Deltas px{}, py{};
  GradedPointPositions(p, reference, px, py);
  const int16_t c = std::clamp<int16_t>(p.sizeTable.CurrentSize, 1, std::max<int16_t>(n, 1));
  if (d.GradeInputIncrement != 0) {
    for (int16_t s = 1; s <= n; ++s) {
      d.GradeDeltaX[At(s)] += px[At(s)] - px[At(c)];
      d.GradeDeltaY[At(s)] += py[At(s)] - py[At(c)];
    }
  } else {
    for (int16_t s = 2; s <= n; ++s) {
      d.GradeDeltaX[At(s)] += px[At(s)] - px[At(s - 1)];
      d.GradeDeltaY[At(s)] += py[At(s)] - py[At(s - 1)];
    }
  }
}

void EnterGradeData(Program& p, bool journaled) {
  DigitizerState& d = p.digitizer;
  auto& r = p.command.record;
  auto& in = p.command.input;
  const int16_t method = d.GradeMethod;
  const int16_t last = Sizes(p);
  if (method == 5) {
    // A rule of the rule table file, as steps; without a file there is no
    // rule, and the point keeps its own.
    r.RepeatStep = 1;
    if (d.RuleTableFileName.empty()) return words::ShowMessage(p, kMsgNoRuleTableFile);
    if (!ReadGradeRuleFromFile(p, in.StepText[0])) return;
    StorePointGradeData(p, in.StepElement[1], false);
    return;
  }
  if (method < 0 || method > 4 || last < 2) return;
  const bool increment = d.GradeInputIncrement != 0;
  const int16_t c = p.sizeTable.CurrentSize;
  // The size this value is for (the current size has no offset of its own
  // under "Increment"), and the one asked next.
  int16_t n = std::clamp<int16_t>(d.GradeEntrySize, 1, last);
  if (increment && n == c && n < last) ++n;
  auto next = static_cast<int16_t>(n + 1);
  if (increment && next == c) ++next;
  d.GradeEntrySize = next;
  if (next <= last) {
    d.GradeGridRow = next;
    d.GradeGridCol = 0;
    SelectGradeDataGridCell(p);
  }
  bool all = false;  // every size has its value
  if (method == 0 || method == 3) {
    const int kx = method == 0 ? 2 : 3, ky = kx + 1;
    ValueRule(p, kx, ky, n, d.GradeDeltaX);
    ValueRule(p, ky, kx, n, d.GradeDeltaY);
    all = IsText(p, kx) || IsText(p, ky) || d.SecondEnterFlag != 0;
    if (method == 0 && journaled && d.DependSizeOption > 0 && (IsText(p, 2) || IsText(p, 3)))
      JournalPoint(p, !IsText(p, 2), !IsText(p, 3), IsText(p, 2) ? in.StepValue[1] : 0.0f,
                   IsText(p, 2) ? in.StepText[1] : std::string(), IsText(p, 3) ? in.StepValue[2] : 0.0f,
                   IsText(p, 3) ? in.StepText[2] : std::string());
  } else if (method == 1) {
    const double a = in.StepValue[1] * kDegree;
    const auto cs = static_cast<float>(std::cos(a)), sn = static_cast<float>(std::sin(a));
    Deltas length = d.GradeDeltaX;
    if (IsText(p, 3)) {
      FormulaDeltas(p, 3, length);
      for (int16_t s = 1; s <= last; ++s) d.GradeDeltaX[At(s)] = length[At(s)] * cs, d.GradeDeltaY[At(s)] = length[At(s)] * sn;
      all = true;
      if (journaled && d.DependSizeOption > 0) JournalPoint(p, false, false, in.StepValue[1], "", in.StepValue[2], in.StepText[2]);
    } else {
      const float l = in.StepValue[2];
      const bool fill = d.SecondEnterFlag != 0;
      Deltas along{}, across{};
      along = d.GradeDeltaX;
      across = d.GradeDeltaY;
      PlainDeltas(p, cs * l, n, fill, along);
      PlainDeltas(p, sn * l, n, fill, across);
      d.GradeDeltaX = along;
      d.GradeDeltaY = across;
      all = fill || IsText(p, 2);
    }
  } else {
    // "Direction" and "Dire. Rel. Ctrl": along into X and across into Y,
    // turned into the direction once every size has its values.
    const int ka = method == 2 ? 4 : 5, kb = ka + 1;
    ValueRule(p, ka, kb, n, d.GradeDeltaX);
    ValueRule(p, kb, ka, n, d.GradeDeltaY);
    all = IsText(p, ka) || IsText(p, kb) || d.SecondEnterFlag != 0;
    if (!all && next <= last) {
      r.RepeatStep = static_cast<int16_t>(ka);
      d.SecondEnterFlag = 0;
      SetPrompts(p, method);
      return;
    }
    const float t = method == 2 ? DirectionAngle(p, 2, 3) : DirectionAngle(p, 3, 4);
    if (method == 2 && journaled && d.DependSizeOption > 0 && (IsText(p, 4) || IsText(p, 5)))
      JournalPoint(p, !IsText(p, 4), !IsText(p, 5), IsText(p, 4) ? t : 0.0f, IsText(p, 4) ? in.StepText[3] : std::string(),
                   IsText(p, 5) ? t : 0.0f, IsText(p, 5) ? in.StepText[4] : std::string());
    const double ta = t * kDegree, tb = (t + 90) * kDegree;
    for (int16_t s = 1; s <= last; ++s) {
      const double a = d.GradeDeltaX[At(s)], b = d.GradeDeltaY[At(s)];
      d.GradeDeltaX[At(s)] = static_cast<float>(a * std::cos(ta) + b * std::cos(tb));
      d.GradeDeltaY[At(s)] = static_cast<float>(a * std::sin(ta) + b * std::sin(tb));
    }
    if (method == 4) {
      const Deltas x = d.GradeDeltaX, y = d.GradeDeltaY;
      RegenerateGradedCopies(p, false);
      d.GradeDeltaX = x, d.GradeDeltaY = y;
      AddReferencePointGrading(p, in.StepElement[1]);
    }
    return Finish(p);
  }
  if (!all && next <= last) {
    r.RepeatStep = static_cast<int16_t>(method == 3 ? 3 : 2);
    d.SecondEnterFlag = 0;
    SetPrompts(p, method);
    return;
  }
  if (method == 3) {
    const Deltas x = d.GradeDeltaX, y = d.GradeDeltaY;
    RegenerateGradedCopies(p, false);
    d.GradeDeltaX = x, d.GradeDeltaY = y;
    AddReferencePointGrading(p, in.StepElement[1]);
  }
  Finish(p);
}

void StackGradeData(Program& p) {
  DigitizerState& d = p.digitizer;
  auto& r = p.command.record;
  auto& in = p.command.input;
  const int16_t last = Sizes(p);
  if (last < 1) return;
  float x = in.StepX[1], y = in.StepY[1];
  geomutil::ApplyScaleCorrection(p, x, y);
  const int16_t n = std::clamp<int16_t>(d.GradeEntrySize, 1, last);
  d.GradeDeltaX[At(n)] = x;
  d.GradeDeltaY[At(n)] = y;
  if (n < last) {
    d.GradeEntrySize = static_cast<int16_t>(n + 1);
    words::LoadDigitizeFormWords(p, 1, kStackPrompt);
    command::ShowStepPrompts(p);
    r.RepeatStep = 2;
    return;
  }
  d.GradeEntrySize = 1;
  words::LoadDigitizeFormWords(p, 1, kStackPrompt);
  command::ShowStepPrompts(p);
  r.RepeatStep = 1;
  // The positions of all sizes become the steps from size to size.
  for (int16_t s = last; s >= 2; --s) {
    d.GradeDeltaX[At(s)] -= d.GradeDeltaX[At(s - 1)];
    d.GradeDeltaY[At(s)] -= d.GradeDeltaY[At(s - 1)];
  }
  d.GradeDeltaX[1] = d.GradeDeltaY[1] = 0;
  StorePointGradeData(p, in.StepElement[0], false);
}

}  // namespace tamsu::digitizer
