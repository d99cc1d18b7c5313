// Look-ups by number with merge offsets and the version-4 fall-backs, the
// section search of FindElementInPattern, the view test and the arc range.

#include <gmock/gmock.h>

#include <random>
#include <vector>

#include "cad/geomutil/lookups.h"
#include "cad/geomutil/point_numbers.h"
#include "cad/geomutil/tests/store_objects_fixture.h"

namespace geomutiltest {
namespace {

using namespace tamsu::store;
using namespace tamsu::geomutil;

using Lookups = StoreObjectsFixture;

TEST_F(Lookups, PointsByNumberWithMergeOffsetsAndFallBack) {
  const int16_t a = Point(0, 0), b = Point(1, 1), c = Point(2, 2);
  p.store.ElemNumber[a] = 7;
  p.store.ElemNumber[b] = 8;
  p.store.ElemNumber[c] = 7;  // the same number twice: the first wins
  p.files.merge.MergePointOffset = 1;
  const struct {
    int16_t mergeState, version, number, want;
  } kCases[] = {
      {0, 6, 7, a}, {0, 6, 8, b}, {1, 6, 7, b}, {2, 6, 7, a}, {-1, 6, 7, a},
      {0, 6, 9, 0}, {0, 4, 9, c},  // not found: 0, or the last point after a version-4 file
  };
  for (const auto& k : kCases) {
    p.files.merge.MergeState = k.mergeState;
    p.files.GraphFileVersion = k.version;
    EXPECT_EQ(FindPointByNumber(p, k.number), k.want) << k.mergeState << " " << k.version << " " << k.number;
  }
  p.layers.CurrentLayer = 2;  // an empty layer
  EXPECT_EQ(FindPointByNumber(p, 7), 0);
}

// The look-up by number as a walk of the layer's points, as it was made
// before the points were indexed by number.
int16_t WalkedPointByNumber(const tamsu::Program& p, int target) {
  const int16_t layer = p.layers.CurrentLayer;
  const int16_t last = p.layers.LayerPointLast[layer];
  int16_t e = p.layers.LayerPointFirst[layer];
  for (int n = 0; e != 0 && n < 65536; ++n) {
    if (p.store.ElemNumber[e] == target) return e;
    if (e == last) break;
    e = p.store.ElemNext[e];
  }
  return p.files.GraphFileVersion == 4 ? last : 0;
}

// Points added, inserted before others, deleted and renumbered at random,
// on two layers, with numbering on and off and numbers given twice: after
// every change the look-up finds what the walk finds, for every number.
TEST_F(Lookups, PointsByNumberFollowEveryChangeAsTheWalk) {
  std::mt19937 rng(41);
  std::vector<int16_t> pts[3];
  for (int step = 0; step < 1500; ++step) {
    const int16_t layer = static_cast<int16_t>(1 + rng() % 2);
    p.layers.CurrentLayer = layer;
    std::vector<int16_t>& mine = pts[layer];
    const unsigned what = rng() % 10;
    p.store.NumberingLayer = what == 0 ? int16_t{0} : int16_t{1};
    if (what <= 5 || mine.empty()) {
      if (what == 5 && !mine.empty()) p.store.InsertAnchors[0] = mine[rng() % mine.size()];  // before another
      const int16_t e = Point(static_cast<float>(step), 0);
      p.store.InsertAnchors[0] = 0;
      ASSERT_NE(e, 0);
      mine.push_back(e);
      if (rng() % 4 == 0) p.layers.LayerPointCounter[layer] = static_cast<int16_t>(rng() % 20);  // numbers given again
      // The number of the file's record, as the drawing reader gives it to the point it added.
      if (rng() % 3 == 0) p.store.ElemNumber[e] = static_cast<int16_t>(rng() % 40);
    } else {
      const size_t k = rng() % mine.size();
      DeletePoint(p, mine[k]);
      mine.erase(mine.begin() + static_cast<std::ptrdiff_t>(k));
    }
    p.files.GraphFileVersion = rng() % 5 == 0 ? int16_t{4} : int16_t{6};
    for (int n = -2; n < 45; ++n) {
      const int16_t walked = WalkedPointByNumber(p, n);
      ASSERT_EQ(FindPointByNumber(p, static_cast<int16_t>(n)), walked) << "step " << step << " number " << n;
      // The index alone, without the walk behind it, finds the same first point.
      ASSERT_EQ(LayerPointByNumber(p.store, p.layers, layer, n), p.store.ElemNumber[walked] == n ? walked : 0)
          << "step " << step << " number " << n;
    }
    ASSERT_TRUE(PointNumbersCurrent(p.store, p.layers, layer)) << "step " << step;
  }
}

TEST_F(Lookups, ObjectsAndVerticesByNumber) {
  const int16_t h1 = Object(KindPiece);
  const int16_t outline5 = Vertex(ElemOutlineVertex, 0, 0, 0);
  const int16_t seam = Vertex(ElemSeamVertex, 1, 0, 0);
  const int16_t h2 = Object(KindPiece);
  const int16_t onlySeam = Vertex(ElemSeamVertex, 2, 0, 0);
  p.store.ElemNumber[h1] = 1;
  p.store.ElemNumber[h2] = 2;
  p.store.ElemNumber[outline5] = 5;
  p.store.ElemNumber[seam] = 10005;
  p.store.ElemNumber[onlySeam] = 10005;

  EXPECT_EQ(FindObjectByNumber(p, 2), h2);
  p.files.merge.MergeObjectOffset = 1;
  p.files.merge.MergeState = 1;
  EXPECT_EQ(FindObjectByNumber(p, 1), h2);
  p.files.merge.MergeState = 0;
  EXPECT_EQ(FindObjectByNumber(p, 3), 0);
  p.files.GraphFileVersion = 4;
  EXPECT_EQ(FindObjectByNumber(p, 3), h2);

  p.files.GraphFileVersion = 6;
  EXPECT_EQ(FindObjectVertex(p, h1, 5), outline5);  // a plain number beats a seam number
  EXPECT_EQ(FindObjectVertex(p, h2, 5), onlySeam);
  EXPECT_EQ(FindObjectVertex(p, h1, 6), 0);
  EXPECT_EQ(FindObjectVertex(p, h1, 0), 0);
  EXPECT_EQ(FindObjectVertex(p, 0, 5), 0);
  p.files.GraphFileVersion = 4;
  EXPECT_EQ(FindObjectVertex(p, h1, 6), ObjectEnd(p.store, h1));
  EXPECT_EQ(FindObjectVertex(p, h1, 0), ObjectEnd(p.store, h1));
}

TEST_F(Lookups, ElementInPatternSearchesTheSectionOfItsType) {
  const int16_t h = Object(KindPiece);
  p.store.ElemNumber[h] = 3;
  Vertex(ElemOutlineVertex, 0, 0, 0);
  const int16_t notch = Vertex(ElemNotchVertex, 1, 1, 1);
  const int16_t symbol = Vertex(ElemSymbolVertex, 2, 2, 0);
  p.store.ElemNumber[notch] = 20001;
  p.store.ElemNumber[symbol] = 25001;

  int16_t header = 0;
  // A notch of a piece without seam: from the end of the outline to the end of the notches.
  EXPECT_EQ(FindElementInPattern(p, 3, header, 20001, ElemNotchVertex), notch);
  EXPECT_EQ(header, h);
  EXPECT_EQ(FindElementInPattern(p, 3, header, 1, ElemOutlineVertex), notch);  // second pass: 20001 - 20000
  EXPECT_EQ(FindElementInPattern(p, 3, header, 25001, ElemSymbolVertex), symbol);
  EXPECT_EQ(FindElementInPattern(p, 3, header, 25001, ElemNotchVertex), 0);  // not in the notch section

  // Pattern number 0: the caller's header, left as it is.
  header = h;
  EXPECT_EQ(FindElementInPattern(p, 0, header, 20001, ElemNotchVertex), notch);
  EXPECT_EQ(header, h);
  // Neither a pattern number nor a header: nothing.
  header = 0;
  EXPECT_EQ(FindElementInPattern(p, 0, header, 20001, ElemNotchVertex), 0);
  EXPECT_EQ(header, 0);
  // An unknown pattern clears the header.
  EXPECT_EQ(FindElementInPattern(p, 9, header, 20001, ElemNotchVertex), 0);
  EXPECT_EQ(header, 0);
  // No notch section: nothing.
  const int16_t s3 = ServiceElement(p.store, h, 3);
  p.store.ElemAttr[s3] = 0;
  header = h;
  EXPECT_EQ(FindElementInPattern(p, 0, header, 20001, ElemNotchVertex), 0);
}

// At start-up and after a reset no layer is current: the look-ups find
// nothing and never read another layer's list, even after a version-4 file.
TEST_F(Lookups, NothingIsFoundWithoutACurrentLayer) {
  const int16_t pt = Point(0, 0);
  const int16_t h = Object(KindPiece);
  p.store.ElemNumber[pt] = 7;
  p.store.ElemNumber[h] = 3;
  // The lists of layer 13 lie next to those of a layer 0 that does not exist.
  p.layers.LayerPointFirst[kLayerCount] = p.layers.LayerPointLast[kLayerCount] = pt;
  p.layers.LayerObjectFirst[kLayerCount] = p.layers.LayerObjectLast[kLayerCount] = h;
  p.layers.CurrentLayer = 0;
  for (const int16_t version : {6, 4}) {
    p.files.GraphFileVersion = version;
    EXPECT_EQ(FindPointByNumber(p, 7), 0) << version;
    EXPECT_EQ(FindPointByNumber(p, 9), 0) << version;
    EXPECT_EQ(FindObjectByNumber(p, 3), 0) << version;
    EXPECT_EQ(FindObjectByNumber(p, 9), 0) << version;
    int16_t header = h;
    EXPECT_EQ(FindElementInPattern(p, 3, header, 1, ElemNotchVertex), 0) << version;
    EXPECT_EQ(header, 0) << version;
  }
}

// A point added and deleted again before any look-up is not found, neither
// by the look-up that lays the layer out again nor by the next.
TEST_F(Lookups, APointDeletedBeforeItsLookUpIsNotFound) {
  const int16_t a = Point(0, 0);
  p.store.ElemNumber[a] = 7;
  ASSERT_EQ(LayerPointByNumber(p.store, p.layers, 1, 7), a);
  const int16_t b = Point(1, 1);
  p.store.ElemNumber[b] = 8;
  DeletePoint(p, b);
  for (int twice = 0; twice < 2; ++twice) {
    EXPECT_EQ(LayerPointByNumber(p.store, p.layers, 1, 7), a) << twice;
    for (const int none : {8, 0}) EXPECT_EQ(LayerPointByNumber(p.store, p.layers, 1, none), 0) << none << " " << twice;
  }
  // The last layer has its index; no layer outside 1..13 has one.
  p.layers.LayerPointFirst[kLayerCount] = p.layers.LayerPointLast[kLayerCount] = a;
  EXPECT_EQ(LayerPointByNumber(p.store, p.layers, kLayerCount, 7), a);
  EXPECT_EQ(LayerPointByNumber(p.store, p.layers, 0, 7), 0);
  EXPECT_FALSE(PointNumbersCurrent(p.store, p.layers, 0));
}

TEST_F(Lookups, LinkedElementAndTempPoints) {
  EXPECT_EQ(LinkedElementOfType(p, ElemOutlineVertex), 0);  // no current object
  const int16_t h = Object(KindPattern);
  const int16_t a = Vertex(ElemOutlineVertex, 0, 0, 0);
  const int16_t b = Vertex(ElemOutlineVertex, 1, 0, 1);
  EXPECT_EQ(LinkedElementOfType(p, ElemOutlineVertex), b);
  EXPECT_EQ(LinkedElementOfType(p, ElemCurveVertex), 0);
  p.store.InsertAnchors[1] = a;
  EXPECT_EQ(LinkedElementOfType(p, ElemOutlineVertex), a);
  p.store.ElemType[h] = KindPiece;
  EXPECT_EQ(LinkedElementOfType(p, ElemOutlineVertex), 0);

  auto& t = p.drawing.TempPoints;
  EXPECT_EQ(FindTempPoint(p, 4), 0);
  t.Count = 3;
  t.VertexNumber[1] = 2;
  t.VertexNumber[2] = 4;
  t.VertexNumber[3] = 4;
  EXPECT_EQ(FindTempPoint(p, 4), 2);
  EXPECT_EQ(FindTempPoint(p, 5), 0);
  t.VertexNumber[3] = 6;
  EXPECT_EQ(FindTempPoint(p, 6), 3) << "the list's last entry";
}

TEST_F(Lookups, ObjectInViewCountsTouching) {
  const int16_t h = Object(KindPiece);
  const int16_t s1 = p.store.ElemNext[h];
  p.drawing.ViewWindow = {-10, 10, -5, 5};
  const struct {
    float x1, x2, y1, y2;
    bool want;
  } kCases[] = {{0, 1, 0, 1, true}, {10, 20, 0, 1, true}, {10.01f, 20, 0, 1, false},
                {-30, 30, -30, 30, true}, {0, 1, -9, -5, true}, {0, 1, -9, -5.01f, false},
                {-20, -10, 0, 1, true}, {-20, -10.01f, 0, 1, false}, {0, 1, 5, 9, true}, {0, 1, 5.01f, 9, false}};
  for (const auto& c : kCases) {
    p.store.ElemX[h] = c.x1, p.store.ElemY[h] = c.x2, p.store.ElemX[s1] = c.y1, p.store.ElemY[s1] = c.y2;
    EXPECT_EQ(ObjectInView(p, h), c.want) << c.x1 << " " << c.y2;
  }
  EXPECT_FALSE(ObjectInView(p, 0));
}

TEST_F(Lookups, AngleWithinArcTakesTheRangeOfTheArc) {
  const int16_t h = Object(KindPiece);
  const int16_t arc = Vertex(ElemArcVertex, 0, 0, 10);
  const int16_t angles = Vertex(ElemArcVertex, 0, 0, -1);
  const struct {
    float a1, a2, px, py;
    bool within;
    float angle;
  } kCases[] = {
      {0, 90, 1, 1, true, 45},      {90, 0, 1, 1, true, 45},    // the range is ordered
      {350, 370, 1, 0.0875f, true, 365.0f}, {-30, 30, 1, -0.176327f, true, -10.0f},
      {0, 90, -1, -1, false, 225},  // a miss leaves the plain direction
  };
  for (const auto& c : kCases) {
    p.store.ElemX[angles] = c.a1;
    p.store.ElemY[angles] = c.a2;
    float angle = -1;
    EXPECT_EQ(AngleWithinArc(p, arc, c.px, c.py, angle), c.within) << c.a1;
    EXPECT_NEAR(angle, c.angle, 0.01) << c.a1;
  }
  p.store.ElemValue[arc] = 0;  // no radius: the angle is not touched
  float angle = 77;
  EXPECT_FALSE(AngleWithinArc(p, arc, 1, 1, angle));
  EXPECT_EQ(angle, 77);
  (void)h;
}

}  // namespace
}  // namespace geomutiltest
