// platform/plot_port: handing a finished plot file to what the port of the
// plotter set-up asks for, the same in Tamsu and Vudo:
//
//   ports 1 to 3 (COM1..COM3)  the serial sender Tolvane of the plot folder,
//                              started with the file's path; plotter type 0
//                              instead writes Plottest.dat for ZEDEdod.exe and
//                              starts that with the file's path
//   port 4 (Save *.PLT)        nothing; raw to the current printer with
//                              "Dora Lpt/Usb"
//   ports 5 to 7 (LPT1..LPT3)  AutoCopy.Bat, AutoCopy2.Bat, AutoCopy3.Bat of
//                              the plot folder; raw to the current printer
//                              with "Dora Lpt/Usb"
//   port 8 (network)           AutoCopyNet.Bat; raw to the set-up's path
//
// Programs start by their path and arguments (never through a shell) and
// are not waited for. The hand-over file SetPlot.Stp is the caller's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct Services;

inline constexpr std::string_view kPlottestFile = "C:\\Riredovi\\System\\Mparam\\Plottest.dat";

struct PlotPortJob {
  int16_t PortCode = 0;         // PlotPortCode 1..8
  int16_t PlotterType = 0;
  bool RawSpool = false;        // "Dora Lpt/Usb"
  bool OutsidePlotter = true;   // type 0 on a serial port goes to ZEDEdod.exe
  std::string Folder;           // the plot folder, ending in a backslash
  std::string DevicePath;       // the set-up's printer path, for port 8
  std::string DocumentName;     // the raw job's name in the queue
};

// Hands `file` (a Windows path) over; false with the reason in *error when
// a program, batch file or spool failed. A port outside 1..8 hands nothing.
bool StartPlotFileSender(Services* os, const PlotPortJob& job, const std::string& file, std::string* error);

// Writes Plottest.dat: "COMM PLOTTER ON" and "DEVICE COM" port ":".
bool WritePlottestFile(int16_t port, std::string* error);

}  // namespace platform
