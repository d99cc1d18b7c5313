// cad/geomutil: the state of picking and snapping. The pick routines keep
// nothing between calls of their own; what lives here is what they read and
// leave for their callers: the cursor position being handled, the foot of the
// nearest segment, the two pick-detail panels of the status bar, the words
// that name snap targets, and the piece area table. Several fields belong to
// neighbours that do not hold them yet (each group names its owner); when the
// owner's header declares one, it moves there and only pick_access.h changes.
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

#include "cad/command/executors.h"
#include "platform/ui_model.h"

namespace tamsu {
struct Program;
}

namespace tamsu::geomutil {

// ---- Neighbours' state, declared here until their owners hold it ---------------

// One piece placed for plotting (plot output). Entries 0..Count-1 are used.
inline constexpr int kPlotNestSize = 64;
struct PlotNestEntry {
  int16_t PatternNumber = 0;  // ElemNumber of the object
  int16_t Layer = 0;          // 7..12
  int16_t Size = 0;           // 1..225
  float OffsetX = 0, OffsetY = 0;
  int16_t NestRotation = 0;   // quarter turns 0..3
};
struct PlotNestList {
  int16_t Count = 0;
  std::array<PlotNestEntry, kPlotNestSize> Entries{};
};

// A point the view command's two-click grade-id modes recorded (command engine).
struct GradeIdPoint {
  int16_t Pattern = 0;  // object header
  int16_t Index = 0;    // TempPointList entry
  int16_t Number = 0;   // its vertex number
  float X = 0, Y = 0;
};

// Lists a grade-point pick searches, by GradePointLabelMode; any other
// value: the TempPointList.
inline constexpr int16_t kListDigiOutline = 1;      // DigiLists.outline, points whose kind is not 0
inline constexpr int16_t kListDigiGradePoints = 2;  // DigiLists.grade
inline constexpr int16_t kListAuxPoints = 3;        // the AuxPointBuffer
inline constexpr int16_t kListChain = 4;            // the ChainBuffer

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

inline constexpr int kSnapKindWords = 15;

struct PickState {
  // Application shell: the position being handled and the status bar.
  float CursorX = 0, CursorY = 0;           // drawing position of the click, move or digitizer point
  std::array<std::string, 2> InfoPanels;    // panels 1 and 2 of InfoMess
  int16_t PickOffsetActive = 0;             // a one-shot offset typed into panel 1
  float PickOffsetX = 0, PickOffsetY = 0;
  std::array<std::string, kSnapKindWords> SnapKindWords;  // main-window words 360..374

  // Left by the searches.
  float SegmentFootX = 0, SegmentFootY = 0;  // foot of the perpendicular on the nearest segment

  // Command engine.
  GradeIdPoint GradeIdPickA, GradeIdPickB;  // the two clicks of the grade-id view modes
  float StepWorkValue = 0;                  // first of the StepWorkValues: the angle of ops 163, 164
  // Plot output.
  PlotNestList PlotNest;
  // Digitizer input.
  int16_t GradePointLabelMode = 0;   // the point list of a grade-point pick (kList* above; else TempPointList)
  int16_t SelectPointAndPiece = 0;   // "Sel. Pt / Pdg": grade picks may take another digitized piece
  int16_t OtherGradePiece = 0;       // digitized piece whose grade data is read; 0 none
  std::string GradeLabelPiece, GradeLabelPoint;  // the grade label's piece and point parts
  command::DigiBlockLists DigiLists;  // the outline and grade-point lists of the piece last collected
  // Measure palette: "AreaInclSeam" measures the seam-allowance outline.
  int16_t AreaInclSeam = 0;
  // Settings: the name of the drawing unit, shown in the area table's heads.
  std::string UnitName;

  PieceAreaTable AreaTable;
  PickHooks hooks;
};

}  // namespace tamsu::geomutil
