// cad/plot: the commands of the family "Plt", which the plot and print
// windows define: the paper and its turn, the region in pages, the frames,
// the cut line type, the nest of pieces, the paper-size query of a serial
// plotter. They set the plot job's values and draw frames and nest pieces on
// the screen; none is journaled.
//
//   PaperRotateChk  value 0, 1, 2        PaperRotation 0, 90, 270
//   GetPaperLw      -                    asks the plotter (not types 0, 6, 7)
//   InputPaperLw    length, width        the paper size
//   InputDrawLw     length, width        the region in pages (0: one page)
//   SetScaleFrame   point                the scaled frame's centre
//   SetPlotFrame    point                the 1:1 frame's centre
//   SetCutLT        dash, gap            the cut line type
//   NestPcs         piece, point         a nest entry (at most 64)
//   MovePcs         nest piece, point    moves a nest entry
//   ClearNest       -                    empties the nest
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/plot_paper.h"

namespace tamsu {
struct Program;
}

namespace tamsu::plot {

// The paper query's wait and reply limit and its reply reader are the
// shared plot core's.
using platform::plot::kPaperReplyLimit;
using platform::plot::kPaperReplyWaitMs;
using platform::plot::ParsePaperReply;

void RunPlotWorkspaceCommand(Program& p);

// Registers RunPlotWorkspaceCommand with the command engine and the mold
// output pass with the drawing pass.
void RegisterPlotCommands(Program& p);

}  // namespace tamsu::plot
