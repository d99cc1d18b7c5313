// The exact lay check the automatic lay's tests trust: it must see an
// overlap and a piece off the fabric or its beds, and pass pieces that only
// touch.
#include "testing/exact_lay.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using Outline = std::vector<std::pair<double, double>>;

// A square of side 10, and a dumbbell: a lobe of 10 and one of 3 joined by
// a waist 0.3 wide, which an allowance of 0.4 cuts in two.
const Outline kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
const Outline kDumbbell = {{0, 0},    {10, 0},    {10, 4.85}, {14, 4.85}, {14, 3.5}, {17, 3.5}, {17, 6.5},
                           {14, 6.5}, {14, 5.15}, {10, 5.15}, {10, 10},   {0, 10},   {0, 0}};

// Piece k laid as outline o moved by (x, y).
void Place(marker::Program& p, int16_t k, int32_t slot, const Outline& o, double x, double y) {
  marker::files::MarkerPiece& mp = p.pieces.MarkerPieceTable[static_cast<size_t>(k)];
  mp.LaidFlag = 1;
  mp.FirstPoint = slot;
  mp.OutlineCount = static_cast<int16_t>(o.size());
  for (size_t i = 0; i < o.size(); ++i) {
    const size_t at = marker::files::PointStore::At(slot + static_cast<int32_t>(i));
    p.pieces.MarkerPointStore.PlacedX[at] = static_cast<float>(x + o[i].first);
    p.pieces.MarkerPointStore.PlacedY[at] = static_cast<float>(y + o[i].second);
  }
}

TEST(ExactLay, SeesOverlapsAndPiecesOffTheFabricAndPassesTouches) {
  const struct {
    const char* what;
    const Outline& first;
    double x2, y2;
    double allowance;  // of every piece
    bool beds;         // one 15 long and 50 wide, then one 40 wide
    size_t faults;
  } kCases[] = {
      {"side by side, touching", kSquare, 10, 0, 0, false, 0},
      {"one over the other by a unit", kSquare, 9, 0, 0, false, 1},
      {"the second beyond the width", kSquare, 20, 45, 0, false, 1},
      {"the second before the start", kSquare, -1, 20, 0, false, 1},
      {"over each other by less than their allowance", kSquare, 9.65, 0, 0.4, false, 0},
      {"over each other by more", kSquare, 9.55, 0, 0.4, false, 1},
      {"over the small part of a dumbbell the allowance cuts off", kDumbbell, 16, 0, 0.4, false, 1},
      {"the second in the second bed", kSquare, 15, 30, 0, true, 0},
      {"the second across the end of the first bed", kSquare, 10, 30, 0, true, 1},
      {"the second beyond the second bed's width", kSquare, 15, 35, 0, true, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    auto p = std::make_unique<marker::Program>();
    p->fabric.FabricWidth = 50;
    if (c.beds) {
      p->fabric.BedCount = 2;
      p->fabric.BedLength[1] = 15, p->fabric.BedWidth[1] = 50;
      p->fabric.BedLength[2] = 100, p->fabric.BedWidth[2] = 40;
    }
    p->pieces.MarkerPieceCount = 2;
    Place(*p, 1, 100, c.first, 0, 0);
    Place(*p, 2, 200, kSquare, c.x2, c.y2);
    EXPECT_EQ(protamsu::testing::ExactLayFaults(*p, 1e-4, 1e-6, std::vector<double>(3, c.allowance)).size(), c.faults);
  }
}

}  // namespace
