// A piece hatch the outline is too long for, through the real window: the
// 200 x 100 ellipse of Garment > New Piece with its curve spans cut into
// so many points that a hatch scan cannot cross its outline whole. The
// symbol palette's Hatch says so in a box and the piece stays as it was.
// Qt's own mouse and key events, offscreen, in English and in Chinese.
#include <gtest/gtest.h>

#include <string>

#include "cad/app/tests/real_window.h"
#include "cad/store/element_store.h"
#include "cad/store/store_debug.h"

namespace {

using tamsu::app::testing::Pixel;
using tamsu::app::testing::RealWindow;
using tamsu::app::testing::TypeLine;

class HatchRefusalWindowTest : public ::testing::TestWithParam<RealWindow::Language> {};

TEST_P(HatchRefusalWindowTest, AnOutlineTooLongToHatchSaysSoAndKeepsThePiece) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  w.P().settings.CurveSectionCount = 600;  // points a curve span is cut into
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "NewMnu"));
  ASSERT_TRUE(w.ClickControl("PieceFrm", "RelXYEllipse"));
  for (const char* v : {"0,0", "200", "100"}) TypeLine(w, v);
  w.Key(Qt::Key_Escape);
  const tamsu::store::ElementStore& s = w.P().store;
  const int16_t h = w.P().layers.LayerObjectLast[w.P().layers.CurrentLayer];
  ASSERT_NE(h, 0);
  int points = 0;
  for (int16_t e = tamsu::store::ServiceElement(s, h, 4); e != tamsu::store::SectionEnd(s, h, 1); e = s.ElemNext[e])
    ++points;
  ASSERT_GT(points, 10208) << "an outline longer than a hatch scan crosses";

  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "SymbolMnu"));
  ASSERT_TRUE(w.ClickControl("SymFrm", "SelPcs"));
  w.ClickDrawing(Pixel(w, 0, 50));
  ASSERT_EQ(w.P().store.CurrentObject, h);
  const std::string before = tamsu::store::DumpStore(w.P());
  w.ForgetBoxes();
  ASSERT_TRUE(w.ClickControl("SymFrm", "Hatch"));
  for (const char* v : {"0", "10", "1", "100,50"}) TypeLine(w, v);
  ASSERT_EQ(w.Boxes().size(), 1u) << "the refusal is told: " << w.MessageField();
  EXPECT_NE(w.Boxes().front().find(GetParam() == RealWindow::English ? "Too many outline points" : "輪廓點數"),
            std::string::npos)
      << w.Boxes().front();
  EXPECT_EQ(tamsu::store::DumpStore(w.P()), before) << "the piece as it was";
  w.Key(Qt::Key_Escape);
  w.ForgetBoxes();
}

INSTANTIATE_TEST_SUITE_P(Languages, HatchRefusalWindowTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const auto& info) { return info.param == RealWindow::English ? "English" : "Chinese"; });

}  // namespace
