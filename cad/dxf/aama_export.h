// cad/dxf: the AAMA DXF export as the program runs it. The graph-file
// window's "AAMA" export button calls ExportAamaDxf: the export scale (the
// window's DXF scale, changed by 2.54 when "Exchange Unit" and the unit
// question say so), the save dialog, then the document (HEADER, TABLES,
// BLOCKS, ENTITIES, EOF) and, with "Add Rule", the grade-rule file beside
// it. Both files are written to temporary files renamed at the end: a
// cancelled dialog writes nothing, an error (shown in message 1000) keeps
// the files that were there. Every export, graded or not, with or without
// the rule file, leaves the drawing as it was: store, journals, current
// layer and size, and the changed marks (size_visit.h).
//
// The document, line by line (every code a three-character line, numbers
// "###0.0000", lines ended CR LF):
//   HEADER    $CLAYER "1"
//   TABLES    LTYPE CONTINUOUS; LAYER 2 to 14 with their colours (the count
//             line says 5); STYLE with an empty name
//   BLOCKS    one block per piece and size (dxf_piece_writers.h), then "8" "0"
//   ENTITIES  one INSERT per block, then eight TEXTs on layer 1 at X 0,
//             height 0.4, Y 3.5 down to 0: style name, date, time, author,
//             sample size, rule table, units, tolerance
#pragma once

#include <string>

#include "cad/dxf/dxf_piece_writers.h"

namespace tamsu {
struct Program;
}

namespace tamsu::dxf {

// The unit word the files write: "Metric" for a drawing in millimetres,
// centimetres or metres, "English" else; an accepted unit exchange swaps it.
std::string DxfUnitWord(float unitFactor, bool exchanged);

// The files of the export at `path`, by the options of the DXF state,
// without a dialog or a status text. The drawing's exchange file and rule
// table stay as they are: an export names only its own files. An error
// (vb::Error) leaves the files that were there.
void WriteAamaExport(Program& p, const std::string& path, float scale, const std::string& unitWord);

// The frame the DXF export buttons share: the scale and the unit questions
// (TIIP: scale 1, none asked), the save dialog, the status texts and the
// failure path around the writer of the dialect's files. Nothing while a
// BusyMode holds.
void RunDxfExport(Program& p, DxfDialect dialect);

// The "AAMA" export button.
void ExportAamaDxf(Program& p);

// The executors of the export buttons (AAMA, Lectra, ACAD, TIIP).
void RegisterDxfExport(Program& p);

}  // namespace tamsu::dxf
