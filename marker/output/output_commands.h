// marker/output: the plot window's commands as the command engine runs
// them, and their registration:
//
//   PracPlot ScalePlot ContiPlot BedPlot MiniPlot MiniBedPlot SetPlotFrame
//   PlotRolling PlotMold Drovix DrovixAll   RunMarkerPlot (ScalePlot keeps
//                                           its typed scale, PlotMold runs
//                                           without the frame)
//   GetPaperLw      asks the plotter on its serial port for its paper
//   InputPaperLw    length, width typed; 0 leaves the paper
//   SetLTLengChk    the line type length of the plot
//   SetCutLT        the dash and gap of the cut line type
//   step code 20    the marker divided into numbered pages of the paper,
//                   from which "ContiPlot" asks the first page
#pragma once

#include <cstdint>

namespace marker {
struct Program;
}

namespace marker::output {

// "GetPaperLw" and "InputPaperLw" by MarkerCommandKeyword; any other does
// nothing. A failed query shows message 11 and keeps the paper.
void QueryPlotterPaper(Program& p);

// Step code 20: the pages a whole-marker plot makes, framed and numbered on
// the fabric view.
void DrawNumberedPlotPages(Program& p, int16_t code);

// Fills the engine's rows of these commands, step code 20 and the redraw's
// information lines.
void RegisterMarkerOutput(Program& p);

}  // namespace marker::output
