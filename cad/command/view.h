// cad/command: the view commands. RunViewCommand changes what part of the
// drawing the drawing area shows (home, zoom window, zoom about a picked
// centre by a factor, fit, a step through the last six views) and takes the
// two segment picks of the crossing snaps. An operation that needs picks or
// a typed value borrows the command record's step count, current step and
// first two prompts and gives them back when it ends, so it can run in the
// middle of another command's steps. Its progress is ViewState.
//
// Codes: 0 home, 1 zoom window, 2 zoom by a typed (or the life-size)
// factor, 3 in by 2, 4 out by 2 about a picked centre, 6 the input the
// waiting step asked for (a click at the shell's CursorX, CursorY, or the
// factor in Kbd), 8 fit all objects, 9 and 10 back and forward through the
// views, 108 and 110 the two segment picks of crossing snap 122 and 121;
// every other code ends the waiting view operation.
#pragma once

#include <cstdint>

namespace platform {
class Canvas;
}
namespace tamsu {
struct Program;
}

namespace tamsu::command {

void RunViewCommand(Program& p, int16_t code);

// True for the entry operations that the end of a view operation runs again
// for the current step, so that their marks come back in the new view. The
// others (-35 to -20, -127, -128) are left to a caller that rebuilt the view
// itself and wants them run.
bool ViewChangeRerunsStepOperation(int16_t op);

// A snap button choice (geomutil::SelectSnapMode) with the view code it asks
// for run at once. True when the automatic snap went on: the caller, which
// owns the main window, loads the pick-kind words (group 1, item 11).
bool SelectSnap(Program& p, int16_t choice);

// Paints the drawing area's pixels around the drawing point (x, y) into
// `into` at (0, 0), the point at its middle; what lies past the drawing
// area keeps the picture's own pixels.
void PaintDrawingClip(Program& p, platform::Canvas& into, float x, float y);

// "Lpt_ClipExample" in help mode: the clip around the step-1 point, the
// size of the help window's example picture, becomes that picture.
void PaintHelpExampleClip(Program& p);

}  // namespace tamsu::command
