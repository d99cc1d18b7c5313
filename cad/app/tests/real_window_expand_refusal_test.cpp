// An expansion the piece cannot take, through the real window: Expand
// Width on the 200 x 100 rectangle, its halves swinging about (0, 0) and
// (200, 100) with the apex (200, 0), asked for a width they cannot reach.
// The program says so in a box and the piece stays as it was. Qt's own
// mouse and key events, offscreen, in English and in Chinese.
#include <gtest/gtest.h>

#include <string>

#include "cad/app/tests/real_window.h"
#include "cad/store/store_debug.h"

namespace {

using tamsu::app::testing::RealWindow;

class ExpandRefusalWindowTest : public ::testing::TestWithParam<RealWindow::Language> {};

TEST_P(ExpandRefusalWindowTest, AWidthTheHalvesCannotReachSaysSoAndKeepsThePiece) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(RectanglePiece(w));
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "DartMnu"));
  ASSERT_TRUE(w.ClickControl("DartFrm", "SelPcs"));
  w.ClickDrawing(Pixel(w, 100, 0));
  const std::string before = tamsu::store::DumpStore(w.P());
  w.ForgetBoxes();
  ASSERT_TRUE(w.ClickControl("DartFrm", "ExpandWidth"));
  w.ClickDrawing(Pixel(w, 0, 0));
  w.ClickDrawing(Pixel(w, 200, 100));
  w.ClickDrawing(Pixel(w, 200, 0));
  TypeLine(w, "1000");
  ASSERT_EQ(w.Boxes().size(), 1u) << "the refusal is told: " << w.MessageField();
  EXPECT_FALSE(w.Boxes().front().empty());
  EXPECT_EQ(tamsu::store::DumpStore(w.P()), before) << "the piece as it was";
  w.Key(Qt::Key_Escape);
  w.ForgetBoxes();
}

INSTANTIATE_TEST_SUITE_P(Languages, ExpandRefusalWindowTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const auto& info) { return info.param == RealWindow::English ? "English" : "Chinese"; });

}  // namespace
