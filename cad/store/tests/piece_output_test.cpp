// Plot-nest output: an entry is turned about the centre of its piece and
// moved by its offset; a piece placed in the nest is drawn at its nest place
// only; sizes are loaded for an entry and the drawing is left in the base
// size, with the current piece found again although a pool restore gave its
// elements new ids; ClearPlotNest.

#include "cad/store/tests/redraw_fixture.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cad/geomutil/lookups.h"
#include "cad/store/piece_output.h"
#include "cad/store/draw_objects.h"
#include "cad/store/size_cache.h"

namespace storetest {
namespace {

using namespace tamsu::store;

struct PieceOutput : RedrawFixture {
  void SetUp() override {
    RedrawFixture::SetUp();
    UseLayer(7);
    p.plot.PlotClassPens = {1, 2, 3, 4, 5, 6};
    p.drawing.ViewWindow = {-1000, 1000, -1000, 1000};
  }
  void Nest(int16_t number, int16_t size, float dx, float dy, int16_t rotation) {
    tamsu::plot::PlotNestList& n = p.plot.PlotNest;
    n.Entries[static_cast<size_t>(n.Count++)] = {number, 7, size, dx, dy, rotation};
  }
  int16_t Number(int16_t h) const { return p.store.ElemNumber[h]; }
};

TEST_F(PieceOutput, EntryIsTurnedAboutItsCentreAndMoved) {
  const int16_t h = Piece(90, 40, 110, 60, 90, 1, 1, std::array<float, 4>{100, 58, 100, 42});  // centred at (100, 50)
  Plot();
  const struct {
    int16_t rotation;
    float x1, y1, x2, y2;  // where the outline side from (110, 40) to (110, 60) goes
  } kCases[] = {
      {0, 310, 40, 310, 60},
      {1, 310, 60, 290, 60},  // (110, 50) on it lands at (300, 60)
      {2, 290, 60, 290, 40},
      {3, 290, 40, 310, 40},
  };
  for (const auto& c : kCases) {
    plot.Calls.clear();
    PlotObject(p, Number(h), -1, 7, 0, 200, 0, c.rotation);
    EXPECT_EQ(PenOf(c.x1, c.y1, c.x2, c.y2), 2) << c.rotation;
  }
  // The grain line turns with the piece: a quarter turn lays it across,
  // from the other end (308, 50) to the arrow end (292, 50).
  plot.Calls.clear();
  PlotObject(p, Number(h), -1, 7, 0, 200, 0, 1);
  EXPECT_EQ(PenOf(308, 50, 292, 50), 1);
}

TEST_F(PieceOutput, DoubleGrainLineKeepsBothHeadsWhenTurned) {
  // Stored as -60 (300 degrees); a quarter turn makes it 30 degrees.
  const int16_t h = Piece(-50, -50, 50, 50, -60, 1, 1, std::array<float, 4>{20, -34.641f, -20, 34.641f});
  Plot();
  PlotObject(p, Number(h), -1, 7, 0, 0, 0, 1);
  // The ends turn to (34.641, 20) and (-34.641, -20); two strokes leave each.
  int atP = 0, atQ = 0;
  for (const PenSegment& s : PenSegments()) {
    const float l = std::hypot(s.s.x2 - s.s.x1, s.s.y2 - s.s.y1);
    if (std::fabs(l - 10) > 1e-3f) continue;
    atP += std::fabs(s.s.x1 - 34.641f) < 1e-3f && std::fabs(s.s.y1 - 20) < 1e-3f;
    atQ += std::fabs(s.s.x1 + 34.641f) < 1e-3f && std::fabs(s.s.y1 + 20) < 1e-3f;
  }
  EXPECT_EQ(atP, 2);
  EXPECT_EQ(atQ, 2);
}

TEST_F(PieceOutput, NestedPieceIsNotDrawnAtItsPlace) {
  const int16_t a = Piece(0, 0, 100, 80);
  const int16_t b = Piece(300, 0, 400, 80);
  p.store.CurrentObject = 0;
  Nest(Number(a), 0, 0, 500, 0);
  p.plot.PlotNest.Entries[1] = {Number(b), 7, 0, 0, 500, 0};  // past the count: no entry
  Plot();
  RedrawAll(p);
  EXPECT_EQ(Count(0, 0, 100, 0), 0);
  EXPECT_EQ(Count(0, 500, 100, 500), 1) << "at its nest place";
  EXPECT_EQ(Count(300, 0, 400, 0), 1) << "the other piece where it lies";
}

// A nest entry at the piece's own place, unturned, plots what the drawing
// plots of that piece: corner ticks at the closing corner and at both ends
// of an open run, every notch form, each kind of hatched symbol figure, the
// mould line and the label arrow, in every line mode and colour.
TEST_F(PieceOutput, AnEntryAtItsOwnPlacePlotsWhatTheDrawingPlots) {
  auto& sw = p.shell.layout.switches;
  sw.ShowSymbols = sw.ShowNotches = sw.ShowLabels = 1;
  const int16_t h = Piece(0, 0, 100, 80, 90, 11);  // a notch tick at every outline corner, the closing one too
  for (int16_t e = Service(h, 4); e != ObjectEnd(p.store, h);) {  // and at the seam's
    e = p.store.ElemNext[e];
    if (p.store.ElemType[e] == ElemSeamVertex && p.store.ElemValue[e] == 1) p.store.ElemValue[e] = 11;
  }
  p.pieces.ViewPatternControls = p.pieces.ViewSeamControls = 1;  // markers on the numbered vertices
  for (const auto& [x, digit] : {std::pair{20.f, 3.f}, {40.f, 7.f}, {60.f, 9.f}}) {
    Vertex(ElemNotchVertex, x, 20, 0);
    Vertex(ElemNotchVertex, x + 4, 20, digit);
  }
  // A pen-down symbol vertex behind the notches (joined to nothing), an open
  // symbol line with a tick at each end, then a square figure for each way
  // of hatching.
  Vertex(ElemSymbolVertex, 90, 60, 1);
  Vertex(ElemSymbolVertex, 20, 60, 10);
  Vertex(ElemSymbolVertex, 40, 60, 11);
  Vertex(ElemSymbolVertex, 60, 66, 11);
  for (const float fill : {2.f, 3.f, 4.f}) {
    const float x0 = 10 + 25 * (fill - 2);
    const float square[5][2] = {{x0, 30}, {x0 + 20, 30}, {x0 + 20, 50}, {x0, 50}, {x0, 30}};
    for (int i = 0; i < 5; ++i) Vertex(ElemSymbolVertex, square[i][0], square[i][1], i == 0 ? 0 : i == 4 ? fill : 1);
  }
  Vertex(ElemMoldLineVertex, 5, 75, 0);
  Vertex(ElemMoldLineVertex, 95, 75, 1);
  Vertex(ElemPieceTextVertex, 30, 10, 0);
  Vertex(ElemPieceTextVertex, 50, 14, -2);
  tamsu::geomutil::UpdateObjectBounds(p, h);
  p.store.CurrentObject = 0;

  // The plot stream as sorted lines, coordinates to a thousandth.
  const auto stream = [this] {
    std::vector<std::string> v;
    int32_t pen = 0;
    char b[160];
    for (const auto& c : plot.Calls) {
      if (auto q = std::get_if<platform::PlotPenCall>(&c)) pen = q->pen;
      if (auto s = std::get_if<platform::PlotSegmentCall>(&c)) {
        std::snprintf(b, sizeof b, "pen %d line %.3f %.3f %.3f %.3f", pen, s->x1, s->y1, s->x2, s->y2);
        v.push_back(b);
      }
      if (auto a = std::get_if<platform::PlotArcCall>(&c)) {
        std::snprintf(b, sizeof b, "pen %d arc %.3f %.3f %.3f %.3f %.3f", pen, a->cx, a->cy, a->r, a->start, a->end);
        v.push_back(b);
      }
      if (auto l = std::get_if<platform::PlotLineCall>(&c)) v.push_back("line " + l->line);
    }
    std::sort(v.begin(), v.end());
    return v;
  };
  p.settings.CurrentPlotterType = 0;  // the cutter, but no cutting job: no piece headers
  for (const int16_t relative : {1, 0}) {  // pens by class, or the colours themselves
    for (const int16_t mode : {1, 2, 3, 4}) {
      for (const int16_t colour : {-1, 0, 1, 3}) {
        // Highlighted on the screen the nest gives its symbols the symbol pen.
        if (relative == 0 && colour >= 0) continue;
        SCOPED_TRACE("relative pens " + std::to_string(relative) + ", line mode " + std::to_string(mode) +
                     ", colour " + std::to_string(colour));
        p.plot.PlotRelativePenFlag = relative;
        sw.PieceDisplayMode = mode;
        Plot();
        DrawObject(p, h, colour);
        const std::vector<std::string> drawn = stream();
        ASSERT_GT(drawn.size(), 40u);
        Plot();
        PlotObject(p, Number(h), colour, 7, 0, 0, 0, 0);
        EXPECT_EQ(stream(), drawn);
        EXPECT_EQ(sw.PieceDisplayMode, mode);
      }
    }
  }
  // In colours: erased, every stroke goes in the background; highlighted,
  // the outline's first side is blue and the next in the highlight, as drawn.
  p.plot.PlotRelativePenFlag = 0;
  sw.PieceDisplayMode = 2;
  Plot();
  PlotObject(p, Number(h), 0, 7, 0, 0, 0, 0);
  ASSERT_FALSE(PenSegments().empty());
  for (const PenSegment& s : PenSegments()) EXPECT_EQ(s.pen, p.shell.layout.BackgroundColour);
  Plot();
  DrawObject(p, h, 1);
  const int32_t first = PenOf(0, 0, 100, 0), next = PenOf(100, 0, 100, 80);
  ASSERT_NE(first, next);
  Plot();
  PlotObject(p, Number(h), 1, 7, 0, 0, 0, 0);
  EXPECT_EQ(PenOf(0, 0, 100, 0), first);
  EXPECT_EQ(PenOf(100, 0, 100, 80), next);
}

// Pool mode: size 1 (the base) and size 2 (piece A moved 5 to the right) are
// kept in the pool; every restore makes new ids.
struct PooledSizes : PieceOutput {
  int16_t numberA = 0, numberB = 0;
  void SetUp() override {
    PieceOutput::SetUp();
    p.sizeCache.VirtualData = 1;
    p.sizeTable.SizeCount = 2;
    p.sizeTable.BaseSize = 1;
    p.sizeTable.CurrentSize = 1;
    const int16_t a = Piece(0, 0, 100, 80);
    const int16_t b = Piece(300, 0, 400, 80);
    numberA = Number(a), numberB = Number(b);
    ASSERT_TRUE(SwapSizeGeometry(p, 1));
    for (int16_t e = ServiceElement(p.store, a, 4); e != ObjectEnd(p.store, a);) {
      e = p.store.ElemNext[e];
      p.store.ElemX[e] += 5;
    }
    p.sizeTable.CurrentSize = 2;
    ASSERT_TRUE(SwapSizeGeometry(p, 1));
    p.sizeTable.CurrentSize = 1;
    SwapSizeGeometry(p, 0);
    p.store.CurrentObject = tamsu::geomutil::FindObjectByNumber(p, numberB);
  }
};

TEST_F(PooledSizes, NestEntriesAreMatchedByNumberAcrossRestores) {
  Nest(numberA, 1, 0, 500, 0);  // A of the shown size: drawn in the nest only
  Nest(numberA, 2, 0, -500, 0);  // A of size 2: its own place keeps size 1's A
  Plot();
  RedrawAll(p);
  EXPECT_EQ(Count(0, 0, 100, 0), 0) << "A lies in the nest in the shown size";
  EXPECT_EQ(Count(0, 500, 100, 500), 1);
  EXPECT_EQ(Count(5, -500, 105, -500), 1) << "size 2 of A, moved";
  EXPECT_EQ(Count(300, 0, 400, 0), 1) << "B still drawn after the restores";
  // Left in the base size, the current piece found again.
  EXPECT_EQ(p.sizeTable.CurrentSize, 1);
  const int16_t a = tamsu::geomutil::FindObjectByNumber(p, numberA);
  ASSERT_NE(a, 0);
  EXPECT_EQ(p.store.ElemX[p.store.ElemNext[ServiceElement(p.store, a, 4)]], 0);
  ASSERT_NE(p.store.CurrentObject, 0);
  EXPECT_EQ(p.store.ElemType[p.store.CurrentObject], KindPiece);
  EXPECT_EQ(Number(p.store.CurrentObject), numberB);
  EXPECT_EQ(Ring(), "");
}

// A plot of another size restores the base size with new ids: the current
// piece, here not the layer's last, and the temporary points on its
// vertices name its elements again.
TEST_F(PooledSizes, APlotOfAnotherSizeFindsTheCurrentPieceAndItsPointsAgain) {
  auto& s = p.store;
  const int16_t a = s.CurrentObject = tamsu::geomutil::FindObjectByNumber(p, numberA);
  const int16_t v = s.ElemNext[ServiceElement(s, a, 4)];
  auto& t = p.drawing.TempPoints;
  t.Count = 1;
  t.VertexNumber[1] = s.ElemNumber[v];
  t.VertexElement[1] = v;
  Plot();
  PlotObject(p, numberB, -1, 7, 2, 0, 0, 0);
  ASSERT_NE(s.CurrentObject, 0);
  EXPECT_EQ(s.ElemType[s.CurrentObject], KindPiece);
  EXPECT_EQ(Number(s.CurrentObject), numberA);
  EXPECT_EQ(s.CurrentObject, tamsu::geomutil::FindObjectByNumber(p, numberA));
  const int16_t w = t.VertexElement[1];
  ASSERT_NE(w, 0);
  EXPECT_EQ(s.ElemType[w], ElemOutlineVertex);
  EXPECT_EQ(s.ElemNumber[w], t.VertexNumber[1]);
  EXPECT_EQ(s.ElemX[w], 0) << "the base size's vertex";
  EXPECT_EQ(Ring(), "");
}

TEST_F(PieceOutput, ASizeNeverSetAsideLeavesTheLayerWhole) {
  const int16_t a = Piece(0, 0, 100, 80);
  p.sizeTable.BaseSize = 1;
  Plot();
  PlotObject(p, Number(a), -1, 7, 3, 0, 0, 0);
  EXPECT_EQ(Count(0, 0, 100, 0), 1) << "plotted as the layer stands";
  EXPECT_EQ(tamsu::geomutil::FindObjectByNumber(p, Number(a)), a);
}

TEST_F(PieceOutput, ClearPlotNestRedrawsOnlyWhenItHeldEntries) {
  const int16_t a = Piece(0, 0, 100, 80);
  ClearPlotNest(p);
  EXPECT_EQ(Lit(), 0) << "an empty nest: no redraw";
  Nest(Number(a), 0, 10, 10, 1);
  ClearPlotNest(p);
  EXPECT_EQ(p.plot.PlotNest.Count, 0);
  EXPECT_EQ(p.plot.PlotNest.Entries[0].PatternNumber, 0);
  EXPECT_EQ(p.plot.PlotNest.Entries[0].Layer, 7) << "layer and size stay";
  EXPECT_GT(Lit(), 0) << "cleared and redrawn";
}

}  // namespace
}  // namespace storetest
