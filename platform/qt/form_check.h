// platform/qt: what a user sees of a form on the real window system, read
// from the widgets the Qt backend made (for tests). FormFaults lists every
// shown control that a user cannot see whole: one that reaches outside its
// container or the window's client area, one lying partly over another
// shown control of its container or hiding one wholly (only a backdrop, a
// frame, a bare label or a picture, may hold a smaller one, and it lies
// under it), one whose text is wider or taller than the control as
// Qt's font metrics measure it in the control's own font, a picture button
// with nothing to show, and a scroll bar of the window over a control a
// wider window would show whole. Two neighbours may share the pixel of their
// edge. A window with tab controls is checked on every page, each shown
// as a click on its tab shows it, and left on the page it showed.
// CodeNameCaptions lists the shown controls whose text is their code
// name ("SaveMarkMold", "Frame4") instead of their words; ShownTexts every
// caption, tip and list entry a user reads.
//
//   for (const std::string& fault : platform::qt::FormFaults(qt, form)) ADD_FAILURE() << fault;
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QWidget>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/qt/qt_windows.h"
#include "platform/ui_model.h"

namespace platform::qt {

// The room a check or option button's indicator takes before its text.
inline int IndicatorRoom(const QWidget* w) {
  const QStyle* s = w->style();
  if (qobject_cast<const QCheckBox*>(w))
    return s->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
           s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
  if (qobject_cast<const QRadioButton*>(w))
    return s->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
           s->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
  if (qobject_cast<const QPushButton*>(w)) return std::max(4, s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w));
  return 0;
}

// The text a widget shows without its access-key marks, and what it needs
// (width x height) in the widget's font; an empty size for no text.
inline QSize TextNeed(const QWidget* w, QString* shown = nullptr) {
  QString text;
  bool wrapped = false;
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
    if (auto* p = qobject_cast<const QPushButton*>(w); p && !p->icon().isNull()) return {};
    text = b->text();
  } else if (auto* l = qobject_cast<const QLabel*>(w)) {
    if (!l->pixmap().isNull()) return {};
    text = l->text();
    wrapped = l->wordWrap();
  } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
    text = g->title();
  }
  text.replace("&&", "\x01").remove('&').replace("\x01", "&");
  if (shown) *shown = text;
  if (text.trimmed().isEmpty()) return {};
  const QFontMetrics fm(w->font());
  if (wrapped && !text.contains('\n') && fm.horizontalAdvance(text) <= w->width()) wrapped = false;
  if (wrapped) {
    // A wrapped label needs the lines it breaks into, and its longest word.
    const QRect r = fm.boundingRect(QRect(0, 0, std::max(1, w->width()), 100000), Qt::TextWordWrap, text);
    int word = 0;
    for (const QString& part : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
      // Chinese breaks between any two characters: its widest one is the least.
      if (part.toUtf8().size() > part.size()) {
        for (const QChar ch : part) word = std::max(word, fm.horizontalAdvance(ch));
      } else {
        word = std::max(word, fm.horizontalAdvance(part));
      }
    }
    return {word, r.height()};
  }
  int width = 0, lines = 0;
  for (const QString& line : text.split('\n')) {
    width = std::max(width, fm.horizontalAdvance(line));
    ++lines;
  }
  int extra = IndicatorRoom(w);
  if (qobject_cast<const QGroupBox*>(w)) extra = 16;  // the title's inset from the frame's corner
  return {width + extra, (lines - 1) * fm.lineSpacing() + fm.ascent() + fm.descent()};
}

// A control's name as the code names them: a capital after a small letter,
// a digit or an underscore inside ("SaveMarkMold", "Frame4", "Lbl_1"), not
// a plain word ("Copy", "OK").
inline bool IsCodeName(const std::string& name) {
  for (size_t i = 1; i < name.size(); ++i) {
    const char a = name[i - 1], b = name[i];
    if ((a >= 'a' && a <= 'z' && b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_') return true;
  }
  return false;
}

// A control drawn under what lies on it: a frame, a label without words
// (a rule, a coloured box), a picture (a smaller control on it, such as a
// slot's number on a piece's picture, leaves the rest of it seen).
inline bool IsBackdrop(const ui::Control& c) {
  switch (c.kind) {
    case ui::Kind::Frame: case ui::Kind::Image: case ui::Kind::PictureBox: return true;
    case ui::Kind::Label: return c.caption.empty();
    default: return false;
  }
}

// Where a frame's style draws its title.
inline QRect TitleRect(const QGroupBox* frame) {
  QStyleOptionGroupBox option;
  option.initFrom(frame);
  option.text = frame->title();
  option.lineWidth = 1;
  option.textAlignment = frame->alignment();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (frame->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
  return frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
}

// A is drawn above b, its sibling: later in its parent's stacking order.
inline bool Above(const QWidget* a, const QWidget* b) {
  const QObjectList& order = a->parentWidget()->children();
  return order.indexOf(a) > order.indexOf(b);
}

// The faults of the form as it is shown now: its current pages only.
inline std::vector<std::string> ShownPageFaults(QtWindows& qt, ui::Form& form) {
  std::vector<std::string> faults;
  QWidget* window = qt.WidgetOf(form);
  QWidget* client = qt.ClientOf(form);
  if (!window || !client) return {"form " + form.name + " is not shown"};
  const auto name = [](const ui::Control& c) {
    return c.name + (c.index >= 0 ? "(" + std::to_string(c.index) + ")" : "");
  };
  const auto rect = [](const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
  };
  // The client area; where the screen is too small for it, the window
  // scrolls it, and a control it holds is still within the user's reach.
  const QRect seen = client->rect();
  std::map<QWidget*, std::vector<const ui::Control*>> siblings;
  for (auto& cp : form.controls) {
    const ui::Control& c = *cp;
    QWidget* w = qt.WidgetOf(c);
    if (!w || !w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0) continue;
    QWidget* parent = w->parentWidget();
    // Inside its container, and the container's part of the client area. A
    // picture bigger than its whole container is a view its scroll bars pan.
    const bool panned = c.kind == ui::Kind::PictureBox &&
                        (w->width() > parent->width() || w->height() > parent->height());
    // A frame hides wholly what lies outside it (a palette's collapsed frame).
    const bool hidden = parent != client && !parent->rect().intersects(w->geometry());
    if (hidden) continue;
    // A window that pages its controls with its own scroll bar keeps those
    // paged out of sight wholly outside its client area.
    if (form.pagesItself && parent == client && !seen.intersects(w->geometry())) continue;
    // A frame's title heads it: what the frame holds leaves its letters
    // seen, down to their baseline. A check or option box or a bare label
    // paints only its centred box and words: its top edge may reach a little
    // higher.
    if (auto* frame = qobject_cast<const QGroupBox*>(parent); frame && !frame->title().trimmed().isEmpty()) {
      const QRect title = TitleRect(frame);
      const QFontMetrics fm(frame->font());
      const int baseline = title.top() + (title.height() - fm.height()) / 2 + fm.ascent();
      const bool seeThrough = qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w) ||
                              (qobject_cast<const QLabel*>(w) && !w->autoFillBackground());
      if (title.intersects(w->geometry()) && w->y() < baseline - (seeThrough ? 3 : 0))
        faults.push_back(form.name + ": " + name(c) + " at " + rect(w->geometry()) + " lies over the title of its frame at " +
                         rect(title));
    }
    if (panned) {
    } else if (!parent->rect().contains(w->geometry()))
      faults.push_back(form.name + ": " + name(c) + " at " + rect(w->geometry()) + " reaches outside its container of " +
                       std::to_string(parent->width()) + "x" + std::to_string(parent->height()));
    else if (parent == client && !seen.contains(w->geometry()))
      faults.push_back(form.name + ": " + name(c) + " at " + rect(w->geometry()) + " lies beyond the client area of " +
                       std::to_string(seen.width()) + "x" + std::to_string(seen.height()));
    siblings[parent].push_back(&c);
    // A picture button (clicked, a tip naming what it does, no words) shows
    // its picture or its drawing.
    const bool clicked = (c.on.Click || c.on.MouseDown) && !c.toolTip.empty();
    if ((c.kind == ui::Kind::PictureBox || c.kind == ui::Kind::Image) && clicked && c.picture.empty() && !c.raster &&
        c.caption.empty())
      faults.push_back(form.name + ": " + name(c) + " is a picture button with no picture");
    if (auto* b = qobject_cast<const QPushButton*>(w); b && b->text().trimmed().isEmpty() && b->icon().isNull())
      faults.push_back(form.name + ": " + name(c) + " is a button with neither words nor a picture");
    QString text;
    const QSize need = TextNeed(w, &text);
    if (need.isValid() && (need.width() > w->width() || need.height() > w->height()))
      faults.push_back(form.name + ": " + name(c) + " '" + text.toStdString() + "' needs " +
                       std::to_string(need.width()) + "x" + std::to_string(need.height()) + ", has " +
                       std::to_string(w->width()) + "x" + std::to_string(w->height()));
  }
  for (auto& [parent, list] : siblings)
    for (size_t i = 0; i < list.size(); ++i)
      for (size_t j = i + 1; j < list.size(); ++j) {
        const QRect a = qt.WidgetOf(*list[i])->geometry(), b = qt.WidgetOf(*list[j])->geometry();
        if (!a.intersects(b)) continue;
        // Wholly inside a backdrop drawn under it: the design's stacking.
        const ui::Control &ca = *list[i], &cb = *list[j];
        QWidget *wa = qt.WidgetOf(ca), *wb = qt.WidgetOf(cb);
        if (a != b && a.contains(b) && IsBackdrop(ca) && Above(wb, wa)) continue;
        if (a != b && b.contains(a) && IsBackdrop(cb) && Above(wa, wb)) continue;
        // A line (a control one or two pixels thin) is drawn over what it marks;
        // neighbours that share their edge pixel hide nothing of each other.
        if (std::min({a.width(), a.height(), b.width(), b.height()}) <= 2) continue;
        const QRect both = a.intersected(b);
        if (std::min(both.width(), both.height()) <= 1) continue;
        faults.push_back(form.name + ": " + name(*list[i]) + " at " + rect(a) + " and " + name(*list[j]) + " at " +
                         rect(b) + " lie over each other");
      }
  // The window's scroll bar over the client: the controls under it are cut
  // although the screen has room for a window that wide.
  if (auto* viewport = client->parentWidget())
    if (auto* scroller = qobject_cast<QAbstractScrollArea*>(viewport->parentWidget()))
      if (const QScrollBar* bar = scroller->verticalScrollBar();
          bar->isVisible() && client->width() > viewport->width() &&
          window->frameGeometry().width() + bar->width() <= window->screen()->availableGeometry().width()) {
        std::string cut;
        for (auto& cp : form.controls)
          if (QWidget* w = qt.WidgetOf(*cp); w && w->parentWidget() == client && w->isVisibleTo(window) &&
                                             w->geometry().right() >= viewport->width())
            cut += " " + name(*cp);
        faults.push_back(form.name + ": its scroll bar covers " + std::to_string(client->width() - viewport->width()) +
                         " pixels of the client's " + std::to_string(client->width()) + ", over" + cut);
      }
  return faults;
}

inline std::vector<std::string> FormFaults(QtWindows& qt, ui::Form& form) {
  std::vector<std::string> faults = ShownPageFaults(qt, form);
  QWidget* window = qt.WidgetOf(form);
  if (!window) return faults;
  const auto settle = [&qt] {
    QApplication::processEvents();
    qt.Refresh();
    QApplication::processEvents();
  };
  for (QTabBar* bar : window->findChildren<QTabBar*>()) {
    if (!bar->isVisibleTo(window) || bar->count() < 2) continue;
    const int shown = bar->currentIndex();
    for (int i = 0; i < bar->count(); ++i) {
      if (i == shown) continue;
      emit bar->tabBarClicked(i);
      settle();
      for (std::string& fault : ShownPageFaults(qt, form))
        if (std::find(faults.begin(), faults.end(), fault) == faults.end())
          faults.push_back("page " + std::to_string(i + 1) + ": " + fault);
    }
    emit bar->tabBarClicked(shown);
    settle();
  }
  return faults;
}

// Every text a user reads on the shown controls of the form: captions,
// titles, tips and list entries, each with its control's name.
inline std::vector<std::pair<std::string, QString>> ShownTexts(QtWindows& qt, ui::Form& form) {
  std::vector<std::pair<std::string, QString>> texts;
  QWidget* window = qt.WidgetOf(form);
  if (!window) return texts;
  texts.emplace_back(form.name, window->windowTitle());
  for (auto& cp : form.controls) {
    QWidget* w = qt.WidgetOf(*cp);
    if (!w || !w->isVisibleTo(window)) continue;
    QString text;
    TextNeed(w, &text);
    texts.emplace_back(cp->name, text);
    texts.emplace_back(cp->name, w->toolTip());
    if (auto* combo = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < combo->count(); ++i) texts.emplace_back(cp->name, combo->itemText(i));
    if (auto* list = qobject_cast<QListWidget*>(w))
      for (int i = 0; i < list->count(); ++i) texts.emplace_back(cp->name, list->item(i)->text());
  }
  return texts;
}

// The shown controls of the form whose text is their own code name.
inline std::vector<std::string> CodeNameCaptions(QtWindows& qt, ui::Form& form) {
  std::vector<std::string> names;
  QWidget* window = qt.WidgetOf(form);
  if (!window) return names;
  for (auto& cp : form.controls) {
    QWidget* w = qt.WidgetOf(*cp);
    if (!w || !w->isVisibleTo(window)) continue;
    QString text;
    TextNeed(w, &text);
    if (text.toStdString() == cp->name && IsCodeName(cp->name)) names.push_back(cp->name);
  }
  return names;
}

}  // namespace platform::qt
