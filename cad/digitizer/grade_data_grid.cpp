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
#include "cad/command/command.h"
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
constexpr int16_t kStepGradePoint = 207;
constexpr std::string_view kGridForm = "ModGrdData";
constexpr int16_t kOpRuleName = -96, kOpRulePoint = -97, kOpGradeValue = -98;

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
  if (!p.os) return;
  ui::Ui& u = p.os->windows;
  if (!ui::FindForm(u, kGridForm) && !u.designs.contains(kGridForm)) {
    words::RefuseNotBuilt(p, std::string(kGridForm));  // its design is the grading window's
    return;
  }
  ui::Form& f = ui::Load(u, kGridForm);
  f.topmost = true;
  if (ui::Form* main = ui::FindForm(u, "Tamsu")) {
    // At the drawing area's top left corner, as the other tool windows open:
    // the menus and the toolbars docked above stay in sight and in reach.
    const auto& m = p.shell.metrics;
    f.left = main->left + m.DrawAreaLeftOffset;
    f.top = main->top + m.DrawAreaTopOffset;
  }

  const int16_t n = std::clamp<int16_t>(p.sizeTable.SizeCount, 0, kGradeEntrySizes);
  const auto& g = p.grading;
  DigitizerState& d = p.digitizer;
  ui::Control& c = f.Get("Grid1");
  ui::Grid& grid = c.grid;
  // Visible value columns b, measures m, scroll room h and v (pixels).
  int m = 2, b = 3, h = 0;
  if (mode >= 3) {
    m = std::clamp<int>(g.GradeMeasureCount, 0, kShownMeasures);
    b = m > 3 ? 4 : m + 1;
    h = m > 3 ? 17 : 0;
  } else {
    grid.leftCol = 1;
  }
  const bool tall = n > kRowsWithoutScroll;
  const int r = tall ? kRowsWithoutScroll + 1 : n + 1;
  const int v = tall ? 17 : 0;
  grid.scrollBars = static_cast<int16_t>(tall ? (h > 0 ? 3 : 2) : (h > 0 ? 1 : 0));

  ui::Show(u, f, false);
  words::ShowPopupWindow(p, kPopupGradeData);
  words::LoadDigitizeFormWords(p, 4, 0);

  grid.Resize(n + 1, m + 1);
  grid.colWidth.assign(static_cast<size_t>(m + 1), 900.0f);
  grid.colWidth[0] = 1140.0f;
  c.width = static_cast<float>((b * 60 + v + 19) * 15);
  c.height = static_cast<float>((r * 19 + h + 3) * 15);
  f.width = static_cast<float>(b * 900 + v * 15 + 390);
  const bool edit = mode == 1;
  for (const char* name : {"OkProperty", "CancelProperty", "Label1", "PcsNoLab", "Label2", "PtNoLab", "Label3", "nbLab"})
    if (ui::Control* k = f.Find(name)) k->visible = edit;
  if (edit) {
    f.height = static_cast<float>(r * 285 + 1290);
    c.top = 19 * 15;
    const float notes = static_cast<float>(r * 19 + 23) * 15, buttons = static_cast<float>(r * 19 + 42) * 15;
    for (const char* name : {"Label3", "nbLab"})
      if (ui::Control* k = f.Find(name)) k->top = notes;
    for (const char* name : {"OkProperty", "CancelProperty"})
      if (ui::Control* k = f.Find(name)) k->top = buttons;
    if (p.store.CurrentObject != 0) {
      f.Get("PcsNoLab").caption = d.GradePieceCode;
      f.Get("PtNoLab").caption = d.GradePointPart;
    }
    words::LoadDigitizeFormWords(p, 4, 1);
  } else {
    f.height = static_cast<float>(r * 285 + h * 15 + 420);
    c.top = 15;
  }
  grid.redraw = false;
  for (int32_t row = 0; row <= n; ++row)
    for (int32_t col = 0; col <= m; ++col) grid.SetTextMatrix(row, col, "");

  if (mode >= 3) {
    f.caption = "Length";
    for (int16_t s = 1; s <= n; ++s) grid.SetTextMatrix(s, 0, SizeName(p, s));
    for (int i = 1; i <= m; ++i) {
      grid.SetTextMatrix(0, i, g.GradeMeasureLabels[static_cast<size_t>(i - 1)]);
      for (int16_t s = 1; s <= n; ++s)
        grid.SetTextMatrix(s, i, CellText(p, g.GradeMeasureTable[static_cast<size_t>(i - 1)][static_cast<size_t>(s - 1)]));
    }
  } else {
    if (mode == 0 && d.GradeInputIncrement != 0) {
      // The entry's steps shown as offsets about the current size.
      d.GradeWork = d.GradeDeltaX;
      GetRuleRowDeltas(p, 0, 1);
      d.GradeDeltaX = d.GradeWork;
      d.GradeWork = d.GradeDeltaY;
      GetRuleRowDeltas(p, 0, 1);
      d.GradeDeltaY = d.GradeWork;
    }
    if (mode == 2) f.caption = "(L) - (S)";
    grid.SetTextMatrix(0, 1, "X");
    grid.SetTextMatrix(0, 2, "Y");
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
  if (edit) SelectGradeDataGridCell(p);
}

void SelectGradeDataGridCell(Program& p) {
  if (!p.os) return;
  ui::Form* f = ui::FindForm(p.os->windows, kGridForm);
  ui::Control* c = f ? f->Find("Grid1") : nullptr;
  if (!c) return;
  ui::Grid& g = c->grid;
  const int32_t r = p.digitizer.GradeGridRow, col = p.digitizer.GradeGridCol;
  if (r < 0 || col < 0 || col >= g.cols || r >= g.rows || p.sizeTable.SizeCount >= g.rows || g.cols <= 2) return;
  g.row = r;
  g.col = col == 0 ? 1 : col;
  g.selRow = r;
  g.selCol = col == 0 ? 2 : col;
  ++g.revision;
}

void BuildGradeEntrySteps(Program& p, int16_t argument) {
  const int16_t n = p.sizeTable.SizeCount;
  if (n < 2) return;
  DigitizerState& d = p.digitizer;
  d.SecondEnterFlag = 0;
  std::string pair;
  if (d.GradeInputIncrement != 0) {
    d.GradeEntryFirstSize = p.sizeTable.CurrentSize == 1 ? 1 : 0;
    pair = SizeName(p, static_cast<int16_t>(d.GradeEntryFirstSize + 1)) + "-" + SizeName(p, p.sizeTable.CurrentSize) + ")";
  } else {
    d.GradeEntryFirstSize = 1;
    pair = SizeName(p, 2) + "-" + SizeName(p, 1) + ")";
  }
  d.GradeEntrySize = static_cast<int16_t>(d.GradeEntryFirstSize + 1);
  if (p.os && (ui::FindForm(p.os->windows, kGridForm) || p.os->windows.designs.contains(kGridForm))) {
    ui::Form& f = ui::Load(p.os->windows, kGridForm);  // loaded, not shown
    ui::Grid& g = f.Get("Grid1").grid;
    g.Resize(std::max<int32_t>(g.rows, n + 1), std::max<int32_t>(g.cols, 3));
  }
  d.GradeGridRow = static_cast<int16_t>(d.GradeEntryFirstSize + 1);
  d.GradeGridCol = 0;
  SelectGradeDataGridCell(p);

  command::CommandRecord& r = p.command.record;
  const int16_t method = d.GradeMethod;
  const auto append = [&](int step, const std::string& text) { r.StepPrompts[static_cast<size_t>(step - 1)] += text; };
  if (method >= 0 && method <= 4) {
    words::LoadDigitizeFormWords(p, 1, static_cast<int16_t>(80 + method));
    switch (method) {
      case 0: append(2, pair), append(3, pair); break;
      case 1: append(2, ")"), append(3, pair); break;
      case 2: append(4, pair), append(5, pair); break;
      case 3: append(3, pair), append(4, pair); break;
      default: append(5, pair), append(6, pair); break;
    }
  }
  if (argument != 0) return;

  const auto value = [&](int step) {
    r.StepKinds[static_cast<size_t>(step - 1)] = command::kStepValue;
    p.command.input.StepValue[static_cast<size_t>(step - 1)] = 0;
    p.command.input.StepText[static_cast<size_t>(step - 1)].clear();
  };
  const auto pick = [&](int step) { r.StepKinds[static_cast<size_t>(step - 1)] = kStepGradePoint; };
  switch (method) {
    case 0:
      r.StepCount = 3, value(2), value(3), r.RepeatStep = 2;
      break;
    case 1:
      r.StepCount = 3, value(2), value(3), r.RepeatStep = 2;
      r.StepPickModes[1] = "NoDcAv";
      break;
    case 2:
      r.StepCount = 5, pick(2), pick(3), value(4), value(5), r.RepeatStep = 4;
      r.StepChecks[2] = "Not Same Prev. Sel.";
      break;
    case 3:
      r.StepCount = 4, r.StepKinds[1] = command::kStepControlPoint, value(3), value(4), r.RepeatStep = 3;
      r.StepChecks[1] = "Not Same Prev. Sel.";
      break;
    case 4:
      r.StepCount = 6, pick(2), pick(3), pick(4), value(5), value(6), r.RepeatStep = 5;
      r.StepChecks[1] = r.StepChecks[3] = "Not Same Prev. Sel.";
      break;
    case 5:
      r.StepCount = 2;
      r.StepKinds[1] = r.StepKinds[0];
      r.StepPickModes[1] = r.StepPickModes[0];
      r.StepKinds[0] = command::kStepString;
      r.RepeatStep = 1;
      words::LoadDigitizeFormWords(p, 1, 85);
      r.StepPrompts[0] = r.StepPrompts[1];
      SetGradePointPrompt(p, 2);
      break;
    default: return;  // no such method: nothing starts
  }
  if (method == 5) {
    r.StepOps[0] = kOpRuleName, r.StepOps[1] = kOpRulePoint;
  } else {
    r.StepChecks[0] = "GrdSizId Data";
    r.StepOps[1] = kOpGradeValue;
  }
  command::StartCommand(p);
}

void SetGradePointPrompt(Program& p, int16_t step) {
  if (step < 1 || step > 12) return;
  words::LoadDigitizeFormWords(p, 1, static_cast<int16_t>(100 + step));
}

void ClearUnderwearProcessList(Program& p) {
  UnderwearList& l = p.digitizer.UnwGradeList;
  const int n = std::clamp<int>(l.Count, 0, kUnderwearEntries);
  for (int i = 0; i < n; ++i) l.Entries[static_cast<size_t>(i)] = {};
  l.Count = 0;
}

}  // namespace tamsu::digitizer
