// The piece-area window through the real window: Garment > Measure, its
// "Pcs Area" button, with a 200 x 100 piece drawn. The window stands at
// the drawing area's top beside the command area, as high as its table
// with its own caption, with its caption and frame on the screen; its
// cells read whole, the heads and the total row's label alike; its sheet
// shows the piece; Escape closes it. Offscreen, in English and in Chinese.
#include <gtest/gtest.h>

#include <QStyle>
#include <QTableView>

#include <string>

#include "cad/app/tests/real_window.h"

namespace {

using tamsu::app::testing::RealWindow;
using tamsu::app::testing::RectanglePiece;
namespace ui = platform::ui;

class PieceAreaWindowTest : public ::testing::TestWithParam<RealWindow::Language> {};

TEST_P(PieceAreaWindowTest, StandsBesideTheCommandAreaShowsThePieceAndClosesOnEscape) {
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(RectanglePiece(w));
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "MeasMnu"));
  ASSERT_TRUE(w.ClickControl("MeasureFrm", "ShowPcsArea"));
  ASSERT_TRUE(w.Visible("DspPcsArea"));
  ui::Form& main = w.Main();
  ui::Form& area = *w.Form("DspPcsArea");
  const auto& m = w.P().shell.metrics;
  EXPECT_EQ(area.top, main.top + m.DrawAreaTopOffset);
  EXPECT_EQ(area.left, main.left + m.DrawAreaLeftOffset + 1200);
  const float frame = area.height - ui::ClientHeight(w.App().ui, area);
  EXPECT_GT(frame, 0);
  EXPECT_EQ(area.height, frame + 2805);
  EXPECT_EQ(area.width, 10620);
  // Its frame lies below the main window's menus and bars, on the screen.
  QWidget* window = w.Window("DspPcsArea");
  QWidget* cad = w.Widget(main, "CadPict");
  EXPECT_GE(window->frameGeometry().top(), cad->mapToGlobal(QPoint(0, 0)).y() - 2 * frame / 15);
  EXPECT_GE(window->frameGeometry().top(), 0);

  // Every cell, the column heads and the total row's label among them,
  // reads whole in the font it is drawn in.
  auto* grid = window->findChild<QTableView*>();
  ASSERT_NE(grid, nullptr);
  ASSERT_GE(grid->model()->rowCount(), 3);
  // What the item delegate leaves of a column: its two text margins and the grid line.
  const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
  for (int r = 0; r < grid->model()->rowCount(); ++r)
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
      const QModelIndex cell = grid->model()->index(r, c);
      const QVariant drawn = cell.data(Qt::FontRole);
      const QFont font = drawn.isValid() ? drawn.value<QFont>() : grid->font();
      const QString text = cell.data().toString();
      EXPECT_LE(QFontMetrics(font).horizontalAdvance(text), grid->columnWidth(c) - margin) << text.toStdString();
    }
  // The sheet shows the piece: its outline in cyan, its start in red.
  QWidget* sheet = w.Widget(area, "PcsPict");
  const QImage shown = sheet->grab().toImage();
  int cyan = 0, red = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      const QRgb c = shown.pixel(x, y);
      cyan += c == qRgb(0, 255, 255);
      red += c == qRgb(255, 0, 0);
    }
  EXPECT_GT(cyan, 40);
  EXPECT_GT(red, 3);

  // Escape where the focus stands closes it and takes it off the pop-up list.
  w.FocusOn(grid);
  w.Key(Qt::Key_Escape);
  EXPECT_FALSE(w.Visible("DspPcsArea"));
  EXPECT_EQ(w.Form("DspPcsArea"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Languages, PieceAreaWindowTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const ::testing::TestParamInfo<RealWindow::Language>& i) {
                           return i.param == RealWindow::English ? std::string("English") : std::string("Chinese");
                         });

}  // namespace
