// platform/qt: the window model on Qt 6 Widgets.
//
// Every loaded form has a FormView (its window, menu bar and client area) and
// every control a ControlView (its widget and what was last put on it).
// Refresh walks the model and changes only what differs from that record, so
// it is cheap enough to run after every event. Widgets report the user's
// input through one event filter and a few signals; each report finds its
// control again by id, so input that arrives for a control unloaded
// meanwhile is dropped.
#include "platform/qt/qt_windows.h"
#include "platform/qt/window_place.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <clocale>
#include <functional>
#include <QEventLoop>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QWindow>
#include <qdrawutil.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "platform/bell.h"
#include "platform/paths.h"
#include "platform/ui_codepage.h"

namespace platform::qt {

using namespace platform::ui;

namespace {

const char* const kIdProperty = "protamsuControl";
const char* const kButtonProperty = "protamsuButton";
const char* const kPanelProperty = "protamsuPanel";

int Px(float twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

QColor VbColour(int32_t c, const QColor& fallback) {
  if (c < 0) return fallback;  // system colours and "default"
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

int32_t FromQColour(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// The font a control's model names: the interface font, its family and size
// where the model sets them.
QFont ModelFont(const QString& family, float size) {
  QFont font = QApplication::font();
  if (!family.isEmpty()) font.setFamily(family);
  if (size > 0) font.setPointSizeF(size);
  return font;
}

// The designs were laid out for a narrower interface font than this
// platform's: a caption wider or taller than its control is drawn in a smaller font,
// down to 8 pixels, so that the user reads it whole; one that fits keeps the
// model's font.
void FitCaption(Kind kind, QWidget* w, QString text, QFont font) {
  int extra = 0;
  switch (kind) {
    case Kind::CheckBox:
      extra = w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
              w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
      break;
    case Kind::OptionButton:
      extra = w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
              w->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
      break;
    case Kind::CommandButton:
      if (!static_cast<QPushButton*>(w)->icon().isNull()) return;
      extra = std::max(4, w->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w));
      break;
    case Kind::Label:
      if (!static_cast<QLabel*>(w)->pixmap().isNull()) return;
      break;
    case Kind::Frame: extra = 16; break;  // the title stands in from the frame's corner
    default: return;
  }
  text.replace("&&", "\x01").remove('&').replace("\x01", "&");
  int px = QFontInfo(font).pixelSize();
  const int room = w->width() - extra;
  const bool wraps = kind == Kind::Label && static_cast<QLabel*>(w)->wordWrap();
  const auto cut = [&] {
    const QFontMetrics fm(font);
    if (fm.size(0, text).width() <= room) return !text.contains('\n') && fm.ascent() + fm.descent() > w->height();
    if (!wraps) return true;
    // A label breaks its text into lines: they must fit its height, and no
    // word may be wider than the label (Chinese breaks between characters).
    const QRect lines = fm.boundingRect(QRect(0, 0, std::max(1, room), 100000), Qt::TextWordWrap, text);
    if (lines.height() > w->height()) return true;
    for (const QString& word : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
      if (word.toUtf8().size() == word.size() && fm.horizontalAdvance(word) > room) return true;
    return false;
  };
  while (px > 8 && !text.trimmed().isEmpty() && cut()) font.setPixelSize(--px);
  if (font != w->font()) w->setFont(font);
}

WindowState StateOf(Qt::WindowStates s) {
  return s & Qt::WindowMinimized ? WindowState::Minimized
         : s & Qt::WindowMaximized ? WindowState::Maximized
                                   : WindowState::Normal;
}

int16_t ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return kLeftButton;
    case Qt::RightButton: return kRightButton;
    case Qt::MiddleButton: return kMiddleButton;
    default: return 0;
  }
}

int16_t ButtonsOf(Qt::MouseButtons b) {
  return static_cast<int16_t>((b & Qt::LeftButton ? kLeftButton : 0) | (b & Qt::RightButton ? kRightButton : 0) |
                              (b & Qt::MiddleButton ? kMiddleButton : 0));
}

// Whether a key at this widget came up from a focused child of it.
bool ChildHasFocus(const QWidget* w) {
  const QWidget* f = QApplication::focusWidget();
  return f && f != w && w->isAncestorOf(f) && f->focusProxy() != w;
}

int16_t ShiftOf(Qt::KeyboardModifiers m) {
  return static_cast<int16_t>((m & Qt::ShiftModifier ? kShiftMask : 0) | (m & Qt::ControlModifier ? kCtrlMask : 0) |
                              (m & Qt::AltModifier ? kAltMask : 0));
}

// Check and option boxes take a click anywhere on their rectangle, as the
// designs' boxes do; Qt's own take it only on the mark and the text, so a
// click on the blank end of a box with a short caption did nothing.
class WholeCheckBox final : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};
class WholeRadioButton final : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// A combo box that tells when its list is about to drop down (the list's
// help in help mode is shown then), before the list opens.
class DropDownComboBox final : public QComboBox {
 public:
  DropDownComboBox(QWidget* parent, std::function<void()> dropping) : QComboBox(parent), dropping_(std::move(dropping)) {
    // A long list opens as a scrolled list of some rows, not as a menu
    // over the whole screen height (the style's popup ignores the bound).
    setStyleSheet("QComboBox { combobox-popup: 0; }");
    setMaxVisibleItems(kListRows);
  }
  static constexpr int kListRows = 16;
  void showPopup() override {
    if (dropping_) dropping_();
    QComboBox::showPopup();
  }

 private:
  std::function<void()> dropping_;
};

// The picture of a paint: the canvas raster or a picture file, on the back colour.
class PictureWidget : public QWidget {
 public:
  using QWidget::QWidget;
  const RasterView* raster = nullptr;
  QPixmap picture;
  QColor back{Qt::white};
  int border = 0;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter p(this);
    // Only the parts asked for: a preview's move repaints the few pixels it
    // changed, not the whole drawing area.
    if (raster && raster->pixels && raster->width > 0 && raster->height > 0) {
      const QImage image(reinterpret_cast<const uchar*>(raster->pixels), raster->width, raster->height,
                         static_cast<qsizetype>(raster->stride) * 4, QImage::Format_RGB32);
      const QRegion& region = event->region();
      for (const QRect& part : region) {
        // Each part clipped to itself: a blit of a plain rectangle, not the
        // spans of the whole region's clip, which the painter hands out to
        // threads scan line by scan line.
        if (region.rectCount() > 1) p.setClipRect(part);
        const QRect source = part.translated(-border, -border).intersected(image.rect());
        if (source != part.translated(-border, -border)) p.fillRect(part, back);  // the border or past the raster
        if (!source.isEmpty()) p.drawImage(source.topLeft() + QPoint(border, border), image, source);
      }
      p.setClipping(false);  // the border below is drawn within the region as a whole
    } else {
      p.fillRect(event->rect(), back);
      if (!picture.isNull()) p.drawPixmap(border, border, picture);
    }
    if (border) qDrawShadePanel(&p, rect(), palette(), true, border);
  }
};

// Bars of buttons and of panels: their children are placed by the model.
class BarWidget : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(palette().light().color());
    p.drawLine(0, 0, width(), 0);
    p.setPen(palette().mid().color());
    p.drawLine(0, height() - 1, width(), height() - 1);
  }
};

}  // namespace

// ---- Views --------------------------------------------------------------------

class GridModel;
class FormWindow;

struct ControlView {
  uint64_t id = 0, formId = 0;
  Kind kind{};
  QWidget* w = nullptr;       // null for timers
  QTimer* timer = nullptr;
  GridModel* grid = nullptr;
  std::vector<QToolButton*> toolButtons;
  QToolButton* more = nullptr;  // a toolbar's button for the buttons beyond its width
  std::vector<QLabel*> panelLabels;
  bool first = true;          // nothing applied yet
  uint64_t pass = 0;          // the last refresh that found its control
  // What the widget shows now.
  QRect geometry;
  bool visible = false, enabled = true;
  std::string caption, text, toolTip, picture, mouseIcon, fontName;
  float fontSize = 0;
  int32_t backColor = -2, foreColor = -2;
  int16_t alignment = -1, borderStyle = -1, comboStyle = -1;
  int32_t value = 0, min = 0, max = 0, smallChange = 0, largeChange = 0, listIndex = -2, maxLength = -1;
  int32_t selStart = -1, selLength = -1;
  bool locked = false;
  std::vector<std::string> items;
  const RasterView* raster = nullptr;
  uint64_t rasterRevision = 0;
  std::vector<ToolButton> buttons;
  std::vector<std::string> imageList;
  float buttonWidth = 0, buttonHeight = 0;
  std::vector<StatusPanel> panels;
  std::vector<Tab> tabs;
  int16_t selectedTab = 0;
  uint64_t gridRevision = ~0ull;
  int32_t gridRows = -1, gridCols = -1, gridRow = -1, gridCol = -1;
  std::vector<float> colWidth;
  int32_t interval = -1;
};

struct FormView {
  uint64_t id = 0;
  FormWindow* window = nullptr;
  QMenuBar* menuBar = nullptr;
  QWidget* client = nullptr;
  QEventLoop* modalLoop = nullptr;
  bool first = true;
  QWidget* parent = nullptr;
  Qt::WindowFlags flags{};
  bool modal = false;
  std::string caption, icon;
  QRect geometry;
  WindowState state = WindowState::Normal;
  int32_t backColor = -2;
  std::vector<uint64_t> menuIds;  // the menu structure the bar was built from
  std::vector<std::pair<uint64_t, QAction*>> actions;
  std::vector<uint64_t> order;    // stacking of the client's children
  FrameMetrics frame;             // the frame the model last laid the client out for
  // Shortly after a show, while the window manager places the window: its
  // moves then are not the user's.
  bool placing = false;
  QElapsedTimer shown;
  QMargins margins;  // the frame the window system last gave the window
  bool settling = false;  // a put-back waits for the window system's reports to settle
  bool cut = false;       // the screen's room took from the model's size: the model is told
};

struct QtWindows::Impl : QObject {
  QtWindows& self;
  std::unique_ptr<QApplication> app;
  Ui* ui = nullptr;
  bool applying = false;      // the widgets are being set from the model
  bool syncQueued = false;
  std::unordered_map<uint64_t, std::unique_ptr<FormView>> forms;
  std::unordered_map<uint64_t, std::unique_ptr<ControlView>> controls;
  std::unordered_map<std::string, QPixmap> pixmaps;
  Control* shownFocus = nullptr;
  uint64_t shownFocusId = 0;
  QPointer<QWidget> lastActive;  // the window of ours last seen active
  bool hadActive = false;
  int menuHeight = 0;
  uint64_t pass = 0;          // refreshes so far
  // Qt's own words (the file dialogs' "Look in", "Cancel") in the language
  // of the program's words: the Traditional Chinese set under code page 950.
  std::unique_ptr<QTranslator> qtWords;
  int32_t qtWordsPage = -1;
  // Just after a box or dialog of ours: the windows the program shows again
  // (the pop-ups it hid around the box) are not activated, so that the keys
  // stay with the window that had them before the box.
  bool quietShows = false;
  QPointer<QWidget> keysWindow, keysWidget;  // where the keys go back to then
  // A window manager has framed a window of ours: every window with a
  // border gets a frame, and one that reports none yet is still being framed.
  bool framesSeen = false;
  bool FramesComing(const Form& f) const { return framesSeen && f.borderStyle != BorderStyle::None; }

  explicit Impl(QtWindows& s) : self(s) {}
  ~Impl() override {
    if (qtWords) QCoreApplication::removeTranslator(qtWords.get());
  }

  // The window and the widget that had the keys before a box have them
  // again (after a window shown since: a window system may activate it).
  void GiveKeysBack() {
    if (keysWindow && keysWindow->isVisible()) keysWindow->activateWindow();
    if (keysWidget && keysWidget->isVisible() && keysWidget->isEnabled()) keysWidget->setFocus(Qt::OtherFocusReason);
  }

  void FollowLanguage() {
    const int32_t page = CodePage();
    if (page == qtWordsPage || !QCoreApplication::instance()) return;
    qtWordsPage = page;
    if (qtWords) QCoreApplication::removeTranslator(qtWords.get());
    qtWords.reset();
    if (page != 950) return;
    auto words = std::make_unique<QTranslator>();
    // Without Qt's translations installed the dialogs stay in English.
    if (!words->load("qtbase_zh_TW", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return;
    QCoreApplication::installTranslator(words.get());
    qtWords = std::move(words);
  }

  int32_t CodePage() const { return ui ? ui->codePage : 1252; }
  QString Q(const std::string& ansi) const {
    return QString::fromStdString(AnsiToUtf8(ansi, CodePage()));
  }
  std::string A(const QString& text) const { return Utf8ToAnsi(text.toStdString(), CodePage()); }
  // Caret positions: bytes in the model, characters in the widget.
  int32_t BytesBefore(const QString& text, int chars) const {
    return static_cast<int32_t>(A(text.left(chars)).size());
  }
  int CharsBefore(const std::string& ansi, int32_t bytes) const {
    return static_cast<int>(Q(ansi.substr(0, std::clamp<size_t>(bytes, 0, ansi.size()))).size());
  }
  const QPixmap& Pixmap(const std::string& path) {
    auto it = pixmaps.find(path);
    if (it == pixmaps.end())
      it = pixmaps.emplace(path, QPixmap(QString::fromStdString(HostPath(path).string()))).first;
    return it->second;
  }

  // The control with this id, if it is still loaded.
  Control* Live(uint64_t id) {
    auto it = controls.find(id);
    if (it == controls.end() || !ui) return nullptr;
    const uint64_t formId = it->second->formId;
    for (auto& f : ui->forms)
      if (f->id == formId) {
        for (auto& c : f->controls)
          if (c->id == id) return c.get();
        return nullptr;
      }
    return nullptr;
  }
  Form* LiveForm(uint64_t id) {
    if (!ui) return nullptr;
    for (auto& f : ui->forms)
      if (f->id == id) return f.get();
    return nullptr;
  }
  FormView* ViewOf(const Form& f) {
    auto it = forms.find(f.id);
    return it == forms.end() ? nullptr : it->second.get();
  }
  ControlView* ViewOf(const Control& c) {
    auto it = controls.find(c.id);
    return it == controls.end() ? nullptr : it->second.get();
  }

  // After the user's input: show the model's answer soon.
  void RequestSync() {
    if (syncQueued) return;
    syncQueued = true;
    QTimer::singleShot(0, this, [this] {
      syncQueued = false;
      Refresh();
    });
  }

  void Refresh();
  void SyncForm(Form& f, FormView& v);
  void SyncMenus(Form& f, FormView& v);
  void SyncControl(Control& c, ControlView& v);
  void SyncOne(Control& c) {
    if (ControlView* v = ViewOf(c)) {
      applying = true;
      SyncControl(c, *v);
      applying = false;
    }
  }
  // The least client size of a form (container null) or a frame: the size
  // of its design, and where a shown control reaches beyond that, the far
  // edge of the control and a margin.
  QSize Need(const Form& f, const Control* container, QSize design) {
    constexpr int kMargin = 8;  // 120 twips
    QSize need = design;
    for (const auto& c : f.controls) {
      if (c->container != container || !c->visible || c->kind == Kind::Timer) continue;
      const ControlView* cv = ViewOf(*c);
      if (!cv || !cv->w) continue;
      if (!container && c->align != Align::None) {
        // Docked: it spans the client one way and needs its own depth the other.
        const QRect g = cv->w->geometry();
        if (c->align == Align::Top || c->align == Align::Bottom) need.setHeight(std::max(need.height(), g.y() + g.height()));
        else need.setWidth(std::max(need.width(), g.x() + g.width()));
        continue;
      }
      const QRect g = cv->w->geometry();  // as shown: a frame may have grown
      if (container && !InFrame(g, design)) continue;  // collapsed away
      // A picture bigger than the whole client is a view its scroll bars pan.
      const bool panned = c->kind == Kind::PictureBox;
      if (g.x() + g.width() > design.width() && !(panned && g.width() > design.width()))
        need.setWidth(std::max(need.width(), g.x() + g.width() + kMargin));
      if (g.y() + g.height() > design.height() && !(panned && g.height() > design.height()))
        need.setHeight(std::max(need.height(), g.y() + g.height() + kMargin));
    }
    return need;
  }
  // A frame shows the controls whose middle lies inside it: a palette's
  // collapsed frame keeps its title and hides the rows below it whole, not
  // as slivers along its edge.
  static bool InFrame(const QRect& g, QSize frame) {
    return g.center().x() < frame.width() && g.center().y() < frame.height();
  }
  // Frames grow to hold the controls they show whole, the inner ones first.
  void GrowFrames(Form& f) {
    for (auto it = f.controls.rbegin(); it != f.controls.rend(); ++it) {
      Control& c = **it;
      if (c.kind != Kind::Frame) continue;
      ControlView* cv = ViewOf(c);
      if (!cv || !cv->w) continue;
      for (const auto& child : f.controls)
        if (child->container == &c)
          if (ControlView* chv = ViewOf(*child); chv && chv->w) {
            const bool shown = child->visible && InFrame(chv->w->geometry(), cv->geometry.size());
            if (chv->w->isVisibleTo(cv->w) != shown) chv->w->setVisible(shown);
          }
      const QSize need = Need(f, &c, cv->geometry.size());
      if (need != cv->w->size()) cv->w->resize(need);
    }
  }
  FormView& MakeForm(Form& f);
  ControlView& MakeControl(Control& c, QWidget* parent);
  void Watch(QWidget* w, uint64_t id);
  void BuildToolButtons(Control& c, ControlView& v);
  void BuildPanels(Control& c, ControlView& v);
  bool Key(Control& c, QKeyEvent* k, uint64_t id);
  bool eventFilter(QObject* obj, QEvent* ev) override;

  // Window events of a form.
  void Closing(uint64_t formId, QCloseEvent* e);
  void Placed(uint64_t formId);
  void PutBack(uint64_t formId);
  void Activated(uint64_t formId);
  void StateChanged(uint64_t formId);
  void FormClicked(uint64_t formId);
};

// A form's client area: a left click where no control stands is the form's
// own click (the controls keep theirs: they are the children it reaches).
//
// It stands where its window's scroll bars put it, and nowhere else: a
// client that fits its window stays at the window's corner whatever moves it
// (once the whole main window's contents stood 17 pixels up and left, its
// toolbar behind the menu bar, until a maximize laid it out again).
class ClientArea : public QWidget {
 public:
  ClientArea(QtWindows::Impl& impl, uint64_t id) : impl_(impl), id_(id) {}

 protected:
  void mousePressEvent(QMouseEvent* e) override { e->setAccepted(e->button() == Qt::LeftButton); }
  void mouseReleaseEvent(QMouseEvent* e) override;
  void moveEvent(QMoveEvent* e) override {
    QWidget::moveEvent(e);
    QWidget* viewport = parentWidget();
    auto* area = viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
    if (!area || area->widget() != this) return;
    const QPoint held(-area->horizontalScrollBar()->value(), -area->verticalScrollBar()->value());
    if (pos() != held) move(held);
  }

 private:
  QtWindows::Impl& impl_;
  uint64_t id_;
};

// A form's window: its menu bar on top of the client area. The client is
// at least as big as its controls need (`need`); where the window is smaller
// than that (a screen too small for the form) it scrolls.
class FormWindow : public QWidget {
 public:
  FormWindow(QtWindows::Impl& impl, uint64_t id) : impl_(impl), id_(id) {
    scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidgetResizable(false);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    client = new ClientArea(impl, id);
    client->setAutoFillBackground(true);
    scroller->setWidget(client);
  }
  // The window system's window goes; the next show makes a new one, mapped
  // as at the first showing.
  void Unmake() { destroy(); }
  QMenuBar* menuBar = nullptr;
  QScrollArea* scroller;
  QWidget* client;
  QSize need;  // the client's least size, pixels

  int MenuHeight() const { return menuBar && !menuBar->isHidden() ? menuBar->sizeHint().height() : 0; }
  void Arrange() {
    const int mh = MenuHeight();
    if (menuBar) menuBar->setGeometry(0, 0, width(), mh);
    scroller->setGeometry(0, mh, width(), height() - mh);
    // The bars a smaller window needs take room from the client.
    QSize room(width(), height() - mh);
    const int bar = scroller->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller);
    const bool wide = need.width() > room.width(), tall = need.height() > room.height();
    if (wide) room.rheight() -= bar;
    if (tall) room.rwidth() -= bar;
    const QSize size = room.expandedTo(need);
    if (client->size() != size) client->resize(size);
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    Arrange();
    impl_.Placed(id_);
  }
  void moveEvent(QMoveEvent*) override { impl_.Placed(id_); }
  void closeEvent(QCloseEvent* e) override { impl_.Closing(id_, e); }
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) impl_.Activated(id_);
    if (e->type() == QEvent::WindowStateChange) impl_.StateChanged(id_);
    QWidget::changeEvent(e);
  }

 private:
  QtWindows::Impl& impl_;
  uint64_t id_;
};

// The flex grid's cells, read straight from the model.
class GridModel : public QAbstractTableModel {
 public:
  GridModel(QtWindows::Impl& impl, uint64_t id, QObject* parent) : QAbstractTableModel(parent), impl_(impl), id_(id) {}
  int rows = 0, cols = 0;

  int rowCount(const QModelIndex& p) const override { return p.isValid() ? 0 : rows; }
  int columnCount(const QModelIndex& p) const override { return p.isValid() ? 0 : cols; }
  QVariant data(const QModelIndex& index, int role) const override {
    const Control* c = impl_.Live(id_);
    if (!c || index.row() >= c->grid.rows || index.column() >= c->grid.cols) return {};
    const Grid& g = c->grid;
    if (role == Qt::DisplayRole)
      return impl_.Q(g.cells[static_cast<size_t>(index.row()) * g.cols + index.column()]);
    if (role == Qt::BackgroundRole && (index.row() < g.fixedRows || index.column() < g.fixedCols))
      return QApplication::palette().button();
    if (role == Qt::FontRole) return FittedFont(index);
    return {};
  }
  // A cell's text wider than its column (a head, a "Total" row's label) is
  // drawn in a smaller font, down to 8 pixels, as a caption wider than its
  // control is: the user reads it whole.
  QVariant FittedFont(const QModelIndex& index) const {
    auto* view = qobject_cast<QTableView*>(QObject::parent());
    if (!view) return {};
    const QString text = data(index, Qt::DisplayRole).toString();
    // The room the item delegate leaves: its text margins and the grid line.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int room = view->columnWidth(index.column()) - 2 * margin - (view->showGrid() ? 1 : 0);
    QFont font = view->font();
    if (text.isEmpty() || QFontMetrics(font).horizontalAdvance(text) <= room) return {};
    for (int px = QFontInfo(font).pixelSize() - 1; px >= 8; --px) {
      font.setPixelSize(px);
      if (QFontMetrics(font).horizontalAdvance(text) <= room) break;
    }
    return font;
  }
  void Reset(int r, int c) {
    beginResetModel();
    rows = r;
    cols = c;
    endResetModel();
  }
  void Changed() {
    if (rows > 0 && cols > 0) emit dataChanged(index(0, 0), index(rows - 1, cols - 1));
  }

 private:
  QtWindows::Impl& impl_;
  uint64_t id_;
};

// The outer width a window needs for a window manager to draw `title`
// whole in its (bold) title font, with room for the icon and three buttons.
int TitleRoom(const QString& title) {
  QFont font = QApplication::font();
  font.setBold(true);
  constexpr int kDecoration = 140, kLongest = 360;
  return std::min(QFontMetrics(font).horizontalAdvance(title), kLongest) + kDecoration;
}

// ---- Keys ------------------------------------------------------------------------

int16_t VirtualKeyOf(int key, bool keypad) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<int16_t>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return static_cast<int16_t>(keypad ? vk::kNumpad0 + (key - Qt::Key_0) : '0' + (key - Qt::Key_0));
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<int16_t>(vk::kF1 + (key - Qt::Key_F1));
  static constexpr std::pair<int, int16_t> kKeys[] = {
      {Qt::Key_Backspace, vk::kBack}, {Qt::Key_Tab, vk::kTab}, {Qt::Key_Backtab, vk::kTab},
      {Qt::Key_Return, vk::kReturn}, {Qt::Key_Enter, vk::kReturn}, {Qt::Key_Shift, vk::kShift},
      {Qt::Key_Control, vk::kControl}, {Qt::Key_Alt, vk::kMenu}, {Qt::Key_Pause, vk::kPause},
      {Qt::Key_CapsLock, vk::kCapital}, {Qt::Key_Escape, vk::kEscape}, {Qt::Key_Space, vk::kSpace},
      {Qt::Key_PageUp, vk::kPrior}, {Qt::Key_PageDown, vk::kNext}, {Qt::Key_End, vk::kEnd},
      {Qt::Key_Home, vk::kHome}, {Qt::Key_Left, vk::kLeft}, {Qt::Key_Up, vk::kUp}, {Qt::Key_Right, vk::kRight},
      {Qt::Key_Down, vk::kDown}, {Qt::Key_Insert, vk::kInsert}, {Qt::Key_Delete, vk::kDelete},
      // The OEM keys, and what Shift makes of them and of the digits on a US keyboard.
      {Qt::Key_Semicolon, vk::kOem1}, {Qt::Key_Colon, vk::kOem1}, {Qt::Key_Equal, vk::kOemPlus},
      {Qt::Key_Comma, vk::kOemComma}, {Qt::Key_Less, vk::kOemComma}, {Qt::Key_Underscore, vk::kOemMinus},
      {Qt::Key_Greater, vk::kOemPeriod}, {Qt::Key_Slash, vk::kOem2}, {Qt::Key_Question, vk::kOem2},
      {Qt::Key_QuoteLeft, vk::kOem3}, {Qt::Key_AsciiTilde, vk::kOem3}, {Qt::Key_BracketLeft, vk::kOem4},
      {Qt::Key_BraceLeft, vk::kOem4}, {Qt::Key_Backslash, vk::kOem5}, {Qt::Key_Bar, vk::kOem5},
      {Qt::Key_BracketRight, vk::kOem6}, {Qt::Key_BraceRight, vk::kOem6}, {Qt::Key_Apostrophe, vk::kOem7},
      {Qt::Key_QuoteDbl, vk::kOem7}, {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'}, {Qt::Key_NumberSign, '3'},
      {Qt::Key_Dollar, '4'}, {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},
      {Qt::Key_ParenLeft, '9'}, {Qt::Key_ParenRight, '0'},
  };
  // Keys that differ between the main block and the keypad.
  if (key == Qt::Key_Asterisk) return keypad ? vk::kMultiply : '8';
  if (key == Qt::Key_Plus) return keypad ? vk::kAdd : vk::kOemPlus;
  if (key == Qt::Key_Minus) return keypad ? vk::kSubtract : vk::kOemMinus;
  if (key == Qt::Key_Period) return keypad ? vk::kDecimal : vk::kOemPeriod;
  if (key == Qt::Key_Slash && keypad) return vk::kDivide;
  for (auto [q, v] : kKeys)
    if (q == key) return v;
  return 0;
}

// KeyDown, KeyPress and the text box's own edit, in that order. Returns true
// when the widget must not see the key.
bool QtWindows::Impl::Key(Control& c, QKeyEvent* k, uint64_t id) {
  const int16_t code = VirtualKeyOf(k->key(), k->modifiers() & Qt::KeypadModifier);
  if (code) {
    const int16_t left = UserKeyDown(*ui, c, code, ShiftOf(k->modifiers()));
    Control* now = Live(id);
    if (!now) return true;
    if (left != code) {  // replaced: the widget never sees this key
      SyncOne(*now);
      RequestSync();
      return true;
    }
  }
  int16_t ascii = 0;
  const QString t = k->text();
  if (t.size() == 1 && (t[0].unicode() < 32 || t[0].unicode() == 127)) {
    ascii = static_cast<int16_t>(t[0].unicode() == 127 ? 8 : t[0].unicode());
  } else if (!t.isEmpty()) {
    const std::string a = A(t);
    if (a.size() == 1) ascii = static_cast<unsigned char>(a[0]);
    if (a.size() == 2) ascii = static_cast<int16_t>(static_cast<unsigned char>(a[0]) << 8 | static_cast<unsigned char>(a[1]));
  }
  if (ascii) {
    const int16_t kept = UserKeyPress(*ui, c, ascii);
    Control* now = Live(id);
    if (!now) return true;
    SyncOne(*now);
    RequestSync();
    if (kept == 0) return true;
    if (kept != ascii && kept >= 32) {  // the handler typed another character
      if (auto* edit = qobject_cast<QLineEdit*>(ViewOf(*now)->w)) {
        std::string ch;
        if (kept > 255) ch.push_back(static_cast<char>(kept >> 8));
        ch.push_back(static_cast<char>(kept & 0xFF));
        edit->insert(Q(ch));
        UserEdit(*ui, *now, A(edit->text()), BytesBefore(edit->text(), edit->cursorPosition()));
      }
      return true;
    }
    return false;
  }
  if (Control* now = Live(id)) SyncOne(*now);
  RequestSync();
  return false;
}

bool QtWindows::Impl::eventFilter(QObject* obj, QEvent* ev) {
  if (applying || !ui) return false;
  const QVariant idValue = obj->property(kIdProperty);
  if (!idValue.isValid()) return false;
  const uint64_t id = idValue.toULongLong();
  Control* c = Live(id);
  if (!c) return false;
  ControlView* v = ViewOf(*c);
  auto* widget = qobject_cast<QWidget*>(obj);
  // Positions relative to the control's own client area.
  auto local = [&](QMouseEvent* m) {
    QPointF p = m->position();
    if (widget && v->w && widget != v->w) p = widget->mapTo(v->w, p);
    const int border = c->kind == Kind::PictureBox && c->borderStyle ? 2 : 0;
    return QPointF(p.x() - border, p.y() - border);
  };
  const QVariant panel = obj->property(kPanelProperty);
  // Widgets without a mouse action of their own keep its events, so that they
  // do not reach the container too; the others go on to the widget.
  const Kind kind = c->kind;
  const bool passive = kind == Kind::Label || kind == Kind::Image || kind == Kind::Frame || kind == Kind::PictureBox ||
                       kind == Kind::StatusBar || kind == Kind::ProgressBar || (kind == Kind::Toolbar && widget == v->w);
  switch (ev->type()) {
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(ev);
      const QPointF p = local(m);
      UserMouse(*ui, *c, MouseAction::Down, ButtonOf(m->button()), ShiftOf(m->modifiers()), p.x(), p.y());
      RequestSync();
      return passive;
    }
    case QEvent::MouseMove: {
      if (!c->on.MouseMove) return false;
      auto* m = static_cast<QMouseEvent*>(ev);
      const QPointF p = local(m);
      UserMouse(*ui, *c, MouseAction::Move, ButtonsOf(m->buttons()), ShiftOf(m->modifiers()), p.x(), p.y());
      RequestSync();
      return passive;
    }
    case QEvent::MouseButtonRelease: {
      auto* m = static_cast<QMouseEvent*>(ev);
      const QPointF p = local(m);
      UserMouse(*ui, *c, MouseAction::Up, ButtonOf(m->button()), ShiftOf(m->modifiers()), p.x(), p.y());
      c = Live(id);
      const bool inside = widget && widget->rect().contains(m->position().toPoint());
      if (c && inside && m->button() == Qt::LeftButton) {
        if (panel.isValid()) UserPanel(*ui, *c, static_cast<int16_t>(panel.toInt()));
        else if (passive && (kind != Kind::StatusBar || widget == v->w)) UserClick(*ui, *c);
        // A text box's click comes with its caret placed: the press went on to it.
        else if (kind == Kind::TextBox && c->on.Click) UserClick(*ui, *c);
      }
      RequestSync();
      return passive;
    }
    case QEvent::MouseButtonDblClick:
      UserDblClick(*ui, *c);
      RequestSync();
      return passive;
    case QEvent::KeyPress:
      // Only the focused widget's own keys: a key its widget leaves goes on to
      // the parent widget, which must not see it again.
      if (!widget || ChildHasFocus(widget)) return false;
      return Key(*c, static_cast<QKeyEvent*>(ev), id);
    case QEvent::KeyRelease: {
      auto* k = static_cast<QKeyEvent*>(ev);
      if (k->isAutoRepeat() || !widget || ChildHasFocus(widget)) return false;
      if (const int16_t code = VirtualKeyOf(k->key(), k->modifiers() & Qt::KeypadModifier))
        UserKeyUp(*ui, *c, code, ShiftOf(k->modifiers()));
      RequestSync();
      return false;
    }
    case QEvent::FocusIn:
      UserFocus(*ui, *c);
      shownFocus = ui->focus;
      shownFocusId = ui->focus ? ui->focus->id : 0;
      RequestSync();
      return false;
    default:
      return false;
  }
}

// ---- Making widgets -------------------------------------------------------------

void QtWindows::Impl::Watch(QWidget* w, uint64_t id) {
  w->setProperty(kIdProperty, QVariant::fromValue<qulonglong>(id));
  w->installEventFilter(this);
}

FormView& QtWindows::Impl::MakeForm(Form& f) {
  auto v = std::make_unique<FormView>();
  v->id = f.id;
  v->window = new FormWindow(*this, f.id);
  v->window->setAttribute(Qt::WA_DeleteOnClose, false);
  v->client = v->window->client;
  FormView& out = *v;
  forms[f.id] = std::move(v);
  return out;
}

ControlView& QtWindows::Impl::MakeControl(Control& c, QWidget* parent) {
  auto view = std::make_unique<ControlView>();
  ControlView& v = *view;
  v.id = c.id;
  v.formId = c.form->id;
  v.kind = c.kind;
  const uint64_t id = c.id;
  auto user = [this, id](auto&& fn) {
    return [this, id, fn](auto&&... args) {
      if (applying) return;
      if (Control* live = Live(id)) {
        fn(*live, args...);
        RequestSync();
      }
    };
  };
  switch (c.kind) {
    case Kind::Label: {
      auto* l = new QLabel(parent);
      l->setWordWrap(true);
      v.w = l;
      break;
    }
    case Kind::TextBox: {
      if (c.multiLine) {
        auto* e = new QPlainTextEdit(parent);
        QObject::connect(e, &QPlainTextEdit::textChanged, this, user([this, e](Control& x) {
          QString t = e->toPlainText();
          t.replace("\n", "\r\n");
          UserEdit(*ui, x, A(t), BytesBefore(t, e->textCursor().position()));
          if (ControlView* cv = ViewOf(x)) cv->text = x.text;
        }));
        v.w = e;
      } else {
        auto* e = new QLineEdit(parent);
        QObject::connect(e, &QLineEdit::textEdited, this, user([this, e](Control& x, const QString& t) {
          UserEdit(*ui, x, A(t), BytesBefore(t, e->cursorPosition()));
          if (ControlView* cv = ViewOf(x)) {
            cv->text = x.text;
            cv->selStart = x.selStart;
            cv->selLength = x.selLength;
          }
        }));
        QObject::connect(e, &QLineEdit::cursorPositionChanged, this, user([this, e](Control& x, int, int) {
          const QString t = e->text();
          const int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
          const int32_t s = BytesBefore(t, start);
          UserCaret(*ui, x, s, e->hasSelectedText() ? BytesBefore(t, start + e->selectedText().size()) - s : 0);
          if (ControlView* cv = ViewOf(x)) {
            cv->selStart = x.selStart;
            cv->selLength = x.selLength;
          }
        }));
        v.w = e;
      }
      break;
    }
    case Kind::CommandButton: {
      auto* b = new QPushButton(parent);
      QObject::connect(b, &QPushButton::clicked, this, user([this](Control& x, bool) { UserClick(*ui, x); }));
      v.w = b;
      break;
    }
    case Kind::Image: v.w = new QLabel(parent); break;
    case Kind::CheckBox: {
      auto* b = new WholeCheckBox(parent);
      QObject::connect(b, &QCheckBox::clicked, this, user([this](Control& x, bool) { UserClick(*ui, x); }));
      v.w = b;
      break;
    }
    case Kind::OptionButton: {
      auto* b = new WholeRadioButton(parent);
      b->setAutoExclusive(false);  // the model keeps the group
      QObject::connect(b, &QRadioButton::clicked, this, user([this](Control& x, bool) { UserClick(*ui, x); }));
      v.w = b;
      break;
    }
    case Kind::Frame: v.w = new QGroupBox(parent); break;
    case Kind::PictureBox: {
      auto* p = new PictureWidget(parent);
      p->setFocusPolicy(Qt::StrongFocus);
      p->setMouseTracking(true);
      p->setAttribute(Qt::WA_OpaquePaintEvent);
      v.w = p;
      break;
    }
    case Kind::ListBox: {
      auto* l = new QListWidget(parent);
      // The entry the user chose (clicked, or moved to by key) is the one
      // selected. A list that takes the focus with none chosen makes its
      // first entry current without choosing it: that is no choice.
      QObject::connect(l, &QListWidget::itemSelectionChanged, this, user([this, l](Control& x) {
                         const QList<QListWidgetItem*> chosen = l->selectedItems();
                         if (!chosen.empty()) UserSelect(*ui, x, l->row(chosen.front()));
                       }));
      QObject::connect(l, &QListWidget::itemDoubleClicked, this,
                       user([this](Control& x, QListWidgetItem*) { UserDblClick(*ui, x); }));
      Watch(l->viewport(), id);
      v.w = l;
      break;
    }
    case Kind::ComboBox: {
      auto* b = new DropDownComboBox(parent, user([this](Control& x) { UserDropDown(*ui, x); }));
      QObject::connect(b, &QComboBox::activated, this, user([this](Control& x, int i) { UserSelect(*ui, x, i); }));
      v.w = b;
      break;
    }
    case Kind::HScrollBar: case Kind::VScrollBar: {
      auto* s = new QScrollBar(c.kind == Kind::HScrollBar ? Qt::Horizontal : Qt::Vertical, parent);
      QObject::connect(s, &QScrollBar::valueChanged, this,
                       user([this, s](Control& x, int value) { UserScroll(*ui, x, value, s->isSliderDown()); }));
      QObject::connect(s, &QScrollBar::sliderReleased, this,
                       user([this, s](Control& x) { UserScroll(*ui, x, s->value(), false); }));
      v.w = s;
      break;
    }
    case Kind::Grid: {
      auto* t = new QTableView(parent);
      v.grid = new GridModel(*this, id, t);
      t->setModel(v.grid);
      t->horizontalHeader()->hide();
      t->verticalHeader()->hide();
      t->verticalHeader()->setDefaultSectionSize(Px(240));
      t->setSelectionMode(QAbstractItemView::ContiguousSelection);
      t->setEditTriggers(QAbstractItemView::NoEditTriggers);
      QObject::connect(t, &QTableView::clicked, this,
                       user([this](Control& x, const QModelIndex& i) { UserGridCell(*ui, x, i.row(), i.column()); }));
      // A dragged block: its corner opposite the current cell.
      QObject::connect(t->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                       user([this, t](Control& x, const QItemSelection&, const QItemSelection&) {
                         const QItemSelection all = t->selectionModel()->selection();
                         const QModelIndex at = t->selectionModel()->currentIndex();
                         if (all.isEmpty() || !at.isValid()) return;
                         const QItemSelectionRange& r = all.first();
                         if (r.top() == r.bottom() && r.left() == r.right()) return;
                         UserGridBlock(*ui, x, at.row() == r.top() ? r.bottom() : r.top(),
                                       at.column() == r.left() ? r.right() : r.left());
                       }));
      QObject::connect(t->selectionModel(), &QItemSelectionModel::currentChanged, this,
                       user([](Control& x, const QModelIndex& i, const QModelIndex&) {
                         x.grid.row = i.row();  // keyboard moves: no Click
                         x.grid.col = i.column();
                       }));
      Watch(t, id);  // its focus and keys; the mouse reaches the viewport
      Watch(t->viewport(), id);
      t->viewport()->setMouseTracking(true);  // moves without a button reach MouseMove
      v.w = t;
      break;
    }
    case Kind::TabStrip: {
      auto* t = new QTabBar(parent);
      QObject::connect(t, &QTabBar::tabBarClicked, this,
                       user([this](Control& x, int i) { UserTab(*ui, x, static_cast<int16_t>(i + 1)); }));
      v.w = t;
      break;
    }
    case Kind::Toolbar: case Kind::StatusBar: v.w = new BarWidget(parent); break;
    case Kind::ProgressBar: {
      auto* p = new QProgressBar(parent);
      p->setTextVisible(false);
      v.w = p;
      break;
    }
    case Kind::Timer: {
      v.timer = new QTimer(forms[c.form->id]->window);
      QObject::connect(v.timer, &QTimer::timeout, this, [this, id] {
        if (Control* x = Live(id)) {
          UserTimer(*ui, *x);
          RequestSync();
        }
      });
      break;
    }
  }
  if (v.w) Watch(v.w, id);
  // A control that answers the mouse moving over it hears the moves made
  // without a button pressed too (Qt sends those only to tracking widgets).
  if (v.w && c.on.MouseMove) v.w->setMouseTracking(true);
  controls[c.id] = std::move(view);
  return v;
}

void QtWindows::Impl::BuildToolButtons(Control& c, ControlView& v) {
  for (QToolButton* b : v.toolButtons) delete b;
  v.toolButtons.clear();
  delete v.more;
  v.more = nullptr;
  const uint64_t id = c.id;
  for (int i = 1; i <= static_cast<int>(c.buttons.size()); ++i) {
    const ToolButton& tb = c.buttons[i - 1];
    if (tb.style == ToolButton::Separator || tb.style == ToolButton::Placeholder) {
      v.toolButtons.push_back(nullptr);
      continue;
    }
    auto* b = new QToolButton(v.w);
    b->setAutoRaise(true);
    b->setCheckable(true);
    b->setProperty(kButtonProperty, i);
    Watch(b, id);
    QObject::connect(b, &QToolButton::clicked, this, [this, id, i] {
      if (applying) return;
      if (Control* x = Live(id)) {
        UserToolButton(*ui, *x, static_cast<int16_t>(i));
        if ((x = Live(id))) SyncOne(*x);
        RequestSync();
      }
    });
    if (tb.style == ToolButton::DropDown) {
      auto* menu = new QMenu(b);
      for (int e = 1; e <= static_cast<int>(tb.menu.size()); ++e) {
        QAction* a = menu->addAction(Q(tb.menu[e - 1].text));
        a->setVisible(tb.menu[e - 1].visible);
        a->setEnabled(tb.menu[e - 1].enabled);
        QObject::connect(a, &QAction::triggered, this, [this, id, i, e] {
          if (Control* x = Live(id)) {
            UserToolMenu(*ui, *x, static_cast<int16_t>(i), static_cast<int16_t>(e));
            RequestSync();
          }
        });
      }
      b->setMenu(menu);
      b->setPopupMode(QToolButton::MenuButtonPopup);
    }
    v.toolButtons.push_back(b);
  }
}

void QtWindows::Impl::BuildPanels(Control& c, ControlView& v) {
  for (QLabel* l : v.panelLabels) delete l;
  v.panelLabels.clear();
  for (int i = 1; i <= static_cast<int>(c.panels.size()); ++i) {
    auto* l = new QLabel(v.w);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setProperty(kPanelProperty, i);
    Watch(l, c.id);
    v.panelLabels.push_back(l);
  }
}

// ---- Applying the model ----------------------------------------------------------

void QtWindows::Impl::SyncControl(Control& c, ControlView& v) {
  if (v.timer) {
    const int32_t wanted = c.enabled ? c.interval : 0;
    if (wanted != v.interval) {
      v.interval = wanted;
      if (wanted > 0) v.timer->start(wanted);
      else v.timer->stop();
    }
    return;
  }
  QWidget* w = v.w;  // signals need no blocking: every report is dropped while applying
  const bool first = v.first;
  v.first = false;
  QRect geometry(Px(c.left), Px(c.top), std::max(0, Px(c.width)), std::max(0, Px(c.height)));
  // A combo box is as high as its font makes it, whatever its design says.
  if (c.kind == Kind::ComboBox)
    geometry.setHeight(std::min(geometry.height(), std::max(20, QFontMetrics(ModelFont(Q(c.fontName), c.fontSize)).height() + 4)));
  const bool moved = first || geometry != v.geometry;
  if (moved) w->setGeometry(v.geometry = geometry);
  if (first || c.enabled != v.enabled) w->setEnabled(v.enabled = c.enabled);
  if (first || c.toolTip != v.toolTip) w->setToolTip(Q(v.toolTip = c.toolTip));
  const bool fontChanged = first || c.fontName != v.fontName || c.fontSize != v.fontSize;
  if (fontChanged) {
    w->setFont(ModelFont(Q(c.fontName), c.fontSize));
    v.fontName = c.fontName;
    v.fontSize = c.fontSize;
  }
  if (first || c.backColor != v.backColor || c.foreColor != v.foreColor) {
    QPalette pal = w->palette();
    const QPalette base = QApplication::palette();
    const bool fieldKind = c.kind == Kind::TextBox || c.kind == Kind::ListBox || c.kind == Kind::ComboBox;
    const QPalette::ColorRole backRole = fieldKind ? QPalette::Base : QPalette::Window;
    pal.setColor(backRole, VbColour(c.backColor, base.color(backRole)));
    pal.setColor(fieldKind ? QPalette::Text : QPalette::WindowText, VbColour(c.foreColor, base.color(QPalette::WindowText)));
    w->setPalette(pal);
    w->setAutoFillBackground(c.backColor >= 0 && !fieldKind);
    if (auto* p = dynamic_cast<PictureWidget*>(w)) p->back = VbColour(c.backColor, Qt::white);
    v.backColor = c.backColor;
    v.foreColor = c.foreColor;
    w->update();
  }
  if (first || c.mouseIcon != v.mouseIcon) {
    v.mouseIcon = c.mouseIcon;
    if (c.mouseIcon.empty()) w->unsetCursor();
    else {
      const QPixmap& pm = Pixmap(c.mouseIcon);
      w->setCursor(QCursor(pm, pm.width() / 2, pm.height() / 2));
    }
  }
  const bool captionChanged = first || c.caption != v.caption;
  if (captionChanged) v.caption = c.caption;
  const bool pictureChanged = first || c.picture != v.picture;
  if (pictureChanged) v.picture = c.picture;
  const bool alignChanged = first || c.alignment != v.alignment;
  v.alignment = c.alignment;
  const Qt::Alignment align = (c.alignment == 1 ? Qt::AlignRight : c.alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft);

  switch (c.kind) {
    case Kind::Label: {
      auto* l = static_cast<QLabel*>(w);
      if (captionChanged) l->setText(Q(c.caption));
      if (alignChanged) l->setAlignment(align | Qt::AlignTop);
      // A label with a border (fixed single) is drawn sunken, as a field.
      if (first || c.borderStyle != v.borderStyle)
        l->setFrameStyle((v.borderStyle = c.borderStyle) != 0 ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
      break;
    }
    case Kind::Image:
      if (pictureChanged) static_cast<QLabel*>(w)->setPixmap(c.picture.empty() ? QPixmap() : Pixmap(c.picture));
      break;
    case Kind::TextBox: {
      if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (first || c.text != v.text) e->setText(Q(v.text = c.text));
        if (first || c.selStart != v.selStart || c.selLength != v.selLength) {
          const int s = CharsBefore(c.text, c.selStart);
          if (c.selLength > 0) e->setSelection(s, CharsBefore(c.text, c.selStart + c.selLength) - s);
          else e->setCursorPosition(s);
          v.selStart = c.selStart;
          v.selLength = c.selLength;
        }
        if (first || c.locked != v.locked) e->setReadOnly(v.locked = c.locked);
        if (first || c.borderStyle != v.borderStyle) e->setFrame((v.borderStyle = c.borderStyle) != 0);
        if (alignChanged) e->setAlignment(align);
        if (first || c.maxLength != v.maxLength) e->setMaxLength((v.maxLength = c.maxLength) > 0 ? c.maxLength : 32767);
      } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        if (first || c.text != v.text) {
          QString t = Q(v.text = c.text);
          t.replace("\r\n", "\n");
          p->setPlainText(t);
        }
        if (first || c.locked != v.locked) p->setReadOnly(v.locked = c.locked);
      }
      break;
    }
    case Kind::CommandButton: {
      auto* b = static_cast<QPushButton*>(w);
      if (captionChanged) b->setText(Q(c.caption));
      if (pictureChanged) {
        const QPixmap pm = c.picture.empty() ? QPixmap() : Pixmap(c.picture);
        b->setIcon(QIcon(pm));
        if (!pm.isNull()) b->setIconSize(pm.size());
      }
      break;
    }
    case Kind::CheckBox: {
      auto* b = static_cast<QCheckBox*>(w);
      if (captionChanged) b->setText(Q(c.caption));
      if (pictureChanged) {  // a graphical check box: its picture beside the box
        const QPixmap pm = c.picture.empty() ? QPixmap() : Pixmap(c.picture);
        b->setIcon(QIcon(pm));
        if (!pm.isNull()) b->setIconSize(pm.size());
      }
      // A click the program did not let change the box leaves Qt's own toggle
      // to undo: the widget shows the model's value, whatever Qt did.
      const Qt::CheckState shown = c.value == 1 ? Qt::Checked : c.value == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
      if (first || c.value != v.value || b->checkState() != shown) {
        b->setTristate(c.value == 2);
        b->setCheckState(c.value == 1 ? Qt::Checked : c.value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
        v.value = c.value;
      }
      break;
    }
    case Kind::OptionButton: {
      auto* b = static_cast<QRadioButton*>(w);
      if (captionChanged) b->setText(Q(c.caption));
      if (first || c.value != v.value || b->isChecked() != (c.value != 0)) b->setChecked((v.value = c.value) != 0);
      break;
    }
    case Kind::Frame:
      if (captionChanged) static_cast<QGroupBox*>(w)->setTitle(Q(c.caption));
      break;
    case Kind::PictureBox: {
      auto* p = static_cast<PictureWidget*>(w);
      bool repaint = false;
      if (c.raster != v.raster) {
        p->raster = v.raster = c.raster;
        repaint = true;
      } else if (c.raster && c.raster->revision != v.rasterRevision) {
        // The same canvas drew again: repaint what its calls changed.
        const RasterView& r = *c.raster;
        if (r.damageX1 > r.damageX0 && r.damageY1 > r.damageY0) {
          if (r.damageStripCount > 0) {
            // The strips along what was drawn, not their box: a band from a
            // corner to the cursor repaints a few thousand pixels, not most
            // of the screen.
            QRegion region;
            for (int32_t i = 0; i < r.damageStripCount; ++i) {
              const RasterView::DamageStrip& d = r.damageStrips[i];
              region += QRect(d.x0 + p->border, d.y0 + p->border, d.x1 - d.x0, d.y1 - d.y0);
            }
            p->update(region);
          } else {
            p->update(QRect(r.damageX0 + p->border, r.damageY0 + p->border, r.damageX1 - r.damageX0,
                            r.damageY1 - r.damageY0));
          }
        }
      }
      if (c.raster) {
        v.rasterRevision = c.raster->revision;
        c.raster->damageX0 = c.raster->damageX1 = 0;
        c.raster->damageStripCount = 0;
        c.raster->damageStripsFull = false;
      } else {
        v.rasterRevision = 0;
      }
      if (pictureChanged) {
        p->picture = c.picture.empty() ? QPixmap() : Pixmap(c.picture);
        repaint = true;
      }
      if (first || c.borderStyle != v.borderStyle) {
        p->border = (v.borderStyle = c.borderStyle) != 0 ? 2 : 0;
        repaint = true;
      }
      if (repaint) p->update();
      break;
    }
    case Kind::ListBox: {
      auto* l = static_cast<QListWidget*>(w);
      if (first || c.items != v.items) {
        l->clear();
        for (const auto& s : c.items) l->addItem(Q(s));
        v.items = c.items;
        v.listIndex = -2;
      }
      if (c.listIndex != v.listIndex) l->setCurrentRow(v.listIndex = c.listIndex);
      break;
    }
    case Kind::ComboBox: {
      auto* b = static_cast<QComboBox*>(w);
      if (first || c.comboStyle != v.comboStyle) {
        b->setEditable((v.comboStyle = c.comboStyle) == 0);
        if (QLineEdit* e = b->lineEdit()) {
          Watch(e, c.id);
          const uint64_t id = c.id;
          QObject::connect(e, &QLineEdit::textEdited, this, [this, id, e](const QString& t) {
            if (applying) return;
            if (Control* x = Live(id)) {
              UserEdit(*ui, *x, A(t), BytesBefore(t, e->cursorPosition()));
              if (ControlView* cv = ViewOf(*x)) cv->text = x->text;
              RequestSync();
            }
          });
        }
        v.text = "\x01";  // set the text again below
      }
      if (first || c.items != v.items) {
        b->clear();
        for (const auto& s : c.items) b->addItem(Q(s));
        v.items = c.items;
        v.listIndex = -2;
        v.text = "\x01";
      }
      if (c.listIndex != v.listIndex) b->setCurrentIndex(v.listIndex = c.listIndex);
      if (b->isEditable() && c.text != v.text) b->setEditText(Q(v.text = c.text));
      break;
    }
    case Kind::HScrollBar: case Kind::VScrollBar: {
      auto* s = static_cast<QScrollBar*>(w);
      if (first || c.min != v.min || c.max != v.max) s->setRange(v.min = std::min(c.min, c.max), v.max = std::max(c.min, c.max));
      if (first || c.smallChange != v.smallChange) s->setSingleStep(v.smallChange = c.smallChange);
      if (first || c.largeChange != v.largeChange) s->setPageStep(v.largeChange = c.largeChange);
      if ((first || c.value != v.value) && !s->isSliderDown()) s->setValue(v.value = c.value);
      break;
    }
    case Kind::Grid: {
      auto* t = static_cast<QTableView*>(w);
      const Grid& g = c.grid;
      if (!g.redraw) break;
      if (g.rows != v.gridRows || g.cols != v.gridCols) {
        v.grid->Reset(v.gridRows = g.rows, v.gridCols = g.cols);
        v.colWidth.clear();
        v.gridRow = v.gridCol = -1;
      } else if (g.revision != v.gridRevision) {
        v.grid->Changed();
      }
      v.gridRevision = g.revision;
      if (g.colWidth != v.colWidth) {
        for (int i = 0; i < static_cast<int>(g.colWidth.size()) && i < g.cols; ++i)
          if (g.colWidth[i] > 0) t->setColumnWidth(i, Px(g.colWidth[i]));
        v.colWidth = g.colWidth;
      }
      if (g.row != v.gridRow || g.col != v.gridCol) {
        t->setCurrentIndex(v.grid->index(v.gridRow = g.row, v.gridCol = g.col));
        t->viewport()->update();
      }
      // The program collapsed a block: the view keeps only the current cell.
      if (g.selRow < 0 && t->selectionModel()->selectedIndexes().size() > 1)
        t->selectionModel()->select(t->selectionModel()->currentIndex(), QItemSelectionModel::ClearAndSelect);
      break;
    }
    case Kind::TabStrip: {
      auto* t = static_cast<QTabBar*>(w);
      if (first || c.tabs != v.tabs) {
        while (t->count() > 0) t->removeTab(0);
        for (const Tab& tab : c.tabs) {
          const int i = t->addTab(Q(tab.caption));
          t->setTabToolTip(i, Q(tab.toolTip));
        }
        v.tabs = c.tabs;
        v.selectedTab = 0;
      }
      if (c.selectedTab != v.selectedTab) t->setCurrentIndex((v.selectedTab = c.selectedTab) - 1);
      break;
    }
    case Kind::Toolbar: {
      bool layout = first || c.buttonWidth != v.buttonWidth || c.buttonHeight != v.buttonHeight;
      bool rebuild = first || c.buttons.size() != v.buttons.size();
      for (size_t i = 0; !rebuild && i < c.buttons.size(); ++i)
        rebuild = c.buttons[i].style != v.buttons[i].style || c.buttons[i].menu != v.buttons[i].menu;
      if (rebuild) BuildToolButtons(c, v);
      const bool images = rebuild || c.imageList != v.imageList;
      for (int i = 1; i <= static_cast<int>(c.buttons.size()); ++i) {
        QToolButton* b = v.toolButtons[i - 1];
        const ToolButton& tb = c.buttons[i - 1];
        const ToolButton* was = rebuild ? nullptr : &v.buttons[i - 1];
        if (was && tb.visible != was->visible) layout = true;
        if (!b) continue;
        if (!was || images || tb.image != was->image) {
          const bool has = tb.image >= 1 && tb.image <= static_cast<int>(c.imageList.size());
          b->setIcon(has ? QIcon(Pixmap(c.imageList[tb.image - 1])) : QIcon());
        }
        if (!was || tb.caption != was->caption) {
          b->setText(Q(tb.caption));
          b->setToolButtonStyle(tb.caption.empty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        }
        if (!was || tb.toolTip != was->toolTip) b->setToolTip(Q(tb.toolTip));
        if (!was || tb.enabled != was->enabled) b->setEnabled(tb.enabled);
        b->setChecked(tb.value != 0);  // a plain button that Qt toggled is put back
      }
      if (layout || rebuild || moved) {
        // Buttons beyond the bar's width are reached through a button at its
        // right end, whose menu holds them.
        constexpr int kMoreWidth = 14;
        float end = 0, left, width;
        for (int i = 1; i <= static_cast<int>(c.buttons.size()); ++i) {
          ButtonSpan(c, static_cast<int16_t>(i), left, width);
          if (v.toolButtons[i - 1] && c.buttons[i - 1].visible) end = std::max(end, left + width);
        }
        const bool overflow = Px(end) > w->width();
        const int room = overflow ? w->width() - kMoreWidth : w->width();
        for (int i = 1; i <= static_cast<int>(c.buttons.size()); ++i) {
          QToolButton* b = v.toolButtons[i - 1];
          if (!b) continue;
          ButtonSpan(c, static_cast<int16_t>(i), left, width);
          b->setGeometry(Px(left), 2, Px(width), Px(c.buttonHeight));
          b->setIconSize(QSize(Px(c.buttonWidth) - 6, Px(c.buttonHeight) - 6));
          b->setVisible(c.buttons[i - 1].visible && Px(left) + Px(width) <= room);
        }
        if (overflow && !v.more) {
          v.more = new QToolButton(w);
          v.more->setObjectName("protamsuMore");
          v.more->setAutoRaise(true);
          v.more->setArrowType(Qt::RightArrow);
          v.more->setPopupMode(QToolButton::InstantPopup);
          auto* menu = new QMenu(v.more);
          v.more->setMenu(menu);
          const uint64_t id = c.id;
          QObject::connect(menu, &QMenu::aboutToShow, this, [this, id, menu] {
            menu->clear();
            Control* x = Live(id);
            ControlView* xv = x ? ViewOf(*x) : nullptr;
            if (!xv) return;
            for (int i = 1; i <= static_cast<int>(x->buttons.size()); ++i) {
              QToolButton* b = xv->toolButtons[i - 1];
              if (!b || b->isVisible() || !x->buttons[i - 1].visible) continue;
              QAction* a = menu->addAction(b->icon(), b->toolTip().isEmpty() ? b->text() : b->toolTip());
              a->setData(i);
              a->setEnabled(b->isEnabled());
              a->setCheckable(b->isCheckable() && b->isChecked());
              a->setChecked(b->isChecked());
              QObject::connect(a, &QAction::triggered, this, [this, id, i] {
                if (Control* y = Live(id)) {
                  UserToolButton(*ui, *y, static_cast<int16_t>(i));
                  if ((y = Live(id))) SyncOne(*y);
                  RequestSync();
                }
              });
            }
          });
        }
        if (v.more) {
          v.more->setGeometry(w->width() - kMoreWidth, 2, kMoreWidth, Px(c.buttonHeight));
          v.more->setVisible(overflow);
          v.more->raise();
        }
      }
      v.buttons = c.buttons;
      v.imageList = c.imageList;
      v.buttonWidth = c.buttonWidth;
      v.buttonHeight = c.buttonHeight;
      break;
    }
    case Kind::StatusBar: {
      if (first || c.panels.size() != v.panels.size()) {
        BuildPanels(c, v);
        v.panels.clear();
      }
      if (c.panels != v.panels) {
        float x = 0;
        for (int i = 0; i < static_cast<int>(c.panels.size()); ++i) {
          const StatusPanel& p = c.panels[i];
          QLabel* l = v.panelLabels[i];
          l->setVisible(p.visible);
          if (!p.visible) continue;
          l->setGeometry(Px(x), 1, Px(p.width) - 2, std::max(0, Px(c.height) - 2));
          x += p.width;
          // A panel shows its picture and, beside it, its text, as the
          // Windows status bar does.
          auto* icon = l->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
          if (!p.picture.empty()) {
            if (!icon) icon = new QLabel(l);
            const QPixmap& picture = Pixmap(p.picture);
            icon->setPixmap(picture);
            icon->setGeometry(2, std::max(0, (l->height() - picture.height()) / 2), picture.width(), picture.height());
            icon->show();
            l->setContentsMargins(picture.width() + 2, 0, 0, 0);
          } else if (icon) {
            icon->hide();
            l->setContentsMargins(0, 0, 0, 0);
          }
          l->setText(Q(" " + p.text));
          // A text longer than its panel shows whole in the panel's tip.
          QString tip = Q(p.toolTip);
          const QString text = Q(p.text).trimmed();
          if (p.picture.empty() && !text.isEmpty() &&
              l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width() && !tip.contains(text))
            tip = tip.isEmpty() ? text : tip + "\n" + text;
          l->setToolTip(tip);
        }
        v.panels = c.panels;
      }
      break;
    }
    case Kind::ProgressBar: {
      auto* p = static_cast<QProgressBar*>(w);
      if (first || c.min != v.min || c.max != v.max) p->setRange(v.min = c.min, v.max = c.max);
      if (first || c.value != v.value) p->setValue(v.value = c.value);
      break;
    }
    case Kind::Timer: break;
  }
  if (moved || fontChanged || captionChanged || pictureChanged)
    FitCaption(c.kind, w, Q(c.caption), ModelFont(Q(c.fontName), c.fontSize));
  if (first || c.visible != v.visible) w->setVisible(v.visible = c.visible);
}

void QtWindows::Impl::SyncMenus(Form& f, FormView& v) {
  std::vector<uint64_t> ids;
  auto walk = [&](auto& self, const std::vector<std::unique_ptr<MenuItem>>& items) -> void {
    for (auto& m : items) {
      ids.push_back(m->id);
      ids.push_back(m->items.empty() ? 0 : 1);
      self(self, m->items);
      ids.push_back(~0ull);
    }
  };
  walk(walk, f.menus);
  if (ids != v.menuIds) {
    v.menuIds = ids;
    v.actions.clear();
    if (v.menuBar) delete v.menuBar;
    v.menuBar = nullptr;
    v.window->menuBar = nullptr;
    if (!f.menus.empty()) {
      v.menuBar = new QMenuBar(v.window);
      v.window->menuBar = v.menuBar;
      const uint64_t formId = f.id;
      auto clicked = [this, formId](uint64_t itemId) {
        if (applying) return;
        Form* form = LiveForm(formId);
        if (!form) return;
        auto find = [&](auto& self, std::vector<std::unique_ptr<MenuItem>>& items) -> MenuItem* {
          for (auto& m : items) {
            if (m->id == itemId) return m.get();
            if (MenuItem* sub = self(self, m->items)) return sub;
          }
          return nullptr;
        };
        if (MenuItem* item = find(find, form->menus)) {
          UserMenu(*ui, *item);
          RequestSync();
        }
      };
      auto build = [&](auto& self, QWidget* into, const std::vector<std::unique_ptr<MenuItem>>& items) -> void {
        for (auto& m : items) {
          // Actions are kept in the order of the walk below: an item before its sub-menu.
          const uint64_t itemId = m->id;
          if (m->caption == "-") {
            auto* a = new QAction(into);
            a->setSeparator(true);
            into->addAction(a);
            v.actions.push_back({itemId, a});
          } else if (!m->items.empty()) {
            auto* sub = new QMenu(into);
            QObject::connect(sub, &QMenu::aboutToShow, this, [clicked, itemId] { clicked(itemId); });
            into->addAction(sub->menuAction());
            v.actions.push_back({itemId, sub->menuAction()});
            self(self, sub, m->items);
          } else {
            auto* a = new QAction(into);
            QObject::connect(a, &QAction::triggered, this, [clicked, itemId] { clicked(itemId); });
            into->addAction(a);
            v.actions.push_back({itemId, a});
          }
        }
      };
      build(build, v.menuBar, f.menus);
      v.menuBar->show();
    }
    v.window->Arrange();
  }
  // Captions and states change freely at run time.
  size_t k = 0;
  auto apply = [&](auto& self, const std::vector<std::unique_ptr<MenuItem>>& items) -> void {
    for (auto& m : items) {
      QAction* a = v.actions[k++].second;
      if (!a->isSeparator()) {
        const QString text = Q(m->caption);
        if (a->text() != text) a->setText(text);
        a->setCheckable(m->checked);
        a->setChecked(m->checked);
      }
      a->setVisible(m->visible);
      a->setEnabled(m->enabled);
      self(self, m->items);
    }
  };
  if (v.actions.size() == (ids.size() / 3)) apply(apply, f.menus);
}

// How long after a show the window system's moves are not the user's; see
// Placed.
constexpr qint64 kPlacingMs = 1000;
// How long the window system's reports of a window just mapped are let
// settle before the window is put back.
constexpr int kSettleMs = 150;
// How long a window just shown waits for the frame the window manager gives
// it (a busy display may take a while) before its place is judged without.
constexpr qint64 kFramingMs = 5000;

void QtWindows::Impl::SyncForm(Form& f, FormView& v) {
  FormWindow* w = v.window;
  const bool first = v.first;
  v.first = false;
  // The window's kind: a panel inside its host, a tool window above the main
  // window, or a window of its own.
  Form* main = nullptr;
  for (auto& g : ui->forms)
    if (!g->host && !g->topmost) {
      main = g.get();
      break;
    }
  QWidget* parent = nullptr;
  Qt::WindowFlags flags = Qt::Window;
  if (f.host) {
    ControlView* hv = ViewOf(*f.host);
    parent = hv && hv->w ? hv->w : nullptr;
    flags = Qt::Widget;
  } else {
    const bool tool = f.borderStyle == BorderStyle::FixedToolWindow || f.borderStyle == BorderStyle::SizableToolWindow;
    if ((f.topmost || tool) && main && main != &f && ViewOf(*main)) {
      parent = ViewOf(*main)->window;
      flags = Qt::Tool;
    } else if (f.topmost) {
      flags |= Qt::WindowStaysOnTopHint;
    }
    if (f.borderStyle == BorderStyle::None) flags |= Qt::FramelessWindowHint;
  }
  const bool modal = std::find(ui->modal.begin(), ui->modal.end(), &f) != ui->modal.end();
  if (first || parent != v.parent || flags != v.flags || modal != v.modal) {
    const bool wasVisible = w->isVisible();
    w->hide();
    w->setParent(parent, flags);
    w->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    v.parent = parent;
    v.flags = flags;
    v.modal = modal;
    v.geometry = QRect();
    if (wasVisible && f.visible) w->show();
  }
  if (first || f.caption != v.caption) w->setWindowTitle(Q(v.caption = f.caption));
  if (first || f.icon != v.icon) {
    v.icon = f.icon;
    w->setWindowIcon(f.icon.empty() ? QIcon() : QIcon(Pixmap(f.icon)));
  }
  if (first || f.backColor != v.backColor) {
    QPalette pal = v.client->palette();
    pal.setColor(QPalette::Window, VbColour(v.backColor = f.backColor, QApplication::palette().color(QPalette::Window)));
    v.client->setPalette(pal);
  }
  SyncMenus(f, v);
  const FrameMetrics m = self.Frame(f);
  QRect geometry;
  if (f.host) {
    geometry = QRect(Px(f.left), Px(f.top), Px(f.width), Px(f.height));
  } else {
    geometry = QRect(Px(f.left), Px(f.top), std::max(1, Px(f.width) - 2 * m.border),
                     std::max(1, Px(f.height) - m.caption - 2 * m.border));
  }
  // The design's size is the least: the client grows to hold every control
  // whole, and where the screen has no room for that, the window scrolls.
  const int mh = w->MenuHeight();
  const QSize design(geometry.width(), geometry.height() - mh);
  const QSize need = f.pagesItself ? design : Need(f, nullptr, design);
  if (need != w->need) {
    w->need = need;
    w->Arrange();
  }
  QSize size = geometry.size().expandedTo(QSize(need.width(), need.height() + mh));
  // A narrow tool window (a panel, the picture) is made wide enough for the
  // window manager to show its title whole beside its icon and buttons; a
  // long title (a path) is shown from its start.
  const bool toolWindow =
      f.borderStyle == BorderStyle::FixedToolWindow || f.borderStyle == BorderStyle::SizableToolWindow;
  if (!f.host && toolWindow && !f.caption.empty())
    size.setWidth(std::max(size.width(), TitleRoom(Q(f.caption))));
  // A panel grows within the room its host has; beyond that it scrolls.
  if (f.host)
    if (ControlView* hv = ViewOf(*f.host); hv && hv->w)
      size = size.boundedTo(hv->w->size() - QSize(geometry.x(), geometry.y())).expandedTo(geometry.size());
  // A window of its own stays within the screen's room, its whole frame
  // with it: the frame as the window system reports it (a window manager's
  // frame may be thicker at the bottom, its resize handle), else the
  // model's. A fixed design bigger than that room scrolls; a sizable one is
  // laid out again for the room (after the pass, below).
  if (!f.host)
    if (const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen()) {
      const QRect room = screen->availableGeometry();
      const QWindow* handle = w->windowHandle();
      QMargins edges = handle ? handle->frameMargins() : QMargins();
      if (edges.isNull()) edges = v.margins;
      if (edges.isNull()) edges = QMargins(m.border, m.caption + m.border, m.border, m.border);
      size = size.expandedTo(geometry.size()).boundedTo(QSize(room.width() - edges.left() - edges.right(),
                                                        room.height() - edges.top() - edges.bottom()));
      const bool sizable = f.borderStyle == BorderStyle::Sizable || f.borderStyle == BorderStyle::SizableToolWindow;
      v.cut = sizable && (size.height() < geometry.height() || size.width() < geometry.width());
    }
  geometry.setSize(size);
  if (f.windowState == WindowState::Normal || f.host) {
    if (geometry != v.geometry) {
      v.geometry = geometry;
      const bool fixed = f.borderStyle == BorderStyle::FixedSingle || f.borderStyle == BorderStyle::FixedDialog ||
                         f.borderStyle == BorderStyle::FixedToolWindow;
      if (fixed) w->setFixedSize(geometry.size());
      else {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      }
      // A window whose frame is still to come is not moved by it: Qt would
      // take its client for its frame. It goes to its place once framed.
      QWindow* handle = w->windowHandle();
      const bool unframed = w->isVisible() && FramesComing(f) && v.margins.isNull() &&
                            (!handle || handle->frameMargins().isNull());
      if (!unframed) w->move(geometry.topLeft());
      else if (!v.settling) {
        v.settling = true;
        QTimer::singleShot(kSettleMs, this, [this, id = f.id] { PutBack(id); });
      }
      w->resize(geometry.size());
    }
  }
  if (!f.host && (first || f.windowState != v.state)) {
    v.state = f.windowState;
    // A window manager maximizes a window; without one the window keeps its
    // own size. A window without a frame has no way back to a smaller one,
    // so its own size is the screen's.
    if (f.windowState == WindowState::Maximized && f.borderStyle == BorderStyle::None)
      if (const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen())
        w->setGeometry(screen->geometry());
    w->setWindowState(f.windowState == WindowState::Minimized   ? Qt::WindowMinimized
                      : f.windowState == WindowState::Maximized ? Qt::WindowMaximized
                                                                : Qt::WindowNoState);
  }
}

void QtWindows::Impl::Refresh() {
  if (!ui || applying) return;
  FollowLanguage();
  applying = true;
  struct Done { bool& flag; ~Done() { flag = false; } } done{applying};
  // Windows first (hosts before the forms they hold), then their controls.
  std::vector<Form*> order;
  for (auto& f : ui->forms)
    if (!f->host) order.push_back(f.get());
  for (auto& f : ui->forms)
    if (f->host) order.push_back(f.get());
  ++pass;
  for (Form* f : order) {
    FormView* v = ViewOf(*f);
    if (!v) v = &MakeForm(*f);
    // Controls before the window's own state, so a hosted form finds its host.
    for (auto& c : f->controls) {
      ControlView* cv = ViewOf(*c);
      if (!cv) {
        QWidget* parent = v->client;
        if (c->container)
          if (ControlView* pv = ViewOf(*c->container); pv && pv->w) parent = pv->w;
        cv = &MakeControl(*c, parent);
      }
      cv->pass = pass;
      SyncControl(*c, *cv);
    }
    GrowFrames(*f);
    // Stacking follows the model's order.
    std::vector<uint64_t> stack;
    for (auto& c : f->controls) stack.push_back(c->id);
    if (stack != v->order) {
      v->order = stack;
      for (auto& c : f->controls)
        if (ControlView* cv = ViewOf(*c); cv && cv->w) cv->w->raise();
    }
  }
  for (Form* f : order) SyncForm(*f, *ViewOf(*f));
  // Controls unloaded since the last pass.
  for (auto it = controls.begin(); it != controls.end();) {
    if (it->second->pass != pass) {
      if (it->second->w) it->second->w->deleteLater();
      if (it->second->timer) it->second->timer->deleteLater();
      it = controls.erase(it);
    } else {
      ++it;
    }
  }
  // Visibility last, so a window shows with its controls in place.
  bool shownAgain = false;
  // A window that leaves the keys where they are: they go back there should
  // the window system activate it on its showing.
  QPointer<QWidget> keysWindow = QApplication::activeWindow(), keysWidget = QApplication::focusWidget();
  bool leftKeys = false;
  for (Form* f : order) {
    FormView& v = *ViewOf(*f);
    if (f->visible && !v.window->isVisible()) {
      const bool placed = !f->host && f->windowState == WindowState::Normal;
      // A window shown again is mapped afresh, as at its first showing: its
      // window system's window is made anew, placed by its frame. Mapped
      // again, a window manager may put the client where its frame was (a
      // title bar higher), or at a place of its own.
      if (placed && v.window->testAttribute(Qt::WA_WState_Created)) {
        v.window->Unmake();
        v.window->move(QPoint(Px(f->left), Px(f->top)));
      }
      v.placing = placed;
      v.shown.start();
      v.window->setAttribute(Qt::WA_ShowWithoutActivating, quietShows || f->leavesKeys);
      v.window->show();
      if (!f->host) v.window->raise();
      shownAgain = shownAgain || (quietShows && !f->host);
      leftKeys = leftKeys || (f->leavesKeys && !f->host);
    } else if (!f->visible && v.window->isVisible()) {
      v.window->hide();
    }
  }
  if (shownAgain) GiveKeysBack();
  if (leftKeys && !shownAgain) {
    if (keysWindow && keysWindow->isVisible()) keysWindow->activateWindow();
    if (keysWidget && keysWidget->isVisible()) keysWidget->setFocus(Qt::OtherFocusReason);
  }
  // A window's frame is known once it is shown: where it differs from the
  // one the model laid the client out for, the model lays it out again.
  for (Form* f : order) {
    FormView& v = *ViewOf(*f);
    if (f->host || !f->visible) continue;
    const FrameMetrics m = self.Frame(*f);
    if (m.border == v.frame.border && m.caption == v.frame.caption && m.menuBar == v.frame.menuBar) continue;
    v.frame = m;
    const uint64_t id = f->id;
    QTimer::singleShot(0, this, [this, id] {
      if (Form* g = LiveForm(id)) {
        UserFrameChanged(*ui, *g);
        RequestSync();
      }
    });
  }
  // A window the screen's room made smaller than the model's size: the
  // model learns the size it has and lays it out for that room (its
  // controls past the screen's bottom would otherwise scroll).
  for (Form* f : order) {
    FormView& v = *ViewOf(*f);
    if (!v.cut || f->host || !f->visible || f->windowState != WindowState::Normal) continue;
    v.cut = false;
    const uint64_t id = f->id;
    QTimer::singleShot(0, this, [this, id] {
      Form* g = LiveForm(id);
      FormView* gv = g ? ViewOf(*g) : nullptr;
      if (!gv || gv->geometry.isNull() || g->windowState != WindowState::Normal) return;
      const FrameMetrics m = self.Frame(*g);
      UserMoved(*ui, *g, g->left, g->top, static_cast<float>(gv->geometry.width() + 2 * m.border) * kTwipsPerPixel,
                static_cast<float>(gv->geometry.height() + m.caption + 2 * m.border) * kTwipsPerPixel);
      RequestSync();
    });
  }
  // A window closed under the focus (a pop-up unloaded by its own key)
  // leaves no window active: the focus the model holds is shown again, so
  // the next key reaches it.
  // Only then: a user gone to another program leaves ours as it is.
  QWidget* active = QApplication::activeWindow();
  const bool orphaned = ui->focus && !active && hadActive && (lastActive.isNull() || !lastActive->isVisible());
  if (active) lastActive = active;
  hadActive = active != nullptr || (hadActive && !orphaned);
  if (ui->focus != shownFocus || (ui->focus && ui->focus->id != shownFocusId) || orphaned) {
    shownFocus = ui->focus;
    shownFocusId = ui->focus ? ui->focus->id : 0;
    if (ui->focus)
      if (ControlView* cv = ViewOf(*ui->focus); cv && cv->w) {
        // The focus moved to another window (a click in a pop-up gives the
        // main window's keyboard line the focus): that window becomes active.
        if (QWidget* window = cv->w->window(); window && !window->isActiveWindow()) window->activateWindow();
        cv->w->setFocus(Qt::OtherFocusReason);
      }
  }
}

// ---- Window events -----------------------------------------------------------------

void QtWindows::Impl::Closing(uint64_t formId, QCloseEvent* e) {
  e->ignore();  // the model unloads, which removes the window
  if (applying) return;
  if (Form* f = LiveForm(formId)) {
    UserClose(*ui, *f);
    RequestSync();
  }
}


void QtWindows::Impl::Placed(uint64_t formId) {
  if (applying) return;
  Form* f = LiveForm(formId);
  FormView* v = f ? ViewOf(*f) : nullptr;
  if (!v || f->host || !v->window->isVisible()) return;
  // A maximize or restore moves the window before it tells of its new
  // state: the model learns the state first, so that its Resize handler
  // lays the window out for what it has become.
  // One Resize tells of both (a second one, raised while the first runs its
  // DoEvents, would be lost).
  const WindowState state = StateOf(v->window->windowState());
  const bool stateChanged = state != f->windowState;
  if (stateChanged) v->state = f->windowState = state;
  if (f->windowState == WindowState::Minimized) {
    if (stateChanged) UserFrameChanged(*ui, *f);
    return;
  }
  // For a while after it is shown, the window manager's moves are its own,
  // not the user's: the window goes back where the model put it, and the
  // model keeps that place (taking them as the user's made windows creep at
  // each reopen). The frame is the one the window system reports, never
  // Qt's memory of it: a window the window manager is framing again has
  // none, and its place then is judged once it has.
  QWindow* handle = v->window->windowHandle();
  const QMargins reported = handle ? handle->frameMargins() : QMargins();
  if (!reported.isNull()) framesSeen = true;
  // A window still waiting for its first frame is still being placed.
  const bool unframed = v->margins.isNull() && reported.isNull() && FramesComing(*f);
  const qint64 since = v->shown.elapsed();
  if (v->placing && (f->windowState != WindowState::Normal || since > (unframed ? kFramingMs : kPlacingMs)))
    v->placing = false;
  FrameEdges known{v->margins.left(), v->margins.top(), v->margins.right(), v->margins.bottom()};
  const QPoint client = v->window->geometry().topLeft();
  const PlaceVerdict place = JudgePlace(Px(f->left), Px(f->top), client.x(), client.y(),
                                        {reported.left(), reported.top(), reported.right(), reported.bottom()}, known,
                                        v->placing, FramesComing(*f) && since <= kFramingMs);
  v->margins = QMargins(known.left, known.top, known.right, known.bottom);
  if (place.kind == PlaceVerdict::Waits) {
    // The frame comes without a move: the place is judged again once the
    // window system's reports have settled.
    if (v->placing && !v->settling) {
      v->settling = true;
      QTimer::singleShot(kSettleMs, this, [this, formId] { PutBack(formId); });
    }
    if (stateChanged) {
      UserFrameChanged(*ui, *f);
      RequestSync();
    }
    return;
  }
  float left = f->left, top = f->top;
  if (place.kind == PlaceVerdict::PutBack) {
    // Not at once: while the window manager maps a window, the window
    // system reports places in passing (the screen's corner, the client
    // where the frame goes), and a move made then crosses the manager's own
    // and leaves the window a title bar higher. The window goes back only
    // if it still stands elsewhere once the reports have settled.
    if (!v->settling) {
      v->settling = true;
      QTimer::singleShot(kSettleMs, this, [this, formId] { PutBack(formId); });
    }
  } else if (place.kind == PlaceVerdict::Moved) {
    left = static_cast<float>(place.x) * kTwipsPerPixel;
    top = static_cast<float>(place.y) * kTwipsPerPixel;
  }
  // The size goes back as the model's frame measures it (a border all round,
  // the caption over the client), the frame the window is laid out by: a
  // window manager's frame thicker at the bottom (a resize handle) taken as
  // outer height grew the window by the difference at each restore.
  const FrameMetrics m = self.Frame(*f);
  float width = static_cast<float>(v->window->width() + 2 * m.border) * kTwipsPerPixel;
  float height = static_cast<float>(v->window->height() + m.caption + 2 * m.border) * kTwipsPerPixel;
  // A window at the size it was given keeps the model's: the room it took
  // beyond that for its controls is the window system's, not the user's.
  // So is a size the window manager gives just after the show (some take
  // the frame onto the client; the model taking that grew the window by a
  // frame at each reopen).
  if ((v->placing || v->window->size() == v->geometry.size()) && f->windowState == WindowState::Normal) {
    width = f->width;
    height = f->height;
  }
  const bool sized = std::abs(width - f->width) >= kTwipsPerPixel || std::abs(height - f->height) >= kTwipsPerPixel;
  if (!sized && std::abs(left - f->left) < kTwipsPerPixel && std::abs(top - f->top) < kTwipsPerPixel) {
    if (stateChanged) {
      UserFrameChanged(*ui, *f);
      RequestSync();
    }
    return;
  }
  v->geometry = QRect(v->window->pos(), v->window->size());
  UserMoved(*ui, *f, left, top, width, height);
  if (stateChanged && !sized)
    if ((f = LiveForm(formId))) UserFrameChanged(*ui, *f);
  RequestSync();
}

void QtWindows::Impl::PutBack(uint64_t formId) {
  Form* f = LiveForm(formId);
  FormView* v = f ? ViewOf(*f) : nullptr;
  if (!v) return;
  v->settling = false;
  if (f->host || !v->window->isVisible() || f->windowState != WindowState::Normal) return;
  QWindow* handle = v->window->windowHandle();
  const QMargins reported = handle ? handle->frameMargins() : QMargins();
  if (!reported.isNull()) framesSeen = true;
  FrameEdges known{v->margins.left(), v->margins.top(), v->margins.right(), v->margins.bottom()};
  const QPoint client = v->window->geometry().topLeft();
  const bool framing = FramesComing(*f) && v->shown.elapsed() <= kFramingMs;
  const PlaceVerdict place = JudgePlace(Px(f->left), Px(f->top), client.x(), client.y(),
                                        {reported.left(), reported.top(), reported.right(), reported.bottom()}, known,
                                        true, framing);
  v->margins = QMargins(known.left, known.top, known.right, known.bottom);
  // Its frame still to come: judged again a little later.
  if (place.kind == PlaceVerdict::Waits && framing) {
    v->settling = true;
    QTimer::singleShot(kSettleMs, this, [this, formId] { PutBack(formId); });
    return;
  }
  if (place.kind != PlaceVerdict::PutBack) return;
  if (place.framed) v->window->setGeometry(QRect(QPoint(place.x, place.y), v->window->size()));
  else v->window->move(QPoint(place.x, place.y));
}

void QtWindows::Impl::Activated(uint64_t formId) {
  if (applying) return;
  if (Form* f = LiveForm(formId)) {
    UserActivate(*ui, *f);
    RequestSync();
  }
}

void QtWindows::Impl::FormClicked(uint64_t formId) {
  if (applying) return;
  if (Form* f = LiveForm(formId)) {
    UserFormClick(*ui, *f);
    RequestSync();
  }
}

void ClientArea::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) impl_.FormClicked(id_);
  QWidget::mouseReleaseEvent(e);
}

void QtWindows::Impl::StateChanged(uint64_t formId) {
  if (applying) return;
  Form* f = LiveForm(formId);
  FormView* v = f ? ViewOf(*f) : nullptr;
  if (!v || f->host) return;
  const WindowState state = StateOf(v->window->windowState());
  if (state == f->windowState) return;
  // The window's new size follows this event: the model takes the state now
  // and raises Resize once both are known, else the Resize of the state,
  // running its DoEvents, would swallow the one of the size.
  v->state = f->windowState = state;
  QTimer::singleShot(0, this, [this, formId] {
    if (Form* g = LiveForm(formId)) {
      UserFrameChanged(*ui, *g);
      RequestSync();
    }
  });
}

// ---- QtWindows -----------------------------------------------------------------------

namespace {

std::atomic<int64_t> windowBellRung{0};

// The bell of the display the application shows on, rung on its own thread.
void RingWindowBell() {
  ++windowBellRung;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  if (QThread::currentThread() == app->thread()) QApplication::beep();
  else QMetaObject::invokeMethod(app, [] { QApplication::beep(); }, Qt::QueuedConnection);
}

}  // namespace

int64_t QtWindows::WindowBellCount() { return windowBellRung.load(); }

QtWindows::QtWindows(int& argc, char** argv) : impl_(std::make_unique<Impl>(*this)) {
  if (!QApplication::instance()) {
    impl_->app = std::make_unique<QApplication>(argc, argv);
    // The layouts are drawn for an 8-point interface font.
    QFont font = QApplication::font();
    font.setPixelSize(11);
    QApplication::setFont(font);
  }
  // Qt gives the C library the user's locale; under one with a decimal
  // comma strtod would stop at the point of "12.5" and printf write "12,5"
  // into every file. The files' numbers are written with a point.
  std::setlocale(LC_NUMERIC, "C");
  QMenuBar probe;
  probe.addMenu("File");
  impl_->menuHeight = probe.sizeHint().height();
  platform::SetWindowBell(RingWindowBell);
}

QtWindows::~QtWindows() {
  platform::SetWindowBell(nullptr);
  impl_->ui = nullptr;  // the model may be gone already; no input reaches it now
  impl_->applying = true;
  // A window standing inside another goes with it: delete only those still there.
  std::vector<QPointer<QWidget>> windows;
  for (auto& [id, v] : impl_->forms) windows.emplace_back(v->window);
  for (QPointer<QWidget>& w : windows) delete w.data();
  impl_->forms.clear();
  impl_->controls.clear();
  impl_->pixmaps.clear();
  // Windows and controls destroyed since the last pass of the event loop are
  // only marked for deletion; delete them now, while their application is
  // still there, else they would be left behind when it goes.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto app = std::move(impl_->app);  // the application goes last
  impl_.reset();
}

void QtWindows::Attach(Ui& ui) {
  impl_->ui = &ui;
  Refresh();
}

int QtWindows::Exec() {
  Refresh();
  return QApplication::exec();
}

void QtWindows::Quit(int code) { QApplication::exit(code); }

QWidget* QtWindows::WidgetOf(const Control& control) const {
  auto it = impl_->controls.find(control.id);
  return it == impl_->controls.end() ? nullptr : it->second->w;
}

QWidget* QtWindows::WidgetOf(const Form& form) const {
  auto it = impl_->forms.find(form.id);
  return it == impl_->forms.end() ? nullptr : it->second->window;
}

QWidget* QtWindows::ClientOf(const Form& form) const {
  auto it = impl_->forms.find(form.id);
  return it == impl_->forms.end() ? nullptr : it->second->client;
}

QAction* QtWindows::ActionOf(const MenuItem& item) const {
  for (const auto& [id, form] : impl_->forms)
    for (const auto& [itemId, action] : form->actions)
      if (itemId == item.id) return action;
  return nullptr;
}

QImage QtWindows::Grab(Form& form) {
  Refresh();
  QApplication::processEvents();
  QWidget* w = WidgetOf(form);
  return w ? w->grab().toImage() : QImage();
}

void QtWindows::Show(Form& form, bool modal) {
  Refresh();
  FormView* v = impl_->ViewOf(form);
  if (!v) return;
  if (!form.host) {
    v->window->raise();
    if ((!impl_->quietShows && !form.leavesKeys) || modal) v->window->activateWindow();
  }
  if (!modal) return;
  QEventLoop loop;
  v->modalLoop = &loop;
  loop.exec();
  if (FormView* still = impl_->ViewOf(form)) still->modalLoop = nullptr;
}

void QtWindows::Hide(Form& form) {
  FormView* v = impl_->ViewOf(form);
  if (!v) return;
  v->window->hide();
  if (v->modalLoop) v->modalLoop->quit();
}

void QtWindows::Destroy(Form& form) {
  auto it = impl_->forms.find(form.id);
  if (it == impl_->forms.end()) return;
  FormView& v = *it->second;
  if (v.modalLoop) v.modalLoop->quit();
  // Forms shown inside this one, and tool windows it owns, are set free
  // before it goes, else Qt would delete them with it.
  auto within = [&](QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
      if (p == v.window) return true;
    return false;
  };
  for (auto& [id, other] : impl_->forms)
    if (other.get() != &v && within(other->window)) {
      other->window->hide();
      other->window->setParent(nullptr);
      other->parent = nullptr;
      other->first = true;
    }
  v.window->hide();
  v.window->deleteLater();
  for (auto c = impl_->controls.begin(); c != impl_->controls.end();)
    c = c->second->formId == form.id ? impl_->controls.erase(c) : std::next(c);
  if (impl_->shownFocus && impl_->shownFocus->form == &form) impl_->shownFocus = nullptr;
  impl_->forms.erase(it);
}

void QtWindows::PumpEvents() {
  Refresh();
  QApplication::processEvents(QEventLoop::AllEvents);
}

void QtWindows::Refresh() { impl_->Refresh(); }

FrameMetrics QtWindows::Frame(const Form& form) {
  FrameMetrics m;
  bool menus = false;
  for (auto& item : form.menus) menus = menus || item->visible;
  m.menuBar = menus ? impl_->menuHeight : 0;
  auto it = impl_->forms.find(form.id);
  // The bar as built: its words' font (a Chinese fallback font is taller than
  // the Latin one the probe measured) sets its height.
  if (menus && it != impl_->forms.end() && it->second->menuBar)
    m.menuBar = std::max(m.menuBar, it->second->menuBar->sizeHint().height());
  if (form.host) return m;
  if (it != impl_->forms.end()) {
    // While a window manager frames a window shown again, the window has no
    // frame: it is laid out by the one it had.
    QWindow* handle = it->second->window->windowHandle();
    QMargins margins = handle ? handle->frameMargins() : QMargins();
    if (margins.isNull()) margins = it->second->margins;
    m.border = margins.left();
    m.caption = std::max(0, margins.top() - margins.left());
  }
  return m;
}

float QtWindows::ShownWidth(const Form& form) {
  Refresh();
  auto it = impl_->forms.find(form.id);
  if (form.host || it == impl_->forms.end() || it->second->geometry.isNull()) return form.width;
  // The client the window layer laid out, with the frame around it.
  return static_cast<float>(it->second->geometry.width() + 2 * Frame(form).border) * kTwipsPerPixel;
}

void QtWindows::ScreenSize(int32_t& widthPx, int32_t& heightPx) {
  const QScreen* s = QGuiApplication::primaryScreen();
  widthPx = s ? s->size().width() : 1024;
  heightPx = s ? s->size().height() : 768;
}

double QtWindows::PixelWidthMm() {
  const QScreen* s = QGuiApplication::primaryScreen();
  if (!s || s->size().width() <= 0) return 0;
  const double mm = s->physicalSize().width();
  // Offscreen and some virtual screens report no physical size.
  return mm > 0 ? mm / s->size().width() : 0;
}

void QtWindows::ShowUncaught(std::string_view description) { MessageBox(description, kCritical, ""); }

// ---- Dialogs -----------------------------------------------------------------------

// Around a box or dialog: once it closes, the window and the widget that had
// the keys before it have them again, whatever the window system activates
// meanwhile, and the windows the program shows again right after it (until
// the loop is idle) take no activation of their own.
class KeysBack {
 public:
  explicit KeysBack(QtWindows::Impl& impl)
      : impl_(impl), window_(QApplication::activeWindow()), focus_(QApplication::focusWidget()) {}
  ~KeysBack() {
    impl_.quietShows = true;
    impl_.keysWindow = window_;
    impl_.keysWidget = focus_;
    impl_.GiveKeysBack();
    QTimer::singleShot(0, &impl_, [&impl = impl_] {
      impl.quietShows = false;
      impl.keysWindow = impl.keysWidget = nullptr;
    });
  }
  KeysBack(const KeysBack&) = delete;
  KeysBack& operator=(const KeysBack&) = delete;

 private:
  QtWindows::Impl& impl_;
  QPointer<QWidget> window_, focus_;
};

int16_t QtWindows::MessageBox(std::string_view prompt, int32_t style, std::string_view boxTitle) {
  Refresh();
  const KeysBack keysBack(*impl_);
  QMessageBox box;
  box.setWindowTitle(boxTitle.empty() ? impl_->Q(title) : impl_->Q(std::string(boxTitle)));
  QString text = impl_->Q(std::string(prompt));
  text.replace("\r\n", "\n");
  box.setText(text);
  switch (style & 0x70) {
    case kCritical: box.setIcon(QMessageBox::Critical); break;
    case kQuestion: box.setIcon(QMessageBox::Question); break;
    case kExclamation: box.setIcon(QMessageBox::Warning); break;
    case kInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  static constexpr std::pair<int16_t, QMessageBox::StandardButton> kButtons[] = {
      {kAnswerOk, QMessageBox::Ok}, {kAnswerCancel, QMessageBox::Cancel}, {kAnswerAbort, QMessageBox::Abort},
      {kAnswerRetry, QMessageBox::Retry}, {kAnswerIgnore, QMessageBox::Ignore}, {kAnswerYes, QMessageBox::Yes},
      {kAnswerNo, QMessageBox::No},
  };
  auto standard = [](int16_t a) {
    for (auto [code, b] : kButtons)
      if (code == a) return b;
    return QMessageBox::Ok;
  };
  // The buttons speak the language of the words shown, as the system's own
  // boxes do in a Chinese Windows.
  static constexpr std::pair<int16_t, const char*> kChineseButtons[] = {
      {kAnswerOk, "確定"},          {kAnswerCancel, "取消"},      {kAnswerAbort, "中止(&A)"},
      {kAnswerRetry, "重試(&R)"},   {kAnswerIgnore, "略過(&I)"},  {kAnswerYes, "是(&Y)"},
      {kAnswerNo, "否(&N)"},
  };
  const auto answers = MessageBoxAnswers(style);
  std::vector<QPushButton*> buttons;
  for (int16_t a : answers) {
    buttons.push_back(box.addButton(standard(a)));
    if (impl_->CodePage() == 950)
      for (auto [code, text] : kChineseButtons)
        if (code == a) buttons.back()->setText(QString::fromUtf8(text));
  }
  // A short text makes a narrow box, whose title the window manager would
  // cut ("Ta... u"): the box is as wide as its title needs.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(TitleRoom(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  box.setDefaultButton(buttons[MessageBoxDefaultButton(style)]);
  if (const int16_t esc = MessageBoxEscapeAnswer(style)) box.setEscapeButton(box.button(standard(esc)));
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i] == clicked) return answers[i];
  const int16_t esc = MessageBoxEscapeAnswer(style);
  return esc ? esc : answers.front();
}

std::string QtWindows::InputBox(std::string_view prompt, std::string_view boxTitle, std::string_view defaultText,
                                float xTwips, float yTwips) {
  Refresh();
  const KeysBack keysBack(*impl_);
  QInputDialog box;
  box.setWindowTitle(boxTitle.empty() ? impl_->Q(title) : impl_->Q(std::string(boxTitle)));
  QString text = impl_->Q(std::string(prompt));
  text.replace("\r\n", "\n");
  box.setLabelText(text);
  box.setTextValue(impl_->Q(std::string(defaultText)));
  if (xTwips >= 0 && yTwips >= 0) box.move(Px(xTwips), Px(yTwips));
  if (box.exec() != QDialog::Accepted) return {};
  return impl_->A(box.textValue());
}

FileDialogResult QtWindows::FileDialog(const FileDialogRequest& request) {
  Refresh();
  const KeysBack keysBack(*impl_);
  QFileDialog box;
  box.setOption(QFileDialog::DontUseNativeDialog);
  box.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  box.setFileMode(request.save || !request.fileMustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (request.save && !request.overwritePrompt) box.setOption(QFileDialog::DontConfirmOverwrite);
  // An open takes a name typed without an extension as one of the file type
  // (a save gets its extension from the chosen filter, below).
  if (!request.save && !request.defaultExt.empty()) box.setDefaultSuffix(impl_->Q(request.defaultExt));
  // With no title of the program's own the dialog keeps Qt's, which is in
  // the program's language ("Save As" stood in English in Chinese).
  if (!request.title.empty()) box.setWindowTitle(impl_->Q(request.title));
  QStringList filters;
  for (const FileFilter& f : ParseFileFilter(request.filter)) {
    QString patterns;
    for (const auto& p : f.patterns) patterns += (patterns.isEmpty() ? "" : " ") + impl_->Q(p);
    QString d = impl_->Q(f.description);
    // Qt reads the patterns from the brackets at the end of each entry.
    if (!d.endsWith("(" + patterns + ")")) d += " (" + patterns + ")";
    filters << d;
  }
  if (!filters.isEmpty()) {
    box.setNameFilters(filters);
    box.selectNameFilter(filters.value(std::clamp(request.filterIndex - 1, 0, static_cast<int>(filters.size()) - 1)));
  }
  if (!request.initDir.empty()) {
    // A folder that is gone opens the nearest one above it that is there,
    // never the folder the program happened to start in.
    std::filesystem::path folder = HostPath(request.initDir);
    std::error_code ec;
    while (!folder.empty() && !std::filesystem::is_directory(folder, ec) && folder.has_relative_path())
      folder = folder.parent_path();
    box.setDirectory(QString::fromStdString(folder.string()));
  }
  if (!request.fileName.empty()) box.selectFile(impl_->Q(FileTitle(request.fileName)));
  FileDialogResult r;
  if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return r;
  const std::string host = box.selectedFiles().front().toStdString();
  std::string windows = WindowsPathFor(host);
  // A file outside every drive folder keeps its own path, which the path
  // mapping passes through unchanged.
  if (windows.empty()) windows = Utf8ToAnsi(host, impl_->CodePage());
  r.filterIndex = std::max(1, static_cast<int>(filters.indexOf(box.selectedNameFilter())) + 1);
  if (request.save) windows = SavedFileName(request, windows, r.filterIndex);
  r.ok = true;
  r.fileName = windows;
  r.fileTitle = FileTitle(windows);
  return r;
}

bool QtWindows::ChooseColour(int32_t& colour) {
  Refresh();
  const QColor c = QColorDialog::getColor(VbColour(colour, Qt::black));
  if (!c.isValid()) return false;
  colour = FromQColour(c);
  return true;
}

}  // namespace platform::qt
