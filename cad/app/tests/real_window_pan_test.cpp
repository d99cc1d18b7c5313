// The middle-button pan through the real window: a 200 x 100 piece, then a
// press, moves and a release of the middle button in the drawing area, as
// Qt delivers them. On a picture of one screen the view follows the
// pointer and the picture keeps its place; on a picture of four screens the
// drag slides the picture, which stays behind the toolbars, the command
// area and the scroll bars wherever it slides. Offscreen, in English and
// in Chinese.
#include <gtest/gtest.h>

#include <QMouseEvent>

#include <cmath>

#include "cad/app/tests/real_window.h"
#include "cad/shell/main_window.h"

namespace {

using tamsu::app::testing::Pixel;
using tamsu::app::testing::RealWindow;
using tamsu::app::testing::RectanglePiece;

// A middle-button event at `at` of the drawing area.
void Middle(RealWindow& w, QEvent::Type type, QPoint at) {
  QWidget* cad = w.Widget(w.Main(), "CadPict");
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MiddleButton;
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::MiddleButton;
  QMouseEvent e(type, QPointF(at), cad->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(cad, &e);
  w.Settle();
}

// The drag from `from` by (dx, dy) screen pixels in steps of at most 10,
// each step's position taken in the picture as it stands then.
void Drag(RealWindow& w, QPoint from, int dx, int dy) {
  QWidget* cad = w.Widget(w.Main(), "CadPict");
  const QPoint start = cad->mapTo(w.MainWindow(), from);
  Middle(w, QEvent::MouseButtonPress, from);
  const int steps = std::max(1, std::max(std::abs(dx), std::abs(dy)) / 10);
  QPoint at = from;
  for (int k = 1; k <= steps; ++k) {
    const QPoint screen = start + QPoint(dx * k / steps, dy * k / steps);
    at = cad->mapFrom(w.MainWindow(), screen);
    Middle(w, QEvent::MouseMove, at);
  }
  Middle(w, QEvent::MouseButtonRelease, cad->mapFrom(w.MainWindow(), start + QPoint(dx, dy)));
}

// The control the screen shows at `at` of the main window's client area.
QWidget* ShownAt(RealWindow& w, QWidget* control) {
  const QPoint centre = control->mapTo(w.MainWindow(), control->rect().center());
  return w.MainWindow()->childAt(centre);
}

class PanWindowTest : public ::testing::TestWithParam<RealWindow::Language> {};

TEST_P(PanWindowTest, OnOneScreenTheViewFollowsThePointerAndThePictureStays) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(RectanglePiece(w));
  QWidget* cad = w.Widget(w.Main(), "CadPict");
  const QRect placed = cad->geometry();
  const struct { int dx, dy; } kCases[] = {{-100, -100}, {-100, 0}, {0, -100}, {70, 40}};
  for (const auto& c : kCases) {
    const QPoint grab = Pixel(w, 100, 50);  // the piece's middle
    Drag(w, grab, c.dx, c.dy);
    EXPECT_EQ(cad->geometry(), placed) << c.dx << "," << c.dy;
    const QPoint now = Pixel(w, 100, 50);
    EXPECT_NEAR(now.x() - grab.x(), c.dx, 2) << c.dx << "," << c.dy;
    EXPECT_NEAR(now.y() - grab.y(), c.dy, 2) << c.dx << "," << c.dy;
    // The picture shows the piece where it went.
    const QImage shown = w.Drawing();
    const QPoint corner = Pixel(w, 0, 0);
    ASSERT_TRUE(shown.rect().contains(corner));
    EXPECT_NE(shown.pixel(corner), shown.pixel(5, 5)) << c.dx << "," << c.dy;
  }
}

TEST_P(PanWindowTest, OnFourScreensThePictureSlidesBehindTheBarsAndThePalette) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(RectanglePiece(w));
  w.P().shell.layout.DrawAreaOption = 1;
  tamsu::shell::ResizeMainWindow(w.P());
  w.Settle();
  QWidget* cad = w.Widget(w.Main(), "CadPict");
  QWidget* hs = w.Widget(w.Main(), "CadPictHScroll");
  QWidget* vs = w.Widget(w.Main(), "CadPictVScroll");
  const char* kCovering[] = {"CmmdToolbar", "ParaToolbar", "MessToolbar", "KbdToolbar", "CmmdArea",
                             "CadPictHScroll", "CadPictVScroll"};
  const struct { int dx, dy; } kCases[] = {{-100, -100}, {150, 120}, {-40, 90}};
  for (const auto& c : kCases) {
    const int h0 = w.Main().Get("CadPictHScroll").value, v0 = w.Main().Get("CadPictVScroll").value;
    const QPoint grab = Pixel(w, 100, 50);
    const QPoint before = cad->mapTo(w.MainWindow(), grab);
    Drag(w, grab, c.dx, c.dy);
    EXPECT_NEAR(w.Main().Get("CadPictHScroll").value, h0 - c.dx, 1) << c.dx;
    EXPECT_NEAR(w.Main().Get("CadPictVScroll").value, v0 - c.dy, 1) << c.dy;
    const QPoint after = cad->mapTo(w.MainWindow(), Pixel(w, 100, 50)) - before;
    EXPECT_NEAR(after.x(), c.dx, 1);
    EXPECT_NEAR(after.y(), c.dy, 1);
    for (const char* name : kCovering) {
      QWidget* bar = w.Widget(w.Main(), name);
      ASSERT_NE(bar, nullptr) << name;
      if (!bar->isVisible()) continue;
      QWidget* shown = ShownAt(w, bar);
      EXPECT_TRUE(shown == bar || bar->isAncestorOf(shown)) << name << " after " << c.dx << "," << c.dy;
    }
    // The picture is what shows in the middle of the visible area.
    const QPoint middle((hs->geometry().left() + hs->geometry().right()) / 2,
                        (vs->geometry().top() + vs->geometry().bottom()) / 2);
    EXPECT_EQ(w.MainWindow()->childAt(middle), cad);
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, PanWindowTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const ::testing::TestParamInfo<RealWindow::Language>& i) {
                           return i.param == RealWindow::English ? std::string("English") : std::string("Chinese");
                         });

}  // namespace
