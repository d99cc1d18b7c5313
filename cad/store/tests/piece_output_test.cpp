// Plot-nest output: an entry is turned about the centre of its piece and
// moved by its offset; a piece placed in the nest is drawn at its nest place
// only; sizes are loaded for an entry and the drawing is left in the base
// size, with the current piece found again although a pool restore gave its
// elements new ids; ClearPlotNest.

#include "cad/store/tests/redraw_fixture.h"

#include "cad/geomutil/lookups.h"
#include "cad/store/piece_output.h"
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
  Piece(300, 0, 400, 80);
  p.store.CurrentObject = 0;
  Nest(Number(a), 0, 0, 500, 0);
  Plot();
  RedrawAll(p);
  EXPECT_EQ(Count(0, 0, 100, 0), 0);
  EXPECT_EQ(Count(0, 500, 100, 500), 1) << "at its nest place";
  EXPECT_EQ(Count(300, 0, 400, 0), 1) << "the other piece where it lies";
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
