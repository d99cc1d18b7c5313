// The drawing scale, the last-point box, the digitizer alignment and the
// snap choice.

#include <gmock/gmock.h>

#include "cad/geomutil/tests/geomutil_fixture.h"
#include "cad/geomutil/view_scale.h"
#include "common/vb_error.h"
#include "platform/canvas.h"

namespace geomutiltest {
namespace {

using namespace tamsu::geomutil;

struct ViewScaleTest : GeomUtilFixture {
  platform::Canvas canvas{800, 600};
  void SetUp() override {
    GeomUtilFixture::SetUp();
    canvas.BackColor = 0;
    canvas.Cls();
    p.drawing.devices.CadPict = &canvas;
    p.viewScale.BaseUnitsPerPixel = 0.5f;
    SetDrawingScale(p);
  }
  std::vector<uint32_t> Raster() const { return {canvas.Pixels(), canvas.Pixels() + 800 * 600}; }
};

TEST_F(ViewScaleTest, ScaleAtZoomOneAndLifeSize) {
  const ViewScale& v = p.viewScale;
  EXPECT_EQ(v.FullXMin, -200);
  EXPECT_EQ(v.FullYMax, 150);
  EXPECT_EQ(p.drawing.PickSize, 0.5f);
  EXPECT_EQ(canvas.ScaleLeft, -200);
  EXPECT_EQ(canvas.ScaleTop, 150);

  p.viewScale.hooks.DrawingAreaWidthMm = [](tamsu::Program&) { return 200.0f; };
  const struct {
    float unit, calibration, want;
  } kCases[] = {{1, 1, 2}, {1, 0, 2}, {10, 2, 40}, {25.4f, 1, 50.8f}, {304.801f, 1, 0}};
  for (const auto& c : kCases) {
    p.settings.UnitFactor = c.unit;
    p.viewScale.LifeSizeCalibration = c.calibration;
    SetDrawingScale(p);
    EXPECT_NEAR(p.viewScale.LifeSizeRatio, c.want, 1e-3) << c.unit;
  }
  bool redrawn = false;
  p.viewScale.hooks.RedrawAll = [&](tamsu::Program&) { redrawn = true; };
  p.viewScale.hooks.MainWindowMinimised = [](tamsu::Program&) { return true; };
  SetDrawingScale(p);
  EXPECT_FALSE(redrawn);
  p.viewScale.hooks.MainWindowMinimised = nullptr;
  SetDrawingScale(p);
  EXPECT_TRUE(redrawn);
}

TEST_F(ViewScaleTest, LastPointBoxIsXorAndStaysOffTheBorder) {
  const auto empty = Raster();
  ToggleLastPointMarker(p, 10, 10, 1);
  EXPECT_EQ(p.viewScale.LastPointShown, -1);
  const auto at10 = Raster();
  EXPECT_NE(at10, empty);
  ToggleLastPointMarker(p, 0, 0, 0);  // shown already: once only
  EXPECT_EQ(Raster(), at10);
  ToggleLastPointMarker(p, 199, 0, 1);  // would reach the border: stays at (10, 10)
  EXPECT_EQ(Raster(), at10);
  EXPECT_EQ(p.viewScale.LastPointX, 10);
  ToggleLastPointMarker(p, 0, 0, -1);
  EXPECT_EQ(Raster(), empty);
  ToggleLastPointMarker(p, 0, 0, -1);  // hidden already
  ToggleLastPointMarker(p, 0, 0, 5);   // no such mode
  EXPECT_EQ(Raster(), empty);
  EXPECT_EQ(canvas.DrawMode, platform::kDrawModeCopy);
  p.command.ReplayState[0] = 1;  // silent replay
  ToggleLastPointMarker(p, 0, 0, 0);
  EXPECT_EQ(Raster(), empty);
}

TEST_F(ViewScaleTest, ScaleCorrectionOfDigitizedPoints) {
  ViewScale& v = p.viewScale;
  v.ScaleCorrection = {2, 0, 1, 0, 10, 10};
  v.TabletDefaultOriginX = 400, v.TabletDefaultOriginY = 300;
  PrepareScaleCorrection(p);
  float x = 11, y = 12;
  ApplyScaleCorrection(p, x, y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 14);

  v.ScaleCorrection = {1, 0, 1, 0, 10, 10};
  PrepareScaleCorrection(p);
  x = 11, y = 12;
  ApplyScaleCorrection(p, x, y);
  EXPECT_EQ(x, 11);  // no alignment to apply
  EXPECT_EQ(y, 12);

  // An origin in another quadrant than the tablet's is replaced by the tablet's.
  v.ScaleCorrection = {0, 0, 0, 0, 5, -5};
  v.TabletDefaultOriginX = -400, v.TabletDefaultOriginY = 300;
  PrepareScaleCorrection(p);
  EXPECT_EQ(v.PreparedScaleCorrection.OriginX, -400);
  EXPECT_EQ(v.ScaleCorrection.OriginY, 300);
  EXPECT_EQ(v.PreparedScaleCorrection.Factor, 1);
  EXPECT_EQ(v.PreparedScaleCorrection.Cos, 1);
}

TEST_F(ViewScaleTest, SnapChoiceSetsTheSnapMode) {
  ViewScale& v = p.viewScale;
  std::vector<int16_t> views, released;
  int words = 0;
  v.hooks.RunViewCommand = [&](tamsu::Program&, int16_t c) { views.push_back(c); };
  v.hooks.ReleaseParaButton = [&](tamsu::Program&, int16_t b) { released.push_back(b); };
  v.hooks.LoadMainWindowWords = [&](tamsu::Program&, int16_t g, int16_t i) { words += g * 100 + i; };
  const struct {
    int16_t choice, snap;
  } kCases[] = {{0, 1}, {1, 10}, {2, 0}, {5, 4}, {12, 8}, {13, 9}, {3, 2}};
  for (const auto& c : kCases) {
    SelectSnapMode(p, c.choice);
    EXPECT_EQ(v.SnapMode, c.snap) << c.choice;
  }
  EXPECT_EQ(words, 111);
  v.SnapMode = 1;
  SelectSnapMode(p, 0);  // already on the grid
  EXPECT_EQ(v.SnapMode, 1);

  SelectSnapMode(p, 9);
  EXPECT_EQ(v.GradeIdSnapMode, 1);
  EXPECT_EQ(v.SnapMode, 1);
  SelectSnapMode(p, 10);
  EXPECT_EQ(views, (std::vector<int16_t>{108}));
  EXPECT_EQ(released, (std::vector<int16_t>{16}));

  v.hooks.RunViewCommand = [](tamsu::Program&, int16_t) { vb::Raise(5); };
  SelectSnapMode(p, 11);
  EXPECT_EQ(messages, (std::vector<int16_t>{kMsgSnapFailed}));
}

}  // namespace
}  // namespace geomutiltest
