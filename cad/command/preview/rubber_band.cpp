// cad/command/preview: the calling protocol of the exclusive-or preview and
// the dispatch to the figure of the current step.
#include "cad/command/preview/rubber_band.h"

#include "cad/command/internal.h"
#include "platform/canvas.h"

namespace tamsu::command {

void DrawRubberBand(Program& p, float x, float y) {
  auto& c = p.command;
  auto& rb = c.rubber;
  auto& r = c.record;
  const int16_t step = r.CurrentStep;
  // The step figure; while PlainRubberBand holds, or for codes below 1 and
  // during a view operation, only what the view operation draws.
  if (c.ReplayState[1] == 0 && step >= 1 && step <= r.StepCount && step <= kMaxSteps && rb.sink) {
    const int16_t code = r.StepOps[step - 1];
    if (code >= 1 && rb.PlainRubberBand != 1 && c.ViewState <= 0) {
      // A code without a figure previews nothing: a message on every mouse
      // move would bury the command.
      if (code <= kStepFigureHighest && rb.figures[code]) rb.figures[code](p, x, y, *rb.sink);
    }
  }
  if (rb.RubberBandShown == 1) rb.RubberBandShown = 0;
}

bool RegisterStepFigure(Program& p, int16_t code, StepFigure figure) {
  if (code < 1 || code > kStepFigureHighest) return false;
  p.command.rubber.figures[code] = figure;
  return true;
}

void CanvasPreviewSink::XorLine(float x1, float y1, float x2, float y2, int32_t rgb) {
  canvas_.DrawMode = platform::kDrawModeXor;
  canvas_.Line(x1, y1, x2, y2, rgb);
  canvas_.DrawMode = platform::kDrawModeCopy;
}

void EraseRubberBand(Program& p) {
  auto& rb = p.command.rubber;
  if (rb.RubberBandShown == 1) DrawRubberBand(p, rb.RubberBandPoint[0], rb.RubberBandPoint[1]);
}

}  // namespace tamsu::command
