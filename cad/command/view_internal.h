// cad/command: what the view commands' files share (view.cpp,
// crossing_picks.cpp and picture_copy.cpp), and what the clearing of a
// command asks of them (clear.cpp).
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
// Gives the command a waiting view operation interrupted its step count,
// current step, first two prompts and cursor guide back; the saved steps
// are spent. Nothing happens when none are saved.
void RestoreSavedSteps(Program& p);
// The end step: the interrupted command's steps come back, its prompt is
// shown, its entry operation runs again and its input gets the focus.
void EndViewOperation(Program& p);
// Copies the rectangle x1 < x2, y1 < y2 of the drawing area into the first
// free picture-copy window; false (nothing taken) when all six are shown.
bool CopyPictureWindow(Program& p, float x1, float y1, float x2, float y2);
// A click of the crossing picks (ViewState 108 to 111).
void PickCrossingSegment(Program& p);

}  // namespace tamsu::command
