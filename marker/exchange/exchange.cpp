// marker/exchange: the exchange formats (exchange.h), refusing until built.
#include "marker/exchange/exchange.h"

#include "marker/command/engine.h"
#include "marker/words/messages.h"

namespace marker::exchange {

void ExportAamaMarker(Program& p) { words::RefuseNotBuilt(p, "exchange::ExportAamaMarker"); }
void MkImportHpglDrawing(Program& p) { words::RefuseNotBuilt(p, "exchange::MkImportHpglDrawing"); }
void MkImportHpglPieces(Program& p, int16_t&) { words::RefuseNotBuilt(p, "exchange::MkImportHpglPieces"); }
void MkExportHpglPieces(Program& p, int16_t&) { words::RefuseNotBuilt(p, "exchange::MkExportHpglPieces"); }

void RegisterExchangeSteps(Program& p) {
  for (int16_t code : {int16_t{31}, int16_t{32}}) command::SetMarkerStepCode(p, code, [](Program&, int16_t) {});
}

}  // namespace marker::exchange
