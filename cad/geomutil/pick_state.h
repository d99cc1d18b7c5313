// cad/geomutil: the state of picking and snapping. The pick routines keep
// nothing between calls of their own; what lives here is what they leave for
// their callers: the foot of the nearest segment and the piece area table.
// The cursor position and the status-bar panels they read and write are the
// shell's, the grade-point lists the digitizer's.
//
// Callers: the drawing area's mouse handlers (HandleMousePick, ValidatePick),
// the digitizer and the exchange import (ValidatePick), the piece, dart and
// view commands (FindNearestElement), the measure palette (the area table).
//
// What the pick validation reaches of the families above it, it reaches by
// a code: the crossing computations of the rule "Ino > 1" by the step's
// entry operation, the selection under the cursor by the command's
// PreselectKind, the grade-point pick by the step's kind. Their owners
// register them at start-up (RegisterInoCrossings, RegisterCursorSelection,
// RegisterGradePointPick); one never registered shows message 135.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui_model.h"

namespace tamsu {
struct Program;
}

namespace tamsu::geomutil {

// The crossing computations of the rule "Ino > 1", by the step's entry
// operation: 161 the line through the points of steps 1 and 2, 162 the line
// at step 1's angle, 163 and 164 the corner at the control point of step 1
// or 2. Each fills the CrossingList (Program::crossings), which the rule
// counts afterwards. The piece family's.
struct InoCrossings {
  void (*IntersectLineWithPiece)(Program&, float x1, float y1, float x2, float y2, float x, float y) = nullptr;
  void (*IntersectAngleLineWithOutline)(Program&, int16_t object, float angle, float x, float y) = nullptr;
  void (*TrimPieceCorner)(Program&, float angle, float x, float y, int16_t element) = nullptr;
};

// Selects the piece under the cursor for a command that wants a selected
// piece (PreselectKind 6) while "Auto Sel. Pcs" is on, before its pick is
// validated. The piece family's.
using CursorSelection = void (*)(Program&);

// The pick of a grade point of a digitized piece (step kinds 207 and 307):
// refuses (a message; false) or accepts with CursorX, CursorY at the point to
// store (true). The digitizer's.
using GradePointPick = bool (*)(Program&);

// ---- The state -----------------------------------------------------------------

struct PickState {
  // Left by the searches.
  float SegmentFootX = 0, SegmentFootY = 0;  // foot of the perpendicular on the nearest segment
  // The point snap of the piece commands (pieces::PickPointNearCursor): the
  // position its caller asks about and the chain point it snapped to.
  float PickCursorX = 0, PickCursorY = 0;
  float PickFoundX = 0, PickFoundY = 0;

  // Registered by their owners at start-up.
  InoCrossings inoCrossings;
  CursorSelection SelectPieceUnderCursor = nullptr;
  GradePointPick PickGradePoint = nullptr;
};

}  // namespace tamsu::geomutil
