// cad/dxf: the TIIP DXF export as the program runs it. The graph-file
// window's "TIIP" button calls ExportTiipDxf: the frame of the AAMA export
// (save dialog, temporary file renamed at the end, a cancelled dialog
// writes nothing, an error shown in message 1000 keeps the file that was
// there) at scale 1 without unit questions, and no grade-rule file. The
// TIIP import reads the file back.
//
// The document, line by line (every code a three-character line, numbers
// "###0.0000", lines ended CR LF):
//   HEADER    $ACADVER AC1009
//   TABLES    STYLE with STANDARD alone; no LTYPE, no LAYER table
//   BLOCKS    one block per piece, and on the macro layers per piece and
//             size whatever is shown (dxf_piece_writers.h, TIIP form)
//   ENTITIES  one INSERT per piece (per piece and size when all sizes or
//             one size is shown), then the eight document texts
// Every entity stands on layer 1. Before its layer line each LINE,
// POLYLINE, VERTEX and POINT carries a 999 comment "kind,turn,notch,number":
// kind 1 cut line, 2 sew line, 3 grain line, 5 internal line, 9 drill hole;
// the numbers run 1, 2, 3 ... through the file, given to numbered points.
// The blocks of layers 1 to 6 and their INSERTs are named after the size
// current at the start; a piece without an outline run gets no block, and
// the pieces so left out are counted in one message at the end.
#pragma once

#include <cstdint>
#include <string>

#include "cad/dxf/dxf_piece_writers.h"
#include "cad/dxf/tiip_import.h"

namespace tamsu {
struct Program;
}

namespace tamsu::dxf {

// "n pieces have no outline and were not exported" (the count as extra).
inline constexpr int16_t kMsgTiipPiecesWithoutOutline = 328;

// The file of the export at `path`, by the options of the DXF state,
// without a dialog or a status text, the drawing's exchange names as they
// were; gives the number of pieces left
// out for want of an outline run. An error (vb::Error) leaves the file that
// was there.
int32_t WriteTiipExport(Program& p, const std::string& path, const std::string& unitWord);

// The "TIIP" export button. Nothing while a BusyMode holds.
void ExportTiipDxf(Program& p);

// The comment of a TIIP entity: kind and turn value, the notch flag "1" when
// `notch`, and for a numbered point the next number (past 32,767: error 6).
std::string TiipCommentText(DxfExportRun& r, int kind, int64_t turn, bool notch, bool numbered);

// The TIIP parts of a piece block (the frame is WritePieceBlock's).
void WriteTiipGrainLine(Program& p, DxfExportRun& r);
// The mark run into the stroke buffer with every pen code cleared but those
// of the notch candidates: strokes of one drawn point not ending 6, 8 or 9.
void LoadTiipMarkRun(Program& p, DxfExportRun& r, int16_t start, int16_t end);
// The cut line over a run, with the notch candidates lying on its edges as
// notch vertices; the sew line over run A.
void WriteTiipBoundary(Program& p, DxfExportRun& r, int16_t start, int16_t end);
void WriteTiipSewLine(Program& p, DxfExportRun& r, int16_t start, int16_t end);

}  // namespace tamsu::dxf
