// The AAMA piece reader on small hand-written files: layers, entities,
// attribute texts, the joining of outline polylines, the fold unfold, the
// block-less layout and its limits.
#include "marker/exchange/aama_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dxf_builder.h"
#include "geometry/tools_implementation.h"

namespace {

namespace ex = marker::exchange;
using exchange_test::Dxf;

ex::ImportedGarment Read(const std::string& text, float unit = 10) {
  vorlix::ToolsImplementation tools;
  dxf::DxfPairReader r = dxf::DxfPairReader::FromBytes(text);
  return ex::ReadAamaGarment(r, tools, unit, 3);
}

Dxf Blocks() {
  Dxf d;
  d.Section("BLOCKS");
  return d;
}
std::string Close(Dxf d) { return d.EndSec().Eof().text; }

std::vector<int16_t> Marks(const std::vector<ex::ImportPoint>& pts) {
  std::vector<int16_t> m;
  for (const ex::ImportPoint& pt : pts) m.push_back(pt.Mark);
  return m;
}

TEST(AamaReader, AttributeTextsSetCodesKindsAndLabels) {
  struct Case {
    const char* what;
    std::vector<std::string> texts;  // in one block
    std::string code, name, category;
    int16_t quantity;
  } cases[] = {
      {"piece name also sets the category through its FABRIC", {"PIECE NAME: FABRIC FRONT"}, "Null", "FABRIC FRONT",
       "FABRIC FRONT", 0},
      {"style name sets no label", {"STYLE NAME: X"}, "Null", "", "", 0},
      {"quantity", {"QUANTITY: 2"}, "Null", "", "", 2},
      {"quantity m,k counts m + k", {"Quantity: 2,1"}, "Null", "", "", 3},
      {"sample size", {"SAMPLE SIZE: M"}, "M", "", "", 0},
      {"a later size names another", {"SAMPLE SIZE: M", "Size: L"}, "L", "", "", 0},
      {"material is the category", {"Material: cotton"}, "Null", "", "cotton", 0},
      // (the text base first reduces the "..")
      {"a size with a folder climb is a safe name", {"Size: ..\\x"}, "._x", "", "", 0},
      {"an empty size is Null", {"Size:  "}, "Null", "", "", 0},
  };
  for (const Case& c : cases) {
    Dxf d = Blocks();
    d.Block("A").Polyline("1", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, 1);
    for (const std::string& t : c.texts) d.Text("1", 1, 2, 0.5, t);
    d.EndBlk();
    const ex::ImportedGarment g = Read(Close(d));
    ASSERT_EQ(g.Codes.size(), 1u) << c.what;
    EXPECT_EQ(g.Codes[0].Name, c.code) << c.what;
    EXPECT_EQ(g.Codes[0].KindQuantities[0], c.quantity) << c.what;
    ASSERT_EQ(g.Pieces.size(), 1u) << c.what;
    EXPECT_EQ(g.Pieces[0].Name.Text, c.name) << c.what;
    EXPECT_EQ(g.Pieces[0].Category.Text, c.category) << c.what;
    if (std::string(c.what) == "style name sets no label") {
      EXPECT_EQ(g.Codes[0].StyleName, "X");
    }
  }
}

// The marker reading's labels: each of the three takes its own texts,
// never another's; "PIECE" alone names the piece.
TEST(AamaReader, TheMarkerReadingGivesEachLabelItsOwnTexts) {
  struct Case {
    const char* text;
    std::string name, category, annotation;
    int16_t quantity;
  } cases[] = {
      {"PIECE: FRONT", "FRONT", "", "", 0},
      {"NAME: FRONT", "FRONT", "", "", 0},
      {"QUANTITY PER PIECE: 2", "2", "", "", 2},
      {"QUANTITY: 2,1", "", "", "", 3},
      {"QUANTITY: 2,0", "", "", "", 2},
      {"CATEGORY: SHELL", "", "SHELL", "", 0},
      {"MATERIAL: DENIM", "", "DENIM", "", 0},
      {"FABRIC: LINING", "", "LINING", "", 0},
      {"ANNOTATION: CUT 2", "", "", "CUT 2", 0},
      {"ORIENTATION: UP", "", "", "UP", 0},
  };
  for (const Case& c : cases) {
    Dxf d = Blocks();
    d.Block("A").Polyline("1", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, 1);
    d.Text("1", 1, 2, 0.5, c.text);
    d.EndBlk();
    vorlix::ToolsImplementation tools;
    dxf::DxfPairReader r = dxf::DxfPairReader::FromBytes(Close(d));
    const ex::ImportedGarment g = ex::ReadAamaGarment(r, tools, 10, 3, ex::AamaReadOptions{true, 1, false});
    ASSERT_EQ(g.Pieces.size(), 1u) << c.text;
    EXPECT_EQ(g.Pieces[0].Name.Text, c.name) << c.text;
    EXPECT_EQ(g.Pieces[0].Category.Text, c.category) << c.text;
    EXPECT_EQ(g.Pieces[0].Annotation.Text, c.annotation) << c.text;
    for (const ex::ImportedLabel* l : {&g.Pieces[0].Name, &g.Pieces[0].Category, &g.Pieces[0].Annotation})
      if (!l->Text.empty()) {
        EXPECT_EQ(l->Angle, 0) << c.text << ": a text without an angle stands level";
      }
    ASSERT_EQ(g.Codes.size(), 1u) << c.text;
    EXPECT_EQ(g.Codes[0].KindQuantities[0], c.quantity) << c.text;
  }
}

TEST(AamaReader, BlocksOfOneSizeShareTheirCode) {
  Dxf d = Blocks();
  d.Square("A", 10, "M").Square("B", 20, "M").Square("C", 5, "");
  const ex::ImportedGarment g = Read(Close(d));
  ASSERT_EQ(g.Codes.size(), 2u);
  EXPECT_EQ(g.Codes[0].Name, "M");
  EXPECT_EQ(g.Codes[0].KindNames.size(), 2u);
  EXPECT_EQ(g.Codes[1].Name, "Null");
  EXPECT_EQ(g.Pieces[1].Kind, 2);
  EXPECT_FLOAT_EQ(g.Pieces[1].XMax, 10);
  EXPECT_FLOAT_EQ(g.Pieces[1].CentreX, 10);
}

TEST(AamaReader, NotchesAndDrillHolesByTheirGroups) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> groups;  // after the POINT's layer 4 and its place (10, 0)
    std::vector<ex::ImportPoint> notch;               // file coordinates
  } cases[] = {
      {"no depth adds nothing, also with z 0 last", {{38, "0"}, {39, "2"}, {30, "0"}}, {}},
      {"depth, no width: base and tip", {{38, "3"}, {50, "90"}}, {{10, 0, 20}, {10, 3, 26}}},
      {"angle 0 is 360, the same way", {{38, "3"}, {50, "0"}}, {{10, 0, 20}, {13, 0, 26}}},
      {"depth and width: three points", {{38, "3"}, {39, "2"}, {50, "90"}}, {{11, 0, 20}, {10, 3, 26}, {9, 0, 26}}},
  };
  for (const Case& c : cases) {
    Dxf d = Blocks();
    d.Block("A").Polyline("1", {{0, 0}, {20, 0}, {20, 20}, {0, 0}}, 1);
    d.P(0, "POINT").P(8, "4").P(10, "10").P(20, "0");
    for (const auto& [code, v] : c.groups) d.P(code, v);
    d.EndBlk();
    const ex::ImportedGarment g = Read(Close(d));
    const ex::ImportedPiece& pc = g.Pieces.at(0);
    ASSERT_EQ(pc.Inner.size(), c.notch.size()) << c.what;
    for (size_t i = 0; i < c.notch.size(); ++i) {
      EXPECT_NEAR(pc.Inner[i].X + pc.CentreX, c.notch[i].X, 1e-4) << c.what;
      EXPECT_NEAR(pc.Inner[i].Y + pc.CentreY, c.notch[i].Y, 1e-4) << c.what;
      EXPECT_EQ(pc.Inner[i].Mark, c.notch[i].Mark) << c.what;
    }
  }
  Dxf d = Blocks();
  d.Block("A").Polyline("1", {{0, 0}, {20, 0}, {20, 20}, {0, 0}}, 1).Point("13", 5, 5).EndBlk();
  const ex::ImportedPiece pc = Read(Close(d), 25.4f).Pieces.at(0);
  ASSERT_EQ(pc.Inner.size(), 2u);
  EXPECT_EQ(Marks(pc.Inner), (std::vector<int16_t>{20, 28}));
  EXPECT_NEAR(pc.Inner[1].X - pc.Inner[0].X, 2.5 / 25.4, 1e-5);  // 2.5 mm to the right
}

TEST(AamaReader, OutlinePolylinesThatMeetBecomeOneOutline) {
  using Pts = std::vector<std::pair<double, double>>;
  const Pts a{{0, 0}, {10, 0}, {10, 10}}, b{{10, 10}, {0, 10}, {0, 0}};
  auto rev = [](Pts p) { return Pts(p.rbegin(), p.rend()); };
  struct Case {
    const char* what;
    Pts first, second;
  } cases[] = {
      {"end to start", a, b},
      {"start to start", rev(a), b},
      {"end to end", a, rev(b)},
      {"start of the first to end of the second", rev(a), rev(b)},
  };
  for (const Case& c : cases) {
    Dxf d = Blocks();
    d.Block("A").Polyline("1", c.first).Polyline("1", c.second).EndBlk();
    const ex::ImportedPiece pc = Read(Close(d)).Pieces.at(0);
    // Four corners and the closing point, no repeated junction.
    ASSERT_EQ(pc.Outline.size(), 5u) << c.what;
    for (size_t i = 1; i < pc.Outline.size(); ++i)
      EXPECT_FALSE(pc.Outline[i].X == pc.Outline[i - 1].X && pc.Outline[i].Y == pc.Outline[i - 1].Y) << c.what;
  }
  // A first outline polyline of two points that meets nothing is the grain line.
  Dxf d = Blocks();
  d.Block("A").Polyline("1", {{5, 1}, {5, 9}}).Polyline("1", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}).EndBlk();
  const ex::ImportedPiece pc = Read(Close(d)).Pieces.at(0);
  EXPECT_EQ(pc.Outline.size(), 5u);
  EXPECT_FLOAT_EQ(pc.GrainAngle, 90);
  EXPECT_FLOAT_EQ(pc.GrainEnd[1] - pc.GrainStart[1], 8);
}

TEST(AamaReader, JoiningKeepsEachMarkWithItsPoint) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> second;
  } cases[] = {
      // The first polyline, reversed to meet the second start to start,
      // carries its curve point (10, 3) with it.
      {"start to start", {{10, 0}, {0, 0}, {0, 10}}},
      // Continuing from the first's end: the junction keeps its line.
      {"end to start", {{10, 10}, {0, 10}, {0, 0}}},
  };
  for (const Case& c : cases) {
    Dxf d = Blocks();
    d.Block("A").Polyline("1", {{10, 0}, {10, 3}, {10, 7}, {10, 10}}).Point("3", 10, 3);
    d.Polyline("1", c.second).EndBlk();
    const ex::ImportedPiece pc = Read(Close(d)).Pieces.at(0);
    int curves = 0;
    for (size_t i = 0; i < pc.Outline.size(); ++i) {
      const ex::ImportPoint& pt = pc.Outline[i];
      const float x = pt.X + pc.CentreX, y = pt.Y + pc.CentreY;
      if (pt.Mark == 5) {
        EXPECT_TRUE(std::fabs(x - 10) < 1e-4 && std::fabs(y - 3) < 1e-4) << c.what << " " << x << "," << y;
      }
      curves += pt.Mark == 5;
      if (i > 0) {
        EXPECT_NE(pt.Mark, 0) << c.what << ": no line into " << x << "," << y;
      }
    }
    EXPECT_EQ(curves, 1) << c.what;
  }
}

TEST(AamaReader, AHalfPieceUnfoldsAboutItsFoldLine) {
  // Half outline of n = 5 points (last = first), fold on x = 0; an open
  // sew line of m = 3 points, a closed one of 4.
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> sew;
    size_t sewAfter;
  } cases[] = {
      {"open sew line: 2m", {{1, 1}, {5, 1}, {5, 5}}, 6},
      {"closed sew line: 2m - 3", {{0, 1}, {5, 1}, {5, 5}, {0, 1}}, 5},
  };
  for (const Case& c : cases) {
    Dxf d = Blocks();
    d.Block("A")
        .Polyline("1", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 1)
        .Line("6", 0, -5, 0, 15)
        .Polyline("14", c.sew)
        .EndBlk();
    const ex::ImportedPiece pc = Read(Close(d)).Pieces.at(0);
    ASSERT_EQ(pc.Outline.size(), 7u) << c.what;
    EXPECT_EQ(pc.Outline.back().Mark, 6);
    EXPECT_FLOAT_EQ(pc.Outline.back().X, pc.Outline.front().X);
    EXPECT_FLOAT_EQ(pc.XMin, -10) << c.what;
    EXPECT_FLOAT_EQ(pc.CentreX, 0) << c.what;
    EXPECT_EQ(pc.Inner.size(), c.sewAfter) << c.what;
  }
}

// A text of the half piece is mirrored with it: its place across the fold,
// its angle 2a - t for a fold line at angle a (here 90 degrees).
TEST(AamaReader, AnUnfoldedTextTurnsAboutTheFoldLine) {
  Dxf d = Blocks();
  d.Block("A")
      .Polyline("1", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 1)
      .Line("6", 0, -5, 0, 15)
      .Text("8", 3, 4, 1.5, "Front")
      .EndBlk();
  const ex::ImportedPiece pc = Read(Close(d)).Pieces.at(0);
  ASSERT_EQ(Marks(pc.Inner), (std::vector<int16_t>{50, 50, 50, 50, 50, 50}));
  EXPECT_FLOAT_EQ(pc.Inner[3].X, -pc.Inner[0].X) << "the place across the fold";
  EXPECT_FLOAT_EQ(pc.Inner[3].Y, pc.Inner[0].Y);
  EXPECT_FLOAT_EQ(pc.Inner[4].X, pc.Inner[1].X) << "the height";
  EXPECT_NEAR(pc.Inner[4].Y, 180 - pc.Inner[1].Y, 1e-3) << "the angle";
  EXPECT_FLOAT_EQ(pc.Inner[5].X, pc.Inner[2].X) << "the text's number";
}

TEST(AamaReader, PlainTextsAndUnits) {
  Dxf d = Blocks();
  d.Block("A").Polyline("1", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, 1);
  d.Text("8", 1, 1, 0, "no height").Text("8", 1, 1, 1, "a SAMPLE text").Text("8", 1, 1, 1, "#comment");
  d.Text("8", 2, 3, 1.5, "Kept \"here\"").EndBlk();
  d.Section("ENTITIES").Text("1", 0, 0, 1, "UNITS: ENGLISH");
  ex::ImportedGarment g = Read(Close(d));
  ASSERT_EQ(g.Texts.size(), 1u);
  EXPECT_EQ(g.Texts[0], "Kept 'here'");
  EXPECT_EQ(Marks(g.Pieces.at(0).Inner), (std::vector<int16_t>{50, 50, 50}));
  EXPECT_FLOAT_EQ(g.Pieces[0].Inner[1].X, 1.5f);
  EXPECT_FLOAT_EQ(g.Pieces[0].Inner[2].X, 1);
  EXPECT_EQ(g.UnitFactor, 25.4f);
  d.Text("1", 0, 0, 1, "UNITS: METRIC");
  EXPECT_EQ(Read(Close(d)).UnitFactor, 10.0f);
}

TEST(AamaReader, TheBlockLessLayoutCutsPiecesAtClosedOutlinesSizesAndTheSectionEnd) {
  Dxf d;
  d.Section("ENTITIES");
  d.Text("1", 0, 0, 1, "Sample Size: S");
  d.Polyline("1", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, 1).Polyline("1", {{1, 1}, {2, 1}, {2, 2}});
  d.Text("1", 0, 0, 1, "Size: M");  // ends the first piece, in S, and names the next one's size
  d.Polyline("1", {{0, 0}, {20, 0}, {20, 20}, {0, 0}}, 1);
  d.Polyline("1", {{0, 0}, {30, 0}, {30, 30}, {0, 0}}, 1);  // ends the second, in M
  const std::string body = d.text;
  const ex::ImportedGarment g = Read(d.EndSec().Eof().text);
  ASSERT_EQ(g.Pieces.size(), 3u);
  EXPECT_EQ(g.Codes.at(g.Pieces[0].Code - 1).Name, "S");
  EXPECT_EQ(g.Codes.at(g.Pieces[1].Code - 1).Name, "M");
  EXPECT_EQ(g.Codes.at(g.Pieces[2].Code - 1).Name, "M");
  EXPECT_EQ(g.Pieces[0].Inner.size(), 3u);  // the second polyline is the sew line
  // Without the EOF after ENDSEC the last piece is never finished.
  EXPECT_EQ(Read(body + "0\r\nENDSEC\r\n").Pieces.size(), 2u);
  // No blocks and no outline to close: no code at all.
  Dxf open;
  open.Section("ENTITIES").Polyline("1", {{0, 0}, {1, 1}});
  EXPECT_TRUE(Read(open.EndSec().Eof().text).Codes.empty());
  // An open outline keeps its own points, the sew line's first not among them.
  Dxf sew;
  sew.Section("ENTITIES").Polyline("1", {{0, 0}, {10, 0}, {10, 10}}).Polyline("1", {{1, 1}, {2, 1}, {2, 2}});
  const ex::ImportedPiece pc = Read(sew.EndSec().Eof().text).Pieces.at(0);
  EXPECT_EQ(pc.Outline.size(), 4u);  // three corners and the closing point
  EXPECT_EQ(pc.Inner.size(), 3u);
}

TEST(AamaReader, GroupLinesAreReadAsTheTextBaseReadsThem) {
  Dxf d = Blocks();
  d.Block("A").P(0, "POLYLINE").P(8, "1").P(70, "1");
  d.P(0, "VERTEX").P(8, "1").P(10, "..5").P(20, "0");
  d.P(-1, "junk").P(0, "VERTEX").P(8, "1").P(10, "1..5").P(20, "0");
  d.text += "8 A\r\n";  // a code line holding a letter is skipped alone
  d.P(0, "VERTEX").P(8, "1").P(10, "1.5").P(20, "3").P(0, "SEQEND").EndBlk();
  const ex::ImportedPiece pc = Read(Close(d)).Pieces.at(0);
  EXPECT_FLOAT_EQ(pc.XMin, -0.5f);
  EXPECT_FLOAT_EQ(pc.CentreX, 1.0f);
}

TEST(AamaReader, WhatTheTablesCannotHoldStopsTheReadAtItsLine) {
  struct Case {
    const char* what;
    std::string file;
    const char* reason;
  };
  Dxf codes = Blocks();
  for (int i = 1; i <= 81; ++i) codes.Square("B" + std::to_string(i), 1, "S" + std::to_string(i));
  Dxf kinds = Blocks();
  for (int i = 1; i <= 401; ++i) kinds.Square("B" + std::to_string(i), 1, "M");
  Dxf number = Blocks();
  number.Block("A").P(0, "VERTEX").P(8, "1").P(10, "1,5");
  Dxf width = Blocks();
  width.Text("1", 0, 0, 1, "WIDTH: x");
  Dxf quantity = Blocks();
  quantity.Block("A").Text("1", 0, 0, 1, "Quantity: two");
  const Case cases[] = {
      {"81 codes", Close(codes), "sizes"},
      {"401 pieces a code", Close(kinds), "pieces in size"},
      {"a bad number", Close(number), "not a number"},
      {"a width that is no number", Close(width), "not a width"},
      {"a quantity that is no number", Close(quantity), "not a quantity"},
  };
  for (const Case& c : cases) {
    try {
      Read(c.file);
      ADD_FAILURE() << c.what;
    } catch (const ex::ImportFault& f) {
      EXPECT_NE(f.reason.find(c.reason), std::string::npos) << c.what << ": " << f.reason;
      EXPECT_GT(f.line, 0) << c.what;
    }
  }
}

TEST(AamaReader, SafeCodeNames) {
  EXPECT_EQ(ex::SafeCodeName("a\\b/c:d*e?f\"g<h>i|j"), "a_b_c_d_e_f_g_h_i_j");
  EXPECT_EQ(ex::SafeCodeName("x..y\x01"), "x_y_");
  EXPECT_EQ(ex::SafeCodeName(""), "Null");
  EXPECT_EQ(ex::SafeCodeName("36.5"), "36.5");
}

// A LINE goes where its layer sends it: in the marker reading a line on the
// curve or turn layer is a sew line or a notch, one on a layer of no meaning
// is part of the outline; the AAMA reading leaves all three out.
TEST(AamaReader, LinesAreTakenByTheirLayer) {
  struct Case {
    bool marker;
    const char* layer;
    std::vector<int16_t> inner;
    size_t outline;
  } cases[] = {
      {true, "3", {10, 16, 10, 16}, 4}, {true, "2", {20, 26, 20, 26}, 4}, {true, "5", {}, 9},
      {false, "3", {}, 4},              {false, "2", {}, 4},              {false, "5", {}, 4},
  };
  for (const Case& c : cases) {
    Dxf d = Blocks();
    d.Block("A").Polyline("1", {{0, 0}, {20, 0}, {20, 20}, {0, 0}}, 1);
    d.Line(c.layer, 2, 2, 5, 5).Line(c.layer, 6, 6, 8, 8).EndBlk();
    vorlix::ToolsImplementation tools;
    dxf::DxfPairReader r = dxf::DxfPairReader::FromBytes(Close(d));
    const ex::ImportedPiece pc = ex::ReadAamaGarment(r, tools, 10, 3, ex::AamaReadOptions{c.marker, 1, false}).Pieces.at(0);
    const std::string what = std::string(c.marker ? "marker" : "AAMA") + " reading, layer " + c.layer;
    EXPECT_EQ(Marks(pc.Inner), c.inner) << what;
    EXPECT_EQ(pc.Outline.size(), c.outline) << what;
  }
}

// A curve point bends the inner polyline just read, never its first point,
// and a turn point leaves it as it is; a curve point after an inner LINE
// bends neither the line nor the polyline before it.
TEST(AamaReader, CurvePointsBendTheInnerPolylineJustRead) {
  Dxf d = Blocks();
  d.Block("A").Polyline("1", {{0, 0}, {20, 0}, {20, 20}, {0, 0}}, 1);
  d.Polyline("8", {{2, 2}, {4, 3}, {5, 3}, {6, 2}}).Point("3", 4, 3).Point("3", 2, 2).Point("2", 6, 2);
  d.Line("8", 10, 10, 12, 12).Point("3", 12, 12).Point("3", 10, 10).Point("3", 5, 3).EndBlk();
  const ex::ImportedPiece pc = Read(Close(d)).Pieces.at(0);
  std::vector<int16_t> at;  // the marks of the points read, the fitted ones (41) left out
  std::vector<std::pair<float, float>> where;
  for (const ex::ImportPoint& pt : pc.Inner)
    if (pt.Mark != 41) at.push_back(pt.Mark), where.push_back({pt.X + pc.CentreX, pt.Y + pc.CentreY});
  EXPECT_EQ(at, (std::vector<int16_t>{40, 45, 46, 46, 40, 46}));
  ASSERT_EQ(where.size(), 6u);
  EXPECT_NEAR(where[1].first, 4, 1e-4);
  EXPECT_NEAR(where[1].second, 3, 1e-4);
  EXPECT_GT(pc.Inner.size(), 6u) << "the curve through (4, 3) is fitted";
}

// A marker piece drawn with inner lines alone: each line starts its own run
// of the outline, none drawn into its first point.
TEST(AamaReader, APieceOfInnerLinesAloneStartsEachLineAfresh) {
  Dxf d = Blocks();
  d.Block("A").Polyline("8", {{0, 0}, {20, 0}, {20, 20}}).Polyline("8", {{0, 20}, {0, 0}}).EndBlk();
  vorlix::ToolsImplementation tools;
  dxf::DxfPairReader r = dxf::DxfPairReader::FromBytes(Close(d));
  const ex::ImportedPiece pc = ex::ReadAamaGarment(r, tools, 10, 3, ex::AamaReadOptions{true, 1, false}).Pieces.at(0);
  ASSERT_EQ(pc.Outline.size(), 5u);
  EXPECT_EQ(pc.Outline[3].Mark, 0) << "the second line's first point";
  EXPECT_FLOAT_EQ(pc.Outline[3].X + pc.CentreX, 0);
  EXPECT_FLOAT_EQ(pc.Outline[3].Y + pc.CentreY, 20);
  for (size_t i : {1, 2, 4}) {
    EXPECT_NE(pc.Outline[i].Mark, 0) << i;
    EXPECT_NE(pc.Outline[i].Mark % 10, 1) << i << ": no curve point";
  }
}

}  // namespace
