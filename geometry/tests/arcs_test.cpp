// Arcs through three points and tangent arcs after a segment or an arc.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/tools_implementation.h"

namespace {

constexpr float kTol = 1e-4f;

struct Arc {
  float ex, ey, r, q1, q2;
};

void ExpectArc(const Arc& got, const Arc& want) {
  EXPECT_NEAR(got.ex, want.ex, kTol);
  EXPECT_NEAR(got.ey, want.ey, kTol);
  EXPECT_NEAR(got.r, want.r, kTol);
  EXPECT_NEAR(got.q1, want.q1, kTol);
  EXPECT_NEAR(got.q2, want.q2, kTol);
}

TEST(Arcs, ThroughThreePoints) {
  const struct { float x1, y1, x2, y2, x3, y3; Arc want; } kCases[] = {
      {10, 0, 0, 10, -10, 0, {0, 0, 10, 0, 180}},     // counter-clockwise
      {-10, 0, 0, 10, 10, 0, {0, 0, 10, 180, 0}},     // clockwise
      {-10, 0, 10, 0, 0, 10, {0, 0, 10, 180, 450}},   // first chord level: 270 through (10, 0)
      {0, 10, 10, 0, 0, -10, {0, 0, 10, 90, -90}},    // second chord level
      {3, 4, 5, 0, 4, -3, {0, 0, 5, 53.130102f, -36.869898f}},
      {13, 24, 15, 20, 14, 17, {10, 20, 5, 53.130102f, -36.869898f}},  // the same about (10, 20)
      // No arc: the centre is P1, the angles hold P3.
      {0, 0, 1, 1, 2, 2, {0, 0, 0, 2, 2}},            // collinear
      {1, 1, 1.0005f, 1, 5, 3, {1, 1, 0, 5, 3}},      // P1 and P2 within a thousandth
      {0, 0, 5, 0, 9, 0.0004f, {0, 0, 0, 9, 0.0004f}},  // both chords level
      {0, 0, 5, 5, 5.0003f, 5, {0, 0, 0, 5.0003f, 5}},  // P2 and P3 within a thousandth
      {0, 0, 5, 5, 0, 0, {0, 0, 0, 0, 0}},            // P1 = P3
  };
  vorlix::ToolsImplementation t;
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << "(" << k.x1 << "," << k.y1 << ") (" << k.x2 << "," << k.y2
                                    << ") (" << k.x3 << "," << k.y3 << ")");
    Arc got{};
    t.Arc3(k.x1, k.y1, k.x2, k.y2, k.x3, k.y3, got.ex, got.ey, got.r, got.q1, got.q2);
    if (k.want.r == 0) {  // the failure result is copied, so exact
      EXPECT_EQ(got.r, 0);
      EXPECT_EQ(got.ex, k.want.ex);
      EXPECT_EQ(got.ey, k.want.ey);
      EXPECT_EQ(got.q1, k.want.q1);
      EXPECT_EQ(got.q2, k.want.q2);
    } else {
      ExpectArc(got, k.want);
    }
  }
}

TEST(Arcs, TangentAfterPreviousElement) {
  // `before` is the previous element as Arc1 takes it: an arc (r <> 0), or
  // with r = 0 the segment from (ex, ey) to (q1, q2).
  const struct { Arc before; float x3, y3; Arc want; } kCases[] = {
      {{0, 0, 0, 10, 0}, 20, 10, {10, 10, 10, 270, 360}},    // turning left
      {{0, 0, 0, 10, 0}, 20, -10, {10, -10, 10, 90, 0}},     // turning right
      {{0, 0, 0, 10, 0}, 0, 10, {10, 10, 10, 270, 540}},     // back over the start
      {{0, 0, 0, 10, 10}, 20, 10, {15, 5, 7.0710678f, 135, 45}},    // bisector vertical
      {{0, 0, 0, 10, 10}, 20, 0, {15, 5, 7.0710678f, 495, 315}},    // general case
      {{0, 0, 10, 0, 90}, -10, 20, {0, 20, 10, 270, 180}},   // away from the old centre
      {{0, 0, 10, 0, 90}, -10, 0, {0, 0, 10, 90, 180}},      // on the old centre's side
      {{0, 0, 10, 90, 0}, 20, 10, {20, 0, 10, 180, 450}},    // after a clockwise arc, bending back
      {{0, 0, 10, 90, 0}, 0, -10, {0, 0, 10, 360, 270}},     // ... or going on clockwise
      // No arc: the centre is the joint, the angles hold P3.
      {{0, 0, 0, 10, 0}, 30, 0, {10, 0, 0, 30, 0}},          // on the tangent
      {{5, 5, 0, 5, 5}, 8, 9, {5, 5, 0, 8, 9}},              // a segment of no length
      {{0, 0, 10, 90, 90}, -10, 20, {0, 10, 0, -10, 20}},    // an arc of no length
  };
  vorlix::ToolsImplementation t;
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << "after (" << k.before.ex << "," << k.before.ey << ") r"
                                    << k.before.r << " " << k.before.q1 << "," << k.before.q2
                                    << " to (" << k.x3 << "," << k.y3 << ")");
    Arc got = k.before;
    t.Arc1(k.x3, k.y3, got.ex, got.ey, got.r, got.q1, got.q2);
    ExpectArc(got, k.want);
    if (k.want.r == 0) {
      EXPECT_EQ(got.r, 0);
    }
  }
}

// The direction of travel at angle q (degrees) of an arc around its centre.
void TravelAt(float q, bool ccw, double& dx, double& dy) {
  const double a = q * 3.14159265358979 / 180;
  dx = ccw ? -std::sin(a) : std::sin(a);
  dy = ccw ? std::cos(a) : -std::cos(a);
}

// A tangent arc leaves the joint in the previous element's direction: never
// a cusp, wherever on the pattern the joint lies.
TEST(Arcs, TangentArcsContinueThePreviousDirectionAtPatternCoordinates) {
  std::mt19937 rng(20261228);
  std::uniform_real_distribution<float> coord(-1500, 1500), radius(1, 500), angle(0, 360), sweep(-270, 270);
  vorlix::ToolsImplementation t;
  int made = 0;
  constexpr int kTries = 4000;
  for (int n = 0; n < kTries; ++n) {
    const bool afterArc = n % 2 == 1;
    Arc before{};
    double wx, wy;  // the previous element's direction at its end
    float bx, by;
    if (afterArc) {
      before = {coord(rng), coord(rng), radius(rng), angle(rng), 0};
      before.q2 = before.q1 + sweep(rng);
      if (std::fabs(before.q2 - before.q1) < 1) continue;
      TravelAt(before.q2, before.q2 > before.q1, wx, wy);
      const double e = before.q2 * 3.14159265358979 / 180;
      bx = static_cast<float>(before.ex + before.r * std::cos(e));
      by = static_cast<float>(before.ey + before.r * std::sin(e));
    } else {
      before = {coord(rng), coord(rng), 0, coord(rng), coord(rng)};
      bx = before.q1;
      by = before.q2;
      const double len = std::hypot(bx - before.ex, by - before.ey);
      if (len < 1) continue;
      wx = (bx - before.ex) / len;
      wy = (by - before.ey) / len;
    }
    const float x3 = coord(rng), y3 = coord(rng);
    const double ux = x3 - bx, uy = y3 - by, ul = std::hypot(ux, uy);
    if (ul < 1 || std::fabs(ux * wy - uy * wx) / ul < 0.01) continue;  // P3 on or near the tangent
    SCOPED_TRACE(testing::Message() << (afterArc ? "arc " : "segment ") << before.ex << "," << before.ey << " r"
                                    << before.r << " " << before.q1 << "," << before.q2 << " to " << x3 << ","
                                    << y3);
    Arc got = before;
    t.Arc1(x3, y3, got.ex, got.ey, got.r, got.q1, got.q2);
    ASSERT_NE(got.r, 0);
    ++made;
    double dx, dy;
    TravelAt(got.q1, got.q2 > got.q1, dx, dy);
    EXPECT_GT(dx * wx + dy * wy, 0.99) << "a cusp at the joint";
    EXPECT_NEAR(std::hypot(got.ex - bx, got.ey - by), got.r, got.r * 1e-3 + 1e-2);
    EXPECT_NEAR(std::hypot(got.ex - x3, got.ey - y3), got.r, got.r * 1e-3 + 1e-2);
  }
  EXPECT_GT(made, kTries / 2);  // the draw reached the arcs it is about
}

}  // namespace
