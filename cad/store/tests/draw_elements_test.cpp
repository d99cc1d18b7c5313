// Element drawing on the raster and on the plot stream: a small drawing
// against a reference image drawn from its known geometry, XOR and erasing,
// the plot passes by pen class, notch ticks, piece line modes, hatching.

#include "cad/store/tests/draw_fixture.h"

#include "cad/command/stepops/step_ops.h"
#include "cad/drafting/drafting.h"
#include "cad/store/chains.h"
#include "cad/geomutil/text_store.h"
#include "cad/geomutil/view_scale.h"

#include <gmock/gmock.h>

#include <cmath>
#include <optional>
#include <tuple>

namespace storetest {
namespace {

using platform::PlotSegmentCall;
using namespace tamsu::store;

constexpr int32_t kWhite = 0xFFFFFF, kGreen = 0x00FF00, kCyan = 0xFFFF00, kRed = 0x0000FF;

struct DrawElements : DrawFixture {
  std::vector<int16_t> drawing;  // every element of the fixture, in ring order

  void SetUp() override {
    DrawFixture::SetUp();
    p.drawing.output.PlotState = 1;  // as the redraw draws: the last-point box stays off
  }

  // Points, an infinite line, a circle, a closed outline, a run leaving the
  // view, and an arc.
  void BuildDrawing() {
    drawing.push_back(Point(ElemPoint, -100, 100, 0, kWhite));
    drawing.push_back(Point(ElemCircle, 50, 50, 30, kGreen));
    drawing.push_back(Point(ElemInfiniteLine, 0, 1, -120, kCyan));  // y = -120
    BeginObject(p, KindPiece);
    const float square[5][2] = {{-150, -100}, {-50, -100}, {-50, -20}, {-150, -20}, {-150, -100}};
    for (int i = 0; i < 5; ++i) drawing.push_back(Vertex(ElemOutlineVertex, square[i][0], square[i][1], i ? 1 : 0));
    drawing.push_back(Vertex(ElemOutlineVertex, 150, 100, 0, kRed));
    drawing.push_back(Vertex(ElemOutlineVertex, 250, 130, 1, kRed));
    drawing.push_back(Vertex(ElemArcVertex, 100, -60, 40, kCyan));  // centre and radius
    drawing.push_back(Vertex(ElemArcVertex, 0, 90, -1, kCyan));     // its angles
  }
  void DrawAll() {
    for (int16_t e : drawing) DrawElement(p, e, p.store.ElemAttr[e] / 10);
  }
};

TEST_F(DrawElements, DrawingMatchesItsReferenceImage) {
  BuildDrawing();
  DrawAll();

  // The same geometry drawn straight onto a canvas of the same scale.
  platform::Canvas ref(800, 600);
  ref.BackColor = 0;
  ref.Cls();
  ref.Scale(canvas.ScaleLeft, canvas.ScaleTop, canvas.ScaleLeft + canvas.ScaleWidth, canvas.ScaleTop + canvas.ScaleHeight);
  ref.Line(-102.5, 100, -97.5, 100, kWhite);  // plus of 5 pixels each way
  ref.Line(-100, 97.5, -100, 102.5, kWhite);
  ref.Circle(50, 50, 30, kGreen);
  ref.Line(-200, -120, 200, -120, kCyan);
  ref.Line(-150, -100, -50, -100, kWhite);
  ref.Line(-50, -100, -50, -20, kWhite);
  ref.Line(-50, -20, -150, -20, kWhite);
  ref.Line(-150, -20, -150, -100, kWhite);
  ref.Line(150, 100, 200, 115, kRed);  // cut at the right edge
  ref.Circle(100, -60, 40, kCyan, 0, 90 * 0.017453292519943278);
  const std::vector<uint32_t> want(ref.Pixels(), ref.Pixels() + 800 * 600);
  EXPECT_GT(Lit(), 1000);
  EXPECT_EQ(Raster(), want);

  // Saved and read back unchanged.
  std::string error;
  ASSERT_TRUE(platform::SavePng(canvas, drive / "drawing.png", &error)) << error;
  platform::RasterImage back;
  ASSERT_TRUE(platform::LoadPng(drive / "drawing.png", &back, &error)) << error;
  EXPECT_EQ(back.pixels, Raster());
}

TEST_F(DrawElements, XorTwiceLeavesTheRasterAsItWas) {
  BuildDrawing();
  const auto before = Raster();
  canvas.DrawMode = platform::kDrawModeXor;
  DrawAll();
  EXPECT_NE(Raster(), before);
  DrawAll();
  EXPECT_EQ(Raster(), before);
}

TEST_F(DrawElements, DrawingInTheBackgroundErases) {
  BuildDrawing();
  int drawn = 0;
  for (int16_t e : drawing) {
    DrawElement(p, e, p.store.ElemAttr[e] / 10);
    drawn += Lit() > 0;
    DrawElement(p, e, p.shell.layout.BackgroundColour);
    EXPECT_EQ(Lit(), 0) << p.store.ElemType[e];
  }
  EXPECT_EQ(drawn, 9);  // all but the two pen-up vertices and the first of the arc pair
}

TEST_F(DrawElements, OutsideARedrawTheLastPointBoxIsPutBack) {
  p.drawing.output.PlotState = 0;
  const int16_t e = Point(ElemPoint, 10, 10, 0);
  DrawElement(p, e, kWhite);
  EXPECT_EQ(p.viewScale.LastPointShown, -1);
  tamsu::geomutil::ToggleLastPointMarker(p, 0, 0, -1);
  DrawElement(p, e, 0);
  tamsu::geomutil::ToggleLastPointMarker(p, 0, 0, -1);
  EXPECT_EQ(Lit(), 0);
}

// A regrade draws every element of every size with the box held off the
// screen: the picture and the box end as drawing each element with the box
// taken off and put back leaves them, the box moved on the way included.
TEST_F(DrawElements, UnderTheLastPointBoxHoldTheDrawingEndsTheSame) {
  p.drawing.output.PlotState = 0;
  BuildDrawing();
  auto draw = [&](bool held, bool shownBefore) {
    canvas.Cls();
    p.viewScale.LastPointShown = 0;
    p.viewScale.LastPointX = p.viewScale.LastPointY = 0;
    if (shownBefore) tamsu::geomutil::ToggleLastPointMarker(p, 20, 20, 1);
    std::optional<tamsu::geomutil::LastPointMarkerHold> hold;
    if (held) hold.emplace(p);
    for (size_t k = 0; k < drawing.size(); ++k) {
      DrawElement(p, drawing[k], p.store.ElemAttr[drawing[k]] / 10);
      if (k == 2) tamsu::geomutil::ToggleLastPointMarker(p, -40, 30, 1);
      if (k == 4) tamsu::geomutil::ToggleLastPointMarker(p, 0, 0, -1);
    }
    if (!shownBefore) tamsu::geomutil::ToggleLastPointMarker(p, 0, 0, -1);
    hold.reset();
    return std::make_tuple(Raster(), p.viewScale.LastPointShown, p.viewScale.LastPointX, p.viewScale.LastPointY);
  };
  for (const bool shown : {true, false}) {
    const auto live = draw(false, shown);
    EXPECT_EQ(draw(true, shown), live) << shown;
    EXPECT_EQ(std::get<1>(live) != 0, shown);
  }
}

TEST_F(DrawElements, LineTypeDigitSetsStyleOrWidthForOneElement) {
  const int16_t e = Point(ElemCircle, 0, 0, 20);
  const struct {
    int16_t digit, style, width;
  } kCases[] = {{0, 0, 1}, {3, 3, 1}, {5, 0, 2}, {9, 0, 6}, {-3, 0, 1}};
  for (const auto& c : kCases) {
    p.store.ElemAttr[e] = c.digit < 0 ? c.digit : kWhite * 10 + c.digit;
    int32_t colour = kWhite;
    SelectElementPen(p, e, colour);
    EXPECT_EQ(canvas.DrawStyle, c.style) << c.digit;
    EXPECT_EQ(canvas.DrawWidth, c.width) << c.digit;
    DrawElement(p, e, kWhite);  // the end steps put the pen back
    EXPECT_EQ(canvas.DrawStyle, 0);
    EXPECT_EQ(canvas.DrawWidth, 1);
  }
}

// Relative pens by element class; a pen above 8 waits for the second pass.
TEST_F(DrawElements, PlotPassesFollowThePenTable) {
  BuildDrawing();
  auto& pens = p.plot;
  pens.PlotClassPens = {1, 10, 3, 4, 5, 6};  // "Pat" is pen 10
  Plot();
  pens.PlotPass = 0;
  for (int i = 0; i < 8; ++i) DrawElement(p, drawing[static_cast<size_t>(i)], kWhite);  // points, line, outline
  EXPECT_EQ(pens.PlotPass, 1);
  EXPECT_EQ(Pens(), (std::vector<int32_t>{1, 1, 1}));  // the outline was skipped
  EXPECT_EQ(Segments().size(), 3u);  // the plus (2) and the infinite line
  EXPECT_EQ(Arcs().size(), 1u);

  plot.Calls.clear();
  pens.PlotPass = 2;
  for (int i = 0; i < 8; ++i) DrawElement(p, drawing[static_cast<size_t>(i)], kWhite);
  EXPECT_EQ(Pens(), (std::vector<int32_t>{2, 2, 2, 2, 2}));  // pen 10 as pen 2; the rest skipped
  EXPECT_EQ(Segments(), (std::vector<PlotSegmentCall>{
                            {-150, -100, -50, -100}, {-50, -100, -50, -20}, {-50, -20, -150, -20}, {-150, -20, -150, -100}}));
  EXPECT_TRUE(Arcs().empty());
}

TEST_F(DrawElements, PenClassOfEachElementType) {
  auto& pens = p.plot;
  pens.PlotClassPens = {1, 2, 3, 4, 5, 6};
  const int16_t e = Point(ElemPoint, 0, 0, 0);
  const struct {
    int16_t type;
    int32_t pen;
  } kCases[] = {{21, 1}, {22, 1}, {25, 1}, {65, 1}, {26, 6}, {27, 6}, {67, 6}, {31, 2}, {34, 2}, {41, 3},
                {49, 3}, {62, 3}, {51, 4}, {52, 4}, {64, 4}, {55, 5}, {63, 5}, {35, 1}, {66, 1}};
  Plot();
  for (const auto& c : kCases) {
    p.store.ElemType[e] = c.type;
    p.store.ElemValue[e] = 1;
    int32_t colour = 0x123456;
    SelectElementPen(p, e, colour);
    EXPECT_EQ(colour, c.pen) << c.type;
  }
  // Without relative pens the caller's colour is the pen.
  pens.PlotRelativePenFlag = 0;
  int32_t colour = 0x123456;
  SelectElementPen(p, e, colour);
  EXPECT_EQ(colour, 0x123456);
  EXPECT_EQ(Pens().back(), 0x123456);
}

TEST_F(DrawElements, NotchTickFollowsTheCornerAndTheAreaSign) {
  BeginObject(p, KindPiece);
  Vertex(ElemOutlineVertex, 0, 0, 0);
  const int16_t corner = Vertex(ElemOutlineVertex, 10, 0, 11);  // line and notch
  Vertex(ElemOutlineVertex, 10, 10, 1);
  Vertex(ElemOutlineVertex, 0, 10, 1);
  Vertex(ElemOutlineVertex, 0, 0, 1);
  p.seams.NotchLength = 5;
  const float c = 5 * std::cos(315 * 3.14159265358979f / 180), s = 5 * std::sin(315 * 3.14159265358979f / 180);
  const struct {
    float area;
    std::vector<PlotSegmentCall> want;
  } kCases[] = {
      {-100, {{0, 0, 10, 0}, {10, 0, 10 - c, -s}}},  // counter-clockwise: into the piece
      {100, {{0, 0, 10, 0}, {10, 0, 10 + c, s}}},
      {0, {{0, 0, 10, 0}, {10, 0, 10, 0}}},
  };
  for (const auto& k : kCases) {
    Plot();
    p.drawing.DrawnObjectArea = k.area;
    DrawElement(p, corner, kWhite);
    const auto got = Segments();
    ASSERT_EQ(got.size(), 2u) << k.area;
    EXPECT_EQ(got[0], k.want[0]);
    EXPECT_NEAR(got[1].x2, k.want[1].x2, 1e-4) << k.area;
    EXPECT_NEAR(got[1].y2, k.want[1].y2, 1e-4) << k.area;
  }
}

TEST_F(DrawElements, NotchAtTheOpenEndIsPerpendicularAndPenUpDrawsOnlyTheTick) {
  BeginObject(p, KindPiece);
  const int16_t start = Vertex(ElemOutlineVertex, 0, 0, 10);  // pen up, notch
  const int16_t end = Vertex(ElemOutlineVertex, 10, 0, 11);
  p.seams.NotchLength = 5;
  p.drawing.DrawnObjectArea = 1;
  Plot();
  DrawElement(p, end, kWhite);
  auto got = Segments();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NEAR(got[1].x2, 10, 1e-4);  // at 270 degrees, the last side's normal
  EXPECT_NEAR(got[1].y2, -5, 1e-4);
  Plot();
  DrawElement(p, start, kWhite);
  got = Segments();
  ASSERT_EQ(got.size(), 1u);  // no line leads to a pen-up vertex
  EXPECT_NEAR(got[0].x2, 0, 1e-4);  // 0 - 90 from the next vertex
  EXPECT_NEAR(got[0].y2, -5, 1e-4);
}

TEST_F(DrawElements, PieceLineModeChoosesOutlineOrSeam) {
  BeginObject(p, KindPiece);
  Vertex(ElemOutlineVertex, 0, 0, 0);
  const int16_t outline = Vertex(ElemOutlineVertex, 10, 0, 1);
  Vertex(ElemSeamVertex, 0, -5, 0);
  const int16_t seam = Vertex(ElemSeamVertex, 10, -5, 1);
  const struct {
    int16_t mode;
    size_t outlineLines, seamLines;
  } kCases[] = {{1, 1, 1}, {2, 1, 1}, {3, 0, 1}, {4, 1, 0}};
  for (const auto& c : kCases) {
    p.shell.layout.switches.PieceDisplayMode = c.mode;
    Plot();
    DrawElement(p, outline, kWhite);
    EXPECT_EQ(Segments().size(), c.outlineLines) << c.mode;
    Plot();
    DrawElement(p, seam, kWhite);
    EXPECT_EQ(Segments().size(), c.seamLines) << c.mode;
  }
}

TEST_F(DrawElements, VertexRowsByType) {
  BeginObject(p, KindPiece);
  const int16_t arc1 = Vertex(ElemArcVertex, 0, 0, 20);
  const int16_t arc2 = Vertex(ElemArcVertex, 0, 90, -1);
  Plot();
  DrawElement(p, arc1, kWhite);  // the first of the pair alone draws nothing
  DrawElement(p, arc2, kWhite);
  EXPECT_EQ(Arcs(), (std::vector<platform::PlotArcCall>{{0, 0, 20, 0, 90}}));
  p.store.ElemValue[arc1] = 0;  // radius 0: the pair is a straight line
  Plot();
  DrawElement(p, arc2, kWhite);
  EXPECT_EQ(Segments(), (std::vector<PlotSegmentCall>{{0, 0, 0, 90}}));

  // A pen-down vertex joins only a predecessor of its own type.
  const int16_t seam = Vertex(ElemSeamVertex, 50, 50, 1);
  Plot();
  DrawElement(p, seam, kWhite);
  EXPECT_TRUE(Segments().empty());

  // Easy segment vertices hidden: the segment alone, no vertex squares.
  p.pieces.ViewEasyVertices = 0;
  Point(ElemEasySegmentVertex, 0, 0, 0);
  const int16_t easy = Point(ElemEasySegmentVertex, 10, 0, 1);
  Plot();
  DrawElement(p, easy, kWhite);
  EXPECT_EQ(Segments(), (std::vector<PlotSegmentCall>{{0, 0, 10, 0}}));

  // While molds are output, only mold elements are drawn: the point draws
  // nothing, the mold text its record at the record's own placement.
  tamsu::geomutil::WriteTextRecord(p, 1, "A'`5'`0'`10'`20");
  const int16_t pt = Point(ElemPoint, 0, 0, 0);
  const int16_t moldText = Point(ElemMoldText, 0, 0, 1);
  p.plot.MoldPlotMode = 1;
  p.pieces.ViewAllControls = 1;
  Plot();
  DrawElement(p, pt, kWhite);
  EXPECT_TRUE(Segments().empty());
  DrawElement(p, moldText, kWhite);
  EXPECT_EQ(Arcs(), (std::vector<platform::PlotArcCall>{{10, 20, 1, 0, 360}}));
}

// What the registered figure drawers were handed.
std::vector<float> arrowsDrawn, hatchAngles;
std::vector<size_t> hatchSizes;
std::vector<float> hatchSpacings;

TEST_F(DrawElements, PieceTextLinesAndArrowHeads) {
  std::vector<float>& arrows = arrowsDrawn;
  arrows.clear();
  RegisterFigureDrawers(p, tamsu::drafting::HatchFigureLines,
                        [](tamsu::Program&, float, float, float x2, float, float size, int32_t) {
                          arrowsDrawn.push_back(x2);
                          arrowsDrawn.push_back(size);
                        });
  BeginObject(p, KindPiece);
  Vertex(ElemPieceTextVertex, 0, 0, -1);
  const int16_t plain = Vertex(ElemPieceTextVertex, 10, 0, -1);
  const int16_t arrow = Vertex(ElemPieceTextVertex, 20, 0, -2);
  Plot();
  DrawElement(p, plain, kWhite);
  DrawElement(p, arrow, kWhite);
  EXPECT_EQ(Segments().size(), 2u);
  EXPECT_EQ(arrows, (std::vector<float>{20, 5}));
  p.shell.layout.switches.ShowLabels = 0;
  Plot();
  DrawElement(p, arrow, kWhite);
  EXPECT_TRUE(Segments().empty());
}

// A symbol figure is hatched at -45 or +45 degrees to its closing side, or
// in two halves across each other.
TEST_F(DrawElements, SymbolFiguresAreHatchedByTheirCode) {
  std::vector<float>& angles = hatchAngles;
  std::vector<size_t>& sizes = hatchSizes;
  hatchSpacings.clear();
  RegisterFigureDrawers(
      p,
      [](tamsu::Program&, const HatchFigure& f, float angle, float spacing, int32_t) {
        hatchAngles.push_back(angle);
        hatchSizes.push_back(f.X.size());
        hatchSpacings.push_back(spacing);
      },
      tamsu::drafting::DrawArrowHead);
  BeginObject(p, KindPiece);
  Vertex(ElemSymbolVertex, 0, 0, 0);
  Vertex(ElemSymbolVertex, 10, 0, 1);
  Vertex(ElemSymbolVertex, 10, 10, 1);
  Vertex(ElemSymbolVertex, 0, 10, 1);
  const int16_t close = Vertex(ElemSymbolVertex, 0, 0, 2);
  const struct {
    float code;
    std::vector<float> angles;
  } kCases[] = {{2, {225}}, {3, {315}}, {4, {225, 315}}, {12, {270}}};  // the closing side runs at 270
  for (const auto& c : kCases) {
    angles.clear();
    sizes.clear();
    p.store.ElemValue[close] = c.code;
    DrawElement(p, close, kWhite);
    EXPECT_EQ(angles, c.angles) << c.code;
    for (size_t n : sizes) EXPECT_EQ(n, 5u);
    for (float spacing : hatchSpacings) EXPECT_EQ(spacing, 6);
  }
}

TEST_F(DrawElements, ClearingNotesTheClearedStateButNeverDuringAReplay) {
  BuildDrawing();
  DrawAll();
  p.command.ReplayState[0] = 1;
  ClearDrawingArea(p);
  EXPECT_GT(Lit(), 0);
  p.command.ReplayState[0] = 0;
  p.shell.PaletteActivating = 1;
  ClearDrawingArea(p);
  EXPECT_GT(Lit(), 0);
  p.shell.PaletteActivating = 0;
  ClearDrawingArea(p);
  EXPECT_EQ(Lit(), 0);
  EXPECT_EQ(p.store.ClearedLastPoint, p.layers.LayerPointLast[1]);
  EXPECT_NE(p.store.ClearedLastPoint, 0);
  EXPECT_EQ(p.store.ClearedObject, 0);  // the current object is a piece, not a pattern
}

// A rubber band wiped by the clearing is drawn again by its step operation;
// a curve being created is first put back and regenerated.
TEST_F(DrawElements, ClearingRunsTheStepOperationUnderARubberBand) {
  static int rerun;
  rerun = 0;
  // The dragged control point 2 of the curve being created.
  ChainBuffer& chain = p.work.Chain;
  chain.Count = 3;
  for (int i = 1; i <= 3; ++i) chain.X[i] = chain.OldX[i] = static_cast<float>(10 * i);
  p.command.input.StepElement[0] = 2;
  p.command.input.StepX[0] = 25;
  p.command.input.StepY[0] = 7;
  ASSERT_TRUE(tamsu::command::RegisterStepOperation(p, 121, [](tamsu::Program&, int16_t) { ++rerun; }));
  auto& r = p.command.record;
  r.StepCount = 1;
  r.CurrentStep = 1;
  r.StepOps[0] = 121;
  p.command.rubber.RubberBandShown = 1;
  ClearDrawingArea(p);
  EXPECT_EQ(p.command.rubber.RubberBandShown, 0);
  EXPECT_EQ(chain.X[2], 25);  // put back where it was dragged
  EXPECT_EQ(chain.Y[2], 7);
  EXPECT_EQ(chain.OldX[2], 25);  // and followed, not being fixed
  EXPECT_EQ(rerun, 1);
  ClearDrawingArea(p);  // no rubber band on the screen: nothing to draw again
  EXPECT_EQ(rerun, 1);
}

}  // namespace
}  // namespace storetest
