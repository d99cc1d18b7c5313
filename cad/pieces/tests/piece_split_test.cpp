// The split of a piece along a cut line and the marks carried into its
// parts.
#include "cad/pieces/piece_split.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <tuple>
#include <vector>

#include "cad/geomutil/text_store.h"
#include "cad/pieces/tests/piece_builder.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/words/messages.h"
#include "testing/full_disk.h"

namespace {

using piecetest::Pts;
using tamsu::pieces::SplitPieceAlongCurve;
using tamsu::pieces::SplitResult;
namespace store = tamsu::store;

struct SplitTest : piecetest::PieceTest {
  int16_t src = 0;
  void SetUp() override {
    PieceTest::SetUp();
    p.command.MacroLayer = 7;  // a journaled layer numbers its vertices
    p.store.NumberingLayer = 7;
    p.settings.UnitFactor = 10;
  }
  // The 10 x 6 rectangle, with a seam 1 outside when `seam`.
  void Rectangle(bool seam = false) {
    const Pts outline{{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}};
    const Pts seamPts{{-1, -1}, {11, -1}, {11, 7}, {-1, 7}, {-1, -1}};
    src = Piece(outline, seam ? seamPts : Pts{});
  }
  // The horizontal cut at y from the right edge to the left.
  void CutAtY(float y) {
    p.crossings.Count = 2;
    p.crossings.X[1] = 10, p.crossings.Y[1] = y;
    p.crossings.X[2] = 0, p.crossings.Y[2] = y;
    p.pieces.CrossingVertex[0] = Vertex(src, 2);
    p.pieces.CrossingVertex[1] = Vertex(src, 4);
    p.pieces.DirectionFlag = -1;
    p.work.Aux.Count = 0;
  }
  // A notch cut from the bottom edge: the cut line (3, 0) up to y = 2 and
  // across to (7, 0), both crossings on the first segment.
  void CutANotchFromTheBottom() {
    CutAtY(0);
    p.crossings.X[1] = 3, p.crossings.X[2] = 7;
    p.pieces.CrossingVertex[0] = p.pieces.CrossingVertex[1] = Vertex(src, 1);
    auto& a = p.work.Aux;
    a.Count = 2;
    a.X[1] = 3, a.Y[1] = 2, a.PointMark[1] = 1, a.SectionMark[1] = 1;
    a.X[2] = 7, a.Y[2] = 2, a.PointMark[2] = 1, a.SectionMark[2] = 1;
  }
  // The points of section k (1 outline, 2 seam) of h.
  Pts Section(int16_t h, int k) const {
    Pts out;
    const int16_t end = store::SectionEnd(p.store, h, k);
    if (end == 0) return out;
    int16_t e = k == 1 ? store::ServiceElement(p.store, h, 4) : store::SectionEnd(p.store, h, 1);
    while (e != end) {
      e = p.store.ElemNext[e];
      out.emplace_back(p.store.ElemX[e], p.store.ElemY[e]);
    }
    return out;
  }
  std::vector<float> Values(int16_t h, int k) const {
    std::vector<float> out;
    const int16_t end = store::SectionEnd(p.store, h, k);
    int16_t e = k == 1 ? store::ServiceElement(p.store, h, 4) : store::SectionEnd(p.store, h, k - 1);
    while (e != end) {
      e = p.store.ElemNext[e];
      out.push_back(p.store.ElemValue[e]);
    }
    return out;
  }
  int16_t Split(int16_t mode) {
    EXPECT_EQ(SplitPieceAlongCurve(p, mode, src), SplitResult::Built);
    return p.store.CurrentObject;
  }
};

TEST_F(SplitTest, StraightCutMakesBothParts) {
  Rectangle();
  CutAtY(2);
  const int16_t lower = Split(1);
  EXPECT_EQ(Section(lower, 1), (Pts{{0, 0}, {10, 0}, {10, 2}, {0, 2}, {0, 0}}));
  EXPECT_EQ(Values(lower, 1).front(), 0);
  const int16_t upper = Split(2);
  EXPECT_EQ(Section(upper, 1), (Pts{{10, 2}, {10, 6}, {0, 6}, {0, 2}, {10, 2}}));
  EXPECT_EQ(Values(upper, 1).front(), 0);
  // The source stays as it was.
  EXPECT_EQ(Section(src, 1), (Pts{{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}}));
  // Copied vertices keep their numbers, the crossings get new ones.
  EXPECT_EQ(p.store.ElemNumber[Vertex(lower, 2)], 2);
  EXPECT_GT(p.store.ElemNumber[Vertex(lower, 3)], 5);
}

// Each end of the cut stands in both parts under one number, so that the
// parts' grade rules match there, and both parts draw their cut edges in
// the pattern colour; the copied vertices keep their colours.
TEST_F(SplitTest, TheCutEndsTakeOneNumberAndThePatternColourInBothParts) {
  Rectangle();
  p.shell.layout.PatternColour = 0x102030;
  for (int i = 1; i <= 5; ++i) p.store.ElemAttr[Vertex(src, i)] = 0x405060 * 10;
  CutAtY(2);
  const int16_t lower = Split(1);
  const int16_t upper = Split(2);
  // lower: (0,0) (10,0) [10,2] [0,2] (0,0); upper: [10,2] (10,6) (0,6) [0,2] [10,2]
  const auto number = [&](int16_t h, int i) { return p.store.ElemNumber[Vertex(h, i)]; };
  const auto colour = [&](int16_t h, int i) { return p.store.ElemAttr[Vertex(h, i)] / 10; };
  EXPECT_EQ(number(upper, 1), number(lower, 3));
  EXPECT_EQ(number(upper, 4), number(lower, 4));
  EXPECT_NE(number(lower, 3), number(lower, 4));
  for (auto [h, i] : {std::pair{lower, 3}, {lower, 4}, {upper, 1}, {upper, 4}, {upper, 5}}) {
    EXPECT_EQ(colour(h, i), 0x102030) << "a cut end of part " << h << ", vertex " << i;
  }
  for (auto [h, i] : {std::pair{lower, 1}, {lower, 2}, {upper, 2}, {upper, 3}}) {
    EXPECT_EQ(colour(h, i), 0x405060) << "a copied vertex of part " << h << ", vertex " << i;
  }
}

TEST_F(SplitTest, CutLineIsInsertedOnceEachWayAndPutBack) {
  Rectangle();
  CutAtY(2);
  auto& a = p.work.Aux;
  a.Count = 2;
  a.X[1] = 7, a.Y[1] = 3, a.PointMark[1] = 1, a.SectionMark[1] = 1;
  a.X[2] = 3, a.Y[2] = 1, a.PointMark[2] = 0, a.SectionMark[2] = 0;
  const int16_t lower = Split(1);
  EXPECT_EQ(Section(lower, 1), (Pts{{0, 0}, {10, 0}, {10, 2}, {7, 3}, {3, 1}, {0, 2}, {0, 0}}));
  EXPECT_EQ(Values(lower, 1)[3], 2);  // the pen flag
  EXPECT_EQ(Values(lower, 1)[4], 1);
  EXPECT_EQ(a.Count, 2);
  EXPECT_EQ(a.X[1], 7);
  EXPECT_EQ(p.pieces.DirectionFlag, 0);
  const int16_t upper = Split(2);
  EXPECT_EQ(Section(upper, 1), (Pts{{10, 2}, {10, 6}, {0, 6}, {0, 2}, {3, 1}, {7, 3}, {10, 2}}));
  EXPECT_EQ(Values(upper, 1)[5], 2);
}

TEST_F(SplitTest, SetApartMovesTheInBetweenPartAway) {
  Rectangle();
  p.pieces.SetApartOption = 1;
  CutAtY(2);
  const int16_t lower = Split(1);
  EXPECT_EQ(Section(lower, 1).front(), (std::pair<float, float>{0, 0}));
  const int16_t upper = Split(2);
  EXPECT_EQ(Section(upper, 1), (Pts{{10, 4}, {10, 8}, {0, 8}, {0, 4}, {10, 4}}));
}

// Both crossings on the bottom edge: the cut line bites a notch out of it.
// The whole outline keeps the notch; the notch is the other part, and set
// apart it moves away from the outline, down, 20 mm square to the chord.
TEST_F(SplitTest, BothCrossingsOnOneSegmentCutANotchSetApartAway) {
  for (int16_t apart : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(apart);
    store::ResetElementStore(p, 0);
    Rectangle();
    p.pieces.SetApartOption = apart;
    CutANotchFromTheBottom();
    const int16_t whole = Split(1);
    EXPECT_EQ(Section(whole, 1),
              (Pts{{0, 0}, {3, 0}, {3, 2}, {7, 2}, {7, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}}));
    const int16_t notch = Split(2);
    const float dy = apart ? -2.0f : 0.0f;
    EXPECT_EQ(Section(notch, 1), (Pts{{3, dy}, {7, dy}, {7, 2 + dy}, {3, 2 + dy}, {3, dy}}));
  }
}

TEST_F(SplitTest, SlantedCutSetsApartSquareToTheChord) {
  Rectangle();
  p.pieces.SetApartOption = 1;
  // From (10, 1) on the right edge to (0, 5) on the left.
  CutAtY(0);
  p.crossings.Y[1] = 1, p.crossings.Y[2] = 5;
  Split(1);
  const int16_t upper = Split(2);
  const auto first = Section(upper, 1).front();
  const float dx = first.first - 10, dy = first.second - 1;
  EXPECT_NEAR(std::hypot(dx, dy), 2, 1e-5);
  EXPECT_NEAR(dx * -10 + dy * 4, 0, 1e-4);  // square to the chord
  EXPECT_GT(dy, 0);                          // towards the upper part
}

TEST_F(SplitTest, KeptSeamRunsAlongTheCut) {
  Rectangle(true);
  p.pieces.KeepSeamOn = 1;
  p.pieces.KeepSeamWidth = 1;
  CutAtY(2);
  const int16_t lower = Split(1);
  EXPECT_EQ(Section(lower, 2), (Pts{{-1, -1}, {11, -1}, {11, 3}, {-1, 3}, {-1, -1}}));
  EXPECT_EQ(Values(lower, 2).front(), 0);
  EXPECT_EQ(p.work.Aux.Count, 0) << "the cut line put back";
  const int16_t upper = Split(2);
  // The upper part's seam runs at y = 1 along the cut, round the upper part
  // only; its outline takes the cut line as given, not the seam's line.
  EXPECT_EQ(Section(upper, 2), (Pts{{11, 1}, {11, 7}, {-1, 7}, {-1, 1}, {11, 1}}));
  EXPECT_EQ(Section(upper, 1), (Pts{{10, 2}, {10, 6}, {0, 6}, {0, 2}, {10, 2}}));
}

// A notch cut from the bottom edge with the seam kept: the whole part's seam
// dips into the notch, the notch's own seam goes round the notch alone (the
// source's seam under it and the seam along the cut), set apart with it.
TEST_F(SplitTest, ANotchCutWithAKeptSeamGetsASeamRoundItselfOnly) {
  for (int16_t apart : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(apart);
    store::ResetElementStore(p, 0);
    Rectangle(true);
    p.pieces.KeepSeamOn = 1;
    p.pieces.KeepSeamWidth = 1;
    p.pieces.SetApartOption = apart;
    CutANotchFromTheBottom();
    const int16_t whole = Split(1);
    EXPECT_EQ(Section(whole, 2),
              (Pts{{-1, -1}, {4, -1}, {4, 1}, {6, 1}, {6, -1}, {11, -1}, {11, 7}, {-1, 7}, {-1, -1}}));
    const int16_t notch = Split(2);
    const float dy = apart ? -2.0f : 0.0f;
    EXPECT_EQ(Section(notch, 1), (Pts{{3, dy}, {7, dy}, {7, 2 + dy}, {3, 2 + dy}, {3, dy}}));
    EXPECT_EQ(Section(notch, 2), (Pts{{2, -1 + dy}, {8, -1 + dy}, {8, 3 + dy}, {2, 3 + dy}, {2, -1 + dy}}));
  }
}

// The same from the left edge, where the source's seam runs down: the
// crossing nearer the top of that side comes first, and the notch's seam
// again goes round the notch alone.
TEST_F(SplitTest, ANotchCutFromTheLeftWithAKeptSeamGetsASeamRoundItselfOnly) {
  Rectangle(true);
  p.pieces.KeepSeamOn = 1;
  p.pieces.KeepSeamWidth = 1;
  // The cut line (0, 4) in to x = 3 and back out to (0, 2), both crossings
  // on the left edge.
  CutAtY(0);
  p.crossings.X[1] = 0, p.crossings.Y[1] = 4;
  p.crossings.X[2] = 0, p.crossings.Y[2] = 2;
  p.pieces.CrossingVertex[0] = p.pieces.CrossingVertex[1] = Vertex(src, 4);
  auto& a = p.work.Aux;
  a.Count = 2;
  a.X[1] = 3, a.Y[1] = 4, a.PointMark[1] = 1, a.SectionMark[1] = 1;
  a.X[2] = 3, a.Y[2] = 2, a.PointMark[2] = 1, a.SectionMark[2] = 1;
  const int16_t whole = Split(1);
  EXPECT_EQ(Section(whole, 1), (Pts{{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 4}, {3, 4}, {3, 2}, {0, 2}, {0, 0}}));
  const int16_t notch = Split(2);
  EXPECT_EQ(Section(notch, 1), (Pts{{0, 4}, {0, 2}, {3, 2}, {3, 4}, {0, 4}}));
  EXPECT_EQ(Section(notch, 2), (Pts{{-1, 5}, {-1, 1}, {4, 1}, {4, 5}, {-1, 5}}));
}

TEST_F(SplitTest, SeamGivenUpWhenTheParallelLineMissesTheSourceSeam) {
  // The source seam does not reach the cut's side: the parallel line's ends
  // find nothing to lengthen to.
  src = Piece({{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}}, {{20, 20}, {30, 20}, {30, 30}, {20, 20}});
  p.pieces.KeepSeamOn = 1;
  p.pieces.KeepSeamWidth = 1;
  CutAtY(2);
  const int16_t lower = Split(1);
  EXPECT_EQ(store::SectionEnd(p.store, lower, 2), 0);
  EXPECT_EQ(Section(lower, 1).size(), 5u);
}

// In a version-4 drawing an end whose line meets no seam keeps its place;
// an end left off the source seam gives no seam line either, whichever end
// it is. The seam goes round the right half only, and the cut's last stretch
// runs steeply down the left of it.
TEST_F(SplitTest, SeamGivenUpWhenOnlyOneEndOfTheParallelLineMeetsTheSourceSeam) {
  const struct {
    int16_t part;
    Pts outline;
  } kCases[] = {
      {1, {{0, 0}, {10, 0}, {10, 2}, {1, 5}, {0, 1}, {0, 0}}},
      {2, {{10, 2}, {10, 6}, {0, 6}, {0, 1}, {1, 5}, {10, 2}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.part);
    store::ResetElementStore(p, 0);
    p.files.GraphFileVersion = 4;
    src = Piece({{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}}, {{5, -1}, {11, -1}, {11, 7}, {5, 7}, {5, -1}});
    p.pieces.KeepSeamOn = 1;
    p.pieces.KeepSeamWidth = 1;
    // The cut (10, 2) to (1, 5) and down to (0, 1).
    CutAtY(2);
    p.crossings.Y[2] = 1;
    auto& a = p.work.Aux;
    a.Count = 1;
    a.X[1] = 1, a.Y[1] = 5, a.PointMark[1] = 1, a.SectionMark[1] = 1;
    const int16_t h = Split(c.part);
    EXPECT_EQ(store::SectionEnd(p.store, h, 2), 0);
    EXPECT_EQ(Section(h, 1), c.outline);
  }
}

TEST_F(SplitTest, OverlongCutLineIsRefusedBeforeAPieceIsBegun) {
  Rectangle();
  CutAtY(2);
  p.work.Aux.Count = tamsu::pieces::kCutLineCapacity + 1;
  const int16_t objects = p.layers.LayerObjectCounter[1];
  EXPECT_EQ(SplitPieceAlongCurve(p, 1, src), SplitResult::CutLineTooLong);
  EXPECT_EQ(p.layers.LayerObjectCounter[1], objects);
}

TEST_F(SplitTest, LabelsGetTextRecordsOfTheirOwn) {
  Rectangle();
  tamsu::geomutil::OpenTextStore(p);
  tamsu::geomutil::WriteTextRecord(p, 1, "Front'`2'`0'`1'`1");
  p.geomutil.Texts.TextStoreCount = 1;
  p.store.ElemX[store::ServiceElement(p.store, src, 4)] = 1;
  CutAtY(2);
  const int16_t lower = Split(1);
  const float record = p.store.ElemX[store::ServiceElement(p.store, lower, 4)];
  EXPECT_EQ(record, 2);
  EXPECT_EQ(p.geomutil.Texts.TextStoreCount, 2);
  EXPECT_EQ(tamsu::geomutil::ReadTextRecord(p, record), "Front");
  EXPECT_EQ(p.store.ElemY[store::ServiceElement(p.store, lower, 4)], 0);
}

// A text store that cannot take the label's new record (the disk full):
// the fault is shown and the part has no label, never one pointing at
// another record; the source keeps its own.
TEST_F(SplitTest, ALabelTheTextStoreCannotTakeIsLeftOffThePartAndSaysSo) {
  Rectangle();
  tamsu::geomutil::OpenTextStore(p);
  tamsu::geomutil::WriteTextRecord(p, 1, "Front'`2'`0'`1'`1");
  p.geomutil.Texts.TextStoreCount = 1;
  p.store.ElemX[store::ServiceElement(p.store, src, 4)] = 1;
  CutAtY(2);
  messages.clear();
  int16_t lower = 0;
  {
    const protamsu::testing::FullDisk full(tamsu::geomutil::kTextRecordLength);
    lower = Split(1);
  }
  EXPECT_EQ(p.store.ElemX[store::ServiceElement(p.store, lower, 4)], 0);
  EXPECT_EQ(messages, (std::vector<int16_t>{tamsu::words::kMsgPreparedError}));
  EXPECT_EQ(p.store.ElemX[store::ServiceElement(p.store, src, 4)], 1);
  EXPECT_EQ(tamsu::geomutil::ReadTextRecord(p, 1), "Front'`2'`0'`1'`1");
}

// ---- Carried marks -----------------------------------------------------------------

struct CarryTest : SplitTest {
  // A mark figure of `type` through the points, its first value 0 and the
  // others `pen`.
  void Mark(int16_t type, const Pts& pts, float pen = 1) {
    p.store.CurrentObject = src;
    bool first = true;
    for (auto [x, y] : pts) {
      float v = first ? 0 : pen;
      const int16_t e = store::AddObjectVertex(p, type, x, y, v, 0);
      p.store.ElemValue[e] = first ? 0 : pen;
      first = false;
    }
  }
  // A mark figure of `type` through the points with their values.
  void Mark(int16_t type, const std::vector<std::tuple<float, float, float>>& pts) {
    p.store.CurrentObject = src;
    for (auto [x, y, value] : pts) {
      float v = value;
      const int16_t e = store::AddObjectVertex(p, type, x, y, v, 0);
      p.store.ElemValue[e] = value;
    }
  }
  // The values and numbers of the marks (type) of h.
  std::vector<std::pair<float, int16_t>> MarkValues(int16_t h, int16_t type) const {
    std::vector<std::pair<float, int16_t>> out;
    for (int16_t e = h; e != store::ObjectEnd(p.store, h);) {
      e = p.store.ElemNext[e];
      if (p.store.ElemType[e] == type) out.emplace_back(p.store.ElemValue[e], p.store.ElemNumber[e]);
    }
    return out;
  }
  // The points of the marks (type) of h.
  Pts Marks(int16_t h, int16_t type) const {
    Pts out;
    for (int16_t e = h; e != store::ObjectEnd(p.store, h);) {
      e = p.store.ElemNext[e];
      if (p.store.ElemType[e] == type) out.emplace_back(p.store.ElemX[e], p.store.ElemY[e]);
    }
    return out;
  }
};

TEST_F(CarryTest, MarksAreClippedAtTheCut) {
  Rectangle();
  Mark(store::ElemNotchVertex, {{5, 0}, {5, 1}});       // lower part only
  Mark(store::ElemSymbolVertex, {{4, 1}, {4, 4}});      // straddles the cut
  Mark(store::ElemSymbolVertex, {{8, 5}, {9, 5}});      // upper part only
  p.pieces.KeepNotchUnits = 2, p.pieces.KeepNotchTens = 4;
  CutAtY(2);
  const int16_t lower = Split(1);
  EXPECT_EQ(Marks(lower, store::ElemNotchVertex), (Pts{{5, 0}, {5, 1}}));
  EXPECT_EQ(Marks(lower, store::ElemSymbolVertex), (Pts{{4, 1}, {4, 2}}));
  const int16_t upper = Split(2);
  EXPECT_TRUE(Marks(upper, store::ElemNotchVertex).empty());
  EXPECT_EQ(Marks(upper, store::ElemSymbolVertex), (Pts{{4, 2}, {4, 4}, {8, 5}, {9, 5}}));
}

TEST_F(CarryTest, SegmentThroughThePieceBecomesAFigureAndMovesWithIt) {
  Rectangle();
  Mark(store::ElemSymbolVertex, {{5, 1}, {5, 7}});  // from the lower part out past the top
  p.pieces.KeepNotchUnits = 1;
  p.pieces.SetApartOption = 1;
  CutAtY(2);
  Split(1);
  const int16_t upper = Split(2);
  EXPECT_EQ(Marks(upper, store::ElemSymbolVertex), (Pts{{5, 4}, {5, 8}}));
}

// The marks keep their pen codes and numbers: a figure that holds a
// numbered point (5) ends as a numbered corner (6); a line crossing the
// whole piece starts afresh (0) where it enters each part; a line along the
// cut lies on both parts' edges and goes into both; one in line with an
// edge but beside the piece goes into neither.
TEST_F(CarryTest, CarriedFiguresKeepTheirPenCodesAndNumbers) {
  Rectangle();
  Mark(store::ElemSymbolVertex, {{2, 0.5f, 0}, {3, 0.5f, 5}, {4, 0.5f, 1}});
  Mark(store::ElemSymbolVertex, {{6, 0.5f, 0}, {7, 0.5f, 1}});
  Mark(store::ElemSymbolVertex, {{1, -1, 0}, {1, 7, 1}});
  Mark(store::ElemSymbolVertex, {{3, 2, 0}, {5, 2, 1}});
  Mark(store::ElemSymbolVertex, {{11, 0, 0}, {12, 0, 1}});  // beside, in line with the bottom edge: in neither
  p.pieces.KeepNotchUnits = 2, p.pieces.KeepNotchTens = 4;
  CutAtY(2);
  const int16_t lower = Split(1);
  EXPECT_EQ(Marks(lower, store::ElemSymbolVertex),
            (Pts{{2, 0.5f}, {3, 0.5f}, {4, 0.5f}, {6, 0.5f}, {7, 0.5f}, {1, 0}, {1, 2}, {3, 2}, {5, 2}}));
  using Values = std::vector<std::pair<float, int16_t>>;
  EXPECT_EQ(MarkValues(lower, store::ElemSymbolVertex),
            (Values{{0, 25001}, {5, 25002}, {6, 25003}, {0, 25004}, {1, 25005}, {0, 25006}, {1, 25007}, {0, 25008},
                    {1, 25009}}));
  const int16_t upper = Split(2);
  EXPECT_EQ(Marks(upper, store::ElemSymbolVertex), (Pts{{1, 2}, {1, 6}, {3, 2}, {5, 2}}));
  EXPECT_EQ(MarkValues(upper, store::ElemSymbolVertex), (Values{{0, 25006}, {1, 25007}, {0, 25008}, {1, 25009}}));
}

// More marks than a part can take: the split says so and carries none,
// rather than leaving the part with some of them.
TEST_F(CarryTest, MoreMarksThanAPartTakesAreRefused) {
  Rectangle();
  std::vector<std::tuple<float, float, float>> zigzag;
  for (int i = 0; i <= tamsu::pieces::kCarriedMarkCapacity; ++i)
    zigzag.emplace_back(1 + 8.0f * static_cast<float>(i) / tamsu::pieces::kCarriedMarkCapacity, i % 2 ? 1.5f : 0.5f,
                        i == 0 ? 0.0f : 1.0f);
  Mark(store::ElemNotchVertex, zigzag);
  p.pieces.KeepNotchUnits = 2, p.pieces.KeepNotchTens = 4;
  CutAtY(2);
  EXPECT_EQ(SplitPieceAlongCurve(p, 1, src), SplitResult::MarksTooMany);
}

TEST_F(CarryTest, PieceTextsGetNewRecordsAndLinesStay) {
  Rectangle();
  tamsu::geomutil::OpenTextStore(p);
  tamsu::geomutil::WriteTextRecord(p, 1, "Note'`1'`0'`2'`4");
  p.geomutil.Texts.TextStoreCount = 1;
  p.store.CurrentObject = src;
  float v = 1;
  store::AddObjectVertex(p, store::ElemPieceTextVertex, 2, 4, v, 0);
  float line = 0;
  store::AddObjectVertex(p, store::ElemPieceTextVertex, 2, 5, line, 0);
  p.pieces.KeepNotchUnits = 2;
  p.pieces.SetApartOption = 1;
  CutAtY(2);
  const int16_t lower = Split(1);
  EXPECT_TRUE(Marks(lower, store::ElemPieceTextVertex).empty());
  const int16_t upper = Split(2);
  EXPECT_EQ(Marks(upper, store::ElemPieceTextVertex), (Pts{{2, 6}}));
  EXPECT_EQ(p.geomutil.Texts.TextStoreCount, 2);
  EXPECT_EQ(tamsu::geomutil::ReadTextRecord(p, 2), "Note'`1'`0'`2'`6");
  EXPECT_EQ(tamsu::geomutil::ReadTextRecord(p, 1), "Note'`1'`0'`2'`4");  // the source's own stays
}

// A drawing read from a version-4 graph file: the part outside the cut
// takes every notch of the source as it was read (unclipped) and no other
// mark; the part between the cut ends takes none, and its first
// vertex, the cut's first end, is numbered 1.
TEST_F(CarryTest, Version4DrawingsCarryTheNotchesAsReadIntoTheOuterPartOnly) {
  p.files.GraphFileVersion = 4;
  Rectangle();
  Mark(store::ElemNotchVertex, {{5, 0}, {5, 1}});  // lower part
  Mark(store::ElemNotchVertex, {{6, 5}, {6, 6}});  // upper part: clipped away in later drawings
  Mark(store::ElemSymbolVertex, {{4, 1}, {4, 4}});
  p.pieces.KeepNotchUnits = 2, p.pieces.KeepNotchTens = 4;
  CutAtY(2);
  const int16_t lower = Split(1);
  EXPECT_EQ(Marks(lower, store::ElemNotchVertex), (Pts{{5, 0}, {5, 1}, {6, 5}, {6, 6}}));
  EXPECT_TRUE(Marks(lower, store::ElemSymbolVertex).empty());
  const int16_t upper = Split(2);
  EXPECT_TRUE(Marks(upper, store::ElemNotchVertex).empty());
  EXPECT_TRUE(Marks(upper, store::ElemSymbolVertex).empty());
  const int16_t first = p.store.ElemNext[store::ServiceElement(p.store, upper, 4)];
  EXPECT_EQ(p.store.ElemNumber[first], 1);

  // The same cut in a later drawing clips and carries into both parts.
  SetUp();
  p.files.GraphFileVersion = 6;
  Rectangle();
  Mark(store::ElemNotchVertex, {{5, 0}, {5, 1}});
  Mark(store::ElemNotchVertex, {{6, 5}, {6, 6}});
  p.pieces.KeepNotchUnits = 2, p.pieces.KeepNotchTens = 4;
  CutAtY(2);
  EXPECT_EQ(Marks(Split(1), store::ElemNotchVertex), (Pts{{5, 0}, {5, 1}}));
  const int16_t later = Split(2);
  EXPECT_EQ(Marks(later, store::ElemNotchVertex), (Pts{{6, 5}, {6, 6}}));
  EXPECT_NE(p.store.ElemNumber[p.store.ElemNext[store::ServiceElement(p.store, later, 4)]], 1);
}

// A mark level with a corner of the part that points across the ray the
// inside test casts (+x): the ray passes through that corner, and the mark
// still lies inside the part, not outside it.
TEST_F(CarryTest, AMarkLevelWithACornerOfThePartStaysInIt) {
  src = Piece({{0, 0}, {10, 0}, {12, 1}, {10, 6}, {0, 6}, {0, 0}});
  Mark(store::ElemSymbolVertex, {{5, 1}, {6, 1}});
  p.pieces.KeepNotchUnits = 2, p.pieces.KeepNotchTens = 4;
  // The cut at y = 4 from the slanted right edge to the left edge.
  p.crossings.Count = 2;
  p.crossings.X[1] = 10.8f, p.crossings.Y[1] = 4;
  p.crossings.X[2] = 0, p.crossings.Y[2] = 4;
  p.pieces.CrossingVertex[0] = Vertex(src, 3);
  p.pieces.CrossingVertex[1] = Vertex(src, 5);
  p.pieces.DirectionFlag = -1;
  p.work.Aux.Count = 0;
  const int16_t lower = Split(1);
  EXPECT_EQ(Marks(lower, store::ElemSymbolVertex), (Pts{{5, 1}, {6, 1}}));
  const int16_t upper = Split(2);
  EXPECT_TRUE(Marks(upper, store::ElemSymbolVertex).empty());
}

// A version-4 drawing's notches go into the outer part with their numbers
// as read, and what the command adds after them is numbered again.
TEST_F(CarryTest, Version4NotchesKeepTheirNumbersAndTheNumberingGoesOnAfter) {
  p.files.GraphFileVersion = 4;
  Rectangle();
  Mark(store::ElemNotchVertex, {{5, 0}, {5, 1}});
  Mark(store::ElemNotchVertex, {{6, 5}, {6, 6}});
  p.pieces.KeepNotchUnits = 2, p.pieces.KeepNotchTens = 4;
  CutAtY(2);
  const auto read = MarkValues(src, store::ElemNotchVertex);
  ASSERT_EQ(read.size(), 4u);
  const int16_t lower = Split(1);
  EXPECT_EQ(MarkValues(lower, store::ElemNotchVertex), read);
  float v = 1;
  const int16_t next = store::AddObjectVertex(p, store::ElemSymbolVertex, 1, 1, v, 0);
  EXPECT_NE(p.store.ElemNumber[next], 0);
}

}  // namespace
