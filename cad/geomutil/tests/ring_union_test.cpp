// A ring's crossings, and the outline of the area it winds round.
#include "cad/geomutil/ring_union.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using tamsu::geomutil::RingCrossesItself;
using tamsu::geomutil::RingPoint;
using tamsu::geomutil::UnionOuterRing;
using Ring = std::vector<RingPoint>;

double Area(const Ring& r) {
  double a = 0;
  for (size_t i = 0; i < r.size(); ++i) {
    const RingPoint &p = r[i], &q = r[(i + 1) % r.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

TEST(RingUnionTest, TellsACrossingRingFromASimpleOne) {
  const struct {
    const char* name;
    Ring ring;
    bool crosses;
  } kCases[] = {
      {"square, closed", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, false},
      {"square with a doubled point and a point on a side", {{0, 0}, {5, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}, false},
      {"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, true},
      {"a spike that runs back on itself", {{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 20}, {5, 10}, {0, 10}}, true},
      {"a point touching a side", {{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}}, true},
      {"swallowtail", {{0, 0}, {12, 0}, {10, -2}, {8, 2}, {20, 2}, {20, 10}, {0, 10}}, true},
      {"a hair apart", {{0, 0}, {10, 0}, {10, 10}, {5, 0.001}, {0, 10}}, false},
      {"a step shorter than a hair", {{0, 0}, {10, 0}, {10, -0.000005}, {20, 0}, {20, 10}, {0, 10}}, false},
      {"a hair's step closing the ring", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0.000005, -0.000005}}, false},
  };
  for (const auto& c : kCases) EXPECT_EQ(RingCrossesItself(c.ring), c.crosses) << "case: " << c.name;
}

TEST(RingUnionTest, TheUnionKeepsTheOuterRingItsPointsAndItsWayRound) {
  // A swallowtail under the bottom side, both ways round: the loop goes,
  // the meeting point (9, 0) of the crossing sides comes in, the rest stays.
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "clockwise" : "anticlockwise");
    Ring ring = {{0, 0}, {12, 0}, {10, -2}, {8, 2}, {20, 2}, {20, 10}, {0, 10}};
    const Ring expectKept = {{0, 0}, {8, 2}, {20, 2}, {20, 10}, {0, 10}};
    if (reversed) ring = Ring(ring.rbegin(), ring.rend());
    Ring out;
    std::vector<int> from;
    ASSERT_TRUE(UnionOuterRing(ring, out, from));
    ASSERT_EQ(out.size(), from.size());
    EXPECT_FALSE(RingCrossesItself(out));
    EXPECT_EQ(Area(out) > 0, Area(ring) > 0) << "its own way round";
    for (const RingPoint& k : expectKept) {
      bool found = false;
      for (size_t i = 0; i < out.size(); ++i)
        if (out[i].x == k.x && out[i].y == k.y) found = from[i] >= 0 && ring[static_cast<size_t>(from[i])].x == k.x;
      EXPECT_TRUE(found) << k.x << "," << k.y << " kept exactly";
    }
    int met = 0;
    for (size_t i = 0; i < out.size(); ++i)
      if (from[i] < 0) {
        ++met;
        EXPECT_NEAR(out[i].x, 9, 1e-6);
        EXPECT_NEAR(out[i].y, 0, 1e-6);
      }
    EXPECT_EQ(met, 1);
    for (const RingPoint& q : out) EXPECT_GE(q.y, -1e-6) << "the loop gone";
  }
  Ring out;
  std::vector<int> from;
  EXPECT_FALSE(UnionOuterRing({{0, 0}, {10, 0}, {20, 0}}, out, from)) << "no area";
  EXPECT_TRUE(out.empty());
}

TEST(RingUnionTest, TheOutlineKeptGoesRoundThePointsGivenNotTheLargestArea) {
  // A square ring with a long spike hanging from a crossing at its bottom
  // side (where the offsets of a narrow dart's legs meet far out), winding
  // the other way and holding more area than the square: the ring round
  // the points given (the square's corners inside it) stays, its own way
  // round; without them the larger spike does.
  const Ring square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "clockwise" : "anticlockwise");
    Ring ring = {{0, 0}, {8, 0}, {-20, -200}, {2, -0.5}, {10, 0}, {10, 10}, {0, 10}};
    if (reversed) ring = Ring(ring.rbegin(), ring.rend());
    const Ring keep = {{1, 1}, {9, 9}};
    Ring out;
    std::vector<int> from;
    ASSERT_TRUE(UnionOuterRing(ring, out, from, keep));
    EXPECT_NEAR(std::fabs(Area(out)), 100, 0.5) << "the square, to where the spike crosses its side";
    EXPECT_EQ(Area(out) > 0, !reversed) << "its own way round";
    for (const RingPoint& q : out) EXPECT_GE(q.y, -0.2) << "the spike gone";
    ASSERT_TRUE(UnionOuterRing(ring, out, from));
    EXPECT_GT(std::fabs(Area(out)), 100) << "the spike, the larger";
  }
  EXPECT_TRUE(tamsu::geomutil::RingWindsRound(square, {5, 5}));
  EXPECT_FALSE(tamsu::geomutil::RingWindsRound(square, {5, -1}));
  Ring out;
  std::vector<int> from;
  EXPECT_FALSE(UnionOuterRing({{0, 0}, {10, 0}, {20, 0}}, out, from, {{5, 0}})) << "no area";
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(UnionOuterRing({{0, 0}, {10, 0}, {0, 10}}, out, from, {{1, 1}})) << "a triangle is an outline";
  EXPECT_EQ(out.size(), 3u);
}

}  // namespace
