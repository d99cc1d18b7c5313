// cad/translate: the state of piece translation, labels, grain and molds
// that the object drawing reads: the grain and label options; and the mold
// settings and cut list that the mold executor and the replay share.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cad/translate/mold_state.h"
#include "platform/canvas.h"
#include "platform/ui_model.h"

namespace tamsu::translate {

inline constexpr int kPieceTableRows = 1000;

// The piece table of the piece-text and piece-use dialogs and the area
// window, one row a piece of a layer in object-list order (rows from 1; the
// vectors hold row r at r - 1). Each dialog fills it its own way when it
// loads.
struct PieceTextTable {
  int16_t TextRowCount = 0;    // rows in use
  int16_t TextCurrentRow = 0;  // the grid row last clicked; 0 none
  int16_t Layer = 0;           // the layer the rows were taken from
  std::vector<int16_t> RowPiece = std::vector<int16_t>(kPieceTableRows);  // the piece's header
  std::vector<std::string> RowName = std::vector<std::string>(kPieceTableRows),
                           RowCategory = std::vector<std::string>(kPieceTableRows),
                           RowAnnotation = std::vector<std::string>(kPieceTableRows);
  std::vector<int16_t> RowQuantity = std::vector<int16_t>(kPieceTableRows);     // singles in the piece-use table
  std::vector<int16_t> RowSecondCount = std::vector<int16_t>(kPieceTableRows);  // pairs in the piece-use table
  // Label colours chosen in the piece-text dialog and not yet applied by OK; 0 none.
  std::vector<int32_t> RowNameColour = std::vector<int32_t>(kPieceTableRows),
                       RowCategoryColour = std::vector<int32_t>(kPieceTableRows),
                       RowAnnotationColour = std::vector<int32_t>(kPieceTableRows);
  int16_t GridEditMode = 0;  // the click mode of the dialogs' grids
  std::string CopiedCellText, ContextFilePath;
  // The piece-use dialog.
  int16_t ShownRowCount = 0, CurrentTableRow = 0;
  std::vector<int16_t> RowOrder = std::vector<int16_t>(kPieceTableRows);          // table row of grid row v
  std::vector<int16_t> RowManufactureNo = std::vector<int16_t>(kPieceTableRows);  // of each table row
  std::vector<float> RowArea = std::vector<float>(kPieceTableRows), RowLength = std::vector<float>(kPieceTableRows),
                     RowWidth = std::vector<float>(kPieceTableRows);
  // 0 off; -1 the next click picks the start; n the number the next clicked
  // piece takes; -2 while the garment export writes in manufacture order.
  int16_t NextManufactureNo = 0;
  std::string ManufactureFilePath;
  int16_t BoxBagLayout = 0;  // the piece-use dialog's layout: 0 standard, 1 box and bag
};

// A stroke of the area window's sheet PcsPict, in its units (y down).
struct PreviewStroke {
  enum Kind : uint8_t { Line, Circle } kind = Line;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // a circle: centre (x1, y1), radius x2
  int16_t pen = 0;                       // PenColour index
};

// What the area window DspPcsArea shows besides the table's rows: the grid
// PcsTextGrid (row 0 the heads, rows 1..n the pieces, row n + 1 the totals;
// four columns; kept across fillings as the control keeps it) and the
// sheet's strokes.
struct PieceAreaSheet {
  std::vector<float> Area, Perimeter;  // of row r at [r - 1]
  platform::ui::Grid Grid = [] {
    platform::ui::Grid g;  // two rows of the four columns, as designed
    g.cols = 4;
    g.cells.assign(static_cast<size_t>(g.rows * g.cols), std::string{});
    return g;
  }();
  float PictureHeight = 180;  // PcsPict's height, units
  std::vector<PreviewStroke> Preview;
};

struct TranslateState {
  // GrainFrm, ContextFrm.
  int16_t ShowGrain = 1;           // "View Grain"
  int16_t DependentGrainText = 0;  // "Dep. Grain": labels follow a grain pointing left
  int16_t ShowSizeCode = 0;        // "Disp Code": the size name behind the piece name
  int16_t UseLabelParams = 0;      // "NamePara": labels keep their stored size and place
  // Kept in CadPara.Stp.
  int16_t NamePositionOption = 0;  // "NamePosition": the label buttons start the positioned commands
  int16_t DoubleGrainFlag = 0;     // "DoubleGrain"
  float MoldWidth = 0;             // the mold's width
  float MoldCornerRadius = 0;      // its corner radius
  std::array<float, 4> MoldFrameDistances{};  // left, top, right, bottom
  // The mold settings the mold palette and the mold lines share (-36 to -38).
  std::string MoldWidthText;  // the width typed as a graded expression, else ""
  int16_t MoldWidthMode = 0;  // the strip: 0 centred, 1 outward, 2 inward
  // What molds are taken from: 0 outline and seam, 1 outline, 2 seam,
  // 3 notches, 4 symbols, 5 texts (the grain palette sets 1, 2 and 4).
  int16_t MoldSource = 0;
  int16_t MoldParallelOption = 0;  // the mold lines' own option, last field of -38
  MoldState Molds;                 // the mold executor's cut list
  // Set by "BeginCopy" (and by the digitizer) for the variant of a copied
  // digitized piece; cleared when a drawing is opened.
  int16_t VariantFlag = 0;
  // A replayed -7: whether the two-piece connection added its closing vertex.
  int16_t ReplayedClosingCode = 0;  // -7 while one waits for its command
  int16_t ReplayedClosingFlag = 0;
  // The colour (RGB) a replayed label colour command gives its label.
  int32_t LabelColour = 0;
  // GrainFrm's "Edit Context": what "CpyPcsContext" and "DelPcsContext"
  // copy or delete (0 or 1); journaled with them as -95.
  int16_t ContextNameOption = 0, ContextCategoryOption = 0, ContextAnnotationOption = 0;
  int16_t ContextQuantityOption = 0, ContextTextOption = 0;
  PieceTextTable table;
  PieceAreaSheet area;
  // What the PcsPict of the piece-text and the piece-use dialogs show: the
  // piece of the current row, small.
  std::unique_ptr<platform::Canvas> TextTablePicture, UseTablePicture;
  std::unique_ptr<platform::Canvas> AreaTablePicture;  // the area window's sheet
};

}  // namespace tamsu::translate
