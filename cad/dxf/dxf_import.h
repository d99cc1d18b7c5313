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
#include <string>

namespace tamsu {
struct Program;
}

namespace tamsu::dxf {

// The work graph file of an import that keeps no name of its own.
inline constexpr const char* kDxfWorkGraph = "C:\\ProTamsu\\Temp\\DXFTemp.Gph";

// The DXF file dialog of the exchanges (p.os needed): the title is the file
// dialog's title `titleItem` of the main window's words, the filter the AAMA one, ExchangeFilePath
// is offered (in its folder, else the graph folder), and the pop-up windows
// are hidden meanwhile. The chosen path, or "" when cancelled.
std::string ChooseDxfFile(Program& p, int16_t titleItem, bool save);

// The AAMA DXF import (the graph-file window's "AAMA" button, and
// "Fil_LoadACAD" with the polyline kinds 2 "Digi." and 3 "Sofa", read from
// DxfImportKind). Nothing while a BusyMode holds.
void ImportAamaDxf(Program& p);
// The AutoCAD drawing import ("Fil_LoadACAD" kinds 0 and 1; acad_import.h).
// Nothing while a BusyMode holds.
void ImportAcadDxf(Program& p);
// The Same Sample merge of a graded file's size groups: not built; the
// import meets it before anything changes.
void MergeSameSampleGroup(Program& p);

// The executors of "Fil_LoadACAD".
void RegisterDxfImport(Program& p);

}  // namespace tamsu::dxf
