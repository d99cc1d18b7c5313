// marker/output: the plot driver. RunMarkerPlot checks the paper and the
// bed, names the plot file (Current.Plt of the plot folder, the "Only Save"
// file, or under "Marker Name" the marker's own name), holds the hand-over
// file SetPlot.Stp busy for a serial port, has the plot written and hands it
// to the port's sender: Tolvane (or ZEDEdod.exe for plotter type 0) on COM1
// to COM3, Vudo's own paced send for a batch plot ("Drovix"), the copy batch
// files or the raw spooler for ports 4 to 8. Every failure after the busy
// flag was set closes the file and the port, clears the flag and shows
// message 11 with the reason.
#pragma once

#include <cstdint>
#include <string>

namespace marker {
struct Program;
}

namespace platform {
class PlotterLine;
}

namespace marker::output {

// The engine's routine for every plot keyword.
void RunMarkerPlot(Program& p);

// The batch plot's own send of a plot file to a serial plotter on `port`:
// line by line, "OE;" first and after every eighth line, each answer
// awaited (the first within 2 s, its line end within 3 s, every later one
// within 120 s); ";:Q" for plotter types 6 and 7. False with *why.
bool SendPlotFileSerial(Program& p, platform::PlotterLine& line, const std::string& fileName, int16_t port,
                        std::string* why);

// The serial line the batch plot sends on; tests put a plotter of their own
// here. Null: the machine's serial port.
platform::PlotterLine*& BatchPlotLine();

}  // namespace marker::output
