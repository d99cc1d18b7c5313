// cad/plot: the plotter paper. SetPlotPaperExtent derives the paper corners
// from the paper length and width of the settings; the plot job and the
// frame previews read them. The rubber band shows the paper centred on the
// cursor for the plot frame commands (entry operations 74 and 75).
#pragma once

namespace tamsu {
struct Program;
}

namespace tamsu::plot {

// PaperExtent from PaperLength (x) and PaperWidth (y): a size of 0 or more
// spans 0 to the size; a negative size is centred on the origin, from
// size / 2 to -size / 2.
void SetPlotPaperExtent(Program& p);

// Registers the paper figures of codes 74 (the frame at 1:1) and 75 (at the
// drawing scale) with the rubber band.
void RegisterPaperFigures(Program& p);

}  // namespace tamsu::plot
