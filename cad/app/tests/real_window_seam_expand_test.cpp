// A seam widened by the seam palette's Seam Expand follows an outline edit
// as wide as it was made, through the real window: a 200 x 100 piece, its
// seam 5 wide with the left side tapered from 5 at the top to 15 at the
// bottom, expanded by 5, then Move Point on the modify palette at the far
// corner. The seam's corner beside the two sides left alone stays where
// the taper put it, near enough. Qt's own mouse and key events, offscreen, in English
// and in Chinese.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "cad/app/tests/real_window.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"

namespace {

using tamsu::app::testing::RealWindow;

struct Point {
  float x, y;
};

// The seam vertex of the layer's last piece nearest (x, y).
Point SeamNear(tamsu::Program& p, float x, float y) {
  const tamsu::store::ElementStore& s = p.store;
  const int16_t h = p.layers.LayerObjectLast[p.layers.CurrentLayer];
  Point best{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  if (h == 0 || s.ElemType[h] != tamsu::store::KindPiece) return best;
  const int16_t end = tamsu::store::ObjectEnd(s, h);
  for (int16_t e = tamsu::store::ServiceElement(s, h, 4); e != end && e != 0;) {
    e = s.ElemNext[e];
    if (s.ElemType[e] == tamsu::store::ElemSeamVertex &&
        std::hypot(s.ElemX[e] - x, s.ElemY[e] - y) < std::hypot(best.x - x, best.y - y))
      best = {s.ElemX[e], s.ElemY[e]};
  }
  return best;
}

float Apart(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

class SeamExpandWindowTest : public ::testing::TestWithParam<RealWindow::Language> {};

TEST_P(SeamExpandWindowTest, AnExpandedSeamKeepsItsTaperWhenTheOutlineChanges) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(RectanglePiece(w));
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "SeamMnu"));
  ASSERT_TRUE(w.ClickControl("SeamFrm", "SelPcs"));
  w.ClickDrawing(Pixel(w, 100, 0));
  ASSERT_TRUE(w.ClickControl("SeamFrm", "SeamVal"));
  TypeLine(w, "5");
  ASSERT_TRUE(w.ClickControl("SeamFrm", "TaperVal"));
  w.ClickDrawing(Pixel(w, 0, 100));
  w.ClickDrawing(Pixel(w, 0, 0));
  for (const char* v : {"5", "15"}) TypeLine(w, v);
  ASSERT_TRUE(w.ClickControl("SeamFrm", "FinishSeam"));
  TypeLine(w, "Y");
  ASSERT_TRUE(w.ClickControl("SeamFrm", "SelPcs"));
  w.ClickDrawing(Pixel(w, 100, 0));
  ASSERT_TRUE(w.ClickControl("SeamFrm", "SeamExpand"));
  TypeLine(w, "Y");
  // The corner beside the bottom and the tapered left side: 10 below, and
  // out by the taper's 15 and the expansion's 5.
  const Point corner = SeamNear(w.P(), -20, -10);
  ASSERT_LT(Apart(corner, {-20, -10}), 2) << "the expanded seam's corner: " << corner.x << ", " << corner.y << "; "
                                          << w.MessageField();

  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "ModiMnu"));
  ASSERT_TRUE(w.ClickControl("ModifyFrm", "SelPcs"));
  w.ClickDrawing(Pixel(w, 100, 0));
  ASSERT_TRUE(w.ClickControl("ModifyFrm", "MovePt"));
  w.ClickDrawing(Pixel(w, 200, 100));
  TypeLine(w, "220,120");
  w.Key(Qt::Key_Escape);
  w.Key(Qt::Key_Escape);
  EXPECT_GT(Apart(SeamNear(w.P(), 210, 110), {210, 110}), 5) << "the seam did not follow the moved corner";
  // A taper offset twice runs a little off the taper widened at its ends;
  // without the taper the corner moves by 10.
  EXPECT_LT(Apart(SeamNear(w.P(), corner.x, corner.y), corner), 2) << "the corner the edit left alone moved";
  w.ForgetBoxes();
}

INSTANTIATE_TEST_SUITE_P(Languages, SeamExpandWindowTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const auto& info) { return info.param == RealWindow::English ? "English" : "Chinese"; });

}  // namespace
