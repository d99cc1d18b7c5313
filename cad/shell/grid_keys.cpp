// cad/shell: the command line's arrow keys over the size and grade-data
// grids (grid_keys.h).
#include "cad/shell/grid_keys.h"

#include "cad/digitizer/digitizer.h"
#include "cad/grading/size_grid.h"
#include "cad/program.h"
#include "platform/services.h"

namespace tamsu::shell {

namespace ui = platform::ui;

namespace {

constexpr int16_t kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kShift = 16;

ui::Grid* GridOf(Program& p, const char* form) {
  if (!p.os) return nullptr;
  ui::Form* f = ui::FindForm(p.os->windows, form);
  ui::Control* c = f ? f->Find("Grid1") : nullptr;
  return c ? &c->grid : nullptr;
}

bool IsArrow(int16_t k) { return k >= kLeft && k <= kDown; }

}  // namespace

void WalkGridByArrowKey(Program& p, int16_t& keyCode) {
  if (!IsArrow(keyCode)) return;
  const std::string& command = p.command.record.CommandName;
  if (command == "Siz_SizeData" && p.shell.SizeGridNavigation == 1) {
    ui::Grid* g = GridOf(p, "SizeFrm");
    if (!g) return;
    const int32_t r = g->row, c = g->col;
    switch (keyCode) {
      case kLeft: if (c > 1) g->col = c - 1; break;
      case kUp: if (r > 1) g->row = r - 1; break;
      case kRight: if (c + 1 < g->cols && c < p.sizeTable.CodeCount) g->col = c + 1; break;
      case kDown: if (r + 1 < g->rows && r < p.sizeTable.SizeCount) g->row = r + 1; break;
      default: break;
    }
    ++g->revision;
    grading::PickSizeGridCell(p);
    keyCode = kShift;
    return;
  }
  if (command == "Gda_ChnGrdDa") {
    ui::Grid* g = GridOf(p, "ModGrdData");
    if (!g) return;
    const int32_t r = g->row, c = g->col;
    switch (keyCode) {
      case kLeft: if (c > 1) g->col = c - 1; break;
      case kUp: if (r > 1) g->row = r - 1; break;
      case kRight: if (c <= 1) g->col = c + 1; break;  // two value columns
      case kDown: if (r < p.sizeTable.SizeCount) g->row = r + 1; break;
      default: break;
    }
    p.digitizer.GradeGridRow = static_cast<int16_t>(g->row);
    p.digitizer.GradeGridCol = static_cast<int16_t>(g->col);
    digitizer::SelectGradeDataGridCell(p);
    keyCode = kShift;
  }
}

}  // namespace tamsu::shell
