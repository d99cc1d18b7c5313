// The search that shortens a lay, on plain outlines.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>
#include <vector>

#include "marker/placement/strip_search.h"

namespace {

namespace placement = marker::placement;
using placement::SearchItem;
using placement::SearchShape;

// The distance of (px, py) to the segment a-b.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double ex = bx - ax, ey = by - ay, len = ex * ex + ey * ey;
  const double t = len > 0 ? std::clamp(((px - ax) * ex + (py - ay) * ey) / len, 0.0, 1.0) : 0;
  return std::hypot(ax + t * ex - px, ay + t * ey - py);
}

// The least distance between two outlines that do not cross: over every
// vertex of one and edge of the other.
double Gap(const SearchShape& a, double ax, double ay, const SearchShape& b, double bx, double by) {
  double least = 1e300;
  auto from = [&](const SearchShape& s, double sx, double sy, const SearchShape& t, double tx, double ty) {
    for (size_t i = 0; i < s.X.size(); ++i)
      for (size_t j = 0; j + 1 < t.X.size(); ++j)
        least = std::min(least, SegmentDistance(s.X[i] + sx, s.Y[i] + sy, t.X[j] + tx, t.Y[j] + ty, t.X[j + 1] + tx,
                                                t.Y[j + 1] + ty));
  };
  from(a, ax, ay, b, bx, by);
  from(b, bx, by, a, ax, ay);
  return least;
}

// Sharp triangles and darts, closed by repeating their first point as the
// program's outlines are, each also turned by 180 degrees, laid in a row.
std::vector<SearchItem> Darts(uint32_t seed, int count) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> len(4, 9), wide(1.5, 3);
  std::vector<SearchItem> items;
  double x = 0, column = 0;
  for (int k = 0; k < count; ++k) {
    const double l = len(random), w = wide(random);
    SearchShape s;
    if (k % 2 == 0) {
      s.X = {0, l, 0, 0}, s.Y = {0, w / 2, w, 0};  // a triangle, its tip about 25 to 40 degrees
    } else {
      s.X = {0, l, 0, l / 3, 0}, s.Y = {0, w / 2, w, w / 2, 0};  // a dart
    }
    SearchShape turned = s;
    for (double& v : turned.X) v = l - v;
    for (double& v : turned.Y) v = w - v;
    SearchItem it;
    it.turns = {s, turned};
    it.x = x + 0.01, it.y = 0.01 + (k % 3) * 3.2;
    column = std::max(column, l);
    if (k % 3 == 2) x += column + 0.1, column = 0;
    items.push_back(it);
  }
  return items;
}

// Wavy outlines of many corners, some turning in and some out (as curved
// garment pieces are, which the search lays by simpler outlines around
// them), each also turned by 180 degrees, laid in a row.
std::vector<SearchItem> Blobs(uint32_t seed, int count) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> size(1, 2), wave(0.08, 0.2), phase(0, 6.3);
  std::uniform_int_distribution<int> corners(24, 40), lobes(3, 6);
  std::vector<SearchItem> items;
  double x = 0;
  for (int k = 0; k < count; ++k) {
    const double r = size(random), w = wave(random), ph = phase(random);
    const int n = corners(random), l = lobes(random);
    SearchShape s;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * 3.14159265358979 * i / n, rr = r * (1 + w * std::sin(l * a + ph));
      s.X.push_back(rr * std::cos(a) + 2.5), s.Y.push_back(rr * std::sin(a) + 2.5);
    }
    s.X.push_back(s.X.front()), s.Y.push_back(s.Y.front());
    SearchShape turned = s;
    for (double& v : turned.X) v = 5 - v;
    for (double& v : turned.Y) v = 5 - v;
    SearchItem it;
    it.turns = {s, turned};
    it.x = x + 0.01, it.y = 0.01 + (k % 2) * 4.95;
    if (k % 2 == 1) x += 5.1;
    items.push_back(it);
  }
  return items;
}

// Two outlines cross when an edge of one crosses the other's or one holds
// the other, not when they touch or lie apart; an outline made ready once
// and tested against many answers as the plain test does, either way
// round.
TEST(StripSearch, OutlinesCrossWhereTheyOverlapMadeReadyOrNot) {
  auto box = [](double x0, double y0, double x1, double y1) {
    SearchShape s;
    s.X = {x0, x1, x1, x0}, s.Y = {y0, y0, y1, y1};
    return s;
  };
  const SearchShape square = box(0, 0, 4, 4);
  const auto ready = placement::PrepareCrossOutline(square);
  const struct {
    const char* what;
    SearchShape other;
    bool cross;
  } kCases[] = {
      {"overlapping a corner", box(3, 3, 6, 6), true},
      {"held inside", box(1, 1, 2, 2), true},
      {"holding it", box(-1, -1, 5, 5), true},
      {"side by side", box(4, 0, 8, 4), false},
      {"apart", box(5, 0, 8, 4), false},
      {"a line of two points", SearchShape{{1, 2}, {1, 2}, {}, 0, 0}, false},
  };
  for (const auto& c : kCases) {
    const auto other = placement::PrepareCrossOutline(c.other);
    EXPECT_EQ(placement::OutlinesCross(square, c.other, 1e-6), c.cross) << c.what;
    EXPECT_EQ(placement::OutlinesCross(*ready, *other, 1e-6), c.cross) << c.what;
    EXPECT_EQ(placement::OutlinesCross(*other, *ready, 1e-6), c.cross) << c.what;
  }
}

// A search stopped before it starts (Escape, or its time gone before its
// first pass) makes no pass and leaves the lay as it was: a pass over a
// large lay takes long, and none may be made past the stop.
TEST(StripSearch, AStopBeforeTheFirstPassLeavesTheLayAsItWas) {
  const placement::SearchStrip strip{0, 0, 10, 0, 0, 10};
  for (const bool escaped : {true, false}) {
    const std::vector<SearchItem> start = Darts(3, 12);
    std::atomic<bool> stop{escaped};
    std::atomic<int64_t> passes{0};
    placement::SearchOptions options;
    options.seconds = escaped ? 30 : 0;
    options.threads = 1;
    options.rounds = 4;
    options.clearance = 0.02;
    options.stop = &stop;
    options.passes = &passes;
    std::vector<SearchItem> items = start;
    placement::ShortenLay(items, strip, options);
    EXPECT_EQ(passes, 0) << escaped;
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].x, start[i].x) << escaped << ": " << i;
  }
}

// The shortened lay is free, shorter, keeps the clearance between every
// pair of outlines (sharp corners, the repeated closing point and outlines
// of many corners too), and a bound on rounds gives the same lay again, on
// several threads.
TEST(StripSearch, ShortensKeepingTheClearanceAndRepeatsItself) {
  const placement::SearchStrip strip{0, 0, 10, 0, 0, 10};
  const double clearance = 0.02;
  const struct {
    uint32_t seed;
    std::vector<SearchItem> items;
  } kSets[] = {{3, Darts(3, 12)}, {11, Darts(11, 12)}, {5, Blobs(5, 10)}};
  for (const auto& [seed, start] : kSets) {
    const double length = placement::SearchLength(start, strip);
    ASSERT_TRUE(placement::SearchLayFree(start, strip, length));
    placement::SearchOptions options;
    options.seconds = 30;
    options.threads = 2;
    options.seed = seed;
    options.rounds = 4;
    options.clearance = clearance;
    std::vector<SearchItem> items = start;
    placement::ShortenLay(items, strip, options);
    const double shorter = placement::SearchLength(items, strip);
    EXPECT_LT(shorter, length * 0.97) << seed;
    EXPECT_TRUE(placement::SearchLayFree(items, strip, shorter)) << seed;
    for (size_t i = 0; i < items.size(); ++i)
      for (size_t j = i + 1; j < items.size(); ++j) {
        const SearchItem &a = items[i], &b = items[j];
        const SearchShape &sa = a.turns[static_cast<size_t>(a.turn)], &sb = b.turns[static_cast<size_t>(b.turn)];
        EXPECT_GT(Gap(sa, a.x, a.y, sb, b.x, b.y), 0.9 * clearance) << seed << ": " << i << ", " << j;
      }
    std::vector<SearchItem> again = start;
    placement::ShortenLay(again, strip, options);
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(again[i].turn, items[i].turn) << seed << ": " << i;
      EXPECT_EQ(again[i].x, items[i].x) << seed << ": " << i;
      EXPECT_EQ(again[i].y, items[i].y) << seed << ": " << i;
    }
  }
}

// Items of several outlines that move as one: the lay shortens, no outline
// of one item overlaps an outline of another, and each outline (a joined
// one too) lies inside the strip.
TEST(StripSearch, JoinedOutlinesMoveAsOneAndAreEachKeptApart) {
  const placement::SearchStrip strip{0, 0, 10, 0, 0, 10};
  std::vector<SearchItem> start = Darts(5, 12);
  // Items 0 and 1 become one, and 3 and 5: each the first's turns with the
  // second's outline, in the same turn, joined where it lies about the first.
  for (const auto& [keep, join] : {std::pair{3, 5}, std::pair{0, 1}}) {
    SearchItem& a = start[static_cast<size_t>(keep)];
    const SearchItem& b = start[static_cast<size_t>(join)];
    for (size_t t = 0; t < a.turns.size(); ++t) {
      SearchShape o = b.turns[t];
      const double dx = t == 0 ? b.x - a.x : a.x - b.x, dy = t == 0 ? b.y - a.y : a.y - b.y;  // turned half round with it
      for (double& v : o.X) v += dx;
      for (double& v : o.Y) v += dy;
      o.RefX = dx, o.RefY = dy;
      a.turns[t].joined.push_back(o);
    }
    start.erase(start.begin() + join);
  }
  const double length = placement::SearchLength(start, strip);
  ASSERT_TRUE(placement::SearchLayFree(start, strip, length));
  placement::SearchOptions options;
  options.seconds = 30;
  options.seed = 5;
  options.rounds = 4;
  std::vector<SearchItem> items = start;
  placement::ShortenLay(items, strip, options);
  const double shorter = placement::SearchLength(items, strip);
  EXPECT_LT(shorter, length * 0.97);
  auto outlines = [](const SearchItem& it) {
    std::vector<SearchShape> all{it.turns[static_cast<size_t>(it.turn)]};
    for (const SearchShape& o : all.front().joined) all.push_back(o);
    return all;
  };
  for (size_t i = 0; i < items.size(); ++i) {
    for (const SearchShape& o : outlines(items[i]))
      for (size_t k = 0; k < o.X.size(); ++k) {
        EXPECT_GE(o.X[k] + items[i].x, -1e-9) << i;
        EXPECT_LE(o.X[k] + items[i].x, shorter + 1e-9) << i;
        EXPECT_GE(o.Y[k] + items[i].y, -1e-9) << i;
        EXPECT_LE(o.Y[k] + items[i].y, 10 + 1e-9) << i;
      }
    for (size_t j = i + 1; j < items.size(); ++j)
      for (const SearchShape& a : outlines(items[i]))
        for (const SearchShape& b : outlines(items[j]))
          EXPECT_FALSE(placement::SearchShapesCollide(a, items[i].x, items[i].y, b, items[j].x, items[j].y)) << i << ", " << j;
  }
}

// Fixed items stay as they lie through a search long enough that lengths
// fail and are tried again (two pieces swapped), and the others lie free
// about them.
TEST(StripSearch, FixedItemsStayThroughTheSearchsRetries) {
  const placement::SearchStrip strip{0, 0, 10, 0, 0, 10};
  for (uint32_t seed : {7u, 13u}) {
    std::vector<SearchItem> start = Darts(seed, 12);
    for (size_t k : {0u, 1u, 2u}) start[k].fixed = true;
    const double length = placement::SearchLength(start, strip);
    ASSERT_TRUE(placement::SearchLayFree(start, strip, length));
    placement::SearchOptions options;
    options.seconds = 30;
    options.seed = seed;
    options.rounds = 40;
    std::vector<SearchItem> items = start;
    placement::ShortenLay(items, strip, options);
    const double shorter = placement::SearchLength(items, strip);
    EXPECT_LT(shorter, length) << seed;
    EXPECT_TRUE(placement::SearchLayFree(items, strip, shorter)) << seed;
    for (size_t k : {0u, 1u, 2u}) {
      EXPECT_EQ(items[k].x, start[k].x) << seed << ": " << k;
      EXPECT_EQ(items[k].y, start[k].y) << seed << ": " << k;
      EXPECT_EQ(items[k].turn, start[k].turn) << seed << ": " << k;
    }
  }
}

double Area(const SearchShape& s) {
  double a = 0;
  for (size_t i = 0, j = s.X.size() - 1; i < s.X.size(); j = i++) a += s.X[j] * s.Y[i] - s.X[i] * s.Y[j];
  return std::fabs(a) / 2;
}

// Whether segments a-b and c-d cross at a point inside both.
bool Cross(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
  auto side = [](double px, double py, double qx, double qy, double rx, double ry) {
    return (qx - px) * (ry - py) - (qy - py) * (rx - px);
  };
  const double d1 = side(ax, ay, bx, by, cx, cy), d2 = side(ax, ay, bx, by, dx, dy);
  const double d3 = side(cx, cy, dx, dy, ax, ay), d4 = side(cx, cy, dx, dy, bx, by);
  return ((d1 > 1e-12 && d2 < -1e-12) || (d1 < -1e-12 && d2 > 1e-12)) && ((d3 > 1e-12 && d4 < -1e-12) || (d3 < -1e-12 && d4 > 1e-12));
}

// Whether (px, py) lies inside the outline or within 1e-9 of it.
bool Holds(const SearchShape& s, double px, double py) {
  bool in = false;
  const size_t n = s.X.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    if (SegmentDistance(px, py, s.X[j], s.Y[j], s.X[i], s.Y[i]) < 1e-9) return true;
    if ((s.Y[i] > py) != (s.Y[j] > py) && px < (s.X[j] - s.X[i]) * (py - s.Y[i]) / (s.Y[j] - s.Y[i]) + s.X[i]) in = !in;
  }
  return in;
}

// The search's outline for a curved one: fewer corners, still a simple
// outline, holding every corner of the outline with no edge of it
// crossing out, and at most the share larger.
TEST(StripSearch, SimplifiedOutlinesHoldTheOutline) {
  const double share = 0.01;
  std::vector<SearchShape> shapes;
  for (const SearchItem& it : Blobs(7, 8)) shapes.push_back(it.turns.front());
  SearchShape notched;  // a rounded box with a notch in its top, 64 corners
  for (int i = 0; i < 64; ++i) {
    const double a = 2 * 3.14159265358979 * i / 64;
    double r = 1 / std::max(std::fabs(std::cos(a)), std::fabs(std::sin(a))) * 0.9 + 0.1;
    if (std::fabs(a - 3.14159265358979 / 2) < 0.3) r *= 0.7;
    notched.X.push_back(r * std::cos(a)), notched.Y.push_back(r * std::sin(a));
  }
  notched.X.push_back(notched.X.front()), notched.Y.push_back(notched.Y.front());
  shapes.push_back(notched);
  // A U whose right arm's tooth pokes into a notch of its left arm: the
  // notch, cheap to fill, must stay, or the outline would cross itself.
  SearchShape lock;
  lock.X = {0, 3, 3, 2, 2, 0.95, 2, 2, 1, 1, 0.9, 1, 1, 0, 0};
  lock.Y = {0, 0, 3, 3, 2.05, 2, 1.95, 1, 1, 1.9, 2, 2.1, 3, 3, 0};
  shapes.push_back(lock);
  for (size_t k = 0; k < shapes.size(); ++k) {
    const SearchShape& s = shapes[k];
    const SearchShape t = placement::SimplifiedOutline(s, share);
    if (k + 2 == shapes.size()) {
      EXPECT_LT(t.X.size(), s.X.size() / 2) << k;
    }
    EXPECT_LE(t.X.size() + 1, s.X.size()) << k;  // the closing point goes
    EXPECT_GE(Area(t), Area(s) * (1 - 1e-12)) << k;
    EXPECT_LE(Area(t), Area(s) * (1 + share) + 1e-12) << k;
    for (size_t i = 0; i + 1 < s.X.size(); ++i) EXPECT_TRUE(Holds(t, s.X[i], s.Y[i])) << k << ": corner " << i;
    const size_t n = t.X.size();
    for (size_t i = 0; i < n; ++i) {
      const size_t i2 = (i + 1) % n;
      for (size_t j = 0; j + 1 < s.X.size(); ++j)
        EXPECT_FALSE(Cross(t.X[i], t.Y[i], t.X[i2], t.Y[i2], s.X[j], s.Y[j], s.X[j + 1], s.Y[j + 1])) << k << ": " << i << ", " << j;
      for (size_t j = i + 2; j < n; ++j) {
        if (i == 0 && j == n - 1) continue;
        EXPECT_FALSE(Cross(t.X[i], t.Y[i], t.X[i2], t.Y[i2], t.X[j], t.Y[j], t.X[(j + 1) % n], t.Y[(j + 1) % n])) << k << ": " << i << ", " << j;
      }
    }
  }
}

// Overlaps the exact test must see, each found in a lay the old test let
// pass: two slanted edges side by side between edges in line (pieces flush
// with the strip's edges), the sliver between them thinner than a piece's
// thousandth; and plain cases around them.
TEST(StripSearch, CollideSeesThinSliversAndTouchesAreFree) {
  auto shape = [](std::vector<double> xy) {
    SearchShape s;
    for (size_t k = 0; k + 1 < xy.size(); k += 2) s.X.push_back(xy[k]), s.Y.push_back(xy[k + 1]);
    s.X.push_back(s.X.front()), s.Y.push_back(s.Y.front());  // closed, as the program's outlines are
    return s;
  };
  const SearchShape a = shape({14.00124, 3.00012, 19.00122, 0.00012, 37.00122, 0.00012, 27.0012, 5.0001, 15.0012, 5.0001});
  const SearchShape b = shape({50.00046, 2.0001, 45.00048, 5.0001, 27.00048, 5.0001, 37.00044, 0.00012, 49.00044, 0.00012});
  const SearchShape c = shape({165.952456, 1.4615, 180.952502, 5.461507, 178.952459, 8.461532, 165.952456, 7.46155});
  const SearchShape d = shape({186.721793, 7.000032, 171.721747, 3.000025, 173.72179, 0, 186.721793, 0.999982});
  const SearchShape square = shape({0, 0, 10, 0, 10, 10, 0, 10});
  // Two thin bars crossing where no corner and no circle of either lies in
  // the other: only their edges cross.
  const SearchShape across = shape({0, 4, 10, 4, 10, 4.2, 0, 4.2});
  const SearchShape upright = shape({2, 0, 2.2, 0, 2.2, 7, 2, 7});
  const struct {
    const SearchShape *one, *other;
    double dx, dy;
    bool collide;
  } kCases[] = {
      {&a, &b, 0, 0, true},            // the sliver along the slanted edges
      {&b, &a, 0, 0, true},            // either way round
      {&c, &d, 0, 0, true},            // a second one
      {&a, &b, 0.002, 0, false},       // b moved clear of a
      {&square, &square, 10, 0, false},  // side by side
      {&square, &square, 9.99, 0, true},
      {&square, &square, 3, 4, true},
      {&across, &upright, 0, 0, true},
      {&upright, &across, 0, 0, true},
      {&across, &upright, 0, -3, false},  // the upright's end touching the bar
  };
  for (const auto& k : kCases) {
    EXPECT_EQ(placement::SearchShapesCollide(*k.one, 0, 0, *k.other, k.dx, k.dy), k.collide) << k.dx << " " << k.dy;
  }
}

// The lay's own test (outlines prepared for the search, which tell most
// points outside at a glance) agrees with the plain test of each pair, for
// small pieces dropped about wavy outlines' edges: inside, in a hollow,
// across an edge, clear of it.
TEST(StripSearch, LayTestAgreesWithThePairTestAboutWavyOutlines) {
  const placement::SearchStrip strip{-100, -100, 100, -1e9, -1e9, 1e9};
  std::mt19937 random(17);
  std::uniform_real_distribution<double> unit(0, 1);
  int overlapping = 0, apart = 0;
  for (uint32_t set = 0; set < 6; ++set) {
    const std::vector<SearchItem> blobs = Blobs(40 + set, 1);
    const SearchShape& big = blobs[0].turns[0];
    for (int k = 0; k < 400; ++k) {
      // A small triangle, a hundredth to a tenth of the outline's size,
      // about a point of its edge.
      const double r = 0.04 + 0.4 * unit(random);
      SearchShape tri;
      tri.X = {0, r, r * unit(random), 0}, tri.Y = {0, r * unit(random), r, 0};
      const size_t e = static_cast<size_t>(unit(random) * static_cast<double>(big.X.size() - 1));
      const double t = unit(random);
      const double x = big.X[e] + t * (big.X[e + 1] - big.X[e]) + 0.6 * (unit(random) - 0.5) - r / 2;
      const double y = big.Y[e] + t * (big.Y[e + 1] - big.Y[e]) + 0.6 * (unit(random) - 0.5) - r / 2;
      std::vector<SearchItem> items(2);
      items[0].turns = {big};
      items[1].turns = {tri}, items[1].x = x, items[1].y = y;
      const bool collide = placement::SearchShapesCollide(big, 0, 0, tri, x, y);
      EXPECT_EQ(placement::SearchLayFree(items, strip, 100), !collide) << set << ": " << x << ", " << y << " size " << r;
      ++(collide ? overlapping : apart);
    }
  }
  // Both kinds were met often.
  EXPECT_GT(overlapping, 300);
  EXPECT_GT(apart, 300);
  // A thin bar wholly inside a thin slanted band, all along it (where the
  // band's circles are and where they are not; the band thinner than the
  // grid's cells), is seen; moved off the band it is free.
  SearchShape band, bar;
  band.X = {0, 40, 40, 39.99, 39.99, 0, 0}, band.Y = {0, 7, 12, 12, 7.003, 0.005, 0};  // a post at its end
  bar.X = {0, 2, 2, 0, 0}, bar.Y = {0, 0.35, 0.352, 0.002, 0};
  for (int k = 0; k < 19; ++k)
    for (const auto& [dy, free] : {std::pair{0.0015, false}, std::pair{0.6, true}}) {
      std::vector<SearchItem> items(2);
      items[0].turns = {band};
      items[1].turns = {bar}, items[1].x = 2.0 * k, items[1].y = 0.35 * k + dy;
      EXPECT_EQ(placement::SearchLayFree(items, strip, 100), free) << k << " " << dy;
    }
}

}  // namespace
