// The drag figures of curves: a chain of control points bent by the cursor.
// Moving the cursor back and forth leaves no trace, whatever the figure does
// to the chain between the draw and the erase call; the length readout
// splits at the cursor; the inserted point of the polyline is taken out again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/preview/rubber_band.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/program.h"
#include "platform/canvas.h"
#include "testing/program_fixture.h"

namespace {

using namespace tamsu::command;

struct CurveFigureTest : protamsu::testing::ProgramFixture {
  void SetUp() override {
    ProgramFixture::SetUp();
    UseOwnTools();
    canvas.Resize(200, 100);
    p.drawing.devices.CadPict = &canvas;
    p.viewScale.BaseUnitsPerPixel = 1;
    tamsu::geomutil::SetDrawingScale(p);  // x -100..100, y -50..50
    p.settings.CurveSectionCount = 4;
    auto& r = p.command.record;
    r.StepCount = 4;
    r.CurrentStep = 3;
    r.StepKinds = {8, 8, kStepPoint, kStepPoint};
  }
  void Chain(std::initializer_list<std::pair<float, float>> points) {
    tamsu::store::ChainBuffer& c = p.work.Chain;
    c.Count = 0;
    for (auto [x, y] : points) {
      ++c.Count;
      c.X[c.Count] = c.OldX[c.Count] = x;
      c.Y[c.Count] = c.OldY[c.Count] = y;
      c.PenFlag[c.Count] = c.Count > 1;
      c.SectionEnd[c.Count] = c.Fixed[c.Count] = 0;
    }
    c.Fixed[1] = c.Fixed[c.Count] = 1;
  }
  std::vector<uint32_t> Raster() const { return {canvas.Pixels(), canvas.Pixels() + 200 * 100}; }
  void Show(float x, float y) {
    auto& rb = p.command.rubber;
    rb.RubberBandPoint = {x, y};
    DrawRubberBand(p, x, y);
    rb.RubberBandShown = 1;
  }
};

TEST_F(CurveFigureTest, EveryDragLeavesNoTrace) {
  const int16_t kCodes[] = {94, 95, 96, 99, 121, 122, 123, 124, 125, 141, 142, 143, 144, 145, 151, 182};
  for (int16_t guide : {0, 1}) {
    for (int16_t code : kCodes) {
      SCOPED_TRACE(testing::Message() << "code " << code << " guide " << guide);
      Chain({{-60, 0}, {-20, 30}, {20, -30}, {60, 0}});
      p.work.Chain.ChainPickPosition = 2;
      auto& in = p.command.input;
      in.StepElement = {2, 3, 0, 2, 0, 0, 0, 0, 0, 0, 0, 2};
      in.StepJournalX[0] = -20, in.StepJournalY[0] = 30;
      p.command.rubber.RubberBandLine = {1, 0, 5, 0, 0, 0, 0, 0, 0};
      p.shell.layout.CursorShape = guide;
      p.shell.MessToolbarMode = 22;
      p.command.record.StepOps[2] = code;
      const std::vector<uint32_t> before = Raster();
      for (float x : {-10.0f, 0.0f, 10.0f}) {
        Show(x, 10);
        EXPECT_NE(Raster(), before) << "the bent curve is shown";
        EraseRubberBand(p);
      }
      EXPECT_EQ(Raster(), before);
      EXPECT_EQ(p.work.Chain.Count, 4);
    }
  }
}

TEST_F(CurveFigureTest, TheInsertedPointShowsOnlyInTheGeneratedCurve) {
  Chain({{-60, 0}, {-20, 30}, {20, -30}, {60, 0}});
  p.command.input.StepElement = {2, 3};
  p.command.record.StepOps[2] = 125;
  Show(0, 40);
  EXPECT_EQ(p.work.Chain.Count, 4);
  EXPECT_EQ(p.work.Chain.X[3], 20);
  bool through = false;
  const auto& a = p.work.Aux;
  for (int i = 1; i <= a.Count; ++i) through |= a.X[i] == 0 && a.Y[i] == 40;
  EXPECT_TRUE(through);
  EraseRubberBand(p);
  // Before the first point as after the second, the point is taken out
  // again with the flags of the points behind it.
  for (int16_t at : {1, 3}) {
    SCOPED_TRACE(at);
    Chain({{-60, 0}, {-20, 30}, {20, -30}, {60, 0}});
    auto& c = p.work.Chain;
    c.SectionEnd[3] = 1;
    const auto flags = [&c] {
      std::vector<int> v;
      for (int i = 1; i <= c.Count; ++i) v.insert(v.end(), {c.SectionEnd[i], c.Fixed[i], c.PenFlag[i]});
      return v;
    };
    const std::vector<int> before = flags();
    p.command.input.StepElement = {at, 0};
    Show(0, 40);
    bool shown = false;
    for (int i = 1; i <= a.Count; ++i) shown |= a.X[i] == 0 && a.Y[i] == 40;
    EXPECT_TRUE(shown);
    EXPECT_EQ(flags(), before);
    EraseRubberBand(p);
  }
  // A full chain has no room: its curve is shown without the point.
  auto& c = p.work.Chain;
  c.Count = tamsu::store::kWorkBufferSize;
  Show(0, 40);
  EXPECT_EQ(c.Count, tamsu::store::kWorkBufferSize);
  EraseRubberBand(p);
  Chain({{-60, 0}, {60, 0}});
}

// The point a figure drags, straight or along line 1 (here x = 5), takes
// the curve through where it is put while the other points stay.
TEST_F(CurveFigureTest, TheDraggedPointTakesTheCurveThroughIt) {
  const struct {
    int16_t code;
    float x, y;  // where the point is put for the cursor at (0, 40)
  } kCases[] = {{94, 0, 40}, {95, 0, 40}, {122, 0, 40}, {143, 5, 40}, {144, 0, 40}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.code);
    Chain({{-60, 0}, {-20, 30}, {20, -30}, {60, 0}});
    p.work.Chain.ChainPickPosition = 2;
    p.command.input.StepElement = {0, 2, 0, 2};
    p.command.rubber.RubberBandLine = {1, 0, 5, 0, 0, 0, 0, 0, 0};
    p.command.record.StepOps[2] = c.code;
    Show(0, 40);
    bool through = false;
    const auto& a = p.work.Aux;
    for (int i = 1; i <= a.Count; ++i) through |= a.X[i] == c.x && a.Y[i] == c.y;
    EXPECT_TRUE(through);
    EraseRubberBand(p);
  }
}

// With the cursor off the curve the readout gives the whole length, the sum
// to the thousandth (the parts to three figures).
TEST_F(CurveFigureTest, TheLengthReadoutGivesTheWholeCurveOffIt) {
  const struct {
    std::initializer_list<std::pair<float, float>> chain;
    const char *first, *second;
  } kCases[] = {
      {{{0, -40}, {0, 40}}, "L1:80, L2:0", "L1+L2:80"},
      {{{0, 0}, {10, 10}}, "L1:14.1, L2:0", "L1+L2:14.142"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.second);
    Chain(c.chain);
    p.command.input.StepElement = {0, 0};
    p.command.record.StepOps[2] = 122;
    p.shell.MessToolbarMode = 22;
    Show(30, -20);
    EXPECT_EQ(p.shell.InfoPanels[0], c.first);
    EXPECT_EQ(p.shell.InfoPanels[1], c.second);
    EraseRubberBand(p);
  }
}

TEST_F(CurveFigureTest, TheLengthReadoutSplitsAtTheCursor) {
  Chain({{-60, 0}, {-20, 0}, {20, 0}, {60, 0}});
  p.command.input.StepElement = {0, 4};
  p.command.record.StepOps[2] = 122;  // the last point follows the cursor
  p.shell.MessToolbarMode = 22;
  Show(60, 0);
  ASSERT_GT(p.work.Aux.Count, 1);
  const float fx = p.work.Aux.X[1], fy = p.work.Aux.Y[1];
  EraseRubberBand(p);
  // With the cursor on the first generated point L1 is 0.
  p.command.input.StepElement = {0, 1};
  Show(fx, fy);
  EXPECT_EQ(p.shell.InfoPanels[0].rfind("L1:0,", 0), 0u) << p.shell.InfoPanels[0];
  EraseRubberBand(p);
}

// On a straight curve, level or slanting, with the cursor on a point inside
// it, L1 is the distance from the start to the cursor and L2 from there to
// the end.
TEST_F(CurveFigureTest, TheLengthReadoutSplitsInsideAStraightCurve) {
  const struct {
    float x0, y0, x1, y1;  // the ends; the two points between lie a third and two thirds along
  } kCases[] = {{-60, 0, 60, 0}, {-60, -45, 60, 45}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.x1 << ", " << c.y1);
    const float dx = (c.x1 - c.x0) / 3, dy = (c.y1 - c.y0) / 3;
    Chain({{c.x0, c.y0}, {c.x0 + dx, c.y0 + dy}, {c.x0 + 2 * dx, c.y0 + 2 * dy}, {c.x1, c.y1}});
    p.command.input.StepElement = {0, 0};
    p.command.record.StepOps[2] = 122;
    p.shell.MessToolbarMode = 22;
    Show(30, -20);
    const auto& a = p.work.Aux;
    ASSERT_GT(a.Count, 4);
    const int k = a.Count / 2;
    const float x = a.X[k], y = a.Y[k];
    EraseRubberBand(p);
    Show(x, y);
    float l1 = 0, l2 = 0;
    ASSERT_EQ(std::sscanf(p.shell.InfoPanels[0].c_str(), "L1:%f, L2:%f", &l1, &l2), 2) << p.shell.InfoPanels[0];
    EXPECT_NEAR(l1, std::hypot(x - c.x0, y - c.y0), 0.5f);
    EXPECT_NEAR(l2, std::hypot(c.x1 - x, c.y1 - y), 0.5f);
    EraseRubberBand(p);
  }
}

// With the crosshair the readout gives the cursor's distance to the chord
// between the curve's ends and the chord's two parts at its foot.
TEST_F(CurveFigureTest, TheCrosshairReadoutMeasuresFromTheChord) {
  Chain({{-60, 0}, {-20, 30}, {20, -30}, {60, 0}});
  p.command.input.StepElement = {0, 0};
  p.command.record.StepOps[2] = 122;
  p.shell.MessToolbarMode = 22;
  p.shell.layout.CursorShape = 1;  // the crosshair
  Show(0, 10);
  EXPECT_EQ(p.shell.InfoPanels[1], "T:10, S:60+60=120");
  EraseRubberBand(p);
}

TEST_F(CurveFigureTest, AJunctionMovesAlongItsLineAndALineWithoutDirectionKeepsTheCursor) {
  Chain({{-60, 0}, {-20, 30}, {20, -30}, {60, 0}});
  auto& c = p.work.Chain;
  c.ChainMarks = {2, 2, 0};
  p.command.input.StepElement = {2};
  p.command.input.StepJournalX[0] = -20, p.command.input.StepJournalY[0] = 30;
  p.command.record.StepOps[2] = 121;
  // The second line wins: x = 5 for the first, y = 7 for the second.
  p.command.rubber.RubberBandLine = {1, 0, 5, 0, 1, 7, 0, 0, 0};
  Show(-10, 12);
  bool along = false;
  for (int i = 1; i <= p.work.Aux.Count; ++i) along |= p.work.Aux.X[i] == -10 && p.work.Aux.Y[i] == 7;
  EXPECT_TRUE(along);
  EXPECT_EQ(c.X[2], -20) << "the chain keeps its unmoved point";
  EraseRubberBand(p);
  p.command.rubber.RubberBandLine = {0, 0, 5, 0, 0, 7, 0, 0, 0};
  Show(-10, 12);
  bool cursor = false;
  for (int i = 1; i <= p.work.Aux.Count; ++i) cursor |= p.work.Aux.X[i] == -10 && p.work.Aux.Y[i] == 12;
  EXPECT_TRUE(cursor);
  EraseRubberBand(p);
  c.ChainMarks = {0, 0, 0};
}

}  // namespace
