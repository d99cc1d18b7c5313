// cad/shell/aids: the word picker SzWdFrm and the placing of the calculator
// (ShowInputHelper, input_aids.h).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cad/command/router.h"
#include "cad/digitizer/rule_table.h"
#include "cad/geomutil/keyboard_entry.h"
#include "cad/program.h"
#include "cad/shell/aids/input_aids.h"
#include "cad/shell/drawing_area.h"
#include "cad/shell/main_window.h"
#include "cad/words/form_words.h"
#include "cad/words/popups.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "platform/services.h"

namespace tamsu::shell {

namespace ui = platform::ui;

namespace {

constexpr float kTw = ui::kTwipsPerPixel;
constexpr float kPickerWidth = 7005;
constexpr float kRowTwips = 285;

ui::Form* Loaded(Program& p, std::string_view name) { return ui::FindForm(p.os->windows, name); }

float ToolbarPixels(ui::Form& main, std::string_view name) {
  const ui::Control* c = main.Find(name);
  return c && c->visible ? c->height / kTw : 0;
}

int32_t Rows(size_t count, int32_t columns) {
  return count == 0 ? 1 : static_cast<int32_t>((count - 1) / static_cast<size_t>(columns)) + 1;
}

// Beside the keyboard line (kinds 1 to 4): at the keyboard toolbar's top
// edge when it is docked at the bottom, else just under it.
void BesideCommandLine(Program& p, ui::Form& main, float& top, float& left) {
  const ScreenLayout& l = p.shell.layout;
  const MainWindowMetrics& m = p.shell.metrics;
  const float kbd = ToolbarPixels(main, "KbdToolbar");
  if (l.KbdToolbarAtBottom != 0) {
    top = main.top + main.height - (m.WindowBorderPixels + kbd) * kTw;
  } else {
    float h = kbd;
    if (l.CommandBarMode != 1 && l.CmmdToolbarAtBottom == 0) h += ToolbarPixels(main, "CmmdToolbar");
    if (l.ParaToolbarAtBottom == 0) h += ToolbarPixels(main, "ParaToolbar");
    if (l.MessToolbarAtBottom == 0) h += ToolbarPixels(main, "MessToolbar");
    top = main.top + (m.WindowCaptionPixels + h + 1) * kTw;
  }
  left = main.left + m.DrawAreaLeftOffset;
  if (ui::Form* size = Loaded(p, "SizeFrm"); size && size->visible && size->top == top && size->left == left)
    top += size->height;
}

// The code names a picker of kind 0 (rule rows left out) or 1 lists.
std::vector<std::string> CodeNames(const Program& p, bool withRules) {
  const grading::SizeTable& t = p.sizeTable;
  const size_t n = std::min(static_cast<size_t>(std::max<int16_t>(t.CodeCount, 0)), t.CodeNames.size());
  std::vector<std::string> names;
  names.reserve(n);
  for (size_t c = 0; c < n; ++c)
    if (withRules || !IsGradeRuleRow(t.CodeNames[c])) names.push_back(t.CodeNames[c]);
  return names;
}

// At the pick point: centred on it vertically, 3510 twips left of it, on the
// screen (the main window's own corner added).
void AtPickPoint(Program& p, ui::Form& main, size_t count, float& top, float& left) {
  const MainWindowMetrics& m = p.shell.metrics;
  const store::ViewRect& w = p.drawing.ViewWindow;
  const float q = p.drawing.PickSize;
  const float h = std::round(static_cast<float>(Rows(count, 10)) * 270 + m.FormFrameHeight);
  const float half = std::trunc(h / 2);
  const ui::Control* hs = main.Find("CadPictHScroll");
  const ui::Control* vs = main.Find("CadPictVScroll");
  top = main.top + (w.YMax - p.shell.CursorY) / q * kTw + m.DrawAreaTopOffset -
        static_cast<float>(vs ? vs->value : 0) * kTw - half;
  left = main.left + (p.shell.CursorX - w.XMin) / q * kTw + m.DrawAreaLeftOffset -
         static_cast<float>(hs ? hs->value : 0) * kTw - 3510;
}

std::vector<std::string> UserWords(int16_t count) {
  std::vector<std::string> words;
  vb::TextReader in(kUserWordFile);
  for (int16_t k = 0; k < count && !in.Eof(); ++k) words.push_back(in.InputString());
  return words;
}

int16_t CountUserWords() {
  int32_t n = 0;
  vb::TextReader in(kUserWordFile);
  while (!in.Eof() && n < 32767) {
    in.InputString();
    ++n;
  }
  return static_cast<int16_t>(n);
}

void FillGrid(ui::Control& grid, const std::vector<std::string>& words, int32_t columns, float width) {
  ui::Grid& g = grid.grid;
  const int32_t rows = Rows(words.size(), columns);
  g.fixedRows = g.fixedCols = 0;
  g.Resize(rows, columns);
  g.colWidth.assign(static_cast<size_t>(columns), width);
  for (int32_t k = 0; k < rows * columns; ++k)
    g.cells[static_cast<size_t>(k)] = static_cast<size_t>(k) < words.size() ? words[static_cast<size_t>(k)] : std::string();
  ++g.revision;
}

void ShowCalculator(Program& p, float top, float left) {
  ui::Ui& u = p.os->windows;
  ui::Form& calc = ui::Load(u, kCalculator);
  calc.topmost = true;
  if (p.shell.WordPickerKind != 0)
    if (ui::Form* picker = Loaded(p, kWordPicker)) left += picker->width;
  if (p.shell.layout.KbdToolbarAtBottom != 0) top -= calc.height;
  if (ui::Form* grade = Loaded(p, "ModGrdData"); grade && grade->visible) left += grade->width;
  ui::Move(u, calc, left, top, calc.width, calc.height);
  words::ShowPopupWindow(p, kPopupCalculator);
  ui::Show(u, calc);
}

void ShowInputHelperBody(Program& p, int16_t kind) {
  ShellState& sh = p.shell;
  digitizer::DigitizerState& d = p.digitizer;
  if (kind == 2 && sh.UserWordCount == 0) {
    sh.UserWordCount = CountUserWords();
    if (sh.UserWordCount == 0) return;
  }
  if (kind == 3 && d.RuleNameCount == 0) {
    if (d.RuleTableFileName.empty()) digitizer::OpenRuleTableFile(p);
    if (d.RuleTableFileName.empty() || d.RuleNameCount == 0) return;
  }
  ui::Ui& u = p.os->windows;
  ui::Form& main = MainWindow(p);
  float top = 0, left = 0;
  if (kind == 4) {
    BesideCommandLine(p, main, top, left);
    ShowCalculator(p, top, left);
    return;
  }

  // What the picker lists, in columns of `width` twips.
  std::vector<std::string> list;
  int32_t columns = 10;
  float width = 690;
  switch (kind) {
    case 0: list = CodeNames(p, false); break;
    case 1: list = CodeNames(p, true); break;
    case 2:
      if (p.settings.EnglishWords == 0) {
        columns = 20;
        width = 345;
      }
      list = UserWords(sh.UserWordCount);
      break;
    case 3: {
      // At most the counted rules: a file grown since it was counted lists
      // what was counted.
      std::vector<std::string> names;
      try {
        names = digitizer::ReadRuleNames(d.RuleTableFileName);
      } catch (const vb::Error&) {
        return;  // the file went away since it was counted
      }
      if (names.size() > static_cast<size_t>(d.RuleNameCount)) names.resize(static_cast<size_t>(d.RuleNameCount));
      list = std::move(names);
      break;
    }
    default: return;
  }
  if (kind == 0) AtPickPoint(p, main, list.size(), top, left);
  else BesideCommandLine(p, main, top, left);

  ui::Form& picker = ui::Load(u, kWordPicker);
  ui::Control& grid = picker.Get("Grid1");
  grid.grid.redraw = false;
  picker.topmost = true;
  ui::Move(u, picker, left, top, picker.width, picker.height);
  grid.fontName = p.settings.UiFontName;
  grid.fontSize = p.settings.EnglishWords != 0 ? 10 : 12;
  sh.WordPickerKind = kind;
  words::ShowPopupWindow(p, kPopupWordPicker);
  ui::Show(u, picker);
  words::LoadMainWindowWords(p, 1, static_cast<int16_t>(kind <= 1 ? 20 : kind == 2 ? 21 : 22));
  FillGrid(grid, list, columns, width);

  const int32_t rows = grid.grid.rows;
  float pickerTop = top;
  ui::Move(u, picker, left, top, kPickerWidth, static_cast<float>(rows) * kRowTwips + 405);
  if (sh.layout.KbdToolbarAtBottom != 0) {
    pickerTop = top - picker.height;
    ui::Move(u, picker, left, pickerTop, picker.width, picker.height);
  }
  grid.height = (static_cast<float>(rows) * 19 + 2) * kTw;
  grid.grid.row = grid.grid.col = 0;
  if (ui::Form* calc = Loaded(p, kCalculator); calc && calc->visible && calc->top == top && calc->left == left)
    ui::Move(u, *calc, picker.left + picker.width, calc->top, calc->width, calc->height);
  ui::DoEvents(u);
  if (ui::Form* still = Loaded(p, kWordPicker)) {
    ui::Control& g = still->Get("Grid1");
    g.grid.redraw = true;
    ++g.grid.revision;
  }
}

// What a click on a word does, for a picker whose size tables give it no
// design of their own: kinds 0 to 2 put the word at Kbd's caret (kind 0
// then closes), kind 3 enters the rule name as the step's input.
void PickWord(Program& p, ui::Form& picker, ui::Control& grid) {
  const ui::Grid& g = grid.grid;
  if (g.row < 0 || g.col < 0 || g.row >= g.rows || g.col >= g.cols) return;
  const std::string word = g.TextMatrix(g.row, g.col);
  if (word.empty()) return;
  const int16_t kind = p.shell.WordPickerKind;
  if (kind == 3) {
    ui::Unload(p.os->windows, picker);
    ui::SetText(p.os->windows, MainWindow(p).Get("Kbd"), word);
    command::OnValueEntered(p, word);
    return;
  }
  geomutil::InsertIntoCommandBox(p, word, g.row * g.cols + g.col + 1);
  if (kind == 0) ui::Unload(p.os->windows, picker);
}

void DesignWordPicker(Program& p, ui::Form& f) {
  f.caption = "Size Name";
  f.borderStyle = ui::BorderStyle::FixedToolWindow;
  f.startUp = ui::StartUp::Manual;
  f.width = kPickerWidth;
  ui::Control& grid = f.Add(ui::Kind::Grid, "Grid1");
  grid.left = grid.top = 0;
  grid.width = kPickerWidth - 90;
  grid.fontName = "Times New Roman";
  grid.fontSize = 12;
  grid.on.Click = [&p](ui::Control& c) { PickWord(p, *c.form, c); };
  f.on.Unload = [&p](ui::Form&, int16_t&) {
    p.shell.WordPickerKind = 0;
    words::ShowPopupWindow(p, -kPopupWordPicker);
  };
}

}  // namespace

bool IsGradeRuleRow(std::string_view name) {
  if (name.size() < 5) return false;
  const char c = name[0];
  return c == 'x' || c == 'X' || c == 'y' || c == 'Y';
}

void ShowInputHelper(Program& p, int16_t kind) {
  if (!p.os || kind < 0 || kind > 4) return;
  try {
    ShowInputHelperBody(p, kind);
  } catch (const vb::Error&) {
    // The picker tells of no failure: it is simply not shown, or shown as
    // far as it was filled.
  }
}

void RegisterInputAids(Program& p) {
  if (!p.os) return;
  ui::Ui& u = p.os->windows;
  auto add = [&](std::string_view name, void (*design)(Program&, ui::Form&)) {
    if (!u.designs.contains(name)) ui::Register(u, std::string(name), [&p, design](ui::Form& f) { design(p, f); });
  };
  add(kWordPicker, DesignWordPicker);
  add(kCalculator, DesignCalculator);
  add(kValueEntryWindow, DesignValueEntryWindow);
  add(kSnapPopup, DesignSnapPopup);
}

}  // namespace tamsu::shell
