// The numeric and unit helpers: the thousandths key, the roundings, the inch
// eighths, angles, font points and clipping to the view.
#include <gtest/gtest.h>

#include "cad/geomutil/numeric.h"
#include "cad/program.h"
#include "common/vb_error.h"
#include "geometry/tools_implementation.h"

namespace tamsu::geomutil {
namespace {

TEST(Numeric, KeysTruncateTowardZero) {
  const struct { float x, thousandths, hundredths, tenThousandths; } kCases[] = {
      {0.0009f, 0, 0, 9},    {-0.0009f, 0, 0, -9},  // below the key: zero, also negative
      {0.001f, 1, 0, 10},    {2.5f, 2500, 250, 25000},
      {-1.2345f, -1234, -123, -12345},
  };
  for (auto c : kCases) {
    EXPECT_EQ(FixThousandths(c.x), c.thousandths) << c.x;
    EXPECT_EQ(FixHundredths(c.x), c.hundredths) << c.x;
    EXPECT_EQ(FixTenThousandths(c.x), c.tenThousandths) << c.x;
  }
  EXPECT_FLOAT_EQ(VectorLength(3, -4), 5);
}

TEST(Numeric, RoundingsByMagnitude) {
  const struct { float in, cursor, magnitude; } kCases[] = {
      {12.34567f, 12.346f, 12.3f}, {123.456f, 123.46f, 123},  {1234.56f, 1234.6f, 1235},
      {-12.3454f, -12.345f, -12.3f}, {3.14159f, 3.142f, 3.14f}, {99.96f, 99.96f, 100},
      {-1.234f, -1.234f, -1.23f},  {-2.5f, -2.5f, -2.5f},
  };
  for (auto c : kCases) {
    float x = c.in, y = -c.in, m = c.in;
    RoundCursorXY(x, y);
    RoundByMagnitude(m);
    EXPECT_FLOAT_EQ(x, c.cursor) << c.in;
    EXPECT_FLOAT_EQ(m, c.magnitude) << c.in;
  }
  EXPECT_FLOAT_EQ(RoundToFiveDecimals(1.234564f), 1.23456f);
}

TEST(Numeric, IntegerFloorIsTheWholeNumberTest) {
  const struct { float in, want; } kCases[] = {{3, 3}, {3.5f, 3}, {-3.5f, -4}, {-32768, -32768}, {32767.4f, 32767}};
  for (auto c : kCases) EXPECT_EQ(IntegerFloor(c.in), c.want) << c.in;
  for (float bad : {32767.5f, -32769.0f, 1e9f}) {
    try {
      IntegerFloor(bad);
      ADD_FAILURE() << bad;
    } catch (const vb::Error& e) {
      EXPECT_EQ(e.number, vb::kErrOverflow);
    }
  }
}

TEST(Numeric, InchEighths) {
  const struct { float decimal, eighths; } kCases[] = {{2.5f, 2.4f}, {-1.25f, -1.2f}, {3, 3}, {0.875f, 0.7f}};
  for (auto c : kCases) {
    EXPECT_FLOAT_EQ(ToEighthsNotation(c.decimal), c.eighths) << c.decimal;
    EXPECT_FLOAT_EQ(FromEighthsNotation(c.eighths), c.decimal) << c.eighths;
  }
}

TEST(Numeric, DisplayCarriesEightEighthsIntoTheWhole) {
  auto prog = std::make_unique<Program>();
  Program& p = *prog;
  const struct { int16_t option, off; float digits, in, want; } kCases[] = {
      {1, 0, 1, 2.99f, 3},     // 2.792 rounds to 2.8: eight eighths carry
      {1, 0, 2, 2.99f, 2.79f},
      {1, 1, 2, 2.99f, 2.99f},  // eighths switched off for the moment
      {0, 0, 2, 2.996f, 3},
      {1, 0, 1, 2.5f, 2.4f},
  };
  for (auto c : kCases) {
    p.settings.InchEighthsOption = c.option;
    p.settings.EighthsDisplayOff = c.off;
    p.settings.DisplayDigits = c.digits;
    EXPECT_FLOAT_EQ(RoundForDisplay(p, c.in), c.want) << c.in << " digits " << c.digits;
  }
  p.settings.InchEighthsOption = 1;
  p.settings.EighthsDisplayOff = 0;
  EXPECT_FLOAT_EQ(ToDisplayUnits(p, 2.5f), 2.4f);
}

TEST(Numeric, AnglesAndArcs) {
  // An angle already in range comes back exactly as it was.
  const struct { float in, want; } kAngles[] = {{-30, 330}, {725, 5}, {360, 0}, {0, 0}, {-720, 0}, {0.1f, 0.1f}};
  for (auto c : kAngles) {
    float a = c.in;
    EXPECT_FLOAT_EQ(NormaliseAngle(a), c.want) << c.in;
    EXPECT_FLOAT_EQ(a, c.want) << c.in;
  }
  float huge = 3e12f, inf = INFINITY;  // ends, whatever the value
  EXPECT_GE(NormaliseAngle(huge), 0);
  NormaliseAngle(inf);

  vorlix::ToolsImplementation tools;
  float a1 = 0, a2 = 0;
  ArcEndAngles(tools, 0, 0, 10, 0, 0, 0, 0, -10, a1, a2);
  EXPECT_FLOAT_EQ(a1, 360);
  EXPECT_FLOAT_EQ(a2, 270);
  const float c350 = std::cos(350 * 3.14159265f / 180), s350 = std::sin(350 * 3.14159265f / 180);
  const float c10 = std::cos(10 * 3.14159265f / 180), s10 = std::sin(10 * 3.14159265f / 180);
  ArcEndAngles(tools, 0, 0, 10 * c350, 10 * s350, 0, 0, 10 * c10, 10 * s10, a1, a2);
  EXPECT_NEAR(a1, 350, 1e-3);
  EXPECT_NEAR(a2, 370, 1e-3);
  // Ends exactly half a turn apart keep their angles: no end is carried.
  ArcEndAngles(tools, 0, 0, 0, -10, 0, 0, 0, 10, a1, a2);
  EXPECT_FLOAT_EQ(a1, 270);
  EXPECT_FLOAT_EQ(a2, 90);
}

TEST(Numeric, FontPointsFromHeight) {
  const struct { int16_t h, points; } kCases[] = {{-16, 12}, {-13, 10}, {-3, 12}, {-40, 30}, {20, 20},
                                                     {32764, 24578}};  // the largest height that still adds up
  for (auto c : kCases) EXPECT_EQ(FontPointsFromHeight(c.h), c.points) << c.h;
  EXPECT_THROW(FontPointsFromHeight(32767), vb::Error);
}

TEST(Numeric, ClipLineToView) {
  const struct {
    float A, B, C;
    int16_t count;
    float x1, y1, x2, y2;
  } kCases[] = {
      {0, 1, 25, 2, 0, 25, 100, 25},     // horizontal: left and right edges
      {1, 0, 50, 2, 50, 50, 50, 0},      // vertical: top first, then bottom
      {1, 1, 150, 2, 100, 50, 100, 50},  // through a corner, found twice
      {1, 0, 200, 0, 0, 0, 0, 0},        // outside the view
      {1, -1, 0, 2, 50, 50, 0, 0},       // the diagonal: top, bottom, then stops at two
  };
  for (auto c : kCases) {
    const ClippedLine r = ClipLineToView(0, 100, 0, 50, c.A, c.B, c.C);
    EXPECT_EQ(r.count, c.count) << c.A << " " << c.B << " " << c.C;
    if (r.count < 2) continue;
    EXPECT_FLOAT_EQ(r.x1, c.x1);
    EXPECT_FLOAT_EQ(r.y1, c.y1);
    EXPECT_FLOAT_EQ(r.x2, c.x2);
    EXPECT_FLOAT_EQ(r.y2, c.y2);
  }
  // A view round the origin: x + y = 0 leaves by the top left and the bottom right.
  const ClippedLine r = ClipLineToView(-100, 100, -50, 50, 1, 1, 0);
  EXPECT_EQ(r.count, 2);
  EXPECT_FLOAT_EQ(r.x1, -50);
  EXPECT_FLOAT_EQ(r.y1, 50);
  EXPECT_FLOAT_EQ(r.x2, 50);
  EXPECT_FLOAT_EQ(r.y2, -50);
}

}  // namespace
}  // namespace tamsu::geomutil
