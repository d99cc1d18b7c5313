// cad/grading: the size window's grid (size_grid.h); the click on a cell is
// not built yet (size_table.h).
#include "cad/grading/size_grid.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "cad/command/command.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/size_switch.h"
#include "cad/grading/size_table.h"
#include "cad/program.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/not_built.h"
#include "cad/words/words.h"
#include "common/vb_error.h"
#include "common/vb_string.h"
#include "common/vb_number.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"
#include "platform/ui_model.h"

namespace tamsu::grading {

namespace {

// The size window's File words: the prompts of a grid cell, the corner
// cell and the caption with the size file.
constexpr int16_t kSizeWordGroup = 2;
constexpr int16_t kWordsCodeName = 20, kWordsSizeName = 21, kWordsValue = 22;
constexpr int16_t kWordsCornerCell = 30, kWordsCaption = 40;

namespace ui = platform::ui;

const std::string kNoName;
constexpr int32_t kSpares = 3;
constexpr int32_t kNameColumnPixels = 46;
constexpr int32_t kNameFitsPixels = 43;
constexpr int32_t kTwipsPerPixel = 15;
// The grid's font, measured without a device: its average advance. A name
// is measured by its characters, so the width is the same on every screen.
constexpr int32_t kCharacterPixels = 7;

int32_t NamePixels(std::string_view name) { return static_cast<int32_t>(name.size()) * kCharacterPixels; }

ui::Grid* SizeGrid(Program& p) {
  if (!p.os) return nullptr;
  ui::Form* f = ui::FindForm(p.os->windows, kSizeForm);
  ui::Control* c = f ? f->Find(kSizeGrid) : nullptr;
  return c ? &c->grid : nullptr;
}

// The codes that get columns.
int32_t ShownCodes(const SizeTable& t) {
  const int32_t sizes = t.SizeCount, codes = t.CodeCount;
  if (sizes > 0 && sizes * codes > kMaxGridCells) return kMaxGridCells / sizes;
  return codes;
}

std::string ValueText(const Program& p, float v) { return vb::CStr(geomutil::RoundForDisplay(p, v)); }

}  // namespace

float FitCodeColumnWidth(std::string_view name) {
  const int32_t px = NamePixels(name);
  return px <= kNameFitsPixels ? kCodeColumnTwips : static_cast<float>(px * kTwipsPerPixel + 45);
}

void SetSizeGridDimensions(Program& p) {
  ui::Grid* g = SizeGrid(p);
  if (!g) return;
  const SizeTable& t = p.sizeTable;
  const int32_t k = ShownCodes(t);
  const int32_t spare = int32_t{t.SizeCount} * k > kSpareCellsUpTo ? 0 : kSpares;
  const int32_t rows = t.SizeCount < 7 ? std::max(10, t.SizeCount + spare + 1) : t.SizeCount + spare + 1;
  const int32_t cols = k < 6 ? std::max<int32_t>(9, k + spare + 1) : k + spare + 1;
  const int32_t oldCols = g->cols;
  g->Resize(rows, cols);
  g->colWidth.resize(static_cast<size_t>(cols), 0.0f);
  for (int32_t c = std::max(oldCols, 1); c < cols; ++c) g->colWidth[static_cast<size_t>(c)] = kCodeColumnTwips;
}

void DrawSizeGrid(Program& p) {
  ui::Grid* g = SizeGrid(p);
  if (!g) return;
  SizeTable& t = p.sizeTable;
  g->redraw = false;
  BuildUsedSizeList(p);
  int32_t row = g->row, col = g->col;
  int32_t nameColumn = kNameColumnPixels;
  for (int32_t r = 1; r < g->rows; ++r) {
    const int16_t s = r <= t.UsedSizeCount ? t.UsedSizeList[static_cast<size_t>(r - 1)] : int16_t{0};
    const std::string& name = s ? SizeName(p, s) : kNoName;
    if (NamePixels(name) > kNameFitsPixels) nameColumn = NamePixels(name) + 3;
    g->SetTextMatrix(r, 0, name);
  }
  if (g->colWidth.size() < static_cast<size_t>(g->cols)) g->colWidth.resize(static_cast<size_t>(g->cols), 0.0f);
  g->colWidth[0] = static_cast<float>(nameColumn * kTwipsPerPixel);
  for (int32_t c = 1; c < g->cols; ++c) {
    const int16_t code = static_cast<int16_t>(std::min<int32_t>(c, kMaxCodes));
    const bool inTable = c <= t.CodeCount;
    const std::string& name = inTable ? CodeName(p, code) : kNoName;
    g->SetTextMatrix(0, c, name);
    g->colWidth[static_cast<size_t>(c)] = FitCodeColumnWidth(name);
    for (int32_t r = 1; r < g->rows; ++r) {
      const int16_t s = r <= t.UsedSizeCount ? t.UsedSizeList[static_cast<size_t>(r - 1)] : int16_t{0};
      g->SetTextMatrix(r, c, s && inTable ? ValueText(p, t.Value(code, s)) : std::string());
    }
  }
  if (row > t.SizeCount && t.SizeCount < g->rows) row = t.SizeCount;
  if (col > t.CodeCount && t.CodeCount < g->cols) col = t.CodeCount;
  g->row = std::clamp(row, 0, g->rows - 1);
  g->col = std::clamp(col, 0, g->cols - 1);
  auto& gs = p.grading;
  gs.LastGridCell = {static_cast<int16_t>(g->row), static_cast<int16_t>(g->col)};
  if (ui::Form* f = ui::FindForm(p.os->windows, kSizeForm))
    if (ui::Control* old = f->Find("OldDatas")) old->caption = g->TextMatrix(g->row, g->col);
  if (p.os) ui::DoEvents(p.os->windows);
  g->redraw = true;
  ++g->revision;
}

void RefreshSizeForm(Program& p) {
  ui::Grid* g = SizeGrid(p);
  if (!g) return;
  SetSizeGridDimensions(p);
  g->row = g->col = 0;
  // The corner cell shows the corner word of the File words (item 30),
  // which a chart in grid layout begins with; then the caption (item 40).
  words::LoadFileFormWords(p, kSizeWordGroup, kWordsCornerCell);
  p.sizeTable.GridCornerWord = g->TextMatrix(0, 0);
  words::LoadFileFormWords(p, kSizeWordGroup, kWordsCaption);
  if (ui::Form* f = ui::FindForm(p.os->windows, kSizeForm))
    if (ui::Control* box = f->Find("InchEighths")) box->value = p.settings.InchEighthsOption;
  DrawSizeGrid(p);
}

namespace {

constexpr int16_t kMsgBadEntry = 10;


ui::Control* FormControl(Program& p, std::string_view name) {
  if (!p.os) return nullptr;
  ui::Form* f = ui::FindForm(p.os->windows, kSizeForm);
  return f ? f->Find(name) : nullptr;
}

void ShowOldText(Program& p, const std::string& text) {
  if (ui::Control* old = FormControl(p, "OldDatas")) old->caption = text;
}

int16_t SizeOfRow(const SizeTable& t, int32_t r) {
  return r >= 1 && r <= t.UsedSizeCount ? t.UsedSizeList[static_cast<size_t>(r - 1)] : int16_t{0};
}

// Column 0 follows the widest size name that needs more than the default.
void FitNameColumn(Program& p, ui::Grid& g) {
  int32_t px = kNameColumnPixels;
  for (int16_t s = 1; s <= p.sizeTable.SizeCount; ++s)
    if (NamePixels(SizeName(p, s)) > kNameFitsPixels) px = NamePixels(SizeName(p, s)) + 3;
  if (g.colWidth.empty()) g.colWidth.resize(static_cast<size_t>(g.cols), 0.0f);
  g.colWidth[0] = static_cast<float>(px * kTwipsPerPixel);
}

bool Ascii(unsigned char ch) { return ch < 128; }

// A refused entry: message 10; Cancel ends the command and drops the rows
// and columns the add buttons left unnamed.
void RefuseEntry(Program& p, const std::string& why) {
  words::ShowMessage(p, kMsgBadEntry, why);
  if (p.messages.MessageAnswer != platform::ui::kAnswerCancel) return;
  command::ClearCommand(p);
  p.command.record.StepCount = -1;
  auto& g = p.grading;
  if (g.AddingSizes != 0) CompactSizeNames(p);
  if (g.AddingCodes != 0) CompactCodeNames(p);
  g.AddingSizes = g.AddingCodes = 0;
  RefreshSizeForm(p);
}

void MoveRight(const SizeTable& t, ui::Grid& g) {
  if (g.col < t.CodeCount && g.col + 1 < g.cols) ++g.col;
}
void MoveDown(const SizeTable& t, ui::Grid& g) {
  if (g.row < t.SizeCount && g.row + 1 < g.rows) ++g.row;
}

}  // namespace

bool IsValidCodeName(std::string_view name) {
  if (name.empty()) return false;
  const auto first = static_cast<unsigned char>(name[0]);
  if (!(first == '@' || std::isalpha(first) || !Ascii(first))) return false;
  for (char ch : name.substr(1)) {
    const auto c = static_cast<unsigned char>(ch);
    if (!Ascii(c) || std::isalnum(c)) continue;
    if (std::string_view("\"!#$%&'@_`").find(ch) == std::string_view::npos) return false;
  }
  return true;
}

void StartSizeDataCommand(Program& p) {
  ui::Grid* g = SizeGrid(p);
  if (!g) return;
  auto& r = p.command.record;
  r.CommandName = "Siz_SizeData";
  r.StepCount = 1;
  r.CurrentStep = 1;
  r.RepeatStep = 1;
  // The prompt names the code of a heading cell, the size of a name cell,
  // or both for a value.
  if (g->row == 0) {
    r.StepKinds[0] = command::kStepString;
    words::LoadFileFormWords(p, kSizeWordGroup, kWordsCodeName);
  } else if (g->col == 0) {
    r.StepKinds[0] = command::kStepString;
    words::LoadFileFormWords(p, kSizeWordGroup, kWordsSizeName);
  } else {
    r.StepKinds[0] = command::kStepValue;
    words::LoadFileFormWords(p, kSizeWordGroup, kWordsValue);
  }
  r.StepPickModes[0].clear();
}

void PickSizeGridCell(Program& p) {
  ui::Grid* g = SizeGrid(p);
  if (!g) return;
  SizeTable& t = p.sizeTable;
  auto& gs = p.grading;
  t.SizeModified = 1;
  if (g->row > t.SizeCount && t.SizeCount < g->rows) g->row = t.SizeCount;
  if (g->col > t.CodeCount && t.CodeCount < g->cols) g->col = t.CodeCount;
  if (g->row == 0 && g->col == 0) {
    if (gs.GridEntryMode % 2 != 0) g->col = std::min(1, g->cols - 1);
    else g->row = std::min(1, g->rows - 1);
  }
  if (gs.GridEntryMode == 5) {
    gs.GridEntryMode = 3;
    g->col = std::min(1, g->cols - 1);
  } else if (gs.GridEntryMode == 6) {
    gs.GridEntryMode = 4;
    g->row = std::min(1, g->rows - 1);
  }
  const GridCell last = gs.LastGridCell;
  if (ui::Control* old = FormControl(p, "OldDatas");
      old && last.row >= 0 && last.row < g->rows && last.column >= 0 && last.column < g->cols)
    g->SetTextMatrix(last.row, last.column, old->caption);
  if (ui::Control* xy = geomutil::MainWindowControl(p, "XYMess"); xy && xy->panels.size() >= 2) {
    xy->Panel(1).text = "Row: " + std::to_string(g->row);
    xy->Panel(2).text = "Col: " + std::to_string(g->col);
  }
  gs.LastGridCell = {static_cast<int16_t>(g->row), static_cast<int16_t>(g->col)};
  ShowOldText(p, g->TextMatrix(g->row, g->col));
  ++g->revision;
  command::ClearCommand(p);
  StartSizeDataCommand(p);
  command::StartCommand(p);
}

// "Delete a size" ("Delete a code") with its number or name typed.
void DeleteTypedSizeOrCode(Program& p);

void RunSizeGridCommand(Program& p) {
  const std::string& command = p.command.record.CommandName;
  if (command == "Siz_DelCode" || command == "Siz_DelSize") return DeleteTypedSizeOrCode(p);
  ui::Grid* g = SizeGrid(p);
  if (!g) return;
  SizeTable& t = p.sizeTable;
  auto& gs = p.grading;
  auto& in = p.command.input;
  const int32_t r = g->row, c = g->col;
  const int16_t s = r > 0 ? SizeOfRow(t, r) : int16_t{0};
  if ((r > 0 && s == 0) || (r == 0 && c == 0) || c > kMaxCodes) return;
  const std::string text = vb::Trim(in.StepText[0]);
  float value = in.StepValue[0];
  if (text.empty() && gs.PendingCell == GridCell{static_cast<int16_t>(r), static_cast<int16_t>(c)})
    value = gs.PendingCellValue;
  gs.PendingCell = {-1, -1};
  const int16_t code = static_cast<int16_t>(c);
  std::string shown;
  if (r == 0) {
    if (!IsValidCodeName(text)) return RefuseEntry(p, text);
    for (int16_t k = 1; k <= t.CodeCount; ++k)
      if (k != code && CodeName(p, k) == text) return RefuseEntry(p, text);
    SetSizeOrCodeName(p, 0, code, text);
    shown = text;
  } else if (c == 0) {
    if (text.empty()) return RefuseEntry(p, text);
    for (int16_t k = 1; k <= t.SizeCount; ++k)
      if (k != s && SizeName(p, k) == text) return RefuseEntry(p, text);
    SetSizeOrCodeName(p, s, 0, text);
    shown = text;
  } else {
    if (!std::isfinite(value)) return RefuseEntry(p, text);
    t.Value(code, s) = value;
    shown = ValueText(p, value);
  }
  g->SetTextMatrix(r, c, shown);
  if (c == 0) {
    FillSizeCombos(p);
    FitNameColumn(p, *g);
  }
  if (r == 0 && static_cast<size_t>(c) < g->colWidth.size()) g->colWidth[static_cast<size_t>(c)] = FitCodeColumnWidth(shown);
  t.SizeModified = 1;
  ShowOldText(p, shown);
  p.command.record.CommandDone = 1;
  if (p.command.MacroLayer != 0) return;
  g->redraw = false;
  const int16_t mode = gs.GridEntryMode;
  const bool down = mode == 2 || mode == 4;
  if (down && c > 0 && r > 0 && t.SizeExtrapolate != 0 && s > 1 && s < t.SizeCount) {
    for (int16_t i = static_cast<int16_t>(s + 1); i <= t.SizeCount; ++i) {
      t.Value(code, i) = 2 * t.Value(code, static_cast<int16_t>(i - 1)) - t.Value(code, static_cast<int16_t>(i - 2));
      const int16_t row = t.UsedSizePosition[static_cast<size_t>(i - 1)];
      if (row >= 1 && row < g->rows) g->SetTextMatrix(row, c, ValueText(p, t.Value(code, i)));
    }
  }
  if (down && c > 0 && r > 0 && r < t.SizeCount) {
    gs.PendingCell = {static_cast<int16_t>(r + 1), static_cast<int16_t>(c)};
    gs.PendingCellValue = value;
  }
  switch (mode) {
    case 1:
      if (g->col >= t.CodeCount && g->row < t.SizeCount && g->row + 1 < g->rows) {
        ++g->row;
        g->col = 1;
      } else {
        MoveRight(t, *g);
      }
      break;
    case 3: MoveRight(t, *g); break;
    case 2:
      if (g->row >= t.SizeCount && g->col < t.CodeCount && g->col + 1 < g->cols) {
        ++g->col;
        g->row = 1;
      } else {
        MoveDown(t, *g);
      }
      break;
    case 4: MoveDown(t, *g); break;
    default: break;
  }
  if (mode == -1 && g->row >= t.SizeCount) {
    if (t.SizeCount < kMaxSizes) {
      AppendSize(p);
      SetSizeGridDimensions(p);
      g->row = t.SizeCount;
    }
    p.command.record.StepCount = 0;
    g->redraw = true;
    PickSizeGridCell(p);
    return;
  }
  if (mode == -2 && g->col >= t.CodeCount) {
    if (t.CodeCount < (t.ActiveSizeTable == 0 ? kMaxCodes : kMaxExtraCodes)) {
      AppendSizeCode(p);
      SetSizeGridDimensions(p);
      g->col = t.CodeCount;
    }
    p.command.record.StepCount = 0;
    g->redraw = true;
    PickSizeGridCell(p);
    return;
  }
  // A moving entry with no cell left to move to is complete: asking again
  // for the cell just entered would read as if it had not been taken.
  if (mode >= 1 && mode <= 4 && g->row == r && g->col == c) {
    command::ClearCommand(p);
    p.command.record.StepCount = 0;
    g->redraw = true;
    ++g->revision;
    return;
  }
  gs.LastGridCell = {static_cast<int16_t>(g->row), static_cast<int16_t>(g->col)};
  ShowOldText(p, g->TextMatrix(g->row, g->col));
  StartSizeDataCommand(p);
  g->redraw = true;
  ++g->revision;
}

namespace {

// A grid button: its entry mode, and the command its clicks on the grid
// answer ("" none), with its step count and prompt words.
struct GridButton {
  std::string_view button;
  int16_t mode;
  std::string_view command;
  int16_t steps, words;  // the File words' prompt item of the size window, 0 none
};
constexpr GridButton kGridButtons[] = {
    {"CtiAddCode", -1, "", 0, 0},          {"AddCode", 1, "", 0, 0},
    {"CtiAddSize", -2, "", 0, 0},          {"AddSize", 2, "", 0, 0},
    {"InsCode", 1, "Siz_InsCode", 1, 4},   {"InsSize", 2, "Siz_InsSize", 1, 1},
    {"CpyCode", 1, "Siz_CpyCode", 2, 11},  {"CpySize", 2, "Siz_CpySize", 2, 10},
    {"ReviseCode", 1, "Siz_RvsCode", 1, 5}, {"ReviseSize", 2, "Siz_RvsSize", 1, 2},
    {"DelCode", 1, "Siz_DelCode", 1, 6},   {"DelSize", 2, "Siz_DelSize", 1, 3},
    {"RowData", 1, "", 0, 7},              {"Row1Data", 5, "", 0, 7},
    {"ColumnData", 2, "", 0, 8},           {"Column1Data", 6, "", 0, 8},
    {"EachData", 0, "", 0, 9},
};

// Whether one more size fits: 225 in the main table; an extra table keeps
// its combinations with the other one within 225.
bool SizeFits(const Program& p) {
  const SizeTable& t = p.sizeTable;
  if (t.SizeCount >= kMaxSizes) return false;
  if (t.ActiveSizeTable == 0) return true;
  const int16_t other = p.grading.ExtraSizeTables[t.ActiveSizeTable == 1 ? 1 : 0].ExtraSizeCount;
  return t.SizeCount < kMaxExtraSizes && (t.SizeCount + 1) * std::max<int16_t>(other, 1) <= kMaxSizes;
}

bool CodeFits(const Program& p) {
  const SizeTable& t = p.sizeTable;
  return t.CodeCount < (t.ActiveSizeTable == 0 ? kMaxCodes : kMaxExtraCodes);
}

// "DelSize" on a block of cells, at once: a block over every size deletes
// its codes; any other block sets its values to 0. False when no block is
// selected (the button then starts its command); a block reaching past the
// table's limits or starting in the name row or column is ignored.
bool DeleteSizeGridBlock(Program& p, ui::Grid& g) {
  if (g.selRow < 0 || g.selCol < 0 || (g.selRow == g.row && g.selCol == g.col)) return false;
  const int32_t r1 = std::min(g.row, g.selRow), r2 = std::max(g.row, g.selRow);
  const int32_t c1 = std::min(g.col, g.selCol), c2 = std::max(g.col, g.selCol);
  g.selRow = g.selCol = -1;
  ++g.revision;
  if (r1 < 1 || c1 < 1 || r2 > kMaxSizes || c2 > kMaxCodes) return true;
  SizeTable& t = p.sizeTable;
  const int32_t lastCode = std::min<int32_t>(c2, t.CodeCount);
  if (r1 == 1 && r2 >= t.SizeCount) {
    for (int32_t c = lastCode; c >= c1; --c) SetSizeOrCodeName(p, 0, static_cast<int16_t>(c), "");
    CompactCodeNames(p);
    t.SizeModified = 2;
    RefreshSizeForm(p);
    return true;
  } else {
    for (int32_t r = r1; r <= r2; ++r) {
      const int16_t s = SizeOfRow(t, r);
      if (s == 0) continue;
      for (int32_t c = c1; c <= lastCode; ++c) t.Value(static_cast<int16_t>(c), s) = 0;
    }
    t.SizeModified = 1;
  }
  DrawSizeGrid(p);
  return true;
}

// The "Code" buttons work on the sizes (the rows), the "Size" buttons on the
// codes (the columns): each asks with the words of what it works on.

// A size (code) given by its number or its name; 0 when none is.
int16_t NamedOrNumbered(Program& p, const std::string& text, bool size) {
  const SizeTable& t = p.sizeTable;
  const int16_t count = size ? t.SizeCount : t.CodeCount;
  for (int16_t k = 1; k <= count; ++k)
    if ((size ? SizeName(p, k) : CodeName(p, k)) == text) return k;
  if (text.empty() || text.size() > 4 || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
    return 0;
  const int n = std::stoi(text);
  return n >= 1 && n <= count ? static_cast<int16_t>(n) : int16_t{0};
}

// A button that starts no command shows its prompt in the status bar.
void ShowPrompt(Program& p, int16_t words) {
  if (words == 0) return;
  words::LoadFileFormWords(p, kSizeWordGroup, words);
  if (ui::Control* op = geomutil::MainWindowControl(p, "OpMess"); op && !op->panels.empty())
    op->Panel(1).text = p.command.record.StepPrompts[0];
}

}  // namespace

void DeleteTypedSizeOrCode(Program& p) {
  auto& r = p.command.record;
  const bool size = r.CommandName == "Siz_DelCode";
  if (!size && r.CommandName != "Siz_DelSize") return;
  const std::string text = vb::Trim(p.command.input.StepText[0]);
  const int16_t k = NamedOrNumbered(p, text, size);
  if (k == 0) return RefuseEntry(p, text);
  SizeTable& t = p.sizeTable;
  if (size) {
    SetSizeOrCodeName(p, k, 0, "");
    CompactSizeNames(p);
    FillSizeCombos(p);
  } else {
    SetSizeOrCodeName(p, 0, k, "");
    CompactCodeNames(p);
  }
  RefreshSizeForm(p);
  t.SizeModified = 2;
}

void DropUnnamedAdded(Program& p) {
  auto& adding = p.grading;
  if (adding.AddingSizes == 0 && adding.AddingCodes == 0) return;
  const int16_t sizes = p.sizeTable.SizeCount, codes = p.sizeTable.CodeCount;
  if (adding.AddingSizes != 0) CompactSizeNames(p);
  if (adding.AddingCodes != 0) CompactCodeNames(p);
  adding.AddingSizes = adding.AddingCodes = 0;
  if (p.sizeTable.SizeCount == sizes && p.sizeTable.CodeCount == codes) return;
  FillSizeCombos(p);
  RefreshSizeForm(p);
}

void RunSizeGridButton(Program& p, std::string_view button) {
  command::CancelCommand(p);
  if (p.command.BusyMode != command::kBusyNone) return;
  DropUnnamedAdded(p);
  const GridButton* b = nullptr;
  for (const GridButton& k : kGridButtons)
    if (k.button == button) b = &k;
  ui::Grid* g = SizeGrid(p);
  if (!b || !g) return;
  if (b->button == "DelSize" && p.sizeTable.UseCodeOption == 0 && DeleteSizeGridBlock(p, *g)) return;
  ClearUseCodeOption(p);
  auto& gs = p.grading;
  SizeTable& t = p.sizeTable;
  gs.GridEntryMode = b->mode;
  if (b->button == "CtiAddCode" || b->button == "AddCode") {
    if (!SizeFits(p)) return;
    AppendSize(p);
    gs.AddingSizes = 1;
    SetSizeGridDimensions(p);
    DrawSizeGrid(p);
    g->row = t.SizeCount;
    g->col = 0;
    PickSizeGridCell(p);
    return;
  }
  if (b->button == "CtiAddSize" || b->button == "AddSize") {
    if (!CodeFits(p)) return;
    AppendSizeCode(p);
    gs.AddingCodes = 1;
    SetSizeGridDimensions(p);
    DrawSizeGrid(p);
    g->row = 0;
    g->col = t.CodeCount;
    PickSizeGridCell(p);
    return;
  }
  if (b->command.empty()) {
    ShowPrompt(p, b->words);
    return;
  }
  auto& r = p.command.record;
  r.CommandName = std::string(b->command);
  r.StepCount = b->steps;
  r.RepeatStep = b->button == "DelCode" ? int16_t{1} : int16_t{0};
  for (int16_t k = 0; k < b->steps; ++k) {
    r.StepKinds[static_cast<size_t>(k)] = command::kStepValueUnjournaled;
    r.StepPickModes[static_cast<size_t>(k)].clear();
  }
  words::LoadFileFormWords(p, kSizeWordGroup, b->words);
  command::StartCommand(p);
}

void SizeGridMouseDown(Program& p, int32_t row, int32_t col) {
  if (p.command.BusyMode != command::kBusyNone) return;
  ui::Grid* g = SizeGrid(p);
  if (!g) return;
  SizeTable& t = p.sizeTable;
  auto& c = p.command;
  const std::string name = c.record.CommandName;
  const int16_t step = c.record.CurrentStep;
  auto take = [&](int32_t v) {
    if (step >= 1 && step <= command::kMaxSteps) c.input.StepValue[static_cast<size_t>(step - 1)] = static_cast<float>(v);
    command::AdvanceStep(p);
    t.SizeModified = 1;
  };
  if (name == "Siz_CpyCode" && t.UseCodeOption == 0) {
    const int16_t s = SizeOfRow(t, row);
    if (s != 0) take(s);
    return;
  }
  if (name == "Siz_CpySize") {
    take(col);
    return;
  }
  const int16_t s = SizeOfRow(t, row);
  if (name == "Siz_InsCode" && t.UseCodeOption == 0) {
    if (row >= 1 && row <= t.SizeCount && SizeFits(p)) {
      InsertSize(p, s);
      p.grading.AddingSizes = 1;
      SetSizeGridDimensions(p);
      DrawSizeGrid(p);
      g->row = row;
      g->col = 0;
    }
  } else if (name == "Siz_InsSize") {
    if (col >= 1 && col <= t.CodeCount && CodeFits(p)) {
      InsertSizeCode(p, static_cast<int16_t>(col));
      p.grading.AddingCodes = 1;
      SetSizeGridDimensions(p);
      DrawSizeGrid(p);
      g->row = 0;
      g->col = col;
    }
  } else if (name == "Siz_DelCode" && t.UseCodeOption == 0) {
    if (row >= 1 && s != 0) {
      SetSizeOrCodeName(p, s, 0, "");
      CompactSizeNames(p);
      FillSizeCombos(p);
      RefreshSizeForm(p);
      t.SizeModified = 2;
    }
    return;
  } else if (name == "Siz_DelSize") {
    if (col >= 1 && col <= t.CodeCount) {
      SetSizeOrCodeName(p, 0, static_cast<int16_t>(col), "");
      CompactCodeNames(p);
      RefreshSizeForm(p);
      t.SizeModified = 2;
    }
    return;
  } else if (name == "Siz_RvsCode") {
    if (row >= 1 && row <= t.SizeCount) g->col = 0, g->row = row;
  } else if (name == "Siz_RvsSize") {
    if (col >= 1 && col <= t.CodeCount) g->row = 0, g->col = col;
  } else {
    g->row = row;
    g->col = col;
  }
  command::CancelCommand(p);
  PickSizeGridCell(p);
  p.shell.SizeGridNavigation = p.command.record.CommandName == "Siz_SizeData" ? 1 : 0;
}

void RegisterSizeGrid(Program& p) {
  command::RegisterExecutor(p, command::ExecutorId::RunSizeGridCommand, RunSizeGridCommand);
  command::RegisterExecutor(p, command::ExecutorId::DrawSizeGrid, DrawSizeGrid);
}

}  // namespace tamsu::grading
