// common: the lists and parsers of the settings window SetFrm and its button
// window ButtonFrm that Tamsu and Vudo share: the device, port, settings,
// size, resolution and record-format entries of the peripheral page, the
// drawing counts and scales, the codes the button methods fill in, and the
// checks of typed resolutions and network paths. Each program applies them
// to its own settings.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vb {

using SetupTexts = std::span<const std::string_view>;

// The peripheral page's lists. The tracing device takes the first 4 record
// formats and 5 resolutions, the digitizer all; the input devices take the
// first 6 serial settings, the plotters all.
inline constexpr std::string_view kSetupTraceModels[] = {"Keyboard", "Mouse", "GraphTec", "CalComp", "Summa"};
inline constexpr std::string_view kSetupDigitizerModels[] = {"KD3030", "CalComp 12in*12in", "NU2210", "GTCO", "CalComp", "Summa"};
inline constexpr std::string_view kSetupPlotterModels[] = {"HP7580B", "HP7596A", "HP7596B", "HP2848(HPGL/2)", "WILD",
                                                           "LP7200",  "LP4000",  "AC1650",  "XP1250",         "DIZ"};
inline constexpr std::string_view kSetupInputPorts[] = {"COM1", "COM2", "COM3", "COM4"};
inline constexpr std::string_view kSetupPlotPorts[] = {"COM1", "COM2", "COM3", "Save *.PLT", "LPT1", "LPT2", "LPT3", "NetWork"};
inline constexpr std::string_view kSetupCommSettings[] = {"9600,N,8,1", "9600,N,7,2", "9600,E,7,1", "9600,E,7,2",
                                                          "9600,O,8,1", "9600,O,8,2", "19200,N,8,1", "38400,N,8,1"};
inline constexpr std::string_view kSetupTabletSizes[] = {"12in*12in", "12in*18in", "18in*24in", "24in*36in", "36in*48in", "44in*60in"};
inline constexpr std::string_view kSetupPaperWidths[] = {"36in", "64in", "72in"};
inline constexpr std::string_view kSetupInputResolutions[] = {"200 lpi", "1000 lpi", "1016 lpi", "1270 lpi", "2540 lpi", "100 lpi"};
inline constexpr std::string_view kSetupPlotResolutions[] = {"1000 lpi", "1016 lpi", "2540 lpi"};
inline constexpr std::string_view kSetupRecordFormats[] = {"XXXX,YYYY,FCL", "FsXXXXXXSsYYYYYYCL", "FXXXXXSYYYYYCL",
                                                           "sXXXXX,sYYYYY,FF,TCL", "FXXXXYYYYL"};
inline constexpr int16_t kSetupPortNetwork = 7;  // index of "NetWork" in the plot ports

// The page-1 lists by index.
inline constexpr int32_t kSetupDrawingCounts[] = {3000, 6000, 10000, 20000, 30000, 40000, 50000, 60000};
inline constexpr float kSetupDrawingScales[] = {1.0f, 0.25f, 1.0f / 6, 1.0f / 10, 1.0f / 30, 1.0f / 50, 1.0f / 100, 1.0f / 500};

// The list index of a drawing count: its entry, 7 for any other count.
int32_t SetupDrawingCountIndex(int32_t count);
// The list index of a scale: the entry of the largest scale not above it;
// `belowAll` for a scale below the smallest entry.
int32_t SetupDrawingScaleIndex(float scale, int32_t belowAll);

// The code the button method m (0 "Method 1" to 4 "DIZ") gives button i (0
// to 15). With four buttons only methods 0 and 1 fill, only boxes 0 to 3:
// false where a box is left as it is.
bool SetupButtonCode(bool fourButtons, int16_t method, int16_t button, std::string& code);

// "1016 lpi" gives 1016: the text before "lpi" must be a whole number from 1
// to 32767. False (resolution untouched) for any other text.
bool ParseSetupResolution(std::string_view text, int16_t& resolution);

// Whether an address or shared device name can stand in a network path:
// not empty, no \ / : * ? " < > | and no control character.
bool ValidNetworkName(std::string_view name);
// Splits "\\address\device" into its two names; false (both untouched) for
// any other path, names that are not valid included.
bool ParseNetworkPath(std::string_view path, std::string& address, std::string& device);

// Writes folder + AutoCopyNet.Bat anew: "@ECHO OFF", "COPY Current.Plt " and
// `networkPath` (quoted when it holds blanks), "EXIT", CRLF lines. A path
// that does not parse writes nothing. False with the reason in *error when
// nothing was written; the old file then stays.
bool WriteNetworkCopyBatchFile(const std::string& networkPath, const std::string& folder, std::string* error);

inline constexpr std::string_view kNetworkBatchFile = "AutoCopyNet.Bat";

}  // namespace vb
