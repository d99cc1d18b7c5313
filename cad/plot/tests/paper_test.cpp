// The plotter paper: its extent from the paper size, and the paper figures
// of the plot frame steps, at 1:1 and at the drawing scale, with the plot
// window and the turned paper.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "cad/command/preview/rubber_band.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/plot/paper.h"
#include "platform/canvas.h"
#include "testing/program_fixture.h"

namespace {

using namespace tamsu;

struct PaperTest : protamsu::testing::ProgramFixture {
  PaperTest() : ProgramFixture(400, 300) {}
  void SetUp() override {
    ProgramFixture::SetUp();
    UseOwnTools();
    p.drawing.devices.CadPict = &canvas;
    p.viewScale.BaseUnitsPerPixel = 1;
    geomutil::SetDrawingScale(p);  // x -200..200, y -150..150
    plot::RegisterPaperFigures(p);
    auto& r = p.command.record;
    r.StepCount = 1;
    r.CurrentStep = 1;
    r.StepKinds[0] = command::kStepPoint;
  }
  std::vector<uint32_t> Raster() const { return {canvas.Pixels(), canvas.Pixels() + 400 * 300}; }
  // The bounding box x0, y0, x1, y1 of the pixels one draw call changes (a
  // line leaves out its last pixel, so a frame's right and bottom sides lie
  // one pixel inside); the erase call must leave the drawing as it was.
  std::array<int, 4> Drawn(int16_t code, float x, float y) {
    p.command.record.StepOps[0] = code;
    const std::vector<uint32_t> before = Raster();
    auto& rb = p.command.rubber;
    rb.RubberBandPoint = {x, y};
    command::DrawRubberBand(p, x, y);
    rb.RubberBandShown = 1;
    std::array<int, 4> box{400, 300, -1, -1};
    const std::vector<uint32_t> now = Raster();
    for (int j = 0; j < 300; ++j)
      for (int i = 0; i < 400; ++i) {
        const uint32_t v = now[static_cast<size_t>(j * 400 + i)];
        if (v == before[static_cast<size_t>(j * 400 + i)]) continue;
        box = {std::min(box[0], i), std::min(box[1], j), std::max(box[2], i), std::max(box[3], j)};
      }
    command::EraseRubberBand(p);
    EXPECT_EQ(Raster(), before) << code;
    return box;
  }
};

TEST_F(PaperTest, TheExtentSpansFromZeroOrIsCentred) {
  const struct {
    float length, width;
    std::array<float, 4> extent;
  } kCases[] = {
      {500, 150, {0, 0, 500, 150}},
      {-500, 150, {-250, 0, 250, 150}},
      {0, -80, {0, -40, 0, 40}},
  };
  for (const auto& c : kCases) {
    p.settings.PaperLength = c.length;
    p.settings.PaperWidth = c.width;
    plot::SetPlotPaperExtent(p);
    EXPECT_EQ(p.plot.PaperExtent, c.extent) << c.length << " x " << c.width;
  }
}

TEST_F(PaperTest, ThePaperFollowsTheCursorAtItsScale) {
  p.settings.PaperLength = 100, p.settings.PaperWidth = -40;
  EXPECT_EQ(Drawn(74, 10, 0), (std::array<int, 4>{160, 130, 259, 169}));
  // Without a plot window nothing is drawn over the paper: a second frame
  // there in the same colour would take the paper away again.
  const int32_t mark = p.shell.RubberBandMarkColour;
  p.shell.RubberBandMarkColour = p.shell.RubberBandColour;
  EXPECT_EQ(Drawn(74, 10, 0), (std::array<int, 4>{160, 130, 259, 169}));
  p.shell.RubberBandMarkColour = mark;
  p.settings.DrawingScale = 0.25f;  // four times as large at the drawing scale
  EXPECT_EQ(Drawn(74, 0, 0), (std::array<int, 4>{150, 130, 249, 169}));
  EXPECT_EQ(Drawn(75, 0, -50), (std::array<int, 4>{0, 120, 399, 279}));
  p.settings.DrawingScale = 1;
  p.plot.PaperRotation = 90;  // turned: the width runs along x
  EXPECT_EQ(Drawn(74, 0, 0), (std::array<int, 4>{180, 100, 219, 199}));
  p.plot.PaperRotation = 0;
  p.plot.PlotDrawingSize = {130, 0};  // a plot window longer than the paper, as wide
  EXPECT_EQ(Drawn(74, 0, 0), (std::array<int, 4>{150, 130, 279, 169}));
  p.plot.PlotDrawingSize = {0, 60};
  EXPECT_EQ(Drawn(74, 0, 0), (std::array<int, 4>{150, 110, 249, 169}));
  // A plot window one unit across shows at its size: on a narrow paper at
  // the drawing scale it stands out beyond the paper's edge.
  p.settings.DrawingScale = 0.0625f;
  p.settings.PaperLength = 10, p.settings.PaperWidth = 0.5f;
  p.plot.PlotDrawingSize = {0, 1};
  EXPECT_EQ(Drawn(75, 0, 0), (std::array<int, 4>{120, 138, 279, 153}));
  p.settings.PaperLength = 0.5f, p.settings.PaperWidth = 10;
  p.plot.PlotDrawingSize = {1, 0};
  EXPECT_EQ(Drawn(75, 0, 0), (std::array<int, 4>{196, 70, 211, 229}));
}

}  // namespace
