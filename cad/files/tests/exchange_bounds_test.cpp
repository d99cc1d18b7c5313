// The exchange imports' first look at a DXF file: a file (or a run of
// files) of more points than the store gives out is told before it is read
// whole, naming the block when one block passes it alone; a file that fits
// is let through whatever its line ends and however its lines fall on the
// pieces it is read in. With Same Sample the sizes' blocks merge, so only
// each block must fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/files/exchange_bounds.h"
#include "cad/files/graph_file_format.h"
#include "cad/files/tests/files_fixture.h"

namespace tamsu::files {
namespace {

using testing::FilesTest;

// A block's piece takes five service elements besides its points: the
// most points a one-block file brings.
constexpr int64_t kRoom = kMostStoredElements - 5;

TEST_F(FilesTest, ADxfBlockOfMorePointsThanTheStoreIsToldBeforeTheFileIsRead) {
  const struct {
    const char* name;
    const char* end;     // the line end
    int64_t vertices;    // in the block "Front-M"
    int64_t points;      // POINT entities in it
    bool elsewhere;      // the entities stand in ENTITIES, no block
    bool split;          // another block ends before, its entities counted apart
    int64_t padding;     // comment lines before the block, to cross the megabyte pieces
    const char* told;  // in the reason: the block named, "together", "outside"; nullptr: let through
    // Where a VERTEX begins against the first megabyte's end: -3, "VER" before
    // it and "TEX" after; 1, the CR of its code line the megabyte's last byte.
    int straddle = 0;
    bool merge = false;     // Same Sample
  } kCases[] = {
      {"the store's count", "\r\n", kRoom, 0, false, false, 0, nullptr},
      {"one more", "\r\n", kRoom + 1, 0, false, false, 0, "the block \"Front-M\""},
      {"one more with a POINT", "\r\n", kRoom, 1, false, false, 0, "the block \"Front-M\""},
      {"LF", "\n", kRoom + 1, 0, false, false, 0, "the block \"Front-M\""},
      {"CR", "\r", kRoom + 1, 0, false, false, 0, "the block \"Front-M\""},
      {"past a megabyte of comments", "\r\n", kRoom + 1, 0, false, false, 200000, "the block \"Front-M\""},
      {"fits past a megabyte of comments", "\r\n", kRoom, 0, false, false, 200000, nullptr},
      {"no BLOCKS section", "\r\n", kMostStoredElements + 1, 0, true, false, 0, "together"},
      {"no BLOCKS section, the store's count", "\r\n", kMostStoredElements, 0, true, false, 0, nullptr},
      {"two blocks that each fit", "\r\n", kRoom + 1, 0, false, true, 0, "together"},
      {"a VERTEX across a megabyte's end", "\r\n", kRoom + 1, 0, false, false, 0, "the block \"Front-M\"",
       -3},
      {"a CR LF across a megabyte's end", "\r\n", kRoom + 1, 0, false, false, 0, "the block \"Front-M\"", 1},
      {"Same Sample: two blocks that each fit", "\r\n", kRoom + 1, 0, false, true, 0, nullptr, 0, true},
      {"Same Sample: one block past the store", "\r\n", kRoom + 1, 0, false, false, 0,
       "the block \"Front-M\"", 0, true},
      {"Same Sample: no BLOCKS section", "\r\n", kMostStoredElements + 1, 0, true, false, 0, "outside any block", 0,
       true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string e = c.end;
    const auto pair = [&](const char* code, const std::string& value) { return std::string(code) + e + value + e; };
    std::string bytes = pair("  0", "SECTION") + pair("  2", c.elsewhere ? "ENTITIES" : "BLOCKS");
    for (int64_t k = 0; k < c.padding; ++k) bytes += pair("999", "a comment line of the file");
    if (!c.elsewhere) bytes += pair("  0", "BLOCK") + pair("  8", "1") + pair("  2", "Front-M") + pair(" 70", "64");
    bytes += pair("  0", "POLYLINE") + pair("  8", "1") + pair(" 66", "1");
    for (int64_t k = 0; k < c.vertices; ++k) {
      if (c.split && k == c.vertices / 2)
        bytes += pair("  0", "SEQEND") + pair("  0", "ENDBLK") + pair("  0", "BLOCK") + pair("  2", "Back-M") +
                 pair("  0", "POLYLINE");
      bytes += pair("  0", "VERTEX") + pair(" 10", "1.5");
    }
    bytes += pair("  0", "SEQEND");
    for (int64_t k = 0; k < c.points; ++k) bytes += pair("  0", "POINT") + pair(" 10", "2");
    if (!c.elsewhere) bytes += pair("  0", "ENDBLK");
    bytes += pair("  0", "ENDSEC") + pair("  0", "EOF");
    if (c.straddle != 0) {
      // A comment after the section's head moves a VERTEX to begin where
      // the row says.
      const size_t want = (size_t{1} << 20) + c.straddle, head = pair("  0", "SECTION").size() + pair("  2", "BLOCKS").size();
      const size_t at = bytes.find("VERTEX", want - 400);
      bytes.insert(head, "999" + e + std::string(want - at - 3 - 2 * e.size(), 'x') + e);
      ASSERT_EQ(bytes.compare(want, 6, "VERTEX"), 0);
    }
    tempDrive.Put(drive / "ProTamsu" / "Big.dxf", bytes);
    exchange::StoreTally tally{c.merge, 0};
    const std::string why = exchange::DxfPastTheStore("C:\\ProTamsu\\Big.dxf", tally);
    if (c.told) {
      EXPECT_NE(why.find(c.told), std::string::npos) << why;
      EXPECT_NE(why.find("store can take (65,532 elements)"), std::string::npos) << why;
    } else {
      EXPECT_EQ(why, "");
    }
  }
  EXPECT_EQ(exchange::DxfBlockPastTheStore("C:\\ProTamsu\\Missing.dxf"), "") << "the reader after tells that";
}

// The file is followed as code and value pairs, as the readers take it:
// a value is never a code, a code may be written with a leading zero, a
// LINE brings two points, and a BLOCK inside a block counts into it.
TEST_F(FilesTest, TheBlockCheckReadsCodesAndValuesAsTheReadersDo) {
  constexpr int64_t n = kRoom;
  const struct {
    const char* name;
    const char* zero;    // how the group code 0 is written
    const char* layer;   // the value of the entities' group 8
    const char* entity;  // VERTEX or LINE
    int64_t count;
    bool nested;  // a BLOCK halfway, before the block's ENDBLK
    bool told;
  } kCases[] = {
      {"a layer named 0", "  0", "0", "VERTEX", n + 1, false, true},
      {"codes written 00", "00", "1", "VERTEX", n + 1, false, true},
      {"codes with blanks after them", "0  ", "1", "VERTEX", n + 1, false, true},
      {"LINE entities past the store", "  0", "1", "LINE", n / 2 + 1, false, true},
      {"LINE entities that fit", "  0", "1", "LINE", n / 2, false, false},
      {"a BLOCK inside the block", "  0", "1", "VERTEX", n + 1, true, true},
      {"the store's count, a layer named 0", "  0", "0", "VERTEX", n, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto pair = [](const std::string& code, const std::string& value) { return code + "\r\n" + value + "\r\n"; };
    const std::string z = c.zero;
    std::string bytes = pair(z, "SECTION") + pair("  2", "BLOCKS") + pair(z, "BLOCK") + pair("  8", c.layer) +
                        pair("  2", "Front-M") + pair(" 70", "0");
    for (int64_t k = 0; k < c.count; ++k) {
      if (c.nested && k == c.count / 2) bytes += pair(z, "BLOCK") + pair("  8", c.layer) + pair("  2", "Inner");
      bytes += pair(z, c.entity) + pair("  8", c.layer) + pair(" 10", "1.5") + pair(" 20", "0");
    }
    bytes += pair(z, "ENDBLK") + pair(z, "ENDSEC") + pair(z, "EOF");
    tempDrive.Put(drive / "ProTamsu" / "Big.dxf", bytes);
    const std::string why = exchange::DxfBlockPastTheStore("C:\\ProTamsu\\Big.dxf");
    if (c.told) {
      EXPECT_NE(why.find("the block \"Front-M\""), std::string::npos) << why;
    } else {
      EXPECT_EQ(why, "");
    }
  }
}

// A run is one store: many small blocks, or files that each fit, are told
// as together they pass it, before the file that passes it is read whole.
// The AAMA import's notch POINT takes a point and its mark, two elements,
// but where it stands on the notch before it, which it moves; its rule
// and size texts take none.
TEST_F(FilesTest, ARunOfManySmallBlocksOrFilesPastTheStoreIsTold) {
  const auto pair = [](const std::string& code, const std::string& value) { return code + "\r\n" + value + "\r\n"; };
  // `blocks` blocks of 11 vertices each, 16 elements with their piece's;
  // with `notches`, blocks of 4 vertices, that many notch POINTs at one
  // corner and the texts of a piece of the skirt (11 elements with one).
  const auto file = [&](int64_t blocks, int notches) {
    std::string bytes = pair("  0", "SECTION") + pair("  2", "BLOCKS");
    for (int64_t b = 0; b < blocks; ++b) {
      bytes += pair("  0", "BLOCK") + pair("  8", "1") + pair("  2", "P" + std::to_string(b)) + pair("  0", "POLYLINE");
      for (int k = 0; k < (notches > 0 ? 4 : 11); ++k)
        bytes += pair("  0", "VERTEX") + pair("  8", "1") + pair(" 10", k % 3 ? "10" : "0") + pair(" 20", "0");
      bytes += pair("  0", "SEQEND");
      for (int k = 0; k < notches; ++k)
        bytes += pair("  0", "POINT") + pair("  8", "4") + pair(" 10", k % 2 ? "10.0" : "10") + pair(" 20", "0");
      if (notches > 0)
        bytes += pair("  0", "TEXT") + pair("  8", "1") + pair(" 10", "10") + pair(" 20", "20") + pair(" 40", "0.1") +
                 pair("  1", "#5") + pair("  0", "TEXT") + pair("  8", "1") + pair(" 10", "1") + pair(" 20", "1") +
                 pair(" 40", "0.3") + pair("  1", "SIZE: M");
      bytes += pair("  0", "ENDBLK");
    }
    return bytes + pair("  0", "ENDSEC") + pair("  0", "EOF");
  };
  const struct {
    const char* name;
    std::vector<int64_t> files;  // the blocks of each file of the run
    bool merge;                  // Same Sample
    const char* told;            // in the reason for the last file; nullptr: every file let through
    int notches = 0;             // notch POINTs a block
    bool aama = false;           // the AAMA import, its notches not marks of the outline
  } kCases[] = {
      {"6,366 small blocks", {6366}, false, "its blocks and entities together"},
      {"4,095 small blocks, the store's count less 12", {4095}, false, nullptr},
      {"4,096 small blocks", {4096}, false, "its blocks and entities together"},
      {"Same Sample: 6,366 small blocks", {6366}, true, nullptr},
      {"two files of a run that each fit", {2500, 2500}, false, "with the files read before it"},
      {"Same Sample: two files of a run", {2500, 2500}, true, nullptr},
      {"6,366 notched blocks", {6366}, false, "its blocks and entities together", 1, true},
      {"5,957 notched blocks, the store's count less 5", {5957}, false, nullptr, 1, true},
      {"5,958 notched blocks", {5958}, false, "its blocks and entities together", 1, true},
      {"a notch on the notch before: 5,461 blocks", {5461}, false, nullptr, 2, true},
      {"a notch on the notch before: 5,462 blocks", {5462}, false, "its blocks and entities together", 2, true},
      {"TIIP or notches made marks: 6,366 notched blocks", {6366}, false, nullptr, 1, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    exchange::StoreTally tally{c.merge, 0};
    tally.aamaNotches = c.aama;
    for (size_t f = 0; f < c.files.size(); ++f) {
      tempDrive.Put(drive / "ProTamsu" / "Run.dxf", file(c.files[f], c.notches));
      const std::string why = exchange::DxfPastTheStore("C:\\ProTamsu\\Run.dxf", tally);
      if (c.told && f + 1 == c.files.size()) {
        EXPECT_NE(why.find(c.told), std::string::npos) << why;
        EXPECT_NE(why.find("store can take (65,532 elements)"), std::string::npos) << why;
      } else {
        EXPECT_EQ(why, "") << "file " << f;
      }
    }
  }
}

// The AAMA import counts a POINT or a LINE only where its reader keeps
// points: a notch or a hole, a line of the piece; turn and curve points,
// grain and mirror lines, validation strokes and points elsewhere add no
// element. The TIIP import, and "Digi.", count every one as before.
TEST_F(FilesTest, TheAamaBlockCheckCountsWhatTheReaderKeepsByItsLayers) {
  const auto pair = [](const std::string& code, const std::string& value) { return code + "\r\n" + value + "\r\n"; };
  // One block: an outline of 11 vertices (16 elements with its piece's),
  // then `n` entities of one kind on one layer, each at its own point.
  const auto file = [&](const std::string& entity, const std::string& layer, int64_t n) {
    std::string bytes = pair("  0", "SECTION") + pair("  2", "BLOCKS") + pair("  0", "BLOCK") + pair("  8", "1") +
                        pair("  2", "Front") + pair("  0", "POLYLINE") + pair("  8", "1");
    for (int k = 0; k < 11; ++k)
      bytes += pair("  0", "VERTEX") + pair("  8", "1") + pair(" 10", std::to_string(k)) + pair(" 20", "0");
    bytes += pair("  0", "SEQEND");
    for (int64_t k = 0; k < n; ++k) {
      bytes += pair("  0", entity) + pair("  8", layer) + pair(" 10", std::to_string(k)) + pair(" 20", "5");
      if (entity == "LINE") bytes += pair(" 11", std::to_string(k)) + pair(" 21", "6");
    }
    return bytes + pair("  0", "ENDBLK") + pair("  0", "ENDSEC") + pair("  0", "EOF");
  };
  constexpr int64_t kOutline = 16, kLeft = kMostStoredElements - kOutline;
  const struct {
    const char* name;
    const char* entity;
    const char* layer;
    int64_t each;  // elements counted a entity
    bool aama = true;
    bool notchesMark = false;
  } kCases[] = {
      {"turn points", "POINT", "2", 0},
      {"curve points", "POINT", "3", 0},
      {"points on the outline's layer", "POINT", "1", 0},
      {"points of a layer named otherwise", "POINT", "MARKS", 0},
      {"notches", "POINT", "4", 1},
      {"notches made marks of the outline", "POINT", "4", 0, true, true},
      {"drill holes", "POINT", "13", 1},
      {"grain lines", "LINE", "7", 0},
      {"mirror lines", "LINE", "6", 0},
      {"validation strokes", "LINE", "85", 0},
      {"notch strokes", "LINE", "4", 0},
      {"cut line strokes", "LINE", "1", 2},
      {"sew line strokes", "LINE", "14", 2},
      {"internal line strokes", "LINE", "8", 2},
      {"strokes of a layer named otherwise", "LINE", "STYLE LINES", 2},
      {"TIIP: turn points", "POINT", "2", 1, false},
      {"TIIP: grain lines", "LINE", "7", 2, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // As many as the store takes when each counts, and one more; past the
    // store by far when none does.
    for (const int64_t n : c.each == 0 ? std::vector<int64_t>{kLeft + 1}
                                        : std::vector<int64_t>{kLeft / c.each, kLeft / c.each + 1}) {
      tempDrive.Put(drive / "ProTamsu" / "Layers.dxf", file(c.entity, c.layer, n));
      exchange::StoreTally tally;
      tally.aamaLayers = c.aama;
      tally.notchesMark = c.notchesMark;
      const std::string why = exchange::DxfPastTheStore("C:\\ProTamsu\\Layers.dxf", tally);
      if (c.each == 0 || n == kLeft / c.each) {
        EXPECT_EQ(why, "") << n;
        EXPECT_EQ(tally.elements, kOutline + n * c.each) << n;
      } else {
        EXPECT_NE(why.find("store can take"), std::string::npos) << why;
      }
    }
  }
}

// The elements a small file brings, counted exactly: what the header and
// tables hold is no piece's, every group code is read as one, and a notch POINT standing where a notch
// vertex just stood moves that notch, taking no mark of its own.
TEST_F(FilesTest, TheBlockCheckCountsOnlyWhatTheReaderStores) {
  const auto pair = [](const std::string& code, const std::string& value) { return code + "\r\n" + value + "\r\n"; };
  const auto at = [&](const char* entity, const char* layer, const char* x, const char* y) {
    return pair("  0", entity) + pair("  8", layer) + pair(" 10", x) + pair(" 20", y);
  };
  // One block: an outline of 11 vertices, 16 elements with its piece's.
  const auto block = [&](const std::string& inside) {
    std::string b = pair("  0", "SECTION") + pair("  2", "BLOCKS") + pair("  0", "BLOCK") + pair("  8", "1") +
                    pair("  2", "Front") + pair("  0", "POLYLINE") + pair("  8", "1");
    for (int k = 0; k < 11; ++k) b += at("VERTEX", "1", std::to_string(k).c_str(), "0");
    return b + pair("  0", "SEQEND") + inside + pair("  0", "ENDBLK") + pair("  0", "ENDSEC");
  };
  const struct {
    const char* name;
    std::string bytes;
    int64_t elements;
  } kCases[] = {
      {"points in the header and tables",
       pair("  0", "SECTION") + pair("  2", "HEADER") + at("POINT", "1", "1", "1") + pair("  0", "ENDSEC") +
           pair("  0", "SECTION") + pair("  2", "TABLES") + at("VERTEX", "1", "1", "1") + at("LINE", "1", "1", "1") +
           pair("  0", "ENDSEC") + block("") + pair("  0", "EOF"),
       16},
      // The notch at (10, 0): its point and its mark; the notch vertex at
      // (3, 3): one (a stroke from there: two); the notch POINT on it: its
      // point alone.
      {"a notch POINT on the notch vertex before it",
       block(at("POINT", "4", "10", "0") + at("VERTEX", "4", "3", "3") + at("POINT", "4", "3", "3")) +
           pair("  0", "EOF"),
       20},
      {"a notch POINT on the notch stroke before it",
       block(at("POINT", "4", "10", "0") + at("LINE", "4", "3", "3") + pair(" 11", "3") + pair(" 21", "4") +
             at("POINT", "4", "3", "3")) +
           pair("  0", "EOF"),
       21},
      // What stands on the chart layer touches no notch: the second notch
      // takes its mark.
      {"a chart POINT between two notches",
       block(at("POINT", "4", "10", "0") + at("CIRCLE", "1", "5", "5") + at("POINT", "0", "5", "5") +
             at("POINT", "4", "3", "3")) +
           pair("  0", "EOF"),
       21},
      // A group code holding a 9 is one like any other: a thickness of 0
      // on each vertex loses none of them.
      {"vertices of a thickness 0", [&] {
         std::string b = pair("  0", "SECTION") + pair("  2", "BLOCKS") + pair("  0", "BLOCK") + pair("  8", "1") +
                         pair("  2", "Front") + pair("  0", "POLYLINE") + pair("  8", "1");
         for (int k = 0; k < 11; ++k) b += at("VERTEX", "1", std::to_string(k).c_str(), "0") + pair(" 39", "0");
         return b + pair("  0", "SEQEND") + pair("  0", "ENDBLK") + pair("  0", "ENDSEC") + pair("  0", "EOF");
       }(),
       16},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    tempDrive.Put(drive / "ProTamsu" / "Small.dxf", c.bytes);
    exchange::StoreTally tally;
    tally.aamaNotches = true;
    EXPECT_EQ(exchange::DxfPastTheStore("C:\\ProTamsu\\Small.dxf", tally), "");
    EXPECT_EQ(tally.elements, c.elements);
  }
}

}  // namespace
}  // namespace tamsu::files
