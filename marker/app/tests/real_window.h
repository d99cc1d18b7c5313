// marker/app/tests: the real-window harness of Vudo. VudoWindow starts Vudo
// as the user gets it (the Qt window system, offscreen; the program's own
// designs and the installed words, in English or Chinese, on a temporary
// drive), drives it with Qt's own mouse and key events at the widgets'
// positions, and reads back what the user would see: the message field, the
// windows shown, and the pictures.
//
//   VudoWindow w(VudoWindow::Chinese);
//   w.ChooseMenu("FileMnu", "GarFileMnu");
//   EXPECT_TRUE(w.PromptWhole());
//   w.Key(Qt::Key_Space);
#pragma once

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cad/app/lay_data.h"
#include "marker/app/app.h"
#include "marker/shell/main_window.h"
#include "platform/qt/form_check.h"
#include "platform/ui_codepage.h"
#include "testing/qt_session.h"

namespace marker::app::testing {

namespace ui = platform::ui;

class VudoWindow : public protamsu::testing::QtSession {
 public:
  explicit VudoWindow(Language language) : QtSession("vudo_real_window", language) {
    tamsu::app::LayDataFiles(PROTAMSU_DATA_DIR);
    ChooseLanguage();
    app_ = std::make_unique<VudoApp>(argc_, argv_);
    StartAnswering();
    started_ = app_->Start();
    Settle();
  }
  ~VudoWindow() override {
    StopAnswering();
    app_.reset();
  }

  bool Started() const { return started_; }
  VudoApp& App() { return *app_; }
  Program& P() { return *app_->program; }
  ui::Ui& Ui() { return app_->ui; }
  ui::Form& Main() { return *ui::FindForm(app_->ui, shell::kMarkerWindow); }
  ui::Form* Form(std::string_view name) { return ui::FindForm(app_->ui, name); }
  QWidget* Widget(ui::Form& f, std::string_view control, int16_t index = -1) {
    ui::Control* c = f.Find(control, index);
    return c ? app_->qt.WidgetOf(*c) : nullptr;
  }
  QWidget* Window(std::string_view form) {
    ui::Form* f = Form(form);
    return f ? app_->qt.WidgetOf(*f) : nullptr;
  }
  QWidget* MainWindow() { return app_->qt.WidgetOf(Main()); }

  void Settle() override {
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
      app_->qt.Refresh();
    }
  }

  // ---- The user's input --------------------------------------------------------

  // A menu of the main window: a click on the top entry, then on the item.
  bool ChooseMenu(std::string_view top, std::string_view item = {}) {
    Settle();
    auto* bar = MainWindow()->findChild<QMenuBar*>();
    QAction* topAction = app_->qt.ActionOf(Main().Menu(top));
    if (!bar || !topAction) return false;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(topAction).center());
    Settle();
    if (item.empty()) return true;
    QAction* itemAction = app_->qt.ActionOf(Main().Menu(item));
    QMenu* menu = topAction->menu();
    if (!itemAction || !menu || !menu->isVisible()) return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(itemAction).center());
    Settle();
    return true;
  }
  bool ClickControl(std::string_view form, std::string_view control, int16_t index = -1) {
    ui::Form* f = Form(form);
    QWidget* w = f ? Widget(*f, control, index) : nullptr;
    if (!w || !w->isVisible()) return false;
    Click(w);
    return true;
  }
  // A button (from 1) of a main-window toolbar, clicked where the screen
  // shows it; false when the screen does not show it whole, or when another
  // widget lies over its middle, where the user clicks.
  bool ClickToolButton(std::string_view toolbar, int16_t button) {
    Settle();
    QWidget* bar = Widget(Main(), toolbar);
    if (!bar) return false;
    for (QToolButton* b : bar->findChildren<QToolButton*>())
      if (b->property("protamsuButton").toInt() == button) {
        if (!b->isVisibleTo(MainWindow()) || !Whole(b) || !Uppermost(b)) return false;
        Click(b);
        return true;
      }
    return false;
  }
  // The widget the window shows at w's middle is w (or one of its own).
  bool Uppermost(QWidget* w) {
    QWidget* top = w->window();
    QWidget* under = top->childAt(w->mapTo(top, w->rect().center()));
    return under && (under == w || w->isAncestorOf(under));
  }
  // A click in the fabric view, in its pixels; the pointer moves there first.
  void ClickFabric(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* fabric = Widget(Main(), "FabricPict");
    QTest::mouseMove(fabric, at);
    Settle();
    Click(fabric, at, button);
  }
  // Where the fabric view shows the marker's point (x, y), in its pixels.
  QPoint FabricPixel(float x, float y) {
    Settle();
    const ui::Control& c = Main().Get("FabricPict");
    int32_t w = 0, h = 0;
    ui::ClientPixels(c, w, h);
    const int border = c.borderStyle != 0 ? 2 : 0;
    return QPoint(static_cast<int>(std::lround((x - c.scale.left) * static_cast<float>(w) / c.scale.width)) + border,
                  static_cast<int>(std::lround((y - c.scale.top) * static_cast<float>(h) / c.scale.height)) + border);
  }
  void MoveOverFabric(QPoint at) {
    QTest::mouseMove(Widget(Main(), "FabricPict"), at);
    Settle();
  }
  // A key pressed with the pointer over the fabric view, which holds the focus.
  void KeyOnFabric(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* fabric = Widget(Main(), "FabricPict");
    if (QApplication::focusWidget() != fabric) FocusOn(fabric);
    Key(key, modifiers);
  }
  // An entry of a window's drop-down list, chosen as the user does: a click
  // opens the list, the arrow keys walk to the entry and Return takes it (a
  // click on the entry would be refused as the second half of a double
  // click for a while after the list opens). False when the list does not
  // offer it or the choice did not take.
  bool ChooseEntry(std::string_view form, std::string_view combo, const QString& entry) {
    ui::Form* f = Form(form);
    auto* box = f ? qobject_cast<QComboBox*>(Widget(*f, combo)) : nullptr;
    if (!box || !box->isVisible() || !Whole(box)) return false;
    const int i = box->findText(entry);
    if (i < 0) return false;
    Click(box);
    QAbstractItemView* list = box->view();
    if (!list->isVisible()) return false;
    for (int guard = box->count(); list->currentIndex().row() != i && guard > 0; --guard)
      QTest::keyClick(list, list->currentIndex().row() < i ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    Settle();
    return box->currentIndex() == i && !list->isVisible();
  }
  // The piece picture `s` (from 1) of the stock panel, clicked.
  bool ClickStock(int16_t s) {
    QWidget* w = Widget(Main(), "ArrP", s);
    if (!w || !w->isVisible() || !Whole(w)) return false;
    Click(w);
    return true;
  }

  // ---- What the user sees --------------------------------------------------------

  // The message field (panel 1 of OpMess) as the screen shows it (UTF-8).
  std::string MessageField() {
    QLabel* l = MessageLabel();
    return l ? l->text().trimmed().toStdString() : "<no message field>";
  }
  // The message field's text fits it, or its tip shows the whole text.
  bool PromptWhole() {
    QLabel* l = MessageLabel();
    return l && protamsu::testing::TextWhole(*l);
  }
  // A widget lies whole inside its window's visible part.
  bool Whole(QWidget* w) { return protamsu::testing::WidgetWhole(w); }
  // Every control of every window shown lies whole in its window, clear of
  // the others, its text whole; one line a fault.
  std::vector<std::string> WindowFaults() {
    Settle();
    std::vector<std::string> faults;
    for (const auto& f : app_->ui.forms) {
      if (!f || !f->visible) continue;
      for (const std::string& fault : platform::qt::FormFaults(app_->qt, *f)) faults.push_back(f->name + ": " + fault);
    }
    return faults;
  }
  bool Visible(std::string_view form) {
    Settle();
    QWidget* w = Window(form);
    return w && w->isVisible();
  }
  // A picture of the main window, or of a control, as the screen shows it.
  QImage Picture(std::string_view control) {
    Settle();
    QWidget* w = Widget(Main(), control);
    return w ? w->grab().toImage() : QImage();
  }
  std::string Shown(std::string_view modelText) const { return platform::ui::AnsiToUtf8(modelText, app_->ui.codePage); }

 private:
  QLabel* MessageLabel() {
    Settle();
    QWidget* bar = Widget(Main(), "OpMess");
    const auto labels = bar ? bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly) : QList<QLabel*>();
    return labels.isEmpty() ? nullptr : labels.front();
  }

  int argc_ = 1;
  char name_[5] = "vudo";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<VudoApp> app_;
  bool started_ = false;
};

}  // namespace marker::app::testing
