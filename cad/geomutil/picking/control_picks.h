// cad/geomutil: the picks of prepared point lists and piece vertices, for
// ValidatePick. Each works on the current step from CursorX, CursorY within
// 32 pixels, writes the step's ControlIndex (StepElement: a 1-based list
// entry, or the element of a piece vertex) and either refuses (a message;
// false) or accepts with CursorX, CursorY at the point to store (true).
//
//   kind        routine          picks
//   7           PickTempPoint    an entry of the TempPointList (a control point)
//   8           PickChainPoint   an entry of the ChainBuffer
//   9 10 13 16  PickPieceVertex  a notch, symbol, piece-text or mold-line vertex of the CurrentObject
//   11 15       PickPieceVertex  a notch or piece-text vertex of any object of the CurrentLayer
// The grade points of digitized pieces (kinds 207 and 307) are the
// digitizer's pick (digitizer::PickGradePoint), which the pick validation
// reaches through the pick state.
//
// Of equal distances the entry or vertex met first wins.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::geomutil {

bool PickTempPoint(Program& p);
bool PickChainPoint(Program& p);
bool PickPieceVertex(Program& p, int16_t kind);

}  // namespace tamsu::geomutil
