// cad/drafting: dimension objects. A dimension (kind 3) is a header and
// its four service elements, no vertices:
//   header  ElemX, ElemY  the label box's smallest and largest x
//   S1      ElemX, ElemY  its smallest and largest y
//   S2..S4  the data elements, all of the dimension's kind code (41 curve
//           length, 42 horizontal, 43 vertical, 44 slant, 45 angle, 46
//           radius) and colour * 10 + line style: P1, P2, P3 in ElemX/ElemY;
//           ElemValue the decimals (S2), the text size (S3) and V (S4)
//   kind  P1                 P2                P3                 V
//   41    first vertex       second vertex     their midpoint     curve length
//   42    first point        second point      line's level (y)   0
//   43    first point        second point      line's abscissa    0
//   44    first point        second point      on the line        0
//   45    -                  the two angles    vertex             arc radius
//   46    label point        -                 centre             radius
// The label is drawn in the stroke font, rounded to the dimension's own
// decimals.
//
// The dimension commands ("Dim_") are run by RunDimCommand; the making
// verbs and Dim_EditDimPara write the record -24 (text size, decimals)
// before their command record, and the replay puts it back.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "cad/drafting/executor_frame.h"

namespace tamsu {
struct Program;
}

namespace tamsu::drafting {

// Draws dimension `header` in `colour` (RGB); with `box` not 0 also stores
// the box of its label. Leaves DisplayDigits and DimTextSize at the
// dimension's own values: callers put theirs back.
void DrawDimension(Program& p, int16_t header, int32_t colour, int16_t box);

inline constexpr int16_t kMsgScratchAllDims = 55;  // the question of "Scratch All Dim"
inline constexpr int16_t kMaxDisplayDigits = 5;    // decimals a value is shown with, at most

// The executor of the family "Dim".
void RunDimCommand(Program& p);
// The dimension palette DimFrm, and the handler of its control `control`.
std::span<const PaletteButton> DimensionPalette();
void PressDimensionButton(Program& p, std::string_view control, std::string_view picture = {});
// Registers RunDimCommand and the DimFrm design.
void RegisterDimensionCommands(Program& p);
// Registers the replay of the record -24; after grading's own.
void RegisterDimensionRecords(Program& p);

}  // namespace tamsu::drafting
