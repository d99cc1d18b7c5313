// marker/placement: a constructive lay by nofit polygons. The rows of
// auto_pack.h give away a sliver along every slanted edge and any gap
// narrower than a row, so concave pieces that could nest into each other
// lie apart; this fill finds each place exactly instead.
//
// How. For a piece to lay in one of its turns, the places of its reference
// point where it would overlap a laid piece form that pair's nofit polygon:
// the laid outline's Minkowski sum with the new one turned half round
// (Clipper, on integers). The places where it lies inside a window of the
// fabric form a rectangle. What the rectangles hold outside every nofit
// polygon is where the piece may lie; its corner with the smallest
// rightmost x of the piece, then the lowest y, is its place, and the best
// turn wins by the same measure, as in the rows. Holes of a nofit polygon
// (a piece enclosed by a laid one) count as taken, so that a place found
// never overlaps; the pieces keep a small clearance apart so that the
// single-precision places stay apart too. A piece with an allowance is
// taken with every edge moved in by it against the others, as the rows
// narrow its spans. The same items in the same order give the same lay.
//
// Speed. Two shapes turned half round from a pair known have that pair's
// polygon turned half round, made once; and a shape that several items lay
// in keeps the union of its polygons about the pieces laid, so that each
// place is one difference with it.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "marker/placement/auto_pack.h"

namespace marker::placement {

// A piece to lay: its outline about its reference point in each turn it may
// take, and the allowance it may overlap the others by.
struct NofitItem {
  std::vector<AutoOutline> turns;
  float allowance = 0;
};

// Where an item lies: its turn (-1: it fits nowhere) and the place of its
// reference point.
struct NofitPlace {
  int32_t turn = -1;
  float x = 0, y = 0;
};

struct NofitOptions {
  std::vector<AutoWindow> windows;  // at least one
  float yMin = 0;                   // outlines stay above it (the band's bottom)
  // The reference point stays right of refXMin and within refYMin..refYMax.
  float refXMin = 0, refYMin = 0, refYMax = 0;
  double clearance = 0;  // the gap kept between outlines
  // With `waste` above 0 a place counts as lying further right by `waste`
  // times the mean width of the free gap it leaves behind it, as the rows
  // weigh it (AutoFindPlace), measured on `rows` rows across the band.
  float waste = 0;
  int32_t rows = 256;
  // Whether outlines are laid by simpler ones that hold them (fewer
  // corners, a thousandth of the area more at most): far quicker on curves.
  bool simplify = true;
  const std::atomic<bool>* stop = nullptr;  // set: the items not yet laid stay unlaid
};

// Lays the items in their order, each at its best place about the items
// laid before it; an item that fits nowhere is left unlaid.
std::vector<NofitPlace> NofitFill(const std::vector<NofitItem>& items, const NofitOptions& options);

// The best of several fills, side by side on `threads` threads that share
// the nofit polygons: the items' own order at each weight of the gap a
// place leaves behind it (in place of options.waste), then `rounds` rounds
// of orders searched from the best (each `tries` orders of one item moved
// to an earlier place; the best of them is kept when it lays more pieces,
// or as many shorter). The same items, options and search give the same
// lay, whatever the threads.
// The best fill of the items' own order, told as soon as it is known (its
// length by the outlines as laid, which may reach a little further).
struct NofitFirst {
  std::atomic<bool> ready{false};
  std::atomic<int32_t> laid{0};
  std::atomic<double> length{0};
};
struct NofitSearch {
  std::vector<float> wastes{0};
  int32_t rounds = 0;
  int32_t tries = 3;
  int32_t threads = 1;
  // Above 0: at most as many rounds as this work gives, a round's work
  // being the items laid times the corners of their outlines (as laid, in
  // their first turns), so that a set of many or detailed outlines searches
  // fewer orders in about the same time.
  double work = 0;
  // Above 0: a set whose nofit polygons take more work than this (the pairs
  // of corners of Clipper's Minkowski sums) is not laid, so that the fill
  // keeps to about the time of a constructive lay.
  double nofitWork = 0;
  NofitFirst* first = nullptr;  // set: told the best fill of the own order
};
struct NofitLay {
  bool made = false;                // false: the set was not laid (its work, or nothing to lay)
  std::vector<int32_t> order;       // the items in the order laid
  std::vector<NofitPlace> places;   // per item
  float waste = 0;                  // the weight it laid with
};
NofitLay NofitBestLay(const std::vector<NofitItem>& items, const NofitOptions& options, const NofitSearch& search);

}  // namespace marker::placement
