// platform/ui_test_backend: a window system without a display, for tests.
// Tests act as the user through the helpers below (they go through the same
// User* entry points as the Qt backend) and read the model's fields. Every
// box the program shows must have been scripted, in order: a message box,
// input box, file or colour dialog or modal form that the script does not
// expect fails the test (UnexpectedBox is thrown and recorded in failures).
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui_dialogs.h"
#include "platform/ui_model.h"

namespace platform::ui::test {

struct UnexpectedBox : std::logic_error {
  using std::logic_error::logic_error;
};

class TestWindows : public Backend, public Dialogs {
 public:
  // ---- The script, consumed in order ----
  // The next message box is answered `answer`; its text must contain `textPart`.
  void ExpectMessage(int16_t answer, std::string textPart = "");
  // The next input box is answered `reply` ("" is Cancel); its prompt must contain `promptPart`.
  void ExpectInput(std::string reply, std::string promptPart = "");
  // The next file dialog chooses `windowsPath`, or is cancelled.
  void ExpectFile(std::string windowsPath, int32_t filterIndex = 0);
  void ExpectFileCancel();
  // The next colour dialog chooses `colour`, or is cancelled (nullopt).
  void ExpectColour(std::optional<int32_t> colour);
  // The next modal form must be `formName`; `user` acts on it and must close it.
  void ExpectModal(std::string formName, std::function<void(Form&)> user);
  // `user` runs inside the next DoEvents, as input that arrives meanwhile.
  void DuringDoEvents(std::function<void()> user);
  // Scripted boxes not shown yet.
  size_t Unanswered() const { return script_.size(); }

  // ---- What was shown ----
  struct Shown {
    std::string kind{};      // "message", "input", "file", "colour", "modal"
    std::string text{};      // prompt, or the form's name
    std::string title{};
    int32_t style = 0;       // message boxes
    std::string defaultText{};  // input boxes
    float x = 0, y = 0;      // input boxes, twips
    FileDialogRequest file{};  // file dialogs
  };
  std::vector<Shown> log;
  std::vector<std::string> failures;  // script errors and unexpected boxes

  // ---- The simulated screen ----
  int32_t screenWidth = 1280, screenHeight = 1024;  // pixels
  double pixelWidthMm = 0.25;                          // a 96 dpi-like screen
  FrameMetrics window{4, 22, 20};    // border, caption, menu bar of a window
  int32_t toolCaption = 16;          // caption of a tool window

  // ---- Backend and Dialogs ----
  void Show(Form& form, bool modal) override;
  void Hide(Form&) override {}
  void Destroy(Form&) override {}
  void PumpEvents() override;
  void Refresh() override { ++refreshes; }
  int refreshes = 0;  // the screen was made to show the model this often
  FrameMetrics Frame(const Form& form) override;
  void ScreenSize(int32_t& widthPx, int32_t& heightPx) override;
  double PixelWidthMm() override { return pixelWidthMm; }
  void Quit(int) override { ++quits; }
  // A critical message box, scripted as any other.
  void ShowUncaught(std::string_view description) override;
  int quits = 0;  // the message loop was ended this often
  int16_t MessageBox(std::string_view prompt, int32_t style, std::string_view title) override;
  std::string InputBox(std::string_view prompt, std::string_view title, std::string_view defaultText,
                       float xTwips, float yTwips) override;
  FileDialogResult FileDialog(const FileDialogRequest& request) override;
  bool ChooseColour(int32_t& colour) override;

 private:
  struct Step {
    std::string kind{};
    int16_t answer = 0;
    std::string text{};      // reply, file name, form name
    std::string part{};      // expected part of the prompt
    bool cancel = false;
    int32_t number = 0;      // colour, filter index
    std::function<void(Form&)> user{};
  };
  Step Next(std::string_view kind, std::string_view shown);
  [[noreturn]] void Fail(std::string what);

  std::deque<Step> script_;
  std::deque<std::function<void()>> duringDoEvents_;
};

// A model on a test window system, ready for a test.
struct TestUi {
  TestWindows windows;
  Ui ui{windows};
};

// ---- The user's actions ----
// Clicks a control with the left button: the focus moves to it (when it takes
// the focus), then MouseDown, MouseUp and Click.
void Click(Ui& ui, Control& c);
// Clicks at pixel (x, y) of a control with `button`: MouseDown, MouseUp, and
// Click for the left button.
void ClickAt(Ui& ui, Control& c, int16_t button, int16_t shift, float x, float y);
// Types text into a control that has the focus, key by key: KeyDown, KeyPress,
// the text box's edit (Change), KeyUp.
void Type(Ui& ui, Control& c, std::string_view text);
// Presses one key: KeyDown, KeyPress for Enter, Tab, Escape and Backspace,
// the text box's own action unless KeyDown replaced the code, KeyUp.
void PressKey(Ui& ui, Control& c, int16_t keyCode, int16_t shift = 0);
void ClickMenu(Ui& ui, Form& form, std::string_view name, int16_t index = -1);
// A toolbar button: MouseDown and MouseUp over it, then ButtonClick.
void ClickButton(Ui& ui, Control& toolbar, int16_t button);
void ChooseItem(Ui& ui, Control& list, int32_t index);
// Opens a combo box's list (DropDown), as a click on its arrow does.
void DropDown(Ui& ui, Control& combo);
void ClickCell(Ui& ui, Control& grid, int32_t row, int32_t col);

}  // namespace platform::ui::test
