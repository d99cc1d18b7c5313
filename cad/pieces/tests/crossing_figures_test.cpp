// The crossing figures of the piece cuts: each search starts from an empty
// CrossingList, so crossings an earlier search left are never drawn (here
// there is no current piece, so the search finds none).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/command/preview/rubber_band.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/pieces/crossing_figures.h"
#include "cad/pieces/tests/preview_fixture.h"
#include "cad/store/output_device.h"
#include "platform/canvas.h"

namespace {

using namespace tamsu;

struct CrossingFigureTest : piecetest::PreviewTest {
  void SetUp() override {
    PreviewTest::SetUp();
    pieces::RegisterCrossingFigures(p);
    auto& r = p.command.record;
    r.StepCount = 3;
    r.CurrentStep = 3;
    r.StepKinds = {command::kStepPoint, command::kStepPoint, command::kStepPoint};
  }
};

TEST_F(CrossingFigureTest, AFigureStartsFromAnEmptyCrossingList) {
  const struct {
    int16_t code;
    const char* search;
  } kCases[] = {
      {161, "pieces::IntersectLineWithPiece"},
      {162, "pieces::IntersectAngleLineWithOutline"},
      {163, "pieces::TrimPieceCorner"},
      {164, "pieces::TrimPieceCorner"},
  };
  const std::vector<uint32_t> before(canvas.Pixels(), canvas.Pixels() + 100 * 100);
  for (const auto& c : kCases) {
    auto& l = p.crossings;
    l.Count = 2;  // what an earlier search left
    l.X[1] = -40, l.Y[1] = -40, l.X[2] = 40, l.Y[2] = 40;
    messages.clear();
    messageTexts.clear();
    p.command.record.StepOps[2] = c.code;
    p.command.rubber.RubberBandPoint = {5, 5};
    command::DrawRubberBand(p, 5, 5);
    EXPECT_EQ(l.Count, 0) << c.code;
    EXPECT_EQ(std::vector<uint32_t>(canvas.Pixels(), canvas.Pixels() + 100 * 100), before) << c.code;
    EXPECT_TRUE(messages.empty()) << c.search << ": no current piece is no fault";
  }
}

// The same with the square of 40 around the origin current.
struct CrossingLineTest : CrossingFigureTest {
  void SetUp() override {
    CrossingFigureTest::SetUp();
    Piece({{-20, -20}, {20, -20}, {20, 20}, {-20, 20}});
  }
};

TEST_F(CrossingLineTest, TheLineThroughTheCursorIsDrawnBetweenItsTwoCrossings) {
  // Steps 1 and 2 at (0, 0) and (10, 10), the cursor at (0, 10): both lines
  // run at 45 degrees and cross the square at (-20, -10) and (10, 20).
  const struct {
    int16_t code;
    const char* what;
  } kCases[] = {
      {161, "parallel to the two picks"},
      {162, "at the angle of the step"},
  };
  auto& in = p.command.input;
  in.StepX[0] = 0, in.StepY[0] = 0, in.StepX[1] = 10, in.StepY[1] = 10;
  p.command.rubber.RubberBandLine[0] = 45;
  const std::vector<uint32_t> before = Pixels();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    p.command.record.StepOps[2] = c.code;
    command::DrawRubberBand(p, 0, 10);
    const drafting::CrossingList& l = p.crossings;
    ASSERT_EQ(l.Count, 2);
    const int left = l.X[1] < l.X[2] ? 1 : 2, right = 3 - left;
    EXPECT_NEAR(l.X[left], -20, 1e-3);
    EXPECT_NEAR(l.Y[left], -10, 1e-3);
    EXPECT_NEAR(l.X[right], 10, 1e-3);
    EXPECT_NEAR(l.Y[right], 20, 1e-3);
    ASSERT_NE(Pixels(), before);
    // The figure is the line from the first crossing to the second alone:
    // drawn over again it is gone.
    platform::Canvas* pict = p.drawing.devices.CadPict;
    pict->DrawMode = platform::kDrawModeXor;
    store::DrawLine(p, l.X[1], l.Y[1], l.X[2], l.Y[2], p.shell.RubberBandColour);
    pict->DrawMode = platform::kDrawModeCopy;
    EXPECT_EQ(Pixels(), before);
  }
}

// The trim line across a corner of the square, through the cursor at 0
// degrees; it stops at the seam, 5 inside the outline.
TEST_F(CrossingLineTest, TheCornerTrimTakesTheControlPointOfItsOwnStep) {
  store::ResetElementStore(p, 0);
  Piece({{-20, -20}, {20, -20}, {20, 20}, {-20, 20}}, {{-15, -15}, {15, -15}, {15, 15}, {-15, 15}});
  p.command.record.CommandName = "Sem_TrimCnr1";
  p.command.rubber.RubberBandLine[0] = 0;
  // The picks are TempPointList positions: a corner, the closing entry, one
  // beyond the list that an earlier, longer list left its element in, and
  // the last slot of a list filled to its size.
  store::TempPointList& t = p.drawing.TempPoints;
  const int16_t piece = t.Count, full = store::kTempPointListSize;
  const int16_t corner = 3, last = piece, beyond = static_cast<int16_t>(piece + 1);
  t.VertexElement[beyond] = t.VertexElement[full] = t.VertexElement[corner];
  const struct {
    int16_t code;
    int16_t step1, step2;  // 0: no pick
    int16_t listed;        // the list's length
    bool line;
  } kCases[] = {
      {163, corner, 0, piece, true},     // the corner at step 1
      {164, 0, last, piece, true},       // at step 2, the list's last entry
      {163, beyond, corner, piece, false},  // step 1 picked beyond the list
      {163, full, 0, full, true},        // the last slot of a full list
  };
  const std::vector<uint32_t> before = Pixels();
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.code << " at " << c.step1 << "/" << c.step2);
    t.Count = c.listed;
    auto& in = p.command.input;
    in.StepElement[0] = c.step1, in.StepElement[1] = c.step2;
    p.command.record.StepOps[2] = c.code;
    command::DrawRubberBand(p, 5, 5);
    ASSERT_EQ(p.crossings.Count, c.line ? 2 : 0);
    if (!c.line) {
      EXPECT_EQ(Pixels(), before);
      continue;
    }
    const drafting::CrossingList& l = p.crossings;
    EXPECT_FLOAT_EQ(l.X[1] + l.X[2], 0);
    EXPECT_FLOAT_EQ(std::fabs(l.X[1]), 15);
    EXPECT_FLOAT_EQ(l.Y[1], 5);
    EXPECT_FLOAT_EQ(l.Y[2], 5);
    platform::Canvas* pict = p.drawing.devices.CadPict;
    pict->DrawMode = platform::kDrawModeXor;
    store::DrawLine(p, l.X[1], l.Y[1], l.X[2], l.Y[2], p.shell.RubberBandColour);
    pict->DrawMode = platform::kDrawModeCopy;
    EXPECT_EQ(Pixels(), before);
  }
}

}  // namespace
