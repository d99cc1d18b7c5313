// Point snapping by snap mode: the point taken, how it was found and which
// candidate (Result); crossings of a piece outline lie on its segments.

#include <gmock/gmock.h>

#include <cmath>
#include <utility>
#include <vector>

#include "cad/geomutil/mouse_pick.h"
#include "cad/geomutil/picking/point_snap.h"
#include "cad/geomutil/tests/pick_fixture.h"

namespace geomutiltest {
namespace {

using namespace tamsu::store;
using namespace tamsu::geomutil;

struct PointSnap : PickFixture {
  int16_t Snap(int16_t mode, float x, float y) {
    p.viewScale.SnapMode = mode;
    Cursor(x, y);
    return SnapPickedPoint(p);
  }
  int16_t Result() { return In().StepSolutionChoice[0]; }
  int16_t How() { return In().StepSnapKind[0]; }
};

TEST_F(PointSnap, ALineAcrossASquarePieceTakesTheNearerCrossing) {
  const int16_t h = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const int16_t line = Line(0, 1, 5);  // y = 5, across both sides
  const struct {
    float x, y;
    float wantX;
    int16_t wantResult;
  } kCases[] = {
      {0.2f, 5.1f, 0, -1001},  // crossings run along the line: x = 0 first
      {9.9f, 5.1f, 10, -1002},
  };
  for (const auto& c : kCases) {
    ASSERT_EQ(Snap(4, c.x, c.y), 1) << c.x;
    EXPECT_EQ(How(), 4);
    EXPECT_EQ(Pat1(), h);
    EXPECT_EQ(Pt1(), 2) << "the number of crossings";
    EXPECT_EQ(Pat2(), 0);
    EXPECT_EQ(Pt2(), line);
    EXPECT_EQ(Result(), c.wantResult) << c.x;
    EXPECT_NEAR(p.shell.CursorX, c.wantX, 1e-4);
    EXPECT_NEAR(p.shell.CursorY, 5, 1e-4);
  }
  // A digitized piece is crossed as a drafted one.
  const int16_t digitized = Piece({{100, 0}, {110, 0}, {110, 10}, {100, 10}}, KindDigitizedPiece);
  const int16_t digitizedLine = Line(1, 0, 104);  // x = 104
  ASSERT_EQ(Snap(4, 104.1f, 9.8f), 1);
  EXPECT_EQ(Pat1(), digitized);
  EXPECT_EQ(Pt2(), digitizedLine);
  EXPECT_NEAR(p.shell.CursorX, 104, 1e-4);
  EXPECT_NEAR(p.shell.CursorY, 10, 1e-4);

  // A line that misses the piece: fewer than two crossings.
  ResetElementStore(p, 0);
  p.layers.CurrentLayer = 1;
  Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  Line(0, 1, 20);
  EXPECT_EQ(Snap(4, 5, 12), 0);
}

// A line through an outline vertex counts where the outline passes through
// it, never where it only touches; an odd count is scanned again 0.001
// further. The work buffers are given back as they were.
TEST_F(PointSnap, ALineThroughAVertexCountsOnlyWhereTheOutlinePassesThrough) {
  const struct {
    const char* what;
    float c;          // the line y = c
    float cursorX;
    int16_t snapped;  // 1 taken, 0 refused (message 30)
    float wantX, wantY;
  } kCases[] = {
      {"touching the lowest vertex", 0, 5, 0, 0, 0},
      {"touching the highest vertex", 10, 5, 0, 0, 0},
      {"through both side vertices, the first the outline's start", 5, 0.2f, 1, 0.001f, 5.001f},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ResetElementStore(p, 0);
    p.layers.CurrentLayer = 1;
    Piece({{0, 5}, {5, 0}, {10, 5}, {5, 10}});  // a diamond begun at its left corner
    Line(0, 1, c.c);
    p.outline.Count = 3;
    p.outline.X[1] = 42;
    p.crossings.Count = 1;
    p.crossings.X[1] = 7;
    ASSERT_EQ(Snap(4, c.cursorX, c.c + 0.1f), c.snapped);
    EXPECT_EQ(p.outline.Count, 3);
    EXPECT_EQ(p.outline.X[1], 42);
    EXPECT_EQ(p.crossings.Count, 1);
    EXPECT_EQ(p.crossings.X[1], 7);
    if (c.snapped == 0) continue;
    EXPECT_EQ(Pt1(), 2);
    EXPECT_EQ(Result(), -1001);
    EXPECT_NEAR(p.shell.CursorX, c.wantX, 1e-4);
    EXPECT_NEAR(p.shell.CursorY, c.wantY, 1e-4);
  }
}

// The order of a line's crossings follows the sort mode; a drawing of the
// old layout moves a line that misses toward the piece's centre.
TEST_F(PointSnap, CrossOutlineOrdersByItsModeAndNudgesOldDrawings) {
  const int16_t square = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const int16_t across = Line(0, 1, 5);
  auto xs = [](const OutlineCrossings& c) {
    std::vector<float> out;
    for (const auto& q : c.points) out.push_back(std::round(q.first * 1000) / 1000);
    return out;
  };
  EXPECT_EQ(xs(CrossOutline(p, square, across, -1, 0, 0, false)), (std::vector<float>{0, 10})) << "along the line";
  EXPECT_EQ(xs(CrossOutline(p, square, across, 0, 0, 0, false)), (std::vector<float>{10, 0})) << "in outline order";
  EXPECT_EQ(xs(CrossOutline(p, square, across, 1, 0, 0, false)), (std::vector<float>{10, 0}));

  // A U crossed four times at y 7: mode 1 brings the inside stretch nearest
  // the reference first, in outline order.
  const int16_t u = Piece({{40, 0}, {70, 0}, {70, 10}, {60, 10}, {60, 5}, {50, 5}, {50, 10}, {40, 10}});
  const int16_t low = Line(0, 1, 7);
  EXPECT_EQ(xs(CrossOutline(p, u, low, -1, 62, 7, false)), (std::vector<float>{40, 50, 60, 70}));
  EXPECT_EQ(xs(CrossOutline(p, u, low, 1, 62, 7, false)), (std::vector<float>{70, 60, 40, 50}));

  // Just above the square: no crossing, unless an old drawing is replayed.
  const int16_t above = Line(0, 1, 10.000005f);
  EXPECT_TRUE(CrossOutline(p, square, above, 1, 5, 10, true).points.empty()) << "not an old drawing";
  p.files.GraphFileVersion = 4;
  EXPECT_TRUE(CrossOutline(p, square, above, 1, 5, 10, false).points.empty()) << "no nudge asked";
  const OutlineCrossings nudged = CrossOutline(p, square, above, 1, 5, 10, true);
  ASSERT_EQ(nudged.points.size(), 2u);
  EXPECT_LT(nudged.points[0].second, 10);
  EXPECT_NEAR(nudged.points[0].second, 10, 2e-5) << "moved no further than to the first crossing";
  EXPECT_EQ(xs(nudged), (std::vector<float>{10, 0}));
}

// An outline that does not close (of a broken drawing) crossed once by a
// line gives no crossing at all, never a lone one.
TEST_F(PointSnap, AnOutlineCrossedOnceGivesNone) {
  const int16_t open = Object(KindPiece);
  Vertex(ElemOutlineVertex, 0, 0, 0);
  Vertex(ElemOutlineVertex, 10, 0, 2);
  Vertex(ElemOutlineVertex, 10, 10, 2);
  UpdateObjectBounds(p, open);
  const int16_t across = Line(0, 1, 5);
  for (int16_t mode : {-1, 0, 1}) EXPECT_TRUE(CrossOutline(p, open, across, mode, 5, 5, false).points.empty()) << mode;
}

// A circle takes the crossings of the whole line of each outline segment
// that leaves or enters it: a point on an edge's extension is taken when it
// lies nearest the cursor.
TEST_F(PointSnap, ACircleCrossesTheLinesOfTheOutlineSegments) {
  // The circle round (11, -1) of radius 2 meets the line of the bottom edge
  // at x = 11 -+ 1.732 and that of the right edge at y = -1 +- 1.732; the top
  // edge's line misses it, and the left edge lies far off.
  Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const int16_t circle = Circle(11, -1, 2);
  const float r3 = std::sqrt(3.0f);
  const struct {
    const char* what;
    float cursorX, cursorY, wantX, wantY;
  } kCases[] = {
      {"on the bottom edge", 9.0f, 0.1f, 11 - r3, 0},
      {"on the right edge", 10.2f, 0.8f, 10, -1 + r3},
      {"beyond the bottom edge's end", 12.9f, 0.1f, 11 + r3, 0},
      {"below the right edge's end", 10.1f, -2.9f, 10, -1 - r3},
  };
  for (const auto& c : kCases) {
    ASSERT_EQ(Snap(4, c.cursorX, c.cursorY), 1) << c.what;
    EXPECT_EQ(Pt1(), 4) << c.what;
    EXPECT_EQ(Pt2(), circle) << c.what;
    EXPECT_NEAR(p.shell.CursorX, c.wantX, 1e-4) << c.what;
    EXPECT_NEAR(p.shell.CursorY, c.wantY, 1e-4) << c.what;
  }

  // A segment with both ends outside counts only when the foot from the
  // centre falls within its x or y range: the slanted edge's line cuts the
  // circle beyond the edge's end and is left out; the bottom edge's counts.
  Piece({{100, 0}, {110, 0}, {100, 10}});
  Circle(111.5f, -0.5f, 1);
  ASSERT_EQ(Snap(4, 110.7f, 0.05f), 1);
  EXPECT_EQ(Pt1(), 2);
  EXPECT_NEAR(p.shell.CursorX, 111.5f - std::sqrt(0.75f), 1e-4);
  EXPECT_NEAR(p.shell.CursorY, 0, 1e-4);

  // Far from the origin: a corner inside the circle round (200, 10) of
  // radius 2 gives the crossings of both its edges' lines, the slanted one
  // y = x - 190 at x = 200 +- 1.414, the level one y = 10.5 at 200 +- 1.936.
  Piece({{200.5f, 10.5f}, {205, 15}, {205, 10.5f}});
  Circle(200, 10, 2);
  ASSERT_EQ(Snap(4, 201.5f, 11.5f), 1);
  EXPECT_EQ(Pt1(), 4);
  EXPECT_NEAR(p.shell.CursorX, 200 + std::sqrt(2.0f), 1e-3);
  EXPECT_NEAR(p.shell.CursorY, 10 + std::sqrt(2.0f), 1e-3);
}

TEST_F(PointSnap, ModesWithoutAPiece) {
  const int16_t a = Line(0, 1, 1);  // y = 1
  const int16_t b = Line(1, 0, 2);  // x = 2
  const int16_t pt = Point(3.5f, 3.5f);
  const int16_t c = Circle(3, 3, 0.5f);
  const struct {
    const char* what;
    int16_t mode;
    float x, y;
    int16_t ok;
    float wantX, wantY;
    int16_t wantHow, wantResult, wantPt1;
  } kCases[] = {
      {"free", 0, 1.23f, 4.56f, 1, 1.23f, 4.56f, 0, 0, 0},
      {"grid", 1, 14.9f, -5.0f, 1, 10, -0.0f, 1, 0, 0},  // a half step goes up: -5 -> 0
      {"two lines cross once", 2, 2.1f, 1.2f, 1, 2, 1, 2, 0, b},  // x = 2 is the nearer
      {"nearest point", 5, 3.4f, 3.4f, 1, 3.5f, 3.5f, 5, 0, pt},
      {"circle centre", 7, 3.0f, 2.45f, 1, 3, 3, 7, 0, c},
      {"no vertex in reach", 6, 0, 0, 0, 0, 0, 6, 0, 0},
      {"beyond the lists", 11, 7, 8, 1, 7, 8, 11, 0, 0},
  };
  for (const auto& k : kCases) {
    // What the hover last held is no pick of these snaps.
    In().StepPickObject[0] = In().StepPickObject2[0] = 0;
    In().StepPickElement[0] = In().StepPickElement2[0] = a;
    EXPECT_EQ(Snap(k.mode, k.x, k.y), k.ok) << k.what;
    EXPECT_NEAR(p.shell.CursorX, k.wantX, 1e-5) << k.what;
    EXPECT_NEAR(p.shell.CursorY, k.wantY, 1e-5) << k.what;
    EXPECT_EQ(How(), k.wantHow) << k.what;
    EXPECT_EQ(Result(), k.wantResult) << k.what;
    EXPECT_EQ(Pt1(), k.wantPt1) << k.what;
    if (k.wantPt1 == 0) {
      EXPECT_EQ(Pt2(), 0) << k.what;
    }
  }
}

// The end-point snaps reach as far as the hover does (8 pixels): a click
// farther from every end point is refused and the cursor stays, so a notch
// clicked up an edge never lands on a corner far away.
TEST_F(PointSnap, EndPointSnapsReachNoFartherThanTheHover) {
  Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  p.drawing.PickSize = 0.1f;  // a reach of 0.8
  const struct {
    int16_t mode;
    float x, y;
    int16_t ok;
    float wantX, wantY;
  } kCases[] = {
      {8, 10.5f, 10.5f, 1, 10, 10}, {6, 0.3f, -0.6f, 1, 0, 0},
      {8, 10, 5, 0, 10, 5},         {6, 0.7f, 0.7f, 0, 0.7f, 0.7f},  // 0.99 from the corner
  };
  for (const auto& k : kCases) {
    EXPECT_EQ(Snap(k.mode, k.x, k.y), k.ok) << k.mode << " at " << k.x << "," << k.y;
    EXPECT_FLOAT_EQ(p.shell.CursorX, k.wantX) << k.mode << " at " << k.x << "," << k.y;
    EXPECT_FLOAT_EQ(p.shell.CursorY, k.wantY) << k.mode << " at " << k.x << "," << k.y;
    if (!k.ok) {
      EXPECT_EQ(Pt1(), 0);
    }
  }
}

TEST_F(PointSnap, GridStepZeroLeavesThatCoordinate) {
  p.viewScale.GridStepX = 0;
  Snap(1, 14.9f, 14.9f);
  EXPECT_FLOAT_EQ(p.shell.CursorX, 14.9f);
  EXPECT_FLOAT_EQ(p.shell.CursorY, 10);
}

TEST_F(PointSnap, TwoCrossingsAtOneDistanceTakeTheSecond) {
  Circle(-1, 0, 2);
  Circle(1.2f, 0, 2.4f);  // they cross at (-0.3, +-1.8735), both 1.9 from the origin
  ASSERT_EQ(Snap(2, 0, 0), 1);
  EXPECT_EQ(Result(), 2);
  ASSERT_EQ(Snap(2, 0, 1), 1);
  EXPECT_NEAR(p.shell.CursorX, -0.3f, 1e-4);
  EXPECT_NEAR(p.shell.CursorY, std::sqrt(3.51f), 1e-4);
}

TEST_F(PointSnap, HoverPicksDecideModeNine) {
  const int16_t first = Element(ElemEasySegmentVertex, -5, 0, 0);
  Element(ElemEasySegmentVertex, 5, 2, 1);
  Cursor(0, 1.02f);
  HandleMousePick(p);
  ASSERT_EQ(Pt1(), first);
  ASSERT_EQ(Snap(9, 0, 1.02f), 1);
  EXPECT_EQ(How(), 9) << "an easy segment's midpoint";
  EXPECT_FLOAT_EQ(p.shell.CursorX, 0);
  EXPECT_FLOAT_EQ(p.shell.CursorY, 1);

  In().StepPickElement[0] = In().StepPickElement2[0] = 0;
  ASSERT_EQ(Snap(9, 7, 7), 1);
  EXPECT_EQ(How(), 0) << "no hover pick: the cursor stands";
  EXPECT_FLOAT_EQ(p.shell.CursorX, 7);

  p.drawing.PickSize = 0.1f;  // a reach of 0.8
  // Two lines the hover holds: their crossing, found as of two lines.
  In().StepPickElement[0] = Line(0, 1, 11);   // y = 11
  In().StepPickElement2[0] = Line(1, 0, 12);  // x = 12
  In().StepPickObject[0] = 0;
  ASSERT_EQ(Snap(9, 12.1f, 11.2f), 1);
  EXPECT_EQ(How(), 2);
  EXPECT_FLOAT_EQ(p.shell.CursorX, 12);
  EXPECT_FLOAT_EQ(p.shell.CursorY, 11);

  // Two hovered lines crossing far from the click: the piece corner by the
  // click is taken as an end point, sought from the click itself.
  Piece({{30, 30}, {40, 30}, {40, 40}, {30, 40}});
  const struct {
    const char* what;
    int16_t e1, e2;
  } kCases[] = {
      {"crossing far off", Line(0, 1, 80), Line(1, 0, 80)},
      {"nothing hovered", 0, 0},
  };
  for (const auto& c : kCases) {
    In().StepPickObject[0] = 0;
    In().StepPickElement[0] = c.e1;
    In().StepPickElement2[0] = c.e2;
    ASSERT_EQ(Snap(9, 30.3f, 29.6f), 1) << c.what;
    EXPECT_EQ(How(), 8) << c.what;
    EXPECT_FLOAT_EQ(p.shell.CursorX, 30) << c.what;
    EXPECT_FLOAT_EQ(p.shell.CursorY, 30) << c.what;
  }
}

}  // namespace
}  // namespace geomutiltest
