// cad/settings: the settings and devices. Its state (Settings, read from
// Setup.set and CadPara.Stp) is in settings_state.h; the procedures its
// neighbours call are declared here.
#pragma once

#include <cstdint>
#include <string_view>

#include "cad/settings/settings_state.h"

namespace tamsu {
struct Program;
}
namespace vb {
class TextReader;
class TextWriter;
}  // namespace vb

namespace tamsu::settings {

inline constexpr std::string_view kCadParametersFile = "C:\\ProTamsu\\DazEdev\\Setup\\CadPara.Stp";
inline constexpr int16_t kSetupFileVersion = 6;
// The marker records around a settings block inside a graph file.
inline constexpr int16_t kSetupBlockMarker = 999;
inline constexpr std::string_view kSetupBlockStart = "Start Save Setup File";
inline constexpr std::string_view kSetupBlockEnd = "End Save Setup File";

// ---- Setup.set --------------------------------------------------------------

// Mode 0: reads the settings file at SetupFilePath into the program's
// settings (the working parameters saved first and read after while
// AutoSaveParameters is set), then refreshes what depends on them. A fault
// ends the reading where it happened: the values read stay, the others keep
// theirs; nothing is reported.
void ReadSetupFile(Program& p);
// Mode 2: reads an embedded settings block (its start record, the layout,
// its end record) from the caller's open file into `into`, with the defaults
// a read applies. A fault raises vb::Error to the caller and leaves `into`
// as it was.
void ReadSetupFile(Program& p, vb::TextReader& file, Settings& into);

// Mode 0: writes the settings to SetupFilePath (a temporary file renamed over
// it). Nothing is written while UnitFactor or AngleFactor is 0; a fault shows
// message 1000 and keeps the old file. True when the file was written.
bool WriteSetupFile(Program& p);
// Embedded: writes the settings between the block's marker records into the
// caller's open file. Nothing while UnitFactor or AngleFactor is 0. A fault
// raises vb::Error to the caller.
void WriteSetupFile(Program& p, vb::TextWriter& file);

// The drawing units per pixel of the whole-sheet view (the view scale's
// BaseUnitsPerPixel) from paper, drawing scale and unit; lays the view out.
void UpdateDisplayScale(Program& p);

// Deletes the settings file SetupFilePath after asking (message 133): only a
// .SET file of the setup folder, never Setup.set.
void DeleteSetupFile(Program& p);

// ---- CadPara.Stp and the work files ----------------------------------------

// The working parameters CadPara.Stp: about a hundred options of the
// windows and commands, kept from run to run while AutoSaveParameters is
// set (read after a settings file, written before one is read and at
// shut-down). The reader takes the file whole or not at all: a missing file
// changes nothing silently, a damaged one changes nothing and is told with
// message 1000.
void ReadCadParameters(Program& p);
// Writes the file anew (a temporary file renamed over it); a fault shows
// message 1000 and keeps the old file. True when the file was written.
bool WriteCadParameters(Program& p);

// The rescue copies of the drawing's work files: 0 copies the header
// Temp.Mac and the journals of its flagged layers aside (Temp.Gph,
// Layer<n>Temp.Mac), 1 copies them back.
void CopyLayerMacros(Program& p, int16_t direction);

// Journals the piece family's pending elimination mode (record -62) while a
// journaled layer records, and clears it.
void FlushPendingJournalMark(Program& p);

}  // namespace tamsu::settings
