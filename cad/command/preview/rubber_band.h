// cad/command/preview: the rubber band, the exclusive-or preview of the next
// pick. A draw call at a position and a second (erase) call at the same
// position leave the screen as it was. The figure of a step is drawn by the
// figure registered for its entry operation code; the step operations fill
// the figure data (anchors, values, lines) when the step becomes current.
// Everything is drawn on the drawing area CadPict with its pen in
// exclusive-or mode for the time of the call: the guides with its own Line
// and Circle, the zoom boxes and the figures with the clipped primitives of
// the store (DrawLine, DrawInfiniteLine, DrawArc, DrawPointMarker).
#pragma once

#include <cstdint>

#include "cad/command/command_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::command {

// Registers the figure of entry operation `code` (1..197); false for any
// other code. The subsystem that owns the operation registers it at start-up.
bool RegisterStepFigure(Program& p, int16_t code, StepFigure figure);

// One call of the preview at (x, y): a draw call while RubberBandShown is 0,
// an erase call (which clears RubberBandShown) while it is 1. Callers pass
// RubberBandPoint. Sets the cursor for the step's kind (guide mode 3) or by
// the background, draws the cursor guide (1 crosshair, 2 dimension
// triangle), the automatic snap's mark, and the zoom box of a waiting view
// command or else the step's figure; the band in the shell's
// RubberBandColour, guides, their texts and the outer snap circle in its
// RubberBandMarkColour. Data that follow the cursor are taken on a draw call
// only, so the erase call inverts exactly the same pixels.
void DrawRubberBand(Program& p, float x, float y);
// Takes the preview off the screen when it is shown.
void EraseRubberBand(Program& p);
// Gives the drawing area the pointer the next preview would choose: the
// current step's under the step-kind guide, else the plain one; for a
// command that ended or was broken off while the mouse stands still.
void ShowStepCursor(Program& p);

// The axis-parallel rectangle with corners (x1, y1) and (x2, y2), four
// clipped sides.
void DrawBox(Program& p, float x1, float y1, float x2, float y2, int32_t colour);

}  // namespace tamsu::command
