// marker/exchange: the imports and exports of the marker's exchange formats
// (AAMA and TIIP markers and garments, HP-GL pieces, DXF and HP-GL drawings).
// Each runs its own file dialog and its work. Those not built yet answer
// with message 83 naming themselves and change nothing.
//
// MkImportAamaGarment ("LOAD AAMA" of the garment window): the chosen AAMA
// DXF file is read whole into the exchange's own tables and its garment
// written beside it (base name + ".Gar", base name + size + ".Gam") as
// temporary files; only then, after message 6 for a changed marker and 117
// for an existing garment file, are they put in place and the garment
// loaded: one garment of each size, each kind as often as its quantity. A
// file that cannot be read or held, or a write fault, shows message 116
// naming file and line, and leaves marker and disk unchanged.
#pragma once

#include <cstdint>

namespace marker {
struct Program;
}

namespace marker::exchange {

void ImportAamaMarker(Program& p);
void ImportTiipMarker(Program& p);
void ExportAamaMarker(Program& p);
void MkImportAamaGarment(Program& p);
void MkExportAamaGarment(Program& p);
void MkImportDxfDrawing(Program& p);
void MkImportHpglDrawing(Program& p);
// all: 1 "LOAD All", 0 "LOAD Pcs".
void MkImportHpglPieces(Program& p, int16_t& all);
// all: 0 "SAVE Pcs"; 1 every piece with the two texts of "HPGLAddText".
void MkExportHpglPieces(Program& p, int16_t& all);

// The step codes of "HPGLAddText" (31 and 32, the two texts typed): they
// only mark the texts for the export, nothing is prepared for them; the
// keyword itself runs the export in mode 1.
void RegisterExchangeSteps(Program& p);

}  // namespace marker::exchange
