// cad/geomutil: the check rules of command steps. A palette names a step's
// rule by its text in StepChecks ("> 0", "Integer 0~3", "Not Same Prev. 1Pt"
// ...); this is the one registry of those texts. The keyboard entry tests the
// typed-value rules here; the pick validation looks the pick rules up here and
// tests them on its picks. A palette's table test asks IsKnownCheckRule of
// every rule it names, so a misspelt rule is caught instead of silently
// accepting everything.
//
// Texts are compared exactly (case and blanks count). The empty text is no
// rule: it accepts. A rule that a kind of input does not test accepts that
// input.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "cad/geomutil/geomutil_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::geomutil {

enum class CheckRule : uint8_t {
  // Typed values (v = the step's typed value).
  Positive,                 // "> 0"
  NonNegative,              // ">= 0"
  Negative,                 // "< 0"
  NonPositive,              // "<= 0"
  NonZero,                  // "<> 0"
  AboveOne,                 // "> 1"; a picked control point: entry 2 or later
  AtLeastOne,               // ">= 1"
  Whole,                    // "Integer"
  WholePositive,            // "Integer > 0"
  WholeNonZero,             // "Integer <> 0"
  Whole0To1,                // "Integer 0~1"
  Whole0To2,                // "Integer 0~2"
  Whole1To2,                // "Integer 1~2"
  Whole0To3,                // "Integer 0~3"
  Whole0To4,                // "Integer 0~4"
  Whole1To6,                // "Integer 1~6"
  AbovePreviousValue,       // "> Previous Val"
  OtherThanPreviousValue,   // "<> Previous Val"
  LargerThanPreviousValue,  // "| Val | > | Prev. Val |" (magnitudes)
  OneOfValuesNonZero,       // "One of Vals <> 0"
  TwoCrossings,             // "Ino > 1": the CrossingList holds two crossings or more
  TraceCurveChosen,         // "PolyId > 0"
  TraceCurveHasPoints,      // "PolyNo(PolyId) > 0"

  // Point picks.
  NotSamePrevPoint,         // "Not Same Prev. 1Pt"
  NotSamePrevXOrY,          // "Not Same Prev. X or Y"
  NotSamePrevTwoPoints,     // "Not Same Prev. 2Pts"
  NotSamePrevElementEnd,    // "Not Same Prev. Ele"
  NotSamePrevPosition,      // "Not Same Prev. Pos"
  SamePattern,              // "SamePat"
  PieceRange,               // "Piece Range"
  EasySegment,              // "Easy Segment"
  EasySegmentCurve,         // "Easy Segment Curve"
  Line,                     // "Line"

  // Element picks.
  Segment,                  // "Sgm"
  Curve,                    // "Crv"
  EasyCurve,                // "Easy Curve"
  CornerVertex,             // "Vtx": the vertex is no smooth one (odd pen code)
  NotSamePrevSearch,        // "Not Same Prev. Search"
  NotSamePrevPattern,       // "Not Same Prev. Pattern"
  AllPattern,               // "All Pattern": the search covers every layer
  NestPattern,              // "Nest Pattern": the search covers the plot nest

  // Control, chain and grade points.
  NotSamePrevSelection,         // "Not Same Prev. Sel."
  NotSamePrevSelectionAboveOne, // "Not Same Prev. Sel. & > 1"
  NotSamePrevTwoSelections,     // "Not Same Prev. 2 Sel."
  NotSamePrevThreeSelections,   // "Not Same Prev. 3 Sel."
  Neighbour,                    // "Neighbor"
  GradeSizeData,                // "GrdSizId Data": the picked grade point's rule fills the size grid
};

// Which inputs test a rule (a mask).
inline constexpr uint8_t kTestsTypedValue = 1;    // keyboard entry, kinds 1 to 5
inline constexpr uint8_t kTestsPointPick = 2;     // clicked points, kind 1
inline constexpr uint8_t kTestsElementPick = 4;   // element and object picks, kinds 6 and 106
inline constexpr uint8_t kTestsListPick = 8;      // control and chain points, kinds 7 and 8
inline constexpr uint8_t kTestsGradePick = 16;    // grade points, kinds 207 and 307

struct CheckRuleEntry {
  std::string_view name;  // the text in StepChecks
  CheckRule rule;
  uint8_t tests;          // kTests* mask
};

// Every rule, in the order of CheckRule.
std::span<const CheckRuleEntry> CheckRules();
// The rule named exactly `name`, or nullptr.
const CheckRuleEntry* FindCheckRule(std::string_view name);
// True for the empty text and every registered name.
bool IsKnownCheckRule(std::string_view name);
// The piece family's crossing search, which "Ino > 1" tests by.
void RegisterCrossingSearch(Program& p, CrossingSearch search);

inline constexpr int16_t kMsgCheckRefused = 21;  // a typed entry broke its step's rule
// A typed entry its step's rule refused, named with the rule and the step's
// prompt; extra: the entry, the rule's text and the prompt, parted by tabs.
inline constexpr int16_t kMsgEntryRefused = 391;
// The same for the rule that the line an entry gives crosses the outline
// twice; extra as for kMsgEntryRefused.
inline constexpr int16_t kMsgEntryCrossingRefused = 392;

// The refusal of `entry` by `rule` at the current step: kMsgEntryRefused or
// kMsgEntryCrossingRefused, with the entry, the rule and the step's prompt.
void ShowEntryRefused(Program& p, std::string_view entry, std::string_view rule);

// Tests the current step's typed value v against `rule` as the keyboard entry
// does: the rules that compare with a previous value refuse at step 1; "Ino >
// 1" runs the crossing computation of the steps 1 to 4 first, or at a typed
// point the computation a click there runs (StepCrossingCount). A rule that no
// typed value tests accepts. Changes nothing but the CrossingList.
bool TypedValuePasses(Program& p, std::string_view rule, float v);

// The crossing computation of "Ino > 1" at a point step, chosen by the
// current step's entry operation (161 the line through the points of steps
// 1 and 2, 162 the line at step 1's angle, 163 and 164 the corner at the
// control point of step 1 or 2; any other computes nothing), with the point
// (x, y); then the CrossingList's count. A clicked and a typed point are
// checked alike. -1 when the computation is not registered (message 135).
int16_t StepCrossingCount(Program& p, float x, float y);

}  // namespace tamsu::geomutil
