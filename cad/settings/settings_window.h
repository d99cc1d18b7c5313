// cad/settings: the settings window SetFrm ("Setup", pop-up 11, opened by
// Setup, menu code 1200) and its digitizer-button dialog ButtonFrm (pop-up
// 2). SetFrm's four pages edit the settings in place: 0 the peripherals,
// 1 drawing, paper, units and fonts, 2 the element styles and the marker
// options, 3 the folders; LOAD, Save and Delete handle settings files. The
// network plotter's batch file AutoCopyNet.Bat is written here, for the
// window and for the plot job.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::settings {

inline constexpr std::string_view kSetupWindow = "SetFrm";
inline constexpr std::string_view kButtonWindow = "ButtonFrm";

inline constexpr int16_t kMsgBadNetworkName = 250;   // an address or device name refused, named as extra
inline constexpr int16_t kMsgBatchNotWritten = 251;  // AutoCopyNet.Bat could not be written, why as extra
inline constexpr int16_t kMsgBadButtonCode = 252;    // a button code holding a double quote

// Registers both windows with the window system. `unitsShown` shows a new
// drawing unit in the size window (null: nothing to show); `languageChanged`
// gives every window shown the words of the language just chosen with
// English Version (null: each window takes it at its next words).
void RegisterSettingsWindows(Program& p, void (*unitsShown)(Program&), void (*languageChanged)(Program&));

// Writes `folder` + AutoCopyNet.Bat anew (a temporary file renamed over
// it): "@ECHO OFF", "COPY Current.Plt " + the network path of plotter set-up
// `slot` (quoted when it holds blanks), "EXIT", CRLF lines. A path that
// does not parse writes nothing. False with the reason in *error when
// nothing was written; the old file then stays.
bool WriteNetworkCopyBatch(const Program& p, int16_t slot, const std::string& folder, std::string* error);
// The same for CurrentPlotterSlot into PlotFolder, a failure told with
// message 251.
bool WriteNetworkCopyBatch(Program& p);

// While the setup dialog is shown, its unit list shows the drawing's unit
// (a unit converted elsewhere, as the size window does).
void ShowUnitChoice(Program& p);

// Page filling: the page of SSTab's current tab unless it was the last filled.
void FillSetupDialogTab(Program& p);
void FillPeripheralTab(Program& p);

// The modal font choice of the piece-style font (0) or the interface font
// (1); nothing while it is open or a command is busy; a cancelled choice
// changes nothing.
void ChooseTextFont(Program& p, int16_t which);

}  // namespace tamsu::settings
