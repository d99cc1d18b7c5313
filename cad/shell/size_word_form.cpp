// cad/shell: the word picker (size_word_form.h).
#include "cad/shell/size_word_form.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cad/geomutil/keyboard_entry.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/size_table.h"
#include "cad/program.h"
#include "cad/translate/piece_tables.h"
#include "cad/words/popups.h"
#include "common/vb_number.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::shell {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kPicker = "SzWdFrm";
constexpr float kCellWidth = 690, kNarrowCellWidth = 345, kCellHeight = 285, kPickerWidth = 7005;
constexpr int32_t kSchemeColour = 0xA0A040, kPlainColour = 0x808000;
constexpr int16_t kRuleTableMethod = 5;  // the grade-data dialog's "Rule Table" method

ui::Form* Picker(Program& p) { return p.os ? ui::FindForm(p.os->windows, kPicker) : nullptr; }

float CellWidth(const Program& p) {
  return p.shell.WordPickerKind == 2 && p.settings.EnglishWords == 0 ? kNarrowCellWidth : kCellWidth;
}

// The cell under (x, y), when inside the grid; made current.
bool CellAt(Program& p, ui::Grid& g, float x, float y) {
  if (x < 0 || y < 0) return false;
  const int32_t r = static_cast<int32_t>(y / kCellHeight), c = static_cast<int32_t>(x / CellWidth(p));
  if (r >= g.rows || c >= g.cols) return false;
  g.row = r;
  g.col = c;
  return true;
}

// " 12.4" for a positive value, as Str gives it, in eighths when they are on.
std::string ValueText(const Program& p, float v) {
  if (p.settings.InchEighthsOption != 0) v = geomutil::ToEighthsNotation(v);
  const std::string s = vb::CStr(v);
  return v > 0 ? " " + s : s;
}

void Close(Program& p) {
  p.shell.WordPickerKind = 0;
  words::ShowPopupWindow(p, -kSizeWordPopup);
}

void Design(Program& p, ui::Form& f) {
  f.caption = "Size Name";
  f.borderStyle = ui::BorderStyle::FixedToolWindow;
  f.topmost = true;
  f.width = kPickerWidth;
  ui::Control& grid = f.Add(ui::Kind::Grid, "Grid1");
  grid.grid.fixedRows = grid.grid.fixedCols = 0;
  // Ten cells of 690 twips and the grid's border, with no scroll bar.
  grid.left = grid.top = 0;
  grid.width = kPickerWidth - 2 * ui::kTwipsPerPixel;
  f.on.Activate = [&p](ui::Form& form) {
    form.Get("Grid1").backColor = p.grading.GridColourScheme != 0 ? kSchemeColour : kPlainColour;
  };
  f.on.Resize = [&p](ui::Form& form) {
    const float overhead = form.height - ui::ClientHeight(p.os->windows, form);
    const float height = overhead + 45 + static_cast<float>(form.Get("Grid1").grid.rows) * kCellHeight;
    if (form.height != height || form.width != kPickerWidth) ui::Move(p.os->windows, form, form.left, form.top, kPickerWidth, height);
  };
  f.on.Unload = [&p](ui::Form&, int16_t&) { Close(p); };
  // The grid's mouse positions come in twips already.
  grid.on.MouseMove = [&p](ui::Control&, ui::MouseEvent& e) { SizeWordMouseMove(p, e.x, e.y); };
  grid.on.MouseDown = [&p](ui::Control&, ui::MouseEvent& e) { SizeWordMouseDown(p, e.x, e.y); };
}

}  // namespace

void SizeWordMouseMove(Program& p, float x, float y) {
  ui::Form* f = Picker(p);
  if (!f) return;
  ui::Grid& g = f->Get("Grid1").grid;
  const int16_t mode = p.shell.WordPickerKind;
  if (mode == 3 || !CellAt(p, g, x, y)) return;
  const std::string& word = g.TextMatrix(g.row, g.col);
  if (mode == 2) {
    if (!word.empty()) f->caption = word;
    return;
  }
  f->caption = word;
  const auto& t = p.sizeTable;
  if (t.CurrentSize <= 0 || word.empty()) return;
  for (int16_t c = 1; c <= t.CodeCount; ++c)
    if (grading::CodeName(p, c) == word) {
      f->caption = word + " = " + ValueText(p, p.sizeTable.Value(c, t.CurrentSize));
      return;
    }
}

void SizeWordMouseDown(Program& p, float x, float y) {
  ui::Form* f = Picker(p);
  if (!f) return;
  ui::Grid& g = f->Get("Grid1").grid;
  if (!CellAt(p, g, x, y)) return;
  const std::string word = g.TextMatrix(g.row, g.col);
  if (word.empty()) return;
  ui::Control* kbd = geomutil::MainWindowControl(p, "Kbd");
  const int16_t mode = p.shell.WordPickerKind;
  if (mode == 3) {
    // A rule name is taken only while the grade data are entered from a
    // loaded rule table whose names are listed.
    const digitizer::DigitizerState& d = p.digitizer;
    if (d.RuleTableFileName.empty() || d.RuleNameCount <= 0 || d.GradeMethod != kRuleTableMethod) return;
    if (kbd) kbd->text = word;
    geomutil::AcceptKeyboardEntry(p, word);
    ui::Unload(p.os->windows, *f);
    return;
  }
  if (translate::TakePickedWord(p, word)) {
    // The piece-text dialog waiting for a text takes it; the line keeps its own.
  } else if (kbd) {
    // As if typed: the word goes into the line at its caret.
    const int32_t at = std::clamp<int32_t>(kbd->selStart, 0, static_cast<int32_t>(kbd->text.size()));
    kbd->text.replace(static_cast<size_t>(at),
                      static_cast<size_t>(std::clamp<int32_t>(kbd->selLength, 0, static_cast<int32_t>(kbd->text.size()) - at)),
                      word);
    kbd->selStart = at + static_cast<int32_t>(word.size());
    kbd->selLength = 0;
  }
  if (mode == 0) ui::Unload(p.os->windows, *f);
}

void RegisterSizeWordForm(Program& p) {
  ui::Ui& u = p.os->windows;
  if (u.designs.contains(kPicker)) return;
  ui::Register(u, std::string(kPicker), [&p](ui::Form& f) { Design(p, f); });
}

}  // namespace tamsu::shell
