// The NC tools: picking places on the cut path, the inspections and the
// removal of cut lines two pieces share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/tools_implementation.h"
#include "marker/output/nc_cut.h"
#include "marker/output/tests/nc_test_support.h"

namespace {

using namespace marker::output;
using nc_test::Piece;

struct NcToolsTest : nc_test::NcFixture {
  vorlix::ToolsImplementation tools;
  void SetUp() override {
    NcFixture::SetUp();
    p.tools = &tools;
    p.view.MarkerUnitsPerPixel = 0.1f;
  }
  void Table(const std::vector<Piece>& pieces) { nc_test::SetTable(p.output.NcCutPath, pieces); }
  Piece Points(int16_t n) { return NcPiecePoints(p.output.NcCutPath, n); }
  static std::string Text(const Piece& q) {
    std::string s;
    for (const NcPoint& k : q) {
      char b[64];
      std::snprintf(b, sizeof b, "(%g,%g,%d)", k.X, k.Y, k.Code);
      s += b;
    }
    return s;
  }
};

const Piece kLeft = {{0, 0, 0}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}, {0, 0, 1}};
const Piece kRight = {{10, 0, 0}, {20, 0, 1}, {20, 10, 1}, {10, 10, 1}, {10, 0, 1}};

TEST_F(NcToolsTest, PickFindsPieceVertexAndSegment) {
  Table({kLeft, kRight, {{30, 0, 0}, {31, 0, 1}, {32, 0, 121}, {33, 0, 1}, {20.2f, 4.9f, 0}, {20.2f, 3, 1}}});
  p.fabric.FabricWidth = 150;
  struct Case {
    int16_t mode;
    float x, y;
    int16_t piece;
    int32_t point;
    float fx, fy;
  } cases[] = {
      {0, 14, 5, 2, 0, 0, 0},     // the nearest centre
      {1, 10.2f, 0.1f, 1, 2, 0, 0},   // a vertex both pieces hold: the lower piece wins the tie
      {2, 10, 10, 1, 2, 10, 10},  // on a vertex: the segment that ends there, foot the vertex
      {2, 15, 0.3f, 2, 6, 15, 0}, // the foot on a segment
      {2, 33.5f, 0, 3, 11, 30, 0},  // beyond a segment's end: the foot at its first point ...
      {2, 32.2f, 0, 3, 11, 30, 0},  // ... and never a segment that ends in an M19 point
      {1, 32, 0.1f, 3, 12, 0, 0},   // an M19 vertex is never picked; of equal vertices the first
      {2, 500, 500, 0, 0, 0, 0},  // nothing near
      {2, 20.4f, 5, 3, 15, 20.2f, 4.9f},  // nearest to a knife-up travel: only cuts count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.x << "," << c.y);
    p.output.NcCutPath.SelectedPiece = 0;
    float fx = 0, fy = 0;
    PickNcPathPlace(p, c.mode, c.x, c.y, fx, fy);
    EXPECT_EQ(p.output.NcCutPath.SelectedPiece, c.piece);
    if (c.mode != 0) {
      EXPECT_EQ(p.output.NcCutPath.CurrentPoint, c.point);
    }
    if (c.mode == 2 && c.piece != 0) {
      EXPECT_NEAR(fx, c.fx, 1e-4);
      EXPECT_NEAR(fy, c.fy, 1e-4);
    }
  }
  // Modes 3 and 4 look at the selected piece only.
  p.output.NcCutPath.SelectedPiece = 2;
  float fx = 0, fy = 0;
  PickNcPathPlace(p, 3, 0, 0, fx, fy);
  EXPECT_EQ(p.output.NcCutPath.CurrentPoint, 6);  // piece 2's (10, 0)
}

TEST_F(NcToolsTest, ShortSegmentsFormRuns) {
  struct Case {
    Piece piece;
    std::vector<int32_t> entries;  // point indexes
  } cases[] = {
      {{{0, 0, 0}, {0.1f, 0, 1}, {0.2f, 0, 1}, {0.3f, 0, 1}, {5, 0, 1}}, {1, 4}},
      {{{0, 0, 0}, {0.1f, 0, 1}, {5, 0, 1}, {5.1f, 0, 1}}, {1, 2, 3, 4}},
      {{{0, 0, 0}, {0.1f, 0, 0}, {0.2f, 0, 28}, {5, 0, 1}}, {}},  // ending at a move or a notch: not short
      // A knife-up move between two short cuts closes the first run.
      {{{0, 0, 0}, {0.1f, 0, 1}, {0.2f, 0, 0}, {0.3f, 0, 1}, {5, 0, 1}}, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    Table({c.piece});
    MarkShortSegments(p, 1);
    const NcFoundList& f = p.output.NcFound;
    ASSERT_EQ(f.Count, static_cast<int16_t>(c.entries.size()));
    for (size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(f.Entries[i + 1].Point, c.entries[i]);
      EXPECT_EQ(f.Entries[i + 1].Piece, 1);
    }
  }
  // More runs than the list holds: whole runs only, and the user is told.
  Piece many = {{0, 0, 0}};
  for (int k = 1; many.size() < static_cast<size_t>(kMaxNcPiecePoints); ++k) {
    const float x = 0.1f * static_cast<float>((k + 1) / 2), y = (k / 2) % 2 == 1 ? 5.0f : 0.0f;
    many.push_back({x, y, 1});
  }
  Table({many, many});
  messages.shown.clear();
  MarkShortSegments(p, 1);
  EXPECT_GT(p.output.NcFound.Count, 32000);
  EXPECT_EQ(p.output.NcFound.Count % 2, 0);
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_EQ(messages.shown.back().first, 100);
}

TEST_F(NcToolsTest, SharpCornersAndSelfCrossings) {
  Table({kLeft});
  FindSharpCorners(p, 90);
  EXPECT_EQ(p.output.NcFound.Count, 3);  // the corners before a cut; the run's first point is not looked at
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_EQ(messages.shown.back(), (std::pair<int16_t, std::string>{80, "3"}));
  FindSharpCorners(p, 89);
  EXPECT_EQ(p.output.NcFound.Count, 0);
  // A figure of eight crosses itself once; neighbouring segments never count.
  Table({{{0, 0, 0}, {10, 10, 1}, {10, 0, 1}, {0, 10, 1}, {0, 0, 1}}});
  FindSelfCrossings(p);
  ASSERT_EQ(p.output.NcFound.Count, 1);
  EXPECT_NEAR(p.output.NcFound.Entries[1].X, 5, 1e-4);
  EXPECT_NEAR(p.output.NcFound.Entries[1].Y, 5, 1e-4);
  EXPECT_EQ(p.output.NcFound.Entries[1].Point, 3);
  EXPECT_EQ(messages.shown.back(), (std::pair<int16_t, std::string>{81, "1"}));
  Table({kLeft});
  FindSelfCrossings(p);
  EXPECT_EQ(p.output.NcFound.Count, 0);
}

TEST_F(NcToolsTest, CommonCutLines) {
  struct Case {
    const char* name;
    std::vector<Piece> pieces;
    int16_t piece;  // 0 all
    float tolerance;
    Piece after1, after2;
  } cases[] = {
      {"the later piece loses the shared edge", {kLeft, kRight}, 0, 0.5f, kLeft,
       {{10, 0, 0}, {20, 0, 1}, {20, 10, 1}, {10, 10, 1}, {10, 0, 0}}},
      {"one piece keeps it, the others lose it", {kLeft, kRight}, 2, 0.5f,
       {{0, 0, 0}, {10, 0, 1}, {10, 10, 0}, {0, 10, 1}, {0, 0, 1}}, kRight},
      {"a tolerance of 0 finds nothing", {kLeft, kRight}, 0, 0, kLeft, kRight},
      {"touching at a point", {kLeft, {{10, 10, 0}, {20, 10, 1}, {20, 20, 1}, {10, 10, 1}}}, 0, 0.5f, kLeft,
       {{10, 10, 0}, {20, 10, 1}, {20, 20, 1}, {10, 10, 1}}},
      {"a portion in the middle of a long edge",
       {{{0, 10, 0}, {10, 10, 1}, {10, 20, 1}, {0, 20, 1}, {0, 10, 1}},
        {{10, 0, 0}, {20, 0, 1}, {20, 30, 1}, {10, 30, 1}, {10, 0, 1}}},
       0, 0.5f, {{0, 10, 0}, {10, 10, 1}, {10, 20, 1}, {0, 20, 1}, {0, 10, 1}},
       {{10, 0, 0}, {20, 0, 1}, {20, 30, 1}, {10, 30, 1}, {10, 20, 1}, {10, 10, 0}, {10, 0, 1}}},
      {"a portion after a knife-up point moves that point",
       {{{0, 10, 0}, {10, 10, 1}, {10, 20, 1}, {0, 20, 1}, {0, 10, 1}},
        {{10, 20, 0}, {10, 0, 1}, {20, 0, 1}, {20, 20, 1}, {10, 20, 1}}},
       0, 0.5f, {{0, 10, 0}, {10, 10, 1}, {10, 20, 1}, {0, 20, 1}, {0, 10, 1}},
       {{10, 10, 0}, {10, 0, 1}, {20, 0, 1}, {20, 20, 1}, {10, 20, 1}}},
      {"the M19 excursion moves to the piece that still cuts the edge",
       {kLeft, {{10, 10, 0}, {10, 0, 1}, {11, 1, 121}, {10, 0, 0}, {20, 0, 1}, {20, 10, 1}, {10, 10, 1}}}, 0, 0.5f,
       {{0, 0, 0}, {10, 0, 1}, {10, 0, 1}, {11, 1, 121}, {10, 0, 0}, {10, 10, 1}, {0, 10, 1}, {0, 0, 1}},
       {{10, 0, 0}, {11, 1, 0}, {10, 0, 0}, {20, 0, 1}, {20, 10, 1}, {10, 10, 1}}},
      {"a notch never bounds a shared segment",
       {kLeft, {{10, 0, 0}, {20, 0, 1}, {20, 10, 1}, {10, 10, 28}, {10, 0, 1}}}, 0, 0.5f, kLeft,
       {{10, 0, 0}, {20, 0, 1}, {20, 10, 1}, {10, 10, 28}, {10, 0, 1}}},
      {"an edge running on past the other's end shares only the part they have in common",
       {kLeft, {{10, -5, 0}, {10, 5, 1}, {20, 5, 1}, {20, -5, 1}, {10, -5, 1}}}, 0, 0.5f, kLeft,
       {{10, -5, 0}, {10, 0, 1}, {10, 5, 0}, {20, 5, 1}, {20, -5, 1}, {10, -5, 1}}},
      {"two shared edges met in the other order along the later piece",
       {kLeft, {{10, 0, 0}, {20, 0, 1}, {20, 20, 1}, {0, 20, 1}, {0, 10, 1}, {10, 10, 1}, {10, 0, 1}}}, 0, 0.5f, kLeft,
       {{10, 0, 0}, {20, 0, 1}, {20, 20, 1}, {0, 20, 1}, {0, 10, 1}, {10, 10, 0}, {10, 0, 0}}},
      {"parallel edges further apart than the tolerance are not shared",
       {{{0, 0, 0}, {10, 10, 1}, {0, 10, 1}, {0, 0, 1}}, {{1, 0, 0}, {11, 0, 1}, {11, 10, 1}, {1, 0, 1}}}, 0, 0.5f,
       {{0, 0, 0}, {10, 10, 1}, {0, 10, 1}, {0, 0, 1}}, {{1, 0, 0}, {11, 0, 1}, {11, 10, 1}, {1, 0, 1}}},
      {"edges 12 degrees apart are not shared",
       {kLeft, {{10, 0, 0}, {20, 0, 1}, {20, 10, 1}, {12.2f, 10, 1}, {10, 0, 1}}}, 0, 3, kLeft,
       {{10, 0, 0}, {20, 0, 1}, {20, 10, 1}, {12.2f, 10, 1}, {10, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Table(c.pieces);
    ASSERT_TRUE(RemoveCommonCutLines(p, 0, c.piece, c.tolerance));  // show mode changes nothing
    EXPECT_EQ(Text(Points(1)), Text(c.pieces[0]));
    EXPECT_EQ(Text(Points(2)), Text(c.pieces[1]));
    ASSERT_TRUE(RemoveCommonCutLines(p, 1, c.piece, c.tolerance));
    EXPECT_EQ(Text(Points(1)), Text(c.after1));
    EXPECT_EQ(Text(Points(2)), Text(c.after2));
    EXPECT_TRUE(NcTableConsistent(p.output.NcCutPath));
    EXPECT_EQ(p.output.NcFound.Count, 0);
  }
}

// The lines one piece shares are its own: the shared edge of two other
// pieces, the one before it in the table among them, stays.
TEST_F(NcToolsTest, CommonCutLinesOfOnePieceLeaveTheOthersSharedEdges) {
  const Piece below = {{-10, 0, 0}, {0, 0, 1}, {0, 10, 1}, {-10, 10, 1}, {-10, 0, 1}};
  const Piece above = {{-10, 10, 0}, {0, 10, 1}, {0, 20, 1}, {-10, 20, 1}, {-10, 10, 1}};
  Table({kLeft, above, below});
  ASSERT_TRUE(RemoveCommonCutLines(p, 1, 2, 0.5f));
  EXPECT_EQ(Text(Points(1)), Text(kLeft));
  EXPECT_EQ(Text(Points(2)), Text(above));
  EXPECT_EQ(Text(Points(3)), "(-10,0,0)(0,0,1)(0,10,1)(-10,10,0)(-10,0,1)");  // the edge with the chosen one goes
  EXPECT_TRUE(NcTableConsistent(p.output.NcCutPath));
}

TEST_F(NcToolsTest, CommonCutLinesRefuseAFullPath) {
  Table({kLeft, {{10, 0, 0}, {20, 0, 1}, {20, 30, 1}, {10, 30, 1}, {10, -10, 1}}});
  // Fill the store so that the two points the edit inserts find no room.
  auto& t = p.output.NcCutPath;
  Piece big(static_cast<size_t>(kMaxNcPiecePoints), NcPoint{50, 50, 1});
  while (t.Start[static_cast<size_t>(t.PieceCount) + 1] + kMaxNcPiecePoints <= kMaxNcPathPoints) {
    ++t.PieceCount;
    t.Start[static_cast<size_t>(t.PieceCount) + 1] = t.Start[static_cast<size_t>(t.PieceCount)];
    t.Serial[static_cast<size_t>(t.PieceCount)] = t.PieceCount;
    ASSERT_TRUE(NcReplacePiecePoints(t, t.PieceCount, big));
  }
  Piece rest(static_cast<size_t>(kMaxNcPathPoints - t.Start[static_cast<size_t>(t.PieceCount) + 1]), NcPoint{60, 60, 1});
  ++t.PieceCount;
  t.Start[static_cast<size_t>(t.PieceCount) + 1] = t.Start[static_cast<size_t>(t.PieceCount)];
  t.Serial[static_cast<size_t>(t.PieceCount)] = t.PieceCount;
  ASSERT_TRUE(NcReplacePiecePoints(t, t.PieceCount, rest));
  const std::string before = nc_test::Dump(t);
  EXPECT_FALSE(RemoveCommonCutLines(p, 1, 0, 0.5f));
  EXPECT_EQ(nc_test::Dump(t), before);
  EXPECT_TRUE(NcTableConsistent(t));
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_EQ(messages.shown.back().first, 100);
  // A piece given one point more than it has finds no room either.
  Piece longer = Points(1);
  longer.push_back(longer.front());
  EXPECT_FALSE(NcReplacePiecePoints(t, 1, longer));
  EXPECT_EQ(nc_test::Dump(t), before);
}

}  // namespace

namespace {

using namespace marker::output;
using nc_test::Piece;

struct NcOverlapTest : NcToolsTest {};

const Piece kSquare10 = {{0, 0, 0}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}, {0, 0, 1}};

TEST_F(NcOverlapTest, TrimsTheStretchInsideTheOtherPiece) {
  struct Case {
    const char* name;
    Piece f, g;
    int16_t piece, byTurn;
    Piece afterF, afterG;
  } cases[] = {
      {"the later of two overlapping squares loses its part inside the earlier", kSquare10,
       {{5, 5, 0}, {15, 5, 1}, {15, 15, 1}, {5, 15, 1}, {5, 5, 1}}, 0, 0, kSquare10,
       {{10, 5, 0}, {15, 5, 1}, {15, 15, 1}, {5, 15, 1}, {5, 10, 1}}},
      {"boxes overlapping by 0.01 mm or less are not compared", kSquare10,
       {{9.9995f, 0, 0}, {20, 0, 1}, {20, 10, 1}, {9.9995f, 10, 1}, {9.9995f, 0, 1}}, 0, 0, kSquare10,
       {{9.9995f, 0, 0}, {20, 0, 1}, {20, 10, 1}, {9.9995f, 10, 1}, {9.9995f, 0, 1}}},
      {"a single crossing changes nothing", kSquare10, {{5, 5, 0}, {15, 5, 1}, {15, 15, 1}}, 0, 0, kSquare10,
       {{5, 5, 0}, {15, 5, 1}, {15, 15, 1}}},
      {"a corner poking into an edge loses its tip",
       {{0, 0, 0}, {20, 0, 1}, {20, 10, 1}, {0, 10, 1}, {0, 0, 1}},
       {{5, 15, 0}, {10, 9, 1}, {15, 15, 1}, {5, 15, 1}}, 0, 1,
       {{0, 0, 0}, {20, 0, 1}, {20, 10, 1}, {0, 10, 1}, {0, 0, 1}},
       {{5, 15, 0}, {9.16667f, 10, 1}, {10.8333f, 10, 0}, {15, 15, 1}, {5, 15, 1}}},
      {"a picked piece trims every other piece", kSquare10,
       {{5, 5, 0}, {15, 5, 1}, {15, 15, 1}, {5, 15, 1}, {5, 5, 1}}, 2, 0,
       {{0, 0, 0}, {10, 0, 1}, {10, 5, 1}, {5, 10, 0}, {0, 10, 1}, {0, 0, 1}},
       {{5, 5, 0}, {15, 5, 1}, {15, 15, 1}, {5, 15, 1}, {5, 5, 1}}},
      {"an M19 spur on the shared edge moves to the piece that keeps the edge", kSquare10,
       {{8, 2, 0}, {20, 2, 1}, {20, 8, 1}, {10, 8, 1}, {9, 6, 121}, {10, 8, 0}, {8, 8, 1}, {8, 2, 1}}, 0, 0,
       {{0, 0, 0}, {10, 0, 1}, {10, 8, 1}, {9, 6, 121}, {10, 8, 0}, {10, 10, 1}, {0, 10, 1}, {0, 0, 1}},
       {{10, 2, 0}, {20, 2, 1}, {20, 8, 1}, {10, 8, 1}, {9, 6, 0}, {10, 8, 0}}},
      {"a closed path starting on the other outline and closing there makes one crossing there, not two",
       kSquare10, {{10, 5, 0}, {5, 5, 1}, {5, 15, 1}, {15, 15, 1}, {15, 5, 1}, {10, 5, 1}}, 0, 0, kSquare10,
       {{10, 5, 0}, {5, 5, 1}, {5, 15, 1}, {15, 15, 1}, {15, 5, 1}, {10, 5, 1}}},
      {"so does the earlier piece's path starting and closing on the later outline",
       {{10, 5, 0}, {5, 5, 1}, {5, 15, 1}, {15, 15, 1}, {15, 5, 1}, {10, 5, 1}}, kSquare10, 0, 0,
       {{10, 5, 0}, {5, 5, 1}, {5, 15, 1}, {15, 15, 1}, {15, 5, 1}, {10, 5, 1}}, kSquare10},
      {"an open path ending on the outline its start touched makes no crossing", kSquare10,
       {{10, 5, 0}, {8, 6, 1}, {10, 7, 1}}, 0, 0, kSquare10, {{10, 5, 0}, {8, 6, 1}, {10, 7, 1}}},
      {"an open path back on the outline its start touched and going on crosses there", kSquare10,
       {{10, 5, 0}, {8, 6, 1}, {10, 7, 1}, {12, 8, 1}}, 0, 0, kSquare10, {{10, 7, 0}, {12, 8, 1}}},
      {"so does one starting outside, its tail outside kept", kSquare10,
       {{12, 4, 0}, {10, 5, 1}, {8, 6, 1}, {10, 7, 1}, {12, 8, 1}}, 0, 0, kSquare10,
       {{12, 4, 0}, {10, 5, 1}, {10, 7, 0}, {12, 8, 1}}},
      {"a spur taken off a pair not trimmed is an M19 point again", kSquare10,
       {{10, 2, 0}, {20, 2, 1}, {20, 8, 1}, {10, 8, 1}, {9, 6, 121}, {10, 8, 0}, {10, 2, 1}}, 0, 0, kSquare10,
       {{10, 2, 0}, {20, 2, 1}, {20, 8, 1}, {10, 8, 1}, {9, 6, 121}, {10, 8, 0}, {10, 2, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Table({c.f, c.g});
    const std::string before = nc_test::Dump(p.output.NcCutPath);
    ASSERT_TRUE(RemoveOverlapCutLines(p, 0, c.piece, c.byTurn));  // showing changes nothing
    EXPECT_EQ(nc_test::Dump(p.output.NcCutPath), before);
    EXPECT_EQ(p.output.NcFound.Count, 0);
    ASSERT_TRUE(RemoveOverlapCutLines(p, 1, c.piece, c.byTurn));
    EXPECT_EQ(Text(Points(1)), Text(c.afterF));
    EXPECT_EQ(Text(Points(2)), Text(c.afterG));
    EXPECT_TRUE(NcTableConsistent(p.output.NcCutPath));
    EXPECT_EQ(p.output.NcFound.Count, 0);
  }
}

TEST_F(NcOverlapTest, InsideTestCountsTheOutline) {
  // A notched square, and a piece whose right side passes through a vertex
  // level with the points tried there (crossed once, not twice).
  Table({{{0, 0, 0}, {10, 0, 1}, {10, 10, 1}, {5, 5, 1}, {0, 10, 1}, {0, 0, 1}},
         {{20, 0, 0}, {30, 0, 1}, {32, 5, 1}, {30, 10, 1}, {20, 10, 1}, {20, 0, 1}}});
  struct Case {
    int16_t piece;
    float x, y;
    int16_t inside;
  } cases[] = {{1, 2, 2, 1},  {1, 5, 7, 0},  {1, 10, 5, 1}, {1, 5, 5, 1},  {1, 11, 5, 0},
               {1, -1, 5, 0}, {1, 2, 5, 1},  {1, 8, 5, 1},  {2, 22, 5, 1}, {2, 31, 5, 1}, {2, 33, 5, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(PointInsideCutOutline(p, c.piece, c.x, c.y), c.inside) << c.piece << ":" << c.x << "," << c.y;
}

// Where more than two crossings bound the overlap (a bar across a square, a
// plus of two bars), the turns decide only between stretches that truly lie
// inside the other piece: afterwards nothing cut outside the other piece is
// lost, and around each overlap, of the two pieces' stretches inside the
// other (which meet end to end around it) one piece's stay whole and the
// other's go whole, so the overlap is cut along one boundary: the piece that
// turns back more, or on equal turns the later one, loses.
TEST_F(NcOverlapTest, TheTurnsCutAnOverlapOfFourCrossingsAlongOneBoundary) {
  // Where a point lies against an original piece: -1 outside, 0 on its
  // outline, 1 inside.
  const auto where = [](const Piece& q, float x, float y) {
    bool in = false;
    for (size_t k = 1; k < q.size(); ++k) {
      const float x1 = q[k - 1].X, y1 = q[k - 1].Y, x2 = q[k].X, y2 = q[k].Y;
      const float dx = x2 - x1, dy = y2 - y1, l = dx * dx + dy * dy;
      const float s = l > 0 ? std::clamp(((x - x1) * dx + (y - y1) * dy) / l, 0.f, 1.f) : 0;
      if (std::hypot(x1 + s * dx - x, y1 + s * dy - y) < 1e-3f) return 0;
      if ((y1 > y) != (y2 > y) && x < x1 + (y - y1) * dx / dy) in = !in;
    }
    return in ? 1 : -1;
  };
  const auto cutAt = [](const Piece& q, float x, float y) {
    for (size_t k = 1; k < q.size(); ++k) {
      if (q[k].Code < 1 || q[k].Code > 9) continue;
      const float dx = q[k].X - q[k - 1].X, dy = q[k].Y - q[k - 1].Y, l = dx * dx + dy * dy;
      const float s = l > 0 ? std::clamp(((x - q[k - 1].X) * dx + (y - q[k - 1].Y) * dy) / l, 0.f, 1.f) : 0;
      if (std::hypot(q[k - 1].X + s * dx - x, q[k - 1].Y + s * dy - y) < 1e-3f) return true;
    }
    return false;
  };
  const Piece square = kSquare10, bar = {{-5, 4, 0}, {15, 4, 1}, {15, 6, 1}, {-5, 6, 1}, {-5, 4, 1}};
  const Piece upright = {{4, -5, 0}, {6, -5, 1}, {6, 15, 1}, {4, 15, 1}, {4, -5, 1}};
  const Piece squareFromItsSide = {{10, 5, 0}, {10, 10, 1}, {0, 10, 1}, {0, 0, 1}, {10, 0, 1}, {10, 5, 1}};
  // Two teeth dipping into the square's top: two overlaps of two crossings
  // each, where the teeth turn back.
  const Piece comb = {{2, 15, 0}, {2, 8, 1}, {4, 8, 1}, {4, 12, 1}, {6, 12, 1}, {6, 8, 1}, {8, 8, 1}, {8, 15, 1}, {2, 15, 1}};
  const Piece combFromATooth = {{3, 8, 0},  {4, 8, 1},  {4, 12, 1}, {6, 12, 1}, {6, 8, 1},
                                {8, 8, 1},  {8, 15, 1}, {2, 15, 1}, {2, 8, 1},  {3, 8, 1}};
  // A bridge with a tooth dipping into the square's top and a slanted end
  // cutting the square's corner: the square turns there, the bridge runs
  // straight, and the square's top is crossed beyond the corner too.
  const Piece slantComb = {{12, 15, 0}, {2, 15, 1}, {2, 8, 1}, {4, 8, 1},  {4, 12, 1},
                           {7, 12, 1},  {12, 7, 1}, {12, 15, 1}};
  struct Case {
    const char* name;
    Piece f, g;
    const char* losers;  // the piece losing around each overlap, in the first piece's path order
  } cases[] = {
      {"a square, then a bar across it", square, bar, "2"},
      {"a bar, then a square across it", bar, square, "2"},
      {"a square starting inside the bar, then the bar", squareFromItsSide, bar, "2"},
      {"a bar, then a square starting inside it", bar, squareFromItsSide, "2"},
      {"a plus of two bars", bar, upright, "2"},
      {"the plus the other way round", upright, bar, "2"},
      {"a comb, then a square its teeth dip into", comb, square, "11"},
      // The second tooth's crossings, collected anew on the comb's path now
      // open, are one short there: the square's side goes instead.
      {"the comb starting inside a tooth", combFromATooth, square, "12"},
      {"a square, then the comb", square, comb, "22"},
      {"a square, then a bridge cutting its corner", square, slantComb, "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Table({c.f, c.g});
    ASSERT_TRUE(RemoveOverlapCutLines(p, 1, 0, 1));
    ASSERT_TRUE(NcTableConsistent(p.output.NcCutPath));
    const Piece was[2] = {c.f, c.g}, now[2] = {Points(1), Points(2)};
    // The runs of samples inside the other piece, along each path.
    struct Run {
      int piece;
      float x0, y0, x1, y1;
      bool all = true, none = true;
    };
    std::vector<Run> runs;
    for (int i = 0; i < 2; ++i) {
      const Piece& other = was[1 - i];
      SCOPED_TRACE(testing::Message() << "piece " << i + 1 << " " << Text(now[i]));
      const size_t first = runs.size();
      bool in = false;
      for (size_t k = 1; k < was[i].size(); ++k)
        for (int s = 1; s < 32; ++s) {
          const float x = was[i][k - 1].X + (was[i][k].X - was[i][k - 1].X) * s / 32;
          const float y = was[i][k - 1].Y + (was[i][k].Y - was[i][k - 1].Y) * s / 32;
          const int w = where(other, x, y);
          if (w < 0) {
            EXPECT_TRUE(cutAt(now[i], x, y)) << "the cut outside the other piece is lost at " << x << "," << y;
          }
          if (w > 0) {
            if (!in) runs.push_back({i, x, y, x, y});
            runs.back().x1 = x, runs.back().y1 = y;
            (cutAt(now[i], x, y) ? runs.back().none : runs.back().all) = false;
          }
          if (w != 0) in = w > 0;
        }
      // A run through a closed path's start is one run.
      if (in && runs.size() > first + 1 && where(other, was[i][1].X / 32 + was[i][0].X * 31 / 32,
                                                 was[i][1].Y / 32 + was[i][0].Y * 31 / 32) > 0) {
        Run& r = runs[first];
        r.x0 = runs.back().x0, r.y0 = runs.back().y0;
        r.all = r.all && runs.back().all, r.none = r.none && runs.back().none;
        runs.pop_back();
      }
    }
    // Runs meeting end to end go round one overlap.
    std::vector<size_t> group(runs.size());
    for (size_t k = 0; k < runs.size(); ++k) group[k] = k;
    const auto root = [&](size_t k) {
      while (group[k] != k) k = group[k];
      return k;
    };
    const auto meet = [](const Run& a, const Run& b) {
      const float ax[2] = {a.x0, a.x1}, ay[2] = {a.y0, a.y1}, bx[2] = {b.x0, b.x1}, by[2] = {b.y0, b.y1};
      for (int u = 0; u < 2; ++u)
        for (int v = 0; v < 2; ++v)
          if (std::hypot(ax[u] - bx[v], ay[u] - by[v]) < 1.5f) return true;
      return false;
    };
    for (size_t k = 0; k < runs.size(); ++k)
      for (size_t l = k + 1; l < runs.size(); ++l)
        if (runs[k].piece != runs[l].piece && meet(runs[k], runs[l])) group[root(l)] = root(k);
    std::string losers;
    for (size_t k = 0; k < runs.size(); ++k) {
      if (root(k) != k) continue;
      bool all[2] = {true, true}, none[2] = {true, true}, seen[2] = {false, false};
      for (size_t l = 0; l < runs.size(); ++l)
        if (root(l) == k) {
          const int i = runs[l].piece;
          seen[i] = true, all[i] = all[i] && runs[l].all, none[i] = none[i] && runs[l].none;
        }
      EXPECT_TRUE(seen[0] && seen[1] && ((all[0] && none[1]) || (all[1] && none[0])))
          << "an overlap near " << runs[k].x0 << "," << runs[k].y0 << " is cut in part or twice: " << Text(now[0])
          << " / " << Text(now[1]);
      losers += none[0] ? '1' : '2';
    }
    EXPECT_EQ(losers, c.losers) << Text(now[0]) << " / " << Text(now[1]);
  }
}

}  // namespace

namespace {

using namespace marker::output;

// Each tool as the NC window's commands run it: the undo file first, the
// clean-up after; "Retrieve" then gives back the table as it was.
TEST_F(NcToolsTest, ARestoreAfterEachToolGivesTheTableBack) {
  struct Case {
    const char* keyword;
    void (*tool)(marker::Program&);
  } cases[] = {
      {"CommonLine", [](marker::Program& q) { RemoveCommonCutLines(q, 1, 0, 0.5f); }},
      {"CommonOne", [](marker::Program& q) { RemoveCommonCutLines(q, 1, 2, 0.5f); }},
      {"OverlayPart", [](marker::Program& q) { RemoveOverlapCutLines(q, 1, 0, 0); }},
      {"OverlayPart", [](marker::Program& q) { RemoveOverlapCutLines(q, 1, 0, 1); }},
      {"OverlayOne", [](marker::Program& q) { RemoveOverlapCutLines(q, 1, 3, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    Table({kLeft, kRight, {{5, 5, 0}, {15, 5, 1}, {15, 15, 1}, {5, 15, 1}, {5, 5, 1}}});
    ResetNcUndoFiles(p);
    const std::string before = nc_test::Dump(p.output.NcCutPath);
    p.steps.MarkerCommandKeyword = c.keyword;
    ASSERT_TRUE(SaveNcUndoFile(p));
    c.tool(p);
    NcCleanUpPass(p.output.NcCutPath);
    EXPECT_NE(nc_test::Dump(p.output.NcCutPath), before);
    ASSERT_TRUE(RestoreNcUndoFile(p));
    EXPECT_EQ(nc_test::Dump(p.output.NcCutPath), before);
  }
}

}  // namespace

namespace {

using namespace marker::output;

// Random cut paths through every tool: the table stays consistent and a
// restore gives it back.
TEST_F(NcToolsTest, RandomPathsKeepTheTableWhole) {
  std::mt19937 rng(65);
  const int16_t codes[] = {0, 1, 1, 1, 1, 1, 20, 21, 28, 29, 121};
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    std::uniform_int_distribution<int> pieces(1, 6), points(2, 40), code(0, 10);
    std::uniform_real_distribution<float> at(0, 30);
    std::vector<Piece> all;
    for (int n = pieces(rng); n > 0; --n) {
      Piece q;
      for (int k = points(rng); k > 0; --k) q.push_back({std::round(at(rng) * 2) / 2, std::round(at(rng) * 2) / 2, codes[code(rng)]});
      q[0].Code = 0;
      if (round % 2 == 0) q.push_back({q[0].X, q[0].Y, 1});  // closed
      all.push_back(q);
    }
    Table(all);
    ResetNcUndoFiles(p);
    p.steps.MarkerCommandKeyword = "OverlayPart";
    ASSERT_TRUE(SaveNcUndoFile(p));
    const std::string before = nc_test::Dump(p.output.NcCutPath);
    float fx = 0, fy = 0;
    for (int16_t mode = 0; mode <= 4; ++mode) PickNcPathPlace(p, mode, at(rng), at(rng), fx, fy);
    MarkShortSegments(p, 2);
    FindSharpCorners(p, 60);
    FindSelfCrossings(p);
    for (int16_t piece : {int16_t{0}, int16_t{1}}) {
      RemoveCommonCutLines(p, 0, piece, 0.5f);
      RemoveCommonCutLines(p, 1, piece, 0.5f);
      ASSERT_TRUE(NcTableConsistent(p.output.NcCutPath));
      for (int16_t turn : {int16_t{0}, int16_t{1}}) {
        RemoveOverlapCutLines(p, 0, piece, turn);
        RemoveOverlapCutLines(p, 1, piece, turn);
        ASSERT_TRUE(NcTableConsistent(p.output.NcCutPath));
      }
    }
    NcCleanUpPass(p.output.NcCutPath);
    ASSERT_TRUE(NcTableConsistent(p.output.NcCutPath));
    ASSERT_TRUE(RestoreNcUndoFile(p));
    EXPECT_EQ(nc_test::Dump(p.output.NcCutPath), before);
  }
}

}  // namespace

namespace {

using namespace marker::output;

TEST_F(NcToolsTest, OverlapRefusesAFullPath) {
  // The spur case grows the path by one point: with no room left, the step
  // is refused and the table stays as it was.
  Table({{{0, 0, 0}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}, {0, 0, 1}},
         {{8, 2, 0}, {20, 2, 1}, {20, 8, 1}, {10, 8, 1}, {9, 6, 121}, {10, 8, 0}, {8, 8, 1}, {8, 2, 1}}});
  auto& t = p.output.NcCutPath;
  while (t.Start[static_cast<size_t>(t.PieceCount) + 1] < kMaxNcPathPoints) {
    const int32_t room = kMaxNcPathPoints - t.Start[static_cast<size_t>(t.PieceCount) + 1];
    ++t.PieceCount;
    t.Start[static_cast<size_t>(t.PieceCount) + 1] = t.Start[static_cast<size_t>(t.PieceCount)];
    t.Serial[static_cast<size_t>(t.PieceCount)] = t.PieceCount;
    ASSERT_TRUE(NcReplacePiecePoints(t, t.PieceCount,
                                     Piece(static_cast<size_t>(std::min(room, kMaxNcPiecePoints)), NcPoint{90, 90, 1})));
  }
  const std::string before = nc_test::Dump(t);
  EXPECT_FALSE(RemoveOverlapCutLines(p, 1, 0, 0));
  EXPECT_EQ(nc_test::Dump(t), before);
  ASSERT_FALSE(messages.shown.empty());
  EXPECT_EQ(messages.shown.back().first, 100);
  EXPECT_EQ(p.output.NcFound.Count, 0);
}

}  // namespace

namespace {

using namespace marker::output;

// The clean-up pass: a point repeating the one before it goes when that one
// is a knife-up point or when it is itself a plain cut; a sharp corner
// after a cut stays. The table stays whole and nothing stays picked.
TEST_F(NcToolsTest, TheCleanUpPassDropsRepeatsByTheirCodes) {
  const struct {
    const char* what;
    Piece before, after;
  } kCases[] = {
      {"a sharp corner on the knife-up point goes",
       {{0, 0, 0}, {0, 0, 121}, {10, 0, 1}, {10, 10, 1}, {0, 0, 1}},
       {{0, 0, 0}, {10, 0, 1}, {10, 10, 1}, {0, 0, 1}}},
      {"a cut repeating a cut goes, a sharp corner repeating a cut stays",
       {{0, 0, 0}, {10, 0, 1}, {10, 0, 1}, {10, 10, 1}, {10, 10, 121}, {0, 0, 1}},
       {{0, 0, 0}, {10, 0, 1}, {10, 10, 1}, {10, 10, 121}, {0, 0, 1}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Table({c.before, kRight});
    auto& t = p.output.NcCutPath;
    t.SelectedPiece = 2, t.CurrentPoint = 3;
    NcCleanUpPass(t);
    EXPECT_EQ(Text(Points(1)), Text(c.after));
    EXPECT_EQ(Text(Points(2)), Text(kRight));
    EXPECT_TRUE(NcTableConsistent(t));
    EXPECT_EQ(t.SelectedPiece, 0);
    EXPECT_EQ(t.CurrentPoint, 0);
  }
}

// A piece left with no points has no box: none of its old one, none of the
// next piece's points; and a table of a piece count out of range is never
// taken as whole.
TEST_F(NcToolsTest, AnEmptiedPieceHasNoBoxAndABadCountNoTable) {
  Table({kLeft, kRight});
  auto& t = p.output.NcCutPath;
  ASSERT_TRUE(NcReplacePiecePoints(t, 1, {}));
  EXPECT_TRUE(Points(1).empty());
  for (const float v : {t.MinX[1], t.MaxX[1], t.MinY[1], t.MaxY[1], t.LabelX[1], t.LabelY[1]}) EXPECT_EQ(v, 0);
  EXPECT_EQ(Text(Points(2)), Text(kRight));
  EXPECT_TRUE(NcTableConsistent(t));
  for (const int16_t count : {int16_t{-1}, static_cast<int16_t>(kMaxNcPieces + 1)}) {
    Table({kLeft});
    t.PieceCount = count;
    EXPECT_FALSE(NcTableConsistent(t)) << count;
  }
}

}  // namespace
