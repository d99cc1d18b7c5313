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

// ---- The piece area table ------------------------------------------------------

inline constexpr int kAreaTableRows = 1000;  // pieces the table can list
inline constexpr int kAreaCellWidth = 48;    // preview cell, pixels
inline constexpr int kAreaCellHeight = 45;
inline constexpr int kAreaCellsPerRow = 8;

// A stroke of the preview picture PcsPict, in its pixels (y down).
struct PreviewStroke {
  enum Kind : uint8_t { Line, Circle } kind = Line;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a circle: centre (x1, y1), radius x2
  int16_t pen = 0;                       // PenColour index
};

// What the area form DspPcsArea shows: the grid PcsTextGrid (row 0 the
// heads, rows 1..n the pieces, row n + 1 the totals; four columns; kept
// across builds as the control keeps it) and the strokes of the preview
// picture PcsPict. The PieceTextTable rows (header and name per piece) are
// kept here until the piece-text table's owner holds them.
struct PieceAreaTable {
  int16_t RowCount = 0;                // pieces listed
  std::vector<int16_t> Header;         // piece header of row i at [i - 1]
  std::vector<std::string> Name;       // piece name of row i at [i - 1]
  std::vector<float> Area, Perimeter;  // of row i at [i - 1]
  platform::ui::Grid Grid = [] {
    platform::ui::Grid g;  // two rows of the four columns, as designed
    g.cols = 4;
    g.cells.assign(static_cast<size_t>(g.rows * g.cols), std::string{});
    return g;
  }();
  float PictureHeight = 180;           // PcsPict's height, pixels
  std::vector<PreviewStroke> Preview;
};

// ---- The state -----------------------------------------------------------------

struct PickState {
  // Left by the searches.
  float SegmentFootX = 0, SegmentFootY = 0;  // foot of the perpendicular on the nearest segment
  // The point snap of the piece commands (pieces::PickPointNearCursor): the
  // position its caller asks about and the chain point it snapped to.
  float PickCursorX = 0, PickCursorY = 0;
  float PickFoundX = 0, PickFoundY = 0;

  PieceAreaTable AreaTable;

  // Registered by their owners at start-up.
  InoCrossings inoCrossings;
  CursorSelection SelectPieceUnderCursor = nullptr;
  GradePointPick PickGradePoint = nullptr;
};

}  // namespace tamsu::geomutil
