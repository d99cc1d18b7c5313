// The Same Sample merges on record groups written by hand: the TIIP merge
// matching grade points and laying curve points at the base's proportions,
// the AAMA merge cutting every size down to the shortest, the notches and
// texts a size lacks carried from the base, and a group without each size
// once left as read.
#include "cad/dxf/same_sample.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/tools_implementation.h"

namespace tamsu::dxf {
namespace {

// A line as (x, y, kind) triples of one code.
struct P {
  float x, y;
  int16_t kind;
  int32_t rule = 0;
};

PieceRecords Piece(const std::string& size, const std::vector<P>& line2, const std::vector<P>& line1 = {},
                   const std::vector<ExchangeMark>& marks = {}) {
  PieceRecords r;
  r.tag = "TIIP:" + size;
  r.options = "1,1,0,0,5";
  r.grain = r.mirror = "0,0,0,0,0,0";
  for (const P& p : line2) r.points.push_back({p.x, p.y, p.kind, 2, p.rule});
  for (const P& p : line1) r.points.push_back({p.x, p.y, p.kind, 1, p.rule});
  r.marks = marks;
  return r;
}

std::vector<P> Line(const PieceRecords& r, int16_t code) {
  std::vector<P> l;
  for (const ExchangePoint& p : r.points)
    if (p.code == code) l.push_back({p.x, p.y, p.kind, p.rule});
  return l;
}

std::string Text(const std::vector<P>& l) {
  std::string s;
  for (const P& p : l) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.kind) + ")";
  return s;
}

struct SameSampleTest : ::testing::Test {
  vorlix::ToolsImplementation tools;
  std::vector<PieceRecords> group;
  void Tiip() { MergeTiipGroup(group, "M", tools); }
  void Aama() { MergeAamaGroup(group, "M", tools); }
};

TEST_F(SameSampleTest, TiipLinesFollowTheBaseSegmentBySegment) {
  // The base M: a bottom edge with three curve points, a right edge plain.
  const std::vector<P> base{{0, 0, 0}, {2, 0, 1}, {4, 0, 1}, {6, 0, 1}, {8, 0, 2}, {8, 8, 2}};
  const struct {
    const char* what;
    std::vector<P> piece;
    std::vector<P> expected;
  } kCases[] = {
      {"the same grade points and curve points: unchanged", {{0, 0, 0}, {3, 0, 1}, {5, 0, 1}, {7, 0, 1}, {10, 0, 2}, {10, 10, 2}},
       {{0, 0, 0}, {3, 0, 1}, {5, 0, 1}, {7, 0, 1}, {10, 0, 2}, {10, 10, 2}}},
      {"a straight segment gets the base's three at its proportions", {{0, 0, 0}, {16, 0, 2}, {16, 16, 2}},
       {{0, 0, 0}, {4, 0, 1}, {8, 0, 1}, {12, 0, 1}, {16, 0, 2}, {16, 16, 2}}},
      {"different numbers of grade points: the line as it was", {{0, 0, 0}, {5, 0, 2}, {10, 0, 2}, {10, 10, 2}},
       {{0, 0, 0}, {5, 0, 2}, {10, 0, 2}, {10, 10, 2}}},
  };
  for (const auto& c : kCases) {
    group = {Piece("S", c.piece), Piece("M", base)};
    Tiip();
    EXPECT_EQ(Text(Line(group[0], 2)), Text(c.expected)) << c.what;
    EXPECT_EQ(Text(Line(group[1], 2)), Text(base)) << "the base keeps its own points";
  }
  // A base segment of two points against one of four keeps only its first.
  group = {Piece("S", {{0, 0, 0}, {8, 0, 2}, {8, 3, 1}, {8, 6, 1}, {8, 8, 2}}), Piece("M", base)};
  Tiip();
  EXPECT_EQ(Text(Line(group[0], 2)), Text({{0, 0, 0}, {2, 0, 1}, {4, 0, 1}, {6, 0, 1}, {8, 0, 2}, {8, 8, 2}}));
  // The proportions are of the lengths along both lines, not of their
  // widths: a base segment bent at its curve point half way along lays that
  // point half way along a slanted size segment.
  group = {Piece("S", {{0, 0, 0}, {16, 16, 2}}), Piece("M", {{0, 0, 0}, {4, 0, 1}, {4, 4, 2}})};
  Tiip();
  const std::vector<P> laid = Line(group[0], 2);
  ASSERT_EQ(laid.size(), 3u) << Text(laid);
  EXPECT_NEAR(laid[1].x, 8, 0.05) << Text(laid);
  EXPECT_NEAR(laid[1].y, 8, 0.05) << Text(laid);
}

TEST_F(SameSampleTest, TiipOtherLinesAreStillRebuiltAndALineTheBaseLacksIsKept) {
  group = {Piece("S", {{0, 0, 0}, {5, 0, 2}, {10, 0, 2}}, {{0, 0, 0}, {10, 0, 2}}),
           Piece("M", {{0, 0, 0}, {8, 0, 2}}, {{0, 0, 0}, {4, 0, 1}, {8, 0, 2}})};
  Tiip();
  // Code 2: three grade points against two, kept; code 1 rebuilt.
  EXPECT_EQ(Text(Line(group[0], 2)), Text({{0, 0, 0}, {5, 0, 2}, {10, 0, 2}}));
  EXPECT_EQ(Text(Line(group[0], 1)), Text({{0, 0, 0}, {5, 0, 1}, {10, 0, 2}}));
  // A sew line only the size has is not dropped.
  group = {Piece("S", {{0, 0, 0}, {10, 0, 2}}, {{1, 1, 0}, {9, 1, 2}}), Piece("M", {{0, 0, 0}, {8, 0, 2}})};
  Tiip();
  EXPECT_EQ(Text(Line(group[0], 1)), Text({{1, 1, 0}, {9, 1, 2}}));
  // A group without a base-size piece keeps every size's points as read.
  group = {Piece("S", {{0, 0, 0}, {10, 0, 2}}, {{1, 1, 0}, {9, 1, 2}}), Piece("L", {{0, 0, 0}, {12, 0, 2}})};
  Tiip();
  EXPECT_EQ(Text(Line(group[0], 2)), Text({{0, 0, 0}, {10, 0, 2}}));
  EXPECT_EQ(Text(Line(group[0], 1)), Text({{1, 1, 0}, {9, 1, 2}}));
  EXPECT_EQ(Text(Line(group[1], 2)), Text({{0, 0, 0}, {12, 0, 2}}));
}

TEST_F(SameSampleTest, TiipNotchesTheSizeLacksAreCarriedWithTheNeighbouringPoints) {
  // Base notches at its points 2 and 3 of the piece line (line code 2).
  const std::vector<ExchangeMark> notches{{4, 0, 2, 2, 2, 0, 0.5f, 0, 0}, {8, 4, 2, 3, 2, 0, 0.5f, 0, 0}};
  group = {Piece("S", {{0, 0, 0}, {5, 0, 2}, {10, 0, 2}, {10, 10, 2}}),
           Piece("M", {{0, 0, 0}, {4, 0, 2}, {8, 0, 2}, {8, 8, 2}}, {}, notches)};
  Tiip();
  ASSERT_EQ(group[0].marks.size(), 2u);
  EXPECT_FLOAT_EQ(group[0].marks[0].x, 5);  // base point 2 onto S's point 2
  EXPECT_FLOAT_EQ(group[0].marks[0].y, 0);
  EXPECT_FLOAT_EQ(group[0].marks[1].x, 10);  // (8,4) half up the segment from point 3 to 4
  EXPECT_FLOAT_EQ(group[0].marks[1].y, 5);
  EXPECT_EQ(group[0].marks[1].index, 3);
  EXPECT_EQ(group[0].marks[1].side, 2);
  EXPECT_EQ(group[1].marks[0].index, 2) << "the base's own indexes";
  std::vector<std::string> lines;
  AppendPieceLines(group[0], Dialect::Tiip, lines);
  EXPECT_EQ(lines[9], "5,0,2,2,2,0,0.5,0,0") << "commas, like every record";
  // The segment after its point carries it, however unevenly the size
  // moves the points around: S's right side grows less than its bottom.
  group = {Piece("S", {{0, 0, 0}, {5, 0, 2}, {10, 0, 2}, {10, 6, 2}}),
           Piece("M", {{0, 0, 0}, {4, 0, 2}, {8, 0, 2}, {8, 8, 2}}, {}, notches)};
  Tiip();
  ASSERT_EQ(group[0].marks.size(), 2u);
  EXPECT_NEAR(group[0].marks[1].x, 10, 1e-4);
  EXPECT_NEAR(group[0].marks[1].y, 3, 1e-4) << "half up S's right side";
  // Once a segment was laid anew, a notch standing on no point of the base
  // takes the nearest one, the line's first too, and is carried with the
  // segment after it.
  group = {Piece("S", {{0, 0, 0}, {16, 0, 2}, {16, 16, 2}}),
           Piece("M", {{0, 0, 0}, {2, 0, 1}, {4, 0, 1}, {6, 0, 1}, {8, 0, 2}, {8, 8, 2}}, {},
                 {{0.5f, 0, 2, 0, 2, 0, 0.5f, 0, 0}})};
  Tiip();
  ASSERT_EQ(group[0].marks.size(), 1u);
  EXPECT_EQ(group[0].marks[0].index, 1);
  EXPECT_NEAR(group[0].marks[0].x, 1, 1e-4) << "a quarter along S's first laid segment, as along M's";
  EXPECT_NEAR(group[0].marks[0].y, 0, 1e-4);

  // A notch whose segment one of the two lacks, the base's last point or
  // one past the size's end, stays where the base has it.
  const struct {
    const char* what;
    std::vector<P> size, base;
    ExchangeMark notch;
  } kCases[] = {
      {"at the base's last point", {{0, 0, 0}, {5, 0, 2}, {10, 0, 2}, {10, 10, 2}, {0, 10, 2}},
       {{0, 0, 0}, {4, 0, 2}, {8, 0, 2}, {8, 8, 2}}, {8, 8, 2, 4, 2, 0, 0.5f, 0, 0}},
      {"past the size's end", {{0, 0, 0}, {5, 0, 2}, {10, 0, 2}},
       {{0, 0, 0}, {4, 0, 2}, {8, 0, 2}, {8, 8, 2}, {0, 8, 2}}, {8, 4, 2, 3, 2, 0, 0.5f, 0, 0}},
  };
  for (const auto& c : kCases) {
    group = {Piece("S", c.size), Piece("M", c.base, {}, {c.notch, c.notch})};
    Tiip();
    ASSERT_EQ(group[0].marks.size(), 2u) << c.what;
    EXPECT_FLOAT_EQ(group[0].marks[0].x, c.notch.x) << c.what;
    EXPECT_FLOAT_EQ(group[0].marks[0].y, c.notch.y) << c.what;
  }
}

TEST_F(SameSampleTest, AamaSizesAreCutToTheShortestAndTakeTheBaseKinds) {
  // 7, 6 and 5 boundary points; M, the base, turns at (10,0) and has a
  // rule at its point 3.
  group = {Piece("S", {{0, 0, 0}, {1, 0, 1}, {5, 0, 1}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}, {0, 0, 2}}),
           Piece("M", {{0, 0, 0}, {2, 0, 1}, {3, 0, 1, 7}, {10, 0, 2}, {10, 10, 1}, {0, 0, 2}}),
           Piece("L", {{0, 0, 0}, {12, 0, 1}, {12, 12, 1}, {0, 12, 1}, {0, 0, 2}})};
  group[0].tag = "AAMA:S", group[1].tag = "AAMA:M", group[2].tag = "AAMA:L";
  Aama();
  // S loses (1,0) and then (5,0), ending the shortest segments.
  EXPECT_EQ(Text(Line(group[0], 2)), Text({{0, 0, 0}, {10, 0, 1}, {10, 10, 2}, {0, 10, 1}, {0, 0, 2}}));
  // The sample's shortest (3,0) carries a rule: its predecessor (2,0) goes.
  EXPECT_EQ(Text(Line(group[1], 2)), Text({{0, 0, 0}, {3, 0, 1}, {10, 0, 2}, {10, 10, 1}, {0, 0, 2}}));
  EXPECT_EQ(Line(group[1], 2)[1].rule, 7);
  EXPECT_EQ(Line(group[0], 2)[1].rule, 7) << "the sizes take the sample's rules";
  EXPECT_EQ(Text(Line(group[2], 2)), Text({{0, 0, 0}, {12, 0, 1}, {12, 12, 2}, {0, 12, 1}, {0, 0, 2}}));

  // Each line takes the kinds of the sample's same line, never another's.
  group = {Piece("S", {{0, 0, 0}, {10, 0, 2}, {0, 0, 2}}, {{1, 1, 0}, {5, 1, 1}, {9, 1, 2}}),
           Piece("M", {{0, 0, 0}, {8, 0, 1}, {0, 0, 2}}, {{1, 1, 0}, {4, 1, 2}, {7, 1, 1}})};
  group[0].tag = "AAMA:S", group[1].tag = "AAMA:M";
  Aama();
  EXPECT_EQ(Text(Line(group[0], 2)), Text({{0, 0, 0}, {10, 0, 1}, {0, 0, 2}}));
  EXPECT_EQ(Text(Line(group[0], 1)), Text({{1, 1, 0}, {5, 1, 2}, {9, 1, 1}}));
}

TEST_F(SameSampleTest, AamaNotchesFollowTheirPoints) {
  // The base has three notches; S two, which follow S's own points once
  // S lost one; L none, and gets the base's three on its outline.
  const auto notch = [](float x, float y, int16_t index) { return ExchangeMark{x, y, 2, index, 2, 0, 0.4f, 0, 0}; };
  group = {Piece("S", {{0, 0, 0}, {1, 0, 1}, {10, 0, 2}, {10, 10, 2}, {0, 0, 2}}, {}, {notch(10, 0, 3), notch(10, 10, 4)}),
           Piece("M", {{0, 0, 0}, {8, 0, 2}, {8, 8, 2}, {0, 0, 2}}, {}, {notch(8, 0, 2), notch(8, 8, 3), notch(0, 0, 4)}),
           Piece("L", {{0, 0, 0}, {12, 0, 2}, {12, 12, 2}, {0, 0, 2}})};
  group[0].tag = "AAMA:S", group[1].tag = "AAMA:M", group[2].tag = "AAMA:L";
  Aama();
  ASSERT_EQ(group[0].marks.size(), 3u) << "fewer than the sample: the sample's, carried";
  EXPECT_FLOAT_EQ(group[0].marks[0].x, 10);
  EXPECT_FLOAT_EQ(group[0].marks[1].y, 10);
  ASSERT_EQ(group[2].marks.size(), 3u);
  EXPECT_FLOAT_EQ(group[2].marks[1].x, 12);
  EXPECT_FLOAT_EQ(group[2].marks[1].y, 12);
  EXPECT_EQ(group[2].marks[1].index, 3);

  // A size keeping its own notch that lost a point: the notch takes its
  // point's new number.
  group = {Piece("S", {{0, 0, 0}, {1, 0, 1}, {10, 0, 2}, {10, 10, 2}, {0, 0, 2}}, {}, {notch(10, 10, 4)}),
           Piece("M", {{0, 0, 0}, {8, 0, 2}, {8, 8, 2}, {0, 0, 2}}, {}, {notch(8, 8, 3)})};
  group[0].tag = "AAMA:S", group[1].tag = "AAMA:M";
  Aama();
  ASSERT_EQ(group[0].marks.size(), 1u);
  EXPECT_EQ(group[0].marks[0].index, 3);
  // A base that lost a point: the notch a size lacks is carried at the
  // number of its point in the base's reduced line.
  group = {Piece("M", {{0, 0, 0}, {1, 0, 1}, {8, 0, 2}, {8, 8, 2}, {0, 0, 2}}, {}, {notch(8, 8, 4)}),
           Piece("L", {{0, 0, 0}, {12, 0, 2}, {12, 12, 2}, {0, 0, 2}})};
  group[0].tag = "AAMA:M", group[1].tag = "AAMA:L";
  Aama();
  ASSERT_EQ(group[1].marks.size(), 1u);
  EXPECT_EQ(group[1].marks[0].index, 3);
  EXPECT_FLOAT_EQ(group[1].marks[0].x, 12);
  EXPECT_FLOAT_EQ(group[1].marks[0].y, 12);
  // A notch at the line's first point goes with the size's first point.
  group = {Piece("M", {{2, 0, 0}, {8, 0, 2}, {8, 8, 2}, {2, 0, 2}}, {}, {notch(2, 0, 1)}),
           Piece("L", {{3, 0, 0}, {12, 0, 2}, {12, 12, 2}, {3, 0, 2}})};
  group[0].tag = "AAMA:M", group[1].tag = "AAMA:L";
  Aama();
  ASSERT_EQ(group[1].marks.size(), 1u);
  EXPECT_NEAR(group[1].marks[0].x, 3, 1e-4);
  EXPECT_NEAR(group[1].marks[0].y, 0, 1e-4);
}

TEST_F(SameSampleTest, TextsTheSizeLacksAreAddedButNeverItsNameOrSize) {
  group = {Piece("S", {{0, 0, 0}, {8, 0, 2}}), Piece("M", {{0, 0, 0}, {8, 0, 2}})};
  group[0].texts = {{1, 0, 0, 0, "SIZE: S"}, {1, 0, 0, 2, "Front"}};
  group[1].texts = {{1, 0, 0, 0, "SIZE: M"}, {1, 0, 0, 2, "Front"}, {1, 0, 5, 5, "Cut 2"}, {1, 0, 5, 5, "Name: A"}};
  Tiip();
  ASSERT_EQ(group[0].texts.size(), 4u) << "its own two, the base's two without NAME or SIZE";
  EXPECT_EQ(group[0].texts[2].text, "Front");
  EXPECT_FLOAT_EQ(group[0].texts[2].y, 4) << "stepped on from its last two";
  EXPECT_EQ(group[0].texts[3].text, "Cut 2");
  EXPECT_FLOAT_EQ(group[0].texts[3].y, 6);

  // The step between the size's last two texts holds across as well as down.
  group = {Piece("S", {{0, 0, 0}, {8, 0, 2}}), Piece("M", {{0, 0, 0}, {8, 0, 2}})};
  group[0].texts = {{1, 0, 0, 0, "Front"}, {1, 0, 1, 2, "Back"}};
  group[1].texts = {{1, 0, 0, 0, "Front"}, {1, 0, 0, 2, "Back"}, {1, 0, 5, 5, "Cut 2"}};
  Tiip();
  ASSERT_EQ(group[0].texts.size(), 5u);
  EXPECT_FLOAT_EQ(group[0].texts[4].x, 4);
  EXPECT_FLOAT_EQ(group[0].texts[4].y, 8);
}

TEST_F(SameSampleTest, AGroupWithoutEachSizeOnceIsWrittenAsRead) {
  const std::vector<std::string> sizes{"S", "M", "L"};
  SameSampleGroups groups(Dialect::Tiip, sizes, "M", tools);
  std::vector<std::string> out;
  for (const char* s : {"S", "M", "M", "S", "M", "L", "S"}) groups.Add(Piece(s, {{0, 0, 0}, {8, 0, 2}}), out);
  groups.Finish(out);
  EXPECT_EQ(groups.Unmerged(), 2) << "S, M, M and the S left at the end";
  EXPECT_EQ(out.size(), 7u * 8u);
  EXPECT_TRUE(HoldsEachSizeOnce(std::vector<PieceRecords>{Piece("L", {}), Piece("S", {}), Piece("M", {})}, sizes));
}

}  // namespace
}  // namespace tamsu::dxf
