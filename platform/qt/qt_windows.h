// platform/qt: the real window system. QtWindows shows the window model with
// Qt 6 Widgets, one widget kind per control kind, so a new form needs no Qt
// code; it feeds the user's input back through the model's User* entry
// points and asks the user the modal boxes. Texts are converted between the
// model's ANSI code page and UTF-8 here and nowhere else.
//
//   QtWindows qt(argc, argv);      // makes the QApplication when there is none
//   platform::ui::Ui ui(qt);
//   qt.Attach(ui);
//   ... Register, Load, Show ...
//   return qt.Exec();              // the message loop
//
// The screen follows the model whenever the loop is idle, at DoEvents and at
// Refresh, so handlers only write fields.
#pragma once

#include <memory>
#include <string>

#include "platform/ui_dialogs.h"
#include "platform/ui_model.h"

class QAction;
class QImage;
class QWidget;

namespace platform::qt {

class QtWindows : public ui::Backend, public ui::Dialogs {
 public:
  QtWindows(int& argc, char** argv);
  ~QtWindows() override;
  QtWindows(const QtWindows&) = delete;
  QtWindows& operator=(const QtWindows&) = delete;

  void Attach(ui::Ui& ui);
  // Runs the message loop until Quit; returns its exit code.
  int Exec();
  void Quit(int code = 0) override;
  // The program's title, shown on message boxes without a title of their own.
  std::string title = "ProTamsu";

  // The widget that shows a control or a form (after a Refresh), for tests.
  QWidget* WidgetOf(const ui::Control& control) const;
  QWidget* WidgetOf(const ui::Form& form) const;
  // The widget that holds the form's own controls: its client area.
  QWidget* ClientOf(const ui::Form& form) const;
  // The action that shows a menu item of a loaded form (after a Refresh).
  QAction* ActionOf(const ui::MenuItem& item) const;
  // A picture of the form as it is on the screen now.
  QImage Grab(ui::Form& form);

  // How often the window system's bell was rung since the program started
  // (platform::Beep rings it while a QtWindows runs), for tests.
  static int64_t WindowBellCount();

  // ---- Backend ----
  void Show(ui::Form& form, bool modal) override;
  void Hide(ui::Form& form) override;
  void Destroy(ui::Form& form) override;
  void PumpEvents() override;
  void Refresh() override;
  ui::FrameMetrics Frame(const ui::Form& form) override;
  float ShownWidth(const ui::Form& form) override;
  void ScreenSize(int32_t& widthPx, int32_t& heightPx) override;
  double PixelWidthMm() override;
  void ShowUncaught(std::string_view description) override;  // a critical box

  // ---- Dialogs ----
  int16_t MessageBox(std::string_view prompt, int32_t style, std::string_view title) override;
  std::string InputBox(std::string_view prompt, std::string_view title, std::string_view defaultText,
                       float xTwips, float yTwips) override;
  ui::FileDialogResult FileDialog(const ui::FileDialogRequest& request) override;
  bool ChooseColour(int32_t& colour) override;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// The Windows virtual-key code of a Qt key (0 for keys without one).
int16_t VirtualKeyOf(int qtKey, bool keypad);

}  // namespace platform::qt
