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

namespace tamsu {
struct Program;
}

namespace tamsu::plot {

// How long the paper-size query waits for the plotter's reply, and the most
// of it that is read.
inline constexpr int32_t kPaperReplyWaitMs = 5000;
inline constexpr int32_t kPaperReplyLimit = 256;

void RunPlotWorkspaceCommand(Program& p);

// Reads a paper reply "X1,Y1,X2,Y2" (or blank-separated), its line end
// taken off: exactly four numbers, else false.
bool ParsePaperReply(std::string_view reply, float out[4]);

// Registers RunPlotWorkspaceCommand with the command engine and the mold
// output pass with the drawing pass.
void RegisterPlotCommands(Program& p);

}  // namespace tamsu::plot
