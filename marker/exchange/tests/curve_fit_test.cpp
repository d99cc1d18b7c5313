// The refit of imported curves: runs of curve points replaced by the points
// of a smooth curve, corners and texts kept.
#include "marker/exchange/curve_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

namespace ex = marker::exchange;

ex::ImportBuffer Buffer(std::vector<ex::ImportPoint> pts) {
  ex::ImportBuffer b(ex::kImportLineCapacity);
  b.Points = std::move(pts);
  return b;
}

std::vector<int16_t> Marks(const ex::ImportBuffer& b) {
  std::vector<int16_t> m;
  for (const ex::ImportPoint& pt : b.Points) m.push_back(pt.Mark);
  return m;
}

TEST(CurveFit, RunsComeBackWithTheMarksOfTheirRoles) {
  struct Case {
    const char* what;
    int16_t mode, sections;
    std::vector<ex::ImportPoint> in;
    std::vector<int16_t> marks;
  } cases[] = {
      {"corners only", 1, 3, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {0, 0, 0}},
      {"a corner and one curve end: straight", 1, 3, {{0, 0, 0}, {10, 0, 2}}, {0, 6}},
      {"corner, curve point, curve end at 3 sections", 1, 3, {{0, 0, 0}, {5, 5, 1}, {10, 0, 2}},
       {0, 1, 1, 5, 1, 1, 6}},
      {"section setting 0 counts as 3", 1, 0, {{0, 0, 0}, {5, 5, 1}, {10, 0, 2}}, {0, 1, 1, 5, 1, 1, 6}},
      {"sew line marks read mod 10", 2, 2, {{0, 0, 10}, {5, 5, 11}, {10, 0, 12}, {20, 0, 12}},
       {10, 11, 15, 11, 16, 16}},
      {"internal lines: texts to the front", 3, 3,
       {{0, 0, 40}, {1, 1, 50}, {2, 0, 50}, {1, 0, 50}, {5, 5, 45}, {10, 0, 46}},
       {50, 50, 50, 40, 41, 41, 45, 41, 41, 46}},
      {"one point comes back empty", 1, 3, {{1, 1, 0}}, {}},
      {"one point and a text: only the text", 3, 3, {{1, 1, 50}, {2, 0, 50}, {1, 0, 50}, {4, 4, 40}}, {50, 50, 50}},
      {"equal neighbours: the run gives nothing", 1, 3, {{0, 0, 0}, {0, 0, 1}, {10, 0, 2}}, {0}},
  };
  for (const Case& c : cases) {
    ex::ImportBuffer b = Buffer(c.in);
    ex::MkFitImportedCurve(b, c.mode, c.sections);
    EXPECT_EQ(Marks(b), c.marks) << c.what;
  }
}

TEST(CurveFit, TheCurvePassesThroughItsPointsSmoothly) {
  ex::ImportBuffer b = Buffer({{0, 0, 0}, {5, 5, 1}, {10, 0, 2}});
  ex::MkFitImportedCurve(b, 1, 3);
  ASSERT_EQ(b.Count(), 7);
  EXPECT_FLOAT_EQ(b.Points[3].X, 5);
  EXPECT_FLOAT_EQ(b.Points[3].Y, 5);
  EXPECT_FLOAT_EQ(b.Points[6].X, 10);
  // Symmetric run: the generated points mirror each other about x = 5, and
  // they lie above the chords (a bulging curve, not the polygon).
  for (int i = 1; i <= 2; ++i) {
    EXPECT_NEAR(b.Points[i].X, 10 - b.Points[6 - i].X, 1e-4);
    EXPECT_NEAR(b.Points[i].Y, b.Points[6 - i].Y, 1e-4);
    EXPECT_GT(b.Points[i].Y, b.Points[i].X * 1.0f - 1e-3f);
  }
  // A straight run stays straight, its points evenly spaced along it; a
  // run of points on a half circle keeps close to the circle between them.
  const std::vector<ex::CurvePoint> line = ex::MkSmoothCurvePoints({{0, 0}, {5, 5}, {10, 10}}, 3);
  ASSERT_EQ(line.size(), 7u);
  for (size_t j = 0; j < line.size(); ++j) {
    EXPECT_NEAR(line[j].X, 5.0 * j / 3, 1e-4) << j;
    EXPECT_NEAR(line[j].Y, 5.0 * j / 3, 1e-4) << j;
  }
  std::vector<ex::CurvePoint> half;
  for (int k = 0; k <= 4; ++k) half.push_back({static_cast<float>(10 * std::cos(k * M_PI / 4)), static_cast<float>(10 * std::sin(k * M_PI / 4))});
  const std::vector<ex::CurvePoint> arc = ex::MkSmoothCurvePoints(half, 3);
  ASSERT_EQ(arc.size(), 13u);
  for (size_t j = 0; j < arc.size(); ++j) EXPECT_NEAR(std::hypot(arc[j].X, arc[j].Y), 10, 0.5) << j;
}

TEST(CurveFit, ALongRunKeepsItsFirst511PointsAndItsLast) {
  std::vector<ex::CurvePoint> run;
  std::vector<ex::ImportPoint> in{{0, 0, 0}};
  for (int i = 1; i <= 600; ++i) in.push_back({static_cast<float>(i), static_cast<float>(std::sin(i * 0.01)), 1});
  in.back().Mark = 2;
  ex::ImportBuffer b = Buffer(in);
  ex::MkFitImportedCurve(b, 1, 1);  // one section a span: the output is the kept input
  ASSERT_EQ(b.Count(), 512);
  EXPECT_FLOAT_EQ(b.Points[510].X, 510);
  EXPECT_FLOAT_EQ(b.Points[511].X, 600);
  EXPECT_EQ(b.Points[511].Mark, 6);
}

TEST(CurveFit, SmoothingRefusesRunsOutsideItsRange) {
  EXPECT_TRUE(ex::MkSmoothCurvePoints({{0, 0}, {1, 1}}, 3).empty());
  std::vector<ex::CurvePoint> big(513);
  for (size_t i = 0; i < big.size(); ++i) big[i] = {static_cast<float>(i), 0};
  EXPECT_TRUE(ex::MkSmoothCurvePoints(big, 3).empty());
  big.pop_back();
  EXPECT_EQ(ex::MkSmoothCurvePoints(big, 3).size(), 1u + 511u * 3u);
}

}  // namespace
