// Line clipping, device choice, arc pieces, point markers and the temporary
// point markers, checked on what reaches the plot stream, the printer and
// the raster.

#include "cad/store/tests/draw_fixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include "cad/geomutil/glyphs.h"
#include "platform/printer.h"
#include "platform/ttf.h"

namespace storetest {
namespace {

using platform::PlotArcCall;
using platform::PlotSegmentCall;
using tamsu::store::DrawArc;
using tamsu::store::DrawInfiniteLine;
using tamsu::store::DrawLine;
using tamsu::store::DrawPointMarker;

using DrawPrimitives = DrawFixture;

TEST_F(DrawPrimitives, ScaleGivesTheViewOfTheDrawingArea) {
  const auto& w = p.drawing.ViewWindow;
  EXPECT_EQ(w.XMin, -200);
  EXPECT_EQ(w.XMax, 200);
  EXPECT_EQ(w.YMin, -150);
  EXPECT_EQ(w.YMax, 150);
  EXPECT_EQ(p.drawing.PickSize, 0.5f);
  EXPECT_EQ(p.geomutil.UnitsPerPixel, 0.5f);
  EXPECT_EQ(canvas.ScaleWidth, 400.5);
  EXPECT_EQ(canvas.ScaleHeight, -300.5);
}

// The visible part of a segment as the plot stream receives it: clipped to
// the view and running in the segment's own direction.
TEST_F(DrawPrimitives, SegmentsAreClippedAndKeepTheirDirectionWhenPlotted) {
  const struct {
    const char* what;
    PlotSegmentCall in;
    std::vector<PlotSegmentCall> out;
  } kCases[] = {
      {"inside", {0, 0, 10, 10}, {{0, 0, 10, 10}}},
      {"on the edges counts as inside", {-200, -150, 200, -150}, {{-200, -150, 200, -150}}},
      {"inside to outside", {0, 0, 300, 0}, {{0, 0, 200, 0}}},
      {"outside to inside runs from the edge inward", {300, 0, 0, 0}, {{200, 0, 0, 0}}},
      {"across, left to right", {-300, 0, 300, 0}, {{-200, 0, 200, 0}}},
      {"across, right to left", {300, 0, -300, 0}, {{200, 0, -200, 0}}},
      {"diagonal through a corner region", {100, 100, 300, 300}, {{100, 100, 150, 150}}},
      {"left of the view, spanning its height", {-300, -500, -250, 500}, {}},
      {"both outside, passing by a corner", {160, 200, 250, 110}, {}},
  };
  for (const auto& c : kCases) {
    Plot();
    DrawLine(p, c.in.x1, c.in.y1, c.in.x2, c.in.y2, 0xFFFFFF);
    EXPECT_EQ(Segments(), c.out) << c.what;
  }
}

TEST_F(DrawPrimitives, InfiniteLineIsTheChordOfTheView) {
  Plot();
  DrawInfiniteLine(p, 1, 0, 50, 0xFFFFFF);  // x = 50
  DrawInfiniteLine(p, 0, 1, -120, 0xFFFFFF);  // y = -120
  DrawInfiniteLine(p, 0, 0, 5, 0xFFFFFF);  // no line at all
  DrawInfiniteLine(p, 1, 0, 500, 0xFFFFFF);  // outside
  EXPECT_EQ(Segments(), (std::vector<PlotSegmentCall>{{50, 150, 50, -150}, {-200, -120, 200, -120}}));
}

TEST_F(DrawPrimitives, SilentReplayDrawsNothingAnywhere) {
  p.command.ReplayState[0] = 1;
  DrawLine(p, 0, 0, 100, 100, 0xFFFFFF);
  DrawArc(p, 0, 0, 50, 0, 360, 0xFFFFFF);
  Plot();
  DrawLine(p, 0, 0, 100, 100, 0xFFFFFF);
  DrawPointMarker(p, 0, 0, 0, 0xFFFFFF);
  EXPECT_TRUE(plot.Calls.empty());
  p.drawing.output.PlotState = 0;
  EXPECT_EQ(Lit(), 0);

  p.drawing.output.ViewProcessMode = 1;  // "View Process"
  DrawLine(p, 0, 0, 100, 100, 0xFFFFFF);
  EXPECT_GT(Lit(), 0);
}

TEST_F(DrawPrimitives, PrintModesChooseTheDeviceAndBlack) {
  platform::Printer& printer = os->printer;
  p.drawing.devices.printer = &printer;
  const int32_t red = 0x0000FF;
  const struct {
    int16_t mode;
    bool printed;
    int32_t colour;
  } kCases[] = {{1, true, red}, {2, true, 0}, {3, false, red}, {4, false, 0}};
  for (const auto& c : kCases) {
    printer.KillDoc();
    canvas.BackColor = 0x808080;
    canvas.Cls();
    p.drawing.output.PrintMode = c.mode;
    DrawLine(p, -100, 0, 100, 0, red);
    const platform::PixelPoint px = canvas.ToPixel(0, 0);
    if (c.printed) {
      ASSERT_EQ(printer.Pages().size(), 1u) << c.mode;
      ASSERT_EQ(printer.Pages()[0].shapes.size(), 1u) << c.mode;
      EXPECT_EQ(std::get<platform::PrintedLine>(printer.Pages()[0].shapes[0]).colour, c.colour) << c.mode;
      EXPECT_EQ(canvas.PixelColour(px.x, px.y), 0x808080) << c.mode;
    } else {
      EXPECT_TRUE(printer.Pages().empty()) << c.mode;
      EXPECT_EQ(canvas.PixelColour(px.x, px.y), c.colour) << c.mode;
    }
  }
  // The printer draws a whole circle as two half arcs.
  printer.KillDoc();
  p.drawing.output.PrintMode = 1;
  DrawArc(p, 0, 0, 20, 0, 360, red);
  ASSERT_EQ(printer.Pages().size(), 1u);
  ASSERT_EQ(printer.Pages()[0].shapes.size(), 2u);
  for (const auto& s : printer.Pages()[0].shapes) EXPECT_FALSE(std::get<platform::PrintedArc>(s).whole);
  // An arc is printed as itself, its angles in radians.
  printer.KillDoc();
  DrawArc(p, 0, 0, 20, 0, 90, red);
  ASSERT_EQ(printer.Pages().size(), 1u);
  ASSERT_EQ(printer.Pages()[0].shapes.size(), 1u);
  const auto& arc = std::get<platform::PrintedArc>(printer.Pages()[0].shapes[0]);
  EXPECT_NEAR(arc.start, 0, 1e-6);
  EXPECT_NEAR(arc.end, 3.14159265 / 2, 1e-6);
  EXPECT_EQ(arc.colour, red);
}

// The visible pieces of arcs and circles, as plotted (degrees).
TEST_F(DrawPrimitives, ArcsAreSplitIntoTheirVisiblePieces) {
  const struct {
    const char* what;
    float cx, cy, r, start, end;
    std::vector<PlotArcCall> out;
  } kCases[] = {
      {"circle inside", 0, 0, 10, 0, 360, {{0, 0, 10, 0, 360}}},
      {"through 0 as 350..370", 0, 0, 10, 350, 370, {{0, 0, 10, 0, 10}, {0, 0, 10, 350, 360}}},
      {"end below start is exchanged", 0, 0, 10, 270, 90, {{0, 0, 10, 90, 270}}},
      {"negative start", 0, 0, 10, -30, 30, {{0, 0, 10, 0, 30}, {0, 0, 10, 330, 360}}},
      {"zero sweep", 0, 0, 10, 30, 30.0004f, {}},
      {"box outside", 300, 0, 10, 0, 360, {}},
      {"touching the view's left edge from outside", -220, 0, 20, 0, 360, {}},
      {"encloses the view", 0, 0, 1000, 0, 360, {}},
  };
  for (const auto& c : kCases) {
    Plot();
    DrawArc(p, c.cx, c.cy, c.r, c.start, c.end, 0xFFFFFF);
    EXPECT_EQ(Arcs(), c.out) << c.what;
  }
}

// An arc sweeping more than two turns comes only from a damaged element and
// draws nothing; angles turns away from the usual range are brought back.
// Either way the splitting into pieces ends.
TEST_F(DrawPrimitives, ArcsFarOutsideTheUsualAnglesEnd) {
  const struct {
    float start, end;
    std::vector<PlotArcCall> inside;  // as plotted for the circle around the origin
  } kCases[] = {
      {1e10f, 2e10f, {}},
      {10, 1e10f, {}},
      {0, INFINITY, {}},
      {NAN, 90, {}},
      {1e30f, 1e30f + 1e25f, {}},
      {800, 810, {{0, 0, 10, 80, 90}}},
      {1160, 1170, {{0, 0, 10, 80, 90}}},
      {-620, -610, {{0, 0, 10, 100, 110}}},
  };
  for (const auto& c : kCases) {
    Plot();
    DrawArc(p, 0, 0, 10, c.start, c.end, 0xFFFFFF);
    EXPECT_EQ(Arcs(), c.inside) << c.start << " " << c.end;
    Plot();
    DrawArc(p, 195, 0, 10, c.start, c.end, 0xFFFFFF);  // crossing the view's right edge
    EXPECT_EQ(Arcs().size(), c.inside.empty() ? 0u : 1u) << c.start << " " << c.end;
  }
}

TEST_F(DrawPrimitives, CirclesCrossingAnEdgeKeepTheirVisibleSide) {
  auto near = [](const PlotArcCall& a, float s, float e) {
    return std::fabs(a.start - s) < 0.01f && std::fabs(a.end - e) < 0.01f;
  };
  // Rightmost point outside: one piece from the upper crossing round to the lower.
  Plot();
  DrawArc(p, 190, 0, 20, 0, 360, 0xFFFFFF);
  auto arcs = Arcs();
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_TRUE(near(arcs[0], 60, 300)) << arcs[0].start << " " << arcs[0].end;
  // Rightmost point inside, left edge crossed: 0 to the first crossing and the second to 360.
  Plot();
  DrawArc(p, -190, 0, 20, 0, 360, 0xFFFFFF);
  arcs = Arcs();
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_TRUE(near(arcs[0], 0, 120)) << arcs[0].end;
  EXPECT_TRUE(near(arcs[1], 240, 360)) << arcs[1].start;
  // The top edge crossed 10 above the centre: 0 to 30 and 150 to 360.
  Plot();
  DrawArc(p, 0, 140, 20, 0, 360, 0xFFFFFF);
  arcs = Arcs();
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_TRUE(near(arcs[0], 0, 30)) << arcs[0].end;
  EXPECT_TRUE(near(arcs[1], 150, 360)) << arcs[1].start;
}

TEST_F(DrawPrimitives, SmallestRadiusDiffersOnScreenAndInThePlot) {
  DrawArc(p, 0, 0, 0.3f, 0, 360, 0xFFFFFF);  // below one pixel
  EXPECT_EQ(Lit(), 0);
  Plot();
  DrawArc(p, 0, 0, 0.3f, 0, 360, 0xFFFFFF);  // 0.3 mm
  DrawArc(p, 0, 0, 0.1f, 0, 360, 0xFFFFFF);  // 0.1 mm
  EXPECT_EQ(Arcs(), (std::vector<PlotArcCall>{{0, 0, 0.3f, 0, 360}}));
}

TEST_F(DrawPrimitives, NearlyStraightArcIsItsChord) {
  Plot();
  DrawArc(p, 0, -7000, 7010, 80, 100, 0xFFFFFF);  // 7010 > 16 view widths
  EXPECT_TRUE(Arcs().empty());
  EXPECT_FALSE(Segments().empty());
}

// Markers in pixels of 0.5 units, as plotted.
TEST_F(DrawPrimitives, MarkerStyles) {
  using S = std::vector<PlotSegmentCall>;
  using A = std::vector<PlotArcCall>;
  const struct {
    int16_t style;
    int16_t printerPass;
    S lines;
    A circles;
  } kCases[] = {
      {0, 0, S{{7.5f, 10, 12.5f, 10}, {10, 7.5f, 10, 12.5f}}, A{}},
      {0, 1, S{{9.375f, 10, 10.625f, 10}, {10, 9.375f, 10, 10.625f}}, A{}},
      {1, 0, S{{9.5f, 9.5f, 11, 11}, {9.5f, 10.5f, 11, 9}}, A{}},
      {2, 0, S{{9, 11, 11, 11}, {11, 11, 11, 9}, {11, 9, 9, 9}, {9, 9, 9, 11}}, A{}},
      {3, 0, S{}, A{{10, 10, 1.5f, 0, 360}}},
      {4, 0, S{{8, 12, 12, 12}, {12, 12, 12, 8}, {12, 8, 8, 8}, {8, 8, 8, 12}}, A{}},
      {-1, 0, S{}, A{{10, 10, 1, 0, 360}}},
      {7, 0, S{}, A{{10, 10, 1, 0, 360}}},
  };
  for (const auto& c : kCases) {
    Plot();
    p.drawing.output.TrueSizeOutput = c.printerPass;
    DrawPointMarker(p, c.style, 10, 10, 0xFFFFFF);
    EXPECT_EQ(Segments(), c.lines) << c.style;
    EXPECT_EQ(Arcs(), c.circles) << c.style;
  }
  Plot();
  DrawPointMarker(p, 0, 200.5f, 0, 0xFFFFFF);  // outside the view
  EXPECT_TRUE(plot.Calls.empty());
}

TEST_F(DrawPrimitives, ScreenSegmentsContinueWithoutMovingThePen) {
  // (0, 0) is pixel (400, 300); one pixel is 0.5 units.
  const int32_t pen = canvas.CreatePen(platform::kStyleSolid, 1, 0xFFFFFF);
  canvas.SelectObject(pen);
  tamsu::store::DrawScreenSegment(p, 0, 0, 5, 0);
  EXPECT_EQ(p.drawing.ScreenPenValid, 1);
  tamsu::store::DrawScreenSegment(p, 5, 0, 5, 5);
  EXPECT_EQ(p.drawing.LastScreenPenX, 410);
  EXPECT_EQ(p.drawing.LastScreenPenY, 290);
  EXPECT_NE(canvas.PixelColour(400, 300), 0);
  EXPECT_NE(canvas.PixelColour(410, 300), 0);
  EXPECT_EQ(canvas.PixelColour(410, 290), 0);  // the end pixel is left out
  EXPECT_EQ(Lit(), 20);
  // A stroke starting elsewhere in the same pixel column moves to its start.
  canvas.Cls();
  tamsu::store::DrawScreenSegment(p, 20, 0, 25, 0);  // ends at pixel (450, 300)
  tamsu::store::DrawScreenSegment(p, 25, 10, 30, 10);
  EXPECT_EQ(canvas.PixelColour(450, 290), 0) << "nothing drawn up the column";
  EXPECT_EQ(Lit(), 20);
  // A stroke within one pixel draws nothing but moves the cache.
  p.drawing.ScreenPenValid = 0;
  tamsu::store::DrawScreenSegment(p, 50, 50, 50.1f, 50.1f);
  EXPECT_EQ(p.drawing.ScreenPenValid, 0);
  EXPECT_EQ(Lit(), 20);
  // Clipped to the view first.
  tamsu::store::DrawClippedScreenLine(p, 190, -100, 300, -100);
  EXPECT_EQ(Lit(), 40);
}

TEST_F(DrawPrimitives, AfterAPenChangeTheStrokeMovesToItsStart) {
  canvas.SelectObject(canvas.CreatePen(platform::kStyleSolid, 1, 0xFFFFFF));
  tamsu::store::DrawScreenSegment(p, 0, 0, 5, 0);  // the pen is left at pixel (410, 300)
  canvas.MoveToEx(0, 0, nullptr);                 // someone else drew elsewhere
  p.drawing.ScreenPenValid = 0;                   // and selected a new pen
  tamsu::store::DrawScreenSegment(p, 5, 0, 10, 0);
  EXPECT_EQ(Lit(), 20);  // (400..419, 300), nothing from the corner
  EXPECT_EQ(canvas.PixelColour(1, 1), 0);
}

// An outline-font character on the drawing area keeps its one-pixel solid
// strokes whatever line style and width the last element left selected; on
// the plot stream its strokes go with the other lines.
TEST_F(DrawPrimitives, OutlineCharactersOnScreenIgnoreTheElementPen) {
  platform::LogFont font;
  platform::SetFaceName(font, "DejaVu Sans");
  auto draw = [&] {
    tamsu::store::DeviceGlyphs device(p);
    tamsu::geomutil::GlyphTarget target;
    target.out = &device;
    target.plotting = p.drawing.output.PlotState > 1;
    tamsu::geomutil::DrawOutlineGlyph(p, target, font, 'L', 0, 0, 1, 0, 100, 100, 0xFFFFFF);
  };
  draw();
  const int plain = Lit();
  ASSERT_GT(plain, 100);
  const struct {
    const char* what;
    int16_t style, width;
  } kPens[] = {{"dashed", platform::kStyleDash, 1}, {"three pixels wide", platform::kStyleSolid, 3}};
  for (const auto& c : kPens) {
    canvas.Cls();
    canvas.DrawStyle = c.style;
    canvas.DrawWidth = c.width;
    draw();
    EXPECT_EQ(Lit(), plain) << c.what;
  }
  canvas.Cls();
  Plot();
  draw();
  EXPECT_FALSE(Segments().empty());
  EXPECT_EQ(Lit(), 0);
}

TEST_F(DrawPrimitives, TempPointsShowAndEraseToTheBackground) {
  auto& t = p.drawing.TempPoints;
  t.Count = 3;
  const float xy[3][2] = {{0, 0}, {20, 10}, {-30, 40}};
  for (int i = 1; i <= 3; ++i) {
    t.X[i] = xy[i - 1][0];
    t.Y[i] = xy[i - 1][1];
    t.PenCode[i] = static_cast<int16_t>(i);
    t.Fixed[i] = i == 3;
    t.VertexNumber[i] = static_cast<int16_t>(10 + i);
  }
  // What is drawn: crosses on all, squares on corners (even codes), entry 1
  // also a circle, and circles on fixed points while no object is current.
  Plot();
  tamsu::store::DrawTempPoints(p, 1);
  EXPECT_EQ(Segments().size(), 2u * 2 + 4 * 1 + (2 + 4));  // crosses of 2 and 3, square of 2, entry 1
  EXPECT_EQ(Arcs().size(), 2u);                           // entry 1 and the fixed entry 3
  tamsu::geomutil::ToggleLastPointMarker(p, 0, 0, -1);    // the box it put back

  p.drawing.output.PlotState = 1;  // as in a redraw: the last-point box stays off
  const auto before = Raster();
  tamsu::store::DrawTempPoints(p, 1);
  EXPECT_GT(Lit(), 0);
  EXPECT_EQ(t.Count, 3);
  tamsu::store::DrawTempPoints(p, 0);
  tamsu::geomutil::ToggleLastPointMarker(p, 0, 0, -1);  // the box it put back
  EXPECT_EQ(Raster(), before);
  EXPECT_EQ(t.Count, 0);
  EXPECT_EQ(t.VertexNumber[2], 0);
  EXPECT_EQ(t.X[2], 20);  // coordinates are kept
  // Filled again, the list shows no point fixed that was fixed before the clearing.
  t.Count = 3;
  Plot();
  tamsu::store::DrawTempPoints(p, 1);
  EXPECT_EQ(Arcs().size(), 1u) << "entry 1 alone";
  tamsu::geomutil::ToggleLastPointMarker(p, 0, 0, -1);
  p.drawing.output.PlotState = 1;

  // Mode 0 empties the list also when nothing may be drawn.
  t.Count = 2;
  p.command.ReplayState[0] = 1;
  tamsu::store::DrawTempPoints(p, 0);
  EXPECT_EQ(t.Count, 0);
}

}  // namespace
}  // namespace storetest
