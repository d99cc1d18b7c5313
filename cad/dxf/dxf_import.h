// cad/dxf: the DXF imports as the program runs them. The AAMA import reads
// the chosen file (or its "~" family) whole in two passes into a temporary
// graph file before anything changes; a file that cannot be read, a value
// that is not a number or a limit passed shows message 273 naming the file
// and the line, and the drawing and the size table stay as they were. Only
// then it asks message 6 (unsaved changes), resets the drawing, puts the
// sizes, units and names of the file in place and opens the graph file,
// whose replay builds one digitized piece per "Dgt_BeginDigi" record group.
// Its work files (the graph file DXFTemp.Gph when the drawing is not named
// after the DXF, the "Rally" repair copies) are written in the Temp folder,
// never beside the user's files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/dxf/aama_reader.h"
#include "cad/files/exchange_bounds.h"

namespace tamsu {
struct Program;
}

namespace tamsu::dxf {

// The work graph file of an import that keeps no name of its own.
inline constexpr const char* kDxfWorkGraph = "C:\\ProTamsu\\Temp\\DXFTemp.Gph";

// The file filter of the AAMA DXF dialogs, import and export.
inline constexpr std::string_view kDxfFileFilter = "AAMA.Dxf File|*.Dxf|All File|*.*|";

// The AAMA DXF import (the graph-file window's "AAMA" button, and
// "Fil_LoadACAD" with the polyline kinds 2 "Digi." and 3 "Sofa", read from
// DxfImportKind). Nothing while a BusyMode holds.
void ImportAamaDxf(Program& p);
// The AutoCAD drawing import ("Fil_LoadACAD" kinds 0 and 1; acad_import.h).
// Nothing while a BusyMode holds.
void ImportAcadDxf(Program& p);
// The TIIP DXF import (the graph-file window's "TIIP" button): one file of
// the TIIP dialect, read the same way (tiip_import.h).
void ImportTiipDxf(Program& p);

// ---- The steps the DXF imports share ----

// What an import read, ready to be put in place.
struct ImportedRun {
  AamaHeader header;                    // sizes, names, units and scale of the run
  std::string sizeListTag;              // "AAMA SIZE:" or "TIIP SIZE:"
  std::vector<std::string> pieceLines;  // the pieces' record groups
  int32_t unmergedGroups = 0;           // Same Sample groups read as they are
  std::string unitAssumedIn;            // the file naming no unit, read by the DXF scale: told after the import
  // Lines no piece takes, passed over: the file, the first one's line and
  // entity, how many (empty: none); told after the import.
  std::vector<std::string> passedOver;
};

// A file of the run, through the "Rally" repair when it is on: the copy in
// the Temp folder is read, the user's file stays as it is. None, with the
// reason, when it cannot be read, or when with the run's files before it
// (counted into `tally`; the file alone without one) it holds more than
// the store can take, told before it is read whole.
std::optional<std::string> ReadImportSource(Program& p, const std::string& path, std::string_view repairSuffix,
                                            std::string* why, files::exchange::StoreTally* tally = nullptr);
// The DXF file dialog of the exchanges (p.os needed; a save dialog when
// `save`), seeded with the last exchange file in its folder, else the graph
// folder, the pop-up windows hidden meanwhile; its choice becomes
// ExchangeFilePath. False (nothing changed) on a cancel.
bool ChooseDxfFile(Program& p, const std::string& title, std::string_view filter, bool save = false);
// The same dialog, its choice given back and ExchangeFilePath left as it
// was (the exports); none on a cancel.
std::optional<std::string> AskDxfFile(Program& p, const std::string& title, std::string_view filter, bool save);
// Message 273: the file (and its line, when above 0) could not be read.
void TellUnreadable(Program& p, const std::string& file, int64_t line, const std::string& what);
// Message 7: whether the drawing is named `proposed` (`named`); a Yes over
// an existing file asks message 276 first. False when the user keeps it.
bool ChooseImportGraph(Program& p, const std::string& proposed, bool& named);
// Writes the graph file (`graphName`, or the work graph file when empty:
// the drawing keeps no name of the DXF), asks message 6 when the drawing has changes,
// resets the drawing, puts the run's sizes, units and names in place and
// opens the file; message 310 counts the groups read as they are.
void PutImportInPlace(Program& p, const ImportedRun& run, const std::string& graphName, const std::string& sizeFilePath);

// The executors of "Fil_LoadACAD" and of the TIIP button.
void RegisterDxfImport(Program& p);

}  // namespace tamsu::dxf
