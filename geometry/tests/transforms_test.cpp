// Rotation, mirroring and the two-point similarity, each with a set-up the
// object remembers between calls.
#include <gtest/gtest.h>

#include "geometry/tools_implementation.h"

namespace {

constexpr float kTol = 1e-5f;  // a quarter turn's cosine is -4.4e-8, not 0

struct Point {
  float x, y;
};

Point Map(vorlix::Tools& t, int16_t mode, Point p) {
  Point out{-99, -99};
  t.Depend(mode, p.x, p.y, out.x, out.y);
  return out;
}

void SetUpDepend(vorlix::Tools& t, Point b1, Point b2, Point t1, Point t2) {
  const Point keep[] = {b1, b2, t1, t2};
  t.Depend(0, b1.x, b1.y, b2.x, b2.y);
  t.Depend(1, t1.x, t1.y, t2.x, t2.y);
  EXPECT_EQ(b1.x, keep[0].x);  // the set-up calls leave their points alone
  EXPECT_EQ(b2.y, keep[1].y);
  EXPECT_EQ(t1.x, keep[2].x);
  EXPECT_EQ(t2.y, keep[3].y);
}

TEST(Depend, FreshObjectMapsByIdentity) {
  for (int16_t mode : {2, 3, 4}) {
    vorlix::ToolsImplementation t;
    const Point got = Map(t, mode, {3, 4});
    EXPECT_EQ(got.x, 3) << mode;
    EXPECT_EQ(got.y, 4) << mode;
  }
  vorlix::ToolsImplementation t;
  float x1 = 7, y1 = 0, x2 = 0, y2 = 0;
  t.Depend(9, x1, y1, x2, y2);
  EXPECT_EQ(x1, 0);  // no rotation yet
}

TEST(Depend, CarriesBasePairOntoTargetPair) {
  const struct { Point b1, b2, t1, t2; float rotation; int16_t mode; Point in, want; } kCases[] = {
      // ratio 2, a quarter turn
      {{0, 0}, {10, 0}, {5, 5}, {5, 25}, 90, 2, {10, 0}, {5, 25}},
      {{0, 0}, {10, 0}, {5, 5}, {5, 25}, 90, 2, {0, 0}, {5, 5}},
      {{0, 0}, {10, 0}, {5, 5}, {5, 25}, 90, 4, {10, 0}, {5, 15}},  // turn and move only
      {{0, 0}, {10, 0}, {5, 5}, {5, 25}, 90, 3, {5, 15}, {10, 0}},  // back, turning only
      // a base of no length: ratio 1, no turn, only moved
      {{1, 1}, {1, 1}, {4, 4}, {9, 9}, 0, 2, {2, 3}, {5, 6}},
      {{1, 1}, {1, 1.0009f}, {4, 4}, {9, 9}, 0, 2, {2, 3}, {5, 6}},
      // a half turn at ratio 0.5
      {{2, 2}, {6, 2}, {0, 0}, {-2, 0}, 180, 2, {6, 4}, {-2, -1}},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << "mode " << k.mode << " of (" << k.in.x << "," << k.in.y
                                    << ")");
    vorlix::ToolsImplementation t;
    SetUpDepend(t, k.b1, k.b2, k.t1, k.t2);
    const Point got = Map(t, k.mode, k.in);
    EXPECT_NEAR(got.x, k.want.x, kTol);
    EXPECT_NEAR(got.y, k.want.y, kTol);
    float rotation = -1, unused = 0;
    t.Depend(5, rotation, unused, unused, unused);
    EXPECT_EQ(rotation, k.rotation);
  }
}

TEST(Depend, ModeThreeUndoesModeFour) {
  vorlix::ToolsImplementation t;
  SetUpDepend(t, {1, 2}, {4, 6}, {-3, 5}, {2, -7});
  for (Point p : {Point{0, 0}, Point{10, -3}, Point{-250.5f, 1200}}) {
    const Point back = Map(t, 3, Map(t, 4, p));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
  }
}

TEST(Mirror, ReflectsInLine) {
  const struct { int16_t setup; Point p1, p2; Point in, want; } kCases[] = {
      {1, {0, 0}, {0, 10}, {4, 7}, {-4, 7}},  // the y axis through two points
      {2, {0, 1}, {2, 0}, {1, 5}, {1, -1}},   // y = 2 from its coefficients
      {1, {0, 0}, {10, 10}, {3, 1}, {1, 3}},
      {2, {1, 1}, {0, 0}, {2, 0}, {0, -2}},   // x + y = 0
  };
  vorlix::ToolsImplementation t;
  for (const auto& k : kCases) {
    Point p1 = k.p1, p2 = k.p2;
    t.Mirror(k.setup, p1.x, p1.y, p2.x, p2.y);
    EXPECT_EQ(p1.x, k.p1.x);
    EXPECT_EQ(p2.y, k.p2.y);
    Point in = k.in, out{-99, -99};
    t.Mirror(3, in.x, in.y, out.x, out.y);
    EXPECT_NEAR(out.x, k.want.x, kTol);
    EXPECT_NEAR(out.y, k.want.y, kTol);
    EXPECT_EQ(in.x, k.in.x);  // the input point is not changed
    EXPECT_EQ(in.y, k.in.y);
  }
}

TEST(Mirror, WithoutLineMapsNothing) {
  vorlix::ToolsImplementation fresh;
  vorlix::ToolsImplementation samePoints;
  float x = 2, y = 2, x2 = 2, y2 = 2;
  samePoints.Mirror(1, x, y, x2, y2);
  for (vorlix::Tools* t : {&fresh, &samePoints}) {
    float ix = 4, iy = 7, ox = 11, oy = 12;
    t->Mirror(3, ix, iy, ox, oy);
    EXPECT_EQ(ox, 11);
    EXPECT_EQ(oy, 12);
  }
}

TEST(Rotate, TurnsAboutCentreWithGivenCosineAndSine) {
  const struct { Point centre; float cs, sn; Point in, want; } kCases[] = {
      {{1, 1}, 0, 1, {2, 1}, {1, 2}},
      {{0, 0}, -1, 0, {3, 4}, {-3, -4}},
      {{1, 0}, 2, 0, {2, 1}, {3, 2}},  // not normalised: it scales
  };
  for (const auto& k : kCases) {
    vorlix::ToolsImplementation t;
    Point c = k.centre, cs{k.cs, k.sn}, p = k.in;
    t.Rotate(0, c.x, c.y);
    t.Rotate(1, cs.x, cs.y);
    EXPECT_EQ(c.x, k.centre.x);
    EXPECT_EQ(cs.y, k.sn);
    t.Rotate(2, p.x, p.y);
    EXPECT_EQ(p.x, k.want.x);
    EXPECT_EQ(p.y, k.want.y);
  }
}

TEST(Transforms, SetUpsAreIndependent) {
  vorlix::ToolsImplementation t;
  float a = 0, b = 0, c = 0, d = 10;
  t.Mirror(1, a, b, c, d);  // the y axis
  SetUpDepend(t, {0, 0}, {10, 0}, {5, 5}, {5, 25});
  float cx = 3, cy = 3, cs = 0, sn = 1;
  t.Rotate(0, cx, cy);
  t.Rotate(1, cs, sn);
  float x = 4, y = 7, ox = 0, oy = 0;
  t.Mirror(3, x, y, ox, oy);
  EXPECT_EQ(ox, -4);
  EXPECT_EQ(oy, 7);
  const Point mapped = Map(t, 2, {10, 0});
  EXPECT_NEAR(mapped.x, 5, kTol);
  EXPECT_NEAR(mapped.y, 25, kTol);
}

}  // namespace
