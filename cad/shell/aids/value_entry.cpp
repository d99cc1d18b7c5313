// cad/shell/aids: the value-entry window EnterFrm (input_aids.h). The step
// operations of the easy-segment commands show and fill it; here are its
// controls and what they do.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "cad/command/command.h"
#include "cad/geomutil/expression.h"
#include "cad/geomutil/keyboard_entry.h"
#include "cad/geomutil/numeric.h"
#include "cad/grading/value_entry.h"
#include "cad/program.h"
#include "cad/shell/aids/input_aids.h"
#include "cad/shell/main_window.h"
#include "cad/words/popups.h"
#include "common/vb_number.h"
#include "platform/services.h"

namespace tamsu::shell {

namespace ui = platform::ui;

namespace {

constexpr float kTw = ui::kTwipsPerPixel;
constexpr float kWindowWidth = 7005;

ui::Form* EntryWindow(Program& p) { return p.os ? ui::FindForm(p.os->windows, kValueEntryWindow) : nullptr; }

int16_t ActiveField(Program& p) {
  int16_t& i = p.shell.EnterFieldIndex;
  if (i <= 0 || i > 2) i = 1;
  return i;
}

ui::Control& Place(ui::Form& f, ui::Kind kind, std::string name, int16_t index, float left, float top, float width,
                   float height) {
  ui::Control& c = f.Add(kind, std::move(name), nullptr, index);
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  return c;
}

// The keypad: four rows of five keys; the right-hand column is wider.
struct Key {
  bool number;  // Nm, else Dr
  int16_t index;
  const char* label;
};
constexpr float kKeyColumns[5] = {5265, 5580, 5895, 6210, 6525};
constexpr float kKeyRows[4] = {15, 345, 675, 1005};
constexpr Key kKeypad[4][5] = {
    {{false, 6, "+"}, {true, 7, "7"}, {true, 8, "8"}, {true, 9, "9"}, {false, 4, "/2"}},
    {{false, 7, "-"}, {true, 4, "4"}, {true, 5, "5"}, {true, 6, "6"}, {false, 5, "/4"}},
    {{false, 8, "*"}, {true, 1, "1"}, {true, 2, "2"}, {true, 3, "3"}, {false, 3, "Clear"}},
    {{false, 9, "/"}, {true, 0, "0"}, {true, 10, "."}, {false, 2, "Del"}, {false, 1, "Enter"}},
};

}  // namespace

std::string KeyPicture(std::string_view keypad, bool number, int16_t index) {
  char name[16];
  std::snprintf(name, sizeof name, "%s%02d.png", number ? "Nm" : "Dr", index);
  return "C:\\ProTamsu\\DazEdev\\Picture\\" + std::string(keypad) + name;
}

namespace {

void ClickOperator(Program& p, int16_t i) {
  ui::Form* f = EntryWindow(p);
  if (!f) return;
  switch (i) {
    case 1: SendEnterFields(p); return;
    case 2: {
      ui::Control& box = f->Get("EnterTxt", ActiveField(p));
      const int32_t caret = std::clamp(box.selStart, 0, static_cast<int32_t>(box.text.size()));
      if (!box.text.empty() && caret > 0) {
        box.text.erase(static_cast<size_t>(caret - 1), 1);
        box.selStart = caret - 1;
        box.selLength = 0;
      }
      InsertEnterText(p, "");
      return;
    }
    case 3: {
      ui::Control& box = f->Get("EnterTxt", ActiveField(p));
      box.text.clear();
      box.selStart = box.selLength = 0;
      InsertEnterText(p, "");
      return;
    }
    default: {
      static constexpr const char* kTexts[] = {"/2", "/4", "+", "-", "*", "/"};
      if (i >= 4 && i <= 9) InsertEnterText(p, kTexts[i - 4]);
      return;
    }
  }
}

void FieldKeyPress(Program& p, ui::Control& box, int16_t& key) {
  if (key != ui::vk::kReturn && key != ui::vk::kTab) return;
  key = 0;
  ShellState& sh = p.shell;
  if (box.index != std::clamp<int16_t>(p.command.valueEntry.EntryBoxCount, 1, 2)) {
    sh.EnterFieldIndex = static_cast<int16_t>(box.index + 1);
    if (ui::Control* next = box.form->Find("EnterTxt", sh.EnterFieldIndex)) ui::SetFocus(p.os->windows, *next);
    return;
  }
  SendEnterFields(p);
}

void ResizeEntryWindow(Program& p, ui::Form& f) {
  const float frame = (f.height - ui::ClientHeight(p.os->windows, f)) / kTw;
  p.shell.ToolCaptionHeight = frame;
  const float rows = static_cast<float>(f.Get("Grid1").grid.rows);
  const float height = frame * kTw + 1395 + rows * 285;
  if (height != f.height || f.width != kWindowWidth) {
    ui::Move(p.os->windows, f, f.left, f.top, kWindowWidth, height);
    // Its frame known (a title bar the window system adds once it shows
    // the window), it stands centred on the pick point again.
    grading::PlaceValueEntryForm(p);
  }
}

// The keys go back to the control that had them when the window opened.
void GiveKeysBack(Program& p) {
  auto& entry = p.command.valueEntry;
  const std::string form = std::exchange(entry.KeysForm, {}), name = std::exchange(entry.KeysControl, {});
  const int16_t index = std::exchange(entry.KeysIndex, int16_t{-1});
  if (form.empty() || p.shell.ShuttingDown) return;
  ui::Form* f = ui::FindForm(p.os->windows, form);
  ui::Control* c = f ? f->Find(name, index) : nullptr;
  if (c && f->visible && c->visible && c->enabled) ui::SetFocus(p.os->windows, *c);
}

void UnloadEntryWindow(Program& p) {
  ShellState& sh = p.shell;
  // The evaluator must report bad expressions again once the window is gone,
  // also when a replay closed it.
  sh.EnterFieldIndex = 0;
  GiveKeysBack(p);
  if (p.command.BusyMode == command::kBusyReplay) return;
  words::ShowPopupWindow(p, -kPopupValueEntry);
  sh.EnterWindowReady = 0;
}

}  // namespace

void DesignValueEntryWindow(Program& p, ui::Form& f) {
  f.caption = "Enter";
  f.borderStyle = ui::BorderStyle::FixedToolWindow;
  f.startUp = ui::StartUp::Manual;
  f.width = 6885;
  f.height = 2820;
  for (int16_t i = 1; i <= 2; ++i) {
    const float row = static_cast<float>(i - 1) * 330;
    Place(f, ui::Kind::Label, "OpMess", i, 330, row, 4905, 300);
    ui::Control& box = Place(f, ui::Kind::TextBox, "EnterTxt", i, 330, 660 + row, 4905, 300);
    box.borderStyle = 0;
    box.backColor = 0xE0E0E0;
    box.foreColor = 0x0000FF;
    box.on.Click = [&p](ui::Control& c) {
      p.shell.EnterFieldIndex = c.index;
      ShowEnterValue(p);
    };
    box.on.Change = box.on.Click;
    box.on.KeyPress = [&p](ui::Control& c, int16_t& key) { FieldKeyPress(p, c, key); };
    Place(f, ui::Kind::Image, "EnterImg", i, 0, 675 + row, 300, 300);
  }
  ui::Control& grid = Place(f, ui::Kind::Grid, "Grid1", -1, 0, 1365, 6900, 1425);
  grid.on.Click = [&p](ui::Control& c) {
    const ui::Grid& g = c.grid;
    if (g.row < 0 || g.col < 0 || g.row >= g.rows || g.col >= g.cols) return;
    const std::string text = g.TextMatrix(g.row, g.col);
    if (!text.empty()) InsertEnterText(p, text);
  };
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 5; ++c) {
      const Key& k = kKeypad[r][c];
      ui::Control& key = Place(f, ui::Kind::Image, k.number ? "Nm" : "Dr", k.index, kKeyColumns[c], kKeyRows[r],
                               c == 4 ? 360 : 300, 315);
      key.toolTip = k.label;
      key.picture = KeyPicture("Enter", k.number, k.index);
      if (k.number) {
        key.on.Click = [&p](ui::Control& b) { InsertEnterText(p, b.index == 10 ? "." : std::to_string(b.index)); };
      } else {
        key.on.Click = [&p](ui::Control& b) { ClickOperator(p, b.index); };
      }
    }
  f.on.Resize = [&p](ui::Form& w) { ResizeEntryWindow(p, w); };
  f.on.Unload = [&p](ui::Form&, int16_t&) { UnloadEntryWindow(p); };
}

void InsertEnterText(Program& p, std::string_view text) {
  ui::Form* f = EntryWindow(p);
  if (!f) return;
  ui::Control& box = f->Get("EnterTxt", ActiveField(p));
  if (box.visible && box.enabled && f->visible) ui::SetFocus(p.os->windows, box);
  const size_t caret = std::min(static_cast<size_t>(std::max(box.selStart, 0)), box.text.size());
  box.text.insert(caret, text);
  box.selStart = static_cast<int32_t>(caret + text.size());
  box.selLength = 0;
  ShowEnterValue(p);
}

void ShowEnterValue(Program& p) {
  ui::Form* f = EntryWindow(p);
  if (!f) return;
  const std::string& text = f->Get("EnterTxt", ActiveField(p)).text;
  if (text.empty()) return;
  const size_t colon = text.find(':');
  const std::string_view expression =
      colon == std::string::npos ? std::string_view(text) : std::string_view(text).substr(colon + 1);
  const geomutil::Evaluation e = geomutil::EvaluateExpression(p, expression);
  f->caption = e.ok ? text + " = " + vb::NumberText(geomutil::ToDisplayUnits(p, e.value)) : text + " = Error";
}

void SendEnterFields(Program& p) {
  ui::Form* f = EntryWindow(p);
  if (!f) return;
  ShellState& sh = p.shell;
  const int16_t count = std::clamp<int16_t>(p.command.valueEntry.EntryBoxCount, 1, 2);
  ui::Control& kbd = MainWindow(p).Get("Kbd");
  for (int16_t j = 1; j <= count; ++j) {
    ui::Control& box = f->Get("EnterTxt", j);
    const std::string text = box.text.empty() ? std::string("0") : box.text;
    ui::SetText(p.os->windows, kbd, text);
    if (!geomutil::AcceptKeyboardEntry(p, text)) {
      // Refused: this field and the ones after it keep their texts for the
      // user to mend; the step waits for them. Going on would hand the next
      // field to the step that refused this one, and a bad expression is
      // refused without a box while the window is in use: the caption shows
      // the refused field's " = Error" instead.
      sh.EnterFieldIndex = j;
      if (f->visible && box.visible) ui::SetFocus(p.os->windows, box);
      ShowEnterValue(p);
      return;
    }
    box.text.clear();
    box.selStart = box.selLength = 0;
    command::AdvanceStep(p);
    f = EntryWindow(p);  // the step that follows may close or refill it
    if (!f) return;
  }
  sh.EnterFieldIndex = 0;
  ui::Unload(p.os->windows, *f);
}

}  // namespace tamsu::shell
