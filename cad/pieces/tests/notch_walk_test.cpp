// The notch walk: the two walks along the piece outlines, the first piece's
// closed outline forward and backward, picks that give no preview, the
// nearest segment of the walk polyline, the turned drag points, and the
// figure that rolls the outline along the polyline under the cursor, draws
// and erases to the same pixels and never divides by a repeated point.
#include "cad/pieces/notch_walk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/preview/rubber_band.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/pieces/tests/piece_builder.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"

namespace {

using namespace tamsu;
using piecetest::Pts;
using XY = std::pair<float, float>;

struct NotchWalkTest : piecetest::PieceTest {
  void SetUp() override {
    PieceTest::SetUp();
    p.viewScale.BaseUnitsPerPixel = 1;
    geomutil::SetDrawingScale(p);
    square = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    other = Piece({{20, 0}, {40, 0}, {40, 20}, {20, 20}, {20, 0}});
  }
  int16_t square = 0, other = 0;

  // Pick k (1..4) on vertex i of piece h.
  void Pick(int k, int16_t h, int i) {
    auto& in = p.command.input;
    in.StepPickObject[static_cast<size_t>(k - 1)] = h;
    in.StepPickElement[static_cast<size_t>(k - 1)] = Vertex(h, i);
  }
  // Step 6 of "Noc_Walks" as its palette will define it becomes current.
  void Prepare() {
    auto& r = p.command.record;
    r.CommandName = "Noc_Walks";
    r.CommandVerb = "Walks";
    r.StepCount = 7;
    r.RepeatStep = 5;
    r.StepKinds = {1, 1, 1, 1, 2, 1, 2};
    r.StepOps = {0, 0, 0, 0, 0, 181, 0};
    r.CurrentStep = 6;
    command::RunStepOperation(p);
  }
  std::vector<XY> Outline() const {
    std::vector<XY> out;
    for (int16_t i = 1; i <= p.outline.Count; ++i) out.emplace_back(p.outline.X[i], p.outline.Y[i]);
    return out;
  }
  std::vector<XY> WalkPolyline() const {
    std::vector<XY> out;
    for (int16_t i = 1; i <= p.pieces.ChainSavedCount; ++i) out.emplace_back(p.work.Chain.OldX[i], p.work.Chain.OldY[i]);
    return out;
  }
  std::vector<uint32_t> Raster() const { return {canvas.Pixels(), canvas.Pixels() + 100 * 100}; }
  // A mouse move to (x, y): the figure drawn there; Erase takes it off.
  void Show(float x, float y) {
    auto& rb = p.command.rubber;
    p.shell.CursorX = x, p.shell.CursorY = y;
    rb.RubberBandPoint = {x, y};
    command::DrawRubberBand(p, x, y);
    rb.RubberBandShown = 1;
  }
  void Erase() { command::EraseRubberBand(p); }
};

TEST_F(NotchWalkTest, TheFirstOutlineIsClosedFromPickOnePastPickTwo) {
  const struct {
    const char* what;
    int a1, a2;
    std::vector<XY> outline;
  } kCases[] = {
      {"forward", 1, 2, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {0, 0}}},
      {"pick 2 before pick 1: backward, and on backward around",
       2, 1, {{10, 0}, {0, 0}, {0, 0}, {0, 10}, {10, 10}, {10, 0}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Pick(1, square, c.a1), Pick(2, square, c.a2), Pick(3, other, 1), Pick(4, other, 2);
    Prepare();
    EXPECT_EQ(Outline(), c.outline);
    EXPECT_EQ(WalkPolyline(), (std::vector<XY>{{20, 0}, {40, 0}}));
    EXPECT_EQ(p.work.Chain.X[1], c.outline[0].first) << "the pivot is pick 1";
    EXPECT_EQ(p.command.rubber.RubberBandLine[0], 1);
    EXPECT_TRUE(messages.empty());
  }
}

TEST_F(NotchWalkTest, TheOutlineIsTurnedOntoTheWalkPolylinesStartingDirection) {
  Pick(1, square, 1), Pick(2, square, 2), Pick(3, other, 2), Pick(4, other, 3);  // walk B runs up
  Prepare();
  EXPECT_FLOAT_EQ(p.command.rubber.RubberBandLine[1], -90);
  // Pick 2 lay 10 to the right of the pivot; turned, it lies 10 above it.
  EXPECT_NEAR(p.work.Aux.X[2], 0, 1e-5);
  EXPECT_NEAR(p.work.Aux.Y[2], 10, 1e-5);
}

TEST_F(NotchWalkTest, WalksMayLieOnOnePiece) {
  Pick(1, square, 1), Pick(2, square, 2), Pick(3, square, 3), Pick(4, square, 4);
  Prepare();
  EXPECT_EQ(WalkPolyline(), (std::vector<XY>{{10, 10}, {0, 10}}));
  EXPECT_EQ(p.outline.Count, 6);
  Pick(1, square, 3), Pick(2, square, 4), Pick(3, other, 1), Pick(4, other, 2);
  Prepare();
  EXPECT_EQ(p.work.Chain.X[1], 10) << "the pivot is pick 1";
  EXPECT_EQ(p.work.Chain.Y[1], 10);
}

TEST_F(NotchWalkTest, OnlyOutlineAndSeamVerticesAfterTheWalkJoinTheOutline) {
  const int16_t h = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 0}}, {{1, 1}, {9, 1}});
  float value = 0;
  store::AddObjectVertex(p, store::ElemNotchVertex, 5, 0, value, 0);
  Pick(1, h, 1), Pick(2, h, 2), Pick(3, other, 1), Pick(4, other, 2);
  Prepare();
  EXPECT_EQ(Outline(), (std::vector<XY>{{0, 0}, {10, 0}, {10, 10}, {0, 0}, {1, 1}, {9, 1}, {0, 0}}));
}

TEST_F(NotchWalkTest, PicksThatMarkNoStretchGiveNoPreview) {
  const struct {
    const char* what;
    int16_t o1, o2;
    int a1, a2;
    bool intruder;  // pick 2's element is a vertex of the other piece
  } kCases[] = {
      {"picks 1 and 2 on different pieces", 1, 2, 1, 2, false},
      {"picks 1 and 2 on one vertex", 1, 1, 2, 2, false},
      {"pick 2 no vertex of its piece", 1, 1, 1, 2, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    p.outline.Count = 3;
    Pick(1, c.o1 == 1 ? square : other, c.a1);
    Pick(2, c.o2 == 1 ? square : other, c.a2);
    if (c.intruder) p.command.input.StepPickElement[1] = Vertex(other, 2);
    Pick(3, other, 1), Pick(4, other, 2);
    Prepare();
    EXPECT_EQ(p.outline.Count, 0);
    const std::vector<uint32_t> before = Raster();
    Show(30, 0);
    EXPECT_EQ(Raster(), before) << "no figure";
    Erase();
  }
  // Walk B ending on another piece's vertex: nothing either.
  Pick(1, square, 1), Pick(2, square, 2), Pick(3, other, 1), Pick(4, other, 2);
  p.command.input.StepPickElement[3] = Vertex(square, 3);
  Prepare();
  EXPECT_EQ(p.outline.Count, 0);
  EXPECT_EQ(p.pieces.ChainSavedCount, 0);
}

TEST_F(NotchWalkTest, TheCurrentPieceIsLetGoInItsOwnColours) {
  p.store.CurrentObject = square;
  Pick(1, square, 1), Pick(2, square, 2), Pick(3, other, 1), Pick(4, other, 2);
  Prepare();
  EXPECT_EQ(p.store.CurrentObject, 0);
}

struct DragPointTest : NotchWalkTest {};

TEST_F(DragPointTest, AQuarterTurnMapsRightToDown) {
  p.outline.Count = 3;
  p.outline.X[1] = 3, p.outline.Y[1] = 4;
  p.outline.X[2] = 4, p.outline.Y[2] = 4;  // right of the pivot
  p.outline.X[3] = 3, p.outline.Y[3] = 5;  // above it
  p.work.Chain.X[1] = 3, p.work.Chain.Y[1] = 4;
  auto& l = p.command.rubber.RubberBandLine;
  for (const auto& [scale, turn, x, y, upX, upY] :
       {std::tuple{1.f, 90.f, 0.f, -1.f, 1.f, 0.f}, std::tuple{2.f, 90.f, 0.f, -2.f, 2.f, 0.f},
        std::tuple{1.f, 0.f, 1.f, 0.f, 0.f, 1.f}, std::tuple{1.f, -90.f, 0.f, 1.f, -1.f, 0.f}}) {
    l[0] = scale, l[1] = turn;
    pieces::RotateDragPoints(p);
    EXPECT_NEAR(p.work.Aux.X[1], 0, 1e-6);
    EXPECT_NEAR(p.work.Aux.Y[1], 0, 1e-6);
    EXPECT_NEAR(p.work.Aux.X[2], x, 1e-6) << turn;
    EXPECT_NEAR(p.work.Aux.Y[2], y, 1e-6) << turn;
    EXPECT_NEAR(p.work.Aux.X[3], upX, 1e-6) << turn;
    EXPECT_NEAR(p.work.Aux.Y[3], upY, 1e-6) << turn;
  }
}

TEST_F(DragPointTest, TheNearestSegmentAndTheLengthToTheFoot) {
  const std::vector<XY> polyline = {{0, 0}, {10, 0}, {10, 10}};
  const struct {
    const char* what;
    float x, y;
    int16_t position;
    float length, snapX, snapY;
  } kCases[] = {
      {"on the joint of two segments: the first keeps it", 10, 0, 1, 10, 10, 0},
      {"beside the middle of segment 1", 5, 1, 1, 5, 5, 0},
      {"on the middle of segment 2", 11, 5, 2, 15, 10, 5},
      {"feet outside both segments: measured from segment 2's first point", 13, -4, 2, 10, 10, 0},
      {"farther than 16 pixels: nothing", 50, 50, 0, 0, -1, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    p.pieces.ChainSavedCount = static_cast<int16_t>(polyline.size());
    for (size_t i = 0; i < polyline.size(); ++i)
      p.work.Chain.OldX[static_cast<int>(i + 1)] = polyline[i].first, p.work.Chain.OldY[static_cast<int>(i + 1)] = polyline[i].second;
    p.shell.CursorX = c.x, p.shell.CursorY = c.y;
    p.pick.PickFoundX = p.pick.PickFoundY = -1;
    p.command.rubber.RubberBandLine[2] = 99;
    int16_t position = -5;
    pieces::FindPolylineSegmentNear(p, position);
    EXPECT_EQ(position, c.position);
    EXPECT_FLOAT_EQ(p.command.rubber.RubberBandLine[2], c.length);
    EXPECT_FLOAT_EQ(p.pick.PickFoundX, c.snapX);
    EXPECT_FLOAT_EQ(p.pick.PickFoundY, c.snapY);
  }
}

TEST_F(NotchWalkTest, TheOutlineRollsAlongThePolylineAndLeavesNoTrace) {
  Pick(1, square, 1), Pick(2, square, 2), Pick(3, other, 1), Pick(4, other, 2);
  Prepare();
  const std::vector<uint32_t> before = Raster();
  const struct {
    const char* what;
    float offset;  // the value of step 5
    float x, y;
    float pivotX, pivotY, turn;
  } kCases[] = {
      {"10 along: the corner of the square on the cursor, its side laid along", 0, 30, 0, 10, 0, 90},
      {"5 further along the outline", 5, 30, 0, 10, 5, 90},
      {"1 along", 0, 21, 0, 1, 0, 0},
      {"2 along: on the square's first side", 0, 22, 0, 2, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    p.command.input.StepValue[4] = c.offset;
    Show(c.x, c.y);
    EXPECT_NE(Raster(), before);
    EXPECT_FLOAT_EQ(p.work.Chain.X[1], c.pivotX);
    EXPECT_FLOAT_EQ(p.work.Chain.Y[1], c.pivotY);
    EXPECT_FLOAT_EQ(p.command.rubber.RubberBandLine[1], c.turn);
    Erase();
    EXPECT_EQ(Raster(), before);
  }
  // Far from the polyline: drawn at the cursor with the last turn.
  Show(30, 45);
  EXPECT_FLOAT_EQ(p.command.rubber.RubberBandLine[1], 0);
  EXPECT_FLOAT_EQ(p.work.Chain.X[1], 2);
  Erase();
  EXPECT_EQ(Raster(), before);
}

TEST_F(NotchWalkTest, ARepeatedPointIsSteppedOver) {
  const int16_t h = Piece({{0, 0}, {0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  Pick(1, h, 1), Pick(2, h, 3), Pick(3, other, 1), Pick(4, other, 2);
  Prepare();
  ASSERT_EQ(p.outline.X[1], p.outline.X[2]);
  p.command.input.StepValue[4] = -20;  // a walk offset back past the cursor's length
  const std::vector<uint32_t> before = Raster();
  Show(30, 0);
  EXPECT_FLOAT_EQ(p.work.Chain.X[1], -10);
  EXPECT_TRUE(std::isfinite(p.work.Chain.Y[1]));
  for (int16_t i = 1; i <= p.outline.Count; ++i)
    EXPECT_TRUE(std::isfinite(p.work.Aux.X[i]) && std::isfinite(p.work.Aux.Y[i])) << i;
  Erase();
  EXPECT_EQ(Raster(), before);
}

TEST_F(NotchWalkTest, ClearingTheCommandCoversTheYellowWalks) {
  for (const auto& [a1, a2] : {std::pair{1, 3}, std::pair{3, 1}}) {
    SCOPED_TRACE(a1);
    store::DrawObject(p, square, -1);
    store::DrawObject(p, other, -1);
    const std::vector<uint32_t> drawn = Raster();
    Pick(1, square, a1), Pick(2, square, a2), Pick(3, other, 2), Pick(4, other, 4);
    Prepare();
    ASSERT_NE(Raster(), drawn) << "the walks are shown";
    command::ClearCommand(p);
    EXPECT_EQ(Raster(), drawn);
  }
}

TEST_F(NotchWalkTest, ClearingTheCommandEmptiesTheBuffers) {
  Pick(1, square, 1), Pick(2, square, 2), Pick(3, other, 1), Pick(4, other, 2);
  Prepare();
  ASSERT_GT(p.outline.Count, 0);
  Show(30, 0);
  command::ClearCommand(p);
  EXPECT_EQ(p.outline.Count, 0);
  EXPECT_EQ(p.work.Chain.Count, 0);
  EXPECT_EQ(p.work.Aux.Count, 0);
  EXPECT_EQ(p.command.rubber.RubberBandShown, 0);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
