// The NC cut path builder: small markers written byte for byte as the
// golden files, and read back.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "geometry/tools_implementation.h"
#include "marker/output/nc_cut.h"
#include "marker/output/tests/nc_test_support.h"

namespace {

using namespace marker::output;
namespace files = marker::files;

struct Pt {
  float x, y;
  int16_t code;
};

struct NcBuildTest : nc_test::NcFixture {
  vorlix::ToolsImplementation tools;
  void SetUp() override {
    NcFixture::SetUp();
    p.tools = &tools;
    p.pieces.MarkerFileName = "C:\\M\\SHIRTS.Mak";
    p.fabric.UsedLength = 1234.5f;
  }
  // Piece n, laid at (x, y), with these outline and inner points as placed.
  void Piece(int16_t n, const std::vector<Pt>& outline, const std::vector<Pt>& inner = {}, int16_t laid = 1) {
    auto& m = p.pieces;
    m.MarkerPieceCount = std::max(m.MarkerPieceCount, n);
    auto& piece = m.Piece(n);
    piece.FirstPoint = files::kFirstGarmentSlot + 1000 * (n - 1);
    piece.OutlineCount = static_cast<int16_t>(outline.size());
    piece.InnerCount = static_cast<int16_t>(inner.size());
    piece.LaidFlag = laid;
    piece.PlacedXMin = 1e9f;
    int32_t k = piece.FirstPoint;
    auto& st = m.MarkerPointStore;
    for (const auto* list : {&outline, &inner})
      for (const Pt& q : *list) {
        const size_t a = files::PointStore::At(k++);
        st.PlacedX[a] = q.x, st.PlacedY[a] = q.y, st.PlacedKind[a] = q.code;
        if (list == &outline) piece.PlacedXMin = std::min(piece.PlacedXMin, q.x);
      }
  }
  void Square(int16_t n, float x0, float side, const std::vector<Pt>& inner = {}) {
    Piece(n, {{x0, 0, 0}, {x0 + side, 0, 1}, {x0 + side, side, 1}, {x0, side, 1}, {x0, 0, 1}}, inner);
  }
  std::string Built() {
    EXPECT_TRUE(BuildNcCutData(p));
    return File();
  }
};

TEST_F(NcBuildTest, SmallMarkersAreWrittenAsTheGoldenFiles) {
  struct Case {
    const char* golden;
    void (*make)(NcBuildTest&);
  } cases[] = {
      {"build_empty.NC", [](NcBuildTest& t) { t.Piece(1, {{0, 0, 0}, {1, 0, 1}}, {}, 0); }},
      {"build_label33.NC", [](NcBuildTest& t) { t.p.pieces.MarkerFileName = "C:\\M\\ABCDEFGHIJKLMNOP.Mak"; }},
      {"build_order.NC",
       [](NcBuildTest& t) {
         t.Square(1, 50, 1);
         t.Square(2, 10, 1);
         t.Piece(3, {{0, 0, 0}, {1, 0, 1}}, {}, 0);  // in stock: no serial
       }},
      {"build_notch_doubled.NC",
       [](NcBuildTest& t) { t.Square(1, 0, 1, {{0.5f, 0, 20}, {0.5f, 0.2f, 28}, {0.5f, 0, 20}, {0.5f, 0.2f, 28}}); }},
      {"build_first_point1.NC",
       [](NcBuildTest& t) {
         t.p.output.Nc.NcScale = 1;
         t.p.output.Nc.NcFirstPointMode = 1;
         t.Piece(1, {{10, 5, 0}, {10, 0, 1}, {0, 0, 1}, {0, 5, 1}, {10, 5, 1}});
       }},
      {"build_first_point2.NC",
       [](NcBuildTest& t) {
         t.p.output.Nc.NcScale = 1;
         t.p.output.Nc.NcFirstPointMode = 2;
         t.Piece(1, {{0, 0, 0}, {10, 0, 1}, {10, 5, 1}, {0, 5, 1}, {0, 0, 1}});
       }},
      {"build_symmetric.NC",
       [](NcBuildTest& t) {
         t.p.output.Nc.NcScale = 1;
         auto& m = t.p.pieces;
         m.AssortLineCount = 1;
         m.Line(1).LinePieceCount = 1;
         m.Line(1).LineGarmentCount = 1;
         m.SlotStockMark(1, 1) = 1;
         t.Piece(1, {{-10, -5, 0}, {10, -5, 1}, {10, 5, 1}, {-10, 5, 1}, {-10, -5, 1}});
       }},
      {"build_long_cut.NC",
       [](NcBuildTest& t) { t.Piece(1, {{0, 0, 0}, {100, 0, 1}, {100, 1, 1}, {0, 1, 1}, {0, 0, 1}}); }},
      {"build_notch_v.NC",
       [](NcBuildTest& t) {
         t.p.output.Nc.NcNotchIToV = 1;
         t.p.output.Nc.NcNotchDepth = 0.5f;
         t.p.output.Nc.NcNotchWidth = 0.4f;
         t.Square(1, 0, 10, {{5, 0, 20}, {5, 0.8f, 21}});
       }},
      {"build_notch_slit.NC",
       [](NcBuildTest& t) {
         t.p.output.Nc.NcKeepNotchI = 1;
         t.p.output.Nc.NcNotchDepth = 0.5f;
         t.p.output.Nc.NcNotchWidth = 0.4f;
         t.Square(1, 0, 10, {{5, 0, 20}, {5, 0.8f, 21}});
       }},
      {"build_notch_outer.NC",
       [](NcBuildTest& t) {
         t.p.output.Nc.NcNotchIToV = 1;
         t.Square(1, 0, 10, {{5, 1, 20}, {5, 1.8f, 21}});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    p.pieces.MarkerPieceCount = 0;
    p.pieces.AssortLineCount = 0;
    p.pieces.MarkerFileName = "C:\\M\\SHIRTS.Mak";
    p.output.Nc = {};
    c.make(*this);
    const std::string golden = nc_test::Fixture(c.golden);
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(Built(), golden);
    // Read, written and read and written again: the second file is the first.
    ASSERT_TRUE(ReadNcCutFile(p));
    EXPECT_TRUE(NcTableConsistent(p.output.NcCutPath));
    if (p.output.NcCutPath.PieceCount == 0) continue;
    ASSERT_TRUE(WriteNcCutFile(p));
    const std::string once = File();
    ASSERT_TRUE(ReadNcCutFile(p));
    ASSERT_TRUE(WriteNcCutFile(p));
    EXPECT_EQ(File(), once);
  }
}

TEST_F(NcBuildTest, ReadBackGivesEachPieceByItsSerialAtItsRoundedPlace) {
  Square(1, 50, 1);
  Square(2, 10.004f, 1);
  ASSERT_TRUE(BuildNcCutData(p));
  ASSERT_TRUE(ReadNcCutFile(p));
  const auto& t = p.output.NcCutPath;
  ASSERT_EQ(t.PieceCount, 2);
  EXPECT_FLOAT_EQ(t.X[static_cast<size_t>(t.Start[1])], 10);  // the piece at 10 cut first
  EXPECT_FLOAT_EQ(t.X[static_cast<size_t>(t.Start[2])], 50);
  EXPECT_EQ(p.output.NcLabel, "SHIRTS.Mak/L=1234.5,W=150cm");
  EXPECT_EQ(p.shell.settings.MarkerUnitFactor, 10);
}

TEST_F(NcBuildTest, UnitsAndNamesOfTheFile) {
  struct Case {
    float unit;
    const char* label;
    const char* g;  // the second line
  } cases[] = {
      {10, "SHIRTS.Mak/L=1234.5,W=150cm", "G71*"},
      {25.4f, "SHIRTS.Mak/L=1234.5,W=150in", "G91*"},
      {1, "SHIRTS.Mak/L=1234.5,W=150mm", "M70*D2*M15*M20*SHIRTS.Mak/L=1234.5,W=150mm*"},
      {1000, "SHIRTS.Mak/L=1234.5,W=150m", "M70*D2*M15*M20*SHIRTS.Mak/L=1234.5,W=150m*"},
      {304.801f, "SHIRTS.Mak/L=1234.5,W=150ft", "M70*D2*M15*M20*SHIRTS.Mak/L=1234.5,W=150ft*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    p.shell.settings.MarkerUnitFactor = c.unit;
    p.fabric.FabricWidth = 150;
    Square(1, 0, 1);
    const std::string file = Built();
    EXPECT_EQ(file.substr(5, file.find("\r\n", 5) - 5), c.g);
    EXPECT_EQ(p.output.NcLabel, c.label);
    // Read back in the same unit: the label and the width stay, no question.
    messages.shown.clear();
    ASSERT_TRUE(ReadNcCutFile(p));
    EXPECT_EQ(p.output.NcLabel, c.label);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_NEAR(p.output.NcCutPath.MaxX[1], 1, 1e-5);
  }
  p.shell.settings.MarkerUnitFactor = 10;
  p.output.NcFilePath = "C:\\ProTamsu\\DazEdev\\Dora\\B.Plt";
  ASSERT_TRUE(BuildNcCutData(p));
  EXPECT_EQ(p.output.NcFilePath, "C:\\ProTamsu\\DazEdev\\Dora\\B.NC");
  EXPECT_FALSE(drive.Get(drive.Root() / "ProTamsu/DazEdev/Dora/B.NC").empty());
}

TEST_F(NcBuildTest, ABuildPastALimitKeepsTheOldFile) {
  Put("OLD");
  // A cut split past the room of a piece path.
  p.output.Nc.NcScale = 1000;
  std::vector<Pt> zigzag = {{0, 0, 0}};
  for (int k = 1; k <= 12; ++k) zigzag.push_back({k % 2 ? 100000.0f : 0.0f, static_cast<float>(k), 1});
  Piece(1, zigzag);  // twelve sides of 2,500 points each
  EXPECT_FALSE(BuildNcCutData(p));
  EXPECT_TRUE(File() == "OLD");
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].first, 98);
  EXPECT_EQ(messages.shown[0].second, "94 1\n95");
  // No folder to write in.
  p.output.Nc.NcScale = 100;
  Square(1, 0, 1);
  p.output.NcFilePath = "C:\\NoFolder\\T.NC";
  messages.shown.clear();
  EXPECT_FALSE(BuildNcCutData(p));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].first, 98);
}

TEST_F(NcBuildTest, RepeatedWholePointsAndMovesLeaveOneLine) {
  p.output.Nc.NcKeepSymbol = 1;
  // A symbol start followed by the outline's start: two moves, the second kept;
  // (0.001, 0) is (0, 0) in whole file units.
  Piece(1, {{0, 0, 0}, {0.001f, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 0, 1}}, {{0.5f, 0.5f, 30}});
  const std::string file = Built();
  const std::string body = file.substr(file.find("N1*"), file.find("QX") - file.find("N1*"));
  EXPECT_EQ(body, "N1*\r\nD2*\r\nM15*X0Y0*M14*\r\nX100Y0*\r\nX100Y100*\r\nX0Y0*\r\nM15*\r\n");
}

}  // namespace

namespace {

// Random laid pieces with notch lines and every option: the build either
// writes a file that reads back whole or says why it did not.
TEST_F(NcBuildTest, RandomPiecesBuildAndReadBack) {
  std::mt19937 rng(65);
  std::uniform_real_distribution<float> at(0, 50), near(-1, 1);
  std::uniform_int_distribution<int> count(3, 30), flag(0, 1), mode(0, 2), lines(0, 4);
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    p.pieces.MarkerPieceCount = 0;
    auto& s = p.output.Nc;
    s.NcNotchIToV = flag(rng), s.NcKeepNotchI = s.NcNotchIToV ? 0 : flag(rng);
    s.NcNotchDepth = 0.5f * static_cast<float>(flag(rng)), s.NcNotchWidth = 0.4f * static_cast<float>(flag(rng));
    s.NcFirstPointMode = static_cast<int16_t>(mode(rng)), s.NcKeepSymbol = static_cast<int16_t>(flag(rng));
    s.NcCurvature = 0.005f * static_cast<float>(flag(rng)), s.NcRoundOutline = static_cast<int16_t>(flag(rng));
    for (int16_t n = 1; n <= 3; ++n) {
      std::vector<Pt> outline, inner;
      for (int k = count(rng); k > 0; --k) outline.push_back({at(rng), at(rng), 1});
      outline[0].code = 0;
      outline.push_back({outline[0].x, outline[0].y, 1});
      for (int l = lines(rng); l > 0; --l) {
        const Pt& o = outline[static_cast<size_t>(count(rng)) % outline.size()];
        inner.push_back({o.x, o.y, 20});
        for (int k = 1 + l % 3; k > 0; --k) inner.push_back({o.x + near(rng), o.y + near(rng), static_cast<int16_t>(21 + k % 2 * 7)});
      }
      inner.push_back({at(rng), at(rng), 30});
      inner.push_back({at(rng), at(rng), 31});
      Piece(n, outline, inner);
    }
    messages.shown.clear();
    if (BuildNcCutData(p)) {
      EXPECT_TRUE(ReadNcCutFile(p));
      EXPECT_TRUE(NcTableConsistent(p.output.NcCutPath));
    } else {
      ASSERT_EQ(messages.shown.size(), 1u);
      EXPECT_EQ(messages.shown[0].first, 98);
    }
  }
}

}  // namespace

namespace {

// "Round up or down": the outline is moved out by half a file unit before
// it is cut to whole units, so that the cut does not eat into the piece.
TEST_F(NcBuildTest, RoundingWidensTheOutlineBeforeWholeUnits) {
  for (int16_t round : {int16_t{0}, int16_t{1}}) {
    p.output.Nc.NcRoundOutline = round;
    Square(1, 0.006f, 1);  // 0.6 to 100.6 file units across
    const std::string file = Built();
    const std::string body = file.substr(file.find("N1*"), file.find("QX") - file.find("N1*"));
    EXPECT_EQ(body, round ? "N1*\r\nD2*\r\nM15*X0Y0*M14*\r\nX101Y0*\r\nX101Y100*\r\nX0Y100*\r\nX0Y0*\r\nM15*\r\n"
                          : "N1*\r\nD2*\r\nM15*X0Y0*M14*\r\nX100Y0*\r\nX100Y100*\r\nX0Y100*\r\nX0Y0*\r\nM15*\r\n");
  }
}

}  // namespace

namespace {

std::string Body(const std::string& file) {
  return file.substr(file.find("N1*"), file.find("QX") - file.find("N1*"));
}

TEST_F(NcBuildTest, SymbolsAndThinning) {
  struct Case {
    const char* name;
    int16_t keepSymbol;
    float curvature;
    const char* body;
  } cases[] = {
      {"plain", 0, 0, "N1*\r\nD2*\r\nM15*X0Y0*M14*\r\nX50Y0*\r\nX100Y1*\r\nX100Y100*\r\nX0Y100*\r\nX0Y0*\r\nM15*\r\n"},
      {"symbol points cut first", 1, 0,
       "N1*\r\nD2*\r\nM15*X20Y20*M14*\r\nX40Y20*\r\nM15*X0Y0*M14*\r\nX50Y0*\r\nX100Y1*\r\nX100Y100*\r\nX0Y100*\r\nX0Y0*\r\nM15*\r\n"},
      {"a turn below the curvature goes", 0, 0.05f,
       "N1*\r\nD2*\r\nM15*X0Y0*M14*\r\nX100Y1*\r\nX100Y100*\r\nX0Y100*\r\nX0Y0*\r\nM15*\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.output.Nc.NcKeepSymbol = c.keepSymbol;
    p.output.Nc.NcCurvature = c.curvature;
    Piece(1, {{0, 0, 0}, {0.5f, 0, 1}, {1, 0.01f, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}}, {{0.2f, 0.2f, 30}, {0.4f, 0.2f, 31}});
    EXPECT_EQ(Body(Built()), c.body);
  }
}

}  // namespace

namespace {

// Piece 1 marked symmetric: halved across its own x axis.
void MarkSymmetric(NcBuildTest& t) {
  auto& m = t.p.pieces;
  m.AssortLineCount = 1;
  m.Line(1).LinePieceCount = 1;
  m.Line(1).LineGarmentCount = 1;
  m.SlotStockMark(1, 1) = 1;
}

// How the knife goes round a piece, by the options that shape its path.
TEST_F(NcBuildTest, TheCutPathFollowsThePiecesShapeAndOptions) {
  struct Case {
    const char* name;
    void (*make)(NcBuildTest&);
    const char* body;
  } cases[] = {
      {"a piece of no area, which the widening cannot offset, is cut as it lies, every point scaled",
       [](NcBuildTest& t) {
         t.p.output.Nc.NcRoundOutline = 1;
         t.Piece(1, {{5, 0, 0}, {6, 0, 1}, {5, 0, 1}});
       },
       "N1*\r\nD2*\r\nM15*X500Y0*M14*\r\nX600Y0*\r\nX500Y0*\r\nM15*\r\n"},
      {"a three-point line of unequal legs: the side is cut up to it, its legs cut sharp, the knife back up",
       [](NcBuildTest& t) {
         t.p.output.Nc.NcNotchIToV = 1;
         t.Piece(1, {{0, 0, 0}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}, {0, 0, 1}}, {{5, 0, 20}, {5, 3, 21}, {9, 3, 21}});
       },
       "N1*\r\nD2*\r\nM15*X0Y0*M14*\r\nX500Y0*\r\nM19*X500Y300*\r\nM19*X900Y300*\r\nM15*X500Y0*M14*\r\nX1000Y0*\r\nX1000Y1000*\r\nX0Y1000*\r\nX0Y0*\r\nM15*\r\n"},
      {"a four-point line of equal legs is cut into the side as a U",
       [](NcBuildTest& t) {
         t.p.output.Nc.NcNotchIToV = 1;
         t.Piece(1, {{0, 0, 0}, {10, 0, 1}, {10, 10, 1}, {0, 10, 1}, {0, 0, 1}},
                 {{4, 0, 20}, {4, 0.5f, 21}, {5, 0.5f, 21}, {5, 0, 21}});
       },
       "N1*\r\nD2*\r\nM15*X0Y0*M14*\r\nX400Y0*\r\nX400Y50*\r\nX500Y50*\r\nX500Y0*\r\nX1000Y0*\r\nX1000Y1000*\r\nX0Y1000*\r\nX0Y0*\r\nM15*\r\n"},
      {"a symmetric piece's halves start where its sides cross the axis, between its points",
       [](NcBuildTest& t) {
         t.p.output.Nc.NcScale = 1;
         MarkSymmetric(t);
         t.Piece(1, {{-10, -5, 0}, {10, -5, 1}, {12, 5, 1}, {-12, 5, 1}, {-10, -5, 1}});
       },
       "N1*\r\nD2*\r\nM15*X11Y0*M14*\r\nX12Y5*\r\nX-12Y5*\r\nX-11Y0*\r\nM15*X11Y0*M14*\r\nX10Y-5*\r\nX-10Y-5*\r\nX-11Y0*\r\nM15*\r\n"},
      {"a symmetric piece laid a quarter turn is halved on its own axis, where it lies",
       [](NcBuildTest& t) {
         t.p.output.Nc.NcScale = 1;
         t.p.shell.NcSymmetryNoRotation = 1;
         MarkSymmetric(t);
         t.Piece(1, {{15, 10, 0}, {25, 10, 1}, {25, 30, 1}, {15, 30, 1}, {15, 10, 1}});
         auto& piece = t.p.pieces.Piece(1);
         piece.PieceAngle = 90, piece.PosX = 20, piece.PosY = 20;
       },
       "N1*\r\nD2*\r\nM15*X20Y10*M14*\r\nX25Y10*\r\nX25Y30*\r\nX20Y30*\r\nM15*X20Y10*M14*\r\nX15Y10*\r\nX15Y30*\r\nX20Y30*\r\nM15*\r\n"},
      {"left bottom start: from the leftmost point, though a lower one lies further right",
       [](NcBuildTest& t) {
         t.p.output.Nc.NcScale = 1;
         t.p.output.Nc.NcFirstPointMode = 1;
         t.Piece(1, {{0, 2, 0}, {5, 0, 1}, {10, 2, 1}, {10, 8, 1}, {0, 8, 1}, {0, 2, 1}});
       },
       "N1*\r\nD2*\r\nM15*X0Y2*M14*\r\nX5Y0*\r\nX10Y2*\r\nX10Y8*\r\nX0Y8*\r\nX0Y2*\r\nM15*\r\n"},
      {"left bottom start: of the two leftmost points the lower, going up first",
       [](NcBuildTest& t) {
         t.p.output.Nc.NcScale = 1;
         t.p.output.Nc.NcFirstPointMode = 1;
         t.Piece(1, {{0, 0, 0}, {0, 5, 1}, {10, 5, 1}, {10, 0, 1}, {0, 0, 1}});
       },
       "N1*\r\nD2*\r\nM15*X0Y0*M14*\r\nX0Y5*\r\nX10Y5*\r\nX10Y0*\r\nX0Y0*\r\nM15*\r\n"},
      {"longest side start: from the middle of the longest side, not the first",
       [](NcBuildTest& t) {
         t.p.output.Nc.NcScale = 1;
         t.p.output.Nc.NcFirstPointMode = 2;
         t.Piece(1, {{0, 0, 0}, {5, 0, 1}, {5, 10, 1}, {0, 10, 1}, {0, 0, 1}});
       },
       "N1*\r\nD2*\r\nM15*X5Y5*M14*\r\nX5Y10*\r\nX0Y10*\r\nX0Y0*\r\nX5Y0*\r\nX5Y5*\r\nM15*\r\n"},
      {"symbol points that start with a cut: the knife still comes down at the first",
       [](NcBuildTest& t) {
         t.p.output.Nc.NcKeepSymbol = 1;
         t.Piece(1, {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}}, {{0.2f, 0.2f, 31}, {0.4f, 0.2f, 31}});
       },
       "N1*\r\nD2*\r\nM15*X20Y20*M14*\r\nX40Y20*\r\nM15*X0Y0*M14*\r\nX100Y0*\r\nX100Y100*\r\nX0Y100*\r\nX0Y0*\r\nM15*\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.pieces.MarkerPieceCount = 0;
    p.pieces.AssortLineCount = 0;
    p.shell.NcSymmetryNoRotation = 0;
    p.output.Nc = {};
    p.output.Nc.NcScale = 100;
    c.make(*this);
    EXPECT_EQ(Body(Built()), c.body);
  }
}

}  // namespace
