// cad/pieces: the crossing figures of the rubber band (crossing_figures.h).
// Each empties the CrossingList, searches anew at the cursor and draws the
// line from the first to the second crossing; with fewer than two it draws
// nothing, so no crossings of an earlier search are shown.
#include "cad/pieces/crossing_figures.h"

#include <cstdint>

#include "cad/command/preview/rubber_band.h"
#include "cad/pieces/pieces.h"
#include "cad/program.h"
#include "cad/store/output_device.h"

namespace tamsu::pieces {

namespace {

void DrawFirstTwoCrossings(Program& p) {
  const drafting::CrossingList& l = p.crossings;
  if (l.Count < 2) return;
  store::DrawLine(p, l.X[1], l.Y[1], l.X[2], l.Y[2], p.shell.RubberBandColour);
}

// The element of the temporary point that step `step` picked (its
// StepElement is the TempPointList position); 0 outside the list.
int16_t TempPointElementOfStep(const Program& p, int step) {
  const int16_t i = p.command.input.StepElement[static_cast<size_t>(step - 1)];
  if (i < 1 || i > p.drawing.TempPoints.Count || i > store::kTempPointListSize) return 0;
  return p.drawing.TempPoints.VertexElement[i];
}

// 161: the line through the cursor parallel to the points of steps 1 and 2.
void ParallelAcrossPiece(Program& p, float x, float y) {
  const auto& in = p.command.input;
  p.crossings.Count = 0;
  IntersectLineWithPiece(p, in.StepX[0], in.StepY[0], in.StepX[1], in.StepY[1], x, y);
  DrawFirstTwoCrossings(p);
}

// 162: the line through the cursor at the angle of the step.
void AngleAcrossPiece(Program& p, float x, float y) {
  p.crossings.Count = 0;
  IntersectAngleLineWithOutline(p, p.store.CurrentObject, p.command.rubber.RubberBandLine[0], x, y);
  DrawFirstTwoCrossings(p);
}

// 163, 164: the trim line across the corner at the control point of step 1
// (163) or step 2 (164).
void CornerTrim(Program& p, float x, float y) {
  const auto& r = p.command.record;
  const int step = r.StepOps[static_cast<size_t>(r.CurrentStep - 1)] == 163 ? 1 : 2;
  p.crossings.Count = 0;
  TrimPieceCorner(p, p.command.rubber.RubberBandLine[0], x, y, TempPointElementOfStep(p, step));
  DrawFirstTwoCrossings(p);
}

}  // namespace

void RegisterCrossingFigures(Program& p) {
  command::RegisterStepFigure(p, 161, ParallelAcrossPiece);
  command::RegisterStepFigure(p, 162, AngleAcrossPiece);
  command::RegisterStepFigure(p, 163, CornerTrim);
  command::RegisterStepFigure(p, 164, CornerTrim);
}

}  // namespace tamsu::pieces
