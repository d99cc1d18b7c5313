// The rows of the automatic lay: where AutoFindPlace puts an outline, by its
// rightmost x alone and with the gap it leaves behind weighed in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "marker/placement/auto_pack.h"

namespace {

using namespace marker::placement;

AutoOutline Box(float x0, float y0, float x1, float y1) { return {{x0, x1, x1, x0}, {y0, y0, y1, y1}}; }

// A fabric 10 high in rows of 1. Below y = 5 a block ends at x = 2 and a
// post stands at x 4..5 in the lowest two rows, too close for a piece 3
// wide to pass between; above, a block ends at x = 5.2. A 3 x 5 piece fits
// below at x = 5 (rightmost x 8), leaving a hole 3 wide behind it in three
// rows, or above at x = 5.2 (8.2), against the block.
TEST(AutoPack, AGapLeftBehindCountsAgainstAPlaceOnlyWhenWeighed) {
  AutoRows rows;
  AutoRowsInit(rows, 0, 10, 1);
  for (const AutoOutline& o : {Box(0, 0, 2, 5), Box(4, 0, 5, 2), Box(0, 5, 5.2f, 10)}) AutoRowsOccupy(rows, o);
  const AutoProfile piece = MakeAutoProfile({Box(0, 0, 3, 5)}, 1);
  const std::vector<AutoWindow> fabric{{0, 100, 10}};
  struct Case {
    float waste, x, y, measure;
  };
  // Weighed, the hole's mean width over the piece's rows (3 in three of
  // five) adds 1.8 times the weight to the place below.
  for (const Case& c : {Case{0, 5, 0, 8}, Case{0.5f, 5.2f, 5, 8.2f}, Case{0.1f, 5, 0, 8.18f}}) {
    AutoPlace place;
    ASSERT_TRUE(AutoFindPlace(rows, piece, fabric, 0, 0, 10, place, c.waste)) << c.waste;
    EXPECT_FLOAT_EQ(place.X, c.x) << c.waste;
    EXPECT_FLOAT_EQ(place.Y, c.y) << c.waste;
    EXPECT_NEAR(place.RightX, c.measure, 1e-5) << c.waste;
  }
}

// Two beds, 0..10 and 10..100, both 10 high. The first is taken to x = 2,
// the second below y = 5 to x = 13. A 9 x 5 piece is too long for what the
// first leaves; in the second it fits above at its start (rightmost x 19)
// or below against the block (22). The gap behind a place at a bed's start
// counts from the bed's start: the first bed's end is no hole this piece
// leaves, and counted so it would send the piece below.
TEST(AutoPack, AGapBehindAPlaceInABedCountsFromTheBedsStart) {
  AutoRows rows;
  AutoRowsInit(rows, 0, 10, 1);
  for (const AutoOutline& o : {Box(0, 0, 2, 10), Box(10, 0, 13, 5)}) AutoRowsOccupy(rows, o);
  const AutoProfile piece = MakeAutoProfile({Box(0, 0, 9, 5)}, 1);
  const std::vector<AutoWindow> beds{{0, 10, 10}, {10, 100, 10}};
  AutoPlace place;
  ASSERT_TRUE(AutoFindPlace(rows, piece, beds, 0, 0, 10, place, 0.5f));
  EXPECT_FLOAT_EQ(place.X, 10);
  EXPECT_FLOAT_EQ(place.Y, 5);
  EXPECT_NEAR(place.RightX, 19, 1e-5);
}

// An allowance lets two pieces overlap by it at each end: a square laid
// against a laid square with the same allowance moves in by twice it.
TEST(AutoPack, AnAllowanceLetsPiecesOverlapByItAtEachEnd) {
  for (const float allowance : {0.0f, 0.05f, 0.5f, 1.0f, 1.5f}) {
    AutoRows rows;
    AutoRowsInit(rows, 0, 10, 1);
    AutoRowsOccupy(rows, Box(0, 0, 10, 10), allowance);
    const AutoProfile piece = MakeAutoProfile({Box(0, 0, 10, 10)}, 1, allowance);
    AutoPlace place;
    ASSERT_TRUE(AutoFindPlace(rows, piece, {{0, 100, 10}}, 0, 0, 10, place)) << allowance;
    EXPECT_NEAR(place.X, 10 - 2 * allowance, 1e-5) << allowance;
  }
}

// The gap behind is measured over the rows the outline takes where it
// lies: its own lowest point above its reference, and an outline as tall
// as the whole band, count as well.
TEST(AutoPack, TheGapBehindIsMeasuredOverTheRowsTheOutlineTakes) {
  AutoRows rows;
  AutoRowsInit(rows, 0, 10, 1);
  AutoRowsOccupy(rows, Box(0, 0, 2, 10));
  AutoRowsOccupy(rows, Box(0, 2, 4, 5));  // rows 2 to 4 taken to x = 4
  const struct {
    const char* what;
    AutoOutline outline;
    float dx, dy;
    double gap;
  } kCases[] = {
      {"rows 2 to 4, its outline from y = 2 at reference 0", Box(0, 2, 3, 5), 6, 0, 2},
      {"the same outline, its reference at its foot", Box(0, 0, 3, 3), 6, 2, 2},
      {"rows 0 to 2", Box(0, 0, 3, 3), 6, 0, (4 + 4 + 2) / 3.0},
      {"every row of the band", Box(0, 0, 3, 10), 6, 0, (7 * 4 + 3 * 2) / 10.0},
  };
  for (const auto& c : kCases)
    EXPECT_NEAR(AutoGapBehind(rows, MakeAutoProfile({c.outline}, 1), c.dx, c.dy, 0), c.gap, 1e-6) << c.what;
}

// The lay cuts the band it keeps off a fabric's edges into n rows; in
// single precision the band's height over the row's is n less a little,
// and every one of the n rows stays, the top one too.
TEST(AutoPack, ABandCutIntoNRowsHasNRows) {
  for (float width : {30.0f, 60.0f, 152.5f, 160.0f})
    for (int32_t n : {128, 192, 256, 320, 384}) {
      const float edge = width * 1e-4f;
      AutoRows rows;
      AutoRowsInit(rows, edge, width - edge, (width - 2 * edge) / static_cast<float>(n));
      EXPECT_EQ(rows.Rows, n) << "width " << width;
    }
}

// A lay of outlines of a few shapes, one after another where each fits
// best, in two beds, the larger shapes first (the smaller then fill what
// the first bed has left), some kept right of a line: every place found on rows that remember the
// fits before is the place found on the same rows afresh.
TEST(AutoPack, APlaceFoundAfterManyIsThePlaceFoundAfresh) {
  std::mt19937 rng(20270102);
  const auto on = [&](float span) { return std::uniform_real_distribution<float>(0, span)(rng); };
  std::vector<AutoOutline> shapes;
  for (int k = 0; k < 4; ++k) {
    const float size = 1 - 0.2f * static_cast<float>(k), w = size * (1 + on(4)), h = size * (1 + on(5));
    shapes.push_back(Box(0, 0, w, h));
    shapes.push_back({{0, w, w * 1.4f, w * 0.2f}, {0, 0, h, h * 0.8f}});
  }
  const std::vector<AutoWindow> beds{{0, 40, 8}, {40, 1000, 10}};
  AutoRows rows;
  AutoRowsInit(rows, 0, 10, 0.5f);
  int places = 0;
  for (int i = 0; i < 160; ++i) {
    // Runs of one shape, as a lay sorts its pieces.
    const AutoOutline& shape = shapes[static_cast<size_t>(i / 5) % shapes.size()];
    const AutoProfile profile = MakeAutoProfile({shape}, rows.RowHeight);
    const float waste = i % 3 == 0 ? 0.3f : 0, refXMin = i % 2 == 0 ? 0 : 15;
    AutoRows fresh = rows;
    fresh.Memos.clear();
    AutoPlace got, want;
    const bool fits = AutoFindPlace(rows, profile, beds, refXMin, 0, 10, got, waste);
    ASSERT_EQ(fits, AutoFindPlace(fresh, profile, beds, refXMin, 0, 10, want, waste)) << "outline " << i;
    if (!fits) continue;
    ++places;
    ASSERT_EQ(got.X, want.X) << "outline " << i;
    ASSERT_EQ(got.Y, want.Y) << "outline " << i;
    ASSERT_EQ(got.RightX, want.RightX) << "outline " << i;
    AutoOutline laid = shape;
    for (float& x : laid.X) x += got.X;
    for (float& y : laid.Y) y += got.Y;
    AutoRowsOccupy(rows, laid);
  }
  EXPECT_GT(places, 100);
}

// The fit as it reads plainly: pass after pass over every span of the
// profile, each moved past the first span of its row it meets to the first
// gap wide enough, until a pass moves none. The fit's own walk must give the
// same offset, to the last bit, whatever it passes over.
bool PlainFit(const AutoRows& rows, const AutoProfile& profile, int32_t bottom, float xFrom, float xLimit, float& x) {
  if (bottom < 0 || bottom + static_cast<int32_t>(profile.Spans.size()) > rows.Rows) return false;
  double at = xFrom;
  int32_t moves = 0;
  for (bool moved = true; moved;) {
    moved = false;
    for (size_t j = 0; j < profile.Spans.size(); ++j)
      for (const AutoSpan& sp : profile.Spans[j]) {
        const std::vector<float>& rl = rows.L[static_cast<size_t>(bottom) + j];
        const std::vector<float>& rr = rows.R[static_cast<size_t>(bottom) + j];
        const double a = sp.L + at, c = sp.R + at;
        const double tol = 2.5e-7 * std::max({std::fabs(a), std::fabs(c), double{sp.R} - sp.L,
                                              double{std::numeric_limits<float>::min()}});
        size_t k = static_cast<size_t>(std::upper_bound(rr.begin(), rr.end(), static_cast<float>(a + tol)) - rr.begin());
        if (k >= rl.size() || rl[k] >= c - tol) continue;
        while (k + 1 < rl.size() && rl[k + 1] - rr[k] < sp.R - sp.L) ++k;
        at = std::max(at + tol, double{rr[k]} - sp.L);
        if (at > xLimit || ++moves > (1 << 20)) return false;
        moved = true;
      }
  }
  if (at > xLimit) return false;
  x = static_cast<float>(at);
  return true;
}

// Rows full of boxes on a coarse grid, so that spans touch and gaps are
// just as wide as a profile's spans, and profiles of boxes and slanted
// shapes: every fit from every row and start, with and without a limit,
// gives what the plain fit gives.
TEST(AutoPack, AFitGivesWhatThePlainPassesGive) {
  std::mt19937 rng(20270101);
  const auto on = [&](float span) {
    const float v = std::uniform_real_distribution<float>(0, span)(rng);
    return rng() % 2 != 0 ? std::round(v * 4) / 4 : v;
  };
  int fits = 0, differences = 0;
  for (int trial = 0; trial < 40; ++trial) {
    AutoRows rows;
    AutoRowsInit(rows, 0, 12, 0.5f);
    for (int i = 0; i < 300; ++i) {
      const float x = on(200), y = on(11), w = 0.25f + on(3), h = 0.25f + on(2);
      AutoRowsOccupy(rows, Box(x, y, x + w, y + h), trial % 3 == 0 ? 0.05f : 0.0f);
    }
    for (int k = 0; k < 6; ++k) {
      const float w = 0.25f + on(2), h = 0.5f + on(3);
      const AutoOutline shape = k % 2 == 0 ? Box(0, 0, w, h) : AutoOutline{{0, w, w * 1.5f, w * 0.3f}, {0, 0, h, h}};
      const AutoProfile profile = MakeAutoProfile({shape}, rows.RowHeight);
      for (int32_t b = 0; b + static_cast<int32_t>(profile.Spans.size()) <= rows.Rows; ++b) {
        const float xFrom = on(150) - 10, xLimit = trial % 2 == 0 ? 1e30f : xFrom + on(80);
        float got = -1, want = -1;
        const bool fits1 = AutoRowsFit(rows, profile, b, xFrom, xLimit, got);
        const bool fits2 = PlainFit(rows, profile, b, xFrom, xLimit, want);
        ++fits;
        if ((fits1 != fits2 || (fits1 && got != want)) && ++differences <= 5)
          ADD_FAILURE() << "row " << b << " from " << xFrom << ": " << fits1 << " " << got << ", plainly " << fits2 << " "
                        << want;
      }
    }
  }
  EXPECT_EQ(differences, 0) << "of " << fits;
}

}  // namespace
