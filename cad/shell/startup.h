// cad/shell: start-up and shut-down of Tamsu, the main window's first state
// and the drawing reset.
//
// GraphFile.Stp (C:\ProTamsu\DazEdev\Setup\): the four recent drawings, four
// lines of one Write # string each, the most recent first; an entry not in
// use is "". Read when the main window loads, written at shut-down.
//
// SetPlot.Stp (C:\ProTamsu\DazEdev\Dora\), the plot hand-over:
//   line 1  PlotPortCode, plotter type, busy flag (integers)
//   line 2  serial settings ("9600,N,7,2"), "", ""
// Start-up writes it from plotter set-up 1, not busy, under a lock on the
// file as the hand-over takes it; a hand-over that is busy at that moment
// (the marker program is plotting) is left as it is.
#pragma once

#include <cstdint>
#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::shell {

inline constexpr std::string_view kGraphFileList = "C:\\ProTamsu\\DazEdev\\Setup\\GraphFile.Stp";
inline constexpr std::string_view kSetupFile = "C:\\ProTamsu\\DazEdev\\Setup\\Setup.set";
inline constexpr std::string_view kSplashPicture = "C:\\ProTamsu\\DazEdev\\Picture\\Kavrel.jpg";
inline constexpr float kSplashWidthTwips = 480 * 15;   // the splash picture's size
inline constexpr float kSplashHeightTwips = 300 * 15;

// Starts the program on p.os: splash, Tools object, rescue copies,
// settings, plot hand-over, size work files, drawing reset, window layout,
// the main window shown in its first state with its words. Returns true when
// the main window is up and the message loop takes over. A Tamsu already
// running on the drive holds the work files: message 132 says so and false
// is returned with nothing changed on the drive. A start-up that fails on
// the way (no Temp folder, a full disk) removes the splash, shows message
// 1000 with the error's description and returns false.
bool StartProgram(Program& p);

// The window model's handler of errors its event handlers let escape (set by
// StartProgram, context the Program): message 1000 with the description,
// then the command in progress is cancelled and the loop goes on.
void ReportUncaughtError(void* program, std::string_view description);

// Saves what the settings ask for, removes this run's work files, writes
// GraphFile.Stp, copies the rescue copies back when nothing is drawn, closes
// every window and ends the message loop (the window model's Quit). Each step runs even
// when an earlier one fails; a GraphFile.Stp that cannot be written is told
// with message 1000, the other failures are not reported.
void ShutDownProgram(Program& p);

// The close rule of the main window and of the END item: with unsaved
// changes (the drawing changed and not empty, or the size table edited)
// message 6 asks first and only Yes goes on to ShutDownProgram. Returns true
// when the program was shut down.
bool RequestClose(Program& p);

// Mode 0 once at start-up (layer 7, the first values, the status bar); every
// mode then sets the pictures of the parameter toolbar's switches.
void InitMainWindowState(Program& p, int16_t mode);

// Empties the drawing. Mode 0 start-up, 1 a new drawing (and before a file
// is opened or imported), 2 the grading window's clear: it empties layers 7
// to 12 and the size cache only, keeping layers 1 to 6 (they have no journal
// to rebuild them from), the journals, the style name and the settings, and
// marks the layers that held a drawing as in use. Mode 1 reads the settings
// again. Asks nothing.
void ResetDrawingData(Program& p, int16_t mode);

}  // namespace tamsu::shell
