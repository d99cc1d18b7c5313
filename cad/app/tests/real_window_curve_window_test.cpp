// The curve window through the real window: Pattern > "Curve / Pat to Pcs",
// "Open Curve". The window "Create Curve" stands topmost at the drawing
// area's top, against the command area, with its caption in the user's
// language and a client area of 2655 twips under it that holds every button
// whole. Offscreen, in English and in Chinese.
#include <gtest/gtest.h>

#include <string>

#include "cad/app/tests/real_window.h"

namespace {

using tamsu::app::testing::RealWindow;
namespace ui = platform::ui;

class CurveWindowTest : public ::testing::TestWithParam<RealWindow::Language> {};

TEST_P(CurveWindowTest, StandsBesideTheCommandAreaCaptionedAndWhole) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(w.ChooseMenu("PatMnu", "CrvMnu"));
  ASSERT_TRUE(w.ClickControl("CrvFrm", "OpenCrv"));
  ASSERT_TRUE(w.Visible("CreateCrvFrm"));
  ui::Form& main = w.Main();
  ui::Form& curve = *w.Form("CreateCrvFrm");
  const auto& m = w.P().shell.metrics;
  EXPECT_TRUE(curve.topmost);
  EXPECT_EQ(curve.top, main.top + m.DrawAreaTopOffset);
  EXPECT_EQ(curve.left, main.left + m.DrawAreaLeftOffset);
  EXPECT_EQ(curve.width, 1800);
  EXPECT_EQ(ui::ClientHeight(w.App().ui, curve), 2655);
  EXPECT_GT(curve.height, 2655);  // a caption of its own
  QWidget* window = w.Window("CreateCrvFrm");
  EXPECT_EQ(window->windowTitle().toStdString(), w.Shown(curve.caption));
  if (GetParam() == RealWindow::Chinese) EXPECT_NE(curve.caption, "Create Curve");
  else EXPECT_EQ(curve.caption, "Create Curve");
  EXPECT_EQ(w.CutControls(window), std::vector<std::string>{});
  // Clear of the drawing area: it does not stand over the command area.
  QWidget* area = w.Widget(main, "CmmdArea");
  const QRect areaOnScreen(area->mapToGlobal(QPoint(0, 0)), area->size());
  EXPECT_FALSE(areaOnScreen.intersects(window->geometry()));

}

INSTANTIATE_TEST_SUITE_P(Languages, CurveWindowTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const ::testing::TestParamInfo<RealWindow::Language>& i) {
                           return i.param == RealWindow::English ? std::string("English") : std::string("Chinese");
                         });

}  // namespace
