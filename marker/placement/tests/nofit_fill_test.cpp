// The constructive lay by nofit polygons: exact places, no overlap on
// random concave outlines within every rule it keeps, and one lay for one
// input whatever the threads.
#include <gtest/gtest.h>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "marker/placement/nofit_fill.h"
#include "testing/sanitized.h"

namespace {

using namespace marker::placement;

using protamsu::testing::kSanitized;

AutoOutline Box(float x0, float y0, float x1, float y1) { return {{x0, x1, x1, x0}, {y0, y0, y1, y1}}; }

AutoOutline Turned(const AutoOutline& o) {
  AutoOutline t = o;
  for (float& v : t.X) v = -v;
  for (float& v : t.Y) v = -v;
  return t;
}

// `count` random outlines about their reference points, convex and deeply
// notched, of radius 1 to 5, each in its turn and (with `turns`) turned
// half round; with `kinds` above 0, copies of that many outlines.
std::vector<NofitItem> RandomItems(uint32_t seed, int count, bool turns, float allowance, int kinds = 0) {
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 8) % 10000) / 10000.0f;
  };
  std::vector<NofitItem> items;
  for (int n = 0; n < count; ++n) {
    if (kinds > 0 && n >= kinds) {
      items.push_back(items[static_cast<size_t>(n % kinds)]);
      continue;
    }
    const int points = 4 + static_cast<int>(next() * 12);
    const float r = 1 + next() * 4, squash = 0.5f + next();
    AutoOutline o;
    for (int k = 0; k < points; ++k) {
      const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(points);
      const float rr = r * (0.3f + 0.7f * next());
      o.X.push_back(rr * std::cos(a)), o.Y.push_back(rr * std::sin(a) * squash);
    }
    NofitItem it;
    it.turns.push_back(o);
    if (turns) it.turns.push_back(Turned(o));
    it.allowance = allowance;
    items.push_back(std::move(it));
  }
  // Large first, as the lay takes them.
  auto area = [](const NofitItem& it) {
    const AutoOutline& o = it.turns.front();
    double a = 0;
    for (size_t k = 0; k < o.X.size(); ++k) {
      const size_t j = (k + 1) % o.X.size();
      a += double{o.X[k]} * o.Y[j] - double{o.X[j]} * o.Y[k];
    }
    return std::fabs(a);
  };
  std::stable_sort(items.begin(), items.end(), [&](const NofitItem& a, const NofitItem& b) { return area(a) > area(b); });
  return items;
}

ClipperLib::Path PathOf(const AutoOutline& o, float x, float y) {
  ClipperLib::Path path;
  for (size_t k = 0; k < o.X.size(); ++k)
    path.push_back({std::llround((double{o.X[k]} + x) * 1e6), std::llround((double{o.Y[k]} + y) * 1e6)});
  return path;
}

// The faults of a lay: a piece outside every window or its reference
// bounds, or two pieces (each with its edges moved in by its allowance)
// sharing any area, by exact intersection on integers of a millionth.
std::vector<std::string> Faults(const std::vector<NofitItem>& items, const std::vector<NofitPlace>& places,
                                const NofitOptions& o) {
  std::vector<std::string> faults;
  constexpr float kStep = 1e-4f;  // single-precision places
  std::vector<ClipperLib::Paths> laid;
  for (size_t i = 0; i < items.size(); ++i) {
    const NofitPlace& at = places[i];
    if (at.turn < 0) continue;
    const AutoOutline& out = items[i].turns[static_cast<size_t>(at.turn)];
    const auto [x0, x1] = std::minmax_element(out.X.begin(), out.X.end());
    const auto [y0, y1] = std::minmax_element(out.Y.begin(), out.Y.end());
    bool inside = false;
    for (const AutoWindow& w : o.windows)
      inside = inside || (*x0 + at.x >= w.XStart - kStep && *x1 + at.x <= w.XEnd + kStep && *y0 + at.y >= o.yMin - kStep &&
                          *y1 + at.y <= w.YTop + kStep);
    if (!inside) faults.push_back("item " + std::to_string(i) + " leaves its windows");
    if (at.x < o.refXMin || at.y < o.refYMin || at.y > o.refYMax) faults.push_back("item " + std::to_string(i) + "'s reference point");
    ClipperLib::Paths path{PathOf(out, at.x, at.y)};
    if (items[i].allowance > 0) {
      // Every part of the outline moved in by it.
      ClipperLib::ClipperOffset in(10);
      in.AddPaths(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
      in.Execute(path, -items[i].allowance * 1e6);
    }
    for (size_t j = 0; j < laid.size(); ++j) {
      ClipperLib::Clipper c;
      c.AddPaths(path, ClipperLib::ptSubject, true);
      c.AddPaths(laid[j], ClipperLib::ptClip, true);
      ClipperLib::Paths shared;
      c.Execute(ClipperLib::ctIntersection, shared, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
      double area = 0;
      for (const ClipperLib::Path& q : shared) area += std::fabs(ClipperLib::Area(q));
      if (area > 0) faults.push_back("item " + std::to_string(i) + " overlaps a laid one by " + std::to_string(area * 1e-12));
    }
    laid.push_back(std::move(path));
  }
  return faults;
}

NofitOptions Fabric(float width, std::vector<AutoWindow> beds = {}) {
  NofitOptions o;
  o.windows = beds.empty() ? std::vector<AutoWindow>{{0, 1000, width}} : std::move(beds);
  o.refYMax = width;
  o.clearance = 1e-4;
  return o;
}

// Each piece lies exactly where it first fits with the smallest rightmost
// x, then the lowest y: two boxes too tall to stack side by side, a small
// box over the first, a box into the notch of a C open to the right.
TEST(NofitFill, APieceLiesAtItsLowestLeftmostPlaceExactly) {
  const AutoOutline c{{0, 6, 6, 2, 2, 6, 6, 0}, {0, 0, 3, 3, 7, 7, 10, 10}};
  const struct {
    const char* name;
    std::vector<AutoOutline> pieces;
    std::vector<std::pair<float, float>> places;
  } kCases[] = {
      {"boxes", {Box(0, 0, 4, 6), Box(0, 0, 4, 6), Box(0, 0, 3, 3)}, {{0, 0}, {4, 0}, {0, 6}}},
      {"a box in a notch", {c, Box(0, 0, 3.5f, 3.5f)}, {{0, 0}, {2, 3}}},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.name);
    std::vector<NofitItem> items;
    for (const AutoOutline& o : k.pieces) items.push_back({{o}, 0});
    const NofitOptions o = Fabric(10);
    const std::vector<NofitPlace> got = NofitFill(items, o);
    ASSERT_EQ(got.size(), k.places.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].turn, 0) << i;
      EXPECT_NEAR(got[i].x, k.places[i].first, 1e-3) << i;
      EXPECT_NEAR(got[i].y, k.places[i].second, 1e-3) << i;
    }
    EXPECT_TRUE(Faults(items, got, o).empty());
  }
}

// The rules it keeps: the turn that lies shortest wins; a piece too tall
// for every window stays unlaid and the rest lay; pieces with an allowance
// overlap by it and no more, even where it cuts an outline in two; a piece
// keeps to a bed it fits; a gap weighed ends at the piece laid behind it; a
// stop lays nothing more.
TEST(NofitFill, TurnsWindowsAllowancesAndAStop) {
  {
    // Standing (2 x 12) it does not fit the width of 10; lying it does.
    std::vector<NofitItem> items{{{Box(0, 0, 2, 12), Box(0, 0, 12, 2)}, 0}, {{Box(0, 0, 3, 11)}, 0}, {{Box(0, 0, 1, 1)}, 0}};
    const std::vector<NofitPlace> got = NofitFill(items, Fabric(10));
    EXPECT_EQ(got[0].turn, 1);
    EXPECT_EQ(got[1].turn, -1);
    EXPECT_EQ(got[2].turn, 0);
    EXPECT_NEAR(got[2].x, 0, 1e-3);
    EXPECT_NEAR(got[2].y, 2, 1e-3);
  }
  {
    std::vector<NofitItem> items{{{Box(0, 0, 4, 6)}, 0.5f}, {{Box(0, 0, 4, 6)}, 0.5f}};
    const std::vector<NofitPlace> got = NofitFill(items, Fabric(10));
    EXPECT_NEAR(got[1].x, 3, 1e-3) << "each may go half a unit into the other";
  }
  {
    // Moved in by its allowance a dumbbell falls apart into its two ends:
    // both still meet the others. On a fabric as wide as the ends are
    // tall the box goes past the whole dumbbell.
    const AutoOutline dumbbell{{0, 4, 4, 6, 6, 10, 10, 6, 6, 4, 4, 0}, {0, 0, 1.8f, 1.8f, 0, 0, 4, 4, 2.2f, 2.2f, 4, 4}};
    std::vector<NofitItem> items{{{dumbbell}, 0.3f}, {{Box(0, 0, 3, 3)}, 0}};
    const NofitOptions o = Fabric(4);
    const std::vector<NofitPlace> got = NofitFill(items, o);
    EXPECT_EQ(got[1].turn, 0);
    for (const std::string& f : Faults(items, got, o)) ADD_FAILURE() << f;
  }
  {
    // Beds 0..5 (10 wide) and 5..100 (4 wide): the second piece is too long
    // for what the first bed leaves and too wide for the second until it
    // turns.
    std::vector<NofitItem> items{{{Box(0, 0, 3, 10)}, 0}, {{Box(0, 0, 3, 6), Box(0, 0, 6, 3)}, 0}};
    NofitOptions o = Fabric(10, {{0, 5, 10}, {5, 100, 4}});
    const std::vector<NofitPlace> got = NofitFill(items, o);
    EXPECT_NEAR(got[0].x, 0, 1e-3);
    EXPECT_EQ(got[1].turn, 1);
    EXPECT_NEAR(got[1].x, 5, 1e-3);
    EXPECT_TRUE(Faults(items, got, o).empty());
  }
  {
    // Weighing gaps, the gap behind a place ends at the piece laid before
    // it: standing narrow against the tall box (no gap) beats lying wide
    // in the strip over it at the fabric's start.
    std::vector<NofitItem> items{{{Box(0, 0, 2, 8.9f)}, 0}, {{Box(0, 0, 1, 3.5f), Box(0, 0, 3.5f, 1)}, 0}};
    NofitOptions o = Fabric(10);
    o.waste = 1;
    const std::vector<NofitPlace> got = NofitFill(items, o);
    EXPECT_EQ(got[1].turn, 0);
    EXPECT_NEAR(got[1].x, 2, 1e-3);
    EXPECT_NEAR(got[1].y, 0, 1e-3);
  }
  {
    // An outline with a point that is no number fits nowhere, first in the
    // set or not; a window that is no number or has no end is left out.
    // The rest lay as without them.
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    AutoOutline broken = Box(0, 0, 2, 2);
    broken.Y[2] = nan;
    const struct {
      const char* name;
      std::vector<AutoOutline> pieces;
      std::vector<AutoWindow> beds;
      std::vector<int32_t> turns;
    } kBad[] = {
        {"a broken first piece", {broken, Box(0, 0, 3, 3)}, {}, {-1, 0}},
        {"a broken later piece", {Box(0, 0, 3, 3), broken}, {}, {0, -1}},
        {"an endless window", {Box(0, 0, 3, 3)}, {{0, 100, 10}, {0, 100, inf}}, {0}},
        {"a window from no start", {Box(0, 0, 3, 3)}, {{-inf, 100, 10}, {0, 100, 10}}, {0}},
        {"a window of no number", {Box(0, 0, 3, 3)}, {{0, nan, 10}, {0, 100, 10}}, {0}},
    };
    for (const auto& k : kBad) {
      SCOPED_TRACE(k.name);
      std::vector<NofitItem> items;
      for (const AutoOutline& p : k.pieces) items.push_back({{p}, 0});
      const NofitOptions o = Fabric(10, k.beds);
      const std::vector<NofitPlace> got = NofitFill(items, o);
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].turn, k.turns[i]) << i;
        if (got[i].turn < 0) continue;
        EXPECT_NEAR(got[i].x, 0, 1e-3) << i;
        EXPECT_NEAR(got[i].y, 0, 1e-3) << i;
      }
    }
  }
  {
    std::atomic<bool> stop{true};
    NofitOptions o = Fabric(10);
    o.stop = &stop;
    for (const NofitPlace& at : NofitFill({{{Box(0, 0, 1, 1)}, 0}, {{Box(0, 0, 1, 1)}, 0}}, o)) EXPECT_EQ(at.turn, -1);
  }
}

// Two outlines alike in x but not in y whose fingerprints happen to be the
// same still lay each as itself: the low one goes over the first, the
// tall one beside it.
TEST(NofitFill, OutlinesWithTheSameFingerprintLayEachAsItself) {
  const std::vector<float> x{0, 6, 6, 3, 0};
  const AutoOutline low{x, {0, 0, 3.66719198f, 6.01055002f, 1.22356761f}};
  const AutoOutline tall{x, {0, 0, 1.42813754f, 2.98888564f, 10.3633299f}};
  const NofitOptions o = Fabric(12.5f);
  for (const AutoOutline* second : std::vector<const AutoOutline*>{&low, &tall}) {
    const std::vector<NofitItem> items{{{low}, 0}, {{*second}, 0}};
    const std::vector<NofitPlace> got = NofitFill(items, o);
    ASSERT_EQ(got[1].turn, 0);
    EXPECT_NEAR(got[1].x, second == &low ? 0 : 6, 1e-3);
    EXPECT_NEAR(got[1].y, second == &low ? 6.0106f : 0, 1e-3);
    for (const std::string& f : Faults(items, got, o)) ADD_FAILURE() << f;
  }
}

// The budget of nofit work counts each pair of shapes once: copies of a
// piece share their shape, and the pairs of a piece's half turn are the
// pairs of its own turn turned round. Two copies in one turn cost one pair;
// three cost no more; two in both turns cost exactly two.
TEST(NofitFill, TheNofitBudgetCountsEachPairOfShapesOnce) {
  const AutoOutline c{{0, 6, 6, 2, 2, 6, 6, 0}, {0, 0, 3, 3, 7, 7, 10, 10}};
  // The half turn as a caller may give it: its zeros as 0, not -0.
  AutoOutline half = c;
  for (float& v : half.X) v = 0 - v;
  for (float& v : half.Y) v = 0 - v;
  const NofitOptions o = Fabric(30);
  auto made = [&](int copies, bool turns, double budget, const AutoOutline& turned) {
    std::vector<NofitItem> items;
    for (int k = 0; k < copies; ++k) items.push_back({turns ? std::vector<AutoOutline>{c, turned} : std::vector<AutoOutline>{c}, 0});
    NofitSearch search;
    search.nofitWork = budget;
    return NofitBestLay(items, o, search).made;
  };
  // The least budget two copies in one turn lay with: one pair's work.
  const AutoOutline negated = Turned(c);
  double lo = 0, hi = 1e9;
  ASSERT_TRUE(made(2, false, hi, c));
  while (hi - lo > 1) {
    const double mid = std::floor((lo + hi) / 2);
    (made(2, false, mid, c) ? hi : lo) = mid;
  }
  const double pair = hi;
  EXPECT_TRUE(made(3, false, pair, c)) << "a third copy adds no shape";
  EXPECT_TRUE(made(5, false, pair, c));
  for (const AutoOutline* turned : std::vector<const AutoOutline*>{&negated, &half}) {
    EXPECT_TRUE(made(2, true, 2 * pair, *turned)) << "the half turn's pairs are made from the turn's";
    EXPECT_FALSE(made(2, true, 2 * pair - 1, *turned));
  }
}

// Random concave outlines never overlap, stay inside their windows and lay
// whole, plain, turned, with allowances, on beds, weighing gaps and as copies
// of a few outlines (whose taken places a fill keeps as one union), each
// fill of the search and the best it keeps.
TEST(NofitFill, RandomOutlinesNeverOverlap) {
  const struct {
    const char* name;
    bool turns;
    float allowance, waste;
    std::vector<AutoWindow> beds;
    int kinds = 0;
  } kCases[] = {
      {"plain", false, 0, 0, {}},
      {"turned half round", true, 0, 0, {}},
      {"an allowance", true, 0.3f, 0, {}},
      {"two beds, the second narrower", false, 0, 0, {{0, 12, 20}, {12, 1000, 14}}},
      {"weighing gaps", true, 0, 1, {}},
      {"copies of three outlines", true, 0, 0, {}, 3},
      {"copies with an allowance, on beds", false, 0.3f, 0, {{0, 12, 20}, {12, 1000, 14}}, 3},
  };
  for (const auto& c : kCases)
    for (uint32_t seed : {3u, 1001u}) {
      if (kSanitized && seed != 3u) continue;
      SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
      const std::vector<NofitItem> items = RandomItems(seed, kSanitized ? 5 : 16, c.turns, c.allowance, c.kinds);
      NofitOptions o = Fabric(20, c.beds);
      o.waste = c.waste;
      const std::vector<NofitPlace> got = NofitFill(items, o);
      EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const NofitPlace& at) { return at.turn < 0; }), 0);
      for (const std::string& f : Faults(items, got, o)) ADD_FAILURE() << f;
      if (kSanitized) continue;  // the search's lays: TheSameItemsGiveTheSameLayWhateverTheThreads
      NofitSearch search;
      search.wastes = {0, c.waste + 0.5f};
      search.rounds = 2;
      search.threads = 2;
      const NofitLay best = NofitBestLay(items, o, search);
      for (const std::string& f : Faults(items, best.places, o)) ADD_FAILURE() << "the search's best: " << f;
    }
}

// The best lay of the search is the same for the same items whatever the
// threads, and never longer than the items' own order at its weights.
TEST(NofitFill, TheSameItemsGiveTheSameLayWhateverTheThreads) {
  const std::vector<NofitItem> items = RandomItems(77, kSanitized ? 5 : 16, true, 0);
  const NofitOptions o = Fabric(20);
  auto length = [&](const std::vector<NofitPlace>& places) {
    float end = 0;
    for (size_t i = 0; i < items.size(); ++i)
      if (places[i].turn >= 0) {
        const AutoOutline& out = items[i].turns[static_cast<size_t>(places[i].turn)];
        end = std::max(end, *std::max_element(out.X.begin(), out.X.end()) + places[i].x);
      }
    return end;
  };
  NofitSearch search;
  search.wastes = kSanitized ? std::vector<float>{0, 1} : std::vector<float>{0, 0.5f, 1};
  search.rounds = kSanitized ? 1 : 4;
  std::vector<std::string> lays;
  for (int32_t threads : {1, 3, 4}) {
    if (kSanitized && threads == 4) {
      lays.push_back(lays.front());
      continue;
    }
    search.threads = threads;
    const NofitLay lay = NofitBestLay(items, o, search);
    std::string s;
    for (const NofitPlace& at : lay.places) s += std::to_string(at.turn) + " " + std::to_string(at.x) + " " + std::to_string(at.y) + ";";
    lays.push_back(s);
    if (threads > 1) continue;
    for (float w : search.wastes) {
      NofitOptions one = o;
      one.waste = w;
      EXPECT_LE(length(lay.places), length(NofitFill(items, one))) << w;
    }
  }
  EXPECT_EQ(lays[1], lays[0]);
  EXPECT_EQ(lays[2], lays[0]);
}

}  // namespace
