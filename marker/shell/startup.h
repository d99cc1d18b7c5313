// marker/shell: Vudo's start-up and the values it sets.
//
// Start-up (MarkerMain): the drive's instance lock (a second Vudo on the
// drive shows message 82 and ends), the system locale, the Tools object
// (none: message 1000, end), the settings (those shipped with the suite,
// then Setup.set over them, then MarkPara.Stp whatever AutoSaveParameters
// says), the plot hand-over SetPlot.Stp
// rewritten with the plotter slot CurrentPlotterSlot names keeping a busy
// flag it finds (a write fault: message 1000, the start goes on), the unit
// and fabric defaults, the first values, the main window shown.
#pragma once

#include <cstdint>
#include <string_view>

namespace marker {
struct Program;
}

namespace marker::shell {

inline constexpr std::string_view kSetupFile = "C:\\ProTamsu\\DazEdev\\Setup\\Setup.set";
inline constexpr int32_t kMarkerBackColour = 0x808000;  // &H808000: red 0, green 128, blue 128
inline constexpr int16_t kDefaultPlotterSlot = 1;

// Starts Vudo on p.os. True when the main window is up and the message loop
// takes over; false when the start ended (another Vudo runs on the drive, no
// Tools object): the reason was shown and nothing was written.
bool MarkerMain(Program& p);

// The unit and fabric defaults: unit factor 10 when 0; a fabric width of 0
// becomes 900 for a factor of 1, 150 above 1 and below 20, 60 from 20 (a
// factor below 1 leaves it 0); the length limit is 160000 / factor.
void InitMarkerScale(Program& p);

// The line-break text, current step 1, KbdFocusLost 1.
void MarkerStartValues(Program& p);

// Writes SetPlot.Stp from the current plotter slot, keeping the busy flag it
// finds. A lock held elsewhere asks message 29; a write fault shows 1000.
void WriteStartPlotHandOver(Program& p);

}  // namespace marker::shell
