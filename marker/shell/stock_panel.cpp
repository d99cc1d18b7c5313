// marker/shell: the stock panel's calls (stock_panel.h).
#include "marker/shell/stock_panel.h"

#include "marker/program.h"
#include "marker/words/messages.h"

namespace marker::shell {

void LayoutStockPanel(Program& p) { words::RefuseNotBuilt(p, "shell::LayoutStockPanel"); }

void RefreshStockPanel(Program& p) {
  if (p.pieces.GarmentCodeCount == 0 || p.pieces.CurrentStyleCode == 0) return;
  words::RefuseNotBuilt(p, "shell::RefreshStockPanel");
}

void DrawStockPieces(Program& p, int16_t& /*slot*/) {
  if (p.pieces.CurrentStyleCode == 0) return;
  words::RefuseNotBuilt(p, "shell::DrawStockPieces");
}

void UpdateStockCountLabels(Program& p) {
  if (p.pieces.CurrentStyleCode == 0) return;
  words::RefuseNotBuilt(p, "shell::UpdateStockCountLabels");
}

}  // namespace marker::shell
