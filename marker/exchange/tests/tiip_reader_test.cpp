// The TIIP marker reader on hand-written files, and LOAD TIIP laying them.
#include "marker/exchange/tiip_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dxf_builder.h"
#include "exchange_fixture.h"
#include "geometry/tools_implementation.h"
#include "marker/exchange/exchange.h"

namespace {

namespace ex = marker::exchange;
using exchange_test::Dxf;

ex::ImportedGarment Read(const std::string& text, float resolution = 1) {
  vorlix::ToolsImplementation tools;
  dxf::DxfPairReader r = dxf::DxfPairReader::FromBytes(text);
  return ex::ReadTiipMarker(r, tools, 10, ex::AamaReadOptions{true, resolution, true});
}

std::vector<int16_t> Marks(const std::vector<ex::ImportPoint>& pts) {
  std::vector<int16_t> m;
  for (const ex::ImportPoint& pt : pts) m.push_back(pt.Mark);
  return m;
}

// One block holding what `body` writes.
template <class Body>
std::string OneBlock(Body body) {
  Dxf d;
  d.Section("BLOCKS").Block("A");
  body(d);
  return d.EndBlk().EndSec().Eof().text;
}

TEST(TiipReader, RoleCommentsGiveEachEntityItsRole) {
  struct Case {
    const char* what;
    std::vector<std::string> comments;  // before one polyline of three vertices
    std::vector<int16_t> outline, inner;
  } cases[] = {
      {"role 1, flag 0: vertices 1", {"1,0"}, {0, 1, 1, 2}, {}},
      {"role 1, flag 1: vertices 2", {"1,1,,"}, {0, 2, 2, 2}, {}},
      {"a lone role keeps the flag before", {"1,1", "1"}, {0, 2, 2, 2}, {}},
      {"role 2 with a notch mark: sew line and notches", {"2,0,1"}, {}, {0, 1, 1, 2, 20, 26, 20, 26, 20, 26}},
      {"role 5: an internal line", {"5,1"}, {}, {40, 46, 46}},
      {"role 7: nothing", {"7"}, {}, {}},
  };
  for (const Case& c : cases) {
    const ex::ImportedGarment g = Read(OneBlock([&](Dxf& d) {
      for (const std::string& cm : c.comments) d.P(999, cm);
      d.Polyline("0", {{0, 0}, {10, 0}, {10, 10}});
    }));
    const ex::ImportedPiece& pc = g.Pieces.at(0);
    EXPECT_EQ(Marks(pc.Outline), c.outline) << c.what;
    EXPECT_EQ(Marks(pc.Inner), c.inner) << c.what;
  }
  // A sew line with its notch mark drawn as a line: the line is a notch,
  // its base at the line's start and its tip at the end.
  const ex::ImportedGarment g = Read(OneBlock([](Dxf& d) {
    d.P(999, "1,0").Polyline("0", {{0, 0}, {10, 0}, {10, 10}});
    d.P(999, "2,0,1").Line("0", 0, 0, 10, 0);
  }));
  const std::vector<ex::ImportPoint>& inner = g.Pieces.at(0).Inner;
  const std::vector<int16_t> marks = Marks(inner);
  const auto base = std::find(marks.begin(), marks.end(), int16_t{20});
  ASSERT_NE(base, marks.end());
  ASSERT_NE(base + 1, marks.end());
  EXPECT_EQ(*(base + 1), 26);
  const size_t at = static_cast<size_t>(base - marks.begin());
  EXPECT_FLOAT_EQ(inner[at + 1].X - inner[at].X, 10);
  EXPECT_FLOAT_EQ(inner[at + 1].Y - inner[at].Y, 0);
}

TEST(TiipReader, ValuesAreScaledButAnglesAndWidthAreNot) {
  const ex::ImportedGarment g = Read(OneBlock([](Dxf& d) {
                                       d.P(999, "1,1").Line("0", 100, 0, 200, 0).Line("0", 200, 0, 200, 100);
                                       d.P(999, "5").Text("0", 100, 100, 30, "Plain").P(50, "90");
                                       d.Text("0", 0, 0, 10, "WIDTH: 150");
                                     }),
                                     10);
  const ex::ImportedPiece& pc = g.Pieces.at(0);
  // Lines that meet end to start share their joint: (10,0) (20,0) (20,10) and the closing point.
  ASSERT_EQ(pc.Outline.size(), 4u);
  EXPECT_EQ(Marks(pc.Outline), (std::vector<int16_t>{0, 0, 2, 2}));
  EXPECT_FLOAT_EQ(pc.XMax - pc.XMin, 10);
  EXPECT_FLOAT_EQ(pc.CentreX, 15);
  ASSERT_EQ(pc.Inner.size(), 3u);
  EXPECT_FLOAT_EQ(pc.Inner[1].X, 3);  // height 30 at 1/10
  EXPECT_EQ(g.FabricWidth, 150.0f);
}

TEST(TiipReader, NotchVerticesGetTheirTipsAndDrillHolesTheirMark) {
  const ex::ImportedGarment g = Read(OneBlock([](Dxf& d) {
    d.P(999, "1,0,1").P(0, "POLYLINE").P(8, "0");
    d.P(0, "VERTEX").P(8, "0").P(10, "0").P(20, "0");
    d.P(0, "VERTEX").P(8, "0").P(10, "10").P(20, "20").P(38, "5").P(50, "90");
    d.P(0, "VERTEX").P(8, "0").P(10, "20").P(20, "0").P(0, "SEQEND");
    d.P(999, "9").Point("0", 4, 4);
  }));
  const ex::ImportedPiece& pc = g.Pieces.at(0);
  std::vector<ex::ImportPoint> inner;
  for (const ex::ImportPoint& pt : pc.Inner) inner.push_back({pt.X + pc.CentreX, pt.Y + pc.CentreY, pt.Mark});
  // Three notch vertices (the middle one with depth 5 up), then the drill pair.
  ASSERT_EQ(inner.size(), 8u);
  EXPECT_EQ(inner[2].Mark, 20);
  EXPECT_FLOAT_EQ(inner[2].X, 10);
  EXPECT_FLOAT_EQ(inner[2].Y, 20);
  EXPECT_EQ(inner[3].Mark, 26);
  EXPECT_NEAR(inner[3].X, 10, 1e-4);
  EXPECT_NEAR(inner[3].Y, 25, 1e-4);
  EXPECT_EQ(inner[6].Mark, 20);
  EXPECT_EQ(inner[7].Mark, 28);
  EXPECT_NEAR(inner[7].X - inner[6].X, 0.25, 1e-5);
}

// A notch on the unfolded half points the mirrored way: its angle becomes
// 2α - a about a fold at α. With the fold x = 0 (α = 90), a notch at
// (10, 5) pointing along +x (a = 0, depth 5) is mirrored to (-10, 5)
// pointing along -x, its tip at (-15, 5); one at 30 degrees turns to 150.
TEST(TiipReader, AMirroredNotchPointsTheMirroredWay) {
  for (const float a : {0.0f, 30.0f}) {
    SCOPED_TRACE(a);
    const ex::ImportedGarment g = Read(OneBlock([&](Dxf& d) {
      d.P(999, "1,0,1").P(0, "POLYLINE").P(8, "0");
      d.P(0, "VERTEX").P(8, "0").P(10, "0").P(20, "0");
      d.P(0, "VERTEX").P(8, "0").P(10, "10").P(20, "5").P(38, "5").P(50, std::to_string(a));
      d.P(0, "VERTEX").P(8, "0").P(10, "0").P(20, "10").P(0, "SEQEND");
      d.P(999, "4").Line("0", 0, 0, 0, 10);
    }));
    const ex::ImportedPiece& pc = g.Pieces.at(0);
    const double r = a * 3.14159265358979 / 180;
    bool found = false;
    for (size_t i = 0; i + 1 < pc.Inner.size(); ++i) {
      const ex::ImportPoint& at = pc.Inner[i];
      if (at.Mark != 20 || std::fabs(at.X + pc.CentreX + 10) > 1e-4 || std::fabs(at.Y + pc.CentreY - 5) > 1e-4) continue;
      found = true;
      const ex::ImportPoint& tip = pc.Inner[i + 1];
      EXPECT_NEAR(tip.X + pc.CentreX, -10 - 5 * std::cos(r), 1e-4);
      EXPECT_NEAR(tip.Y + pc.CentreY, 5 + 5 * std::sin(r), 1e-4);
    }
    EXPECT_TRUE(found) << "the mirrored notch at (-10, 5)";
  }
}

TEST(TiipReader, AttributeTexts) {
  struct Case {
    const char* text;
    std::string name, style;
    int16_t quantity;
    size_t plainTexts;
    std::string category = "", annotation = "", size = "";
  } cases[] = {
      {"PIECE: FRONT", "FRONT", "", 0, 0},
      {"NAME: FRONT", "FRONT", "", 0, 0},
      {"QUANTITY PER PIECE: 2", "2", "", 2, 0},
      {"QUANTITY: 2,1", "", "", 3, 0},
      {"QUANTITY: 2,0", "", "", 2, 0},
      {"COMMENT: STYLE A", "", "STYLE A", 0, 1},
      // Each of the three labels takes its own texts, never another's.
      {"CATEGORY: SHELL", "", "", 0, 0, "SHELL", ""},
      {"MATERIAL: DENIM", "", "", 0, 0, "DENIM", ""},
      {"FABRIC: LINING", "", "", 0, 0, "LINING", ""},
      {"ANNOTATION: CUT 2", "", "", 0, 0, "", "CUT 2"},
      {"ORIENTATION: UP", "", "", 0, 0, "", "UP"},
      // The size names the piece's code, whichever word leads it.
      {"SIZE: M", "", "", 0, 0, "", "", "M"},
      {"SAMPLE SIZE: L", "", "", 0, 0, "", "", "L"},
      {"MASTER SIZE: XL", "", "", 0, 0, "", "", "XL"},
  };
  for (const Case& c : cases) {
    const ex::ImportedGarment g = Read(OneBlock([&](Dxf& d) {
      d.P(999, "1").Polyline("0", {{0, 0}, {10, 0}, {10, 10}});
      d.Text("0", 1, 1, 1, c.text);
    }));
    EXPECT_EQ(g.Pieces.at(0).Name.Text, c.name) << c.text;
    EXPECT_EQ(g.Pieces.at(0).Category.Text, c.category) << c.text;
    EXPECT_EQ(g.Pieces.at(0).Annotation.Text, c.annotation) << c.text;
    EXPECT_EQ(g.Codes.at(0).StyleName, c.style) << c.text;
    EXPECT_EQ(g.Codes.at(0).KindQuantities.at(0), c.quantity) << c.text;
    EXPECT_EQ(g.Texts.size(), c.plainTexts) << c.text;
    if (!c.size.empty()) {
      EXPECT_EQ(g.Codes.at(0).Name, c.size) << c.text;
    }
  }
}

TEST(TiipReader, RepeatedGarmentsAndTheFold) {
  struct Case {
    const char* what;
    bool oddPiece;
    int16_t garments, kinds;
  } cases[] = {
      {"three identical garments of ten", false, 3, 10},
      {"one piece of the second garment differs", true, 1, 30},
  };
  for (const Case& c : cases) {
    Dxf d;
    d.Section("BLOCKS");
    for (int gar = 0; gar < 3; ++gar)
      for (int k = 0; k < 10; ++k) {
        d.Block("B" + std::to_string(gar) + "_" + std::to_string(k)).P(999, "1");
        std::vector<std::pair<double, double>> pts{{0, 0}, {10.0 + k, 0}, {10.0 + k, 5}};
        if (c.oddPiece && gar == 1 && k == 4) pts.push_back({0, 5});
        d.Polyline("0", pts).Text("0", 0, 0, 1, "Size: M").EndBlk();
      }
    const ex::ImportedGarment g = Read(d.EndSec().Eof().text);
    EXPECT_EQ(g.Codes.at(0).Garments, c.garments) << c.what;
    EXPECT_EQ(g.Codes.at(0).Kinds(), c.kinds) << c.what;
  }
  // A half piece with a fold line: 2n - 3 outline points, the last marked 6.
  const ex::ImportedGarment g = Read(OneBlock([](Dxf& d) {
    d.P(999, "1").Polyline("0", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    d.P(999, "4").Line("0", 0, 0, 0, 10);
  }));
  const ex::ImportedPiece& pc = g.Pieces.at(0);
  EXPECT_EQ(pc.Outline.size(), 7u);
  EXPECT_EQ(pc.Outline.back().Mark, 6);
  EXPECT_FLOAT_EQ(pc.XMin, -10);
  // No block at all: no code.
  Dxf none;
  none.Section("ENTITIES").P(999, "1").Polyline("0", {{0, 0}, {10, 0}, {10, 10}, {0, 0}});
  EXPECT_TRUE(Read(none.EndSec().Eof().text).Codes.empty());
  // A role that is no number stops the read at its line.
  try {
    Read(OneBlock([](Dxf& d) { d.P(999, "x,1"); }));
    ADD_FAILURE() << "a bad role was taken";
  } catch (const ex::ImportFault& f) {
    EXPECT_GT(f.line, 0);
  }
}

// How the pieces' lines join and close, where the grain points, and which
// piece a text after the blocks names.
TEST(TiipReader, JointsClosingsGrainAndATextAfterThePiece) {
  // Two polylines of the outline meeting end to start: the joint is one
  // point, the start of the second run.
  ex::ImportedGarment g = Read(OneBlock([](Dxf& d) {
    d.P(999, "1,0").Polyline("0", {{0, 0}, {10, 0}, {10, 10}}).Polyline("0", {{10, 10}, {0, 10}, {0, 0}});
  }));
  EXPECT_EQ(Marks(g.Pieces.at(0).Outline), (std::vector<int16_t>{0, 1, 0, 1, 1}));
  // An open sew line is closed back to its first point.
  g = Read(OneBlock([](Dxf& d) {
    d.P(999, "1").Polyline("0", {{0, 0}, {40, 0}, {40, 40}, {0, 40}});
    d.P(999, "2").Polyline("0", {{5, 5}, {35, 5}, {35, 35}});
  }));
  const std::vector<ex::ImportPoint>& sew = g.Pieces.at(0).Inner;
  ASSERT_EQ(sew.size(), 4u);
  EXPECT_FLOAT_EQ(sew.back().X, sew.front().X);
  EXPECT_FLOAT_EQ(sew.back().Y, sew.front().Y);
  EXPECT_EQ(sew.back().Mark, 2);
  // A grain line drawn along the piece away from the origin lies at 0 degrees.
  g = Read(OneBlock([](Dxf& d) {
    d.P(999, "1").Polyline("0", {{0, 0}, {40, 0}, {40, 40}, {0, 40}});
    d.P(999, "3").Line("0", 5, 20, 35, 20);
  }));
  EXPECT_FLOAT_EQ(g.Pieces.at(0).GrainAngle, 0);
  // A text after the blocks names the piece read last, placed about its centre.
  Dxf after;
  after.Section("BLOCKS").Block("A").P(999, "1").Polyline("0", {{0, 0}, {40, 0}, {40, 40}, {0, 40}}).EndBlk().EndSec();
  after.Section("ENTITIES").Text("0", 25, 30, 1, "PIECE: FRONT");
  g = Read(after.EndSec().Eof().text);
  ASSERT_EQ(g.Pieces.size(), 1u);
  EXPECT_EQ(g.Pieces[0].Name.Text, "FRONT");
  EXPECT_FLOAT_EQ(g.Pieces[0].Name.X, 5);
  EXPECT_FLOAT_EQ(g.Pieces[0].Name.Y, 10);
}

// A marker may lay 4000 pieces by INSERT, no more.
TEST(TiipReader, AMarkerOfMoreThan4000InsertsIsRefused) {
  for (const int inserts : {4000, 4001}) {
    Dxf d;
    d.Section("BLOCKS").Block("A").P(999, "1").Polyline("0", {{0, 0}, {10, 0}, {10, 10}}).EndBlk().EndSec();
    d.Section("ENTITIES");
    for (int i = 0; i < inserts; ++i) d.P(0, "INSERT").P(8, "0").P(2, "A").P(10, "0").P(20, "0");
    try {
      const ex::ImportedGarment g = Read(d.EndSec().Eof().text);
      EXPECT_EQ(inserts, 4000) << "taken";
      EXPECT_EQ(g.Inserts.size(), 4000u);
    } catch (const ex::ImportFault& f) {
      EXPECT_EQ(inserts, 4001) << f.reason;
      EXPECT_NE(f.reason.find("4000 INSERTs"), std::string::npos) << f.reason;
    }
  }
}

struct TiipImportTest : exchange_test::ExchangeTest {};

TEST_F(TiipImportTest, InsertsLayTurnedPiecesAndATallPieceWidensTheFabric) {
  p.exchange.DxfScaleFactor = 1;
  p.fabric.FabricWidth = 50;
  Dxf d;
  d.Section("BLOCKS").Block("A").P(999, "1").Polyline("0", {{10, 5}, {20, 5}, {20, 15}, {10, 15}}).EndBlk();
  d.Block("TALL").P(999, "1").Polyline("0", {{0, 0}, {10, 0}, {10, 80}, {0, 80}}).EndBlk();
  d.Block("LEFT").P(999, "1").Polyline("0", {{0, 0}, {10, 0}, {10, 10}}).EndBlk().EndSec();
  d.Section("ENTITIES");
  d.P(0, "INSERT").P(8, "0").P(2, "A").P(10, "100").P(20, "40").P(50, "-90");
  d.P(0, "INSERT").P(8, "0").P(2, "TALL").P(10, "200").P(20, "10");
  Put("Mak/T.dxf", d.EndSec().Eof().text);
  t.windows.ExpectFile("C:\\ProTamsu\\Mak\\T.dxf");
  marker::exchange::ImportTiipMarker(p);
  marker::files::MarkerPieceSet& m = p.pieces;
  ASSERT_EQ(m.MarkerPieceCount, 3);
  // (15, 10) turned by 270: (10, -15), then moved.
  EXPECT_FLOAT_EQ(m.Piece(1).PosX, 110);
  EXPECT_FLOAT_EQ(m.Piece(1).PosY, 25);
  EXPECT_FLOAT_EQ(m.Piece(1).PieceAngle, 270);
  EXPECT_NE(m.Piece(1).LaidFlag, 0);
  EXPECT_GE(p.fabric.FabricWidth, 80);
  EXPECT_EQ(m.Piece(3).LaidFlag, 0);  // no INSERT names it
  EXPECT_EQ(m.MarkerFileType, 6);
  EXPECT_EQ(t.windows.log.front().file.filter, "TIIP.Dxf File|*.Dxf|All File|*.*|");
}

}  // namespace
