// The outline moved by the overlap allowance: the loops an offset cuts out
// in marker units and keeps in plot units, the far corner of a sharp tip,
// and an offset copy filled to its last slot.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "marker/placement/placement.h"
#include "marker/program.h"

namespace {

using Points = std::vector<std::pair<float, float>>;

struct OffsetTest : ::testing::Test {
  std::unique_ptr<marker::Program> p = std::make_unique<marker::Program>();
  void SetUp() override {
    p->gaps.Count = 1, p->gaps.Value[1] = 1, p->gaps.PieceGapSetting = -1;
    p->output.PlotStepX = 1, p->output.PlotStepY = 1;
  }
  Points Offset(const Points& outline, int16_t mode) {
    marker::placement::PieceOutlineBuffer& b = p->outline;
    int16_t n = 0;
    for (auto [x, y] : outline) ++n, b.X[size_t(n)] = x, b.Y[size_t(n)] = y;
    b.Count = n;
    marker::placement::OffsetPieceOutline(*p, mode, n);
    Points out;
    for (int k = 1; k <= b.OffsetCount; ++k) out.emplace_back(b.OffsetX[size_t(k)], b.OffsetY[size_t(k)]);
    return out;
  }
};

void ExpectPoints(const Points& got, const Points& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_NEAR(got[k].first, want[k].first, 1e-3) << k;
    EXPECT_NEAR(got[k].second, want[k].second, 1e-3) << k;
  }
}

TEST_F(OffsetTest, ANotchTooNarrowForTheAllowanceLosesItsLoopInMarkerUnitsOnly) {
  // A notch 2 wide at the top and 0.4 at its flat bottom, grown by 1: its
  // moved walls cross at x = 10 above the bottom; the bottom's two corners
  // beyond the crossing are a loop the corner-by-corner test does not see.
  const Points notch = {{0, 0},     {20, 0},    {20, 10}, {11, 10}, {10.5f, 4}, {10.2f, 3},
                        {9.8f, 3},  {9.5f, 4},  {9, 10},  {0, 10},  {0, 0}};
  // Reviewed: the walls moved by 1 cross at (10, 10.0416), the top moved
  // to y = 11 meets them at 10 -+ 0.0799.
  ExpectPoints(Offset(notch, 1), {{-1, -1}, {21, -1}, {21, 11}, {10.0799f, 11}, {10, 10.0416f}, {9.9201f, 11},
                                  {-1, 11}, {-1, -1}});
  // Stored from another corner, the loop near the outline's end goes alike.
  const Points fromTop = {{0, 10}, {0, 0}, {20, 0}, {20, 10}, {11, 10}, {10.5f, 4}, {10.2f, 3}, {9.8f, 3}, {9.5f, 4}, {9, 10}, {0, 10}};
  ExpectPoints(Offset(fromTop, 1), {{-1, 11}, {-1, -1}, {21, -1}, {21, 11}, {10.0799f, 11}, {10, 10.0416f}, {9.9201f, 11}, {-1, 11}});
  // In plot units the loop stays: the walls' crossing is not a point of it.
  ExpectPoints(Offset(notch, 0), {{-1, -1}, {21, -1}, {21, 11}, {10.0799f, 11}, {9.5121f, 4.1872f},
                                  {10.2757f, 6.7326f}, {9.9201f, 11}, {-1, 11}, {-1, -1}});
}

// Two moved edges whose boxes overlap but whose lines cross beyond them
// close no loop: every corner stays.
TEST_F(OffsetTest, EdgesWhoseLinesCrossBeyondThemCutNoLoop) {
  const Points outline = {{12, 0}, {3, 5}, {-6, 10}, {-10, 0}, {-5, -8}, {2, -3}, {12, 0}};
  ExpectPoints(Offset(outline, 1),
               {{14.557f, -0.277f}, {-6.507f, 11.426f}, {-11.117f, -0.100f}, {-5.284f, -9.432f}, {2.446f, -3.910f},
                {14.557f, -0.277f}});
}

// An edge of no length, inside the outline or closing it, gives no corner:
// the square shrinks by the allowance as without it.
TEST_F(OffsetTest, AnEdgeOfNoLengthGivesNoCorner) {
  const Points shrunk = {{1, 1}, {1, 9}, {9, 9}, {9, 1}, {1, 1}};
  const Points kOutlines[] = {
      {{0, 0}, {0, 10}, {0, 10}, {10, 10}, {10, 0}, {0, 0}},
      {{0, 0}, {0, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 0}, {0, 0}},
      {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}, {0, 0}},
      // nor does a point along a straight edge
      {{0, 0}, {0, 10}, {5, 10}, {10, 10}, {10, 0}, {0, 0}},
      {{0, 0}, {0, 5}, {0, 10}, {10, 10}, {10, 0}, {0, 0}},
  };
  for (const Points& outline : kOutlines) {
    SCOPED_TRACE(outline.size());
    for (int16_t mode : {1, 0}) ExpectPoints(Offset(outline, mode), shrunk);
  }
}

TEST_F(OffsetTest, ASharpTipKeepsItsFarCorner) {
  // A tip of about 5.7 degrees: its moved corner lies far beyond 2 x the
  // allowance, but its edges are not nearly parallel, so it stays.
  const Points tip = Offset({{0, 0}, {10, 0}, {0, 1}, {0, 0}}, 1);
  ASSERT_EQ(tip.size(), 4u);
  EXPECT_GT(tip[1].first, 20);  // the tip's corner, after the right angle's
  EXPECT_EQ(tip[3], tip[0]);
  // The tip the first corner: the same corners from it.
  const Points first = Offset({{10, 0}, {0, 1}, {0, 0}, {10, 0}}, 1);
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first[0], tip[1]);
  EXPECT_EQ(first[3], first[0]);
}

// In plot units the outline, the allowance and the tests of nearly parallel
// edges go with the plotter's steps: the same shapes, a plotter's steps
// bigger. A tip thin enough loses its far corner at either step.
TEST_F(OffsetTest, PlotUnitsGiveTheSameShapesAtAnyPlotterStep) {
  const Points kOutlines[] = {
      {{0, 0}, {10, 0}, {0, 0.00005f}, {0, 0}},  // a tip too thin for its corner
      {{0, 0}, {10, 0}, {0, 1}, {0, 0}},         // a sharp tip that keeps it
      {{0, 0}, {0, 10}, {5, 10}, {10, 10}, {10, 0}, {0, 0}},
  };
  for (const Points& outline : kOutlines) {
    SCOPED_TRACE(outline[2].second);
    p->output.PlotStepX = 1, p->output.PlotStepY = 1;
    const Points one = Offset(outline, 0);
    const float step = 40;
    Points scaled, want;
    for (auto [x, y] : outline) scaled.emplace_back(x * step, y * step);
    for (auto [x, y] : one) want.emplace_back(x * step, y * step);
    p->output.PlotStepX = step, p->output.PlotStepY = step;
    p->gaps.Value[1] = step;
    const Points got = Offset(scaled, 0);
    p->gaps.Value[1] = 1;
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
      EXPECT_NEAR(got[k].first, want[k].first, 0.05) << k;
      EXPECT_NEAR(got[k].second, want[k].second, 0.05) << k;
    }
  }
}

// No allowance set: no outline moved.
TEST_F(OffsetTest, NoAllowanceSetMovesNoOutline) {
  p->gaps.PieceGapSetting = 0;
  EXPECT_TRUE(Offset({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, 1).empty());
}

TEST_F(OffsetTest, AnOutlineOfTheLargestSizeFillsTheCopyToItsLastSlot) {
  // A staircase of 5 x 5 steps and a bent bottom, clockwise: 25,599
  // corners and the closing point. Shrunk by 1, each step's corners move
  // in by 1 both ways, and the first corner closes the copy in slot 25,600.
  const int steps = (marker::placement::kOffsetSlots - 4) / 2;
  Points stairs = {{0, 0}};
  for (int k = 0; k < steps; ++k) {
    stairs.emplace_back(5.0f * k, 5.0f * k + 5);
    stairs.emplace_back(5.0f * k + 5, 5.0f * k + 5);
  }
  stairs.emplace_back(5.0f * steps, 0);
  stairs.emplace_back(2.5f * steps, -1);
  stairs.emplace_back(0, 0);
  ASSERT_EQ(stairs.size(), size_t(marker::placement::kOffsetSlots));
  const Points shrunk = Offset(stairs, 0);
  ASSERT_EQ(shrunk.size(), size_t(marker::placement::kOffsetSlots));
  EXPECT_EQ(shrunk.back(), shrunk.front());
  for (int k = 0; k < steps; k += 1000) {
    const size_t at = size_t(2 * k + 1);
    EXPECT_EQ(shrunk[at], std::make_pair(5.0f * k + 1, 5.0f * k + 4)) << k;
    EXPECT_EQ(shrunk[at + 1], std::make_pair(5.0f * k + 6, 5.0f * k + 4)) << k;
  }
}

}  // namespace
