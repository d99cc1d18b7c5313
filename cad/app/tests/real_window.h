// cad/app/tests: the real-window harness. RealWindow starts Tamsu as the
// user gets it (the Qt window system, offscreen; the program's own designs
// and the installed words, in English or Chinese, on a temporary drive),
// drives it with Qt's own mouse and key events at the widgets' positions,
// and reads back what the user would see: the message field, the windows
// shown and their geometry, controls whose label or picture does not fit,
// and a picture of the drawing area.
//
//   RealWindow w(RealWindow::Chinese);
//   w.ChooseMenu("PatMnu", "SegMnu");          // the model's names find the widgets
//   w.ClickControl("SegFrm", "SingleSgm");
//   EXPECT_EQ(w.MessageField().rfind("1' ", 0), 0u);
//   w.ClickDrawing({100, 80});
//   w.Key(Qt::Key_Escape);
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cad/app/app.h"
#include "cad/app/lay_data.h"
#include "cad/shell/main_window.h"
#include "cad/store/store_debug.h"
#include "cad/store/store_state.h"
#include "platform/ui_codepage.h"
#include "testing/qt_session.h"
#include "testing/temp_drive.h"

namespace tamsu::app::testing {

namespace ui = platform::ui;

// The boxes and file dialogs are answered from the session's queues
// (QtSession: Boxes, AnswerBox, ForgetBoxes, AnswerFileDialog, FileDialogs).
class RealWindow : public protamsu::testing::QtSession {
 public:
  explicit RealWindow(Language language) : RealWindow(language, {}) {}
  // A start on a drive that holds these files (path on the drive, bytes)
  // besides the installed data: a file the user kept from an earlier run.
  RealWindow(Language language, const std::vector<std::pair<std::filesystem::path, std::string>>& kept)
      : QtSession("tamsu_real_window", language) {
    LayDataFiles(PROTAMSU_DATA_DIR);
    for (const auto& [path, bytes] : kept) std::ofstream(Drive() / path, std::ios::binary) << bytes;
    ChooseLanguage();
    closeOtherDialogs_ = true;
    app_ = std::make_unique<TamsuApp>(argc_, argv_);
    StartAnswering();
    started_ = app_->Start();
    Settle();
  }
  ~RealWindow() override {
    StopAnswering();
    app_.reset();
  }

  bool Started() const { return started_; }
  // While held, a box stays up for the case to look at and answer itself.
  void HoldBoxes() { StopAnswering(); }
  void AnswerBoxes() { StartAnswering(); }
  TamsuApp& App() { return *app_; }
  Program& P() { return *app_->program; }
  ui::Form& Main() { return *ui::FindForm(app_->ui, shell::kMainWindow); }
  ui::Form* Form(std::string_view name) { return ui::FindForm(app_->ui, name); }
  QWidget* Widget(ui::Form& f, std::string_view control, int16_t index = -1) {
    ui::Control* c = f.Find(control, index);
    return c ? app_->qt.WidgetOf(*c) : nullptr;
  }
  QWidget* Window(std::string_view form) {
    ui::Form* f = Form(form);
    return f ? app_->qt.WidgetOf(*f) : nullptr;
  }

  // Lets the screen follow the model and the queued events run.
  void Settle() override {
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
      app_->qt.Refresh();
    }
  }

  // ---- The user's input --------------------------------------------------------

  // A top entry of the main window's menu bar that is a command of its own.
  bool ChooseMenu(std::string_view top) {
    Settle();
    QAction* action = app_->qt.ActionOf(Main().Menu(top));
    auto* bar = app_->qt.WidgetOf(Main())->findChild<QMenuBar*>();
    if (!action || !bar) return false;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
    Settle();
    return true;
  }
  // A menu of the main window: a click on the top entry in the menu bar, then
  // on the item in the menu that opens.
  bool ChooseMenu(std::string_view top, std::string_view item) {
    Settle();
    QAction* topAction = app_->qt.ActionOf(Main().Menu(top));
    QAction* itemAction = app_->qt.ActionOf(Main().Menu(item));
    auto* bar = Main().menus.empty() ? nullptr : app_->qt.WidgetOf(Main())->findChild<QMenuBar*>();
    if (!topAction || !itemAction || !bar) return false;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(topAction).center());
    Settle();
    QMenu* menu = topAction->menu();
    if (!menu || !menu->isVisible()) return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(itemAction).center());
    Settle();
    return true;
  }

  using QtSession::Click;
  bool ClickControl(std::string_view form, std::string_view control, int16_t index = -1) {
    ui::Form* f = Form(form);
    QWidget* w = f ? Widget(*f, control, index) : nullptr;
    if (!w || !w->isVisible()) return false;
    Click(w);
    return true;
  }
  // A click in the drawing area, in its pixels; the pointer moves there first.
  void ClickDrawing(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* cad = Widget(Main(), "CadPict");
    QTest::mouseMove(cad, at);
    Settle();
    Click(cad, at, button);
  }
  // A key or a text to whatever holds the focus, the main window when
  // nothing does.
  void Key(Qt::Key key) {
    QTest::keyClick(Focus(), key);
    Settle();
  }
  void Type(std::string_view text) {
    QTest::keyClicks(Focus(), QString::fromUtf8(text.data(), static_cast<int>(text.size())));
    Settle();
  }
  void FocusOn(QWidget* w) {
    w->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
    Settle();
  }
  QWidget* Focus() {
    QWidget* w = QApplication::focusWidget();
    return w ? w : app_->qt.WidgetOf(Main());
  }

  // ---- What the user sees --------------------------------------------------------

  // Panel 1 of OpMess, the message field, as the screen shows it (UTF-8).
  std::string MessageField() { return PanelText("OpMess", 1); }
  // The drop-down prompt list of MessToolbar's first button: the entries it
  // shows when opened.
  std::vector<std::string> PromptList() {
    Settle();
    std::vector<std::string> out;
    QWidget* bar = Widget(Main(), "MessToolbar");
    for (QToolButton* b : bar ? bar->findChildren<QToolButton*>() : QList<QToolButton*>()) {
      if (!b->menu()) continue;
      for (QAction* a : b->menu()->actions())
        if (a->isVisible()) out.push_back(a->text().toStdString());
      break;
    }
    return out;
  }
  // A panel (from 1) of a main-window status bar as the screen shows it.
  std::string PanelText(std::string_view statusBar, int panel) {
    Settle();
    QWidget* bar = Widget(Main(), statusBar);
    const auto labels = bar ? bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly) : QList<QLabel*>();
    if (panel < 1 || panel > labels.size()) return "<no panel " + std::to_string(panel) + ">";
    return labels[panel - 1]->text().trimmed().toStdString();
  }
  // What a text widget shows (UTF-8): a line, a text box, a label.
  static std::string TextShown(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->toPlainText().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
    return "<no text widget>";
  }
  // A text of the model in the user's language as the screen shows it.
  std::string Shown(std::string_view modelText) const { return platform::ui::AnsiToUtf8(modelText, app_->ui.codePage); }

  // The windows on the screen (not the panels standing in the command area).
  struct ShownWindow {
    std::string form, title;
    QRect geometry;
  };
  std::vector<ShownWindow> VisibleWindows() {
    Settle();
    std::vector<ShownWindow> out;
    for (auto& f : app_->ui.forms) {
      QWidget* w = app_->qt.WidgetOf(*f);
      if (w && w->isWindow() && w->isVisible()) out.push_back({f->name, w->windowTitle().toStdString(), w->geometry()});
    }
    return out;
  }
  bool Visible(std::string_view form) {
    Settle();
    QWidget* w = Window(form);
    return w && w->isVisible();
  }

  // Every shown control under `root` whose label is wider or taller than its
  // widget, or whose widget reaches beyond the window: "name 'text' needs
  // W x H, has w x h". Empty when every label and picture is whole.
  std::vector<std::string> CutControls(QWidget* root) {
    Settle();
    std::vector<std::string> cut;
    std::map<const QWidget*, std::string> names;  // the model's name of each widget
    for (auto& f : app_->ui.forms)
      for (auto& c : f->controls)
        if (QWidget* w = app_->qt.WidgetOf(*c))
          names[w] = c->name + (c->index >= 0 ? "(" + std::to_string(c->index) + ")" : "");
    const QRect window = root->window()->rect();
    for (QWidget* w : root->findChildren<QWidget*>()) {
      // A control its collapsed frame hides wholly is not seen at all.
      if (!w->isVisibleTo(root) || w->visibleRegion().isEmpty()) continue;
      QString text;
      int extra = 0;
      if (auto* b = qobject_cast<QCheckBox*>(w)) {
        text = b->text();
        extra = w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
      } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
        text = r->text();
        extra = w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
                w->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
      } else if (auto* p = qobject_cast<QPushButton*>(w)) {
        text = p->text();
        extra = 4;
      } else if (auto* l = qobject_cast<QLabel*>(w)) {
        if (!l->wordWrap() && l->pixmap().isNull()) text = l->text();
      }
      text.remove('&');
      const QRect inWindow(w->mapTo(root->window(), QPoint(0, 0)), w->size());
      const bool outside = qobject_cast<QAbstractButton*>(w) && !window.contains(inWindow);
      const QFontMetrics fm(w->font());
      const int needW = text.trimmed().isEmpty() ? 0 : fm.horizontalAdvance(text) + extra;
      const int needH = text.trimmed().isEmpty() ? 0 : fm.ascent() + fm.descent();
      if (needW > w->width() || needH > w->height() || outside)
        cut.push_back(names[w] + " '" + text.toStdString() + "' needs " +
                      std::to_string(needW) + " x " + std::to_string(needH) + ", has " + std::to_string(w->width()) +
                      " x " + std::to_string(w->height()) + (outside ? ", reaches outside its window" : ""));
    }
    return cut;
  }

  QWidget* MainWindow() { return app_->qt.WidgetOf(Main()); }
  // The message field's text fits it, or its tip shows the whole text.
  bool PromptWhole() {
    Settle();
    QWidget* bar = Widget(Main(), "OpMess");
    const auto labels = bar ? bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly) : QList<QLabel*>();
    return !labels.isEmpty() && protamsu::testing::TextWhole(*labels.front());
  }
  // The widget lies whole in its window and in each of its parents.
  bool Whole(QWidget* w) { return protamsu::testing::WidgetWhole(w); }

  // The drawing area as the screen shows it.
  QImage Drawing() {
    Settle();
    QWidget* cad = Widget(Main(), "CadPict");
    return cad ? cad->grab().toImage() : QImage();
  }

 private:
  int argc_ = 1;
  char name_[6] = "tamsu";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<TamsuApp> app_;
  bool started_ = false;
};

// A line typed, then Enter, to whatever holds the focus after the user's
// last click: the program must see that it reaches the command line.
inline void TypeLine(RealWindow& w, const std::string& text) {
  w.Type(text);
  w.Key(Qt::Key_Return);
}

// Garment > New Piece, "Rectangle": a piece 200 wide and 100 high with its
// corner at 0,0, typed; the rectangle command ended. False when the palette
// or its button is not there.
inline bool RectanglePiece(RealWindow& w) {
  if (!w.ChooseMenu("GarmMnu", "NewMnu") || !w.ClickControl("PieceFrm", "RelXYRect")) return false;
  for (const char* v : {"0,0", "200", "100"}) TypeLine(w, v);
  w.Key(Qt::Key_Escape);
  return true;
}

// Where the drawing area shows a point of the drawing.
inline QPoint Pixel(RealWindow& w, float x, float y) {
  platform::Canvas* c = w.P().drawing.devices.CadPict;
  return QPoint(static_cast<int>(std::lround((x - c->ScaleLeft) * c->Width() / c->ScaleWidth)),
                static_cast<int>(std::lround((y - c->ScaleTop) * c->Height() / c->ScaleHeight)));
}

// A button of a main-window toolbar, clicked where the screen shows it.
inline void ClickToolbarButton(RealWindow& w, const char* toolbar, int16_t button) {
  ui::Control& bar = w.Main().Get(toolbar);
  float left = 0, width = 0;
  ui::ButtonSpan(bar, button, left, width);
  w.Click(w.Widget(w.Main(), toolbar), QPoint(static_cast<int>((left + width / 2) / ui::kTwipsPerPixel),
                                              static_cast<int>(bar.buttonHeight / 2 / ui::kTwipsPerPixel) + 2));
}

// Typed into the keyboard line after the mouse came over the size window's
// grid again, as a user's hand does after a click there; then Enter.
inline void TypeIntoSizeWindow(RealWindow& w, const std::string& text) {
  auto* grid = w.Window("SizeFrm")->findChild<QTableView*>();
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), grid->viewport()->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(grid->viewport(), &move);
  w.Settle();
  w.Type(text);
  w.Key(Qt::Key_Return);
}

// File > Size: each size added by its name ("Add a size"), then the code
// ("Add a code") and its value in each size, typed after a click on the
// size's cell; the window closed. False when the menu item, a button or
// the grid is not there.
inline bool TypeSizeTable(RealWindow& w, const std::vector<std::string>& sizes, const std::string& code,
                          const std::vector<float>& values) {
  if (!w.ChooseMenu("FileMnu", "SizeMnu")) return false;
  for (const std::string& size : sizes) {
    if (!w.ClickControl("SizeFrm", "AddCode")) return false;
    TypeIntoSizeWindow(w, size);
  }
  if (!w.ClickControl("SizeFrm", "AddSize")) return false;
  TypeIntoSizeWindow(w, code);
  auto* grid = w.Window("SizeFrm")->findChild<QTableView*>();
  if (!grid) return false;
  for (size_t row = 1; row <= values.size(); ++row) {
    w.Click(grid->viewport(), grid->visualRect(grid->model()->index(static_cast<int>(row), 1)).center());
    std::ostringstream value;
    value << values[row - 1];
    TypeIntoSizeWindow(w, value.str());
  }
  w.Window("SizeFrm")->close();
  w.Settle();
  return true;
}

// The pieces of the current layer, in layer order.
inline std::vector<int16_t> Pieces(Program& p) {
  std::vector<int16_t> out;
  const auto& l = p.layers;
  const int16_t n = l.CurrentLayer;
  for (int16_t h = l.LayerObjectFirst[n]; h != 0;) {
    if (p.store.ElemType[h] == store::KindPiece) out.push_back(h);
    if (h == l.LayerObjectLast[n]) break;
    h = store::NextObjectHeader(p.store, h);
  }
  return out;
}

// The vertex lines of the store's dump: what was drawn, without the bounds,
// which follow only once a command lets its pattern go.
inline std::string VertexLines(RealWindow& w) {
  std::string out;
  std::istringstream dump(store::DumpStore(w.P()));
  for (std::string line; std::getline(dump, line);)
    if (line.find("vertex ") != std::string::npos) out += line + "\n";
  return out;
}

}  // namespace tamsu::app::testing
