// The Gerber piece import: the reading of synthetic piece blocks (sizes and
// their marks, the "*" code, the "#n" rule codes, kinds, lines, the sew
// joining and the swap by areas), and the run as the user starts it from
// the outside-format window: the work graph file against one written by
// hand, the three selections of piece files and a collection, the names it
// gives, and bad files that change nothing.
#include "cad/files/gerber_pieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/files/tests/gerber_bytes.h"
#include "cad/geomutil/lookups.h"
#include "cad/grading/size_table.h"
#include "cad/shell/tests/shell_fixture.h"
#include "cad/store/layers.h"
#include "cad/store/store_debug.h"
#include "platform/ui_test_backend.h"
#include "testing/replay_harness.h"

namespace {

using namespace tamsu;
using namespace tamsu::files::gerber_bytes;
namespace fs = std::filesystem;
namespace uit = platform::ui::test;

// ---- Reading the lines of a run ---------------------------------------------

// The fields of a Write # record, quotes taken off.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out(1);
  bool quoted = false;
  for (char c : line) {
    if (c == '"')
      quoted = !quoted;
    else if (c == ',' && !quoted)
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

struct Written {
  std::vector<std::string> head, options, grain, fold;
  std::vector<std::vector<std::string>> points, items, labels;
  std::vector<int> Kinds(const std::string& list) const {
    std::vector<int> k;
    for (const auto& q : points)
      if (q[3] == list) k.push_back(std::stoi(q[2]));
    return k;
  }
  std::vector<std::string> Xs(const std::string& list) const {
    std::vector<std::string> x;
    for (const auto& q : points)
      if (q[3] == list) x.push_back(q[0]);
    return x;
  }
  std::vector<std::string> Grades(const std::string& list) const {
    std::vector<std::string> g;
    for (const auto& q : points)
      if (q[3] == list) g.push_back(q[4]);
    return g;
  }
};

std::vector<Written> Pieces(const std::vector<std::string>& lines) {
  std::vector<Written> out;
  for (size_t i = 0; i < lines.size();) {
    EXPECT_EQ(Fields(lines[i])[1], "Dgt_BeginDigi");
    Written w;
    w.head = Fields(lines[i + 1]);
    w.options = Fields(lines[i + 2]);
    w.grain = Fields(lines[i + 3]);
    w.fold = Fields(lines[i + 4]);
    i += 5;
    for (int k = std::stoi(w.head[1]); k > 0; --k) w.points.push_back(Fields(lines[i++]));
    for (int k = std::stoi(w.head[2]); k > 0; --k) w.items.push_back(Fields(lines[i++]));
    for (int k = std::stoi(w.head[3]); k > 0; --k) w.labels.push_back(Fields(lines[i++]));
    EXPECT_EQ(lines[i++], "\"CE\",0,0,0,0");
    out.push_back(std::move(w));
  }
  return out;
}

// A run of one piece file or collection read at scale 1.
struct Reading {
  files::GerberOptions o;
  files::GerberRun run;
  files::GerberFailure failure;
  Reading() { o.scale = 1, o.labelHeight = 10; }
  bool Read(const std::string& bytes, bool collection = false) {
    return files::ReadGerberSources({{"C:\\G\\A.tmp", bytes}}, collection, o, run, failure);
  }
  Written One(const Block& b) {
    EXPECT_TRUE(Read(PieceFile("A", b))) << failure.what << " at " << failure.position;
    const std::vector<Written> w = Pieces(run.lines);
    EXPECT_EQ(w.size(), 1u);
    return w.empty() ? Written{} : w[0];
  }
  const std::string& Code(int16_t c) const { return run.sizes.CodeNames.at(static_cast<size_t>(c - 1)); }
  std::vector<int16_t> Used() const {
    const auto& t = run.sizes;
    return {t.UsedSizeList.begin(), t.UsedSizeList.begin() + t.UsedSizeCount};
  }
};

// ---- Sizes, marks and rules ---------------------------------------------------

TEST(GerberReading, TheMarkedSizesGainOneUsedSizeAtEachEnd) {
  const struct {
    int sizes;
    std::vector<int> marked;
    std::vector<int16_t> used;
  } kCases[] = {
      {8, {3, 5}, {1, 3, 5, 7}},  // 2 x 3 - 5 = 1 below, 2 x 5 - 3 = 7 above
      {8, {2, 5}, {1, 2, 5, 8}},  // 2 x 2 - 5 below 1: size 1; 2 x 5 - 2 not below 8: size 8
      {6, {4}, {1, 4, 6}},        // one mark: the first and the last size
      {4, {}, {4}},               // none: the last size alone
      {5, {1, 3, 5}, {1, 3, 5}},  // both ends already marked
  };
  for (const auto& c : kCases) {
    Block b;
    b.sizes.clear();
    for (int s = 1; s <= c.sizes; ++s)
      b.sizes.push_back({"N" + std::to_string(s), std::count(c.marked.begin(), c.marked.end(), s) ? 1 : 0});
    b.base = "N1";
    b.baseIndex = 0;
    Reading r;
    ASSERT_TRUE(r.Read(PieceFile("A", b))) << r.failure.what;
    EXPECT_EQ(r.Used(), c.used) << c.sizes;
    EXPECT_EQ(r.run.sizes.SizeCount, c.sizes);
    for (int16_t s = 1; s <= c.sizes; ++s)
      EXPECT_EQ(r.run.sizes.Value(1, s), std::count(c.used.begin(), c.used.end(), s) ? 1.0f : 0.0f) << s;
  }
}

TEST(GerberReading, TheBaseSizeIsTheUsedSizeOfTheBaseName) {
  Block b;
  b.sizes = {{"S"}, {"M", 1}, {"L", 1}, {"XL"}};
  b.base = "L";
  b.baseIndex = 0;  // the name wins over the index when it is used
  Reading r;
  ASSERT_TRUE(r.Read(PieceFile("A", b)));
  EXPECT_EQ(r.run.sizes.CurrentSize, 3);
  EXPECT_EQ(r.run.sizes.BaseSize, 3);
  EXPECT_EQ(r.run.sizes.CurrentSizePosition, 3);
  const std::vector<Written> w = Pieces(r.run.lines);
  EXPECT_EQ(w.at(0).head[0], "Gerber:L");
  // A base name of no used size keeps the index's size, listed last.
  b.base = "none";
  b.baseIndex = 1;
  Reading q;
  ASSERT_TRUE(q.Read(PieceFile("A", b)));
  EXPECT_EQ(q.run.sizes.CurrentSize, 2);
  EXPECT_EQ(q.run.sizes.CurrentSizePosition, q.run.sizes.UsedSizeCount);
  // Numeric size names are the decimal text of their 16-bit value.
  b.numeric = true;
  b.sizes = {{"36", 1}, {"38", 1}, {"40"}};
  b.base = "38";
  Reading n;
  ASSERT_TRUE(n.Read(PieceFile("A", b)));
  EXPECT_EQ(n.run.sizes.SizeNames, (std::vector<std::string>{"36", "38", "40"}));
  EXPECT_EQ(n.run.sizes.CurrentSize, 2);
}

TEST(GerberReading, TheStarCodeGoesBeforeAMeasureAndRulesTakeTheirSteps) {
  Reading r;
  grading::SizeTable& t = r.run.sizes;
  t.SizeCount = 3;
  t.CodeCount = 1;
  t.CodeNames = {"Chest"};
  for (int16_t s = 1; s <= 3; ++s) t.Value(1, s) = 80.0f + s;
  Block b;  // sizes S, M (marked), L: all three used
  b.rules = {{5, {{10, -1}, {20, -2}}}, {0, {{3, 3}, {4, 4}}}};
  ASSERT_TRUE(r.Read(PieceFile("A", b)));
  EXPECT_EQ(t.CodeCount, 6);
  EXPECT_EQ(r.Code(1), "*");
  EXPECT_EQ(r.Code(2), "Chest");
  EXPECT_EQ(t.Value(2, 3), 83.0f) << "Chest keeps its values as code 2";
  EXPECT_EQ(r.Code(3), "#5X");
  EXPECT_EQ(r.Code(4), "#5Y");
  EXPECT_EQ(r.Code(5), "#65537X") << "rule number 0";
  EXPECT_EQ(t.Value(3, 1), 0.0f);
  EXPECT_EQ(t.Value(3, 2), 10.0f);
  EXPECT_EQ(t.Value(4, 3), -2.0f);
  EXPECT_EQ(t.Value(6, 3), 4.0f);
  EXPECT_EQ(t.UseCodeOption, 1);
  EXPECT_FALSE(r.run.stepsDropped);
  // A second piece finds "*" and the rule codes by name: nothing is added,
  // the steps are its own.
  b.rules = {{5, {{7, 7}, {8, 8}}}};
  ASSERT_TRUE(r.Read(PieceFile("B", b)));
  EXPECT_EQ(t.CodeCount, 6);
  EXPECT_EQ(t.Value(3, 3), 8.0f);
}

// The steps of file size s go to the s-th used size; those of file sizes
// beyond the used ones have no place and are dropped, which the run notes.
TEST(GerberReading, StepsOfSizesBeyondTheUsedOnesAreDropped) {
  Block b;
  b.sizes = {{"A"}, {"B"}, {"C", 1}, {"D"}, {"E"}};  // used: 1, 3, 5
  b.base = "C";
  const struct {
    std::vector<std::pair<int32_t, int32_t>> steps;  // sizes 2..5
    bool dropped;
  } kCases[] = {{{{1, 0}, {2, 0}, {0, 0}, {0, 0}}, false}, {{{1, 0}, {2, 0}, {0, 9}, {0, 0}}, true}};
  for (const auto& c : kCases) {
    b.rules = {{4, c.steps}};
    Reading r;
    ASSERT_TRUE(r.Read(PieceFile("A", b)));
    EXPECT_EQ(r.Used(), (std::vector<int16_t>{1, 3, 5}));
    EXPECT_EQ(r.Code(2), "#4X");
    EXPECT_EQ(r.run.sizes.Value(2, 3), 1.0f) << "file size 2 at the second used size";
    EXPECT_EQ(r.run.sizes.Value(2, 5), 2.0f) << "file size 3 at the third";
    EXPECT_EQ(r.run.stepsDropped, c.dropped);
  }
}

TEST(GerberReading, RenumberedRulesAreNamedByPieceAndCount) {
  std::vector<Rule> rules;
  for (int k = 1; k <= 100; ++k) rules.push_back({k * 7, {}});
  Block first;
  first.rules = {rules.begin(), rules.begin() + 11};
  first.outline = {{0, 0, 77, 2}, {10, 0, 0, 5}, {10, 10, 9}};  // rules 77 (the eleventh), 0 and 9 (none of the table)
  Block second;
  second.rules = rules;
  Reading r;
  r.o.renumberGrades = 1;
  ASSERT_TRUE(r.Read(Collection({{"ONE", first}, {"TWO", second}}), true));
  const auto has = [&](const std::string& name) {
    return std::count(r.run.sizes.CodeNames.begin(), r.run.sizes.CodeNames.end(), name) == 1;
  };
  EXPECT_TRUE(has("#1001X"));
  EXPECT_TRUE(has("#1011Y"));
  EXPECT_TRUE(has("#2100X")) << "the hundredth rule of piece 2";
  EXPECT_FALSE(has("#7X"));
  const std::vector<Written> w = Pieces(r.run.lines);
  ASSERT_EQ(w.size(), 2u);
  // Orientation 2 with rule 77 renamed 1011; rule 0 is 65537, flag 5 taken as 1.
  EXPECT_EQ(w[0].Grades("2"), (std::vector<std::string>{"2001011", "1065537", "9"}));
  // Without renumbering the rules keep their numbers.
  Reading plain;
  ASSERT_TRUE(plain.Read(PieceFile("A", first)));
  EXPECT_EQ(Pieces(plain.run.lines)[0].Grades("2"), (std::vector<std::string>{"2000077", "1065537", "9"}));
}

// ---- Points and lines --------------------------------------------------------

TEST(GerberReading, KindsFollowThePointTypeAndTheOptions) {
  const struct {
    int type;
    int32_t rule;
    int mark;
    bool extra;
    int16_t unsetAsCurve, gradeAsEnd;
    int kind;
  } kCases[] = {
      {10, -1, 0, false, 0, 0, 1},  // curve point
      {2, -1, 0, false, 0, 0, 2},   {9, -1, 0, false, 1, 0, 2},  // corner points
      {7, -1, 0, false, 1, 0, 1},   {7, -1, 0, false, 0, 0, 2},  // unset: by the option
      {-1, -1, 0, false, 1, 0, 1},  // no attribute field: unset
      {10, 3, 0, false, 0, 1, 2},   // a graded point is a corner point
      {10, -1, 0, false, 0, 1, 1},
      {10, -1, 1, false, 0, 0, 11},  // marked
      {10, -1, 1, true, 0, 0, 11},   // 8 more bytes, then marked
      {10, -1, 0, true, 0, 0, 1},    // 8 more bytes only
  };
  for (const auto& c : kCases) {
    Block b;
    b.outline = {{0, 0}, {5, 5, c.rule, 0, c.mark, c.type, c.extra}, {9, 9, -1, 0, 0, 10}};
    Reading r;
    r.o.unsetAsCurve = c.unsetAsCurve;
    r.o.gradeAsEnd = c.gradeAsEnd;
    const Written w = r.One(b);
    EXPECT_EQ(w.Kinds("2"), (std::vector<int>{0, c.kind, 1})) << c.type << " " << c.mark;
  }
}

TEST(GerberReading, LinesFillTheirListsByLetter) {
  Block b;
  b.outline = Square(100, 4);
  b.lines = {
      {'S', {{1, 1, 3}}},                     // one point, not "T": a hole mark
      {'T', {{2, 2}}},                        // a hole mark of the second kind
      {'G', {{0, 0}, {0, 50}, {0, 90}}},      // three points: entry 1 holds the third
      {'M', {{0, 0, 4}, {100, 0}}},           // fold line, fold flag set
      {'Q', {{5, 5}, {6, 5, 8}, {7, 5}}, true},  // mark line, with a trailer
  };
  Reading r;
  Written w = r.One(b);
  ASSERT_EQ(w.items.size(), 2u);
  EXPECT_EQ(w.items[0], (std::vector<std::string>{"1", "1", "9", "0", "0", "3"}));
  EXPECT_EQ(w.items[1][2], "8");
  EXPECT_EQ(w.grain, (std::vector<std::string>{"0", "0", "0", "0", "0", "0"})) << "incomplete";
  EXPECT_EQ(w.fold, (std::vector<std::string>{"0", "0", "4", "100", "0", "0"}));
  // Mark line: first 0, last 2; both ends take the first rule of the line.
  EXPECT_EQ(w.Kinds("5"), (std::vector<int>{0, 2, 2}));
  EXPECT_EQ(w.Grades("5"), (std::vector<std::string>{"8", "8", "8"}));
  // The closed outline: the last point is a corner with the first's rule.
  EXPECT_EQ(w.Kinds("2"), (std::vector<int>{0, 2, 2, 2, 2}));
  EXPECT_EQ(w.Grades("2").back(), "4");
  // A fourth grain point completes the pair; without the fold flag the
  // fold points are read and dropped.
  b.lines[2].pts.push_back({0, 100, 7});
  b.fold = 0;
  Reading q;
  w = q.One(b);
  EXPECT_EQ(w.grain, (std::vector<std::string>{"0", "90", "0", "0", "100", "7"})) << "each end keeps its rule";
  EXPECT_EQ(w.fold, (std::vector<std::string>{"0", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(w.Kinds("5").size(), 3u) << "the lines after stay in step";
}

TEST(GerberReading, AJoinedSewLineContinuesAndTheSwapChoosesTheRunByArea) {
  Block b;
  b.outline = Square(10000);
  b.lines = {
      {'S', {{2000, 2000}, {8000, 2000}, {8000, 8000}}},
      {'S', {{8000, 8000}, {2000, 8000}, {2000, 2000}}},  // continues the first: its first point is not added
      {'S', {{20000, 0}, {21000, 0}, {21000, 500}}},       // an open run: no area
  };
  Reading r;
  r.o.sewLineAsPiece = 1;
  const Written w = r.One(b);
  // Outline area 2 x 10^8 > inner run 2 x 3.6 x 10^7 > 0: the inner run is
  // the piece (2); the open run's points lie outside it and get 6 more.
  EXPECT_EQ(w.options, (std::vector<std::string>{"1", "1", "0", "2", "0"}));
  EXPECT_EQ(w.Kinds("1"), (std::vector<int>{0, 2, 2, 2, 2, 6, 8, 8}));
  // Off, every sew point is appended and nothing is swapped; the run that
  // closes on the first point (the second) is put first.
  Reading off;
  const Written v = off.One(b);
  EXPECT_EQ(v.options, (std::vector<std::string>{"1", "1", "0", "0", "0"}));
  EXPECT_EQ(v.Kinds("1"), (std::vector<int>{0, 2, 2, 2, 2, 0, 2, 2}));
  EXPECT_EQ(v.points.at(5)[0], "8000");
}

TEST(GerberReading, SewRunsAreReorderedToStartWithTheClosingRun) {
  // The second run closes on the first sew point: it comes first, the
  // repeated point goes.
  Block b;
  b.outline = Square(100);
  b.lines = {
      {'S', {{0, 0}, {10, 0}}},
      {'S', {{50, 50}, {60, 60}, {0, 0}}},
  };
  Reading r;
  r.o.sewLineAsPiece = 1;
  const Written w = r.One(b);
  EXPECT_EQ(w.Xs("1"), (std::vector<std::string>{"50", "60", "0", "10"}));
}

// A line that starts on an inner point of the sew line, once two runs are
// in it, is spliced in there up to the sew point it reaches again.
TEST(GerberReading, ASewLineMeetingAnInnerPointIsSplicedIn) {
  Block b;
  b.outline = Square(1000);
  b.lines = {
      {'S', {{0, 0}, {10, 0}, {20, 0}}},
      {'S', {{100, 100}, {110, 100}}},
      {'S', {{10, 0}, {15, 5}, {20, 0, 6}}},
  };
  Reading r;
  r.o.sewLineAsPiece = 1;
  const Written w = r.One(b);
  EXPECT_EQ(w.Xs("1"), (std::vector<std::string>{"0", "10", "15", "20", "100", "110"}));
  EXPECT_EQ(w.Kinds("1"), (std::vector<int>{0, 2, 2, 2, 0, 2}));
  EXPECT_EQ(w.Grades("1")[3], "6") << "the point reached takes the line's rule";
  // A line that reaches the start of the second run joins the two into one:
  // a later line on an inner point is then no junction, its first point
  // stays and goes in where the splice stopped.
  b.lines = {
      {'S', {{0, 0}, {10, 0}, {20, 0}}},
      {'S', {{100, 100}, {110, 100}}},
      {'S', {{20, 0}, {60, 50}, {100, 100}}},
      {'S', {{10, 0}, {15, 5}}},
  };
  Reading joined;
  joined.o.sewLineAsPiece = 1;
  EXPECT_EQ(joined.One(b).Xs("1"), (std::vector<std::string>{"0", "10", "20", "60", "10", "15", "100", "110"}));
}

// Every cut of a good file, and a good file with one count made wrong,
// is refused with its place; nothing is read past the bytes.
TEST(GerberReading, EveryTruncationAndBadCountIsRefusedWithItsPlace) {
  Block b;
  b.outline = Square(100, 3);
  b.rules = {{3, {{1, 1}, {2, 2}}}};
  b.lines = {{'S', {{1, 1}, {2, 2}}, true}, {'D', {{5, 5}}}};
  const std::string good = PieceFile("A", b);
  for (size_t n = 55; n < good.size(); ++n) {
    Reading r;
    EXPECT_FALSE(r.Read(good.substr(0, n))) << n;
    EXPECT_GT(r.failure.position, 0) << n;
    EXPECT_LE(r.failure.position, static_cast<int64_t>(good.size())) << n;
  }
  const auto with = [&](size_t at, int32_t value) {
    std::string bytes = good;
    bytes[at - 1] = static_cast<char>(value & 255);
    bytes[at] = static_cast<char>((value >> 8) & 255);
    return bytes;
  };
  const size_t p = 55 + 40;
  Block pastSizes = b;  // the index names size 10 and the name no size
  pastSizes.base = "XXL";
  pastSizes.baseIndex = 9;
  const std::string unknownBase = PieceFile("A", pastSizes);
  const struct {
    const char* what;
    std::string bytes;
    int64_t position;
  } kCases[] = {
      {"no size", with(p + 2, 0), static_cast<int64_t>(p + 2)},
      {"226 sizes", with(p + 2, 226), static_cast<int64_t>(p + 2)},
      {"negative rule count", with(p + 40, -1), static_cast<int64_t>(p + 40)},
      {"outline past 10,240", with(p + 44, 10241), static_cast<int64_t>(p + 44)},
      {"negative line count", with(p + 48, -3), static_cast<int64_t>(p + 48)},
      {"base size past the sizes", unknownBase, static_cast<int64_t>(p + 14)},
  };
  for (const auto& c : kCases) {
    Reading r;
    EXPECT_FALSE(r.Read(c.bytes)) << c.what;
    EXPECT_EQ(r.failure.position, c.position) << c.what << ": " << r.failure.what;
    EXPECT_EQ(r.failure.file, "C:\\G\\A.tmp");
  }
  // An outline of 10,240 points, the most a list takes, is read.
  Block most = b;
  most.outline.assign(10240, Pt{1, 1});
  Reading full;
  EXPECT_EQ(full.One(most).Kinds("2").size(), 10240u);
  // A collection whose directory is past its bytes, or names no piece.
  std::string dir = Collection({{"ONE", b}});
  dir[18] = static_cast<char>(0x7f);
  Reading r;
  EXPECT_FALSE(r.Read(dir, true));
  EXPECT_EQ(r.failure.position, 17);
  Reading empty;
  EXPECT_FALSE(empty.Read(Collection({{"ONE", b, 0}}), true));
}

// The directory holds whole entries of 64 bytes up to the first block:
// bytes after the last whole one are no entry, even when they look like one.
TEST(GerberReading, TheDirectoryHoldsWholeEntriesOnly) {
  Block b;
  b.outline = Square(100);
  std::string bytes = Collection({{"ONE", b}});
  const int32_t first = 16 + 64 + 48;
  std::string offset;
  Put32(offset, first);
  bytes.replace(16, 4, offset);
  std::string tail;
  Put32(tail, first);
  Put32(tail, 1);
  PutText(tail, "TWO", 40);
  bytes.insert(16 + 64, tail);
  Reading r;
  ASSERT_TRUE(r.Read(bytes, true)) << r.failure.what << " at " << r.failure.position;
  EXPECT_EQ(Pieces(r.run.lines).size(), 1u);
}

TEST(GerberReading, NamesServeOnlyAsBareFileNames) {
  const struct {
    const char* in;
    const char* out;
  } kCases[] = {{"FRONT", "FRONT"}, {"..\\..\\x", "x"}, {"C:/a/b", "Cab"}, {"a...b", "a.b"}, {"tab\there", "tabhere"}};
  for (const auto& c : kCases) EXPECT_EQ(files::BareGerberName(c.in, false), c.out) << c.in;
  // A Big5 character whose second byte is a backslash stays whole.
  EXPECT_EQ(files::BareGerberName("\xa5\\A", true), "\xa5\\A");
}

// ---- The run -------------------------------------------------------------------

struct GerberImportTest : shelltest::ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    fs::create_directories(Host("Gerber"));
    fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / "eFile.Mnu", Host("DazEdev/Menu/eFile.Mnu"));
    StartWithWords();
    p.messages.Recorder = &messageRecorder;
    messageRecorder.answer = platform::ui::kAnswerYes;
    ThreeSizes("Chest", 2);
    p.settings.UnitFactor = 0.00254f;  // one file unit a drawing unit
    p.settings.TextHeight = 10;
    messages.clear();
    messageTexts.clear();
  }
  static std::string Path(const std::string& name) { return "C:\\ProTamsu\\Gerber\\" + name; }
  void PutGerber(const std::string& name, const std::string& bytes) const { Put("Gerber/" + name, bytes); }
  void Import(int16_t mode, const std::string& name) {
    t.windows.ExpectFile(Path(name));
    files::ImportGerberPieces(p, mode);
  }
  std::vector<std::string> Lines(const std::string& bytes) const {
    std::vector<std::string> out;
    for (size_t at = 0; at < bytes.size();) {
      const size_t end = bytes.find("\r\n", at);
      out.push_back(bytes.substr(at, end - at));
      at = end + 2;
    }
    return out;
  }
  std::vector<std::string> WorkFile(const std::string& name) const { return Lines(Read(name)); }
  std::vector<std::string> PieceLines(const std::string& name) const {
    std::vector<std::string> l = WorkFile(name);
    const auto from = std::find_if(l.begin(), l.end(), [](const std::string& s) { return s.find("Dgt_BeginDigi") != std::string::npos; });
    return {from, l.end() - 2};
  }
  std::vector<std::string> PieceNames(const std::string& work) const {
    std::vector<std::string> names;
    for (const Written& w : Pieces(PieceLines(work))) names.push_back(w.labels.at(1)[4]);
    return names;
  }
  struct Snapshot {
    std::vector<std::string> sizes, codes;
    int16_t current = 0;
    std::string store, graphName, journal;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Take() {
    return {p.sizeTable.SizeNames, p.sizeTable.CodeNames, p.sizeTable.CurrentSize, store::DumpStore(p),
            p.files.GraphFileName, fs::exists(temp / "Layer8.Mac") ? Read("Layer8.Mac") : ""};
  }
};

// The hand-written work file of one piece file: a closed outline with a
// rule, a grain line, a hole mark, a mark line and a sew line.
TEST_F(GerberImportTest, TheWorkFileHoldsThePieceAsWrittenByHand) {
  Block b;
  b.outline = {{0, 0, 5, 1, 0, 2}, {1000, 0, -1, 0, 0, 10}, {1000, 1000}, {0, 1000, -1, 0, 1, 9}, {0, 0, 5, 1, 0, 2}};
  b.rules = {{5, {{10, 0}, {20, 5}}}};
  b.lines = {
      {'G', {{500, 100}, {500, 900}}},
      {'X', {{300, 300, 5}}},
      {'I', {{200, 200}, {400, 200, 5, 0, 0, 10}, {400, 400, -1, 0, 0, 2}}},
      {'S', {{100, 100}, {900, 100}, {900, 900}, {100, 100}}, true},
  };
  PutGerber("Front.tmp", PieceFile("FRONT", b));
  const std::string sizeFile = p.sizeTable.SizeFilePath;
  Import(0, "Front.tmp");
  const std::vector<std::string> work = WorkFile("Tmp.Gph");
  ASSERT_GT(work.size(), 5u);
  EXPECT_EQ(work[0], "8,\"C:\\ProTamsu\\DazEdev\\Setup\\Setup.set\",\"" + sizeFile + "\",\"\"");
  EXPECT_EQ(work[1], "0,0,0,\"\",\"\",\"\"");
  EXPECT_EQ(work[2], "1,0,0,7,0,0");
  const std::vector<std::string> golden = {
      "-900,\"Gerber SIZE:,S,M,L,\"",
      "0,\"Dgt_BeginDigi\",0,0,1",
      "\"Gerber:M\",12,1,5,1",
      "1,1,0,0,0",
      "500,100,0,500,900,0",
      "0,0,0,0,0,0",
      "0,0,0,2,1000005",
      "1000,0,1,2,0",
      "1000,1000,2,2,0",
      "0,1000,12,2,0",
      "0,0,2,2,1000005",
      "100,100,0,1,0",
      "900,100,2,1,0",
      "900,900,2,1,0",
      "100,100,2,1,0",
      "200,200,0,5,5",
      "400,200,1,5,5",
      "400,400,2,5,5",
      "300,300,9,0,0,5",
      "10,0,500,510,\"Gerber Version: GV 1.0\"",
      "10,0,500,500,\"Piece Name: FRONT\"",
      "10,0,500,490,\"Category: Shell\"",
      "10,0,500,480,\"Annotation: Cut 2\"",
      "10,0,500,470,\"Rule Table: RT1\"",
      "\"CE\",0,0,0,0",
      "0,\"UsPcs=0" + p.command.SessionDateStamp + "\",0,0,0",
      "\"0-0\"",
  };
  const size_t from = work.size() - golden.size();
  EXPECT_EQ(std::vector<std::string>(work.begin() + static_cast<std::ptrdiff_t>(from), work.end()), golden);
  // The state records that open a journal stand between.
  std::vector<std::string> state(work.begin() + 3, work.begin() + static_cast<std::ptrdiff_t>(from));
  EXPECT_FALSE(state.empty());
  for (const std::string& l : state) EXPECT_EQ(l[0], '-') << l;
  // The size table of the piece goes with the drawing, every size in use.
  grading::SizeTable& t = p.sizeTable;
  EXPECT_EQ(t.SizeNames, (std::vector<std::string>{"S", "M", "L"}));
  EXPECT_EQ(t.CodeCount, 4);
  EXPECT_EQ(grading::CodeName(p, 1), "*");
  EXPECT_EQ(grading::CodeName(p, 2), "Chest");
  EXPECT_EQ(grading::CodeName(p, 3), "#5X");
  EXPECT_EQ(t.Value(3, 3), 20.0f);
  EXPECT_EQ(t.Value(4, 3), 5.0f);
  EXPECT_EQ(t.CurrentSize, 2);
  EXPECT_EQ(t.UseCodeOption, 0);
  EXPECT_EQ(t.UsedSizeCount, 3);
  // Named after the piece, beside its file; the work file stays in Temp.
  EXPECT_EQ(p.files.GraphFileName, Path("FRONT.Gph"));
  EXPECT_FALSE(fs::exists(Host("Gerber/FRONT.Gph"))) << "written only by a Save";
  EXPECT_FALSE(fs::exists(Host("Gerber/Tmp.Gph")));
  EXPECT_EQ(p.files.ImportFilePath, Path("Front.tmp"));
  EXPECT_EQ(p.files.ExchangeBaseName, "RT1");
  EXPECT_EQ(p.files.GerberPieceName, "FRONT");
}

TEST_F(GerberImportTest, TheSelectionsTakeTheirPieceFiles) {
  const auto piece = [&](const std::string& file, const std::string& name, int kind = 20) {
    Block b;
    b.outline = Square(100);
    PutGerber(file, PieceFile(name, b, kind));
  };
  PutGerber("P12~.TMP", "");  // names the family only
  piece("P12A.TMP", "Front Panel");
  piece("P1201.tmp", "Upper Front");
  piece("P12B.TMP", "Back", 21);  // another kind: skipped
  piece("Q.TMP", "front");
  piece("P12.dat", "Sleeve");
  // Selection 0 with a "~": the prefix's piece files, in the list's order.
  p.files.GerberPieceChoice = 0;
  Import(0, "P12~.TMP");
  EXPECT_EQ(std::count(messages.begin(), messages.end(), int16_t{326}), 0);
  EXPECT_EQ(PieceNames("Tmp.Gph"), (std::vector<std::string>{"Piece Name: Upper Front", "Piece Name: Front Panel"}));
  EXPECT_EQ(p.files.GraphFileName, Path("P12.Gph"));
  // The pattern numbers and command records count 1, 2 after the reset.
  const std::vector<Written> w = Pieces(PieceLines("Tmp.Gph"));
  EXPECT_EQ(w.at(1).head[4], "2");
  EXPECT_NE(Read("Tmp.Gph").find("0,\"Dgt_BeginDigi\",0,0,2"), std::string::npos);
  // Selection 2: the typed name within the piece names, case and all.
  p.files.GerberPieceChoice = 2;
  t.windows.ExpectFile(Path("P12A.TMP"));
  t.windows.ExpectInput("Front", "Name of the drawing file");
  files::ImportGerberPieces(p, 0);
  EXPECT_EQ(PieceNames("Tmp.Gph"), (std::vector<std::string>{"Piece Name: Upper Front", "Piece Name: Front Panel"}));
  EXPECT_EQ(p.files.GraphFileName, Path("Front.Gph"));
  // Selection 1: every piece file of the folder, named after the chosen piece.
  p.files.GerberPieceChoice = 1;
  Import(0, "Q.TMP");
  EXPECT_EQ(PieceNames("Tmp.Gph").size(), 3u);
  EXPECT_EQ(p.files.GraphFileName, Path("front.Gph"));
  // Selection 0 without "~": the chosen file alone.
  p.files.GerberPieceChoice = 0;
  Import(0, "Q.TMP");
  EXPECT_EQ(PieceNames("Tmp.Gph"), std::vector<std::string>{"Piece Name: front"});
  // A piece name that is no bare file name names the drawing without its separators.
  piece("R.TMP", "..\\..\\Evil:1");
  Import(0, "R.TMP");
  EXPECT_EQ(p.files.GraphFileName, Path("Evil1.Gph"));
}

TEST_F(GerberImportTest, ACollectionSkipsEntriesNotPresent) {
  Block b;
  b.outline = Square(100);
  PutGerber("Coat.pce", Collection({{"FRONT", b}, {"GONE", b, 0}, {"BACK", b}}));
  Import(1, "Coat.pce");
  EXPECT_EQ(PieceNames("Pce.Gph"), (std::vector<std::string>{"Piece Name: FRONT", "Piece Name: BACK"}));
  const std::vector<Written> w = Pieces(PieceLines("Pce.Gph"));
  EXPECT_EQ(w.at(0).head[4], "1");
  EXPECT_EQ(w.at(1).head[4], "2") << "consecutive";
  EXPECT_EQ(w.at(0).labels.at(0)[4], "Gerber Version: GV 2.0");
  EXPECT_EQ(p.files.GraphFileName, Path("Pce.Gph"));
  EXPECT_FALSE(fs::exists(Host("Gerber/Pce.Gph")));
}

TEST_F(GerberImportTest, BadFilesChangeNothingAndNameFileAndPlace) {
  TypedPoint(8, "3,4");
  Block b;
  b.outline = Square(100);
  const std::string good = PieceFile("A", b);
  std::string manyEntries = Collection({{"A", b}});
  manyEntries[16] = 0x50, manyEntries[17] = 0x20;  // 8,272 bytes of directory: 513 entries
  const struct {
    const char* what;
    int16_t mode;
    std::string bytes;
    const char* said;
  } kCases[] = {
      {"truncated piece file", 0, good.substr(0, good.size() - 3), "("},
      {"another kind", 0, PieceFile("A", b, 3), "(43)"},
      {"too short for its kind", 0, "GERBER", "(43)"},
      {"garbage collection", 1, std::string(300, '\xff'), "(17)"},
      {"513 entries", 1, manyEntries, "(17)"},
      {"truncated collection", 1, Collection({{"A", b}}).substr(0, 120), "("},
  };
  for (const auto& c : kCases) {
    const std::string name = c.mode == 1 ? "Bad.pce" : "Bad.tmp";
    PutGerber(name, c.bytes);
    const Snapshot before = Take();
    messages.clear();
    messageTexts.clear();
    Import(c.mode, name);
    EXPECT_EQ(messages, std::vector<int16_t>{326}) << c.what;
    ASSERT_EQ(messageTexts.size(), 1u) << c.what;
    EXPECT_NE(messageTexts[0].find(Path(name)), std::string::npos) << c.what << ": " << messageTexts[0];
    EXPECT_NE(messageTexts[0].find(c.said), std::string::npos) << c.what << ": " << messageTexts[0];
    EXPECT_EQ(Take(), before) << c.what;
  }
  // A cancelled dialog, an empty name and a No to message 6 change nothing.
  PutGerber("Good.tmp", good);
  const Snapshot before = Take();
  messages.clear();
  t.windows.ExpectFileCancel();
  files::ImportGerberPieces(p, 0);
  p.files.GerberPieceChoice = 2;
  t.windows.ExpectFile(Path("Good.tmp"));
  t.windows.ExpectInput("");
  files::ImportGerberPieces(p, 0);
  EXPECT_TRUE(messages.empty());
  p.files.GerberPieceChoice = 0;
  messageRecorder.answer = platform::ui::kAnswerNo;
  Import(0, "Good.tmp");
  EXPECT_EQ(messages, std::vector<int16_t>{331});
  EXPECT_EQ(Take(), before);
  // A work file that cannot be written is told, and nothing changes.
  messages.clear();
  messageRecorder.answer = platform::ui::kAnswerYes;
  fs::remove(temp / "Tmp.Gph");
  fs::create_directories(temp / "Tmp.Gph" / "in the way");
  Import(0, "Good.tmp");
  EXPECT_EQ(messages, std::vector<int16_t>{279});
  EXPECT_EQ(Take(), before);
  fs::remove_all(temp / "Tmp.Gph");
  // While a command is busy nothing starts.
  p.command.BusyMode = 3;
  files::ImportGerberPieces(p, 0);
  p.command.BusyMode = 0;
  EXPECT_EQ(Take(), before);
}

TEST_F(GerberImportTest, StepsOfSizesBeyondTheUsedOnesAreToldOnce) {
  Block b;
  b.outline = Square(100, 1);
  b.sizes = {{"A"}, {"B"}, {"C", 1}, {"D"}, {"E"}};
  b.base = "C";
  b.rules = {{1, {{0, 0}, {0, 0}, {5, 5}, {0, 0}}}};
  PutGerber("One.tmp", PieceFile("ONE", b));
  PutGerber("Two.tmp", PieceFile("TWO", b));
  p.files.GerberPieceChoice = 1;
  Import(0, "One.tmp");
  EXPECT_EQ(std::count(messages.begin(), messages.end(), int16_t{327}), 1);
}

// The outside-format window's two Gerber buttons open their dialogs.
TEST_F(GerberImportTest, TheOutsideWindowsButtonsStartTheImport) {
  platform::ui::Form& outside = platform::ui::Load(t.ui, "OutsideFrm");
  platform::ui::Show(t.ui, outside);
  for (const char* c : {"LoadTmp", "LoadPce"}) {
    t.windows.ExpectFileCancel();
    uit::Click(t.ui, outside.Get(c));
    ASSERT_FALSE(t.windows.log.empty());
    EXPECT_EQ(t.windows.log.back().kind, "file") << c;
    EXPECT_NE(t.windows.log.back().file.filter.find(std::string(c) == "LoadTmp" ? "*.tmp" : "*.pce"), std::string::npos);
  }
  EXPECT_TRUE(messages.empty());
}

// The whole run: the opened journal builds the piece through the Gerber
// block reader, alike in the base size and another.
TEST_F(GerberImportTest, TheOpenedJournalBuildsThePieceAndReplaysAlike) {
  Block b;
  b.outline = Square(1000, 5);
  b.rules = {{5, {{10, 0}, {20, 5}}}};
  PutGerber("Front.tmp", PieceFile("FRONT", b));
  Import(0, "Front.tmp");
  // The open put the work file's journal into the layer as it stands.
  EXPECT_EQ(p.layers.CurrentLayer, 7);
  const std::vector<std::string> pieceLines = PieceLines("Tmp.Gph");
  const std::vector<std::string> journal = Lines(Read("Layer7.Mac"));
  EXPECT_NE(std::search(journal.begin(), journal.end(), pieceLines.begin(), pieceLines.end()), journal.end());
  EXPECT_EQ(std::count(messages.begin(), messages.end(), int16_t{135}), 0);
  EXPECT_GT(p.layers.LayerObjectCounter[7], 0) << "the piece was built";
  for (int16_t size : {int16_t{2}, int16_t{1}}) {
    p.sizeTable.CurrentSize = size;
    protamsu::testing::ReplayHarness replay{p};
    const std::vector<std::string> before = replay.Journal();
    // Each regeneration takes new text records for the labels, as a regrade
    // does: both start from the same count, the second from the parsed journal.
    p.geomutil.Texts.TextStoreCount = 0;
    replay.Regenerate();
    const std::string first = tamsu::store::DumpStore(p);
    p.geomutil.Texts.TextStoreCount = 0;
    {
      const tamsu::grading::ParsedJournalHold parsed(p);
      replay.Regenerate();
    }
    EXPECT_EQ(tamsu::store::DumpStore(p), first) << size;
    EXPECT_EQ(tamsu::store::CheckRing(p), "") << size;
    EXPECT_EQ(replay.Journal(), before) << size;
  }
}

}  // namespace
