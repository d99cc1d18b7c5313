// marker/exchange: the exchange formats (exchange.h), refusing until built.
#include "marker/exchange/exchange.h"

#include "marker/command/engine.h"
#include "marker/words/messages.h"

namespace marker::exchange {


void RegisterExchangeSteps(Program& p) {
  for (int16_t code : {int16_t{31}, int16_t{32}}) command::SetMarkerStepCode(p, code, [](Program&, int16_t) {});
  // "SAVE All": both texts typed, the pieces go out with them.
  command::SetMarkerKeyword(p, "HPGLAddText", [](Program& q) {
    int16_t all = 1;
    MkExportHpglPieces(q, all);
  });
}

}  // namespace marker::exchange
