// A finished seam and its notch follow the outline that a palette's command
// changes, through the real window: a 200 x 100 piece, its seam 5 wide and
// 10 on the right side, a notch on its top left corner, then a command of
// the modify or the dart palette. The seam runs beside every side of the
// new outline at its width, in the store and, whole, in the picture after
// "Overall view" and "Redraw all layers", and the notch sits on it; the
// piece's box, which the overall view fits and a redraw's culling reads,
// holds the seam in every graded size. Qt's own mouse and key events,
// offscreen, in English and in Chinese.
#include <gtest/gtest.h>

#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "cad/app/tests/real_window.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/store/size_cache.h"
#include "cad/grading/size_table.h"
#include "testing/replay_harness.h"
#include "testing/seam_sides.h"

namespace {

using tamsu::app::testing::RealWindow;

struct Point {
  float x, y;
};

std::vector<Point> Vertices(tamsu::Program& p, int16_t type) {
  const tamsu::store::ElementStore& s = p.store;
  std::vector<Point> out;
  const int16_t h = p.layers.LayerObjectLast[p.layers.CurrentLayer];
  if (h == 0 || s.ElemType[h] != tamsu::store::KindPiece) return out;
  const int16_t end = tamsu::store::ObjectEnd(s, h);
  for (int16_t e = tamsu::store::ServiceElement(s, h, 4); e != end && e != 0;) {
    e = s.ElemNext[e];
    if (s.ElemType[e] == type) out.push_back({s.ElemX[e], s.ElemY[e]});
  }
  return out;
}

float Distance(const std::vector<Point>& line, Point q) {
  float best = 1e9f;
  for (size_t j = 0; j + 1 < line.size(); ++j) {
    const Point u = line[j], v = line[j + 1];
    const float dx = v.x - u.x, dy = v.y - u.y, l2 = dx * dx + dy * dy;
    const float t = l2 > 0 ? std::clamp(((q.x - u.x) * dx + (q.y - u.y) * dy) / l2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, std::hypot(q.x - u.x - t * dx, q.y - u.y - t * dy));
  }
  return best;
}

bool Inked(const QImage& shown, QPoint at) {
  const QRgb back = shown.pixel(5, 5);
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (shown.valid(at + QPoint(dx, dy)) && shown.pixel(at + QPoint(dx, dy)) != back) return true;
  return false;
}

// "@x,y" a click there, else a typed line.
void Answer(RealWindow& w, const std::vector<std::string>& inputs) {
  for (const std::string& in : inputs) {
    if (in[0] == '@') {
      const size_t comma = in.find(',');
      w.ClickDrawing(Pixel(w, std::stof(in.substr(1, comma - 1)), std::stof(in.substr(comma + 1))));
    } else {
      TypeLine(w, in);
    }
  }
}

// Garment > New Piece: a rectangle at 0,0, `width` wide (200 in the base
// size) and 100 high; its seam 5 wide and 10 on the right side, finished;
// a notch on its top left corner.
void SeamedRectangle(RealWindow& w, const char* width) {
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "NewMnu"));
  ASSERT_TRUE(w.ClickControl("PieceFrm", "RelXYRect"));
  for (const char* v : {"0,0", width, "100"}) TypeLine(w, v);
  w.Key(Qt::Key_Escape);
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "SeamMnu"));
  ASSERT_TRUE(w.ClickControl("SeamFrm", "SelPcs"));
  w.ClickDrawing(Pixel(w, 100, 0));
  ASSERT_TRUE(w.ClickControl("SeamFrm", "SeamVal"));
  TypeLine(w, "5");
  ASSERT_TRUE(w.ClickControl("SeamFrm", "ChnVal"));
  w.ClickDrawing(Pixel(w, 200, 0));
  w.ClickDrawing(Pixel(w, 200, 100));
  TypeLine(w, "10");
  ASSERT_TRUE(w.ClickControl("SeamFrm", "FinishSeam"));
  TypeLine(w, "Y");
  ASSERT_EQ(Vertices(w.P(), tamsu::store::ElemSeamVertex).size(), 5u) << w.MessageField();
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "NotchMnu"));
  ASSERT_TRUE(w.ClickControl("NotchFrm", "SelPcs"));
  w.ClickDrawing(Pixel(w, 100, 100));
  ASSERT_TRUE(w.ClickControl("NotchFrm", "SelCtrlPt"));
  w.ClickDrawing(Pixel(w, 0, 100));
  w.Key(Qt::Key_Escape);
  ASSERT_EQ(Vertices(w.P(), tamsu::store::ElemNotchVertex).size(), 2u) << w.MessageField();
}

// A button of the snap pop-up, opened by a right click in the drawing area.
// The dart palette's command `button` on the piece picked at (x, 0) of its
// bottom side.
void DartCommand(RealWindow& w, float x, const char* button) {
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "DartMnu"));
  ASSERT_TRUE(w.ClickControl("DartFrm", "SelPcs"));
  w.ClickDrawing(Pixel(w, x, 0));
  ASSERT_TRUE(w.ClickControl("DartFrm", button));
}

void SnapButton(RealWindow& w, int button) {
  w.ClickDrawing({40, 600}, Qt::RightButton);
  ASSERT_TRUE(w.Visible("SnapFrm"));
  const auto buttons = w.Window("SnapFrm")->findChildren<QToolButton*>();
  ASSERT_GE(buttons.size(), button);
  w.Click(buttons[button - 1]);
}

// The box a piece's header keeps (x in the header, y in the element after
// it): the overall view fits it and a redraw leaves out a piece whose box
// lies outside the view.
struct Box {
  float xmin, xmax, ymin, ymax;
};
Box HeaderBox(tamsu::Program& p) {
  const tamsu::store::ElementStore& s = p.store;
  const int16_t h = p.layers.LayerObjectLast[p.layers.CurrentLayer];
  const int16_t y = s.ElemNext[h];
  return {s.ElemX[h], s.ElemY[h], s.ElemX[y], s.ElemY[y]};
}
// Every vertex of the seam and the notches of the layer's last piece lies
// in its box.
void ExpectSeamAndNotchesInTheBox(tamsu::Program& p) {
  const Box box = HeaderBox(p);
  std::vector<Point> lines = Vertices(p, tamsu::store::ElemSeamVertex);
  const std::vector<Point> notches = Vertices(p, tamsu::store::ElemNotchVertex);
  lines.insert(lines.end(), notches.begin(), notches.end());
  for (const Point& q : lines)
    EXPECT_TRUE(box.xmin <= q.x && q.x <= box.xmax && box.ymin <= q.y && q.y <= box.ymax)
        << q.x << "," << q.y << " outside the box " << box.xmin << ".." << box.xmax << " x " << box.ymin << ".."
        << box.ymax;
}

// The seam of the layer's last piece beside every side of its outline at
// the side's width (10 on a right side, else 5), in the store and drawn
// after "Overall view" and "Redraw all layers" from the snap pop-up; the
// picture drawn.
QImage ExpectTheSeamBesideEverySide(RealWindow& w) {
  const std::vector<Point> outline = Vertices(w.P(), tamsu::store::ElemOutlineVertex);
  const std::vector<Point> seam = Vertices(w.P(), tamsu::store::ElemSeamVertex);
  // The outline's turn: the seam lies on the left of each side for a
  // clockwise one, on the right for an anticlockwise one.
  float area = 0;
  for (size_t i = 0; i + 1 < outline.size(); ++i) area += outline[i].x * outline[i + 1].y - outline[i + 1].x * outline[i].y;
  SnapButton(w, 18);
  SnapButton(w, 9);
  const QImage shown = w.Drawing();
  for (size_t i = 0; i + 1 < outline.size(); ++i) {
    const Point a = outline[i], b = outline[i + 1];
    const float len = std::hypot(b.x - a.x, b.y - a.y);
    if (len < 1) continue;
    const float width = std::fabs(a.x - b.x) < 1e-3f && a.x > 199 ? 10.0f : 5.0f;
    const float side = area > 0 ? 1.0f : -1.0f;
    const Point out{(a.x + b.x) / 2 + side * (b.y - a.y) / len * width, (a.y + b.y) / 2 - side * (b.x - a.x) / len * width};
    EXPECT_NEAR(Distance(seam, {(a.x + b.x) / 2, (a.y + b.y) / 2}), width, 1e-2)
        << "the side from " << a.x << "," << a.y << " to " << b.x << "," << b.y;
    EXPECT_TRUE(shown.valid(Pixel(w, out.x, out.y))) << "its seam at " << out.x << "," << out.y << " in the view";
    EXPECT_TRUE(Inked(shown, Pixel(w, out.x, out.y))) << "its seam drawn at " << out.x << "," << out.y;
  }
  return shown;
}

class SeamFollowWindowTest : public ::testing::TestWithParam<RealWindow::Language> {};

TEST_P(SeamFollowWindowTest, TheSeamAndItsNotchFollowTheOutlineAPaletteChanges) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  const struct {
    const char* item;
    const char* form;
    const char* control;
    std::vector<std::string> inputs;
    std::vector<Point> stale;  // where the old seam ran, now away from every line
  } kCases[] = {
      {"ModiMnu", "ModifyFrm", "MovePt", {"@0,100", "-20,120"}, {{-5, 50}}},
      {"ModiMnu", "ModifyFrm", "IsrCtrlPt", {"@200,100", "@0,100", "100,130"}, {{100, 105}}},
      {"DartMnu", "DartFrm", "ExpandLine", {"100,-10", "100,110", "10", "10"}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.control);
    RealWindow w(GetParam());
    ASSERT_TRUE(w.Started());
    ASSERT_NO_FATAL_FAILURE(SeamedRectangle(w, "200"));

    ASSERT_TRUE(w.ChooseMenu("GarmMnu", c.item));
    ASSERT_TRUE(w.ClickControl(c.form, "SelPcs"));
    w.ClickDrawing(Pixel(w, 100, 0));
    ASSERT_NE(w.P().store.CurrentObject, 0) << w.MessageField();
    ASSERT_TRUE(w.ClickControl(c.form, c.control));
    Answer(w, c.inputs);
    w.Key(Qt::Key_Escape);
    w.Key(Qt::Key_Escape);

    const std::vector<Point> outline = Vertices(w.P(), tamsu::store::ElemOutlineVertex);
    const std::vector<Point> seam = Vertices(w.P(), tamsu::store::ElemSeamVertex);
    ASSERT_GE(outline.size(), 5u) << w.MessageField();
    ExpectSeamAndNotchesInTheBox(w.P());
    EXPECT_EQ(seam.size(), outline.size()) << "a seam corner for each outline corner";
    const QImage shown = ExpectTheSeamBesideEverySide(w);
    for (const Point& q : c.stale) EXPECT_FALSE(Inked(shown, Pixel(w, q.x, q.y))) << "the old seam at " << q.x << "," << q.y;
    const std::vector<Point> notch = Vertices(w.P(), tamsu::store::ElemNotchVertex);
    ASSERT_EQ(notch.size(), 2u);
    EXPECT_LT(Distance(seam, notch[0]), 1e-2) << "the notch on the seam";
    w.ForgetBoxes();
  }
}

// README's dart opened 4 before the rectangle's bottom right corner, 4.05
// wide: its second leg lands just past the corner, on the right side, and
// the command removes the corner. The rest of the right side keeps its seam
// 10 wide, in the store and in the picture after "Overall view" and "Redraw
// all layers"; the legs, made in the bottom side, are 5.
TEST_P(SeamFollowWindowTest, ADartOverACornerLeavesTheRestOfTheNextSideAsWide) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_NO_FATAL_FAILURE(SeamedRectangle(w, "200"));
  ASSERT_NO_FATAL_FAILURE(DartCommand(w, 100, "OpenDart"));
  Answer(w, {"@196,0", "@196,40", "2", "4.05", "Y"});
  const tamsu::store::ElementStore& s = w.P().store;
  const int16_t h = w.P().layers.LayerObjectLast[w.P().layers.CurrentLayer];
  float legX = 0, legY = 0;  // the second leg's end: the bottom's vertex farthest right
  for (int16_t e = tamsu::store::ServiceElement(s, h, 4); e != tamsu::store::SectionEnd(s, h, 1);) {
    e = s.ElemNext[e];
    EXPECT_FALSE(std::fabs(s.ElemX[e] - 200) < 1e-3f && std::fabs(s.ElemY[e]) < 1e-3f) << "the corner is gone";
    if (s.ElemY[e] < 1 && s.ElemX[e] > legX) legX = s.ElemX[e], legY = s.ElemY[e];
  }
  ASSERT_GT(legX, 200) << "the leg past the corner: " << w.MessageField();
  // The seam wider than half the mouth bridges it, the two sides' offsets
  // meeting below it: the hem keeps 5, the right side 10, and no spike runs
  // off from the legs.
  const std::vector<Point> outline = Vertices(w.P(), tamsu::store::ElemOutlineVertex);
  const std::vector<Point> cut = Vertices(w.P(), tamsu::store::ElemSeamVertex);
  for (float f = 0.1f; f < 1; f += 0.2f) {
    EXPECT_NEAR(Distance(cut, {legX + f * (200 - legX), legY + f * (100 - legY)}), 10, 1e-2) << "the right side at " << f;
    EXPECT_NEAR(Distance(cut, {f * 180, 0}), 5, 1e-2) << "the hem at " << f;
  }
  for (const Point& q : cut) {
    EXPECT_GE(Distance(outline, q), 5 - 1e-2f) << q.x << "," << q.y;
    EXPECT_LE(Distance(outline, q), 10 * std::sqrt(2.0f) + 1e-2f) << "a spike at " << q.x << "," << q.y;
  }
  SnapButton(w, 18);
  SnapButton(w, 9);
  const QImage shown = w.Drawing();
  EXPECT_TRUE(Inked(shown, Pixel(w, 210, 50))) << "the right side's seam 10 out";
  EXPECT_FALSE(Inked(shown, Pixel(w, 205, 50))) << "no seam 5 out";
}

// A dart leaning right opened in the bottom side under its seam 5 wide,
// its mouth 8: the offsets of its legs cross below the mouth, and the cut
// line crosses the mouth with no point nearer the sew line than 5 nor
// farther than a square corner's mitre; "Overall view" and "Redraw all
// layers" draw it there.
TEST_P(SeamFollowWindowTest, ACutLineKeepsItsWidthAcrossASlantedDartsMouth) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_NO_FATAL_FAILURE(SeamedRectangle(w, "200"));
  ASSERT_NO_FATAL_FAILURE(DartCommand(w, 50, "OpenDart"));
  Answer(w, {"@100,0", "@130,40", "2", "8", "Y"});
  const std::vector<Point> outline = Vertices(w.P(), tamsu::store::ElemOutlineVertex);
  const std::vector<Point> cut = Vertices(w.P(), tamsu::store::ElemSeamVertex);
  ASSERT_EQ(outline.size(), 8u) << "the dart opened: " << w.MessageField();
  const int16_t h = w.P().layers.LayerObjectLast[w.P().layers.CurrentLayer];
  EXPECT_EQ(protamsu::testing::CutLineCrossings(w.P(), h), "");
  for (const Point& q : cut) {
    const float d = Distance(outline, q);
    const float width = q.x > 199 ? 10.0f : 5.0f;  // the right side's seam
    EXPECT_GE(d, width - 1e-2f) << "a cut point in the allowance at " << q.x << "," << q.y;
    if (q.x > 90 && q.x < 130) {
      EXPECT_LE(d, 5 * std::sqrt(2.0f) + 1e-2f) << "a spike at the mouth, " << q.x << "," << q.y;
    }
  }
  SnapButton(w, 18);
  SnapButton(w, 9);
  const QImage shown = w.Drawing();
  int across = 0;
  for (const Point& q : cut)
    if (q.x > 90 && q.x < 130 && q.y < 0) {
      ++across;
      EXPECT_TRUE(Inked(shown, Pixel(w, q.x, q.y))) << "the cut line drawn at " << q.x << "," << q.y;
    }
  EXPECT_GT(across, 0) << "the cut line turns at the mouth";
}

// The store as it holds size `size` of the current layer, and the base size
// put back after.
template <typename F>
void InSize(RealWindow& w, int16_t size, F read) {
  tamsu::Program& p = w.P();
  tamsu::store::SwapSizeGeometry(p, 1);
  p.sizeTable.CurrentSize = size;
  tamsu::store::SwapSizeGeometry(p, 0);
  read();
  tamsu::store::SwapSizeGeometry(p, 1);
  p.sizeTable.CurrentSize = p.sizeTable.BaseSize;
  tamsu::store::SwapSizeGeometry(p, 0);
}

// A seam that follows its outline is in its piece's box, in every graded
// size: the piece is Hip wide, its seam 10 wide on the right, and after the
// seam a corner moved and a dart opened; after the grade each size's seam
// and notch lie in that size's box, each seam side at its width beside its
// own side, and a view zoomed to the hem's seam or to each size's seam side
// alone, with the grading shown, draws it.
TEST_P(SeamFollowWindowTest, AFollowingSeamStaysInThePiecesBoxInEverySize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  constexpr float kHip[] = {200, 240};
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(TypeSizeTable(w, {"S", "L"}, "Hip", {std::begin(kHip), std::end(kHip)}));
  ASSERT_EQ(w.P().sizeTable.SizeCount, 2);

  ASSERT_NO_FATAL_FAILURE(SeamedRectangle(w, "Hip"));
  ASSERT_TRUE(w.ChooseMenu("GarmMnu", "ModiMnu"));
  ASSERT_TRUE(w.ClickControl("ModifyFrm", "SelPcs"));
  w.ClickDrawing(Pixel(w, 100, 0));
  ASSERT_TRUE(w.ClickControl("ModifyFrm", "MovePt"));
  Answer(w, {"@0,100", "-20,120"});
  w.Key(Qt::Key_Escape);
  w.Key(Qt::Key_Escape);
  // README's dart: "Open a dart at a point of the outline" on the bottom
  // side, its pivot above, 2 from the pivot, Hip/45 wide.
  ASSERT_NO_FATAL_FAILURE(DartCommand(w, 100, "OpenDart"));
  Answer(w, {"@60,0", "@60,40", "2", "Hip/45", "Y"});
  ASSERT_EQ(Vertices(w.P(), tamsu::store::ElemOutlineVertex).size(), 8u) << "the dart opened: " << w.MessageField();
  ASSERT_TRUE(w.ChooseMenu("FileMnu", "GradeMnu"));
  ASSERT_TRUE(w.ClickControl("GradeFrm", "GradeOneLay"));
  w.Window("GradeFrm")->close();
  w.Settle();

  std::vector<Point> sides{{30, -5}};  // the hem's seam, and each size's right seam side half way up
  for (int16_t size = 1; size <= 2; ++size) {
    SCOPED_TRACE(size);
    InSize(w, size, [&] {
      ASSERT_GE(Vertices(w.P(), tamsu::store::ElemSeamVertex).size(), 5u);
      ASSERT_EQ(Vertices(w.P(), tamsu::store::ElemNotchVertex).size(), 2u);
      ExpectSeamAndNotchesInTheBox(w.P());
      sides.push_back({kHip[size - 1] + 10, 50});
      EXPECT_NEAR(Distance(Vertices(w.P(), tamsu::store::ElemSeamVertex), sides.back()), 0, 1e-2) << "its seam side";
      // The hem's seam 5 below it before the dart, and across the dart,
      // narrower than the seam can follow into, one line that never
      // crosses itself.
      const int16_t h = w.P().layers.LayerObjectLast[w.P().layers.CurrentLayer];
      EXPECT_EQ(protamsu::testing::CutLineCrossings(w.P(), h), "");
      EXPECT_NEAR(Distance(Vertices(w.P(), tamsu::store::ElemSeamVertex), {30, -5}), 0, 1e-2) << "the hem's seam";
    });
  }
  // "Draw grading (all sizes)" on, then the snap pop-up's zoom by a frame
  // round each size's seam side: that size's piece is drawn in the view.
  ASSERT_EQ(w.P().shell.layout.switches.ShowGrading, 0);
  ClickToolbarButton(w, "ParaToolbar", 34);
  ASSERT_EQ(w.P().shell.layout.switches.ShowGrading, 1);
  for (const Point& side : sides) {
    SCOPED_TRACE(side.x);
    SnapButton(w, 18);
    SnapButton(w, 13);
    w.ClickDrawing(Pixel(w, side.x - 3, side.y - 3));
    w.ClickDrawing(Pixel(w, side.x + 3, side.y + 3));
    const auto& view = w.P().drawing.ViewWindow;
    ASSERT_LT(view.XMax - view.XMin, 20) << "zoomed to the side alone: " << w.MessageField();
    EXPECT_TRUE(Inked(w.Drawing(), Pixel(w, side.x, side.y))) << "the seam drawn";
  }
}


// A pleat parallel to a line on the seamed rectangle, through the dart
// palette: the live piece keeps a cut line beside every side of its new
// outline, in the store and in the picture after "Redraw all layers", and
// it is the cut line Undo Last's replay of the same journal leaves.
TEST_P(SeamFollowWindowTest, APleatKeepsTheSeamItsReplayKeeps) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  constexpr float kHip[] = {200, 240};
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_TRUE(TypeSizeTable(w, {"S", "L"}, "Hip", {std::begin(kHip), std::end(kHip)}));
  ASSERT_NO_FATAL_FAILURE(SeamedRectangle(w, "Hip"));
  ASSERT_NO_FATAL_FAILURE(DartCommand(w, 100, "ParallelPleat"));
  // A pleat 8 deep across the piece, 20 right of the point 100,50 on a line
  // upright through x = 100.
  Answer(w, {"100,-10", "100,110", "120,50", "20", "1", "10", "10", "8", "8", "0", "Y"});
  w.Key(Qt::Key_Escape);
  const std::vector<Point> outline = Vertices(w.P(), tamsu::store::ElemOutlineVertex);
  ASSERT_EQ(outline.size(), 11u) << "the pleat made: " << w.MessageField();
  EXPECT_EQ(Vertices(w.P(), tamsu::store::ElemSeamVertex).size(), outline.size());
  ExpectTheSeamBesideEverySide(w);
  ExpectSeamAndNotchesInTheBox(w.P());
  // Its replay, as Undo replays it, in the base size and in size L.
  protamsu::testing::ReplayHarness replay(w.P());
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.ring, "");
  w.P().sizeTable.CurrentSize = 2;
  replay.Regenerate();
  const std::vector<Point> seamL = Vertices(w.P(), tamsu::store::ElemSeamVertex);
  ASSERT_EQ(seamL.size(), outline.size()) << "size L";
  EXPECT_NEAR(Distance(seamL, {kHip[1] + 16 + 10, 50}), 0, 1e-2) << "size L: the right side's seam";
  EXPECT_NEAR(Distance(seamL, {50, -5}), 0, 1e-2) << "size L: the hem's seam";
  w.P().sizeTable.CurrentSize = 1;
  replay.Regenerate();
}

// A value a pleat step's rule refuses is told in a box that names the
// entry, the rule and the step's prompt, in the language shown; the step
// waits with the entry selected, so the next value typed replaces it.
TEST_P(SeamFollowWindowTest, ARefusedPleatValueIsToldAndTypedOver) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  const bool english = GetParam() == RealWindow::English;
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_NO_FATAL_FAILURE(SeamedRectangle(w, "200"));
  ASSERT_NO_FATAL_FAILURE(DartCommand(w, 100, "ParallelPleat"));
  Answer(w, {"100,-10", "100,110", "120,50"});
  const struct {
    int16_t step;
    const char* refused;
    const char* rule;  // "" for the crossing rule, told in words
    const char* taken;
  } kCases[] = {
      {4, "500", "", "20"},  // the line 500 away misses the piece
      {5, "0", ">= 1", "1"},
      {6, "-2", "> 0", "10"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.refused);
    ASSERT_EQ(w.P().command.record.CurrentStep, c.step);
    const std::string prompt = w.MessageField();
    w.ForgetBoxes();
    TypeLine(w, c.refused);
    ASSERT_EQ(w.Boxes().size(), 1u) << "the refusal is told";
    const std::string said = std::string(english ? "The entry " : "輸入值 ") + c.refused +
                             (*c.rule ? std::string(english ? " is refused. The step's rule: " : " 不被接受。此步驟的規則：") + c.rule
                                      : std::string(english ? " is refused: its line does not cross the outline twice."
                                                            : " 不被接受：它所定的線與輪廓的交點不足兩個。")) +
                             "\n" + prompt;
    EXPECT_EQ(w.Boxes()[0], said);
    EXPECT_EQ(w.P().command.record.CurrentStep, c.step) << "the step waits";
    EXPECT_EQ(w.MessageField(), prompt);
    // The keys still go to the command line, and the next value replaces
    // the refused one.
    w.Type(c.taken);
    w.Key(Qt::Key_Return);
    EXPECT_EQ(w.P().command.record.CurrentStep, c.step + 1) << w.MessageField();
    EXPECT_EQ(w.P().command.input.StepText[static_cast<size_t>(c.step - 1)], c.taken);
  }
  w.Key(Qt::Key_Escape);
  w.ForgetBoxes();
}

// A dart whose mouth runs past the corner with its pivot out beyond the
// right side: the leg would cross that side. The command says so in a box
// of its own (in the window's language) and leaves the piece, its seam and
// its notch as they were.
TEST_P(SeamFollowWindowTest, ADartWhoseLegWouldCrossTheNextSideIsRefused) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_NO_FATAL_FAILURE(SeamedRectangle(w, "200"));
  const std::vector<Point> outline = Vertices(w.P(), tamsu::store::ElemOutlineVertex);
  const std::vector<Point> seam = Vertices(w.P(), tamsu::store::ElemSeamVertex);
  ASSERT_NO_FATAL_FAILURE(DartCommand(w, 100, "OpenDart"));
  w.ForgetBoxes();
  Answer(w, {"@195,0", "230,65", "2", "12", "Y"});
  const std::string said = GetParam() == RealWindow::English ? "This dart cannot be made: its legs would cross the outline."
                                                             : "無法做這個褶子：褶子的邊會與輪廓相交。";
  EXPECT_TRUE(std::any_of(w.Boxes().begin(), w.Boxes().end(),
                          [&](const std::string& b) { return b.find(said) != std::string::npos; }))
      << (w.Boxes().empty() ? std::string("no box") : w.Boxes().back());
  const std::vector<Point> after = Vertices(w.P(), tamsu::store::ElemOutlineVertex);
  ASSERT_EQ(after.size(), outline.size()) << "the piece as it was";
  for (size_t i = 0; i < after.size(); ++i) EXPECT_TRUE(after[i].x == outline[i].x && after[i].y == outline[i].y);
  EXPECT_EQ(Vertices(w.P(), tamsu::store::ElemSeamVertex).size(), seam.size()) << "the seam as it was";
}

// A dart within the bottom side near its right end, leaning out through the
// right side (its tip beyond it): its preview says so in a box before "Y"
// is asked, the command ends and the piece, its seam and its notch stay as
// they were; Escape then changes nothing. The same dart leaning in is
// asked about: No, or Escape at the question, leaves the piece; Y opens it.
TEST_P(SeamFollowWindowTest, ADartLeaningOutThroughASideIsToldBeforeItsQuestion) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  RealWindow w(GetParam());
  ASSERT_TRUE(w.Started());
  ASSERT_NO_FATAL_FAILURE(SeamedRectangle(w, "200"));
  const std::vector<Point> outline = Vertices(w.P(), tamsu::store::ElemOutlineVertex);
  const std::vector<Point> seam = Vertices(w.P(), tamsu::store::ElemSeamVertex);
  const std::vector<Point> notch = Vertices(w.P(), tamsu::store::ElemNotchVertex);
  const std::string said = GetParam() == RealWindow::English ? "This dart cannot be made: its legs would cross the outline."
                                                             : "無法做這個褶子：褶子的邊會與輪廓相交。";
  auto told = [&] {
    return std::any_of(w.Boxes().begin(), w.Boxes().end(),
                       [&](const std::string& b) { return b.find(said) != std::string::npos; });
  };
  auto unchanged = [&](const char* when) {
    SCOPED_TRACE(when);
    const std::vector<Point> after = Vertices(w.P(), tamsu::store::ElemOutlineVertex);
    ASSERT_EQ(after.size(), outline.size()) << "the piece as it was";
    for (size_t i = 0; i < after.size(); ++i) EXPECT_TRUE(after[i].x == outline[i].x && after[i].y == outline[i].y);
    EXPECT_EQ(Vertices(w.P(), tamsu::store::ElemSeamVertex).size(), seam.size()) << "the seam as it was";
    EXPECT_EQ(Vertices(w.P(), tamsu::store::ElemNotchVertex).size(), notch.size()) << "the notch as it was";
  };
  // Leaning out: told at the mouth's Enter, no question.
  ASSERT_NO_FATAL_FAILURE(DartCommand(w, 100, "OpenDart"));
  w.ForgetBoxes();
  Answer(w, {"190,0", "214,60", "2", "6"});
  EXPECT_TRUE(told()) << (w.Boxes().empty() ? std::string("no box") : w.Boxes().back());
  EXPECT_EQ(w.P().command.record.CommandName, "") << "the command ended: " << w.MessageField();
  EXPECT_NE(w.MessageField().rfind("5' ", 0), 0u) << "no question asked";
  unchanged("told");
  w.Key(Qt::Key_Escape);
  unchanged("Escape after the box");
  // Leaning in: asked, and only Y opens it.
  const struct {
    const char* answer;  // "" Escape
    bool opens;
  } kAnswers[] = {{"N", false}, {"", false}, {"Y", true}};
  for (const auto& a : kAnswers) {
    SCOPED_TRACE(*a.answer ? a.answer : "Escape");
    ASSERT_NO_FATAL_FAILURE(DartCommand(w, 100, "OpenDart"));
    w.ForgetBoxes();
    Answer(w, {"190,0", "196,60", "2", "6"});
    EXPECT_FALSE(told());
    EXPECT_EQ(w.MessageField().rfind("5' ", 0), 0u) << "asked: " << w.MessageField();
    if (*a.answer) TypeLine(w, a.answer);
    else w.Key(Qt::Key_Escape);
    EXPECT_FALSE(told());
    if (a.opens) {
      EXPECT_EQ(Vertices(w.P(), tamsu::store::ElemOutlineVertex).size(), outline.size() + 3) << "the dart opened";
    } else {
      unchanged("not opened");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, SeamFollowWindowTest, ::testing::Values(RealWindow::English, RealWindow::Chinese),
                         [](const ::testing::TestParamInfo<RealWindow::Language>& i) {
                           return i.param == RealWindow::English ? std::string("English") : std::string("Chinese");
                         });

}  // namespace
