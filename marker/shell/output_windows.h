// marker/shell: the windows through which a marker leaves Vudo.
//
//   PlotFrm      panel 1600, form 32: the plot options and the plot buttons;
//                each button sets up its command for the engine, whose
//                executor plots with the options kept here
//   DrovixFrm    form 21, from the plot window's "Batch Dora": the markers
//                of the batch list plotted one by one or in one stream
//   BatchCutFrm  form 24: the markers of the same list written as NC files
//                C:\ProTamsu\DazEdev\Dora\<marker name>.NC
//   PrintFrm     panel 1700, form 33: the printer, the mini marker print,
//                the full-scale prints and the picture save
//
// A batch skips a marker it cannot read (it is neither plotted nor cut as
// the one before) and names the skipped files in one notice at the end.
#pragma once

#include <cstdint>

namespace marker {
struct Program;
}

namespace marker::shell {

// The design of PlotFrm and the commands the window alone defines.
void RegisterPlotWindow(Program& p);

// ShowPenModeControls: the pen lists, colour boxes and class labels
// arranged for the pen mode in force.
void ShowPenModeControls(Program& p);

// The designs of DrovixFrm and BatchCutFrm.
void RegisterBatchWindows(Program& p);

// The wait between two plots of "Plotting (Each)" (100 ms with Only Save,
// else 10 s); tests put a clock of their own here.
void (*&BatchPlotPause())(int32_t milliseconds);

// The design of PrintFrm and the print commands.
void RegisterPrintWindow(Program& p);

}  // namespace marker::shell
