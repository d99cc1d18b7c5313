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
  EXPECT_EQ(canvas.ScaleWidth, 400.5);  // the view and one pixel more, downwards
  EXPECT_EQ(canvas.ScaleHeight, -300.5);
  // A new scale starts at zoom 1 with an empty zoom history.
  p.viewScale.CurrentZoom = 4;
  p.command.viewHistory.ViewHistoryIndex = 3;
  SetDrawingScale(p);
  EXPECT_EQ(p.viewScale.CurrentZoom, 1);
  EXPECT_EQ(p.command.viewHistory.ViewHistoryIndex, 0);
  // The view at zoom 1 follows the drawing area's size in pixels.
  platform::Canvas half(400, 300);
  p.drawing.devices.CadPict = &half;
  SetDrawingScale(p);
  EXPECT_EQ(p.viewScale.FullXMax, 100);
  EXPECT_EQ(p.viewScale.FullYMin, -75);
  p.drawing.devices.CadPict = &canvas;
  SetDrawingScale(p);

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
  canvas.WidthMm = 1;  // however narrow, a measured screen gives a ratio
  p.settings.UnitFactor = 1;
  p.shell.layout.ScreenCalibration = 1;
  SetDrawingScale(p);
  EXPECT_NEAR(p.viewScale.LifeSizeRatio, 400, 1e-3);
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
  // All four sides of the box round (10, 10), three pick sizes out, and not its middle.
  const auto litNear = [&](float x, float y) {
    const int px = static_cast<int>((x - canvas.ScaleLeft) * 800 / canvas.ScaleWidth);
    const int py = static_cast<int>((y - canvas.ScaleTop) * 600 / canvas.ScaleHeight);
    for (int i = px - 1; i <= px + 1; ++i)
      for (int j = py - 1; j <= py + 1; ++j)
        if ((at10[static_cast<size_t>(j * 800 + i)] & 0xFFFFFFu) != 0) return true;
    return false;
  };
  EXPECT_TRUE(litNear(8.5f, 10));
  EXPECT_TRUE(litNear(11.5f, 10));
  EXPECT_TRUE(litNear(10, 8.5f));
  EXPECT_TRUE(litNear(10, 11.5f));
  EXPECT_FALSE(litNear(10, 10));
  ToggleLastPointMarker(p, 0, 0, 0);  // shown already: once only
  EXPECT_EQ(Raster(), at10);
  const struct { float x, y; } kNearTheBorder[] = {{199, 0}, {-199, 0}, {0, 149}, {0, -149}};
  for (const auto& b : kNearTheBorder) {
    ToggleLastPointMarker(p, b.x, b.y, 1);  // would reach the border: stays at (10, 10)
    EXPECT_EQ(Raster(), at10) << b.x << " " << b.y;
    EXPECT_EQ(p.viewScale.LastPointX, 10);
    EXPECT_EQ(p.viewScale.LastPointY, 10);
  }
  ToggleLastPointMarker(p, 0, 0, -1);
  EXPECT_EQ(Raster(), empty);
  ToggleLastPointMarker(p, 0, 0, 0);  // shown again where it was
  EXPECT_EQ(Raster(), at10);
  ToggleLastPointMarker(p, 0, 0, -1);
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
  // An origin on an axis lies in no quadrant; one near the axes but inside the tablet's is kept.
  const struct {
    float x, y, tabletX, tabletY, wantX, wantY;
  } kOrigins[] = {{5, 0, 400, 300, 400, 300}, {0, 5, 400, 300, 400, 300}, {0.25f, 0.25f, 2, 2, 0.25f, 0.25f}};
  for (const auto& o : kOrigins) {
    v.ScaleCorrection = {1, 0, 1, 0, o.x, o.y};
    v.TabletDefaultOriginX = o.tabletX, v.TabletDefaultOriginY = o.tabletY;
    PrepareScaleCorrection(p);
    EXPECT_EQ(v.PreparedScaleCorrection.OriginX, o.wantX) << o.x << " " << o.y;
    EXPECT_EQ(v.PreparedScaleCorrection.OriginY, o.wantY) << o.x << " " << o.y;
  }

  // Turned a quarter back about (10, 10): one right and two up becomes two right and one down.
  v.ScaleCorrection = {1, 90, 0, 1, 10, 10};
  v.TabletDefaultOriginX = 400, v.TabletDefaultOriginY = 300;
  PrepareScaleCorrection(p);
  x = 11, y = 12;
  ApplyScaleCorrection(p, x, y);
  EXPECT_FLOAT_EQ(x, 12);
  EXPECT_FLOAT_EQ(y, 9);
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
  SelectSnapMode(p, 0);  // the grid again changes nothing, the pressed special snap included
  EXPECT_EQ(v.SpecialSnapButton, 1);
  EXPECT_EQ(SelectSnapMode(p, 10).view, 108);  // the crossing picks are the view command's
  EXPECT_EQ(released(), (std::vector<int16_t>{16}));
  EXPECT_EQ(SelectSnapMode(p, 11).view, 110);
  EXPECT_EQ(released(), (std::vector<int16_t>{16, 17}));
  p.command.ViewState = 109;  // crossing picks wait: another snap ends them
  EXPECT_EQ(SelectSnapMode(p, 3).view, -1);
  EXPECT_EQ(SelectSnapMode(p, 11).view, 110);
  p.command.ViewState = 0;
  SelectSnapMode(p, 9);
  SelectSnapMode(p, 2);  // a plain snap ends the special one
  EXPECT_EQ(v.SpecialSnapButton, 0);

  // Only leaving or taking the grid redraws: the picture is cleared first.
  const struct {
    int16_t from, choice;
    bool cleared;
  } kRedraws[] = {{10, 2, false}, {1, 2, true}, {10, 0, true}};
  v.GridStepX = v.GridStepY = 5;
  for (const auto& r : kRedraws) {
    v.SnapMode = r.from;
    canvas.Line(0, 0, 50, 50, 0xFFFFFF);
    SelectSnapMode(p, r.choice);
    EXPECT_EQ(Raster() == std::vector<uint32_t>(800 * 600, Raster()[0]), r.cleared) << r.from << " " << r.choice;
  }
}

}  // namespace
}  // namespace geomutiltest
