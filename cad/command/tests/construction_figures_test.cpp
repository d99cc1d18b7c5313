// The construction figures of the rubber band: every figure, both guides and
// the snap mark are inverted twice by a draw and an erase call at one point;
// the snapped angles, the easy-segment choices, the clip sizes and the
// figures on degenerate data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/command/preview/rubber_band.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "platform/canvas.h"
#include "testing/program_fixture.h"

namespace {

using namespace tamsu::command;

struct FigureTest : protamsu::testing::ProgramFixture {
  FigureTest() : ProgramFixture(200, 100) {}

  void SetUp() override {
    ProgramFixture::SetUp();
    UseOwnTools();
    View(1);  // x -100..100, y -50..50, one unit a pixel
    auto& r = p.command.record;
    r.StepCount = 3;
    r.CurrentStep = 2;
    r.StepKinds = {kStepPoint, kStepPoint, kStepPoint};
    auto& rb = p.command.rubber;
    rb.RubberBandAnchorX = {-40, 30, 20, -10};
    rb.RubberBandAnchorY = {-20, -25, 10, 15};
    rb.RubberBandValues = {15, 10};
    rb.RubberBandLine = {0.6f, 0.8f, 0};
    // Two lines as an element that is no vertex carries them: y = 5, x = -20.
    Element(300, 0, 1, 5);
    Element(301, 1, 0, -20);
    p.command.input.StepPickElement[0] = 300;
    p.command.input.StepX[0] = -20, p.command.input.StepY[0] = 5;
  }
  void View(float unitsPerPixel) {
    p.drawing.devices.CadPict = &canvas;
    p.viewScale.BaseUnitsPerPixel = unitsPerPixel;
    tamsu::geomutil::SetDrawingScale(p);
  }
  void Element(int16_t e, float a, float b, float c) {
    p.store.ElemX[e] = a, p.store.ElemY[e] = b, p.store.ElemValue[e] = c;
  }
  void Code(int16_t code) { p.command.record.StepOps[1] = code; }
  std::vector<uint32_t> Raster() const {
    return {canvas.Pixels(), canvas.Pixels() + static_cast<size_t>(canvas.Width()) * canvas.Height()};
  }
  // One XOR pair as the mouse move makes it.
  void Show(float x, float y) {
    auto& rb = p.command.rubber;
    rb.RubberBandPoint = {x, y};
    DrawRubberBand(p, x, y);
    rb.RubberBandShown = 1;
  }
  // The bounding box of the pixels that differ from `before`: x0, y0, x1, y1.
  std::vector<int> Changed(const std::vector<uint32_t>& before) const {
    const std::vector<uint32_t> now = Raster();
    std::vector<int> box{canvas.Width(), canvas.Height(), -1, -1};
    for (int y = 0; y < canvas.Height(); ++y)
      for (int x = 0; x < canvas.Width(); ++x) {
        const size_t i = static_cast<size_t>(y) * canvas.Width() + x;
        if (now[i] == before[i]) continue;
        box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
      }
    return box;
  }
};

TEST_F(FigureTest, EveryFigureGuideAndMarkIsInvertedTwice) {
  canvas.Line(-100, 0, 100, 10, 0x0000FF);  // something under the preview
  p.command.PrintPictPixelWidth = 40, p.command.PrintPictPixelHeight = 30;
  p.command.rubber.CurvePickElement = {300, 301};
  const struct {
    int16_t code, guide, snap;
  } kCases[] = {
      {1, 0, 0},   {2, 0, 0},   {3, 0, 0},   {4, 0, 0},   {5, 0, 0},   {6, 0, 0},   {7, 0, 0},   {8, 0, 0},
      {9, 0, 0},   {21, 0, 0},  {22, 0, 0},  {23, 0, 0},  {24, 0, 0},  {25, 0, 0},  {26, 0, 0},  {41, 0, 0},
      {42, 0, 0},  {43, 0, 0},  {44, 0, 0},  {45, 0, 0},  {61, 0, 0},  {62, 0, 0},  {63, 0, 0},  {64, 0, 0},
      {65, 0, 0},  {66, 0, 0},  {67, 0, 0},  {70, 0, 0},  {71, 0, 0},  {78, 0, 0},  {81, 0, 0},
      {82, 0, 0},  {91, 0, 0},  {92, 0, 0},  {93, 0, 0},  {97, 0, 0},  {98, 0, 0},  {101, 0, 0}, {102, 0, 0},
      {103, 0, 0}, {191, 0, 0}, {192, 0, 0}, {193, 0, 0}, {194, 0, 0}, {197, 0, 0},
      {0, 1, 0},   // the crosshair
      {0, 2, 0},   // the dimension triangle
      {0, 0, 9},   // the snap mark
  };
  p.viewScale.LastPointX = -30, p.viewScale.LastPointY = -20;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.code);
    SCOPED_TRACE(c.guide);
    Code(c.code);
    p.shell.layout.CursorShape = c.guide;
    p.viewScale.SnapMode = c.snap;
    p.command.input.StepPickElement[1] = c.snap != 0 ? 300 : 0;
    p.command.input.StepX[1] = 10, p.command.input.StepY[1] = 12;
    const std::vector<uint32_t> before = Raster();
    Show(35, 20);
    EXPECT_NE(Raster(), before) << "the figure shows";
    EXPECT_EQ(canvas.DrawMode, platform::kDrawModeCopy);
    p.command.input.StepPickElement[1] = 0;  // the snap mark goes with the erase
    EraseRubberBand(p);
    EXPECT_EQ(Raster(), before);
    EXPECT_EQ(p.command.rubber.SnapMarkShown, 0);
  }
}

// Where the figures of the anchor stand: the half rectangles from anchor 0
// to the cursor, the segment copied across at 0, 90 and any other angle, the
// parallel and the orthogonal up to the cursor's foot, and the foot on the
// nearest easy segment from the step-1 point.
TEST_F(FigureTest, AnchoredFiguresRunFromTheirAnchorToTheCursor) {
  const struct {
    int16_t code;
    float value;
    std::vector<int> box;  // pixels: x0, y0, x1, y1 (x = X + 100, y = 50 - Y)
  } kCases[] = {
      {101, 15, {60, 30, 110, 70}},   // (-40, -20) along x to 10, then up to 20
      {102, 15, {60, 30, 110, 70}},   // up first, then along x
      {98, 0, {60, 30, 130, 30}},     // P0-P1 moved to the cursor's y
      {98, 90, {110, 70, 110, 75}},   // upright through the cursor's x
      // P0 (-40, -20) and P1 (30, -25) dropped onto 0.6 x + 0.8 y = 22, the
      // line through the cursor: (-2.8, 29.6) and (44.4, -5.8).
      {98, 30, {97, 20, 144, 56}},
      {64, 15, {60, 70, 110, 70}},    // along y = 5 from P0 to the cursor's x
      {65, 15, {60, 30, 60, 70}},     // across y = 5 from P0 to the cursor's y
      {93, 15, {80, 45, 110, 45}},    // from the step-1 point (-20, 5) to the foot on y = 5
  };
  p.command.rubber.CurvePickElement = {300, 301};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.code) + " at " + std::to_string(c.value));
    Code(c.code);
    p.command.rubber.RubberBandValues[0] = c.value;
    const std::vector<uint32_t> before = Raster();
    Show(10, 20);
    const std::vector<int> box = Changed(before);
    ASSERT_EQ(box.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(box[i], c.box[i], 2) << i;  // a line's last pixels may go unlit
    EraseRubberBand(p);
  }
}

TEST_F(FigureTest, SnappedAnglesReadOutTheirDirection) {
  const struct {
    int16_t code;
    double degrees;
    const char* readout;
  } kCases[] = {
      {8, 1.4, "Ang:0"},    {8, 1.6, "Ang:3"},   {8, 181.4, "Ang:180"},  {9, 7.6, "Ang:15"},
      {9, 352.6, "Ang:0"},  // 360.1 snaps to 360, which is 0
      {9, 187.4, "Ang:180"},
  };
  auto& rb = p.command.rubber;
  rb.RubberBandAnchorX[1] = 0, rb.RubberBandAnchorY[1] = 0;
  for (const auto& c : kCases) {
    Code(c.code);
    const double a = c.degrees * 3.14159265358979 / 180;
    Show(static_cast<float>(40 * std::cos(a)), static_cast<float>(40 * std::sin(a)));
    EraseRubberBand(p);
    EXPECT_EQ(p.shell.InfoPanels[0], c.readout) << c.code << " at " << c.degrees;
  }
}

TEST_F(FigureTest, HorizontalOrVerticalChoosesTheValueStepOfEasyEnter) {
  const struct {
    float dx, dy;
    int16_t easyEnter, steps, op3;
  } kCases[] = {
      {10, 10, 1, 3, -203},  // on the diagonal: vertical
      {10, 3, 1, 3, -202},   {-3, -10, 1, 3, -203}, {10, 3, 0, 3, 7},  // Easy Enter off: unchanged
      {10, 3, 1, 2, 7},      // no third step
  };
  Code(92);
  auto& r = p.command.record;
  for (const auto& c : kCases) {
    r.StepOps[2] = 7;
    r.StepCount = c.steps;
    p.command.valueEntry.EasyEnterOn = c.easyEnter;
    Show(-40 + c.dx, -20 + c.dy);
    EraseRubberBand(p);
    EXPECT_EQ(r.StepOps[2], c.op3) << c.dx << "," << c.dy;
  }
}

TEST_F(FigureTest, TheNearestSegmentBecomesTheStepElement) {
  Element(302, 0, 0, 7);   // a line without a direction: passed over
  Element(303, 0, -1, 35);  // y = -35: as far from the cursor as y = 5
  const struct {
    std::vector<int16_t> list;
    float x, y;
    int16_t chosen;
  } kCases[] = {
      {{300, 301}, 35, 20, 300},    {{300, 301}, -15, 20, 301},  // x = -20 is nearer
      {{303, 300}, 0, -15, 303},    // the same distance keeps the first
      {{302, 301, 300}, 35, 20, 300}, {{302}, 35, 20, 7},  // nothing to choose: the element stays
  };
  Code(93);
  auto& in = p.command.input;
  for (const auto& c : kCases) {
    auto& list = p.command.rubber.CurvePickElement;
    list.fill(0);
    std::copy(c.list.begin(), c.list.end(), list.begin());
    in.StepPickElement[0] = 7;
    const std::vector<uint32_t> before = Raster();
    Show(c.x, c.y);
    EXPECT_EQ(in.StepPickElement[0], c.chosen);
    EXPECT_EQ(Raster() != before, c.chosen != 7);
    EraseRubberBand(p);
    EXPECT_EQ(Raster(), before);
  }
}

TEST_F(FigureTest, PictureClipsHaveTheirPixelSize) {
  canvas.Resize(400, 300);
  View(0.5f);  // x -100..100, y -75..75
  p.command.PrintPictPixelWidth = 120, p.command.PrintPictPixelHeight = 90;
  const struct {
    int16_t code;
    float width, height;
  } kCases[] = {{76, 196, 138}, {78, 60, 45}};  // drawing units
  for (const auto& c : kCases) {
    Code(c.code);
    const std::vector<uint32_t> before = Raster();
    Show(0, 0);
    const std::vector<int> box = Changed(before);  // the corner pixels of the frame
    EXPECT_EQ((box[2] - box[0] + 1) * 0.5f, c.width) << c.code;
    EXPECT_EQ((box[3] - box[1] + 1) * 0.5f, c.height) << c.code;
    EraseRubberBand(p);
    EXPECT_EQ(Raster(), before) << c.code;
  }
}

// Data that cannot form a figure never stop the preview: a line without a
// direction draws nothing, collinear or coincident points fall back to the
// line from P0 to the cursor.
TEST_F(FigureTest, DegenerateDataDrawNothingOrTheStraightLine) {
  auto& rb = p.command.rubber;
  const struct {
    int16_t code;
    bool drawn;
  } kCases[] = {{64, false}, {65, false}, {98, false}, {44, true}, {81, true}, {82, false}};
  Element(300, 0, 0, 0);  // the step-1 element has no direction
  rb.RubberBandLine = {0, 0, 0};
  rb.RubberBandAnchorX = {-40, 0, 0, 0};  // P0, P1 and the cursor on one line
  rb.RubberBandAnchorY = {-20, -10, 0, 0};
  for (const auto& c : kCases) {
    Code(c.code);
    const std::vector<uint32_t> before = Raster();
    const float x = c.code == 82 ? -40 : 40, y = c.code == 82 ? -20 : 20;  // 82: the cursor on P0
    Show(x, y);
    EXPECT_EQ(Raster() != before, c.drawn) << c.code;
    EraseRubberBand(p);
    EXPECT_EQ(Raster(), before) << c.code;
  }
}

}  // namespace
