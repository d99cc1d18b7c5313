// cad/geomutil: the registry of check rules and the test of typed values
// (see check_rules.h).
#include "cad/geomutil/check_rules.h"

#include <cmath>
#include <string>

#include "cad/geomutil/keyboard_entry.h"
#include "cad/geomutil/numeric.h"
#include "cad/program.h"
#include "cad/words/messages.h"
#include "cad/words/not_built.h"

namespace tamsu::geomutil {

namespace {

constexpr uint8_t kV = kTestsTypedValue, kP = kTestsPointPick, kE = kTestsElementPick,
                  kL = kTestsListPick, kG = kTestsGradePick;

constexpr CheckRuleEntry kRules[] = {
    {"> 0", CheckRule::Positive, kV},
    {">= 0", CheckRule::NonNegative, kV},
    {"< 0", CheckRule::Negative, kV},
    {"<= 0", CheckRule::NonPositive, kV},
    {"<> 0", CheckRule::NonZero, kV},
    {"> 1", CheckRule::AboveOne, kV | kL},
    {">= 1", CheckRule::AtLeastOne, kV},
    {"Integer", CheckRule::Whole, kV},
    {"Integer > 0", CheckRule::WholePositive, kV},
    {"Integer <> 0", CheckRule::WholeNonZero, kV},
    {"Integer 0~1", CheckRule::Whole0To1, kV},
    {"Integer 0~2", CheckRule::Whole0To2, kV},
    {"Integer 1~2", CheckRule::Whole1To2, kV},
    {"Integer 0~3", CheckRule::Whole0To3, kV},
    {"Integer 0~4", CheckRule::Whole0To4, kV},
    {"Integer 1~6", CheckRule::Whole1To6, kV},
    {"> Previous Val", CheckRule::AbovePreviousValue, kV},
    {"<> Previous Val", CheckRule::OtherThanPreviousValue, kV},
    {"| Val | > | Prev. Val |", CheckRule::LargerThanPreviousValue, kV},
    {"One of Vals <> 0", CheckRule::OneOfValuesNonZero, kV},
    {"Ino > 1", CheckRule::TwoCrossings, kV | kP},
    {"PolyId > 0", CheckRule::TraceCurveChosen, kV},
    {"PolyNo(PolyId) > 0", CheckRule::TraceCurveHasPoints, kV | kP | kL},

    {"Not Same Prev. 1Pt", CheckRule::NotSamePrevPoint, kP},
    {"Not Same Prev. X or Y", CheckRule::NotSamePrevXOrY, kP},
    {"Not Same Prev. 2Pts", CheckRule::NotSamePrevTwoPoints, kP},
    {"Not Same Prev. Ele", CheckRule::NotSamePrevElementEnd, kP},
    {"Not Same Prev. Pos", CheckRule::NotSamePrevPosition, kP},
    {"SamePat", CheckRule::SamePattern, kP},
    {"Piece Range", CheckRule::PieceRange, kP},
    {"Easy Segment", CheckRule::EasySegment, kP | kE},
    {"Easy Segment Curve", CheckRule::EasySegmentCurve, kP | kE},
    {"Line", CheckRule::Line, kP | kE},

    {"Sgm", CheckRule::Segment, kE},
    {"Crv", CheckRule::Curve, kE},
    {"Easy Curve", CheckRule::EasyCurve, kE},
    {"Vtx", CheckRule::CornerVertex, kE},
    {"Not Same Prev. Search", CheckRule::NotSamePrevSearch, kE},
    {"Not Same Prev. Pattern", CheckRule::NotSamePrevPattern, kE},
    {"All Pattern", CheckRule::AllPattern, kE},
    {"Nest Pattern", CheckRule::NestPattern, kE},

    {"Not Same Prev. Sel.", CheckRule::NotSamePrevSelection, kL},
    {"Not Same Prev. Sel. & > 1", CheckRule::NotSamePrevSelectionAboveOne, kL},
    {"Not Same Prev. 2 Sel.", CheckRule::NotSamePrevTwoSelections, kL},
    {"Not Same Prev. 3 Sel.", CheckRule::NotSamePrevThreeSelections, kL},
    {"Neighbor", CheckRule::Neighbour, kL},
    {"GrdSizId Data", CheckRule::GradeSizeData, kG},
};

// Whole in the program's sense: IntegerFloor(v) == v. IntegerFloor takes
// 16-bit values only; a larger typed value is no whole number of a step.
bool IsWhole(float v) {
  if (!(v > -32768.5f && v < 32767.5f)) return false;
  return IntegerFloor(v) == v;
}

bool WholeIn(float v, float lo, float hi) { return IsWhole(v) && v >= lo && v <= hi; }

}  // namespace

std::span<const CheckRuleEntry> CheckRules() { return kRules; }

const CheckRuleEntry* FindCheckRule(std::string_view name) {
  for (const CheckRuleEntry& e : kRules)
    if (e.name == name) return &e;
  return nullptr;
}

bool IsKnownCheckRule(std::string_view name) { return name.empty() || FindCheckRule(name); }

void ShowEntryRefused(Program& p, std::string_view entry, std::string_view rule) {
  const CheckRuleEntry* e = FindCheckRule(rule);
  const bool crossing = e && e->rule == CheckRule::TwoCrossings;
  std::string extra(entry);
  extra += '\t';
  extra += rule;
  extra += '\t';
  extra += p.command.display.StatusPrompt;
  words::ShowMessage(p, crossing ? kMsgEntryCrossingRefused : kMsgEntryRefused, extra);
}

void RegisterCrossingSearch(Program& p, CrossingSearch search) { p.keyboard.IntersectOffsetLineWithOutline = search; }

int16_t StepCrossingCount(Program& p, float x, float y) {
  const InoCrossings& ino = p.pick.inoCrossings;
  const auto& in = p.command.input;
  const auto& r = p.command.record;
  if (r.CurrentStep < 1 || r.CurrentStep > command::kMaxSteps) return p.crossings.Count;
  const int16_t op = r.StepOps[static_cast<size_t>(r.CurrentStep - 1)];
  const auto& tp = p.drawing.TempPoints;
  const auto tempElement = [&](size_t stepEntry) {
    const int16_t k = in.StepElement[stepEntry];
    return k >= 1 && k <= tp.Count ? tp.VertexElement[k] : int16_t{0};
  };
  const auto notRegistered = [&p](std::string_view what) {
    words::RefuseNotBuilt(p, what);
    return int16_t{-1};
  };
  switch (op) {
    case 161:
      if (!ino.IntersectLineWithPiece) return notRegistered("pieces::IntersectLineWithPiece");
      ino.IntersectLineWithPiece(p, in.StepX[0], in.StepY[0], in.StepX[1], in.StepY[1], x, y);
      break;
    case 162:
      if (!ino.IntersectAngleLineWithOutline) return notRegistered("pieces::IntersectAngleLineWithOutline");
      ino.IntersectAngleLineWithOutline(p, p.store.CurrentObject, in.StepValue[0], x, y);
      break;
    case 163: case 164:
      if (!ino.TrimPieceCorner) return notRegistered("pieces::TrimPieceCorner");
      // The trim angle the step's operation gave the preview: the point is
      // checked against the line the user saw.
      ino.TrimPieceCorner(p, p.command.rubber.RubberBandLine[0], x, y, tempElement(op == 163 ? 0 : 1));
      break;
    default: break;
  }
  return p.crossings.Count;
}

bool TypedValuePasses(Program& p, std::string_view rule, float v) {
  const CheckRuleEntry* e = FindCheckRule(rule);
  if (!e || !(e->tests & kTestsTypedValue)) return true;
  const auto& in = p.command.input;
  const int step = p.command.record.CurrentStep;
  const bool hasPrevious = step > 1;
  const float previous = hasPrevious ? in.StepValue[static_cast<size_t>(step - 2)] : 0.0f;
  const KeyboardEntryState& k = p.keyboard;
  switch (e->rule) {
    case CheckRule::Positive: return v > 0;
    case CheckRule::NonNegative: return v >= 0;
    case CheckRule::Negative: return v < 0;
    case CheckRule::NonPositive: return v <= 0;
    case CheckRule::NonZero: return v != 0;
    case CheckRule::AboveOne: return v > 1;
    case CheckRule::AtLeastOne: return v >= 1;
    case CheckRule::Whole: return IsWhole(v);
    case CheckRule::WholePositive: return IsWhole(v) && v > 0;
    case CheckRule::WholeNonZero: return IsWhole(v) && v != 0;
    case CheckRule::Whole0To1: return WholeIn(v, 0, 1);
    case CheckRule::Whole0To2: return WholeIn(v, 0, 2);
    case CheckRule::Whole1To2: return WholeIn(v, 1, 2);
    case CheckRule::Whole0To3: return WholeIn(v, 0, 3);
    case CheckRule::Whole0To4: return WholeIn(v, 0, 4);
    case CheckRule::Whole1To6: return WholeIn(v, 1, 6);
    case CheckRule::AbovePreviousValue: return hasPrevious && v > previous;
    case CheckRule::OtherThanPreviousValue: return hasPrevious && v != previous;
    case CheckRule::LargerThanPreviousValue: return hasPrevious && std::fabs(v) > std::fabs(previous);
    case CheckRule::OneOfValuesNonZero: return hasPrevious && (v != 0 || previous != 0);
    case CheckRule::TwoCrossings: {
      // A typed point crosses as a click there would; the offset-line
      // crossing belongs to the typed distance of a value step.
      if (step >= 1 && step <= command::kMaxSteps &&
          p.command.record.StepKinds[static_cast<size_t>(step - 1)] == command::kStepPoint) {
        const size_t i = static_cast<size_t>(step - 1);
        return StepCrossingCount(p, in.StepX[i], in.StepY[i]) >= 2;
      }
      if (!k.IntersectOffsetLineWithOutline) return false;  // no outline to cross
      const int16_t n = k.IntersectOffsetLineWithOutline(p, 31, in.StepX[0], in.StepY[0], in.StepX[1],
                                                              in.StepY[1], in.StepX[2], in.StepY[2],
                                                              in.StepValue[3]);
      return n > 1;
    }
    case CheckRule::TraceCurveChosen: return p.pieces.CurrentTraceSlot != 0;
    case CheckRule::TraceCurveHasPoints:
      return p.pieces.TraceCurveHasPoints();
    default: return true;
  }
}

}  // namespace tamsu::geomutil
