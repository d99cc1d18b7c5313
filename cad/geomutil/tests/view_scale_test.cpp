// The drawing scale, the last-point box, the digitizer alignment and the
// snap choice.

#include <gmock/gmock.h>

#include "cad/geomutil/tests/geomutil_fixture.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/view_scale.h"
#include "common/vb_error.h"
#include "cad/store/element_store.h"
#include "geometry/tools.h"
#include "platform/canvas.h"
#include "platform/ui_test_backend.h"

namespace geomutiltest {
namespace {

using namespace tamsu::geomutil;

struct ViewScaleTest : GeomUtilFixture {
  ViewScaleTest() : GeomUtilFixture(800, 600) {}

  // The main window with the status bar XYMess and the parameter toolbar.
  platform::ui::Form& MainWindow() {
    platform::ui::Register(t.ui, std::string(kMainWindow), [](platform::ui::Form& f) {
      f.Add(platform::ui::Kind::StatusBar, "XYMess").panels.resize(2);
      f.Add(platform::ui::Kind::Toolbar, "ParaToolbar").buttons.resize(40);
    });
    return platform::ui::Load(t.ui, kMainWindow);
  }
  void SetUp() override {
    GeomUtilFixture::SetUp();
    canvas.BackColor = 0;
    canvas.Cls();
    p.drawing.devices.CadPict = &canvas;
    p.viewScale.BaseUnitsPerPixel = 0.5f;
    p.layers.CurrentLayer = 0;  // nothing to redraw yet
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

  canvas.WidthMm = 200;

  const struct {
    float unit, calibration, want;
  } kCases[] = {{1, 1, 2}, {1, 0, 2}, {10, 2, 40}, {25.4f, 1, 50.8f}, {304.801f, 1, 0}};
  for (const auto& c : kCases) {
    p.settings.UnitFactor = c.unit;
    p.shell.layout.ScreenCalibration = c.calibration;
    SetDrawingScale(p);
    EXPECT_NEAR(p.viewScale.LifeSizeRatio, c.want, 1e-3) << c.unit;
  }
  // A minimised main window keeps the view; else the drawing of the current
  // layer is redrawn (a circle of layer 1 lights the raster) and the zoom
  // factor 1 shows in the status bar.
  platform::ui::Form& main = MainWindow();
  vorlix::ToolsImplementation tools;
  p.tools = &tools;
  tamsu::store::ResetElementStore(p, 0);
  p.layers.CurrentLayer = p.store.NumberingLayer = 1;
  auto& sw = p.shell.layout.switches;
  sw.ShowLines = sw.ShowPatterns = sw.ShowDimensions = sw.ShowTexts = sw.ShowHatches = 1;
  tamsu::store::AddPoint(p, tamsu::store::ElemCircle, 0, 0, 50, 0);
  const auto lit = [&] {
    for (uint32_t w : Raster())
      if ((w & 0xFFFFFFu) != 0) return true;
    return false;
  };
  main.windowState = platform::ui::WindowState::Minimized;
  canvas.Cls();
  SetDrawingScale(p);
  EXPECT_FALSE(lit());
  main.windowState = platform::ui::WindowState::Normal;
  SetDrawingScale(p);
  EXPECT_TRUE(lit());
  EXPECT_EQ(main.Get("XYMess").Panel(2).text, "1");
  p.tools = nullptr;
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
  int words = 0;  // group * 100 + item of the main window's words the caller must load
  // The grade-id snap buttons of the parameter toolbar are released in the window.
  std::vector<platform::ui::ToolButton>& buttons = MainWindow().Get("ParaToolbar").buttons;
  const auto released = [&] {
    std::vector<int16_t> up;
    for (size_t b = 0; b < buttons.size(); ++b)
      if (buttons[b].value == 0) up.push_back(static_cast<int16_t>(b + 1));
    return up;
  };
  for (platform::ui::ToolButton& b : buttons) b.value = 1;
  const struct {
    int16_t choice, snap;
  } kCases[] = {{0, 1}, {1, 10}, {2, 0}, {5, 4}, {12, 8}, {13, 9}, {3, 2}};
  v.CursorImageIndex = 4;
  p.command.DrawingCursorIndex = 12;  // the automatic snap's cursor
  for (const auto& c : kCases) {
    const SnapChoice answer = SelectSnapMode(p, c.choice);
    EXPECT_EQ(answer.view, 0) << c.choice;
    if (answer.snapKindWords) words += 111;
    EXPECT_EQ(v.SnapMode, c.snap) << c.choice;
    EXPECT_EQ(p.command.DrawingCursorIndex, c.choice == 3 ? 4 : 12) << "leaving the automatic snap only";
  }
  EXPECT_EQ(words, 111);
  v.SnapMode = 1;
  EXPECT_EQ(SelectSnapMode(p, 0).view, 0);  // already on the grid
  EXPECT_EQ(v.SnapMode, 1);

  EXPECT_EQ(SelectSnapMode(p, 9).view, 0);
  EXPECT_EQ(v.SpecialSnapButton, 1);
  EXPECT_EQ(v.SnapMode, 1);
  EXPECT_EQ(SelectSnapMode(p, 10).view, 108);  // the crossing picks are the view command's
  EXPECT_EQ(released(), (std::vector<int16_t>{16}));
  EXPECT_EQ(SelectSnapMode(p, 11).view, 110);
  p.command.ViewState = 109;  // crossing picks wait: another snap ends them
  EXPECT_EQ(SelectSnapMode(p, 3).view, -1);
  EXPECT_EQ(SelectSnapMode(p, 11).view, 110);
}

}  // namespace
}  // namespace geomutiltest
