// The full redraw and the highlights: the drawing order on a recording
// printer (points, hatches under everything else, layer by layer), black in
// print mode 2, the grid only above four pixels and only on the drawing area,
// nothing during a replay, the second and drill plot passes, the buffer
// colour memory and the buffers redrawn in it, mold elements only with the
// points, the selection modes and the marked ranges, the plot frame of a
// nest; and a picture of the fixture drawing; the mold template's marks; the
// digitize view.

#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/store/tests/redraw_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "cad/store/chains.h"
#include "cad/store/redraw.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/ui_test_backend.h"

namespace storetest {
namespace {

using namespace tamsu::store;

constexpr int32_t kPointColour = 0x123456, kHatch = 0x000001, kDimension = 0x000002, kText = 0x000003;

struct Redraw : RedrawFixture {
  void SetUp() override {
    RedrawFixture::SetUp();
    p.drawing.devices.printer = printer.get();
    // The annotation drawers of the fixture: one stroke each, in a colour of its own.
    RegisterObjectDrawer(p, KindHatch, [](Program& q, int16_t h, int16_t c) { Stroke(q, h, c, kHatch); });
    RegisterObjectDrawer(p, KindDimension, [](Program& q, int16_t h, int16_t c) { Stroke(q, h, c, kDimension); });
    RegisterObjectDrawer(p, KindText, [](Program& q, int16_t h, int16_t c) { Stroke(q, h, c, kText); });
  }
  static void Stroke(Program& q, int16_t h, int16_t colour, int32_t rgb) {
    const int16_t v = q.store.ElemNext[ServiceElement(q.store, h, 4)];
    DrawLine(q, q.store.ElemX[v], q.store.ElemY[v], q.store.ElemX[v] + 10, q.store.ElemY[v],
             colour == 0 ? q.shell.layout.BackgroundColour : rgb);
  }

  int16_t Annotation(int16_t kind, float x, float y) {
    BeginObject(p, kind);
    const int16_t h = p.store.CurrentObject;
    Vertex(ElemTextAnchor, x, y, 0);
    return h;
  }
  // Layer 1: a point, a piece, a hatch, a dimension and a text; layer 2: a hatch.
  void BuildDrawing() {
    Point(ElemPoint, -150, 120, 0, kPointColour);
    Piece(-120, -80, 60, 60);
    Annotation(KindHatch, -100, -100);
    Annotation(KindDimension, -100, 100);
    Annotation(KindText, 100, 100);
    UseLayer(2);
    Annotation(KindHatch, 100, -100);
    Piece(100, -60, 180, 40, 0, 1, 8, std::array<float, 4>{170, -10, 110, -10});
    UseLayer(1);
    p.store.CurrentObject = 0;
  }
  void Print(int16_t mode) {
    p.drawing.output.PrintMode = mode;
    RedrawAll(p);
    p.drawing.output.PrintMode = 0;
  }
  std::vector<int32_t> PrintedColours() const {
    std::vector<int32_t> v;
    if (printer->Pages().empty()) return v;
    for (const auto& shape : printer->Pages().back().shapes)
      if (auto l = std::get_if<platform::PrintedLine>(&shape)) v.push_back(l->colour);
    return v;
  }
};

TEST_F(Redraw, OrderIsPointsThenHatchesThenEverythingElseLayerByLayer) {
  BuildDrawing();
  Print(kPrintColour);
  const std::map<int32_t, std::string> tags = {
      {kPointColour, "point"}, {kHatch, "hatch"}, {kDimension, "dimension"}, {kText, "text"}};
  std::vector<std::string> order;
  for (int32_t c : PrintedColours()) {
    const auto t = tags.find(c);
    const std::string tag = t == tags.end() ? "piece" : t->second;
    if (order.empty() || order.back() != tag) order.push_back(tag);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"point", "hatch", "piece", "dimension", "text", "hatch", "piece"}));
}

TEST_F(Redraw, BlackInPrintModeTwo) {
  BuildDrawing();
  Print(kPrintBlack);
  const std::vector<int32_t> colours = PrintedColours();
  ASSERT_GT(colours.size(), 20u);
  for (int32_t c : colours) EXPECT_EQ(c, 0);
}

TEST_F(Redraw, GridDotsOnlyAboveFourPixelsAndOnlyOnce) {
  p.viewScale.BaseUnitsPerPixel = 2.5f;
  tamsu::geomutil::SetDrawingScale(p);
  p.viewScale.SnapMode = 1;
  const struct {
    float step;
    bool dots;
  } kCases[] = {{10, false}, {10.5f, true}};  // 4 x 2.5 is not below 10
  for (const auto& c : kCases) {
    ClearDrawingArea(p);
    p.viewScale.GridStepX = p.viewScale.GridStepY = c.step;
    RedrawAll(p);
    tamsu::geomutil::ToggleLastPointMarker(p, 0, 0, -1);  // only the dots stay
    EXPECT_EQ(Lit() > 0, c.dots) << c.step;
    canvas.Cls();
    RedrawAll(p);  // no clearing in between: no second set of dots
    tamsu::geomutil::ToggleLastPointMarker(p, 0, 0, -1);
    EXPECT_EQ(Lit(), 0) << c.step;
    ClearDrawingArea(p);  // a clearing takes them off: the next redraw puts them back
    RedrawAll(p);
    tamsu::geomutil::ToggleLastPointMarker(p, 0, 0, -1);
    EXPECT_EQ(Lit() > 0, c.dots) << c.step << " after a clearing";
  }
  // Without a drawing picture (none made yet) the dots are skipped.
  platform::Canvas* const picture = p.drawing.devices.CadPict;
  p.drawing.devices.CadPict = nullptr;
  p.drawing.GridShown = 0;
  RedrawAll(p);
  p.drawing.devices.CadPict = picture;
  // A plot or print pass never receives them.
  ClearDrawingArea(p);
  Plot();
  Print(kPrintColour);
  RedrawAll(p);
  EXPECT_TRUE(plot.Calls.empty());
  EXPECT_TRUE(PrintedColours().empty());
}

TEST_F(Redraw, NothingWhileAJournalIsReplayed) {
  BuildDrawing();
  p.command.ReplayState[0] = 1;
  p.drawing.output.ViewProcessMode = 1;  // not even with "View Process"
  RedrawAll(p);
  EXPECT_EQ(Lit(), 0);
}

TEST_F(Redraw, CutPensGoToASecondPassAndNotchesToTheDrillPass) {
  const int16_t h = Piece(0, 0, 100, 80, 90, 1, 8);
  p.store.CurrentObject = 0;
  p.plot.PlotClassPens = {1, 10, 3, 4, 5, 6};  // the pattern pen cuts
  p.plot.PlotDraw1Cut1Flag = 1;
  (void)h;
  Plot();
  RedrawAll(p);
  EXPECT_EQ(p.plot.PlotPass, 0);
  // Pass 1 leaves the outline out; pass 2 plots it with pen 2 after the cut
  // line type; "LT;" ends it; pass 3 marks the drill notch at its base.
  size_t cut = 0, lt = 0;
  for (size_t i = 0; i < plot.Calls.size(); ++i) {
    if (auto t = std::get_if<platform::PlotLineTypeCall>(&plot.Calls[i]); t && t->mode == 1) cut = i;
    if (auto l = std::get_if<platform::PlotLineCall>(&plot.Calls[i]); l && l->line == "LT;") lt = i;
  }
  ASSERT_GT(cut, 0u);
  ASSERT_GT(lt, cut);
  EXPECT_EQ(Count(0, 0, 100, 0), 1);
  EXPECT_EQ(PenOf(0, 0, 100, 0), 2);
  EXPECT_EQ(PenOf(-10, -10, 110, -10), 3);
  EXPECT_EQ(Count(-10, -10, 110, -10), 1) << "the seam is plotted in the first pass only";
  const std::vector<PenSegment> all = PenSegments();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back().pen, 6);
  EXPECT_TRUE(Same(all.back().s, 100, 40, 100, 40));
}

TEST_F(Redraw, BufferColourMemory) {
  ChainBuffer& c = p.work.Chain;
  c.Count = 2;
  c.X[1] = -50, c.Y[1] = 0, c.X[2] = 50, c.Y[2] = 0;
  c.PenFlag[2] = 1;
  const struct {
    int16_t colour, resolved, memory;
    bool lit;
  } kSteps[] = {
      {-1, -1, 0, false},  // never drawn: -1 stays and draws nothing
      {3, 3, 3, true},     // yellow, remembered
      {-1, 3, 3, true},    // again in the colour last used
      {0, 0, 0, false},    // erased
      {0, -1, 0, false},   // nothing drawn, nothing to erase
  };
  for (const auto& s : kSteps) {
    int16_t colour = s.colour, none = 0, none2 = 0;
    DrawHighlightMarkers(p, c.Count, colour, 0, none, 0, none2);
    EXPECT_EQ(colour, s.resolved) << s.colour;
    EXPECT_EQ(p.redraw.BufferColourMemory[kMemChain], s.memory) << s.colour;
    EXPECT_EQ(Lit() > 0, s.lit) << s.colour;
  }
}

TEST_F(Redraw, SelectionModeTwoKeepsOnlyObjects) {
  const int16_t a = Point(ElemPoint, -50, 0, 0, kPointColour), b = Point(ElemPoint, 50, 0, 0, kPointColour);
  const int16_t h = Piece(-100, -80, 100, 80);
  tamsu::workspace::WorkspaceSelection& w = p.workspace.Selection;
  w.SelCount = 3;
  w.SelNode[1] = a, w.SelOwner[1] = 0;
  w.SelNode[2] = b, w.SelOwner[2] = 0;
  w.SelNode[3] = 0, w.SelOwner[3] = h, w.SelTag[3] = 2;
  Plot();
  p.plot.PlotRelativePenFlag = 0;
  DrawSelectedElements(p, 2);
  ASSERT_EQ(w.SelCount, 1);
  EXPECT_EQ(w.SelOwner[1], h);
  EXPECT_EQ(PenOf(-100, -80, 100, -80), 0xFF0000) << "its first segment in blue";
  EXPECT_EQ(PenOf(100, -80, 100, 80), 0x0000FF) << "the piece in red";
  EXPECT_EQ(PenOf(-52.5f, 0, -47.5f, 0), kPointColour) << "the points in their own colour";
}

// Mode 3 shows the selected vertices in their own colours, as mode 0 does,
// and keeps only what is no vertex.
TEST_F(Redraw, SelectionModeThreeShowsVerticesInTheirOwnColours) {
  const int16_t h = Piece(-100, -80, 100, 80);
  const int16_t v1 = p.store.ElemNext[ServiceElement(p.store, h, 4)], v2 = p.store.ElemNext[v1];
  tamsu::workspace::WorkspaceSelection& w = p.workspace.Selection;
  const auto select = [&] {
    w.SelCount = 2;
    w.SelNode[1] = v1, w.SelOwner[1] = h;
    w.SelNode[2] = v2, w.SelOwner[2] = h;
  };
  const auto lastPen = [&] {  // of the run's first segment as drawn last
    int32_t pen = -1;
    for (const PenSegment& s : PenSegments())
      if (Same(s.s, -100, -80, 100, -80)) pen = s.pen;
    return pen;
  };
  Plot();
  p.plot.PlotRelativePenFlag = 0;
  select();
  DrawSelectedElements(p, 0);
  const int32_t own = lastPen();
  ASSERT_NE(own, -1);
  select();
  DrawSelectedElements(p, 1);  // red between
  ASSERT_NE(lastPen(), own);
  select();
  DrawSelectedElements(p, 3);
  EXPECT_EQ(lastPen(), own);
  EXPECT_EQ(w.SelCount, 0);
  EXPECT_EQ(Count(100, -80, 100, 80), 0) << "the run ends at its last vertex";
}

TEST_F(Redraw, SelectionModeFiveRecoloursByKindThenEmpties) {
  p.shell.layout.GeometryColour = 0x10, p.shell.layout.PatternColour = 0x20, p.shell.layout.DimensionColour = 0x30,
  p.shell.layout.TextColour = 0x40, p.shell.layout.HatchColour = 0x50;
  const int16_t pt = Point(ElemPoint, 0, 0, 0, kPointColour);
  const int16_t h = Piece(-100, -80, 100, 80);
  const int16_t notchBase = p.store.ElemPrev[ObjectEnd(p.store, h)];
  tamsu::workspace::WorkspaceSelection& w = p.workspace.Selection;
  const int16_t dimension = Annotation(KindDimension, 0, 50), hatch = Annotation(KindHatch, 0, -50);
  // A run of two outline segments and a symbol figure of pen code 8, picked as vertices.
  BeginObject(p, KindPattern);
  const int16_t o = p.store.CurrentObject;
  const int16_t r0 = Vertex(ElemOutlineVertex, -100, 120, 0), r1 = Vertex(ElemOutlineVertex, 0, 120, 1),
                r2 = Vertex(ElemOutlineVertex, 100, 120, 1);
  const int16_t f0 = Vertex(ElemSymbolVertex, 0, 130, 0), f1 = Vertex(ElemSymbolVertex, 10, 130, 1),
                f2 = Vertex(ElemSymbolVertex, 20, 130, 8);
  w.SelCount = 7;
  w.SelNode[1] = pt, w.SelOwner[1] = 0;
  w.SelNode[2] = 0, w.SelOwner[2] = h, w.SelTag[2] = 2;
  w.SelNode[3] = 0, w.SelOwner[3] = dimension, w.SelTag[3] = 2;
  w.SelNode[4] = 0, w.SelOwner[4] = hatch, w.SelTag[4] = 2;
  w.SelNode[5] = r0, w.SelOwner[5] = o;
  w.SelNode[6] = r2, w.SelOwner[6] = o;
  w.SelNode[7] = f0, w.SelOwner[7] = o;
  p.work.Chain.Count = 3;
  p.command.ReplayState[0] = 1;  // recoloured even while nothing can be drawn
  DrawSelectedElements(p, 5);
  auto colour = [&](int16_t e) { return p.store.ElemAttr[e] / 10; };
  const int16_t s4 = ServiceElement(p.store, h, 4);
  EXPECT_EQ(colour(pt), 0x10);
  EXPECT_EQ(colour(p.store.ElemNext[s4]), 0x20) << "outline";
  EXPECT_EQ(colour(SectionEnd(p.store, h, 2)), 0x30) << "seam inside a selected object";
  EXPECT_EQ(colour(notchBase), 0x40) << "notch";
  // A dimension keeps its colour in service elements 2 to 4, a hatch in 2.
  for (int16_t k = 2; k <= 4; ++k) EXPECT_EQ(colour(ServiceElement(p.store, dimension, k)), 0x30) << "dimension " << k;
  EXPECT_EQ(colour(ServiceElement(p.store, hatch, 2)), 0x50) << "hatch";
  EXPECT_EQ(colour(r1), 0x20) << "a picked run, every segment";
  EXPECT_EQ(colour(r2), 0x20) << "a picked run, every segment";
  EXPECT_EQ(colour(f1), 0x10) << "a picked symbol of pen code 8, its first element";
  EXPECT_EQ(colour(f2), 0xFFFFFF) << "a picked symbol: only its first element";
  EXPECT_EQ(w.SelCount, 0);
  EXPECT_EQ(p.work.Chain.Count, 0);
}

TEST_F(Redraw, MoldWindowDrawsEveryEntryAsARunInRedAndKeepsIt) {
  const int16_t a = Point(ElemMoldVertex, -50, 0, 0, kPointColour);
  Point(ElemMoldVertex, 0, 0, 1, kPointColour);
  const int16_t c = Point(ElemMoldVertex, 50, 0, 1, kPointColour);
  p.shell.MoldWindowOpen = 1;
  tamsu::workspace::WorkspaceSelection& w = p.workspace.Selection;
  w.SelCount = 1;
  w.SelNode[1] = a, w.SelOwner[1] = 0, w.SelTag[1] = c;
  p.drawing.output.PlotState = 1;
  DrawSelectedElements(p, 0);
  EXPECT_EQ(w.SelCount, 1) << "kept";
  const std::vector<uint32_t> r = Raster();
  const auto red = std::count(r.begin(), r.end(), platform::RasterWord(0x0000FF));
  EXPECT_GT(red, 190) << "two 50-unit lines at two pixels a unit";
  EXPECT_EQ(std::count(r.begin(), r.end(), platform::RasterWord(kPointColour)), 0);
}

TEST_F(Redraw, TemplateMarksAreErasedByTheNextCall) {
  // A mold line of three vertices closing on its start; the middle one has value 2.
  Point(ElemMoldVertex, -50, -50, 0, kPointColour);
  Point(ElemMoldVertex, 50, -50, 2, kPointColour);
  Point(ElemMoldVertex, -50, -50, 1, kPointColour);
  constexpr int32_t kPlain = 0x00ABCD;
  Point(ElemPoint, 100, 100, 0, kPlain);  // no mold element: the template leaves it alone
  p.drawing.output.PlotState = 1;
  auto count = [&](int32_t rgb) {
    const std::vector<uint32_t> r = Raster();
    return std::count(r.begin(), r.end(), platform::RasterWord(rgb));
  };
  const int32_t red = 0x0000FF, green = 0x00FF00;
  DrawTemplate(p, 2);
  EXPECT_EQ(count(kPlain), 0);
  EXPECT_GT(count(green), 0) << "value 2";
  EXPECT_GT(count(red), 0) << "the start and the closing vertex";
  EXPECT_GT(count(kPointColour), 0);
  DrawTemplate(p, 1);
  EXPECT_EQ(count(green), 0);
  EXPECT_EQ(count(red), 0);
  EXPECT_GT(count(kPointColour), 0);
  DrawTemplate(p, -1);
  EXPECT_EQ(count(kPointColour), 0);
}

TEST_F(Redraw, DigitizeViewShowsAxesAndDigitizedPiecesOnly) {
  const int16_t piece = Piece(-100, -80, 100, 80);
  p.store.ElemType[piece] = KindDigitizedPiece;
  Piece(120, -80, 180, 80);  // an ordinary piece is not part of this view
  Point(ElemPoint, -150, 100, 0, kPointColour);
  UseLayer(2);
  Point(ElemPoint, 150, 100, 0, kPointColour);  // not on the current layer
  UseLayer(1);
  p.store.CurrentObject = 0;
  // The digitizer's arrangement window is on the screen.
  platform::ui::Register(t.ui, "ArrDigi", [](platform::ui::Form&) {});
  platform::ui::Show(t.ui, platform::ui::Load(t.ui, "ArrDigi"));
  p.digitizer.SeeAllDigitizedPieces = 1;
  Plot();
  p.plot.PlotRelativePenFlag = 0;
  RedrawAll(p);
  int axes = 0;
  for (const PenSegment& s : PenSegments())
    axes += (s.s.y1 == 0 && s.s.y2 == 0 && std::fabs(s.s.x1 - s.s.x2) == 400) ||
            (s.s.x1 == 0 && s.s.x2 == 0 && std::fabs(s.s.y1 - s.s.y2) == 300);
  EXPECT_EQ(axes, 2) << "both axes across the view";
  EXPECT_EQ(Count(100, 80, -100, 80), 1) << "the digitized piece";
  EXPECT_EQ(Count(180, 80, 120, 80), 0) << "not the other piece";
  EXPECT_EQ(PenOf(-152.5f, 100, -147.5f, 100), kPointColour) << "a point of the current layer";
  EXPECT_EQ(Count(147.5f, 100, 152.5f, 100), 0) << "not a point of another layer";
  EXPECT_EQ(p.drawing.output.PlotState, 2);
  // The current piece's grade points, each a plus sign.
  p.digitizer.DigiGradePointList = {{-50, 20, 1}, {50, -20, 2}};
  p.store.CurrentObject = piece;
  Plot();
  RedrawAll(p);
  EXPECT_EQ(Count(-50, 17.5f, -50, 22.5f), 1) << "grade point 1";
  EXPECT_EQ(Count(50, -22.5f, 50, -17.5f), 1) << "grade point 2";
}

// A redraw shows every work buffer again in the colour it was last drawn in;
// a generated point of the aux buffer (point mark 0) still has its line.
TEST_F(Redraw, ARedrawShowsEveryWorkBufferInItsLastColour) {
  auto line = [](auto& b, float y) {  // from x -100 to 100 at height y
    b.Count = 2;
    b.X[1] = -100, b.Y[1] = y, b.X[2] = 100, b.Y[2] = y;
  };
  ChainBuffer& chain = p.work.Chain;
  line(chain, 100);
  chain.PenFlag[2] = 1;
  line(p.work.Aux, 50);
  line(p.outline, 0);
  p.outline.Pen[2] = 1;
  line(p.redraw.PolylineBufferA, -50);
  p.redraw.PolylineBufferA.Pen[2] = 1;
  line(p.redraw.PolylineBufferB, -100);
  p.redraw.PolylineBufferB.Pen[2] = 1;
  int16_t c = 2, o = 3, a = 4, pa = 5, pb = 6;
  DrawHighlightMarkers(p, 2, c, 2, o, 2, a);
  DrawBufferChain(p, 2, pa, 2, pb);
  ClearDrawingArea(p);
  RedrawAll(p);
  const std::vector<uint32_t> r = Raster();
  const struct {
    const char* buffer;
    int32_t rgb;
  } kBuffers[] = {{"chain", 0x0000FF}, {"outline", 0x00FFFF}, {"aux", 0x00FF00}, {"polyline A", 0xFFFF00},
                  {"polyline B", 0xFF0000}};
  for (const auto& b : kBuffers)
    EXPECT_GT(std::count(r.begin(), r.end(), platform::RasterWord(b.rgb)), 300) << b.buffer;
}

// Mold vertices are points: with the points hidden a redraw leaves them out,
// whether the mold window is open or not.
TEST_F(Redraw, MoldElementsAreHiddenWithThePoints) {
  Point(ElemMoldVertex, -50, 0, 0, kPointColour);
  Point(ElemMoldVertex, 50, 0, 1, kPointColour);
  const struct {
    int16_t points, moldWindow;
    bool shown;
  } kCases[] = {{1, 0, true}, {1, 1, true}, {0, 0, false}, {0, 1, false}};
  for (const auto& c : kCases) {
    p.shell.layout.switches.ShowLines = c.points;
    p.shell.MoldWindowOpen = c.moldWindow;
    ClearDrawingArea(p);
    RedrawAll(p);
    const std::vector<uint32_t> r = Raster();
    EXPECT_EQ(std::count(r.begin(), r.end(), platform::RasterWord(kPointColour)) > 0, c.shown)
        << "points " << c.points << ", mold window " << c.moldWindow;
  }
}

// The plot frame in blue and, with a drawing size, the drawing's rectangle
// from the frame's first corner.
TEST_F(Redraw, ANestShowsThePlotFrameAndTheDrawingSize) {
  p.plot.PlotNest.Count = 1;  // an entry without a pattern plots nothing
  p.plot.PlotFrameCorners = {-100, -50, 0, 50};
  p.plot.PlotDrawingSize = {3000, 1000};
  p.plot.PlotDrawingSizeUnits = {150, 50};  // to (50, 50)
  ClearDrawingArea(p);
  RedrawAll(p);
  const std::vector<uint32_t> r = Raster();
  auto blueAcross = [&](float x, float y) {  // a pixel or its neighbour at (x, y)
    const int px = static_cast<int>((x + 200) * 2), py = static_cast<int>((150 - y) * 2);
    for (int dx = -1; dx <= 1; ++dx)
      if (r[static_cast<size_t>(py * 800 + px + dx)] == platform::RasterWord(0xFF0000)) return true;
    return false;
  };
  EXPECT_TRUE(blueAcross(-100, 0)) << "both left sides";
  EXPECT_TRUE(blueAcross(0, 0)) << "the frame's right side";
  EXPECT_TRUE(blueAcross(50, 0)) << "the drawing's right side";
  EXPECT_FALSE(blueAcross(-50, 0)) << "no side in between";
}

TEST_F(Redraw, MarkedRangesAreForgottenAfterTheirOwnColours) {
  BeginObject(p, KindPattern);
  int16_t v[4];
  for (int i = 0; i < 4; ++i) v[i] = Vertex(ElemOutlineVertex, -100.f + 50 * i, 0, i ? 1 : 0, kPointColour);
  p.redraw.MarkedRanges = {v[0], v[2], v[2], v[2]};  // range 2 is empty
  Plot();
  p.plot.PlotRelativePenFlag = 0;
  DrawMarkedRanges(p, 2);
  EXPECT_EQ(PenOf(-100, 0, -50, 0), 0x0000FF);
  EXPECT_EQ(PenOf(-50, 0, 0, 0), 0x0000FF);
  EXPECT_EQ(PenOf(0, 0, 50, 0), -1);
  EXPECT_NE(p.redraw.MarkedRanges[0], 0);
  DrawMarkedRanges(p, 0);
  EXPECT_EQ(PenSegments().back().pen, kPointColour);
  EXPECT_EQ(p.redraw.MarkedRanges, (std::array<int16_t, 4>{}));
}

TEST_F(Redraw, PictureOfTheFixtureDrawing) {
  BuildDrawing();
  Labels(p.layers.LayerObjectFirst[1], "FRONT", "SHELL");
  S(p.layers.LayerObjectFirst[1], 3).ElemValue = 2;
  p.viewScale.SnapMode = 1;
  p.viewScale.GridStepX = p.viewScale.GridStepY = 20;
  p.shell.layout.BackgroundColour = 0;
  ClearDrawingArea(p);
  RedrawAll(p);
  EXPECT_GT(Lit(), 2000);
  std::string error;
  ASSERT_TRUE(platform::SavePng(canvas, drive / "redraw.png", &error)) << error;
  // Set PROTAMSU_REDRAW_PNG to keep a copy to look at.
  if (const char* keep = std::getenv("PROTAMSU_REDRAW_PNG")) {
    ASSERT_TRUE(platform::SavePng(canvas, keep, &error)) << error;
  }
}

}  // namespace
}  // namespace storetest
