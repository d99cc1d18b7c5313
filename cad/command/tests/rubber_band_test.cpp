// The rubber band: a draw call and an erase call at one point leave the
// drawing area as it was, for the guides, the snap mark, the zoom boxes and
// a step figure; the cursor follows the step's kind under guide mode 3.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/command/command.h"
#include "cad/command/preview/rubber_band.h"
#include "cad/command/router.h"
#include "cad/geomutil/view_scale.h"
#include "cad/store/output_device.h"
#include "platform/canvas.h"
#include "platform/ui_model.h"
#include "testing/program_fixture.h"

namespace {

using namespace tamsu::command;

struct RubberBandTest : protamsu::testing::ProgramFixture {
  void SetUp() override {
    ProgramFixture::SetUp();
    UseOwnTools();
    canvas.Resize(200, 100);
    p.drawing.devices.CadPict = &canvas;
    p.viewScale.BaseUnitsPerPixel = 1;
    tamsu::geomutil::SetDrawingScale(p);  // x -100..100, y -50..50, one unit a pixel
    canvas.Line(-100, 0, 100, 10, 0x0000FF);  // something under the preview
    auto& r = p.command.record;
    r.StepCount = 2;
    r.CurrentStep = 2;
    r.StepKinds = {kStepPoint, kStepPoint};
  }
  std::vector<uint32_t> Raster() const { return {canvas.Pixels(), canvas.Pixels() + 200 * 100}; }
  // One XOR pair as the mouse move makes it.
  void Show(float x, float y) {
    auto& rb = p.command.rubber;
    rb.RubberBandPoint = {x, y};
    DrawRubberBand(p, x, y);
    rb.RubberBandShown = 1;
  }
};

TEST_F(RubberBandTest, ADrawAndAnEraseAtOnePointLeaveTheRaster) {
  RegisterStepFigure(p, 21, [](tamsu::Program& q, float x, float y) {
    EXPECT_EQ(q.drawing.output.PlotState, -1);
    tamsu::store::DrawLine(q, q.command.rubber.RubberBandAnchorX[0], q.command.rubber.RubberBandAnchorY[0], x, y,
                           q.shell.RubberBandColour);
  });
  const struct {
    const char* name;
    int16_t guide, viewState, op;
  } kCases[] = {
      {"crosshair", 1, 0, 0},
      {"dimension triangle", 2, 0, 0},
      {"centre-pick box", 0, 2, 0},
      {"zoom-window box", 0, 4, 0},
      {"step figure", 0, 0, 21},
      {"figure under the crosshair", 1, 0, 21},
  };
  p.viewScale.LastPointX = -30, p.viewScale.LastPointY = -20;
  p.command.ZoomFactor = 2;
  p.command.ZoomCorner = {-60, -30};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    p.shell.layout.CursorShape = c.guide;
    p.command.ViewState = c.viewState;
    p.command.record.StepOps[1] = c.op;
    const std::vector<uint32_t> before = Raster();
    Show(40, 25);
    EXPECT_NE(Raster(), before);
    EXPECT_EQ(canvas.DrawMode, platform::kDrawModeCopy);
    EraseRubberBand(p);
    EXPECT_EQ(p.command.rubber.RubberBandShown, 0);
    EXPECT_EQ(Raster(), before);
    EXPECT_EQ(p.drawing.output.PlotState, 0);
  }
}

TEST_F(RubberBandTest, TheSnapMarkStaysWhileTheSnappedPointStays) {
  p.viewScale.SnapMode = 9;
  auto& in = p.command.input;
  in.StepPickElement[1] = 5;
  in.StepX[1] = 10, in.StepY[1] = 10;
  const std::vector<uint32_t> before = Raster();
  Show(12, 11);
  const std::vector<uint32_t> marked = Raster();
  EXPECT_NE(marked, before);
  EraseRubberBand(p);
  Show(13, 11);
  EraseRubberBand(p);
  EXPECT_EQ(Raster(), marked);  // the same snapped point: the mark stays
  in.StepPickElement[1] = 0;    // the snap lost its point: the mark goes
  Show(14, 11);
  EraseRubberBand(p);
  EXPECT_EQ(Raster(), before);
  EXPECT_EQ(p.command.rubber.SnapMarkShown, 0);
}

// The zoom window's box runs from its first corner to the cursor, all four
// sides; the dimension guide of a base point out of the view draws nothing.
TEST_F(RubberBandTest, TheZoomBoxAndTheGuideLieWhereTheyBelong) {
  const std::vector<uint32_t> before = Raster();
  // Whether a pixel within one of drawing point (x, y) differs from before.
  auto drawnNear = [&](const std::vector<uint32_t>& now, float x, float y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const size_t i = static_cast<size_t>(50 - y + dy) * 200 + static_cast<size_t>(x + 100 + dx);
        if (now[i] != before[i]) return true;
      }
    return false;
  };
  p.command.ViewState = 4;
  p.command.ZoomCorner = {-50, 20};
  Show(30, -10);
  const std::vector<uint32_t> box = Raster();
  const struct {
    float x, y;
    bool drawn;
  } kPlaces[] = {{-10, 20, true}, {30, -5, true}, {-10, -10, true}, {-50, 15, true}, {-10, 35, false}, {-10, 5, false}};
  for (const auto& c : kPlaces) EXPECT_EQ(drawnNear(box, c.x, c.y), c.drawn) << c.x << "," << c.y;
  EraseRubberBand(p);
  EXPECT_EQ(Raster(), before);
  p.command.ViewState = 0;

  p.shell.layout.CursorShape = 2;
  p.viewScale.LastPointX = 150, p.viewScale.LastPointY = 0;
  Show(10, 10);
  EXPECT_EQ(Raster(), before);
  EraseRubberBand(p);
}

TEST_F(RubberBandTest, TheCursorFollowsTheStepKindUnderGuideThree) {
  platform::ui::Register(t.ui, std::string(tamsu::geomutil::kMainWindow),
                         [](platform::ui::Form& f) { f.Add(platform::ui::Kind::PictureBox, "CadPict"); });
  const platform::ui::Control& cad = platform::ui::Load(t.ui, tamsu::geomutil::kMainWindow).Get("CadPict");
  // What the drawing area shows: the picture of CursorList image n.
  auto icon = [](int n) { return std::string("C:\\ProTamsu\\DazEdev\\Picture\\CursorList0") + std::to_string(n) + ".png"; };
  const struct {
    int16_t kind, cursor;
  } kCases[] = {{1, 4}, {2, 5}, {3, 5}, {5, 5}, {6, 6}, {106, 6}, {206, 6}, {7, 7}, {8, 7}, {207, 7}, {9, 8}, {15, 8}};
  p.shell.layout.CursorShape = 3;
  for (const auto& c : kCases) {
    p.command.record.StepKinds[1] = c.kind;
    p.command.SnapCursorShown = 12;
    p.command.DrawingCursorIndex = 0;
    Show(0, 0);
    EraseRubberBand(p);
    EXPECT_EQ(p.command.DrawingCursorIndex, c.cursor) << c.kind;
    EXPECT_EQ(cad.mouseIcon, icon(c.cursor)) << c.kind;
    EXPECT_EQ(p.command.SnapCursorShown, 0) << c.kind;
  }
  p.command.record.StepKinds[1] = 99;  // a kind without a cursor keeps the last
  Show(0, 0);
  EraseRubberBand(p);
  EXPECT_EQ(p.command.DrawingCursorIndex, 8);
  EXPECT_EQ(cad.mouseIcon, icon(8));
  // The plain cursor by the background, on each background.
  p.shell.layout.CursorShape = 0;
  for (const int32_t background : {0x000000, 0xFFFFFF, 0x0000FF}) {
    p.shell.layout.BackgroundColour = background;
    Show(0, 0);
    EraseRubberBand(p);
    const int16_t plain = CursorForBackground(background);
    EXPECT_EQ(p.command.DrawingCursorIndex, plain) << background;
    EXPECT_EQ(cad.mouseIcon, icon(plain)) << background;
  }
}

}  // namespace
