// marker/shell: the stock panel of Marker: a code button per style code and
// a picture per piece kind of the chosen code with its count in stock.
// Not built yet beyond its calls: with nothing to show (no code chosen)
// the routines do nothing, as the panel would; otherwise they refuse with
// message 83.
#pragma once

#include <cstdint>

namespace marker {
struct Program;
}

namespace marker::shell {

// The buttons and the first row of pictures from the garment's sizes.
void LayoutStockPanel(Program& p);
// The layout from the marker's codes and the pictures of CurrentStyleCode;
// nothing without codes or a chosen code.
void RefreshStockPanel(Program& p);
// Slot 0 every picture of CurrentStyleCode, n picture n; nothing while no
// code is chosen.
void DrawStockPieces(Program& p, int16_t& slot);
// The counts over the pictures; nothing while no code is chosen.
void UpdateStockCountLabels(Program& p);

}  // namespace marker::shell
