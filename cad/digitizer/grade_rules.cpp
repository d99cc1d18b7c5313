// cad/digitizer: grade-point labels and their rule rows in the size table
// (digitizer.h).
#include <algorithm>
#include <string>
#include <string_view>

#include "cad/digitizer/digitizer.h"
#include "cad/digitizer/grade_codes.h"
#include "cad/grading/size_grid.h"
#include "cad/grading/size_table.h"
#include "cad/program.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::digitizer {

namespace {

namespace ui = platform::ui;

constexpr int16_t kScannedRows = 15000;

struct Letters {
  char x, y;
};

// One rule for finding and making rows: "X"/"Y" for control and reference
// points, "x"/"y" for every other kind, so a notch's x0503 is never taken
// for control point 3's X0503.
Letters RuleLetters(const Program& p) {
  const int16_t m = p.digitizer.GradePointLabelMode;
  return m == 0 || m == 2 ? Letters{'X', 'Y'} : Letters{'x', 'y'};
}

std::string Label(const Program& p) { return p.digitizer.GradePieceCode + p.digitizer.GradePointPart; }

bool IsX(char c) { return c == 'X' || c == 'x'; }
bool IsY(char c) { return c == 'Y' || c == 'y'; }

// True when `name` is the letter `a` or `b` followed by `label`.
bool Names(std::string_view name, std::string_view label, char a, char b) {
  return name.size() == label.size() + 1 && (name[0] == a || name[0] == b) && name.substr(1) == label;
}

// The row after `r` carries the same label as `r`.
bool SameLabel(const Program& p, int16_t r, int16_t next) {
  const std::string& a = grading::CodeName(p, r);
  const std::string& b = grading::CodeName(p, next);
  return !b.empty() && std::string_view(a).substr(std::min<size_t>(1, a.size())) ==
                           std::string_view(b).substr(1);
}

int16_t CodeLimit(const Program& p) {
  return p.sizeTable.ActiveSizeTable == 0 ? grading::kMaxCodes : grading::kMaxExtraCodes;
}

int16_t LastScannedRow(const Program& p) {
  return static_cast<int16_t>(std::min<int32_t>(p.sizeTable.CodeCount + 2, kScannedRows));
}

int16_t FindFirstRuleRow(const Program& p, char a, char b) {
  const std::string label = Label(p);
  if (p.digitizer.GradePieceCode.empty()) return 0;  // the point has no label
  const int16_t last = LastScannedRow(p);
  for (int16_t r = 1; r <= last; ++r)
    if (Names(grading::CodeName(p, r), label, a, b)) return r;
  return 0;
}

void LoadRow(Program& p, int16_t r) {
  const std::string& name = grading::CodeName(p, r);
  if (name.empty()) return;
  DigitizerState& d = p.digitizer;
  auto* into = IsX(name[0]) ? &d.GradeDeltaX : IsY(name[0]) ? &d.GradeDeltaY : nullptr;
  if (!into) return;
  for (int16_t s = 1; s <= p.sizeTable.SizeCount; ++s) (*into)[static_cast<size_t>(s)] = p.sizeTable.Value(r, s);
}

void ClearDeltas(Program& p) {
  DigitizerState& d = p.digitizer;
  for (int16_t s = 1; s <= std::min<int16_t>(p.sizeTable.SizeCount, kGradeEntrySizes); ++s)
    d.GradeDeltaX[static_cast<size_t>(s)] = d.GradeDeltaY[static_cast<size_t>(s)] = 0;
}

ui::Control* SizeGrid(Program& p) {
  if (!p.os) return nullptr;
  ui::Form* f = ui::FindForm(p.os->windows, grading::kSizeForm);
  return f ? f->Find(grading::kSizeGrid) : nullptr;
}

// The size window shows the table again after rows moved or were named.
void RefreshSizeGrid(Program& p) {
  if (!SizeGrid(p)) return;
  grading::SetSizeGridDimensions(p);
  grading::DrawSizeGrid(p);
}

// Moves the rows from `from` to the last code in use one down, bottom
// first, and empties row `from` with zero values; the caller counts the
// new row (and has made sure the table has room for it).
void OpenRow(Program& p, int16_t from) {
  grading::SizeTable& t = p.sizeTable;
  for (int16_t r = t.CodeCount; r >= from; --r) {
    grading::SetSizeOrCodeName(p, 0, static_cast<int16_t>(r + 1), grading::CodeName(p, r));
    for (int16_t s = 1; s <= grading::kMaxSizes; ++s) t.Value(static_cast<int16_t>(r + 1), s) = t.Value(r, s);
  }
  grading::SetSizeOrCodeName(p, 0, from, "");
  for (int16_t s = 1; s <= grading::kMaxSizes; ++s) t.Value(from, s) = 0;
}

// The size grid brought to show column `column` (the Y row of a rule).
void ScrollSizeGridToColumn(Program& p, int16_t column) {
  ui::Control* c = SizeGrid(p);
  if (!c) return;
  ui::Grid& g = c->grid;
  if (column < 0 || column >= g.cols) return;
  const auto width = [&](int32_t k) {
    return static_cast<size_t>(k) < g.colWidth.size() ? g.colWidth[static_cast<size_t>(k)] / 15 : 0.0f;
  };
  const float shown = c->width / ui::kTwipsPerPixel;  // the grid's width in pixels
  int32_t k = column;
  float w = width(k);
  while (k > 1 && shown > w) {
    --k;
    w += width(k);
  }
  if (shown > w) g.leftCol = k;
  else if (p.sizeTable.CodeCount >= 9) g.leftCol = k + 3;
  ++g.revision;
}

}  // namespace

void FormatGradePointLabel(Program& p, int16_t header, int16_t point) {
  DigitizerState& d = p.digitizer;
  d.CurrentGradePiece = header;
  d.CurrentGradePoint = point;
  const int16_t mode = d.GradePointLabelMode;
  const auto noLabel = [&] {
    d.GradePieceCode.clear();
    d.GradePointPart.clear();
  };
  if (mode == 2) {
    const auto& grade = d.DigiGradePointList;
    if (point < 1 || static_cast<size_t>(point) > grade.size()) return noLabel();
    d.GradePieceCode = "00";
    d.GradePointPart = FormatGradePointNumber(grade[static_cast<size_t>(point - 1)].label);
    return;
  }
  const int16_t number = p.store.ElemNumber[header];
  if (number < 0 || number > kLastPieceWithCode) return noLabel();
  d.GradePieceCode = FormatGradePieceCode(number);
  switch (mode) {
    case 0:
    case 1: d.GradePointPart = FormatGradePointNumber(point); break;
    case 3: d.GradePointPart = "S" + std::to_string(point); break;
    case 4: d.GradePointPart = "s" + std::to_string(point); break;
    case 5: d.GradePointPart = "G" + std::to_string(point); break;
    case 6: d.GradePointPart = "T" + std::to_string(point); break;
    default: break;  // the point part stays as it was
  }
}

void LocateGradePointRule(Program& p) {
  DigitizerState& d = p.digitizer;
  ClearDeltas(p);
  const Letters l = RuleLetters(p);
  const int16_t r = FindFirstRuleRow(p, l.x, l.y);
  d.GradeRuleRow = r;
  if (r == 0) return;
  LoadRow(p, r);
  if (r < grading::kMaxCodes && SameLabel(p, r, static_cast<int16_t>(r + 1))) LoadRow(p, static_cast<int16_t>(r + 1));
  ScrollSizeGridToColumn(p, static_cast<int16_t>(std::min<int32_t>(r + 1, grading::kMaxCodes)));
}

void FillSizeGridWithGradeRule(Program& p, int16_t mode) {
  DigitizerState& d = p.digitizer;
  grading::SizeTable& t = p.sizeTable;
  ui::Control* grid = SizeGrid(p);
  if (grid) grid->grid.redraw = false;
  const Letters l = RuleLetters(p);
  const std::string label = Label(p);
  const std::string xName = std::string(1, l.x) + label, yName = std::string(1, l.y) + label;
  const bool room = t.CodeCount < CodeLimit(p);
  bool changed = false;
  d.GradeRuleRow = 0;
  const int16_t r = FindFirstRuleRow(p, l.x, l.y);
  // Without room, or where a row would have to be pushed out of the table,
  // nothing is made: no other code loses its name or its place.
  if (r != 0 && grading::CodeName(p, r)[0] == l.y) {
    // The Y row stands without its X row: the X row goes in front of it.
    if (mode >= 1 && room && r < grading::kMaxCodes) {
      OpenRow(p, r);
      t.CodeCount = static_cast<int16_t>(std::max<int32_t>(t.CodeCount + 1, r + 1));
      changed = true;
      d.GradeRuleRow = r;
    }
  } else if (r != 0) {
    const std::string& next = r < grading::kMaxCodes ? grading::CodeName(p, static_cast<int16_t>(r + 1)) : xName;
    if (next == yName || next == xName || mode < 1) {
      d.GradeRuleRow = r;
    } else if (room && r < grading::kMaxCodes) {
      OpenRow(p, static_cast<int16_t>(r + 1));
      ++t.CodeCount;
      changed = true;
      d.GradeRuleRow = r;
    }
  } else if (mode > 0 && !label.empty() && t.CodeCount < CodeLimit(p) - 1) {
    const int16_t last = LastScannedRow(p);
    for (int16_t k = 1; k <= last && k < grading::kMaxCodes; ++k)
      if (grading::CodeName(p, k).empty() && grading::CodeName(p, static_cast<int16_t>(k + 1)).empty()) {
        d.GradeRuleRow = k;
        break;
      }
  }
  if (mode != 0 && d.GradeRuleRow > 0) {
    const int16_t row = d.GradeRuleRow;
    const auto below = static_cast<int16_t>(row + 1);
    if (t.CodeCount < below) t.CodeCount = below;
    grading::SetSizeOrCodeName(p, 0, row, xName);
    // The row below becomes the Y row only when it is free or the label's
    // own; another label's row that follows keeps its name.
    const std::string& next = grading::CodeName(p, below);
    if (next.empty() || next == xName || next == yName) grading::SetSizeOrCodeName(p, 0, below, yName);
    changed = true;
  }
  if (changed) {
    t.SizeModified = 1;
    RefreshSizeGrid(p);
  }
  if (mode != 0 && d.GradeRuleRow > 0) ScrollSizeGridToColumn(p, static_cast<int16_t>(d.GradeRuleRow + 1));
  if (grid) {
    grid->grid.redraw = true;
    ++grid->grid.revision;
  }
}

void LoadGradePointDeltas(Program& p) {
  DigitizerState& d = p.digitizer;
  ClearDeltas(p);
  const int16_t r = d.GradeRuleRow;
  if (r <= 0) return;
  const int16_t n = std::min<int16_t>(p.sizeTable.SizeCount, kGradeEntrySizes);
  const std::string& x = grading::CodeName(p, r);
  if (!x.empty() && IsX(x[0]))
    for (int16_t s = 1; s <= n; ++s) d.GradeDeltaX[static_cast<size_t>(s)] = p.sizeTable.Value(r, s);
  if (r < grading::kMaxCodes) {
    const std::string& y = grading::CodeName(p, static_cast<int16_t>(r + 1));
    if (!y.empty() && IsY(y[0]))
      for (int16_t s = 1; s <= n; ++s) d.GradeDeltaY[static_cast<size_t>(s)] = p.sizeTable.Value(static_cast<int16_t>(r + 1), s);
  }
  if (d.GradeInputIncrement != 0) {
    d.GradeWork = d.GradeDeltaX;
    GetRuleRowDeltas(p, 0, 1);
    d.GradeDeltaX = d.GradeWork;
    d.GradeWork = d.GradeDeltaY;
    GetRuleRowDeltas(p, 0, 1);
    d.GradeDeltaY = d.GradeWork;
  }
}

void GetRuleRowDeltas(Program& p, int16_t row, int16_t mode) {
  auto& w = p.digitizer.GradeWork;
  const int16_t n = std::min<int16_t>(p.sizeTable.SizeCount, kGradeEntrySizes);
  if (row >= 1) {
    if (row > grading::kMaxCodes || mode <= 0) return;
    const std::string& name = grading::CodeName(p, row);
    if (name.empty()) return;
    if (!IsX(name[0]) && !IsY(name[0]) && name[0] != '#') return;
    for (int16_t s = 1; s <= n; ++s) w[static_cast<size_t>(s)] = p.sizeTable.Value(row, s);
    return;
  }
  if (row != 0 || n < 1) return;
  if (mode == -1) {
    for (int16_t s = n; s >= 2; --s) w[static_cast<size_t>(s)] = w[static_cast<size_t>(s)] - w[static_cast<size_t>(s - 1)];
    w[1] = 0;
    return;
  }
  if (mode != 1) return;
  const int16_t b = std::clamp<int16_t>(p.sizeTable.CurrentSize, 1, n);
  // Below the pivot: minus the steps up to it; above: the steps from it.
  for (int16_t i = 1; i <= b - 1; ++i) {
    float sum = 0;
    for (int16_t k = static_cast<int16_t>(i + 1); k <= b; ++k) sum -= w[static_cast<size_t>(k)];
    w[static_cast<size_t>(i)] = sum;
  }
  for (int16_t i = n; i >= b + 1; --i) {
    float sum = 0;
    for (int16_t k = static_cast<int16_t>(b + 1); k <= i; ++k) sum += w[static_cast<size_t>(k)];
    w[static_cast<size_t>(i)] = sum;
  }
  w[static_cast<size_t>(b)] = 0;
}

void DeleteGradeRulesOfCode(Program& p, const std::string& code) {
  grading::SizeTable& t = p.sizeTable;
  const int16_t before = t.CodeCount;
  // One pass that keeps the rows that stay, in order.
  int16_t kept = 0;
  for (int16_t i = 1; i <= before; ++i) {
    const std::string name = grading::CodeName(p, i);
    const bool rule = name.size() >= 5 && (IsX(name[0]) || IsY(name[0])) && name.compare(1, 2, code) == 0;
    if (rule) continue;
    ++kept;
    if (kept != i) {
      grading::SetSizeOrCodeName(p, 0, kept, name);
      for (int16_t s = 1; s <= grading::kMaxSizes; ++s) t.Value(kept, s) = t.Value(i, s);
    }
  }
  if (kept == before) return;
  for (int16_t i = static_cast<int16_t>(kept + 1); i <= before; ++i) {
    grading::SetSizeOrCodeName(p, 0, i, "");
    for (int16_t s = 1; s <= grading::kMaxSizes; ++s) t.Value(i, s) = 0;
  }
  t.CodeCount = kept;
  t.SizeModified = 1;
  RefreshSizeGrid(p);
}

void DeletePieceGradeRules(Program& p) {
  const int16_t obj = p.store.CurrentObject;
  const int16_t number = p.store.ElemNumber[obj];
  if (number < 0 || number > kLastPieceWithCode) return;
  const std::string code = FormatGradePieceCode(number);
  // Reference-point rows ("00") belong to no piece.
  if (code != "00") DeleteGradeRulesOfCode(p, code);
}

void AddRuleRowOffset(Program& p, int16_t row, float& value) {
  const int16_t c = p.sizeTable.CurrentSize, b = p.sizeTable.BaseSize;
  const int16_t n = std::min<int16_t>(p.sizeTable.SizeCount, kGradeEntrySizes);
  if (c < 1 || c > n || b < 1 || b > n) return;
  if (row < 1 || row > grading::kMaxCodes) return;
  const std::string& name = grading::CodeName(p, row);
  if (name.empty() || (!IsX(name[0]) && !IsY(name[0]) && name[0] != '#')) return;
  // The row's offset of the base size about the current one, summed in the
  // order the conversion to offsets sums it: only the steps between the
  // two sizes count, so a regrade does not pay for the whole row.
  float w = 0;
  if (b < c)
    for (int16_t k = static_cast<int16_t>(b + 1); k <= c; ++k) w -= p.sizeTable.Value(row, k);
  else
    for (int16_t k = static_cast<int16_t>(c + 1); k <= b; ++k) w += p.sizeTable.Value(row, k);
  value = value + 0.0f - w;
}

}  // namespace tamsu::digitizer
