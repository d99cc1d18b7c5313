// cad/plot: the paper extent and the paper figures of the rubber band
// (paper.h).
#include "cad/plot/paper.h"

#include <utility>

#include "cad/command/preview/rubber_band.h"
#include "cad/program.h"
#include "platform/plot_dialect.h"

namespace tamsu::plot {

namespace {

// 74, 75: the paper centred on the cursor, and the plot window from its
// lower-left corner when one is set; 75 shows both at the drawing scale.
void PaperAtCursor(Program& p, float x, float y) {
  SetPlotPaperExtent(p);
  auto e = p.plot.PaperExtent;  // MinX, MinY, MaxX, MaxY
  if (p.plot.PaperRotation != 0) {
    std::swap(e[0], e[1]);
    std::swap(e[2], e[3]);
  }
  const auto& r = p.command.record;
  const bool scaled = r.StepOps[static_cast<size_t>(r.CurrentStep - 1)] == 75;
  const float scale = scaled ? p.settings.DrawingScale : 1;
  if (!(scale > 0)) return;  // no drawing scale to show the paper at
  const float hw = (e[2] - e[0]) / 2 / scale, hh = (e[3] - e[1]) / 2 / scale;
  command::DrawBox(p, x - hw, y - hh, x + hw, y + hh, p.shell.RubberBandColour);
  const float length = p.plot.PlotDrawingSize[0], width = p.plot.PlotDrawingSize[1];
  if (!(width > 0 || length > 0)) return;
  const float x0 = x - hw, y0 = y - hh;
  const float right = length != 0 ? x0 + length / scale : x + hw;
  const float top = width != 0 ? y0 + width / scale : y + hh;
  command::DrawBox(p, x0, y0, right, top, p.shell.RubberBandMarkColour);
}

}  // namespace

using platform::plot::PaperSpan;

void SetPlotPaperExtent(Program& p) {
  const auto [minX, maxX] = PaperSpan(p.settings.PaperLength);
  const auto [minY, maxY] = PaperSpan(p.settings.PaperWidth);
  p.plot.PaperExtent = {minX, minY, maxX, maxY};
}

void RegisterPaperFigures(Program& p) {
  command::RegisterStepFigure(p, 74, PaperAtCursor);
  command::RegisterStepFigure(p, 75, PaperAtCursor);
}

}  // namespace tamsu::plot
