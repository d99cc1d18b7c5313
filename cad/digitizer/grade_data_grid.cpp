// cad/digitizer: the grade-data window ModGrdData and its grid's current
// cell (digitizer.h).
#include <algorithm>
#include <cmath>
#include <string>

#include "cad/digitizer/digitizer.h"
#include "cad/geomutil/numeric.h"
#include "cad/grading/grading_state.h"
#include "cad/program.h"
#include "cad/words/form_words.h"
#include "cad/words/not_built.h"
#include "cad/words/popups.h"
#include "common/vb_number.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::digitizer {

namespace {

namespace ui = platform::ui;

constexpr int16_t kPopupGradeData = 8;
constexpr int kShownMeasures = 6;  // the rows of the measurement table
constexpr int kRowsWithoutScroll = 20;

// A value as the grid shows it; a measure a size could not take is empty.
std::string CellText(const Program& p, float v) {
  if (std::isnan(v)) return "";
  return vb::CStr(geomutil::RoundForDisplay(p, v));
}

const std::string& SizeName(const Program& p, int16_t s) {
  static const std::string kNone;
  const auto& names = p.sizeTable.SizeNames;
  return s >= 1 && static_cast<size_t>(s) <= names.size() ? names[static_cast<size_t>(s - 1)] : kNone;
}

}  // namespace

void ShowGradeDataGrid(Program& p, int16_t mode) {
  if (mode < 2) {
    words::RefuseNotBuilt(p, "digitizer::ShowGradeDataGrid");
    return;
  }
  if (!p.os) return;
  ui::Ui& u = p.os->windows;
  ui::Form& f = ui::Load(u, "ModGrdData");
  f.topmost = true;
  if (ui::Form* main = ui::FindForm(u, "Tamsu")) f.left = main->left, f.top = main->top;

  const int16_t n = p.sizeTable.SizeCount;
  const auto& g = p.grading;
  // Visible value columns b, measures m, scroll room h and v (pixels).
  int m = 2, b = 3, h = 0;
  if (mode >= 3) {
    m = std::clamp<int>(g.GradeMeasureCount, 0, kShownMeasures);
    b = m > 3 ? 4 : m + 1;
    h = m > 3 ? 17 : 0;
  }
  const int r = n <= kRowsWithoutScroll ? n + 1 : kRowsWithoutScroll + 1;
  const int v = n <= kRowsWithoutScroll ? 0 : 17;

  ui::Show(u, f, false);
  words::ShowPopupWindow(p, kPopupGradeData);
  words::LoadDigitizeFormWords(p, 4, 0);

  ui::Control& c = f.Get("Grid1");
  ui::Grid& grid = c.grid;
  grid.redraw = false;
  grid.Resize(n + 1, m + 1);
  grid.colWidth.assign(static_cast<size_t>(m + 1), 900.0f);
  grid.colWidth[0] = 1140.0f;
  for (int32_t row = 0; row <= n; ++row)
    for (int32_t col = 0; col <= m; ++col) grid.SetTextMatrix(row, col, "");
  c.width = static_cast<float>((b * 60 + v + 19) * 15);
  c.height = static_cast<float>((r * 19 + h + 3) * 15);
  c.top = 15;
  f.width = static_cast<float>(b * 900 + v * 15 + 390);
  f.height = static_cast<float>(r * 285 + h * 15 + 420);
  for (const char* name : {"OkProperty", "CancelProperty", "Label1", "PcsNoLab", "Label2", "PtNoLab", "Label3", "nbLab"})
    if (ui::Control* k = f.Find(name)) k->visible = false;

  if (mode >= 3) {
    f.caption = "Length";
    for (int16_t s = 1; s <= n; ++s) grid.SetTextMatrix(s, 0, SizeName(p, s));
    for (int i = 1; i <= m; ++i) {
      grid.SetTextMatrix(0, i, g.GradeMeasureLabels[static_cast<size_t>(i - 1)]);
      for (int16_t s = 1; s <= n; ++s)
        grid.SetTextMatrix(s, i, CellText(p, g.GradeMeasureTable[static_cast<size_t>(i - 1)][static_cast<size_t>(s - 1)]));
    }
  } else {
    f.caption = "(L) - (S)";
    grid.SetTextMatrix(0, 1, "X");
    grid.SetTextMatrix(0, 2, "Y");
    const auto& d = p.digitizer;
    for (int16_t s = 1; s <= n; ++s) {
      std::string label;
      if (d.GradeInputIncrement != 0) label = SizeName(p, s) + "-" + SizeName(p, p.sizeTable.CurrentSize);
      else if (s > 1) label = SizeName(p, s) + "-" + SizeName(p, static_cast<int16_t>(s - 1));
      grid.SetTextMatrix(s, 0, label);
      grid.SetTextMatrix(s, 1, CellText(p, d.GradeDeltaX[static_cast<size_t>(s)]));
      grid.SetTextMatrix(s, 2, CellText(p, d.GradeDeltaY[static_cast<size_t>(s)]));
    }
  }
  ui::DoEvents(u);
  grid.redraw = true;
  ++grid.revision;
}

void SelectGradeDataGridCell(Program& p) {
  if (!p.os) return;
  platform::ui::Form* f = platform::ui::FindForm(p.os->windows, "ModGrdData");
  platform::ui::Control* c = f ? f->Find("Grid1") : nullptr;
  if (!c) return;
  platform::ui::Grid& g = c->grid;
  const int32_t r = p.digitizer.GradeGridRow, col = p.digitizer.GradeGridCol;
  if (r < 0 || r >= g.rows || col < 0 || col >= g.cols) return;
  g.row = r, g.col = col;
  ++g.revision;
}

}  // namespace tamsu::digitizer
