// Vudo's views and drawing: the frame pushed back from the length limit,
// the whole-marker view, the slant, the palette conversions; lines and arcs
// clipped to the view window on the canvas, the plot stream's direction,
// the printer's halves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "geometry/tools_implementation.h"
#include "marker/shell/main_window.h"
#include "marker/shell/startup.h"
#include "marker/view/draw.h"
#include "marker/view/numeric.h"
#include "marker/view/views.h"
#include "platform/plot_recorder.h"
#include "testing/marker_fixture.h"

namespace {

namespace ui = platform::ui;
using namespace marker::view;

struct ViewTest : protamsu::testing::MarkerFixture {
  vorlix::ToolsImplementation tools;
  void SetUp() override {
    MarkerFixture::SetUp();
    p.tools = &tools;
  }
  float FrameX(int k) { return p.pieces.MarkerPointStore.PlacedX[static_cast<size_t>(k)]; }
  float FrameY(int k) { return p.pieces.MarkerPointStore.PlacedY[static_cast<size_t>(k)]; }
};

TEST_F(ViewTest, StartUpShowsTheFrameOfTheFabricWidth) {
  InstallWords('e');
  ASSERT_TRUE(marker::shell::MarkerMain(p));
  const MarkerView& v = p.view;
  EXPECT_EQ(p.fabric.FabricWidth, 150);
  EXPECT_FLOAT_EQ(v.FrameBase.YMax, 150);
  EXPECT_FLOAT_EQ(v.FrameBase.XMax, v.FabricViewAspect * 150);
  EXPECT_FLOAT_EQ(v.FabricUnitsPerPixel, 150 / v.FabricPictHeightPx);
  EXPECT_EQ(p.pieces.MarkerPieceTable[0].OutlineCount, 5);
  // The overview shows the fabric's width from its bottom edge.
  EXPECT_FLOAT_EQ(v.OverviewWindow.YMax, 150);
  EXPECT_NEAR(v.OverviewWindow.YMin, 0, 1e-3);
  EXPECT_EQ(v.FabricScrollValue, 0);  // at the fabric's start
  // The ruler ticks stand on the fabric's bottom edge (y 0), two pixels above
  // the picture's bottom; the view shows no edge of its own frame.
  platform::Canvas& c = fabric;
  EXPECT_EQ(c.Width(), static_cast<int32_t>(v.FabricPictWidthPx));
  EXPECT_EQ(c.PixelColour(0, c.Height() - 4), MkPenColour(p, 11));
  EXPECT_EQ(c.PixelColour(c.Width() / 10, 0), p.shell.layout.BackgroundColour);
  EXPECT_EQ(c.PixelColour(c.Width() / 10, c.Height() / 2), p.shell.layout.BackgroundColour);
}

// The overview is five frame lengths wide from the fabric's start and the
// fabric width high, for any width the fabric is given, the narrowest too.
TEST_F(ViewTest, TheOverviewShowsFiveFrameLengthsOfTheFabricWidth) {
  for (const float width : {150.0f, 1.0f}) {
    p.fabric.FabricWidth = width;
    ResetFabricView(p);
    const MarkerWindow& o = p.view.OverviewWindow;
    EXPECT_FLOAT_EQ(o.XMin, 0) << width;
    EXPECT_NEAR(o.XMax, 5 * p.view.FabricViewAspect * width, 1e-2) << width;
    EXPECT_NEAR(o.YMin, 0, 1e-3) << width;
    EXPECT_FLOAT_EQ(o.YMax, width) << width;
  }
}

// A reset shows the marker from its start, and the frame's offset and the
// overview's bar say so: the next frame view stays there, and the bar's next
// step moves the frame one overview pixel on from the start.
TEST_F(ViewTest, AResetBringsTheFrameItsOffsetAndTheOverviewBarBackToTheStart) {
  InstallWords('e');
  ASSERT_TRUE(marker::shell::MarkerMain(p));
  ui::Form& main = *ui::FindForm(t.ui, "Marker");
  ui::Control& over = main.Get("oView");
  ui::Control& bar = main.Get("oViewScroll");
  const MarkerView& v = p.view;
  // A window's width of the overview is one frame length.
  const float pixel = v.FrameBase.XMax / (ui::ClientWidth(t.ui, main) / ui::kTwipsPerPixel);
  const struct {
    const char* what;
    void (*reset)(marker::Program&);
  } kResets[] = {{"the view reset", ResetFabricView}, {"a new frame", ResetMarkerFrame}};
  for (const auto& r : kResets) {
    SCOPED_TRACE(r.what);
    ui::SetValue(t.ui, bar, 100);
    ASSERT_GT(v.FrameOffset, 0);
    p.view.MarkerOutputMode = 1;  // the whole marker shown
    r.reset(p);
    EXPECT_EQ(v.MarkerOutputMode, 0) << "the frame view again";
    EXPECT_EQ(v.FrameOffset, 0);
    EXPECT_EQ(bar.value, 0);
    EXPECT_FLOAT_EQ(over.left, 0) << "the overview from the marker's start";
    SetupMarkerViews(p);  // the next frame view
    EXPECT_FLOAT_EQ(v.MarkerFrameRect.XMin, 0) << "the fabric view shows the marker's start";
    ui::SetValue(t.ui, bar, bar.value + 1);
    EXPECT_NEAR(v.FrameOffset, pixel, pixel / 100);
  }
}

TEST_F(ViewTest, FrameCases) {
  p.view.FabricPictWidthPx = 500;
  p.view.FabricPictHeightPx = 100;
  p.view.FabricViewAspect = 5;
  p.fabric.FabricWidth = 100;
  p.fabric.MarkerLengthLimit = 1000;
  ResetMarkerFrame(p);
  EXPECT_FLOAT_EQ(p.view.MarkerFrameRect.XMax, 500);

  // Pushed back from the length limit; a negative offset is 0.
  p.view.FrameOffset = 800;
  SetupMarkerViews(p);
  EXPECT_FLOAT_EQ(p.view.MarkerFrameRect.XMax, 1000);
  EXPECT_FLOAT_EQ(p.view.MarkerFrameRect.XMin, 500);
  EXPECT_FLOAT_EQ(p.view.FrameOffset, 500);
  p.view.FrameOffset = -20;
  SetupMarkerViews(p);
  EXPECT_FLOAT_EQ(p.view.MarkerFrameRect.XMin, 0);

  // Slant: 0 rectangular; an offset of -5 with View Slant moves the bottom-left corner.
  const struct {
    int16_t mode;
    float value;
    int16_t viewSlant;
    float offset, x0, x3;
  } kSlants[] = {{1, 0, 1, 0, 0, 0}, {1, -5, 0, -0.0f + 5, 0, 0}, {1, -5, 1, -5, 5, 0}, {1, 5, 1, 5, 0, 5},
                 {0, 45, 0, 100, 0, 0}};
  for (const auto& c : kSlants) {
    p.fabric.SlantMode = c.mode;
    p.fabric.SlantValue = c.value;
    p.view.ViewSlantOption = c.viewSlant;
    BuildFabricFramePiece(p);
    EXPECT_NEAR(p.fabric.SlantOffset, c.offset, 1e-3) << c.value;
    EXPECT_FLOAT_EQ(FrameX(0), c.x0) << c.value;
    EXPECT_FLOAT_EQ(FrameX(4), c.x0) << c.value;
    EXPECT_FLOAT_EQ(FrameX(3), c.x3) << c.value;
  }
  p.fabric.SlantValue = 0;

  // The whole marker: a short marker keeps the frame; a long one is five used lengths.
  p.view.MarkerOutputMode = 1;
  p.fabric.UsedLength = 80;
  FitMarkerView(p);
  EXPECT_FLOAT_EQ(p.view.MarkerViewWindow.XMax, 500);
  p.fabric.UsedLength = 300;
  FitMarkerView(p);
  EXPECT_FLOAT_EQ(p.view.MarkerViewWindow.XMax, 1500);
  EXPECT_FLOAT_EQ(p.view.MarkerViewWindow.YMax, 300);
  // A slant shown takes its offset into the length.
  const struct {
    float slant;
    int16_t viewSlant;
    float xmax;
  } kSlantedFits[] = {{-5, 1, 1525}, {-5, 0, 1500}, {1, 1, 1505}};
  for (const auto& c : kSlantedFits) {
    p.fabric.SlantMode = 1, p.fabric.SlantValue = c.slant;
    p.view.ViewSlantOption = c.viewSlant;
    BuildFabricFramePiece(p);
    FitMarkerView(p);
    EXPECT_FLOAT_EQ(p.view.MarkerViewWindow.XMax, c.xmax) << c.slant << " " << c.viewSlant;
  }
  p.fabric.SlantValue = 0, p.view.ViewSlantOption = 0;
  BuildFabricFramePiece(p);
  // A laid piece above the window raises it, and x follows by the aspect.
  p.fabric.UsedLength = 80;
  p.pieces.MarkerPieceCount = 1;
  auto& piece = p.pieces.MarkerPieceTable[1];
  piece.LaidFlag = 1;
  piece.PlacedYMax = 130;
  piece.PlacedYMin = 10;
  FitMarkerView(p);
  EXPECT_FLOAT_EQ(p.view.MarkerViewWindow.YMax, 130);
  EXPECT_FLOAT_EQ(p.view.MarkerViewWindow.XMax, 650);
  piece.PlacedYMin = -10;  // and one reaching below lowers it
  FitMarkerView(p);
  EXPECT_FLOAT_EQ(p.view.MarkerViewWindow.YMax, 130);
  EXPECT_FLOAT_EQ(p.view.MarkerViewWindow.YMin, -10);
  EXPECT_FLOAT_EQ(p.view.MarkerViewWindow.XMax, 700);
  EXPECT_FLOAT_EQ(p.view.FabricUnitsPerPixel, 140.0f / 100);  // the view's height on the picture's 100 pixels

  // The palette's pixels; with no scale the outputs stay.
  p.view.RotMirLeft = 10;
  p.view.RotMirBottom = 20;
  p.view.MarkerUnitsPerPixel = 0.5f;
  float vx = 0, vy = 0, x = 0, y = 0;
  MkWorldToView(p, 15, 25, vx, vy);
  EXPECT_FLOAT_EQ(vx, 10);
  EXPECT_FLOAT_EQ(vy, 10);
  MkViewToWorld(p, vx, vy, x, y);
  EXPECT_FLOAT_EQ(x, 15);
  EXPECT_FLOAT_EQ(y, 25);
  p.view.MarkerUnitsPerPixel = 0;
  vx = vy = 7;
  MkWorldToView(p, 15, 25, vx, vy);
  EXPECT_EQ(vx, 7);
  EXPECT_EQ(vy, 7);
}

// A canvas of 100 x 100 pixels showing the window 0..100 x 0..100, y up,
// with the overview echo off.
struct DrawTest : ViewTest {
  platform::Canvas c{100, 100};
  void SetUp() override {
    ViewTest::SetUp();
    p.canvases.FabricPict = &c;
    p.canvases.oView = nullptr;
    c.BackColor = 0;
    c.Cls();
    c.Scale(0, 100, 100, 0);
    p.view.MarkerViewWindow = {0, 100, 0, 100};
    p.view.MarkerUnitsPerPixel = 1;
    p.view.OverviewEcho = 0;
    p.shell.settings.MarkerUnitFactor = 10;
  }
  int32_t At(double x, double y) {
    const auto px = c.ToPixel(x, y);
    return c.PixelColour(px.x, px.y);
  }
};

TEST_F(DrawTest, LinesAreClippedToTheViewWindow) {
  const struct {
    const char* name;
    float x1, y1, x2, y2;
    std::vector<std::pair<float, float>> lit, dark;
  } kCases[] = {
      {"on the edges", 0, 50, 100, 50, {{1, 50}, {99, 50}}, {}},
      {"crossing", -50, 20, 150, 20, {{1, 20}, {98, 20}}, {}},
      {"one end inside", 50, 70, 150, 70, {{60, 70}, {98, 70}}, {{40, 70}}},
      {"wholly left", -50, -50, -10, 150, {}, {{1, 50}}},
      {"diagonal in and out", -10, -10, 50, 50, {{10, 10}, {49, 49}}, {{60, 60}}},
      {"steep, one unit across the start", -0.5f, 0, 0.5f, 100, {{0.2f, 75}}, {}},
  };
  for (const auto& k : kCases) {
    c.Cls();
    MkDrawLine(p, k.x1, k.y1, k.x2, k.y2, 0xFFFFFF);
    for (auto [x, y] : k.lit) EXPECT_EQ(At(x, y), 0xFFFFFF) << k.name << " " << x << "," << y;
    for (auto [x, y] : k.dark) EXPECT_EQ(At(x, y), 0) << k.name << " " << x << "," << y;
  }
}

TEST_F(DrawTest, ArcCases) {
  const struct {
    const char* name;
    float cx, cy, r, a1, a2;
    std::vector<std::pair<float, float>> lit, dark;
  } kCases[] = {
      {"350 to 10 is the long arc", 50, 50, 30, 350, 10, {{50, 80}, {20, 50}, {50, 20}}, {{80, 50}}},
      {"-90 to 90", 50, 50, 30, -90, 90, {{80, 50}, {50, 80}, {50, 20}}, {{20, 50}}},
      {"half inside", 100, 50, 30, 0, 360, {{70, 50}}, {}},
      {"around the window", 50, 50, 200, 0, 360, {}, {{1, 50}, {50, 1}}},
      {"full circle", 50, 50, 20, 0, 360, {{70, 50}, {30, 50}, {50, 70}}, {{50, 50}}},
      {"half above", 50, 100, 30, 0, 360, {{50, 70}, {24, 86}, {76, 86}}, {}},
      {"touching all four edges", 50, 50, 50, 0, 360, {{1, 50}, {50, 99}, {15, 15}, {85, 85}, {15, 85}, {85, 15}}, {}},
      {"below a pixel", 50, 50, 0.5f, 0, 360, {}, {{50, 50}}},
      {"through two corners", 0, 50, 50, 0, 360, {{50, 50}, {35, 85}, {35, 15}}, {}},
      {"in through a corner, out over the bottom edge", 30, -40, 50, 0, 360, {{30, 10}, {13, 7}, {47, 7}}, {}},
      {"touching a corner from outside", -30, -40, 50, 0, 360, {}, {{1, 1}}},
      {"wider than the window, in through two corners", -120, 50, 130, 0, 360, {{10, 50}, {8, 72.6f}, {8, 27.4f}}, {}},
      {"touching the top edge from inside", 50, 40, 60, 0, 360, {{50, 99}, {20, 92}, {80, 92}}, {}},
  };
  for (const auto& k : kCases) {
    c.Cls();
    MkDrawArc(p, k.cx, k.cy, k.r, k.a1, k.a2, 0xFFFFFF);
    auto lit = [&](float x, float y) {
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
          if (At(x + dx, y + dy) == 0xFFFFFF) return true;
      return false;
    };
    for (auto [x, y] : k.lit) EXPECT_TRUE(lit(x, y)) << k.name << " " << x << "," << y;
    for (auto [x, y] : k.dark) EXPECT_FALSE(lit(x, y)) << k.name << " " << x << "," << y;
  }
}

TEST_F(DrawTest, TheOverviewEchoRepeatsTheDrawingInItsWindow) {
  platform::Canvas over{50, 10};
  over.BackColor = 0;
  over.Cls();
  over.Scale(0, 100, 500, 0);
  p.canvases.oView = &over;
  p.view.OverviewWindow = {0, 500, 0, 100};
  p.view.FabricUnitsPerPixel = 1;
  p.view.OverviewEcho = 1;
  MkDrawLine(p, 0, 50, 100, 50, 0xFFFFFF);
  const auto px = over.ToPixel(50, 50);
  EXPECT_EQ(over.PixelColour(px.x, px.y), 0xFFFFFF);
  EXPECT_EQ(p.view.OverviewPass, 0);
  EXPECT_EQ(p.view.MarkerViewWindow.XMax, 100);
  // A whole circle too.
  over.Cls();
  MkDrawArc(p, 50, 50, 30, 0, 360, 0xFFFFFF);
  int lit = 0;
  for (int32_t y = 0; y < over.Height(); ++y)
    for (int32_t x = 0; x < over.Width(); ++x) lit += over.PixelColour(x, y) == 0xFFFFFF ? 1 : 0;
  EXPECT_GT(lit, 0);
}

TEST_F(DrawTest, TheGdiLineMeetsThePixelsAndSkipsOnePixel) {
  p.view.FabricPictHeightPx = 100;
  MkGdiPixelLine(p, 10, 10, 10.2f, 10.2f);
  EXPECT_EQ(c.PixelColour(10, 90), 0);
  MkGdiPixelLine(p, 10, 10, 60, 10);
  EXPECT_EQ(c.PixelColour(30, 90), 0);  // the stock pen is black: drawn over black
  const int32_t white = c.CreatePen(0, 1, 0xFFFFFF);
  c.SelectObject(white);
  MkGdiClippedLine(p, -100, 20, 50, 20);
  EXPECT_EQ(c.PixelColour(20, 80), 0xFFFFFF);
  EXPECT_EQ(c.PixelColour(60, 80), 0);
  // A view from 20 along: the pixels count from its start.
  p.view.MarkerViewWindow = {20, 120, 0, 100};
  c.Cls();
  MkGdiPixelLine(p, 30, 30, 80, 30);
  EXPECT_EQ(c.PixelColour(10, 70), 0xFFFFFF);
  EXPECT_EQ(c.PixelColour(65, 70), 0);
}

TEST_F(DrawTest, ThePrinterGetsTwoHalvesForAFullCircle) {
  p.view.MarkerOutputMode = 4;
  printer->Scale(0, 100, 100, 0);
  MkDrawArc(p, 50, 50, 20, 0, 360, 0);
  MkDrawLine(p, -10, 5, 50, 5, 0);
  ASSERT_EQ(printer->Pages().size(), 1u);
  const auto& shapes = printer->Pages()[0].shapes;
  ASSERT_EQ(shapes.size(), 3u);
  const auto& first = std::get<platform::PrintedArc>(shapes[0]);
  const auto& second = std::get<platform::PrintedArc>(shapes[1]);
  EXPECT_FALSE(first.whole);
  EXPECT_NEAR(first.start, 0, 1e-9);
  EXPECT_NEAR(first.end, 3.14159265358979, 1e-9);
  EXPECT_NEAR(second.start, 3.14159265358979, 1e-9);
  const auto& line = std::get<platform::PrintedLine>(shapes[2]);
  EXPECT_NEAR(line.x1, 0, 1e-6);  // from the window's left edge
  MkDrawArc(p, 50, 50, 20, 0, 90, 0);  // a quarter: one arc
  const auto& after = printer->Pages()[0].shapes;
  ASSERT_EQ(after.size(), 4u);
  EXPECT_TRUE(std::holds_alternative<platform::PrintedArc>(after[3]));
}

TEST_F(DrawTest, APlotPassDrawsIntoThePlotStreamAndNotOnTheScreen) {
  platform::PlotRecorder stream;
  p.canvases.Plot = &stream;
  p.view.PlotPassState = 2;
  MkDrawLine(p, 10, 50, 90, 50, 0xFFFFFF);
  MkDrawArc(p, 50, 50, 20, 0, 90, 0xFFFFFF);
  MkDrawArc(p, 50, 50, 20, 0, 360, 0xFFFFFF);
  ASSERT_EQ(stream.Calls.size(), 3u);
  EXPECT_EQ(std::get<platform::PlotSegmentCall>(stream.Calls[0]), (platform::PlotSegmentCall{10, 50, 90, 50}));
  EXPECT_EQ(std::get<platform::PlotArcCall>(stream.Calls[1]), (platform::PlotArcCall{50, 50, 20, 0, 90}));
  EXPECT_EQ(std::get<platform::PlotArcCall>(stream.Calls[2]), (platform::PlotArcCall{50, 50, 20, 0, 360}));
  EXPECT_EQ(At(50, 50), 0) << "nothing on the fabric view";
}

TEST_F(DrawTest, PlotStreamCases) {
  platform::PlotRecorder stream;
  p.canvases.Plot = &stream;
  p.view.PlotPassState = 2;
  using Seg = platform::PlotSegmentCall;
  using Arc = platform::PlotArcCall;
  const struct {
    const char* what;
    void (*draw)(marker::Program& p);
    std::vector<std::variant<Seg, Arc>> calls;
  } cases[] = {
      {"a clipped segment keeps its direction",
       [](marker::Program& q) { MkDrawLine(q, 150, 50, 50, 50, 0xFFFFFF); }, {Seg{100, 50, 50, 50}}},
      {"a segment outside the window plots nothing",
       [](marker::Program& q) { MkDrawLine(q, 150, 50, 120, 60, 0xFFFFFF); }, {}},
      {"a circle under a pixel but of 0.2 mm is plotted",
       [](marker::Program& q) { MkDrawArc(q, 50, 50, 0.05f, 0, 360, 0xFFFFFF); }, {Arc{50, 50, 0.05f, 0, 360}}},
      {"a circle under 0.2 mm is not",
       [](marker::Program& q) { MkDrawArc(q, 50, 50, 0.01f, 0, 360, 0xFFFFFF); }, {}},
      {"a radius over 16 window widths is plotted as its chord",
       [](marker::Program& q) { MkDrawArc(q, 50, -1950, 2000, 89, 91, 0xFFFFFF); }, {}},
      {"-90 to 90 is one arc from 270 to 450",
       [](marker::Program& q) { MkDrawArc(q, 50, 50, 20, -90, 90, 0xFFFFFF); },
       {Arc{50, 50, 20, 0, 90}, Arc{50, 50, 20, 270, 360}}},
      {"a circle out over the right edge plots its part inside",
       [](marker::Program& q) { MkDrawArc(q, 100, 50, 30, 0, 360, 0xFFFFFF); }, {Arc{100, 50, 30, 90, 270}}},
      {"a circle over a corner plots the arc inside, not where it meets the edges' lines beyond",
       [](marker::Program& q) { MkDrawArc(q, 110, 110, 20, 0, 360, 0xFFFFFF); }, {Arc{110, 110, 20, 210, 240}}},
      {"a circle through two corners plots its half inside",
       [](marker::Program& q) { MkDrawArc(q, 0, 50, 50, 0, 360, 0xFFFFFF); },
       {Arc{0, 50, 50, 0, 90}, Arc{0, 50, 50, 270, 360}}},
      {"an arc from inside to a corner plots up to the corner",
       [](marker::Program& q) { MkDrawArc(q, 100, 50, 50, 0, 180, 0xFFFFFF); }, {Arc{100, 50, 50, 90, 180}}},
      {"a circle only touching a corner from outside plots nothing",
       [](marker::Program& q) { MkDrawArc(q, -30, -40, 50, 0, 360, 0xFFFFFF); }, {}},
      {"an arc across 0 degrees of a circle over the left edge plots its part inside from its start on",
       [](marker::Program& q) { MkDrawArc(q, 0, 50, 30, -90, 90, 0xFFFFFF); },
       {Arc{0, 50, 30, 270, 360}, Arc{0, 50, 30, 0, 90}}},
      {"an arc across 0 degrees that misses the part inside plots nothing",
       [](marker::Program& q) { MkDrawArc(q, 110, 110, 20, -90, 90, 0xFFFFFF); }, {}},
      {"a circle a hair above the bottom edge: its arc across 0 degrees plots the quarter inside",
       [](marker::Program& q) { MkDrawArc(q, 50, 5e-6f, 30, -90, 90, 0xFFFFFF); }, {Arc{50, 5e-6f, 30, 0, 90}}},
      {"a circle touching the right edge from inside between its crossings plots the arc that touches it",
       [](marker::Program& q) { MkDrawArc(q, 0, 50, 100, 0, 360, 0xFFFFFF); },
       {Arc{0, 50, 100, 0, 30}, Arc{0, 50, 100, 330, 360}}},
      {"a circle touching the left edge from inside between its crossings plots the arc that touches it",
       [](marker::Program& q) { MkDrawArc(q, 100, 50, 100, 0, 360, 0xFFFFFF); }, {Arc{100, 50, 100, 150, 210}}},
      {"an arc outside that ends where the circle comes in plots nothing",
       [](marker::Program& q) { MkDrawArc(q, 50, 100, 30, 0, 180, 0xFFFFFF); }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    stream.Calls.clear();
    c.draw(p);
    if (std::string(c.what).find("chord") != std::string::npos) {
      // The chord's ends: (50 + 2000 cos 89, -1950 + 2000 sin 89) and the mirror, inside the window.
      ASSERT_EQ(stream.Calls.size(), 1u);
      const auto& s = std::get<Seg>(stream.Calls[0]);
      EXPECT_NEAR(s.x1, 50 + 2000 * std::cos(89 * 3.14159265358979 / 180), 1e-2);
      EXPECT_NEAR(s.x2, 50 + 2000 * std::cos(91 * 3.14159265358979 / 180), 1e-2);
      EXPECT_NEAR(s.y1, s.y2, 1e-3);
      continue;
    }
    ASSERT_EQ(stream.Calls.size(), c.calls.size());
    for (size_t k = 0; k < c.calls.size(); ++k) {
      if (const auto* seg = std::get_if<Seg>(&c.calls[k])) {
        EXPECT_EQ(std::get<Seg>(stream.Calls[k]), *seg);
      } else {
        const Arc& want = std::get<Arc>(c.calls[k]);
        const Arc& got = std::get<Arc>(stream.Calls[k]);
        EXPECT_FLOAT_EQ(got.cx, want.cx);
        EXPECT_FLOAT_EQ(got.r, want.r);
        EXPECT_FLOAT_EQ(got.start, want.start);
        EXPECT_FLOAT_EQ(got.end, want.end);
      }
    }
  }
}

}  // namespace
