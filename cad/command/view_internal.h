// cad/command: what the view commands' files share (view.cpp and
// crossing_picks.cpp).
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::command {

// The view application: the zoom readout, PickSize and UnitsPerPixel, the
// drawing picture's user scale, the scroll bars centred, a full redraw; then
// the end of the view operation.
void ApplyView(Program& p, int16_t code);
// Leaves a view change that took no prompt line: ViewState 0, or the end
// step when an overtaken operation still holds the interrupted command.
void FinishViewChange(Program& p);
// The end step: the interrupted command's steps come back, its prompt is
// shown, its entry operation runs again and its input gets the focus.
void EndViewOperation(Program& p);
// A click of the crossing picks (ViewState 108 to 111).
void PickCrossingSegment(Program& p);

}  // namespace tamsu::command
