// The two passes of the AAMA import on small files written for each rule:
// header texts and placements, the rule header, the joins of strokes, the
// validation curves, notches, rule texts, piece texts and the piece writer's
// options, read back from the record groups the pass writes.
#include "cad/dxf/aama_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/vb_text_file.h"

namespace tamsu::dxf {
namespace {

// ---- Writing small files and reading the record groups back ----------------

struct DxfText {
  std::vector<std::string> lines;
  DxfText& Pair(int code, const std::string& value) {
    lines.push_back(std::to_string(code));
    lines.push_back(value);
    return *this;
  }
  DxfText& Num(int code, double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", v);
    return Pair(code, b);
  }
  DxfText& Section(const char* name) { return Pair(0, "SECTION").Pair(2, name); }
  DxfText& EndSec() { return Pair(0, "ENDSEC"); }
  DxfText& Block(const char* name, double x = 0, double y = 0) {
    return Pair(0, "BLOCK").Pair(8, "1").Pair(2, name).Num(10, x).Num(20, y);
  }
  DxfText& EndBlk() { return Pair(0, "ENDBLK"); }
  DxfText& Line(const std::string& layer, double x1, double y1, double x2, double y2) {
    return Pair(0, "LINE").Pair(8, layer).Num(10, x1).Num(20, y1).Num(11, x2).Num(21, y2);
  }
  DxfText& Poly(const std::string& layer, const std::vector<std::pair<double, double>>& pts, bool closed,
                int vertexFlags = -1) {
    Pair(0, "POLYLINE").Pair(8, layer).Pair(66, "1").Num(70, closed ? 1 : 0);
    for (auto [x, y] : pts) {
      Pair(0, "VERTEX").Pair(8, layer).Num(10, x).Num(20, y);
      if (vertexFlags >= 0) Num(70, vertexFlags);
    }
    return Pair(0, "SEQEND").Pair(8, layer);
  }
  DxfText& Point(const std::string& layer, double x, double y, double v30 = 0) {
    Pair(0, "POINT").Pair(8, layer).Num(10, x).Num(20, y);
    if (v30 != 0) Num(30, v30);
    return *this;
  }
  DxfText& Text(const std::string& layer, const std::string& text, double x, double y, double h, double a = 0) {
    return Pair(0, "TEXT").Pair(8, layer).Num(10, x).Num(20, y).Num(40, h).Num(50, a).Pair(1, text);
  }
  DxfText& Insert(const char* block, double x, double y, double angle = 0) {
    return Pair(0, "INSERT").Pair(8, "1").Pair(2, block).Num(10, x).Num(20, y).Num(50, angle);
  }
  std::string Bytes() const {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s + "0\r\nEOF\r\n";
  }
};

struct PointRecord {
  float x, y;
  int16_t kind, code;
  int32_t rule;
};
struct NotchRecord {
  float x, y;
  int16_t type, index, side;
  int32_t rule;
  float v30, v39, angle;
};
struct TextRecord {
  float value, angle, x, y;
  std::string text;
  int32_t rule;
};
struct Piece {
  std::string tag;
  int16_t command = 0, number = 0;
  std::vector<int16_t> options;
  std::vector<float> grain, mirror;
  std::vector<PointRecord> points;
  std::vector<NotchRecord> notches;
  std::vector<TextRecord> texts;
  std::vector<PointRecord> Code(int16_t code) const {
    std::vector<PointRecord> r;
    for (const PointRecord& p : points)
      if (p.code == code) r.push_back(p);
    return r;
  }
};

// The record groups of the pass, field by field as the exchange reader
// takes them.
std::vector<Piece> Groups(const AamaPieces& out) {
  std::string bytes;
  for (const std::string& l : out.lines) bytes += l + "\r\n";
  vb::TextReader r = vb::TextReader::FromBytes(bytes);
  std::vector<Piece> pieces;
  while (!r.OnlyBlanksLeft()) {
    Piece p;
    int16_t zero = 0, steps = 0, repeat = 0;
    std::string name;
    r.Input(zero, name, steps, repeat, p.command);
    EXPECT_EQ(name, "Dgt_BeginDigi");
    int16_t points = 0, notches = 0, texts = 0;
    r.Input(p.tag, points, notches, texts, p.number);
    p.options.resize(5);
    for (int16_t& o : p.options) o = r.InputInteger();
    for (std::vector<float>* line : {&p.grain, &p.mirror})
      for (int k = 0; k < 6; ++k) line->push_back(r.InputSingle());
    for (int k = 0; k < points; ++k) {
      PointRecord q{};
      r.Input(q.x, q.y, q.kind, q.code, q.rule);
      p.points.push_back(q);
    }
    for (int k = 0; k < notches; ++k) {
      NotchRecord n{};
      r.Input(n.x, n.y, n.type, n.index, n.side, n.rule, n.v30, n.v39, n.angle);
      p.notches.push_back(n);
    }
    for (int k = 0; k < texts; ++k) {
      TextRecord t{};
      r.Input(t.value, t.angle, t.x, t.y, t.text, t.rule);
      p.texts.push_back(t);
    }
    std::string ce;
    int16_t a = 0, b = 0, c = 0, d = 0;
    r.Input(ce, a, b, c, d);
    EXPECT_EQ(ce, "CE");
    pieces.push_back(std::move(p));
  }
  return pieces;
}

struct PassResult {
  AamaHeader header;
  std::vector<Piece> pieces;
};

PassResult Read(const std::string& bytes, const AamaOptions& o = {}, const UnitQuestion& ask = {}) {
  std::vector<DxfSource> files{{"T.DXF", bytes}};
  PassResult r;
  ReadAamaHeader(files, o, ask, r.header);
  r.pieces = Groups(ReadAamaPieces(files, o, r.header));
  return r;
}

// One block holding what `body` adds, inserted at the origin.
std::string OneBlock(const std::function<void(DxfText&)>& body) {
  DxfText d;
  d.Section("BLOCKS").Block("P");
  body(d);
  d.EndBlk().EndSec().Section("ENTITIES").Insert("P", 0, 0).EndSec();
  return d.Bytes();
}

std::vector<std::pair<float, float>> Xy(const std::vector<PointRecord>& pts) {
  std::vector<std::pair<float, float>> r;
  for (const PointRecord& p : pts) r.emplace_back(p.x, p.y);
  return r;
}
std::vector<int16_t> Kinds(const std::vector<PointRecord>& pts) {
  std::vector<int16_t> r;
  for (const PointRecord& p : pts) r.push_back(p.kind);
  return r;
}
using XyList = std::vector<std::pair<float, float>>;

// ---- Header pass -------------------------------------------------------------------

TEST(AamaHeader, SizesSampleSizeUnitsAndPlacements) {
  DxfText d;
  d.Section("HEADER").Pair(9, "$EXTMIN").Num(10, 10).Num(20, 10).EndSec();
  d.Section("BLOCKS").Block("P").Text("1", "SIZE: 10", 0, 0, 1).Text("1", "Size: 10", 0, 0, 1);
  d.Text("1", "SAMPLE SIZE: 12", 0, 0, 1).Text("1", "PIECE SIZE: 99", 0, 0, 1).Text("1", "SIZE: 12", 0, 0, 1);
  d.Text("1", "STYLE: \"Shirt\"", 0, 0, 1).Text("1", "SIZE: A,B", 0, 0, 1).EndBlk().EndSec();
  d.Section("ENTITIES").Insert("P", 100, 50, 30).Text("1", "SAMPLE SIZE: 10", 0, 0, 1).EndSec();
  const PassResult r = Read(d.Bytes());
  const AamaHeader& h = r.header;
  EXPECT_EQ(h.sizes, (std::vector<std::string>{"10", "12", "A B"})) << "SAMPLE SIZE and PIECE SIZE name no size";
  EXPECT_EQ(h.piecesPerSize, (std::vector<int16_t>{2, 1, 1}));
  EXPECT_EQ(h.currentSize, 1);
  EXPECT_EQ(h.baseSize, 1);
  EXPECT_EQ(h.style, "Shirt");
  EXPECT_EQ(h.blockCount, 1);
  ASSERT_EQ(h.inserts.size(), 1u);
  EXPECT_EQ(h.inserts[0].block, "P");
  EXPECT_FLOAT_EQ(h.inserts[0].x, 100);
  EXPECT_FLOAT_EQ(h.inserts[0].angle, 30);
  EXPECT_FLOAT_EQ(h.extMinX, 10);
  EXPECT_EQ(h.firstTextKind, 5);

  // No SIZE text: one size "Null", current and base.
  const PassResult none = Read(OneBlock([](DxfText&) {}));
  EXPECT_EQ(none.header.sizes, std::vector<std::string>{"Null"});
  EXPECT_EQ(none.header.currentSize, 1);
  // AutoCAD's unset extents are no placement.
  DxfText unset;
  unset.Section("HEADER").Pair(9, "$EXTMIN").Pair(10, "1e+20").Pair(20, "1e+20").EndSec();
  EXPECT_FLOAT_EQ(Read(unset.Bytes()).header.extMinX, 0);
}

TEST(AamaHeader, TheFirstUnitTextDecidesAndAsksOnce) {
  const struct {
    const char* unit;
    bool exchange, yes;
    float scale;
    const char* name;
  } kCases[] = {
      {"UNITS: METRIC", true, true, 2.54f, "in"},  {"UNITS: METRIC", true, false, 1, "cm"},
      {"UNITS: METRIC", false, true, 1, "cm"},     {"UNITS: ENGLISH", true, true, 1 / 2.54f, "cm"},
      {"UNITS: ENGLISH", false, false, 1, "in"},
  };
  for (const auto& c : kCases) {
    DxfText d;
    d.Section("ENTITIES").Insert("P", 2.54, 5.08).Text("1", c.unit, 0, 0, 1).Text("1", c.unit, 0, 0, 1).EndSec();
    int asked = 0;
    AamaOptions o;
    o.exchangeUnit = c.exchange;
    const PassResult r = Read(d.Bytes(), o, [&](bool) { return ++asked, c.yes; });
    EXPECT_EQ(asked, c.exchange ? 1 : 0) << c.unit;
    EXPECT_FLOAT_EQ(r.header.scale, c.scale) << c.unit;
    EXPECT_EQ(r.header.unitName, c.name) << c.unit;
    EXPECT_FLOAT_EQ(r.header.inserts[0].x, 2.54f / c.scale) << "placements follow the one scale";
  }
}

TEST(AamaHeader, LimitsOfSizesAndNumbersFail) {
  std::string many;
  for (int s = 1; s <= 225; ++s) many += "SIZE: " + std::to_string(s) + "\r\n";
  EXPECT_EQ(Read(many).header.sizes.size(), 225u);
  try {
    Read(many + "SIZE: 226\r\n");
    ADD_FAILURE() << "a 226th size is refused";
  } catch (const ImportFailure& e) {
    EXPECT_EQ(e.line, 226);
  }
  EXPECT_THROW(Read(DxfText().Section("ENTITIES").Pair(0, "INSERT").Pair(10, "x").Bytes()), ImportFailure);
  // A run past 500 files is refused as a whole, naming the first file past them.
  std::vector<DxfSource> run;
  for (int k = 1; k <= kMaxFiles + 1; ++k) run.push_back({"F" + std::to_string(k) + ".DXF", ""});
  try {
    AamaHeader h;
    ReadAamaHeader(run, {}, {}, h);
    ADD_FAILURE() << "a run of 501 files is refused";
  } catch (const ImportFailure& e) {
    EXPECT_EQ(e.file, "F501.DXF");
    EXPECT_EQ(e.line, 0) << "no line of the file is at fault";
  }
}

TEST(AamaRuleHeader, TheSizeListIsReadAcrossLines) {
  AamaHeader h;
  h.sizes = {"M"};
  h.piecesPerSize = {1};
  h.currentSize = h.baseSize = 1;
  ReadRuleHeader("AUTHOR: X\r\nNUMBER OF SIZES: 4\r\nSIZE LIST: s, m\r\n l\r\nxl\r\nSIZE LIST: no\r\n", h);
  EXPECT_EQ(h.sizes, (std::vector<std::string>{"S", "M", "L", "XL"}));
  EXPECT_EQ(h.currentSize, 2) << "the size named before";
  for (const char* bad : {"NUMBER OF SIZES: x\r\n", "NUMBER OF SIZES: 226\r\n", "SIZE LIST: A\r\n",
                          "NUMBER OF SIZES: 3\r\nSIZE LIST: A, B\r\n", "NUMBER OF SIZES: 2\r\n"}) {
    AamaHeader k = h;
    EXPECT_THROW(ReadRuleHeader(bad, k), std::runtime_error) << bad;
    EXPECT_EQ(k.sizes, h.sizes) << bad;
  }
  EXPECT_TRUE(IsBareFileName("Shirt-01"));
  for (const char* bad : {"", "..\\x", "a/b", "C:x", "a\\b", "a\tb"}) EXPECT_FALSE(IsBareFileName(bad)) << bad;
}

// ---- Entity pass: lines and joins -------------------------------------------------

TEST(AamaEntities, GroupCodesAreDigitsAloneAndValuesAreRepaired) {
  const std::string body = "0\r\nSECTION\r\n2\r\nBLOCKS\r\n0\r\nBLOCK\r\n8\r\n1\r\n2\r\nP\r\n"
                           "-1\r\n8 A\r\n0\r\nPOLYLINE\r\n8\r\n1\r\n70\r\n1\r\n"
                           "0\r\nVERTEX\r\n8\r\n1\r\n10\r\n..5\r\n20\r\n0\r\n"
                           "0\r\nVERTEX\r\n8\r\n1\r\n10\r\n3..25\r\n20\r\n0\r\n"
                           "0\r\nVERTEX\r\n8\r\n1\r\n10\r\n3\r\n20\r\n4\r\n0\r\nSEQEND\r\n8\r\n1\r\n"
                           "0\r\nENDBLK\r\n0\r\nENDSEC\r\n";
  const PassResult r = Read(body);
  ASSERT_EQ(r.pieces.size(), 1u);
  EXPECT_EQ(Xy(r.pieces[0].Code(2)), (XyList{{0.5f, 0}, {3.25f, 0}, {3, 4}, {0.5f, 0}}));
  EXPECT_EQ(Kinds(r.pieces[0].Code(2)), (std::vector<int16_t>{0, 2, 2, 2}));
}

TEST(AamaEntities, BoundaryStrokesJoinHeadToTailTailToTailAndWithinATenth) {
  const struct {
    const char* what;
    std::vector<std::array<double, 4>> lines;
    XyList boundary;
    std::vector<float> grain;
  } kCases[] = {
      {"head to tail", {{5, 0, 0, 0}, {0, 0, 0, 5}, {0, 5, 5, 5}}, {{5, 0}, {0, 0}, {0, 5}, {5, 5}, {5, 0}}, {}},
      {"tail to tail", {{5, 0, 0, 0}, {0, 5, 0, 0}, {0, 5, 5, 5}}, {{5, 0}, {0, 0}, {0, 5}, {5, 5}, {5, 0}}, {}},
      {"0.05 apart", {{5, 0, 0, 0}, {0.05, 0, 0, 5}, {0, 5, 5, 5}},
       {{5, 0}, {0.05f, 0}, {0, 5}, {5, 5}, {5, 0}}, {}},
      // 0.1 apart the strokes stay apart; the first, of two points, is the grain line.
      {"0.1 apart", {{5, 0, 0, 0}, {0.1, 0, 0, 5}, {0, 5, 5, 5}},
       {{0.1f, 0}, {0, 5}, {5, 5}, {0.1f, 0}}, {5, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : kCases) {
    const PassResult r = Read(OneBlock([&](DxfText& d) {
      for (const auto& l : c.lines) d.Line("1", l[0], l[1], l[2], l[3]);
    }));
    ASSERT_EQ(r.pieces.size(), 1u) << c.what;
    EXPECT_EQ(Xy(r.pieces[0].Code(2)), c.boundary) << c.what;
    if (!c.grain.empty()) {
      EXPECT_EQ(r.pieces[0].grain, c.grain) << c.what;
    }
    const std::vector<int16_t> kinds = Kinds(r.pieces[0].Code(2));
    EXPECT_EQ(kinds.front(), 0) << c.what << ": the outline starts once";
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), int16_t{0}), 1) << c.what;
  }
}

TEST(AamaEntities, SewStrokesJoinOnlyExactlyAndWithSewIntoPiece) {
  AamaOptions o;
  o.sewIntoPiece = true;
  const PassResult r = Read(OneBlock([](DxfText& d) {
                       d.Poly("1", {{0, 0}, {9, 0}, {9, 9}, {0, 9}}, true);
                       d.Line("14", 1, 1, 5, 1).Line("14", 5.05, 1, 5, 5).Line("14", 5, 5, 1, 5);
                     }),
                     o);
  ASSERT_EQ(r.pieces.size(), 1u);
  // The first sew stroke did not join (0.05 apart) and became the grain line.
  EXPECT_EQ(r.pieces[0].grain, (std::vector<float>{1, 1, 0, 5, 1, 0}));
  EXPECT_EQ(Xy(r.pieces[0].Code(2)), (XyList{{5.05f, 1}, {5, 5}, {1, 5}, {5.05f, 1}})) << "the sew line is the piece";
  // Sew polylines drawn tail to tail join as one line, the second turned.
  const PassResult poly = Read(OneBlock([](DxfText& d) {
                          d.Poly("1", {{0, 0}, {9, 0}, {9, 9}, {0, 9}}, true);
                          d.Poly("14", {{1, 1}, {5, 1}, {5, 5}}, false).Poly("14", {{1, 5}, {5, 5}}, false);
                        }),
                        o);
  EXPECT_EQ(Xy(poly.pieces[0].Code(2)), (XyList{{1, 1}, {5, 1}, {5, 5}, {1, 5}, {1, 1}}));
  // A lone sew stroke is no piece: the boundary stays the piece.
  const PassResult lone = Read(OneBlock([](DxfText& d) {
                          d.Poly("1", {{0, 0}, {9, 0}, {9, 9}, {0, 9}}, true);
                          d.Line("14", 1, 1, 5, 1);
                        }),
                        o);
  EXPECT_EQ(Xy(lone.pieces[0].Code(2)), (XyList{{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0}}));
  EXPECT_EQ(Xy(lone.pieces[0].Code(1)), (XyList{{1, 1}, {5, 1}}));
  EXPECT_EQ(lone.pieces[0].options[3], 0) << "the sew line not applied";
}

TEST(AamaEntities, ClosingAndTheBoundaryEnd) {
  const struct {
    double lastX;
    size_t points;
  } kCases[] = {{0.005, 4}, {0.01, 5}};
  for (const auto& c : kCases) {
    const PassResult r = Read(OneBlock([&](DxfText& d) { d.Poly("1", {{0, 0}, {5, 0}, {5, 5}, {c.lastX, 0}}, false); }));
    EXPECT_EQ(r.pieces[0].Code(2).size(), c.points) << c.lastX;
  }
}

TEST(AamaEntities, ValidationCurvesAddTheMissingPointsAndStartAgainEachBlock) {
  DxfText d;
  d.Section("BLOCKS");
  // A: a long boundary whose curve leaves its insertion position far on.
  std::vector<std::pair<double, double>> lng;
  for (int k = 0; k <= 20; ++k) lng.emplace_back(k, 0);
  lng.emplace_back(20, 10);
  d.Block("A").Poly("1", lng, true).Poly("84", {{19, 0}, {19.5, 0.5}, {20, 0}}, false).EndBlk();
  // B: a short one whose curve matches nothing before its lone point.
  d.Block("B").Poly("1", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
  d.Poly("84", {{5, 12}}, false).Poly("84", {{10, 0}, {10, 5}, {10, 10}}, false).EndBlk();
  d.EndSec();
  const PassResult r = Read(d.Bytes());
  ASSERT_EQ(r.pieces.size(), 2u);
  const std::vector<PointRecord> a = r.pieces[0].Code(2);
  EXPECT_EQ(a[20].x, 19.5f) << "added after the point it follows";
  EXPECT_EQ(a[20].kind, 1) << "a curve point";
  const XyList b = Xy(r.pieces[1].Code(2));
  ASSERT_EQ(b.size(), 7u) << ::testing::PrintToString(b);
  const XyList side{{10, 0}, {10, 5}, {10, 10}};
  EXPECT_NE(std::search(b.begin(), b.end(), side.begin(), side.end()), b.end());
  EXPECT_NE(std::find(b.begin(), b.end(), std::pair<float, float>{5, 12}), b.end()) << "kept within the boundary";
}

// ---- Notches, rule texts, turn points, texts -----------------------------------------

TEST(AamaEntities, NotchesOnTheOutlineAndRuleTexts) {
  const auto square = [](DxfText& d) { d.Poly("1", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true); };
  for (bool onPiece : {false, true}) {
    AamaOptions o;
    o.notchOnPiece = onPiece;
    const PassResult r = Read(OneBlock([&](DxfText& d) {
                         square(d);
                         d.Point("4", 10, 0, 0.5).Point("4", 3, 3);
                         d.Text("1", "#12,2", 10, 10, 1).Text("1", "#0", 0, 10, 1);
                         d.Point("2", 10, 10).Text("4", "#7", 4, 4, 1);
                       }),
                       o);
    const Piece& p = r.pieces[0];
    const std::vector<PointRecord> b = p.Code(2);
    EXPECT_EQ(b[2].rule, -12);
    EXPECT_EQ(b[3].rule, kRuleZero);
    EXPECT_EQ(b[2].kind, 2) << "a layer-2 point turns a plain point";
    if (!onPiece) {
      ASSERT_EQ(p.notches.size(), 3u);
      EXPECT_EQ(p.notches[0].type, 2);
      EXPECT_EQ(p.notches[0].index, 2);
      EXPECT_EQ(p.notches[0].side, 2) << "the boundary as piece line";
      EXPECT_EQ(p.notches[1].type, 6);
      EXPECT_EQ(p.notches[2].rule, 7) << "a rule text on layer 4 adds a notch";
    } else {
      EXPECT_EQ(p.notches.size(), 2u);
      EXPECT_EQ(b[1].kind, 13) << "the notch is a mark of its point";
    }
  }
  EXPECT_THROW(Read(OneBlock([&](DxfText& d) { square(d), d.Text("1", "#x", 1, 1, 1); })), ImportFailure);
}

TEST(AamaEntities, PieceTextsSizesAndHeaderTexts) {
  const PassResult r = Read(OneBlock([](DxfText& d) {
    d.Poly("1", {{0, 0}, {10, 0}, {10, 10}}, true);
    d.Text("1", "SIZE: M", 1, 1, 0.5).Text("1", "STYLE: SHIRT", 1, 2, 0.5).Text("1", "Front", 2, 2, -2.5, 30);
    d.Text("5", "Elsewhere", 2, 2, 1);
  }));
  const Piece& p = r.pieces[0];
  EXPECT_EQ(p.tag, "AAMA:M");
  ASSERT_EQ(p.texts.size(), 2u);
  EXPECT_EQ(p.texts[0].text, "SIZE: M");
  EXPECT_EQ(p.texts[1].text, "Front");
  EXPECT_FLOAT_EQ(p.texts[1].value, 2.5f);
  EXPECT_FLOAT_EQ(p.texts[1].angle, 0);
  const PassResult unnamed = Read(OneBlock([](DxfText& d) { d.Poly("1", {{0, 0}, {10, 0}, {10, 10}}, true); }));
  EXPECT_EQ(unnamed.pieces[0].tag, "AAMA:");
}

TEST(AamaEntities, FilesWithoutBlocksSplitAtTheirFirstKeyedText) {
  DxfText d;
  d.Section("ENTITIES");
  for (int k = 0; k < 3; ++k) {
    d.Text("1", "PIECE: P" + std::to_string(k), 1, 2, 1);
    d.Poly("1", {{0, 0}, {10.0 + k, 0}, {10, 10}}, true);
  }
  d.EndSec();
  const PassResult r = Read(d.Bytes());
  ASSERT_EQ(r.pieces.size(), 3u);
  EXPECT_FLOAT_EQ(r.pieces[2].points[1].x, 12);
  EXPECT_EQ(r.pieces[1].command, 2);
  ASSERT_EQ(r.pieces[1].texts.size(), 1u);
  EXPECT_EQ(r.pieces[1].texts[0].text, "PIECE: P1") << "the text that opens a piece is its label";
  EXPECT_FLOAT_EQ(r.pieces[1].texts[0].x, 1) << "where it stands";
  // Without keyed texts every closed polyline after the first starts a piece.
  DxfText plain;
  plain.Section("ENTITIES");
  for (int k = 0; k < 3; ++k) plain.Poly("1", {{0, 0}, {5, 0}, {5, 5}}, true);
  plain.EndSec();
  EXPECT_EQ(Read(plain.Bytes()).pieces.size(), 3u);
}

TEST(AamaEntities, ABlockWithoutAPieceLeavesNoCommandRecord) {
  DxfText d;
  d.Section("BLOCKS").Block("$MODEL_SPACE").EndBlk().Block("P").Poly("1", {{0, 0}, {5, 0}, {5, 5}}, true).EndBlk();
  d.Block("Q").Poly("1", {{0, 0}, {6, 0}, {6, 6}}, true).EndBlk().EndSec();
  const PassResult r = Read(d.Bytes());
  ASSERT_EQ(r.pieces.size(), 2u);
  EXPECT_EQ(r.pieces[0].command, 1);
  EXPECT_EQ(r.pieces[1].command, 2);
  EXPECT_EQ(r.pieces[1].number, 2);
}

TEST(AamaEntities, RuleNumbersAreTakenUpToTheLargestAndRefusedPastIt) {
  const struct {
    const char* text;
    int32_t rule;         // the rule the corner takes; 0: the file is refused
    const char* refusal;  // what the refusal says
  } kCases[] = {
      {"#2147483647", 2147483647, ""},
      {"#-2147483647", -2147483647, ""},
      {"#1000000000,2", -1000000000, ""},
      {"#2147483648", 0, "out of range"},
      {"#12345678901", 0, "no whole number"},
  };
  for (const auto& c : kCases) {
    const std::string bytes = OneBlock([&](DxfText& d) {
      d.Poly("1", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
      d.Text("1", c.text, 10, 10, 1);
    });
    if (c.rule != 0) {
      const PassResult r = Read(bytes);
      EXPECT_EQ(r.pieces[0].Code(2)[2].rule, c.rule) << c.text;
      continue;
    }
    try {
      Read(bytes);
      ADD_FAILURE() << c.text << " is refused";
    } catch (const ImportFailure& e) {
      EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << c.text << ": " << e.what();
    }
  }
}

// A notch drawn as a vertex of a layer-4 polyline points where its vertex says.
TEST(AamaEntities, ANotchVertexKeepsItsDirection) {
  const PassResult r = Read(OneBlock([](DxfText& d) {
    d.Poly("1", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    d.Pair(0, "POLYLINE").Pair(8, "4").Pair(66, "1").Num(70, 0);
    d.Pair(0, "VERTEX").Pair(8, "4").Num(10, 10).Num(20, 0).Num(50, 45);
    d.Pair(0, "VERTEX").Pair(8, "4").Num(10, 3).Num(20, 3).Num(50, 120);
    d.Pair(0, "SEQEND").Pair(8, "4");
  }));
  const Piece& p = r.pieces[0];
  ASSERT_EQ(p.notches.size(), 2u);
  EXPECT_FLOAT_EQ(p.notches[0].angle, 45);
  EXPECT_FLOAT_EQ(p.notches[1].angle, 120);
}

TEST(AamaEntities, MirrorAndGrainLinesDrawnAsPolylinesKeepBothEnds) {
  const PassResult r = Read(OneBlock([](DxfText& d) {
    d.Poly("1", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    d.Poly("6", {{2, 0}, {2, 10}}, false);
    d.Poly("7", {{5, 1}, {5, 9}}, false);
  }));
  const Piece& p = r.pieces[0];
  // The mirror line is kept end first, the grain line start first.
  EXPECT_EQ(p.mirror, (std::vector<float>{2, 10, 0, 2, 0, 0}));
  EXPECT_EQ(p.grain, (std::vector<float>{5, 1, 0, 5, 9, 0}));
}

// A block without a boundary takes the first run of three points or more of
// its internal lines as its outline, closed, and keeps the rest as internal
// lines.
TEST(AamaEntities, APieceWithoutABoundaryTakesItsFirstLongRunAsItsOutline) {
  const PassResult r = Read(OneBlock([](DxfText& d) {
    d.Poly("8", {{0, 0}, {1, 0}}, false);
    d.Poly("8", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false);
    d.Poly("8", {{2, 2}, {4, 2}, {4, 4}}, false);
  }));
  ASSERT_EQ(r.pieces.size(), 1u);
  EXPECT_EQ(Xy(r.pieces[0].Code(2)), (XyList{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));
  EXPECT_EQ(Xy(r.pieces[0].Code(5)), (XyList{{2, 2}, {4, 2}, {4, 4}}));
}

// A rule text on the notch layer grades the notch standing where it stands,
// whichever notch of the piece that is, or adds a notch of its own.
TEST(AamaEntities, ARuleTextOnTheNotchLayerFindsEveryNotchOfThePiece) {
  const PassResult r = Read(OneBlock([](DxfText& d) {
    d.Poly("1", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    d.Point("4", 3, 3);
    d.Text("4", "#7", 5, 5, 1);
    d.Text("4", "#8", 3, 3, 1);
  }));
  const Piece& p = r.pieces[0];
  ASSERT_EQ(p.notches.size(), 2u);
  EXPECT_EQ(std::make_pair(p.notches[0].x, p.notches[0].rule), std::make_pair(3.0f, 8));
  EXPECT_EQ(std::make_pair(p.notches[1].x, p.notches[1].rule), std::make_pair(5.0f, 7));
}

// A notch drawn as a short stroke stands where the stroke meets the outline
// and points along it; a stroke that meets it at neither end or at both
// stands at its start.
TEST(AamaEntities, ANotchStrokeStandsWhereItMeetsTheOutline) {
  const struct {
    const char* what;
    std::array<double, 4> stroke;
    float x, y, angle;
  } kCases[] = {
      {"begins on the outline", {10, 0, 9, 0}, 10, 0, 180},
      {"ends on the outline", {9, 0, 10, 0}, 10, 0, 180},
      {"meets it nowhere", {3, 3, 3, 4}, 3, 3, 90},
      {"runs from corner to corner", {0, 0, 10, 0}, 0, 0, 0},
  };
  for (const auto& c : kCases) {
    const PassResult r = Read(OneBlock([&](DxfText& d) {
      d.Poly("1", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
      d.Line("4", c.stroke[0], c.stroke[1], c.stroke[2], c.stroke[3]);
    }));
    ASSERT_EQ(r.pieces[0].notches.size(), 1u) << c.what;
    const NotchRecord& n = r.pieces[0].notches[0];
    EXPECT_EQ(std::make_pair(n.x, n.y), std::make_pair(c.x, c.y)) << c.what;
    EXPECT_NEAR(n.angle, c.angle, 1e-3) << c.what;
  }
}

// ---- The piece writer ------------------------------------------------------------------

TEST(AamaWriter, OptionsPlacementAndReduction) {
  const auto piece = [](DxfText& d) {
    std::vector<std::pair<double, double>> pts;
    for (int k = 0; k <= 20; ++k) pts.emplace_back(k, 0);
    pts.emplace_back(20, 10);
    d.Poly("1", pts, false, 8);
  };
  AamaOptions o;
  o.importKind = 2;  // vertex flags are read in "Digi."
  o.reduceVertex = true;
  o.sameVertex = true;
  const PassResult r = Read(OneBlock(piece), o);
  const Piece& p = r.pieces[0];
  EXPECT_EQ(p.options, (std::vector<int16_t>{1, 1, 0, 4, 16}));
  std::string kept;
  for (const PointRecord& q : p.Code(2)) kept += q.kind == -1 ? '-' : 'o';
  EXPECT_EQ(kept, "o-------o-------o---ooo") << "at most seven curve points in a row are dropped";

  AamaOptions alt;
  alt.altVertex = true;
  const PassResult a = Read(OneBlock([](DxfText& d) {
                       d.Poly("1", {{0, 0}, {10, 0}, {10, 10}}, true);
                       d.Point("3", 10, 0);
                     }),
                     alt);
  EXPECT_EQ(a.pieces[0].options[3], 2);

  // A block at (100, 50) with base (0, 0) and EXTMIN (10, 10) moves by (90, 40).
  for (bool fixed : {false, true}) {
    DxfText d;
    d.Section("HEADER").Pair(9, "$EXTMIN").Num(10, 10).Num(20, 10).EndSec();
    d.Section("BLOCKS").Block("P").Poly("1", {{0, 0}, {10, 0}, {10, 10}}, true).EndBlk().EndSec();
    d.Section("ENTITIES").Insert("P", 100, 50).EndSec();
    AamaOptions f;
    f.fixPosition = fixed;
    const PassResult m = Read(d.Bytes(), f);
    EXPECT_FLOAT_EQ(m.pieces[0].points[1].x, fixed ? 10 : 100) << fixed;
    EXPECT_FLOAT_EQ(m.pieces[0].points[1].y, fixed ? 0 : 40) << fixed;
  }
}

TEST(AamaWriter, ALineOfMoreThanTheBufferFails) {
  std::vector<std::pair<double, double>> pts;
  for (int k = 0; k <= kMaxLinePoints; ++k) pts.emplace_back(k, k % 2);
  EXPECT_THROW(Read(OneBlock([&](DxfText& d) { d.Poly("1", pts, false); })), ImportFailure);
}

}  // namespace
}  // namespace tamsu::dxf
