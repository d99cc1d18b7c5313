// The curve generator: the shape of its output (control points kept, the
// number of points per span), the natural spline itself, and every refusal
// leaving an empty buffer rather than part of a curve.
#include "cad/geomutil/spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cad/drafting/drafting_state.h"

namespace {

using tamsu::drafting::OutlineBuffer;
using tamsu::geomutil::ControlPointList;
using tamsu::geomutil::GenerateCurvePoints;

struct Pt {
  float x, y;
};

ControlPointList List(const std::vector<Pt>& pts) {
  ControlPointList c;
  for (const Pt& q : pts) tamsu::geomutil::AppendControlPoint(c, q.x, q.y);
  return c;
}

ControlPointList Zigzag(int n) {
  std::vector<Pt> pts;
  for (int i = 0; i < n; ++i) pts.push_back({static_cast<float>(i * 10), static_cast<float>((i % 2) * 5)});
  return List(pts);
}

struct SplineTest : ::testing::Test {
  std::unique_ptr<OutlineBuffer> out = std::make_unique<OutlineBuffer>();
};

TEST_F(SplineTest, ThreePointsThreeStepsGiveSevenPointsThroughTheControlPoints) {
  const ControlPointList c = List({{0, 0}, {10, 10}, {20, 0}});
  int16_t s = 3;
  ASSERT_EQ(GenerateCurvePoints(c, s, 3, *out), 7);
  const int16_t pens[] = {1, 0, 0, 2, 0, 0, 3};
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(out->Pen[i], pens[i - 1]) << i;
  // Control points are copied, not evaluated.
  EXPECT_EQ(out->X[4], 10.0f);
  EXPECT_EQ(out->Y[4], 10.0f);
  EXPECT_EQ(out->X[7], 20.0f);
  // Symmetric control points give a symmetric curve.
  EXPECT_NEAR(out->X[2] + out->X[6], 20.0f, 1e-4f);
  EXPECT_NEAR(out->Y[2], out->Y[6], 1e-4f);
  EXPECT_GT(out->Y[3], 0.0f);  // the curve bends up towards the middle point
}

TEST_F(SplineTest, CollinearEvenlySpacedPointsStayOnTheirLineEvenlySpaced) {
  const ControlPointList c = List({{0, 0}, {3, 4}, {6, 8}, {9, 12}});
  int16_t s = 5;
  ASSERT_EQ(GenerateCurvePoints(c, s, 3, *out), 16);
  for (int i = 1; i <= 16; ++i) {
    const float t = static_cast<float>(i - 1) / 5.0f;  // in units of one span
    EXPECT_NEAR(out->X[i], 3.0f * t, 1e-4f) << i;
    EXPECT_NEAR(out->Y[i], 4.0f * t, 1e-4f) << i;
  }
}

TEST_F(SplineTest, MovedControlPointsMoveTheCurveWithThem) {
  int16_t s = 4;
  ASSERT_EQ(GenerateCurvePoints(List({{0, 0}, {10, 10}, {20, 0}, {30, 5}}), s, 3, *out), 13);
  const auto atOrigin = std::make_unique<OutlineBuffer>(*out);
  ASSERT_EQ(GenerateCurvePoints(List({{5, -3}, {15, 7}, {25, -3}, {35, 2}}), s, 3, *out), 13);
  for (int i = 1; i <= 13; ++i) {
    EXPECT_NEAR(out->X[i], atOrigin->X[i] + 5, 1e-4f) << i;
    EXPECT_NEAR(out->Y[i], atOrigin->Y[i] - 3, 1e-4f) << i;
  }
}

TEST_F(SplineTest, CollinearPointsAtUnequalSpacingStayOnTheirLineSpanBySpan) {
  // Chords of 5, 10 and 5: each span is cut into equal steps of its own.
  const ControlPointList c = List({{0, 0}, {3, 4}, {9, 12}, {12, 16}});
  int16_t s = 4;
  ASSERT_EQ(GenerateCurvePoints(c, s, 3, *out), 13);
  for (int k = 1; k <= 3; ++k)
    for (int j = 0; j <= 4; ++j) {
      const int i = 1 + (k - 1) * 4 + j;
      const float t = static_cast<float>(j) / 4.0f;
      EXPECT_NEAR(out->X[i], c.X[k] + t * (c.X[k + 1] - c.X[k]), 1e-4f) << i;
      EXPECT_NEAR(out->Y[i], c.Y[k] + t * (c.Y[k + 1] - c.Y[k]), 1e-4f) << i;
    }
}

TEST_F(SplineTest, OneStepCopiesTheControlPointsEvenWhenTwoCoincide) {
  const ControlPointList c = List({{0, 0}, {5, 5}, {5, 5}, {9, 1}});
  int16_t s = 1;
  ASSERT_EQ(GenerateCurvePoints(c, s, 3, *out), 4);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(out->Pen[i], i);
    EXPECT_EQ(out->X[i], c.X[i]);
  }
}

TEST_F(SplineTest, ASectionCountBelowOneIsReplacedByTheDefaultForGood) {
  const ControlPointList c = List({{0, 0}, {10, 10}, {20, 0}});
  int16_t s = 0;
  EXPECT_EQ(GenerateCurvePoints(c, s, 4, *out), 9);
  EXPECT_EQ(s, 4);
}

TEST_F(SplineTest, ALongCurveIsWrittenWholeOrNotAtAll) {
  const ControlPointList c = Zigzag(512);
  int16_t s = 6;
  // 1 + 511 * 6 points: more than the old 2,558, all kept.
  ASSERT_EQ(GenerateCurvePoints(c, s, 3, *out), 3067);
  EXPECT_EQ(out->Pen[3067], 512);
  EXPECT_EQ(out->X[3067], c.X[512]);
  s = 21;  // 1 + 511 * 21 would overrun the 10,240-point buffer
  EXPECT_EQ(GenerateCurvePoints(c, s, 3, *out), 0);
  EXPECT_EQ(out->Count, 0);
}

TEST_F(SplineTest, RefusalsLeaveAnEmptyBuffer) {
  const struct {
    const char* what;
    ControlPointList list;
    int16_t sections;
  } kCases[] = {
      {"two points", List({{0, 0}, {1, 1}}), 3},
      {"two equal consecutive points", List({{0, 0}, {4, 4}, {4, 4}, {8, 0}}), 3},
      {"no points", ControlPointList{}, 3},
      {"more points than the buffer holds", List({{0, 0}, {1, 1}, {2, 0}}), 5120},
  };
  for (auto c : kCases) {
    out->Count = 99;
    EXPECT_EQ(GenerateCurvePoints(c.list, c.sections, 3, *out), 0) << c.what;
    EXPECT_EQ(out->Count, 0) << c.what;
  }
  ControlPointList over = Zigzag(512);
  over.Count = 513;  // a list that was overfilled by its caller
  int16_t s = 3;
  EXPECT_EQ(GenerateCurvePoints(over, s, 3, *out), 0);
}

TEST_F(SplineTest, TheListTakesAtMost512Points) {
  ControlPointList c = Zigzag(511);
  EXPECT_TRUE(tamsu::geomutil::AppendControlPoint(c, 1, 1));
  EXPECT_FALSE(tamsu::geomutil::AppendControlPoint(c, 1, 1));
  EXPECT_EQ(c.Count, 512);
}

}  // namespace
