// marker/exchange: what the DXF imports and exports share: the exchange
// file dialog, the staged read of an AAMA file, and their questions and
// messages.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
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

// An export about to write `target`: an existing file there is replaced only
// on a Yes to the replace question. A No leaves the last exchange path as it
// was before the dialog (`lastKept`), so nothing at all changes.
bool MayExportTo(Program& p, const std::string& target, const std::string& lastKept);

// The sections each kind of Vudo's DXF files needs.
inline constexpr std::string_view kAamaSections[] = {"ENTITIES"};
inline constexpr std::string_view kTiipSections[] = {"BLOCKS", "ENTITIES"};
inline constexpr std::string_view kDrawingSections[] = {"ENTITIES"};

// A DXF file is whole when it ends with 0 EOF, each of its sections is
// named and closed by ENDSEC before the next one, and it holds the sections
// `needed` names. Every DXF reader of the marker asks this, before it
// reads or (the AAMA and TIIP reads) of the pairs its own pass read, so an
// empty, cut or junk file is refused before anything read from it is kept,
// never taken as a file with fewer pieces: false, with the line and why in
// `fault`. What follows 0 EOF is not read. Raises the file errors of vb.
bool DxfFileIsWhole(const std::string& path, std::span<const std::string_view> needed, ImportFault& fault);

// Reads the AAMA file `path` whole and writes its garment files, staged,
// under `base`. False when it could not: message 116 then named the file,
// the line and why, and nothing was left on the disk. A file that is not
// whole (DxfFileIsWhole, watched in the read's own pass) is refused so,
// whatever else the read found wrong with it.
// With options.marker the garments are counted too and each piece carries
// its centre and block name.
// `named`, when given, is the file the message names (the user's file whose
// repaired copy `path` is).
bool ReadAndStage(Program& p, const std::string& path, const std::string& base, const AamaReadOptions& options,
                  ImportedGarment& g, std::vector<StagedFile>& staged, const std::string& named = {});

// The codes of the imported garment become the marker's (after InitMarkerScale
// and a clear): each code's garments laid into stock as an assortment, each
// kind as often as its quantity (once, for a marker). False when the
// assortment was refused (its message shown).
bool LoadImportedGarment(Program& p, const ImportedGarment& g, const std::string& base, bool marker);
// The view, length, code list and captions after a load.
void FinishImportedLoad(Program& p);

// An existing garment file is replaced only after a Yes to message 117.
bool MayReplaceGarment(Program& p, const std::string& garPath);

// A record of the MakMess word file (its number when it cannot be read).
std::string ExchangeWord(Program& p, int16_t record);
// The reasons both HP-GL readers give (MakMess records).
inline constexpr int16_t kWordHpglNothing = 144;     // the file draws nothing
inline constexpr int16_t kWordHpglOutOfRange = 146;  // a point out of range
// Message 139 after an HP-GL read whose file ends inside an instruction:
// the file and its last line; what came before was read.
void ShowHpglCut(Program& p, const std::string& path, int64_t line);

// Message 116: the file, the line (0: none) and why.
void ShowImportStopped(Program& p, const std::string& path, int64_t line, const std::string& why);

// The program's Tools object; one of the exchange's own when the program
// has none yet.
vorlix::Tools& ExchangeTools(Program& p);

}  // namespace marker::exchange
