// The live snap under the mouse: which target wins within eight pixels, the
// crossing of the two nearest lines, an easy segment's midpoint, and the
// status text naming them; the line helpers and the tie adoption.

#include <gmock/gmock.h>

#include <cmath>
#include <utility>

#include "cad/geomutil/mouse_pick.h"
#include "cad/geomutil/tests/pick_fixture.h"

namespace geomutiltest {
namespace {

using namespace tamsu::store;
using namespace tamsu::geomutil;

using MousePick = PickFixture;

TEST_F(MousePick, APointOnePixelAwayBeatsALineTwoPixelsAway) {
  const int16_t pt = Point(1.0f, 1.1f);
  Line(0, 1, 0.8f);  // y = 0.8
  Cursor(1.0f, 1.0f);
  HandleMousePick(p);
  EXPECT_EQ(Pt1(), pt);
  EXPECT_EQ(Pt2(), 0) << "a line takes part only when nearer than every point target";
  EXPECT_FLOAT_EQ(In().StepX[0], 1.0f);
  EXPECT_FLOAT_EQ(In().StepY[0], 1.1f);
  EXPECT_EQ(p.shell.InfoPanels[0], "w1");
}

TEST_F(MousePick, TwoNearLinesBeatAFartherPointWithTheirCrossing) {
  Point(1.3f, 1.0f);                   // 3 pixels
  const int16_t a = Line(0, 1, 1.1f);  // y = 1.1, 1 pixel
  const int16_t b = Line(1, 0, 0.8f);  // x = 0.8, 2 pixels
  Cursor(1.0f, 1.0f);
  HandleMousePick(p);
  EXPECT_EQ(Pt1(), a);
  EXPECT_EQ(Pt2(), b);
  EXPECT_FLOAT_EQ(In().StepX[0], 0.8f);
  EXPECT_FLOAT_EQ(In().StepY[0], 1.1f);
  EXPECT_EQ(p.shell.InfoPanels[0], "w11, w11 w15");
}

TEST_F(MousePick, AnEasySegmentsMidpointNamesItsFirstVertexTwice) {
  const int16_t first = Element(ElemEasySegmentVertex, -5, 0, 0);
  Element(ElemEasySegmentVertex, 5, 0, 1);
  Cursor(0, 0.05f);
  HandleMousePick(p);
  EXPECT_EQ(Pt1(), first);
  EXPECT_EQ(Pt2(), first);
  EXPECT_FLOAT_EQ(In().StepX[0], 0);
  EXPECT_FLOAT_EQ(In().StepY[0], 0);
  EXPECT_EQ(p.shell.InfoPanels[0], "w3");
}

TEST_F(MousePick, TargetsThatAreNever) {
  // Each case: one element near the cursor that must not be taken.
  const struct {
    const char* what;
    int16_t type;
    float value;
  } kCases[] = {
      {"a pen-up easy segment has no midpoint", ElemEasySegmentVertex, 0},
      {"an easy-curve vertex of value 1", ElemEasyCurveVertex, 1},
  };
  for (const auto& c : kCases) {
    ResetElementStore(p, 0);
    p.layers.CurrentLayer = 1;
    Element(c.type, -5, 0, 0);
    Element(c.type, 5, 0, c.value);
    Element(c.type, 0.05f, 0.05f, 1);
    Cursor(0, 0);
    HandleMousePick(p);
    if (c.type == ElemEasySegmentVertex)
      EXPECT_NE(Pt1(), Pt2()) << c.what;
    else
      EXPECT_EQ(Pt1(), 0) << c.what;
  }
}

TEST_F(MousePick, PieceVerticesOutlinesAndCircles) {
  const int16_t h = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  // A numbered outline vertex in reach: a single target of the piece.
  Cursor(10.05f, 10.05f);
  HandleMousePick(p);
  EXPECT_EQ(Pat1(), h);
  EXPECT_EQ(p.store.ElemType[Pt1()], ElemOutlineVertex);
  EXPECT_EQ(Pt2(), 0);
  EXPECT_EQ(p.shell.InfoPanels[0], "w6");

  // Two outline segments meeting near the cursor make no crossing.
  Cursor(9.7f, 9.7f);
  HandleMousePick(p);
  EXPECT_EQ(Pt2(), 0);

  // A circle alone gives its centre.
  const int16_t c = Circle(20, 20, 1);
  Cursor(21.02f, 20);
  HandleMousePick(p);
  EXPECT_EQ(Pt1(), c);
  EXPECT_FLOAT_EQ(In().StepX[0], 20);
  EXPECT_EQ(p.shell.InfoPanels[0], "w5");

  // An outline segment and a line crossing it: the line's element comes second.
  const int16_t line = Line(1, 0, 5);  // x = 5 across the bottom edge
  Cursor(5.02f, 0.03f);
  HandleMousePick(p);
  EXPECT_EQ(Pat1(), h) << "the object's element comes first";
  EXPECT_EQ(Pt2(), line);
  EXPECT_NEAR(In().StepX[0], 5, 1e-5);
  EXPECT_NEAR(In().StepY[0], 0, 1e-5);
  EXPECT_EQ(p.shell.InfoPanels[0], "w14, w11 w15");
}

TEST_F(MousePick, OnlyWhatFollowsTheClearMarkIsTaken) {
  const int16_t old = Point(0, 0);
  p.store.ClearedLastPoint = old;
  Cursor(0.01f, 0);
  HandleMousePick(p);
  EXPECT_EQ(Pt1(), 0);
  EXPECT_EQ(p.shell.InfoPanels[0], "");
  const int16_t fresh = Point(0.02f, 0);
  HandleMousePick(p);
  EXPECT_EQ(Pt1(), fresh);
}

TEST_F(MousePick, TheStatusBarIsLeftAloneUnlessItShowsPicks) {
  Point(0, 0);
  p.shell.InfoPanels[0] = "free count";
  p.shell.MessToolbarMode = 23;
  Cursor(0, 0);
  HandleMousePick(p);
  EXPECT_EQ(p.shell.InfoPanels[0], "free count");
}

TEST_F(MousePick, TwoNearLinesCrossWhicheverWasDrawnFirst) {
  // The nearer line drawn first or second: the crossing is of the two.
  for (const bool nearerFirst : {true, false}) {
    SCOPED_TRACE(nearerFirst);
    ResetElementStore(p, 0);
    p.layers.CurrentLayer = 1;
    const int16_t a = nearerFirst ? Line(0, 1, 1.1f) : Line(1, 0, 0.8f);
    const int16_t b = nearerFirst ? Line(1, 0, 0.8f) : Line(0, 1, 1.1f);
    const int16_t nearer = nearerFirst ? a : b, farther = nearerFirst ? b : a;
    Cursor(1.0f, 1.0f);
    HandleMousePick(p);
    EXPECT_EQ(Pt1(), nearer);
    EXPECT_EQ(Pt2(), farther);
    EXPECT_FLOAT_EQ(In().StepX[0], 0.8f);
    EXPECT_FLOAT_EQ(In().StepY[0], 1.1f);
  }
}

// An easy-curve vertex of any value but 1 is a point target of its own.
TEST_F(MousePick, AnEasyCurveVertexIsAPointTarget) {
  Element(ElemEasyCurveVertex, -5, 0, 0);
  const int16_t v = Element(ElemEasyCurveVertex, 1, 1, 2);
  Element(ElemEasyCurveVertex, 5, 0, 2);
  Cursor(1.02f, 1);
  HandleMousePick(p);
  EXPECT_EQ(Pt1(), v);
  EXPECT_FLOAT_EQ(In().StepX[0], 1);
  EXPECT_FLOAT_EQ(In().StepY[0], 1);
  EXPECT_EQ(p.shell.InfoPanels[0], "w4");
}

// A vertex of whichever piece lies under the cursor, worked on or not.
TEST_F(MousePick, APieceInReachIsSearchedWhetherWorkedOnOrNot) {
  const int16_t a = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const int16_t b = Piece({{20, 0}, {30, 0}, {30, 10}, {20, 10}});
  for (const int16_t current : {a, b, int16_t{0}}) {
    SCOPED_TRACE(current);
    p.store.CurrentObject = current;
    for (const auto& [x, piece] : {std::pair{0.05f, a}, std::pair{20.05f, b}}) {
      Cursor(x, 0.05f);
      HandleMousePick(p);
      EXPECT_EQ(Pat1(), piece);
      EXPECT_EQ(p.store.ElemType[Pt1()], ElemOutlineVertex);
    }
  }
}

// A piece's vertex is a point target only when numbered and of a target
// kind: a curve's inner point and a piece text's hidden vertex are not.
TEST_F(MousePick, OnlyAPiecesNumberedTargetVerticesArePointTargets) {
  const struct {
    const char* what;
    int16_t type;
    float value;
    bool numbered, taken;
  } kCases[] = {
      {"a numbered outline vertex", ElemOutlineVertex, 2, true, true},
      {"an outline vertex without a number", ElemOutlineVertex, 2, false, false},
      {"a piece text's vertex of value 0", ElemPieceTextVertex, 0, true, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ResetElementStore(p, 0);
    p.layers.CurrentLayer = 1;
    const int16_t h = Object(KindPiece);
    int16_t v = 0;
    for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 5.0f}, {10.0f, 10.0f}, {0.0f, 0.0f}}) {
      const int16_t e = Vertex(ElemOutlineVertex, x, y, v == 0 && x == 0 ? 0.0f : 2.0f);
      if (y == 5) v = e;
    }
    if (c.type != ElemOutlineVertex) v = Vertex(c.type, 10, 5, c.value);
    if (!c.numbered) p.store.ElemNumber[v] = 0;
    tamsu::geomutil::UpdateObjectBounds(p, h);
    Cursor(10.02f, 5.02f);
    HandleMousePick(p);
    EXPECT_EQ(Pt1() == v, c.taken);
  }
}

// A circle and a line crossing near the cursor, either of them the nearer:
// the point is their crossing nearer the cursor.
TEST_F(MousePick, ACircleAndALineGiveTheirNearerCrossing) {
  const struct {
    const char* what;
    float x, y;
    bool circleFirst;
  } kCases[] = {
      {"the circle nearer", 0.95f, 0.3f, true},
      {"the line nearer", 0.91f, 0.3f, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ResetElementStore(p, 0);
    p.layers.CurrentLayer = 1;
    const int16_t circle = Circle(0, 0, 1);
    const int16_t line = Line(1, 0, 0.9f);  // x = 0.9
    Cursor(c.x, c.y);
    HandleMousePick(p);
    EXPECT_EQ(Pt1(), c.circleFirst ? circle : line);
    EXPECT_EQ(Pt2(), c.circleFirst ? line : circle);
    EXPECT_NEAR(In().StepX[0], 0.9f, 1e-4);
    EXPECT_NEAR(In().StepY[0], std::sqrt(1 - 0.81f), 1e-4);
    EXPECT_EQ(p.shell.InfoPanels[0], c.circleFirst ? "w13, w11 w15" : "w11, w13 w15");
  }
}

// A tie on the store's first element (the piece drawn first) is adopted too.
TEST_F(MousePick, ATieOnTheFirstPieceDrawnIsAdopted) {
  ResetElementStore(p, 0);
  p.layers.CurrentLayer = 1;
  const int16_t h = Piece({{0, 0}, {4, 0}, {4, 4}});
  ASSERT_EQ(h, 1);
  const int16_t a = Element(ElemEasySegmentVertex, 0, 0, 0);
  In().StepPickObject[0] = 0;
  In().StepPickElement[0] = a;
  In().StepPickObject3[0] = h;
  In().StepPickElement3[0] = static_cast<int16_t>(p.store.ElemNext[ServiceElement(p.store, h, 4)]);
  AdoptTiePick(p, 1);
  EXPECT_EQ(Pat2(), h);
  EXPECT_EQ(Pt2(), In().StepPickElement3[0]);
}

TEST_F(MousePick, LineCoefficientsAndTies) {
  const int16_t a = Element(ElemEasySegmentVertex, 0, 0, 0);
  const int16_t b = Element(ElemEasySegmentVertex, 0, 0, 1);  // on a: no line
  Element(ElemEasySegmentVertex, 3, 4, 1);
  float x = 7, y = 8, z = 9;
  ElementLineCoefficients(p, a, x, y, z);
  EXPECT_EQ(std::make_tuple(x, y, z), std::make_tuple(7.0f, 8.0f, 9.0f)) << "outputs stay for a zero-length segment";
  ElementLineCoefficients(p, b, x, y, z);
  EXPECT_FLOAT_EQ(x, -0.8f);
  EXPECT_FLOAT_EQ(y, 0.6f);
  EXPECT_FLOAT_EQ(z, 0);
  LineThroughTwoPoints(0, 0, 3, 4, x, y, z);
  EXPECT_FLOAT_EQ(x, 0.8f);  // the other normal
  EXPECT_FLOAT_EQ(y, -0.6f);

  // A tie at the same place as the best becomes the second pick.
  const int16_t h = Piece({{0, 0}, {4, 0}, {4, 4}});
  const int16_t v = static_cast<int16_t>(p.store.ElemNext[ServiceElement(p.store, h, 4)]);
  In().StepPickObject[0] = 0;
  In().StepPickElement[0] = a;
  In().StepPickObject3[0] = h;
  In().StepPickElement3[0] = v;  // (0, 0), where a lies
  AdoptTiePick(p, 1);
  EXPECT_EQ(Pat2(), h);
  EXPECT_EQ(Pt2(), v);
}

}  // namespace
}  // namespace geomutiltest
