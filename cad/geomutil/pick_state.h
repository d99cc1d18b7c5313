// cad/geomutil: the state of picking and snapping. The pick routines keep
// nothing between calls of their own; what lives here is what they leave for
// their callers: the foot of the nearest segment and the piece area table.
// The cursor position and the status-bar panels they read and write are the
// shell's, the grade-point lists the digitizer's.
//
// Callers: the drawing area's mouse handlers (HandleMousePick, ValidatePick),
// the digitizer and the exchange import (ValidatePick), the piece, dart and
// view commands (FindNearestElement), the measure palette (the area table).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui_model.h"

namespace tamsu {
struct Program;
}

namespace tamsu::geomutil {

// The calls the pick routines make into neighbours. An empty hook does
// nothing; one that answers answers "none" (0, an empty list).
struct PickHooks {
  // Piece construction commands.
  std::function<void(Program&)> SelectPieceUnderCursor;  // "Auto Sel. Pcs" with a piece wanted
  // Crossing computations of the rule "Ino > 1"; each fills the CrossingList,
  // held in Program::crossings.
  std::function<void(Program&, float x1, float y1, float x2, float y2, float x, float y)> IntersectLineWithPiece;
  std::function<void(Program&, int16_t object, float angle, float x, float y)> IntersectAngleLineWithOutline;
  std::function<void(Program&, float angle, float x, float y, int16_t element)> TrimPieceCorner;

  // Digitizer input and digitized pieces (their lists come from the command
  // engine's CollectDigiPieceOutline service, kept in PickState::DigiLists).
  std::function<void(Program&, int16_t header, int16_t point)> FormatGradePointLabel;
  std::function<void(Program&)> LocateGradePointRule;
  std::function<void(Program&)> LoadGradePointDeltas;
  std::function<void(Program&, int16_t mode)> FillSizeGridWithGradeRule;
  std::function<void(Program&, int16_t mode)> ShowGradeDataGrid;
  // The ArrDigi palette: its slots, where a digitized piece is shown, and
  // the current tablet frame.
  std::function<int16_t(Program&, int16_t frame, int16_t slot)> ArrDigiSlotPiece;
  std::function<int16_t(Program&)> CurrentTabletFrame;
  std::function<void(Program&, int16_t frame)> SetCurrentTabletFrame;  // and its option button FrameOp
  std::function<void(Program&, int16_t slot)> DrawArrDigiThumbnail;
  std::function<void(Program&)> SetTabletFrameOrigin;
  std::function<void(Program&, int16_t slot)> SelectArrDigiSlot;
  std::function<void(Program&, int16_t mode)> DeselectArrDigiSlot;

};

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

  PieceAreaTable AreaTable;
  PickHooks hooks;
};

}  // namespace tamsu::geomutil
