// cad/plot: the plot job. PlotToDevice writes the drawing (or the plot nest)
// page by page through the drawing pass into Current.Plt in the plot folder,
// with a cut pass and a drill pass where pens above 8 or the drill pen ask
// for them, and hands the stream to what the port of the current plotter
// set-up asks for:
//
//   COM1..COM3  SetPlot.Stp busy, then the sender Tolvane with the stream's
//               Windows path (type 0: ZEDEdod.exe where this machine has one)
//   Save *.PLT  the file stays (raw to the default printer with "Dora Lpt/Usb")
//   LPT1..LPT3  AutoCopy.Bat, AutoCopy2.Bat, AutoCopy3.Bat (or raw spooling)
//   NetWork     AutoCopyNet.Bat (or raw spooling to the slot's printer)
//
// The hand-over file's busy flag is the only interlock with the marker
// program; our sender clears it when it ends, the job clears it whenever no
// sender of ours starts, also on every failure after the handshake.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::plot {

// scale 0: the screen stretched to the paper; any other: a page window of
// the paper's size / scale around ScaleFrameCentre.
void PlotToDevice(Program& p, float& scale);

// Asks for PlotFileName in a save dialog titled `title` (empty: the
// dialog's own); a cancelled dialog keeps it.
void ChoosePlotFileName(Program& p, std::string_view title = {});

// Sends the file unchanged as one raw job to printerName, in writes of at
// most 16384 bytes. False with *error set when the file cannot be read or a
// spooler call fails; the printer is closed on every way out.
bool SendPlotFileRaw(Program& p, const std::string& path, const std::string& printerName, std::string* error);

// The folder of a Windows path, up to and including its last backslash.
std::string FolderPart(std::string_view path);

}  // namespace tamsu::plot
