// The nearest-element search: what each kind admits, ties by the
// ten-thousandths key, objects before points, the reach, the clear marks,
// the all-layers rule and the pick texts.

#include <gmock/gmock.h>

#include "cad/geomutil/picking/nearest_element.h"
#include "cad/geomutil/tests/pick_fixture.h"
#include "cad/store/size_cache.h"

namespace geomutiltest {
namespace {

using namespace tamsu::store;
using namespace tamsu::geomutil;

using NearestElement = PickFixture;

TEST_F(NearestElement, KindsAdmitTheirElementsOnly) {
  const int16_t pt = Point(1, 0);
  const int16_t line = Line(0, 1, 2);         // y = 2
  const int16_t circle = Circle(0, 10, 3);    // its curve 7 from the origin
  Element(ElemEasyCurveVertex, 0.5f, 0, 1);  // value 1: never a point
  const int16_t h = Piece({{4, -1}, {6, -1}, {6, 1}, {4, 1}});
  const int16_t firstVertex = p.store.ElemNext[ServiceElement(p.store, h, 4)];
  Cursor(0, 0);
  const struct {
    const char* what;
    int16_t mode;
    NearestKinds kinds;
    int16_t want;
  } kCases[] = {
      {"points", 1, {.pointKinds = 1}, pt},
      {"lines", 1, {.lineKinds = 1}, line},
      {"circles", 1, {.circleKinds = 1}, circle},
      {"no kinds, nothing", 1, {}, 0},
      {"piece vertices only in piece modes", 1, {.vertexKinds = 1}, 0},
      {"piece vertices", 6, {.vertexKinds = 1}, firstVertex},
      {"points are not searched in piece modes", 6, {.pointKinds = 1}, 0},
  };
  for (const auto& c : kCases) {
    FindNearestElement(p, c.mode, c.kinds);
    EXPECT_EQ(Pt1(), c.want) << c.what;
  }
}

TEST_F(NearestElement, ObjectsComeBeforePointsOnEqualDistances) {
  const int16_t h = Object(KindPattern);
  const int16_t vertex = Vertex(ElemOutlineVertex, 1, 0, 0);
  UpdateObjectBounds(p, h);
  const int16_t pt = Point(-1, 0);  // as far as the pattern's vertex
  Cursor(0, 0);
  FindNearestElement(p, 1, {.pointKinds = 1, .vertexKinds = 1});
  EXPECT_EQ(Pt1(), vertex);
  EXPECT_EQ(Pat1(), h);
  EXPECT_EQ(In().StepPickElement3[0], pt);
  EXPECT_EQ(In().StepPickObject3[0], 0);
}

TEST_F(NearestElement, TheTieIsTheLaterCandidateAtTheBestDistance) {
  const int16_t a = Point(1, 0), b = Point(-1, 0), c = Point(0, 3);
  Cursor(0, 0);
  FindNearestElement(p, 1, {.pointKinds = 1});
  EXPECT_EQ(Pt1(), a);
  EXPECT_EQ(In().StepPickElement3[0], b);
  EXPECT_EQ(Pt2(), c) << "the tie displaces nothing";
}

// The second pick is the runner-up of the whole search: a best displaced by
// a nearer candidate becomes it, from the point list or from an object, and
// a later candidate takes its place only when nearer than it.
TEST_F(NearestElement, TheSecondPickIsTheRunnerUp) {
  const struct {
    const char* what;
    float later;  // the distance of a third point found after both
    bool laterIsSecond;
  } kCases[] = {{"a farther third", 5, false}, {"a third between", 2, true}, {"a third nearer still", 0.5f, false}};
  for (const auto& c : kCases) {
    SetUp();
    const int16_t displaced = Point(3, 0), best = Point(0, 1), later = Point(-c.later, 0);
    Cursor(0, 0);
    FindNearestElement(p, 1, {.pointKinds = 1});
    if (c.later < 1) {
      EXPECT_EQ(Pt1(), later) << c.what;
      EXPECT_EQ(Pt2(), best) << c.what << ": the displaced best";
    } else {
      EXPECT_EQ(Pt1(), best) << c.what;
      EXPECT_EQ(Pt2(), c.laterIsSecond ? later : displaced) << c.what;
    }
    EXPECT_EQ(Pat2(), 0) << c.what;
  }
  // A pattern's vertex displaced by a nearer point keeps its object.
  SetUp();
  const int16_t h = Object(KindPattern);
  const int16_t vertex = Vertex(ElemOutlineVertex, 2, 0, 0);
  UpdateObjectBounds(p, h);
  const int16_t pt = Point(0, 1);
  Cursor(0, 0);
  FindNearestElement(p, 1, {.pointKinds = 1, .vertexKinds = 1});
  EXPECT_EQ(Pt1(), pt);
  EXPECT_EQ(Pat1(), 0);
  EXPECT_EQ(Pt2(), vertex);
  EXPECT_EQ(Pat2(), h);
}

// With a graded size shown the search runs on that size's geometry, and
// the drawing is back in its base size afterwards. Point 1 lies at the
// cursor in size 2, point 2 in the base size 1.
TEST_F(NearestElement, AShownGradedSizeIsSearchedInItsOwnGeometry) {
  p.sizeTable.SizeCount = 2;
  p.sizeTable.BaseSize = 1;
  p.sizeCache.VirtualData = 1;
  p.layers.CurrentLayer = 8;
  for (int16_t size : {int16_t{2}, int16_t{1}}) {
    p.sizeTable.CurrentSize = size;
    p.layers.LayerPointFirst[8] = p.layers.LayerPointLast[8] = 0;
    const float x1 = size == 2 ? 0 : 20, x2 = 20 - x1;
    p.store.ElemNumber[Point(x1, 0)] = 1;
    p.store.ElemNumber[Point(x2, 0)] = 2;
    tamsu::store::SwapSizeGeometry(p, 1);
  }
  tamsu::store::SwapSizeGeometry(p, 0);  // the base size in the store
  const struct {
    int16_t shown;
    int16_t number;
  } kCases[] = {{0, 2}, {1, 2}, {2, 1}};
  for (const auto& c : kCases) {
    p.shell.ShownGradedSize = c.shown;
    Cursor(0, 0);
    FindNearestElement(p, 2, {.pointKinds = 1});
    EXPECT_EQ(In().StepPickNumber[0], c.number) << "shown " << c.shown;
    EXPECT_EQ(p.sizeTable.CurrentSize, 1) << c.shown;
    const int16_t first = p.layers.LayerPointFirst[8];
    ASSERT_NE(first, 0);
    EXPECT_EQ(p.store.ElemX[first], 20) << "the base size's geometry is back";
  }
}

TEST_F(NearestElement, ReachIsFourHundredPixels) {
  Point(39.99f, 0);
  Cursor(0, 0);
  FindNearestElement(p, 1, {.pointKinds = 1});
  EXPECT_NE(Pt1(), 0);
  ResetElementStore(p, 0);
  p.layers.CurrentLayer = 1;
  const int16_t edge = Point(40, 0);
  FindNearestElement(p, 1, {.pointKinds = 1});
  EXPECT_EQ(Pt1(), 0);
  EXPECT_EQ(In().StepPickElement3[0], edge) << "exactly at the reach: only the tie";
  EXPECT_EQ(p.shell.InfoPanels[0], "");
}

TEST_F(NearestElement, SegmentsAndTheirFeet) {
  Element(ElemEasySegmentVertex, 0, 1, 0);
  const int16_t first = Element(ElemEasySegmentVertex, 4, 1, 1);
  Element(ElemEasySegmentVertex, 8, 1, 1);
  Cursor(6, 0);
  FindNearestElement(p, 1, {.lineKinds = 1});
  EXPECT_EQ(Pt1(), first);
  EXPECT_FLOAT_EQ(p.pick.SegmentFootX, 6);
  EXPECT_FLOAT_EQ(p.pick.SegmentFootY, 1);
  // Beyond the last vertex the foot falls outside: the segment's first vertex stands.
  Cursor(9, 0);
  FindNearestElement(p, 1, {.lineKinds = 1});
  EXPECT_FLOAT_EQ(p.pick.SegmentFootX, 4);
}

TEST_F(NearestElement, PickTextsAndTheirPanels) {
  const int16_t h = Piece({{0, 0}, {2, 0}, {2, 2}});
  const int16_t v = p.store.ElemNext[ServiceElement(p.store, h, 4)];
  p.store.ElemNumber[h] = 3;
  p.store.ElemCommand[h] = 17;
  p.store.ElemNumber[v] = 10004;
  p.store.ElemCommand[v] = 21;
  const int16_t pt = Point(0, -0.5f);
  p.store.ElemNumber[pt] = 12;
  p.store.ElemCommand[pt] = 4;
  EXPECT_EQ(PickDetailText(p, h, v), "Pat:3/17,Ele:10004/21");
  EXPECT_EQ(PickDetailText(p, 0, pt), "Geo:12/CmNo:4");
  EXPECT_EQ(PickDetailText(p, h, 0), "Pat:3/CmNo:17");
  EXPECT_EQ(PickDetailText(p, 0, 0), "");

  Cursor(0, -0.1f);
  FindNearestElement(p, 6, {.vertexKinds = 1});
  EXPECT_EQ(p.shell.InfoPanels[0], "Pat:3/17,Ele:10004/21");
  p.command.record.CurrentStep = 12;
  p.shell.InfoPanels = {"kept", "kept"};
  FindNearestElement(p, 6, {.vertexKinds = 1});
  EXPECT_EQ(p.shell.InfoPanels[0], "kept") << "no texts at step 12";
  EXPECT_EQ(In().StepPickElement[11], v) << "but the result is stored";
}

TEST_F(NearestElement, ScopeOfLayersMarksAndReplay) {
  const int16_t here = Point(3, 0);
  p.layers.CurrentLayer = 2;
  const int16_t there = Point(1, 0);
  p.layers.CurrentLayer = 1;
  Cursor(0, 0);
  FindNearestElement(p, 1, {.pointKinds = 1});
  EXPECT_EQ(Pt1(), there) << "odd modes search every layer shown";
  FindNearestElement(p, 2, {.pointKinds = 1});
  EXPECT_EQ(Pt1(), here) << "even modes the current layer";
  p.command.MacroLayer = 7;
  FindNearestElement(p, 1, {.pointKinds = 1});
  EXPECT_EQ(Pt1(), here) << "a journaled command searches its own layer";
  p.command.MacroLayer = 0;

  p.store.ClearedLastPoint = here;
  FindNearestElement(p, 1, {.pointKinds = 1});
  EXPECT_EQ(Pt1(), 0) << "nothing after the mark";
  p.command.ReplayState[1] = -1;
  FindNearestElement(p, 2, {.pointKinds = 1});
  EXPECT_EQ(Pt1(), here) << "a search that ignores the marks";
  EXPECT_EQ(p.store.ClearedLastPoint, here) << "and puts them back";

  p.command.ReplayState[1] = 1;
  In().StepPickElement[0] = 99;
  FindNearestElement(p, 2, {.pointKinds = 1});
  EXPECT_EQ(Pt1(), 99) << "re-issued journal lines search nothing";
}

// Below the clear mark of a pattern: the marked pattern from its marked
// vertex on (that vertex and its segment tested again), and every pattern
// after it; a search that ignores the marks puts each one back.
TEST_F(NearestElement, TheMarkedPatternFromItsMarkAndThePatternsAfterIt) {
  const int16_t a = Piece({{0, 0}, {10, 0}, {10, 10}}, KindPattern);
  const int16_t b = Piece({{20, 0}, {30, 0}, {30, 10}}, KindPattern);
  const int16_t marked = p.store.ElemNext[p.store.ElemNext[ServiceElement(p.store, a, 4)]];  // (10, 0)
  const int16_t bFirst = p.store.ElemNext[ServiceElement(p.store, b, 4)];
  p.store.CurrentObject = 0;
  p.store.ClearedObject = a, p.store.ClearedObjectEnd = marked;
  Cursor(10, 0);
  FindNearestElement(p, 2, {.vertexKinds = 1});
  EXPECT_EQ(Pt1(), marked) << "the marked vertex is tested again";
  Cursor(20, 0.5f);
  FindNearestElement(p, 2, {.vertexKinds = 1});
  EXPECT_EQ(Pt1(), bFirst) << "a pattern after the marked one";
  EXPECT_EQ(Pat1(), b);

  p.command.ReplayState[1] = -1;
  FindNearestElement(p, 2, {.vertexKinds = 1});
  p.command.ReplayState[1] = 0;
  EXPECT_EQ(p.store.ClearedObject, a) << "the marks come back as they were";
  EXPECT_EQ(p.store.ClearedObjectEnd, marked);
  EXPECT_EQ(p.store.ClearedLastPoint, 0);
  p.store.ClearedObject = p.store.ClearedObjectEnd = 0;
}

// Outline vertices only unless the seam and mark vertices are asked for.
TEST_F(NearestElement, ASeamVertexIsAVertexOnlyOfTheWiderKinds) {
  const int16_t h = Piece({{0, 0}, {10, 0}, {10, 10}});
  const int16_t seam = Vertex(ElemSeamVertex, 5, 5, 0);
  p.store.ElemNumber[seam] = 40;
  UpdateObjectBounds(p, h);
  p.store.CurrentObject = 0;
  Cursor(5, 5.1f);
  FindNearestElement(p, 6, {.vertexKinds = 1});
  EXPECT_NE(Pt1(), seam);
  FindNearestElement(p, 6, {.vertexKinds = 2});
  EXPECT_EQ(Pt1(), seam);
}

TEST_F(NearestElement, InPoolModeANestedPieceIsPickedOnlyWhereItIsDrawn) {
  // Pool slots hold record numbers, not header ids: the entries are matched
  // by layer, size and number as the redraw matches them.
  const int16_t h = Piece({{4, -1}, {6, -1}, {6, 1}, {4, 1}});
  const int16_t firstVertex = p.store.ElemNext[ServiceElement(p.store, h, 4)];
  p.sizeCache.VirtualData = 1;
  p.plot.PlotNest.Count = 1;
  p.plot.PlotNest.Entries[0] = {static_cast<int16_t>(p.store.ElemNumber[h] + 1), 1, p.sizeTable.CurrentSize, 0, 0, 0};
  Cursor(4, -1);
  FindNearestElement(p, 6, {.vertexKinds = 1});
  EXPECT_EQ(Pt1(), firstVertex) << "another piece in the nest";
  p.plot.PlotNest.Entries[0].PatternNumber = p.store.ElemNumber[h];
  FindNearestElement(p, 6, {.vertexKinds = 1});
  EXPECT_EQ(Pt1(), 0) << "the piece itself is drawn by the nest, not here";
}

// A search for the best alone ends at a candidate at distance 0 and finds
// what the whole search finds, wherever that candidate lies in the walk.
TEST_F(NearestElement, TheBestAloneIsTheWholeSearchsBest) {
  const int16_t h = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  p.store.CurrentObject = h;
  const float cursors[][2] = {{10, 5}, {10, 10}, {5, 10.0001f}, {3, 4}, {0, 5}, {-1, -1}};
  for (const auto& c : cursors) {
    Cursor(c[0], c[1]);
    FindNearestElement(p, 0, {.vertexKinds = 2, .segmentKinds = 2});
    const int16_t whole = Pt1();
    ASSERT_NE(whole, 0) << c[0] << "," << c[1];
    In().StepPickElement[0] = 0;
    FindNearestElement(p, 0, {.vertexKinds = 2, .segmentKinds = 2, .bestOnly = true});
    EXPECT_EQ(Pt1(), whole) << c[0] << "," << c[1];
  }
}

// A ring a fault has bent: the objects circling without the layer's last,
// and an object whose elements circle short of its end. The search gives up the
// bent walk and still ends, where each object's walk of the ring, repeated
// along a circling object ring, took hours.
TEST_F(NearestElement, ABentRingEndsTheSearch) {
  const int16_t a = Piece({{0, 0}, {1, 0}, {1, 1}}, KindPattern);
  const int16_t b = Piece({{2, 0}, {3, 0}, {3, 1}}, KindPattern);
  const int16_t first = p.store.ElemNext[ServiceElement(p.store, a, 4)];
  const int16_t beforeEnd = p.store.ElemPrev[ObjectEnd(p.store, a)];
  p.store.ElemNext[beforeEnd] = first;
  p.layers.LayerObjectLast[1] = Point(50, 50);
  p.store.ElemNext[ObjectEnd(p.store, b)] = a;
  p.store.ClearedObject = a;  // the walk from a cleared object follows the ring itself
  Cursor(0.1f, 0);
  FindNearestElement(p, 1, {.vertexKinds = 1, .segmentKinds = 1});
  EXPECT_EQ(Pt1(), first) << "what the bent walk passed is still picked";
}

}  // namespace

}  // namespace geomutiltest
