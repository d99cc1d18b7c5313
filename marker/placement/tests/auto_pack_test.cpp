// The rows of the automatic lay: where AutoFindPlace puts an outline, by its
// rightmost x alone and with the gap it leaves behind weighed in.
#include <gtest/gtest.h>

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

}  // namespace
