// cad/digitizer: the grade-data grid's current cell (digitizer.h).
#include "cad/digitizer/digitizer.h"
#include "cad/program.h"
#include "platform/services.h"

namespace tamsu::digitizer {

void SelectGradeDataGridCell(Program& p) {
  if (!p.os) return;
  platform::ui::Form* f = platform::ui::FindForm(p.os->windows, "ModGrdData");
  platform::ui::Control* c = f ? f->Find("Grid1") : nullptr;
  if (!c) return;
  platform::ui::Grid& g = c->grid;
  const int32_t r = p.digitizer.GradeDataCellRow, col = p.digitizer.GradeDataCellCol;
  if (r < 0 || r >= g.rows || col < 0 || col >= g.cols) return;
  g.row = r, g.col = col;
  ++g.revision;
}

}  // namespace tamsu::digitizer
