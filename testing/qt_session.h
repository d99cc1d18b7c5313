// testing: what every real-window harness does around its program on the
// Qt window system (offscreen, on a screen of 1920 x 1080 pixels, with no
// printer queue): a temporary drive, the installed data laid on it, the
// language chosen in its Setup.set, the modal boxes and file dialogs
// answered from a queue (an unexpected one is closed and recorded, so it
// shows in Boxes() instead of holding the test), and the user's clicks and
// keys as Qt's own events at the widgets' positions.
//
//   class VudoWindow : public protamsu::testing::QtSession { ... };
//   w.AnswerBox(QMessageBox::Yes);
//   w.Click(widget);
//   w.Key(Qt::Key_Space);
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "testing/temp_drive.h"

namespace protamsu::testing {

// A label's text fits it (wrapped, when it wraps), or its tip shows the
// whole text.
inline bool TextWhole(const QLabel& l) {
  const QString text = l.text().trimmed();
  if (text.isEmpty()) return true;
  const QFontMetrics fm(l.font());
  const int room = l.contentsRect().width() - l.margin() * 2 - l.indent();
  if (l.wordWrap()) {
    const QRect r = fm.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, text);
    if (r.height() <= l.contentsRect().height()) return true;
  } else if (fm.horizontalAdvance(text) <= room) {
    return true;
  }
  return l.toolTip().contains(text);
}

// A widget lies whole inside its window and each of its parents.
inline bool WidgetWhole(QWidget* w) {
  QWidget* top = w->window();
  const QRect r(w->mapTo(top, QPoint(0, 0)), w->size());
  if (!top->rect().contains(r)) return false;
  for (QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
    if (!QRect(p->mapTo(top, QPoint(0, 0)), p->size()).contains(r)) return false;
  return true;
}

// The longest text of a word-file source ("number "text"" lines), as bytes.
inline std::string LongestWordText(const std::filesystem::path& source) {
  std::ifstream in(source, std::ios::binary);
  std::string line, longest;
  while (std::getline(in, line)) {
    const size_t open = line.find('"'), close = line.rfind('"');
    if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) continue;
    if (close - open - 1 > longest.size()) longest = line.substr(open + 1, close - open - 1);
  }
  return longest;
}

// The offscreen screen is the 1920 x 1080 display of a user's desk, its
// file in `folder`; the platform variable goes back as it was at the end.
class DeskScreen {
 public:
  explicit DeskScreen(const std::filesystem::path& folder) {
    const char* platform = getenv("QT_QPA_PLATFORM");
    if (platform) platform_ = platform;
    if (!platform || std::string_view(platform).rfind("offscreen", 0) == 0) {
      // PROTAMSU_DESK_SIZE=WxH: a smaller desk (a laptop's 1024x768).
      int width = 1920, height = 1080;
      if (const char* size = getenv("PROTAMSU_DESK_SIZE")) std::sscanf(size, "%dx%d", &width, &height);
      const std::filesystem::path screen = folder / "offscreen.json";
      std::ofstream(screen) << R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": )" << width
                            << R"(, "height": )" << height << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
      setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen.string()).c_str(), 1);
    }
  }
  ~DeskScreen() {
    if (platform_.empty()) unsetenv("QT_QPA_PLATFORM");
    else setenv("QT_QPA_PLATFORM", platform_.c_str(), 1);
  }
  DeskScreen(const DeskScreen&) = delete;
  DeskScreen& operator=(const DeskScreen&) = delete;

 private:
  std::string platform_;  // QT_QPA_PLATFORM before
};

// The desk has no printer queue: CUPS is asked at a socket of `folder` that
// no server holds, so every run sees the same printers (the PDF file one
// alone) whatever the machine has. The variable goes back at the end.
class NoPrinterQueue {
 public:
  explicit NoPrinterQueue(const std::filesystem::path& folder) {
    if (const char* server = getenv("CUPS_SERVER")) server_ = server, had_ = true;
    setenv("CUPS_SERVER", (folder / "no-cups.sock").c_str(), 1);
  }
  ~NoPrinterQueue() {
    if (had_) setenv("CUPS_SERVER", server_.c_str(), 1);
    else unsetenv("CUPS_SERVER");
  }
  NoPrinterQueue(const NoPrinterQueue&) = delete;
  NoPrinterQueue& operator=(const NoPrinterQueue&) = delete;

 private:
  std::string server_;
  bool had_ = false;
};

class QtSession {
 public:
  enum Language { English, Chinese };

  QtSession(std::string_view tag, Language language)
      : temp_(tag), desk_(temp_.Root()), printers_(temp_.Root()), language_(language) {}
  virtual ~QtSession() {
    delete answerer_;
    if (Answering() == this) Answering() = previous_;
  }
  QtSession(const QtSession&) = delete;
  QtSession& operator=(const QtSession&) = delete;

  Language language() const { return language_; }
  const std::filesystem::path& Drive() const { return temp_.Root(); }
  const TempDrive& Temp() const { return temp_; }

  // The texts of the boxes shown so far. Each takes the next answer queued
  // by AnswerBox, or is closed unanswered.
  const std::vector<std::string>& Boxes() const { return boxes_; }
  const std::vector<std::string>& BoxTitles() const { return boxTitles_; }  // one a box, as Boxes
  const std::vector<std::vector<std::string>>& BoxButtons() const { return boxButtons_; }  // their texts, as Boxes
  void AnswerBox(QMessageBox::StandardButton answer) { boxAnswers_.push_back(answer); }
  void ForgetBoxes() { boxes_.clear(), boxTitles_.clear(), boxButtons_.clear(); }
  // Drops the answers no box took (a question the program did not ask).
  void ForgetAnswers() { boxAnswers_.clear(); }
  // The next file dialog chooses this file of the drive (a path from the
  // drive's root); without one it is cancelled.
  void AnswerFileDialog(const std::string& drivePath) { fileAnswers_.push_back(drivePath); }
  struct SeenDialog {
    std::string title, folder;  // folder: the host folder it opened in
    QStringList filters;
    std::string proposed;  // the name its name box showed when it opened
  };
  const std::vector<SeenDialog>& FileDialogs() const { return fileDialogs_; }

  // Lets the screen follow the model and the queued events run.
  virtual void Settle() = 0;

  // A click at a widget's position (its middle unless given); the event
  // goes to the widget under the point, as the window system's would.
  void Click(QWidget* w, QPoint at = {-1, -1}, Qt::MouseButton button = Qt::LeftButton) {
    if (!w) return;
    if (at == QPoint(-1, -1)) at = w->rect().center();
    if (QWidget* under = w->childAt(at)) {
      at = under->mapFrom(w, at);
      w = under;
    }
    // The offscreen system hands a pointer move to the first window that
    // holds the point, not the uppermost: over a tool window lying on
    // another window, the move goes to the widget, as a display's would.
    const QPoint global = w->mapToGlobal(at);
    QWindow* first = nullptr;
    for (QWindow* t : QGuiApplication::topLevelWindows())
      if (!first && t->type() != Qt::Desktop && t->isExposed() && t->geometry().contains(global)) first = t;
    if (!first || first == w->window()->windowHandle()) {
      QTest::mouseMove(w, at);
    } else {
      QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(global), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(w, &move);
    }
    QTest::mouseClick(w, button, {}, at);
    Settle();
  }
  // A key or a text to whatever holds the focus.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(Focus(), key, modifiers);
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
    return w ? w : QApplication::activeWindow();
  }

 protected:
  bool closeOtherDialogs_ = false;  // set by a harness whose cases answer no other dialog
  // Before the program starts: the installed data is on the drive.
  // The word files follow the setup's language switch, the first number of
  // Setup.set's ninth line (1 English, 0 Chinese).
  void ChooseLanguage() {
    if (language_ != Chinese) return;
    const std::filesystem::path setup = temp_.Root() / "ProTamsu/DazEdev/Setup/Setup.set";
    std::ifstream in(setup, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    size_t at = 0;
    for (int line = 1; line < 9 && at != std::string::npos; ++line) at = text.find('\n', at) + 1;
    if (at != std::string::npos && at < text.size() && text[at] == '1') text[at] = '0';
    temp_.Put("ProTamsu/DazEdev/Setup/Setup.set", text);
  }
  // After the application is made: boxes are answered from the queues.
  // With two sessions in one test (a second start of the program), only the
  // one started last answers: the other's timer would take its dialogs.
  void StartAnswering() {
    previous_ = Answering();
    Answering() = this;
    answerer_ = new QTimer;
    QObject::connect(answerer_, &QTimer::timeout, [this] { AnswerModal(); });
    answerer_->start(20);
  }
  // Before the application goes.
  void StopAnswering() {
    delete answerer_;
    answerer_ = nullptr;
    if (Answering() == this) Answering() = previous_;
  }

 private:
  static QtSession*& Answering() {
    static QtSession* session = nullptr;
    return session;
  }
  void AnswerModal() {
    if (Answering() != this) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      boxes_.push_back(box->text().toStdString());
      boxTitles_.push_back(box->windowTitle().toStdString());
      std::vector<std::string> texts;
      for (QAbstractButton* button : box->buttons()) texts.push_back(button->text().toStdString());
      boxButtons_.push_back(std::move(texts));
      QAbstractButton* b = boxAnswers_.empty() ? nullptr : box->button(boxAnswers_.front());
      if (!boxAnswers_.empty()) boxAnswers_.erase(boxAnswers_.begin());
      if (b) b->click();
      else box->reject();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      // Answered on the tick after it is first seen, once it has read its folder.
      if (dialog != seenDialog_) {
        seenDialog_ = dialog;
        auto* shown = dialog->findChild<QLineEdit*>("fileNameEdit");
        fileDialogs_.push_back({dialog->windowTitle().toStdString(), dialog->directory().absolutePath().toStdString(),
                                dialog->nameFilters(), shown ? shown->text().toStdString() : std::string()});
        return;
      }
      seenDialog_ = nullptr;
      if (fileAnswers_.empty()) return dialog->reject();
      const std::filesystem::path file = temp_.Root() / fileAnswers_.front();
      fileAnswers_.erase(fileAnswers_.begin());
      std::filesystem::create_directories(file.parent_path());
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      if (!name) return dialog->reject();
      name->setText(QString::fromStdString(file.string()));  // a whole path typed into the name box
      QTest::keyClick(name, Qt::Key_Return);
    } else if (auto* other = qobject_cast<QDialog*>(modal); other && closeOtherDialogs_) {
      // Any other dialog (a font choice) is told and closed, so a button
      // that opens one where it should not fails its case instead of hanging it.
      boxes_.push_back("dialog " + other->windowTitle().toStdString());
      boxTitles_.push_back(other->windowTitle().toStdString());
      boxButtons_.emplace_back();
      other->reject();
    }
  }

  TempDrive temp_;
  DeskScreen desk_;  // after the drive that holds its file, gone before it
  NoPrinterQueue printers_;
  Language language_;
  QTimer* answerer_ = nullptr;  // made after the application, gone before it
  QtSession* previous_ = nullptr;  // the session that answered before this one
  std::vector<std::string> boxes_, boxTitles_;
  std::vector<std::vector<std::string>> boxButtons_;
  std::vector<QMessageBox::StandardButton> boxAnswers_;
  std::vector<std::string> fileAnswers_;
  std::vector<SeenDialog> fileDialogs_;
  QFileDialog* seenDialog_ = nullptr;
};

}  // namespace protamsu::testing
