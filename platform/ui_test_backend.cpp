// platform/ui_test_backend: scripted boxes and simulated input.
#include "platform/ui_test_backend.h"

#include <algorithm>
#include <cctype>

namespace platform::ui::test {

// ---- Script ----------------------------------------------------------------------

void TestWindows::ExpectMessage(int16_t answer, std::string textPart) {
  script_.push_back({.kind = "message", .answer = answer, .part = std::move(textPart)});
}

void TestWindows::ExpectInput(std::string reply, std::string promptPart) {
  script_.push_back({.kind = "input", .text = std::move(reply), .part = std::move(promptPart)});
}

void TestWindows::ExpectFile(std::string windowsPath, int32_t filterIndex) {
  script_.push_back({.kind = "file", .text = std::move(windowsPath), .number = filterIndex});
}

void TestWindows::ExpectFileCancel() { script_.push_back({.kind = "file", .cancel = true}); }

void TestWindows::ExpectColour(std::optional<int32_t> colour) {
  script_.push_back({.kind = "colour", .cancel = !colour, .number = colour.value_or(0)});
}

void TestWindows::ExpectModal(std::string formName, std::function<void(Form&)> user) {
  script_.push_back({.kind = "modal", .text = std::move(formName), .user = std::move(user)});
}

void TestWindows::DuringDoEvents(std::function<void()> user) { duringDoEvents_.push_back(std::move(user)); }

void TestWindows::Fail(std::string what) {
  failures.push_back(what);
  throw UnexpectedBox(what);
}

TestWindows::Step TestWindows::Next(std::string_view kind, std::string_view shown) {
  if (script_.empty()) Fail("unexpected " + std::string(kind) + ": \"" + std::string(shown) + "\"");
  Step s = std::move(script_.front());
  script_.pop_front();
  if (s.kind != kind)
    Fail("expected a " + s.kind + ", the program showed a " + std::string(kind) + ": \"" + std::string(shown) + "\"");
  if (!s.part.empty() && shown.find(s.part) == std::string_view::npos)
    Fail(std::string(kind) + " \"" + std::string(shown) + "\" does not contain \"" + s.part + "\"");
  return s;
}

// ---- Backend ---------------------------------------------------------------------

void TestWindows::Show(Form& form, bool modal) {
  if (!modal) return;
  log.push_back({.kind = "modal", .text = form.name, .title = form.caption});
  Step s = Next("modal", form.name);
  if (s.text != form.name) Fail("expected modal form " + s.text + ", the program showed " + form.name);
  Ui& ui = *form.ui;
  const uint64_t id = form.id;
  s.user(form);
  for (auto& f : ui.forms)
    if (f->id == id && f->visible) {
      platform::ui::Hide(ui, *f);
      Fail("modal form " + f->name + " was left open");
    }
}

void TestWindows::PumpEvents() {
  if (duringDoEvents_.empty()) return;
  auto user = std::move(duringDoEvents_.front());
  duringDoEvents_.pop_front();
  user();
}

FrameMetrics TestWindows::Frame(const Form& form) {
  bool menus = false;
  for (auto& m : form.menus) menus = menus || m->visible;
  const int32_t menuBar = menus ? window.menuBar : 0;
  if (form.host || form.borderStyle == BorderStyle::None) return {0, 0, menuBar};
  if (form.borderStyle == BorderStyle::FixedToolWindow || form.borderStyle == BorderStyle::SizableToolWindow)
    return {window.border, toolCaption, menuBar};
  return {window.border, window.caption, menuBar};
}

void TestWindows::ScreenSize(int32_t& widthPx, int32_t& heightPx) {
  widthPx = screenWidth;
  heightPx = screenHeight;
}

// ---- Dialogs ---------------------------------------------------------------------

int16_t TestWindows::MessageBox(std::string_view prompt, int32_t style, std::string_view title) {
  log.push_back({.kind = "message", .text = std::string(prompt), .title = std::string(title), .style = style});
  const Step s = Next("message", prompt);
  const auto offered = MessageBoxAnswers(style);
  if (std::find(offered.begin(), offered.end(), s.answer) == offered.end())
    Fail("message \"" + std::string(prompt) + "\" has no button for answer " + std::to_string(s.answer));
  return s.answer;
}

void TestWindows::ShowUncaught(std::string_view description) { MessageBox(description, kCritical, ""); }

std::string TestWindows::InputBox(std::string_view prompt, std::string_view title, std::string_view defaultText,
                                  float xTwips, float yTwips) {
  log.push_back({.kind = "input", .text = std::string(prompt), .title = std::string(title),
                 .defaultText = std::string(defaultText), .x = xTwips, .y = yTwips});
  return Next("input", prompt).text;
}

FileDialogResult TestWindows::FileDialog(const FileDialogRequest& request) {
  log.push_back({.kind = "file", .text = request.title, .title = request.title, .file = request});
  const Step s = Next("file", request.title);
  FileDialogResult r;
  if (s.cancel) return r;
  r.ok = true;
  r.filterIndex = s.number > 0 ? s.number : request.filterIndex;
  r.fileName = request.save ? SavedFileName(request, s.text, r.filterIndex) : WithDefaultExtension(s.text, request.defaultExt);
  r.fileTitle = FileTitle(r.fileName);
  return r;
}

bool TestWindows::ChooseColour(int32_t& colour) {
  log.push_back({.kind = "colour", .style = colour});
  const Step s = Next("colour", "");
  if (s.cancel) return false;
  colour = s.number;
  return true;
}

// ---- The user's actions ------------------------------------------------------------

namespace {

bool TakesFocus(const Control& c) {
  switch (c.kind) {
    case Kind::TextBox: case Kind::CommandButton: case Kind::CheckBox: case Kind::OptionButton:
    case Kind::PictureBox: case Kind::ListBox: case Kind::ComboBox: case Kind::HScrollBar:
    case Kind::VScrollBar: case Kind::Grid: case Kind::TabStrip:
      return true;
    default:
      return false;
  }
}

void Centre(const Control& c, float& x, float& y) {
  int32_t w, h;
  ClientPixels(c, w, h);
  x = w / 2.0f;
  y = h / 2.0f;
}

// The key that types a character on a US keyboard, with Shift when needed.
void KeyFor(char ch, int16_t& code, int16_t& shift) {
  static constexpr std::string_view kOem = ";=,-./`[\\]'";
  static constexpr std::string_view kOemShifted = ":+<_>?~{|}\"";
  static constexpr int16_t kOemCodes[] = {186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 222};
  static constexpr std::string_view kDigitsShifted = ")!@#$%^&*(";
  shift = 0;
  const auto u = static_cast<unsigned char>(ch);
  if (std::isdigit(u)) { code = static_cast<int16_t>(u); return; }
  if (std::isalpha(u)) { code = static_cast<int16_t>(std::toupper(u)); shift = std::isupper(u) ? kShiftMask : 0; return; }
  if (ch == ' ') { code = vk::kSpace; return; }
  if (auto i = kOem.find(ch); i != std::string_view::npos) { code = kOemCodes[i]; return; }
  if (auto i = kOemShifted.find(ch); i != std::string_view::npos) { code = kOemCodes[i]; shift = kShiftMask; return; }
  if (auto i = kDigitsShifted.find(ch); i != std::string_view::npos) { code = static_cast<int16_t>('0' + i); shift = kShiftMask; return; }
  code = 0;  // a character of the code page without a key of its own
}

}  // namespace

void DropDown(Ui& ui, Control& combo) { UserDropDown(ui, combo); }

void Click(Ui& ui, Control& c) {
  if (TakesFocus(c)) UserFocus(ui, c);
  float x, y;
  Centre(c, x, y);
  UserMouse(ui, c, MouseAction::Down, kLeftButton, 0, x, y);
  UserMouse(ui, c, MouseAction::Up, kLeftButton, 0, x, y);
  UserClick(ui, c);
}

void ClickAt(Ui& ui, Control& c, int16_t button, int16_t shift, float x, float y) {
  if (TakesFocus(c)) UserFocus(ui, c);
  UserMouse(ui, c, MouseAction::Down, button, shift, x, y);
  UserMouse(ui, c, MouseAction::Up, button, shift, x, y);
  if (button == kLeftButton) UserClick(ui, c);
}

void Type(Ui& ui, Control& c, std::string_view text) {
  for (char ch : text) {
    int16_t code, shift;
    KeyFor(ch, code, shift);
    if (code) UserKeyDown(ui, c, code, shift);
    const int16_t ascii = UserKeyPress(ui, c, static_cast<int16_t>(static_cast<unsigned char>(ch)));
    if (ascii) EditChar(ui, c, static_cast<char>(ascii));
    if (code) UserKeyUp(ui, c, code, shift);
  }
}

void PressKey(Ui& ui, Control& c, int16_t keyCode, int16_t shift) {
  const int16_t code = UserKeyDown(ui, c, keyCode, shift);
  int16_t ascii = 0;
  if (code == vk::kReturn) ascii = 13;
  if (code == vk::kTab) ascii = 9;
  if (code == vk::kEscape) ascii = 27;
  if (code == vk::kBack) ascii = 8;
  if (ascii) {
    ascii = UserKeyPress(ui, c, ascii);
    if (ascii == 8) EditChar(ui, c, '\b');
    if (ascii == 13 && c.multiLine) EditChar(ui, c, '\r');
  } else if (code) {
    EditKey(ui, c, code);
  }
  UserKeyUp(ui, c, keyCode, shift);
}

void ClickMenu(Ui& ui, Form& form, std::string_view name, int16_t index) {
  UserMenu(ui, form.Menu(name, index));
}

void ClickButton(Ui& ui, Control& toolbar, int16_t button) {
  float left, width;
  ButtonSpan(toolbar, button, left, width);
  const float x = (left + width / 2) / kTwipsPerPixel, y = toolbar.buttonHeight / 2 / kTwipsPerPixel;
  UserMouse(ui, toolbar, MouseAction::Down, kLeftButton, 0, x, y);
  UserMouse(ui, toolbar, MouseAction::Up, kLeftButton, 0, x, y);
  UserToolButton(ui, toolbar, button);
}

void ChooseItem(Ui& ui, Control& list, int32_t index) {
  UserFocus(ui, list);
  UserSelect(ui, list, index);
}

void ClickCell(Ui& ui, Control& grid, int32_t row, int32_t col) {
  UserFocus(ui, grid);
  UserGridCell(ui, grid, row, col);
}

}  // namespace platform::ui::test
