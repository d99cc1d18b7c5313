// marker/exchange: the imports and exports of the marker's exchange formats
// (AAMA and TIIP markers and garments, HP-GL pieces, DXF and HP-GL drawings).
// Each runs its own file dialog and its work. Not built yet: each answers
// with message 83 naming itself and changes nothing.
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
// only mark the texts for the export, nothing is prepared for them.
void RegisterExchangeSteps(Program& p);

}  // namespace marker::exchange
