// cad/geomutil: pick validation. ValidatePick turns one click on the drawing
// area (or one digitizer point) at CursorX, CursorY into the input of the
// current command step: by the step's kind it snaps a point (point_snap.h),
// searches an element or object (nearest_element.h), or picks a control
// point, chain point, piece vertex or grade point (control_picks.h); it tests
// the step's check rule (check_rules.h), writes the step's entry of the
// StepInputBuffer and returns its verdict; the command engine's router acts
// on it (advances the step, selects a picked piece, ends a pre-selection).
//
// A refusal shows one numbered message and returns: the step stays current,
// its X, Y and the last pick are not changed, and the command does not move.
//   30  the snap found no point           34  no numbered point or vertex
//   31  "Not Same Prev. ..." of points    35  the same control point again
//   32  no element, or the wrong type     36  crossings, trace curve, "Vtx", neighbours
//   33  "Not Same Prev. Search/Pattern"   39  "SamePat": no common pattern
//   72  "Piece Range": outside the piece (Yes accepts)
// A list pick with an empty TempPointList answers NoListPoints and shows
// nothing: the router ends the pre-selection with message 14.
//
// Callers: the drawing area's left button (steps of kind 1 or above 5), the
// digitizer record reader (kinds 7 and 207), the exchange-piece import.
#pragma once

#include <cstdint>

#include "cad/geomutil/pick_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::geomutil {

inline constexpr int16_t kMsgNoSnapPoint = 30;
inline constexpr int16_t kMsgSamePoint = 31;
inline constexpr int16_t kMsgNoElement = 32;
inline constexpr int16_t kMsgSamePick = 33;
inline constexpr int16_t kMsgNoListPoint = 34;
inline constexpr int16_t kMsgSameControlPoint = 35;
inline constexpr int16_t kMsgPickRuleBroken = 36;
inline constexpr int16_t kMsgNoCommonPattern = 39;
inline constexpr int16_t kMsgOutsidePiece = 72;
inline constexpr int16_t kAnswerYes = 6;

enum class PickVerdict : uint8_t {
  Refused,       // the step stays current (a message told why, where one is due)
  Accepted,      // the step's input is stored: the step advances
  NoListPoints,  // a control or grade point was asked of an empty TempPointList
};

// Validates the click at CursorX, CursorY for the current step.
PickVerdict ValidatePick(Program& p);

// The owners' registrations of what the validation reaches by a code
// (pick_state.h): the piece family's crossing computations and selection
// under the cursor, the digitizer's grade-point pick.
void RegisterInoCrossings(Program& p, const InoCrossings& crossings);
void RegisterCursorSelection(Program& p, CursorSelection select);
void RegisterGradePointPick(Program& p, GradePointPick pick);

}  // namespace tamsu::geomutil
