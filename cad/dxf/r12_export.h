// cad/dxf: the release-12 DXF export ("$ACADVER" AC1009) as the program runs
// it. The graph-file window's "Lectra" button calls ExportR12Dxf with variant
// 0, its "ACAD" button with variant 1. The frame is the AAMA export's (scale
// and unit questions, save dialog, temporary files renamed at the end, a
// cancelled dialog writes nothing, an error shown in message 1000 keeps the
// files that were there); the document:
//   HEADER    $ACADVER AC1009 (AutoCAD: and $PDSIZE 1.00)
//   TABLES    Lectra only: the STYLE table with STANDARD
//   BLOCKS    one block per piece and size (dxf_piece_writers.h, R12 form)
//   ENTITIES  one INSERT per block, then the eight document texts
// Lectra's blocks hold POINTs and, with "Add Rule", "#" labels numbered from
// 2 and the grade-rule file beside the DXF, whose rule 1 is all zeros;
// AutoCAD's hold no POINT, no label, and no rule file is written.
#pragma once

#include <cstdint>
#include <string>

namespace tamsu {
struct Program;
}

namespace tamsu::dxf {

inline constexpr int16_t kR12Lectra = 0, kR12Acad = 1;

// The files of the export at `path`, by the options of the DXF state,
// without a dialog or a status text, the drawing's exchange names as they
// were. An error (vb::Error) leaves the files that were there.
void WriteR12Export(Program& p, const std::string& path, int16_t variant, float scale, const std::string& unitWord);

// The "Lectra" (variant 0) and "ACAD" (1) export buttons. Nothing while a
// BusyMode holds.
void ExportR12Dxf(Program& p, int16_t variant);

}  // namespace tamsu::dxf
