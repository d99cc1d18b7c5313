// The overlap test of laid pieces: which pairs are listed, with what area,
// in which order, and what is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "marker/placement/placement.h"
#include "marker/program.h"

namespace {

using marker::Program;
namespace placement = marker::placement;
namespace files = marker::files;

struct P {
  float x, y;
};
using Shape = std::vector<P>;

// Lays the shapes as pieces 1..n, each outline closed by repeating its first
// point, in a marker of `unit` millimetres per display unit.
std::unique_ptr<Program> Lay(const std::vector<Shape>& shapes, float unit = 1) {
  auto p = std::make_unique<Program>();
  p->shell.settings.MarkerUnitFactor = unit;
  files::MarkerPieceSet& m = p->pieces;
  int32_t slot = files::kFirstGarmentSlot;
  for (const Shape& s : shapes) {
    files::MarkerPiece& piece = m.Piece(++m.MarkerPieceCount);
    piece.LaidFlag = 1;
    piece.FirstPoint = slot;
    piece.OutlineCount = static_cast<int16_t>(s.size() + 1);
    piece.PlacedXMin = piece.PlacedYMin = 1e9f;
    piece.PlacedXMax = piece.PlacedYMax = -1e9f;
    for (size_t k = 0; k <= s.size(); ++k) {
      const P q = s[k % s.size()];
      const size_t at = files::PointStore::At(slot++);
      m.MarkerPointStore.PlacedX[at] = q.x;
      m.MarkerPointStore.PlacedY[at] = q.y;
      piece.PlacedXMin = std::min(piece.PlacedXMin, q.x), piece.PlacedXMax = std::max(piece.PlacedXMax, q.x);
      piece.PlacedYMin = std::min(piece.PlacedYMin, q.y), piece.PlacedYMax = std::max(piece.PlacedYMax, q.y);
    }
  }
  return p;
}

Shape Rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// The same outline started at vertex `start`, and run the other way when
// `reversed`.
Shape Turned(Shape s, size_t start, bool reversed) {
  std::rotate(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(start), s.end());
  if (reversed) std::reverse(s.begin(), s.end());
  return s;
}

struct Listed {
  int16_t a, b;
  float area;
};

std::vector<Listed> Overlaps(Program& p, int16_t piece = 0, int16_t mode = 0) {
  placement::FindPieceOverlaps(p, piece, mode);
  std::vector<Listed> out;
  for (int16_t k = 0; k < p.overlaps.Count; ++k)
    out.push_back({p.overlaps.First[static_cast<size_t>(k)], p.overlaps.Second[static_cast<size_t>(k)],
                   p.overlaps.Area[static_cast<size_t>(k)]});
  return out;
}

// A cap whose lowest vertex rests on the middle of the square's top edge,
// its legs reaching down beside the square: boxes overlap, outlines touch
// at one point only.
const Shape kCapOnSquare = {{-2, 2}, {-1, 2}, {-1, 11}, {5, 10}, {11, 11}, {11, 2}, {12, 2}, {12, 20}, {-2, 20}};

TEST(VudoOverlaps, PairsAndAreasByShape) {
  struct Case {
    std::string what;
    std::vector<Shape> shapes;
    float unit;
    std::vector<Listed> expected;
  } cases[] = {
      {"boxes touching", {Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)}, 1, {}},
      {"boxes overlapping by 0.005 mm", {Rect(0, 0, 10, 10), Rect(9.995f, 0, 20, 10)}, 1, {}},
      {"boxes overlapping by 0.02 mm", {Rect(0, 0, 10, 10), Rect(9.98f, 0, 20, 10)}, 1, {{1, 2, 0.2f}}},
      {"a vertex on an edge", {Rect(0, 0, 10, 10), kCapOnSquare}, 1, {}},
      {"a vertex on an edge, pieces exchanged", {kCapOnSquare, Rect(0, 0, 10, 10)}, 1, {}},
      {"a piece inside another", {Rect(0, 0, 10, 10), Rect(2, 2, 4, 4)}, 1, {{1, 2, 4}}},
      {"the larger inside the smaller's number", {Rect(2, 2, 5, 4), Rect(0, 0, 10, 10)}, 1, {{1, 2, 6}}},
      {"corner squares", {Rect(0, 0, 10, 10), Rect(5, 5, 15, 15)}, 1, {{1, 2, 25}}},
      {"corner squares in centimetres", {Rect(0, 0, 10, 10), Rect(5, 5, 15, 15)}, 10, {{1, 2, 25}}},
      {"corner squares in millimetres", {Rect(0, 0, 100, 100), Rect(50, 50, 150, 150)}, 1, {{1, 2, 2500}}},
      {"0.005 mm in centimetres is no overlap", {Rect(0, 0, 1, 1), Rect(0.9995f, 0, 2, 1)}, 10, {}},
      {"the same edge, pieces side by side", {Rect(0, 0, 10, 10), Rect(0, 10, 10, 20), Rect(0, 5, 10, 15)}, 1,
       {{1, 3, 50}, {2, 3, 50}}},
      {"the same piece twice", {Rect(0, 0, 10, 10), Rect(0, 0, 10, 10)}, 1, {{1, 2, 100}}},
      {"triangles side by side along a slant", {{{0, 0}, {10, 0}, {0, 10}}, {{10, 0}, {10, 10}, {0, 10}}}, 1, {}},
      {"a triangle inside another along its slant", {{{0, 0}, {10, 0}, {0, 10}}, {{5, 0}, {10, 0}, {5, 5}}}, 1,
       {{1, 2, 12.5f}}},
      {"a strip thinner than the side probe inside along an edge", {Rect(0, 5, 10, 15), Rect(0, 5, 10, 5.015f)}, 1,
       {{1, 2, 0.15f}}},
      {"largest first, under 0.001 dropped",
       {Rect(0, 0, 10, 10), Rect(9, 0, 20, 7), Rect(5, 5, 15, 15), Rect(30, 0, 40, 10), Rect(39.98f, 0, 50, 0.02f)},
       1,
       {{1, 3, 25}, {2, 3, 12}, {1, 2, 7}}},
  };
  for (const Case& c : cases) {
    auto p = Lay(c.shapes, c.unit);
    const std::vector<Listed> got = Overlaps(*p);
    ASSERT_EQ(got.size(), c.expected.size()) << c.what;
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].a, c.expected[k].a) << c.what << " " << k;
      EXPECT_EQ(got[k].b, c.expected[k].b) << c.what << " " << k;
      EXPECT_NEAR(got[k].area, c.expected[k].area, 1e-3f * std::max(1.0f, c.expected[k].area)) << c.what << " " << k;
    }
    EXPECT_EQ(p->overlaps.Partial, 0) << c.what;
  }
}

TEST(VudoOverlaps, CornerSquaresFromEveryStartEitherWayOpenOrClosed) {
  for (size_t startA = 0; startA < 4; ++startA)
    for (size_t startB = 0; startB < 4; ++startB)
      for (int way = 0; way < 8; ++way) {
        auto p = Lay({Turned(Rect(0, 0, 10, 10), startA, (way & 1) != 0), Turned(Rect(5, 5, 15, 15), startB, (way & 2) != 0)});
        // Stored without the closing point, the outline still closes.
        if ((way & 4) != 0) --p->pieces.Piece(1).OutlineCount, --p->pieces.Piece(2).OutlineCount;
        const std::vector<Listed> got = Overlaps(*p);
        ASSERT_EQ(got.size(), 1u) << startA << startB << way;
        EXPECT_NEAR(got[0].area, 25, 1e-4) << startA << startB << way;
      }
}

TEST(VudoOverlaps, OnePieceAgainstTheOthers) {
  auto p = Lay({Rect(0, 0, 10, 10), Rect(5, 5, 15, 15), Rect(8, 0, 20, 6)});
  EXPECT_EQ(Overlaps(*p).size(), 3u);
  const std::vector<Listed> got = Overlaps(*p, 3);
  ASSERT_EQ(got.size(), 2u);
  for (const Listed& l : got) EXPECT_EQ(l.b, 3);
  p->pieces.Piece(3).LaidFlag = 0;  // back in stock
  EXPECT_EQ(Overlaps(*p).size(), 1u);
}

// One piece against a list of its neighbours lists what the whole search
// lists for it, whatever else the list holds: the piece itself, pieces far
// off or in stock.
TEST(VudoOverlaps, OnePieceAgainstItsNeighboursListsWhatTheWholeSearchDoes) {
  auto p = Lay({Rect(0, 0, 10, 10), Rect(5, 5, 15, 15), Rect(8, 0, 20, 6), Rect(9.995f, 0, 30, 4),
                Rect(40, 0, 50, 10), Rect(-5, 2, 1, 3), Rect(2, 2, 4, 4)});
  p->pieces.Piece(7).LaidFlag = 0;  // in stock where it would overlap piece 1
  const struct {
    int16_t piece;
    std::vector<int16_t> near;
  } kCases[] = {
      {1, {1, 2, 3, 4, 5, 6, 7}},  // the piece itself and every other
      {1, {6, 3, 2, 7}},           // its neighbours only, out of order
      {3, {4, 1, 2}},              // piece 4's box meets piece 3's by far more than the tolerance
      {4, {1, 3}},                 // and meets piece 1's by less: not a pair
      {5, {1, 2, 3, 4}},           // no neighbour
      {7, {1, 2, 3}},              // a piece in stock has no pairs
  };
  for (const auto& c : kCases) {
    const std::vector<Listed> want = Overlaps(*p, c.piece);
    const float wantTotal = p->overlaps.TotalArea;
    placement::FindPieceOverlapsAmong(*p, c.piece, c.near);
    ASSERT_EQ(p->overlaps.Count, static_cast<int16_t>(want.size())) << c.piece;
    for (size_t k = 0; k < want.size(); ++k) {
      EXPECT_EQ(p->overlaps.First[k], want[k].a) << c.piece;
      EXPECT_EQ(p->overlaps.Second[k], want[k].b) << c.piece;
      EXPECT_EQ(p->overlaps.Area[k], want[k].area) << c.piece;
    }
    EXPECT_EQ(p->overlaps.TotalArea, wantTotal) << c.piece;
    EXPECT_EQ(p->overlaps.Partial, 0) << c.piece;
  }
  EXPECT_EQ(Overlaps(*p, 1).size(), 3u);  // pieces 2, 3 and 6
  EXPECT_EQ(Overlaps(*p, 5).size(), 0u);
}

TEST(VudoOverlaps, PastAHundredPairsTheLargestStayWithTheirOwnPiecesAndTheTotal) {
  // 101 pairs far apart, pair k overlapping by k / 2 square units.
  std::vector<Shape> shapes;
  double total = 0;
  for (int k = 1; k <= 101; ++k) {
    const float x = static_cast<float>(k) * 100;
    shapes.push_back(Rect(x, 0, x + 10, 10));
    shapes.push_back(Rect(x + 10 - static_cast<float>(k) / 20, 0, x + 20, 10));
    total += k / 2.0;
  }
  auto p = Lay(shapes);
  const std::vector<Listed> got = Overlaps(*p);
  ASSERT_EQ(got.size(), 100u);
  for (size_t i = 0; i < got.size(); ++i) {
    const int k = 101 - static_cast<int>(i);  // pair 1 (the smallest) is the one left out
    EXPECT_EQ(got[i].a, 2 * k - 1) << i;
    EXPECT_EQ(got[i].b, 2 * k) << i;
    EXPECT_NEAR(got[i].area, k / 2.0, 1e-2) << i;
  }
  EXPECT_EQ(p->overlaps.Partial, 1);
  EXPECT_NEAR(p->overlaps.TotalArea, total, 0.1);
}

TEST(VudoOverlaps, APairTooComplexToFollowCountsItsBoxes) {
  // Two combs of 300 teeth crossing each other: over 512 crossings.
  Shape a, b;
  for (int k = 0; k < 300; ++k) {
    a.push_back({static_cast<float>(k) * 2, 10}), a.push_back({static_cast<float>(k) * 2 + 1, 0});
    b.push_back({static_cast<float>(k) * 2 + 0.5f, 2}), b.push_back({static_cast<float>(k) * 2 + 1.5f, 12});
  }
  a.push_back({600, -5}), a.push_back({0, -5});
  b.push_back({600, 20}), b.push_back({0, 20});
  std::reverse(b.begin(), b.end());
  auto p = Lay({a, b});
  const std::vector<Listed> got = Overlaps(*p);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(p->overlaps.Partial, 1);
  const auto& A = p->pieces.Piece(1);
  const auto& B = p->pieces.Piece(2);
  EXPECT_NEAR(got[0].area, (std::min(A.PlacedXMax, B.PlacedXMax) - std::max(A.PlacedXMin, B.PlacedXMin)) *
                               (std::min(A.PlacedYMax, B.PlacedYMax) - std::max(A.PlacedYMin, B.PlacedYMin)), 1e-2);
}

// Where the other outline crosses at its own corners, each crossing counts
// once toward the limit, and the limit itself is still followed: 256 teeth
// dipping into a bar, their corners on its edge (512 crossings), give their
// tips' area exactly, not their boxes', lying along the bar or across.
TEST(VudoOverlaps, CrossingsAtTheOthersCornersCountOnce) {
  constexpr int kTeeth = 256;
  Shape teeth;
  for (int k = 0; k < kTeeth; ++k) {
    const float x = 50 + 2.0f * static_cast<float>(k);
    teeth.push_back({x, 0}), teeth.push_back({x + 0.5f, -1}), teeth.push_back({x + 1, 0}), teeth.push_back({x + 1.5f, 1});
  }
  teeth.push_back({50 + 2 * kTeeth, 1}), teeth.push_back({50 + 2 * kTeeth, 20}), teeth.push_back({50, 20});
  auto across = [](Shape s) {
    for (P& q : s) std::swap(q.x, q.y);
    return s;
  };
  const struct {
    const char* name;
    Shape bar, teeth;
  } kWays[] = {
      {"as drawn", Rect(0, -10, 600, 0), teeth},
      {"run the other way", Rect(0, -10, 600, 0), Turned(teeth, 0, true)},
      {"across", across(Rect(0, -10, 600, 0)), across(teeth)},
  };
  for (const auto& w : kWays) {
    SCOPED_TRACE(w.name);
    auto p = Lay({w.bar, w.teeth});
    const std::vector<Listed> got = Overlaps(*p);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0].area, kTeeth * 0.5f, 1e-2) << "each tooth's tip, half a unit";
    EXPECT_EQ(p->overlaps.Partial, 0);
  }
}

struct DrawLog {
  static inline std::vector<std::pair<int16_t, double>> fills;  // pen, area of the filled polygon
  static inline std::vector<std::pair<int16_t, int16_t>> pieces;  // piece, mode
};

TEST(VudoOverlaps, DrawModeOneFillsEachSharedRegionAndHighlightsThePairs) {
  placement::PlacementDrawing keep = placement::Drawing();
  placement::Drawing().FillBuffer = [](Program& p, int16_t pen) {
    const auto& b = p.outline;
    double twice = 0;
    for (int32_t k = 2; k <= b.Count; ++k)
      twice += (b.X[static_cast<size_t>(k)] - b.X[static_cast<size_t>(k - 1)]) *
               (b.Y[static_cast<size_t>(k)] + b.Y[static_cast<size_t>(k - 1)]);
    DrawLog::fills.emplace_back(pen, std::abs(twice) / 2);
  };
  placement::Drawing().Piece = [](Program&, int16_t piece, int16_t mode) { DrawLog::pieces.emplace_back(piece, mode); };
  // A bar across a U: two separate shared regions of one pair.
  const Shape u = {{0, 0}, {30, 0}, {30, 20}, {20, 20}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
  auto p = Lay({u, Rect(-5, 15, 35, 18), Rect(100, 0, 110, 10)});
  DrawLog::fills.clear(), DrawLog::pieces.clear();
  Overlaps(*p, 0, 0);
  EXPECT_TRUE(DrawLog::fills.empty());
  EXPECT_TRUE(DrawLog::pieces.empty());
  const std::vector<Listed> got = Overlaps(*p, 0, 1);
  placement::Drawing() = keep;
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NEAR(got[0].area, 60, 1e-3);
  ASSERT_EQ(DrawLog::fills.size(), 2u);
  for (const auto& [pen, area] : DrawLog::fills) {
    EXPECT_EQ(pen, 2);
    EXPECT_NEAR(area, 30, 1e-3);
  }
  EXPECT_EQ(DrawLog::pieces, (std::vector<std::pair<int16_t, int16_t>>{{1, -1}, {2, -1}}));
}

}  // namespace
