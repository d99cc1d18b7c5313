// The shared piece geometry: chain areas, chain lengths and feet, the corner
// on the far side of a dart leg, the points at distances along the control
// points, and the snap of a position onto a piece's chain.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "cad/geomutil/extents.h"
#include "cad/pieces/piece_geometry.h"
#include "cad/pieces/tests/piece_builder.h"

namespace {

using namespace tamsu;
using piecetest::PieceTest;
using piecetest::Pts;

TEST_F(PieceTest, SignedChainAreaOfOutlineOrSeam) {
  const struct {
    const char* what;
    Pts outline, seam;
    int16_t inclSeam;
    float want;
  } kCases[] = {
      {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}, {}, 0, 1},
      {"counter-clockwise square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, {}, 0, -1},
      {"open chain: no closing term", {{0, 0}, {0, 1}, {1, 1}}, {}, 0, 1},
      {"one vertex", {{3, 3}}, {}, 0, 0},
      {"seam option without a seam: the outline", {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}, {}, 1, 1},
      {"seam option: the seam chain",
       {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}},
       {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}},
       1,
       -4},
      {"seam present, option off: the outline",
       {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}},
       {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}},
       0,
       1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const int16_t h = Piece(c.outline, c.seam);
    p.pieces.AreaInclSeam = c.inclSeam;
    EXPECT_FLOAT_EQ(geomutil::SignedChainArea(p, h), c.want);
  }
  EXPECT_EQ(geomutil::SignedChainArea(p, 0), 0);
}

TEST_F(PieceTest, NodeChainLengthAndPerpendicularFoot) {
  const int16_t h = Piece({{0, 0}, {3, 0}, {3, 4}, {0, 0}});
  const int16_t v1 = Vertex(h, 1), v3 = Vertex(h, 3), v4 = Vertex(h, 4);
  EXPECT_EQ(pieces::NodeChainLength(p, v3, v3), 0);
  EXPECT_FLOAT_EQ(pieces::NodeChainLength(p, v1, v3), 7);
  EXPECT_FLOAT_EQ(pieces::NodeChainLength(p, v1, v4), 12);

  const struct {
    float x1, y1, x2, y2, px, py, fx, fy;
    const char* what;
  } kFeet[] = {
      {1, 1, 3, 3, 3, 1, 2, 2, "slanted"},
      {0, 0, 0.0005f, 10, 4, 7, 0, 7, "X apart below 0.001: vertical"},
      {0, 2, 10, 2, 4, 7, 4, 2, "horizontal"},
      {5, 5, 5, 5, 1, 9, 5, 5, "coinciding points"},
  };
  for (const auto& f : kFeet) {
    float fx = -1, fy = -1;
    pieces::PerpendicularFoot(f.x1, f.y1, f.x2, f.y2, f.px, f.py, fx, fy);
    EXPECT_NEAR(fx, f.fx, 1e-5) << f.what;
    EXPECT_NEAR(fy, f.fy, 1e-5) << f.what;
  }
}

// A dart-like outline along the x axis: control points at x = 0, 2, 5, 9,
// 10, 14, shapes as given.
TEST_F(PieceTest, FindCornerNeighboursMatchesTheLeg) {
  const Pts pts = {{0, 0}, {1, 0}, {6, 0}, {9, 0}, {10, 0}, {14, 0}};
  const struct {
    const char* what;
    std::vector<int16_t> shapes;
    int16_t a, b;
    int16_t before, after;  // positions; 0 none
    float difference;
  } kCases[] = {
      {"the first corner reaching the leg", {0, 2, 2, 2, 2, 2}, 3, 4, 2, 4, 2},
      {"one further would be farther: the short one", {0, 2, 2, 2, 2, 2}, 4, 6, 3, 6, -2},
      {"one further matches within 0.001", {0, 2, 2, 2, 2, 2}, 5, 6, 3, 6, 0},
      {"curve points stepped over, the search stops at 1", {0, 1, 1, 2, 2, 2}, 4, 6, 1, 6, 4},
      {"b before a: searched forwards", {0, 2, 2, 2, 2, 2}, 3, 2, 2, 5, -1},
      {"curve point b: the list neighbours", {0, 2, 2, 1, 2, 2}, 3, 4, 2, 4, 0},
      {"curve point b not beside a: none", {0, 2, 2, 2, 2, 1}, 3, 6, 0, 0, 0},
      {"a at the list's start, forward: none", {0, 2, 2, 2, 2, 2}, 1, 2, 0, 0, 0},
      {"a at the list's end, backward: none", {0, 2, 2, 2, 2, 2}, 6, 5, 0, 0, 0},
      {"b at 1 with a at half the list, not beyond: b stays 1", {0, 2, 2, 2, 2, 2}, 3, 1, 1, 6, 2},
      {"the list's end short of the leg: its last corner, nothing past it", {0, 2, 2, 2}, 3, 2, 2, 4, -2},
  };
  // A position outside the list finds no corner and no element.
  for (const auto& [a0, b0] : {std::pair<int16_t, int16_t>{7, 6}, {0, 3}, {3, 7}, {3, 0}}) {
    SCOPED_TRACE(std::to_string(a0) + " " + std::to_string(b0));
    LoadTempPoints(Piece(pts), {0, 2, 2, 2, 2, 2});
    int16_t a = a0, b = b0, ea = -1, eb = -1, before = -1, after = -1;
    float diff = 0;
    pieces::FindCornerNeighbours(p, a, b, ea, eb, before, after, diff);
    EXPECT_EQ(ea, 0);
    EXPECT_EQ(eb, 0);
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 0);
  }
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const int16_t h = Piece(pts);
    // A longer list loaded before leaves its entries past the count.
    LoadTempPoints(h, {0, 2, 2, 2, 2, 2});
    LoadTempPoints(h, c.shapes);
    int16_t a = c.a, b = c.b, ea = 0, eb = 0, before = -1, after = -1;
    float diff = 0;
    pieces::FindCornerNeighbours(p, a, b, ea, eb, before, after, diff);
    EXPECT_EQ(ea, p.drawing.TempPoints.VertexElement[c.a]);
    const auto at = [&](int16_t pos) { return pos == 0 ? int16_t{0} : p.drawing.TempPoints.VertexElement[pos]; };
    EXPECT_EQ(before, at(c.before));
    if (c.before != 0) {
      EXPECT_EQ(after, at(c.after));
      EXPECT_NEAR(diff, c.difference, 1e-5);
    }
  }
}

TEST_F(PieceTest, FindCornerNeighboursTakesPointOneAsTheClosingEnd) {
  const int16_t h = Piece({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
  LoadTempPoints(h, {0, 2, 2, 2, 2});
  int16_t a = 4, b = 1, ea = 0, eb = 0, before = 0, after = 0;
  float diff = 0;
  pieces::FindCornerNeighbours(p, a, b, ea, eb, before, after, diff);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(eb, p.drawing.TempPoints.VertexElement[5]);
  EXPECT_EQ(after, eb) << "B after A: the forward case";
  EXPECT_EQ(before, p.drawing.TempPoints.VertexElement[3]);
}

// A square walked counter-clockwise, 10 a side, its four corners and the
// closing point as control points 1..5.
TEST_F(PieceTest, ChainDistancePoints) {
  const int16_t h = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  LoadTempPoints(h, {0, 2, 2, 2, 2});
  const struct {
    const char* what;
    int16_t k;
    float d1, d2;
    float x1, y1, x2, y2;
    bool open = false;  // the list stops at control point 4: its last entry is no copy of point 1
  } kCases[] = {
      {"inner point: d1 back, d2 on", 3, 4, 3, 10, 6, 7, 10},
      {"a distance ending on a vertex gives it", 3, 10, 10, 10, 0, 0, 10},
      {"a distance past a vertex goes on along the next segment", 3, 14, 3, 6, 0, 7, 10},
      {"distance 0: the control point", 2, 0, 0, 10, 0, 10, 0},
      {"past the end: on the last segment's extension", 2, 12, 1, -2, 0, 10, 1},
      {"point 1: back from the last with d2, on with d1", 1, 3, 2, 0, 2, 3, 0},
      {"point 5, the closing copy of point 1: as point 1", 5, 3, 2, 0, 2, 3, 0},
      {"the end of an open list: no forward segment gives the start", 4, 1, 1, 1, 10, 0, 10, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    LoadTempPoints(h, c.open ? std::vector<int16_t>{0, 2, 2, 2} : std::vector<int16_t>{0, 2, 2, 2, 2});
    auto& in = p.command.input;
    in.StepValue[0] = c.d1, in.StepValue[1] = c.d2, in.StepElement[2] = c.k;
    p.crossings.Count = 0;
    pieces::LocateChainDistancePoints(p);
    EXPECT_EQ(p.crossings.Count, 2);
    EXPECT_NEAR(p.crossings.X[1], c.x1, 1e-4);
    EXPECT_NEAR(p.crossings.Y[1], c.y1, 1e-4);
    EXPECT_NEAR(p.crossings.X[2], c.x2, 1e-4);
    EXPECT_NEAR(p.crossings.Y[2], c.y2, 1e-4);
  }
}

TEST_F(PieceTest, PickPointNearCursorSnapsOntoTheChain) {
  // Its last side runs down the y axis in two segments, the lower one a unit long.
  const int16_t h = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 1}, {0, 0}});
  const struct {
    const char* what;
    float x, y;
    int16_t vertex;  // position in the outline; 0 none
    float fx, fy;
  } kCases[] = {
      {"on a vertex within 0.001", 10.0005f, 0.0004f, 2, 10, 0},
      {"inside a segment: its first vertex, the foot", 5, 0, 1, 5, 0},
      {"inside the top segment", 3, 10.01f, 3, 3, 10},
      {"the foot on the closing vertex: the first vertex", -0.0001f, 0.0008f, 1, 0, 0},
      {"inside an upright segment", 10.01f, 5, 2, 10, 5},
      {"inside a segment a unit long", 0.01f, 0.5f, 5, 0, 0.5f},
  };
  auto& in = p.command.input;
  auto& r = p.command.record;
  r.CurrentStep = 4;
  in.StepPickElement[11] = 77;
  p.command.ReplayState = {1, 1};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    p.pick.PickCursorX = c.x, p.pick.PickCursorY = c.y;
    p.shell.CursorX = 70, p.shell.CursorY = 80;
    const int16_t e = pieces::PickPointNearCursor(p, 1);
    EXPECT_EQ(p.shell.CursorX, 70) << "the screen cursor stays where it was";
    EXPECT_EQ(p.shell.CursorY, 80);
    EXPECT_EQ(e, Vertex(h, c.vertex));
    EXPECT_NEAR(p.pick.PickFoundX, c.fx, 1e-5);
    EXPECT_NEAR(p.pick.PickFoundY, c.fy, 1e-5);
    EXPECT_EQ(r.CurrentStep, 4);
    EXPECT_EQ(in.StepPickElement[11], 77) << "the step-12 slots are kept";
    EXPECT_EQ(p.command.ReplayState[1], p.command.ReplayState[0]);
  }
  p.store.CurrentObject = 0;
  EXPECT_EQ(pieces::PickPointNearCursor(p, 1), 0);
}

// A pick on the closing vertex gives the outline's first vertex whatever
// chain follows the outline.
TEST_F(PieceTest, PickPointNearCursorGivesAClosedOutlineByItsFirstVertex) {
  const struct {
    const char* what;
    float seamStart;  // the code of the seam's first vertex
  } kCases[] = {
      {"a seam starting pen-up", 0},
      {"a seam whose first vertex carries a notch", 10},
  };
  p.command.record.CurrentStep = 4;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const int16_t h = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 1}, {0, 0}},
                            {{-2, -2}, {12, -2}, {12, 12}, {-2, 12}, {-2, -2}});
    p.store.ElemValue[p.store.ElemNext[Vertex(h, 6)]] = c.seamStart;
    p.pick.PickCursorX = -0.0001f, p.pick.PickCursorY = 0.0008f;
    EXPECT_EQ(pieces::PickPointNearCursor(p, 1), Vertex(h, 1));
    EXPECT_EQ(p.pick.PickFoundX, 0);
    EXPECT_EQ(p.pick.PickFoundY, 0);
    p.store.CurrentObject = 0;
  }
}

// Near a vertex whose segment has no length or does not go on to a vertex
// of its own chain, the pick gives the vertex itself, never a point off
// the outline.
TEST_F(PieceTest, PickPointNearCursorStaysOnTheOutlineAtABrokenSegment) {
  const struct {
    const char* what;
    Pts outline, seam;
    float x, y;
    int16_t vertex;  // position in the outline
    float fx, fy;
  } kCases[] = {
      {"a vertex given twice", {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {}, 12, -2, 2, 10, 0},
      {"an open outline's last vertex, its seam next", {{0, 0}, {10, 0}, {10, 10}}, {{14, 10}, {14, 20}}, 12, 12, 3, 10,
       10},
  };
  p.command.record.CurrentStep = 4;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const int16_t h = Piece(c.outline, c.seam);
    p.store.CurrentObject = h;
    p.pick.PickCursorX = c.x, p.pick.PickCursorY = c.y;
    EXPECT_EQ(pieces::PickPointNearCursor(p, 1), Vertex(h, c.vertex));
    EXPECT_NEAR(p.pick.PickFoundX, c.fx, 1e-5);
    EXPECT_NEAR(p.pick.PickFoundY, c.fy, 1e-5);
    p.store.CurrentObject = 0;
  }
}

}  // namespace
