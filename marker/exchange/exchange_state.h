// marker/exchange: the options of the DXF and HP-GL exchange, kept for the
// imports and exports whatever window set them.
#pragma once

#include <cstdint>

namespace marker::exchange {

struct ExchangeOptions {
  float DxfScaleFactor = 0;        // DXF coordinates are divided by it; 0 counts as 1
  int16_t DxfRallyOption = 0;      // "Rally": a file of bare line feeds is first copied one record a line
  int16_t DxfDiffPointOption = 0;  // "Diff. Point" of the DXF exports
};

}  // namespace marker::exchange
