// marker/exchange: what the DXF imports and exports share: the exchange
// file dialog, the staged read of an AAMA file, and their questions and
// messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "marker/exchange/aama_reader.h"
#include "marker/exchange/garment_files.h"

namespace marker {
struct Program;
}

namespace marker::exchange {

inline constexpr const char* kAamaFilter = "AAMA.Dxf File|*.Dxf|All File|*.*|";
inline constexpr const char* kTiipFilter = "TIIP.Dxf File|*.Dxf|All File|*.*|";

// The DXF dialog, preset with the last exchange path (else the marker
// folder), the tool windows hidden around it. False on a cancel; otherwise
// the path is kept as the last exchange path.
bool ChooseExchangeFile(Program& p, bool save, std::string& chosen, const char* filter = kAamaFilter,
                        const char* defaultExt = "Dxf");

// Reads the AAMA file `path` whole and writes its garment files, staged,
// under `base`. False when it could not: message 116 then named the file,
// the line and why, and nothing was left on the disk.
// With options.marker the garments are counted too and each piece carries
// its centre and block name.
bool ReadAndStage(Program& p, const std::string& path, const std::string& base, const AamaReadOptions& options,
                  ImportedGarment& g, std::vector<StagedFile>& staged);

// The codes of the imported garment become the marker's (after InitMarkerScale
// and a clear): each code's garments laid into stock as an assortment, each
// kind as often as its quantity (once, for a marker). False when the
// assortment was refused (its message shown).
bool LoadImportedGarment(Program& p, const ImportedGarment& g, const std::string& base, bool marker);
// The view, length, code list and captions after a load.
void FinishImportedLoad(Program& p);

// An existing garment file is replaced only after a Yes to message 117.
bool MayReplaceGarment(Program& p, const std::string& garPath);

// Message 116: the file, the line (0: none) and why.
void ShowImportStopped(Program& p, const std::string& path, int64_t line, const std::string& why);

// The program's Tools object; one of the exchange's own when the program
// has none yet.
vorlix::Tools& ExchangeTools(Program& p);

}  // namespace marker::exchange
