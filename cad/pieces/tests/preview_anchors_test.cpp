// The anchor and angle set-ups of the rubber band: the numbers each step
// gives its figure, the figure drawn and erased bit for bit, the red trim
// line until ClearCommand, and the cut palette's angle line still replaying.
#include "cad/pieces/preview_anchors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/preview/rubber_band.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/drafting/texts.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/text_store.h"
#include "cad/geomutil/text_util.h"
#include "cad/pieces/crossing_figures.h"
#include "cad/pieces/cut_form.h"
#include "cad/pieces/tests/cut_fixture.h"
#include "cad/pieces/tests/piece_builder.h"
#include "cad/plot/print_form.h"
#include "cad/program.h"
#include "platform/canvas.h"

namespace {

using namespace tamsu;
using command::kStepControlPoint, command::kStepPoint, command::kStepString, command::kStepValue;

std::vector<uint32_t> Raster(const platform::Canvas& c) {
  return {c.Pixels(), c.Pixels() + static_cast<size_t>(c.Width()) * c.Height()};
}

// One mouse move's preview at (x, y); true when it changed the raster. The
// erase call must give the raster back bit for bit.
bool ShowAndErase(Program& p, platform::Canvas& canvas, float x, float y) {
  const std::vector<uint32_t> before = Raster(canvas);
  auto& rb = p.command.rubber;
  rb.RubberBandPoint = {x, y};
  command::DrawRubberBand(p, x, y);
  rb.RubberBandShown = 1;
  const bool drawn = Raster(canvas) != before;
  command::EraseRubberBand(p);
  EXPECT_EQ(Raster(canvas), before) << "the erase call inverts the same pixels";
  return drawn;
}

// The step operations on a piece of their own: the record is written as a
// palette writes it, the step made current and its operation run.
struct AnchorTest : piecetest::PieceTest {
  void SetUp() override {
    PieceTest::SetUp();
    p.viewScale.BaseUnitsPerPixel = 1;
    geomutil::SetDrawingScale(p);
    geomutil::OpenTextStore(p);
  }
  // Step `step` of `count` point steps current, carrying `code`.
  void Run(int16_t code, int16_t step = 2, int16_t count = 3) {
    auto& r = p.command.record;
    r.StepCount = count;
    for (int16_t i = 0; i < count; ++i) r.StepKinds[static_cast<size_t>(i)] = kStepPoint;
    r.StepOps = {};
    r.StepOps[static_cast<size_t>(step - 1)] = code;
    r.CurrentStep = step;
    command::RunStepOperation(p);
  }
  const command::RubberBandState& Band() const { return p.command.rubber; }
};

TEST_F(AnchorTest, TheAngleStepsTakeTheAngleTypedAtStepOne) {
  for (const int16_t code : {162, 164}) {
    p.command.input.StepValue[0] = 37.5f;
    p.command.input.StepValue[1] = 99;
    Run(code, code == 162 ? 2 : 3);
    EXPECT_FLOAT_EQ(Band().RubberBandLine[0], 37.5f) << code;
    EXPECT_EQ(Band().PlainRubberBand, 0) << code;
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(AnchorTest, TheCornerTrimAngleIsSquareToTheCornersBisector) {
  const float c10 = 10 * std::cos(10 * 0.017453292f), s10 = 10 * std::sin(10 * 0.017453292f);
  const struct {
    const char* what;
    piecetest::Pts outline;  // closed: the last point on the first
    int16_t controlPoint;
    float angle;
  } kCases[] = {
      // Directions 350 and 10: taken as 350 and 370, not as 10 and 350.
      {"across 0/360", {{0, 0}, {c10, s10}, {20, 0}, {c10, -s10}, {0, 0}}, 1, 270},
      // Point 1's previous vertex is the one before the closing vertex.
      {"first point", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 1, -45},
      {"inner point", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 2, 45},
      {"inner point", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 3, 135},
  };
  for (const auto& c : kCases) {
    SetUp();
    const int16_t h = Piece(c.outline);
    LoadTempPoints(h, std::vector<int16_t>(c.outline.size(), 0));
    p.command.input.StepElement[0] = c.controlPoint;
    Run(163);
    EXPECT_NEAR(Band().RubberBandLine[0], c.angle, 1e-3) << c.what << " " << c.controlPoint;
    EXPECT_EQ(Band().PlainRubberBand, 0) << c.what;
  }
  // No control point picked: no trim line to show.
  p.command.input.StepElement[0] = 0;
  Run(163);
  EXPECT_EQ(Band().PlainRubberBand, 1);
  // The pick is a list position: one beyond the list, where an earlier,
  // longer list left the element of point 2, is no pick either; the last
  // slot of a list filled to its size is point 2's corner.
  store::TempPointList& t = p.drawing.TempPoints;
  const int16_t beyond = static_cast<int16_t>(t.Count + 1), full = store::kTempPointListSize;
  t.VertexElement[beyond] = t.VertexElement[full] = t.VertexElement[2];
  p.command.input.StepElement[0] = beyond;
  Run(163);
  EXPECT_EQ(Band().PlainRubberBand, 1);
  EXPECT_NEAR(Band().RubberBandLine[0], 135, 1e-3) << "the angle of the last pick stays";
  t.Count = full;
  p.command.input.StepElement[0] = full;
  Run(163);
  EXPECT_NEAR(Band().RubberBandLine[0], 45, 1e-3);
  EXPECT_TRUE(messages.empty());
}

// Without a piece there are no two points at the distances: nothing is
// drawn, not even the line an earlier search left in the list.
TEST_F(AnchorTest, ALengthTrimWithoutItsTwoPointsDrawsNothing) {
  drafting::CrossingList& l = p.crossings;
  l.Count = 2;
  l.X[1] = -20, l.Y[1] = 5, l.X[2] = 20, l.Y[2] = 5;
  const std::vector<uint32_t> before = Raster(canvas);
  Run(165, 4, 4);
  EXPECT_EQ(l.Count, 0);
  EXPECT_EQ(Raster(canvas), before);
}

TEST_F(AnchorTest, ThePieceTextBoxCountsFullWidthCharactersWhateverTheFont) {
  auto& s = p.settings;
  s.PieceNameSize = 10;
  const std::string latin = "A\xE9";  // an ASCII letter, then a code of 128 and above
  const float a = drafting::MeasureLabelWidth(p, 'A') * 0.5f / 8;
  ASSERT_GT(a, 0);
  const struct {
    int16_t kind;
    float angle;
    std::string text;
    float w, v;  // the end of the base line
  } kCases[] = {
      {1, 0, latin, 15, 0},          // stroke font: half a height for the letter
      {0, 0, latin, 10 * a + 10, 0},  // outline font: the letter's measured width
      {1, 90, "AB", 0, 10},
      {1, 0, "", 0, 0},
  };
  for (const auto& c : kCases) {
    s.PieceNameTextKind = c.kind;
    s.PieceNameAngle = c.angle;
    p.command.input.StepText[0] = c.text;
    Run(192);
    const float hs = 10 * std::sin(c.angle * 0.017453292f), hc = 10 * std::cos(c.angle * 0.017453292f);
    const float x[4] = {0, c.w, c.w - hs, -hs}, y[4] = {0, c.v, c.v + hc, hc};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(Band().RubberBandAnchorX[i], x[i], 1e-3) << c.text << " " << c.angle << " corner " << i;
      EXPECT_NEAR(Band().RubberBandAnchorY[i], y[i], 1e-3) << c.text << " " << c.angle << " corner " << i;
    }
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(AnchorTest, AMovedPieceTextIsMeasuredInItsOwnHeightAndAngle) {
  p.settings.PieceNameSize = 99, p.settings.PieceNameAngle = 45, p.settings.PieceNameTextKind = 1;
  geomutil::WriteTextRecord(p, 3, "Sleeve'`4'`90'`7'`7");
  const int16_t e = 500;
  p.store.ElemValue[e] = 3;
  p.command.input.StepElement[0] = e;
  p.command.input.StepText[0] = "typed before";
  Run(193);
  EXPECT_EQ(p.command.input.StepText[0], "Sleeve");
  EXPECT_EQ(p.geomutil.Texts.CurrentText, "Sleeve");
  // Six letters of half a height each, upwards.
  const float x[4] = {0, 0, -4, -4}, y[4] = {0, 12, 12, 0};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(Band().RubberBandAnchorX[i], x[i], 1e-3) << i;
    EXPECT_NEAR(Band().RubberBandAnchorY[i], y[i], 1e-3) << i;
  }
  EXPECT_TRUE(ShowAndErase(p, canvas, 20, 20)) << "the box follows the cursor";
  EXPECT_TRUE(messages.empty());
}

TEST_F(AnchorTest, TheMoldPolygonShowsNoSideBeforeItsFirstPoint) {
  p.outline.Count = 0;
  Run(197, 1, 1);
  EXPECT_EQ(Band().PlainRubberBand, 1);
  EXPECT_FALSE(ShowAndErase(p, canvas, 10, 10));
  // After n points the side runs from point n to the cursor, from the
  // first point itself after one.
  p.outline.X[1] = -30, p.outline.Y[1] = -30;
  p.outline.X[2] = -20, p.outline.Y[2] = 15;
  p.outline.Count = 1;
  Run(197, 1, 1);
  EXPECT_EQ(Band().PlainRubberBand, 0);
  EXPECT_EQ(Band().RubberBandAnchorX[0], -30);
  EXPECT_EQ(Band().RubberBandAnchorY[0], -30);
  p.outline.Count = 2;
  Run(197, 1, 1);
  EXPECT_EQ(Band().PlainRubberBand, 0);
  EXPECT_EQ(Band().RubberBandAnchorX[0], -20);
  EXPECT_EQ(Band().RubberBandAnchorY[0], 15);
  const std::vector<uint32_t> before = Raster(canvas);
  auto& rb = p.command.rubber;
  rb.RubberBandPoint = {10, 10};
  command::DrawRubberBand(p, 10, 10);
  const platform::PixelPoint mid = canvas.ToPixel(-5, 12.5);
  EXPECT_NE(canvas.PixelColour(mid.x, mid.y), 0) << "the side passes half-way";
  rb.RubberBandShown = 1;
  command::EraseRubberBand(p);
  EXPECT_EQ(Raster(canvas), before);
  EXPECT_TRUE(messages.empty());
}

TEST_F(AnchorTest, TheTextArrowStartsAtTheEndOfTheArrowBeforeWhenItRepeats) {
  drafting::RegisterTextCommands(p);
  auto& in = p.command.input;
  in.StepX[0] = 1, in.StepY[0] = 2;  // step 1's point
  in.StepX[3] = 7, in.StepY[3] = 8;  // where the arrow executor keeps the end of the arrow drawn
  p.command.record.RecordFromStep = 0;
  Run(191, 2, 2);
  EXPECT_EQ(Band().RubberBandAnchorX[0], 1);
  EXPECT_EQ(Band().RubberBandAnchorY[0], 2);
  p.command.record.RecordFromStep = 2;
  Run(191, 2, 2);
  EXPECT_EQ(Band().RubberBandAnchorX[0], 7);
  EXPECT_EQ(Band().RubberBandAnchorY[0], 8);
  EXPECT_TRUE(ShowAndErase(p, canvas, -10, -10));
  EXPECT_TRUE(messages.empty());
}

TEST_F(AnchorTest, ThePrintPageHangsFromTheCursorAtItsUpperRightCorner) {
  plot::RegisterPrintWindow(p);
  printer->ScaleWidth = 21, printer->ScaleHeight = 29.7;
  Run(194, 1, 1);
  const float x[4] = {0, -21, -21, 0}, y[4] = {0, 0, -29.7f, -29.7f};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(Band().RubberBandAnchorX[i], x[i]) << i;
    EXPECT_FLOAT_EQ(Band().RubberBandAnchorY[i], y[i]) << i;
  }
  EXPECT_TRUE(ShowAndErase(p, canvas, 25, 25));
  EXPECT_TRUE(messages.empty());
}

// Driven as the user drives them, on the journaled layer of the cut tests.
using AnchorCommandTest = piecetest::CutTest;

TEST_F(AnchorCommandTest, TheCutPalettesAngleLineShowsAtStepTwoAndStillReplays) {
  pieces::RegisterCutPalettes(p);
  pieces::RegisterCrossingFigures(p);
  for (const std::string_view form : {pieces::kFacingForm, pieces::kCutForm}) {
    SetUp();
    Rectangle();
    messages.clear();
    pieces::PressCutFormControl(p, form, "AngLnSnap");
    run.Type("90");
    const auto& r = p.command.record;
    ASSERT_EQ(r.CurrentStep, 2) << form;
    EXPECT_EQ(r.StepOps[1], 162);
    EXPECT_FLOAT_EQ(p.command.rubber.RubberBandLine[0], 90) << form;
    EXPECT_TRUE(messages.empty()) << form << " " << messageTexts.front();
    // The vertical line through the cursor across the piece.
    EXPECT_TRUE(ShowAndErase(p, canvas, 5, 3)) << form;
    if (form != pieces::kCutForm) continue;
    p.viewScale.SnapMode = 0;  // a free click
    run.Click(3, 1);
    messages.clear();  // the cut's parallel-curve preview comes with its own issue
    run.Type("Y");
    EXPECT_EQ(Boxes(), (std::vector<Box>{{0, 0, 3, 6}, {3, 0, 10, 6}}));
    ExpectReplayGivesTheSame();
  }
}

TEST_F(AnchorCommandTest, TheLengthTrimLineStaysRedUntilTheCommandIsCleared) {
  Rectangle();
  const store::TempPointList& t = p.drawing.TempPoints;
  ASSERT_GE(t.Count, 4);
  // The corner at control point 2 and the distances typed before it.
  const float cx = t.X[2], cy = t.Y[2];
  run.Define("Sem_LengTrimCnr", {{kStepValue, "", "> 0"}, {kStepValue, "", "> 0"}, {kStepControlPoint},
                                 {kStepString, "", "", 165}}, 1);
  run.Type("2");
  run.Type("3");
  messages.clear();
  const std::vector<uint32_t> before = Raster(canvas);
  run.Click(cx, cy);
  ASSERT_EQ(p.command.record.CurrentStep, 4);
  EXPECT_TRUE(messages.empty()) << messageTexts.front();
  const drafting::CrossingList& l = p.crossings;
  ASSERT_EQ(l.Count, 2);
  const float mx = (l.X[1] + l.X[2]) / 2, my = (l.Y[1] + l.Y[2]) / 2;
  const platform::PixelPoint mid = canvas.ToPixel(mx, my);
  const int32_t red = geomutil::PenColour(2, p.shell.layout.BackgroundColour);
  EXPECT_EQ(canvas.PixelColour(mid.x, mid.y), red);
  EXPECT_NE(Raster(canvas), before);
  // A rerun after a redraw finds the same two points and draws the same line.
  const std::vector<uint32_t> drawn = Raster(canvas);
  const float x1 = l.X[1], y1 = l.Y[1];
  command::RunStepOperation(p);
  EXPECT_EQ(l.Count, 2);
  EXPECT_EQ(l.X[1], x1);
  EXPECT_EQ(l.Y[1], y1);
  EXPECT_EQ(Raster(canvas), drawn);
  command::ClearCommand(p);
  EXPECT_EQ(l.Count, 0);
  EXPECT_NE(canvas.PixelColour(mid.x, mid.y), red);
}

}  // namespace
