// Direction angles and the intersections of lines and circles.
#include <gtest/gtest.h>

#include "common/vb_error.h"
#include "geometry/tools_implementation.h"

namespace {

constexpr float kTol = 1e-4f;  // only where rounding of a root or quotient is inherent

TEST(Angles, DirectionInDegrees) {
  const struct { float x1, y1, x2, y2, want; } kCases[] = {
      {0, 0, 1, 0, 0},     {0, 0, 0, 1, 90},     {0, 0, -1, 0, 180},  {0, 0, 0, -1, 270},
      {0, 0, 1, 1, 45},    {0, 0, -1, -1, 225},  {0, 0, 1, -1, 315},  {0, 0, -1, 1, 135},
      {0, 0, 0, 0, 0},                            // a zero vector
      {0, 0, 0.0005f, -3, 270},                   // dx under a thousandth counts as vertical
      {0, 0, -0.0009f, 3, 90},
      {0, 0, 0.0005f, 0.0001f, 90},               // ... whatever dy is
      {0, 0, 1, -0.00000001f, 360},               // 360 - q, q too small to change a Single
      {5, 5, 5, 5, 0},
  };
  vorlix::ToolsImplementation t;
  for (const auto& k : kCases) {
    float q = -1;
    t.Angles(k.x1, k.y1, k.x2, k.y2, q);
    EXPECT_EQ(q, k.want) << k.x1 << "," << k.y1 << " -> " << k.x2 << "," << k.y2;
  }
  float q;
  t.Angles(1, 2, 4, 6, q);
  EXPECT_NEAR(q, 53.130102f, kTol);
}

TEST(Angles, AngleCWithClockReversesX) {
  const struct { int16_t clock; float x2, y2, want; } kCases[] = {
      {1, 1, 1, 135}, {1, 1, -1, 225}, {1, 0, 0, 0},  // a zero vector stays 0
      {1, 1, 0, 180}, {1, -1, 0, 0},  {1, 0, -1, 270}, {0, 1, 1, 45}, {0, 1, -1, 315},
  };
  vorlix::ToolsImplementation t;
  for (const auto& k : kCases) {
    int16_t clock = k.clock;
    float x1 = 0, y1 = 0, x2 = k.x2, y2 = k.y2, q = -1;
    t.AngleC(clock, x1, y1, x2, y2, q);
    EXPECT_EQ(q, k.want) << k.clock << ": " << k.x2 << "," << k.y2;
    EXPECT_EQ(clock, k.clock);
    EXPECT_EQ(x2, k.x2);
    EXPECT_EQ(y2, k.y2);
  }
}

TEST(Angles, CosSinOfDirection) {
  const struct { float x1, y1, x2, y2, cs, sn; } kCases[] = {
      {2, 3, 2, 3, 1, 0},  // no length: the x direction
      {0, 0, 3, 4, 0.6f, 0.8f},
      {1, 1, 1, -4, 0, -1},
  };
  vorlix::ToolsImplementation t;
  for (const auto& k : kCases) {
    float cs = 9, sn = 9;
    t.CosSin(k.x1, k.y1, k.x2, k.y2, cs, sn);
    EXPECT_EQ(cs, k.cs);
    EXPECT_EQ(sn, k.sn);
  }
}

TEST(Intersections, LineLine) {
  const struct { float a1, b1, c1, a2, b2, c2; int16_t ch; float x, y; } kCases[] = {
      {1, 0, 1, 0, 1, 2, 1, 1, 2},
      {1, 1, 1, 2, 2, 5, 0, 0, 0},             // parallel
      {1, 1, 1, 1, 1.0009f, 2, 0, 0, 0},       // determinant under a thousandth
      {1, -1, 0, 1, 1, 4, 1, 2, 2},
  };
  vorlix::ToolsImplementation t;
  for (const auto& k : kCases) {
    int16_t ch = 5;
    float x = 99, y = 99;
    t.LnLn(k.a1, k.b1, k.c1, k.a2, k.b2, k.c2, ch, x, y);
    EXPECT_EQ(ch, k.ch);
    EXPECT_EQ(x, k.x);
    EXPECT_EQ(y, k.y);
  }
}

struct CircleCase {
  float a, b, c, x0, y0, r;  // line, then centre and radius (or two circles)
  int16_t request;
  int16_t ch;
  float x1, y1, x2, y2;
};

void ExpectCrossing(const CircleCase& k, int16_t ch, float x1, float y1, float x2, float y2) {
  EXPECT_EQ(ch, k.ch);
  EXPECT_NEAR(x1, k.x1, kTol);
  EXPECT_NEAR(y1, k.y1, kTol);
  EXPECT_NEAR(x2, k.x2, kTol);
  EXPECT_NEAR(y2, k.y2, kTol);
}

TEST(Intersections, LineCircle) {
  const CircleCase kCases[] = {
      {0, 1, 0, 0, 0, 5, 0, 2, 5, 0, -5, 0},  // first point on the (b, -a) side
      {0, 1, 5, 0, 0, 5, 0, 1, 0, 5, 0, 0},   // tangent
      {0, 1, 5.0004f, 0, 0, 5, 0, 1, 0, 5.0004f, 0, 0},  // tangent within a thousandth
      {0, 1, 6, 0, 0, 5, 0, 0, 0, 0, 0, 0},   // misses
      {0, 1, 6, 0, 0, 5, 1, 1, 0, 6, 0, 0},   // misses, but the foot was asked for
      {0, 1, 3, 0, 0, 5, 1, 1, 0, 3, 0, 0},   // meets, the foot only
      {0, 1, 6, 0, 0, 5, 2, 0, 0, 0, 0, 0},   // another request acts as 0
      {1, 0, 3, 0, 0, 5, 0, 2, 3, -4, 3, 4},
      {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},   // radius 0
      {1, 1, 0, 0, 0, -2, 0, 0, 0, 0, 0, 0},  // negative radius
  };
  vorlix::ToolsImplementation t;
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << k.a << "x+" << k.b << "y=" << k.c << " r=" << k.r
                                    << " request " << k.request);
    int16_t ch = k.request;
    float x1 = 99, y1 = 99, x2 = 99, y2 = 99;
    t.LnCir(k.a, k.b, k.c, k.x0, k.y0, k.r, ch, x1, y1, x2, y2);
    ExpectCrossing(k, ch, x1, y1, x2, y2);
  }
}

TEST(Intersections, LineCircleWithoutLineFails) {
  const struct { float c; int32_t error; } kCases[] = {
      {3, vb::kErrDivisionByZero},
      {0, vb::kErrOverflow},  // 0 / 0
  };
  vorlix::ToolsImplementation t;
  for (const auto& k : kCases) {
    int16_t ch = 0;
    float x1 = 99, y1 = 99, x2 = 99, y2 = 99;
    try {
      t.LnCir(0, 0, k.c, 1, 1, 5, ch, x1, y1, x2, y2);
      ADD_FAILURE() << "a line with a = b = 0 was accepted";
    } catch (const vb::Error& e) {
      EXPECT_EQ(e.number, k.error);
    }
    EXPECT_EQ(ch, 0);  // the outputs were cleared before the fault
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(y2, 0);
  }
}

TEST(Intersections, CircleCircle) {
  const CircleCase kCases[] = {
      // circle 1 (a, b, c) and circle 2 (x0, y0, r)
      {0, 0, 5, 8, 0, 5, 0, 2, 4, 3, 4, -3},  // right of circle 2 -> circle 1 first
      {0, 0, 5, 8, 0, 5, 1, 1, 4, 0, 0, 0},   // the foot only
      {0, 0, 5, 10, 0, 5, 0, 1, 5, 0, 0, 0},  // touching
      {0, 0, 1, 10, 0, 1, 0, 0, 0, 0, 0, 0},  // apart
      {0, 0, 3, 4, 0, 5, 0, 2, 0, 3, 0, -3},
  };
  vorlix::ToolsImplementation t;
  for (const auto& k : kCases) {
    SCOPED_TRACE(testing::Message() << "(" << k.a << "," << k.b << ") r" << k.c << " and ("
                                    << k.x0 << "," << k.y0 << ") r" << k.r);
    int16_t ch = k.request;
    float x1 = 99, y1 = 99, x2 = 99, y2 = 99;
    t.CirCir(k.a, k.b, k.c, k.x0, k.y0, k.r, ch, x1, y1, x2, y2);
    ExpectCrossing(k, ch, x1, y1, x2, y2);
  }
}

TEST(Intersections, ConcentricCirclesLeaveOutputs) {
  vorlix::ToolsImplementation t;
  int16_t ch = 7;
  float x1 = 1, y1 = 2, x2 = 3, y2 = 4;
  t.CirCir(2, 2, 5, 2, 2, 3, ch, x1, y1, x2, y2);
  EXPECT_EQ(ch, 7);
  EXPECT_EQ(x1, 1);
  EXPECT_EQ(y1, 2);
  EXPECT_EQ(x2, 3);
  EXPECT_EQ(y2, 4);
}

}  // namespace
