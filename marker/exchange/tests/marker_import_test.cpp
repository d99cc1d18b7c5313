// LOAD AAMA of the marker file window: AAMA DXF markers read as garments
// and laid where their INSERTs put them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dxf_builder.h"
#include "exchange_fixture.h"
#include "marker/exchange/exchange.h"
#include "marker/shell/main_window.h"
#include "platform/ui_test_backend.h"

namespace {

using exchange_test::Dxf;
using exchange_test::ExchangeTest;
namespace ex = marker::exchange;
namespace files = marker::files;

struct MarkerImportTest : ExchangeTest {
  void SetUp() override {
    ExchangeTest::SetUp();
    p.exchange.DxfScaleFactor = 1;
  }
  // Imports `text` as M.dxf; `boxes` scripts the boxes after the dialog.
  void Import(const std::string& text, const std::function<void()>& boxes = {}) {
    Put("Mak/M.dxf", text);
    t.windows.ExpectFile("C:\\ProTamsu\\Mak\\M.dxf");
    if (boxes) boxes();
    ex::ImportAamaMarker(p);
  }
  files::MarkerPiece& Piece(int n) { return p.pieces.Piece(n); }
  // A rectangle block w x h with its lower left corner at (x0, y0).
  static void Rect(Dxf& d, const std::string& name, double x0, double y0, double w, double h,
                   const std::string& size = "M") {
    d.Block(name).Polyline("1", {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}, {x0, y0}}, 1);
    d.Text("1", x0, y0, 1, "Size: " + size).EndBlk();
  }
  static void Insert(Dxf& d, const std::string& name, double x, double y, double rot = 0, double yscale = 1) {
    d.P(0, "INSERT").P(8, "1").P(2, name).P(10, Dxf::N(x)).P(20, Dxf::N(y)).P(41, "1").P(42, Dxf::N(yscale));
    d.P(50, Dxf::N(rot));
  }
};

TEST_F(MarkerImportTest, InsertsLayPiecesScaledTurnedAndMirrored) {
  struct Case {
    const char* what;
    float resolution;
    double x, y, rot, yscale;
    float posX, posY, angle;
    int16_t mirror;
  } cases[] = {
      // The block's centre is (15, 10) in file units.
      {"plain, at 1/10", 10, 1000, 500, 0, 1, 115, 60, 0, 0},
      {"turned 90: (X, Y) to (-Y, X)", 1, 100, 100, 90, 1, 90, 115, 90, 0},
      {"turned -90 is 270", 1, 100, 100, -90, 1, 110, 85, 270, 0},
      {"y scale -1 mirrors in y", 1, 100, 100, 0, -1, 115, 90, 0, 1},
      {"turned 90 after a mirror in y lies at 270 mirrored", 1, 100, 100, 90, -1, 110, 115, 270, 1},
      {"y scale -0.5 does not", 1, 100, 100, 0, -0.5, 115, 110, 0, 0},
  };
  for (const Case& c : cases) {
    p.exchange.DxfScaleFactor = c.resolution;
    Dxf d;
    d.Section("BLOCKS");
    Rect(d, "A", 10 * c.resolution, 5 * c.resolution, 10 * c.resolution, 10 * c.resolution);
    d.EndSec().Section("ENTITIES").Text("1", 0, 0, 1, "WIDTH: 500");
    Insert(d, "A", c.x, c.y, c.rot, c.yscale);
    Insert(d, "Nowhere", 1, 1);  // names no block: passed over
    std::filesystem::remove(Host("Mak/M.Gar"));
    Import(d.EndSec().Eof().text);
    ASSERT_EQ(p.pieces.MarkerPieceCount, 1) << c.what;
    EXPECT_NEAR(Piece(1).PosX, c.posX, 1e-4) << c.what;
    EXPECT_NEAR(Piece(1).PosY, c.posY, 1e-4) << c.what;
    EXPECT_FLOAT_EQ(Piece(1).PieceAngle, c.angle) << c.what;
    EXPECT_EQ(Piece(1).MirrorFlags, c.mirror) << c.what;
    EXPECT_NE(Piece(1).LaidFlag, 0) << c.what;
    EXPECT_EQ(Piece(1).PieceNote, "A") << c.what;
  }
}

TEST_F(MarkerImportTest, GarmentsAreCountedByBundlesRepeatsOrInserts) {
  struct Case {
    const char* what;
    int kinds, copies;  // blocks: `kinds` shapes, written `copies` times
    int bundles;        // comments "BUNDLE: 1" (then as many "BUNDLE: 2")
    int insertsEach;
    int16_t garments, kindsPerGarment, pieces;
  } cases[] = {
      {"four shapes three times", 4, 3, 0, 1, 3, 4, 12},
      {"bundle comments: 8 pieces, 4 equal comments", 2, 4, 4, 1, 2, 4, 8},
      {"10 pieces with 4 bundle comments stay one garment", 5, 2, 4, 1, 1, 10, 10},
      {"each block twice inserted: two garments", 3, 1, 0, 2, 2, 3, 6},
      {"six equal pieces: 2 garments, then 3 is no multiple of 2", 1, 6, 0, 1, 2, 3, 6},
  };
  for (const Case& c : cases) {
    Dxf d;
    for (int b = 0; b < c.bundles; ++b) d.P(999, "BUNDLE: 1");
    for (int b = 0; b < c.bundles; ++b) d.P(999, "BUNDLE: 2");
    d.Section("BLOCKS");
    for (int g = 0; g < c.copies; ++g)
      for (int k = 0; k < c.kinds; ++k) Rect(d, "P" + std::to_string(g) + "_" + std::to_string(k), 0, 0, 10 + k, 5);
    d.EndSec().Section("ENTITIES").Text("1", 0, 0, 1, "WIDTH: 500");
    for (int g = 0; g < c.copies; ++g)
      for (int k = 0; k < c.kinds; ++k)
        for (int i = 0; i < c.insertsEach; ++i)
          Insert(d, "P" + std::to_string(g) + "_" + std::to_string(k), 20 + 30 * (g * c.kinds + k), 20 + 30 * i);
    std::filesystem::remove(Host("Mak/M.Gar"));
    Import(d.EndSec().Eof().text);
    files::MarkerPieceSet& m = p.pieces;
    ASSERT_EQ(m.GarmentCodeCount, 1) << c.what;
    EXPECT_EQ(m.Code(1).CodeKindCount, c.kindsPerGarment) << c.what;
    EXPECT_EQ(m.Line(1).LineGarmentCount, c.garments) << c.what;
    ASSERT_EQ(m.MarkerPieceCount, c.pieces) << c.what;
    for (int n = 1; n <= m.MarkerPieceCount; ++n) EXPECT_NE(Piece(n).LaidFlag, 0) << c.what << " piece " << n;
    // Each piece at its own INSERT: no two pieces in one place.
    for (int a = 1; a <= m.MarkerPieceCount; ++a)
      for (int b = a + 1; b <= m.MarkerPieceCount; ++b)
        EXPECT_FALSE(Piece(a).PosX == Piece(b).PosX && Piece(a).PosY == Piece(b).PosY) << c.what << a << " " << b;
  }
}

TEST_F(MarkerImportTest, UnnamedBlocksStayInStockAndSurplusInsertsAreCounted) {
  Dxf d;
  d.Section("BLOCKS");
  Rect(d, "A", 0, 0, 10, 10);
  Rect(d, "B", 0, 0, 12, 10);
  d.EndSec().Section("ENTITIES").Text("1", 0, 0, 1, "WIDTH: 500");
  Insert(d, "A", 50, 50);
  Insert(d, "A", 90, 50);
  Import(d.EndSec().Eof().text, [&] { t.windows.ExpectMessage(1, "INSERTs not laid: 1"); });
  ASSERT_EQ(p.pieces.MarkerPieceCount, 2);
  EXPECT_NE(Piece(1).LaidFlag, 0);
  EXPECT_FLOAT_EQ(Piece(1).PosX, 55);  // the first INSERT
  EXPECT_EQ(Piece(2).LaidFlag, 0);
}

TEST_F(MarkerImportTest, ABlockLessMarkerLaysEachPieceWhereTheFileDrawsIt) {
  Dxf d;
  d.Section("ENTITIES").Text("1", 0, 0, 1, "WIDTH: 100");
  d.Polyline("1", {{10, 10}, {30, 10}, {30, 20}, {10, 10}}, 1);
  d.Polyline("1", {{-30, 10}, {-10, 10}, {-10, 20}, {-30, 10}}, 1);  // centre x < 0: back to stock
  d.Polyline("1", {{40, 10}, {60, 10}, {60, 20}, {40, 10}}, 1);
  Import(d.EndSec().Eof().text);
  ASSERT_EQ(p.pieces.MarkerPieceCount, 3);
  EXPECT_FLOAT_EQ(Piece(1).PosX, 20);
  EXPECT_FLOAT_EQ(Piece(1).PosY, 15);
  EXPECT_NE(Piece(1).LaidFlag, 0);
  EXPECT_EQ(Piece(2).LaidFlag, 0);
  EXPECT_NE(Piece(3).LaidFlag, 0);
}

// A piece lying more than a quarter of its width off the fabric's start
// and a quarter of its height off its edge goes to stock, the first and
// the last piece read too; off one of them only it stays laid.
TEST_F(MarkerImportTest, APieceAQuarterOffBothEdgesGoesToStock) {
  const struct {
    const char* what;
    float x0, y0;  // a 10 x 4 rectangle's lower left corner
    bool laid;
  } kPieces[] = {
      {"off both, read first", -3, -1.5f, false},
      {"off the start only", -3, 10, true},
      {"off the edge only", 10, -1.5f, true},
      {"off the start, its height's quarter just inside", -3, -0.5f, true},
      {"off the edge, its width's quarter just inside", -2, -1.5f, true},
      {"off both, read last", -3, -1.5f, false},
  };
  Dxf d;
  d.Section("ENTITIES").Text("1", 0, 0, 1, "WIDTH: 100");
  for (const auto& k : kPieces)
    d.Polyline("1", {{k.x0, k.y0}, {k.x0 + 10, k.y0}, {k.x0 + 10, k.y0 + 4}, {k.x0, k.y0 + 4}, {k.x0, k.y0}}, 1);
  Import(d.EndSec().Eof().text);
  ASSERT_EQ(p.pieces.MarkerPieceCount, 6);
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(Piece(n).LaidFlag != 0, kPieces[n - 1].laid) << kPieces[n - 1].what;
}

// The marker window's stock shows the import's pieces left in stock.
TEST_F(MarkerImportTest, TheStockShowsWhatTheImportLeftInIt) {
  namespace ui = platform::ui;
  marker::shell::RegisterMarkerWindow(p);
  ui::Form& main = marker::shell::MarkerWindow(p);
  main.Get("CmmdToolbar").buttons.resize(30);
  ui::Show(t.ui, main);
  Dxf d;
  d.Section("BLOCKS");
  Rect(d, "A", 0, 0, 10, 10);
  Rect(d, "B", 0, 0, 12, 10);
  d.EndSec().Section("ENTITIES").Text("1", 0, 0, 1, "WIDTH: 500");
  Insert(d, "A", 50, 50);  // B is named by no INSERT: in stock
  Import(d.EndSec().Eof().text);
  ASSERT_EQ(p.pieces.MarkerPieceCount, 2);
  ASSERT_EQ(Piece(2).LaidFlag, 0);
  std::vector<std::string> counts;
  for (int16_t s = 1; s <= p.pieces.Line(1).LinePieceCount; ++s) {
    int16_t picture = 0;
    for (int16_t pic = 1; pic <= p.pieces.Line(1).LinePieceCount; ++pic)
      if (p.pieces.StockSlotOrder(pic, 1) == s) picture = pic;
    ASSERT_NE(picture, 0) << "slot " << s;
    counts.push_back(main.Get("N", picture).caption);
  }
  EXPECT_EQ(counts, (std::vector<std::string>{"0", "1"}));
}

TEST_F(MarkerImportTest, RallyReadsALineFeedFileThroughItsRepairedCopy) {
  p.exchange.DxfRallyOption = 1;
  Dxf d;
  d.Section("BLOCKS");
  Rect(d, "A", 0, 0, 10, 10);
  d.EndSec().Section("ENTITIES").Text("1", 0, 0, 1, "WIDTH: 500");
  Insert(d, "A", 50, 50);
  const std::string crlf = d.EndSec().Eof().text;
  std::string lf;
  for (char ch : crlf)
    if (ch != '\r') lf += ch;
  Import(lf);
  EXPECT_EQ(p.pieces.MarkerPieceCount, 1);
  EXPECT_EQ(p.exchange.MarkerExchangePath, "C:\\ProTamsu\\Mak\\MNew.Dxf");
  EXPECT_EQ(Get("Mak/MNew.Dxf"), crlf);
  // An ordinary file leaves no copy behind.
  std::filesystem::remove(Host("Mak/MNew.Dxf"));
  Import(crlf, [&] { t.windows.ExpectMessage(6, "M.Gar"); });
  EXPECT_FALSE(std::filesystem::exists(Host("Mak/MNew.Dxf")));
  EXPECT_EQ(p.exchange.MarkerExchangePath, "C:\\ProTamsu\\Mak\\M.dxf");
}

// The whole outcome of an import as text: every file it left beside the
// marker file, byte for byte, and every piece as laid, its placed points too.
std::string Outcome(MarkerImportTest& f) {
  std::string out;
  for (const auto& [name, bytes] : exchange_test::Folder(f.Host("Mak")))
    if (name != "M.dxf") out += "== " + name + "\n" + bytes + "\n";
  const auto num = [](double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return std::string(buf);
  };
  files::MarkerPieceSet& m = f.p.pieces;
  out += "== marker: width " + num(f.p.fabric.FabricWidth) + ", codes " + std::to_string(m.GarmentCodeCount) +
         ", lines " + std::to_string(m.AssortLineCount) + ", pieces " + std::to_string(m.MarkerPieceCount) + "\n";
  for (int j = 1; j <= m.AssortLineCount; ++j)
    out += "line " + std::to_string(j) + " " + m.Line(j).LineCodeName + " garments " +
           std::to_string(m.Line(j).LineGarmentCount) + " pieces " + std::to_string(m.Line(j).LinePieceCount) + "\n";
  for (int n = 1; n <= m.MarkerPieceCount; ++n) {
    const files::MarkerPiece& pc = m.Piece(n);
    out += "piece " + std::to_string(n) + " " + pc.PieceNote + " laid " + std::to_string(pc.LaidFlag) + " at " +
           num(pc.PosX) + "," + num(pc.PosY) + " angle " + num(pc.PieceAngle) + " mirror " +
           std::to_string(pc.MirrorFlags) + " box " + num(pc.PlacedXMin) + "," + num(pc.PlacedYMin) + " " +
           num(pc.PlacedXMax) + "," + num(pc.PlacedYMax) + " grain " + num(pc.GrainAngle) + "\n";
    const files::PointStore& s = m.MarkerPointStore;
    for (int32_t i = pc.FirstPoint; i < pc.FirstPoint + pc.OutlineCount + pc.InnerCount; ++i) {
      const size_t at = files::PointStore::At(i);
      out += " " + num(s.PlacedX[at]) + "," + num(s.PlacedY[at]) + ":" + std::to_string(s.PlacedKind[at]) + "\n";
    }
  }
  return out;
}

// A marker that holds the number forms the readers meet (signs, a leading
// point, a trailing point, exponents, blanks about a value, a repaired
// "..", right-aligned codes, a stray line), each kind of piece record and
// INSERTs turned and mirrored: what the import makes of it, compared whole.
std::string MixedMarker() {
  Dxf d;
  d.P(999, "written for the import's outcome");
  d.Section("BLOCKS");
  for (const char* size : {"S", "M"}) {
    const bool m = size[0] == 'M';
    for (const char* piece : {"FRONT", "BACK"}) {
      const bool back = piece[0] == 'B';
      d.Block(std::string(piece) + "-" + size);
      d.P(0, "POLYLINE").P(8, "1").P(66, "1").P(70, "1");
      const char* xs[] = {"0", "+40.", m ? "4.4e1" : "4e1", " 20.25 ", ".5", "-0"};
      const char* ys[] = {"-0.0", "0", m ? "33.5" : "3.2E+01", "..45", back ? "1.25E+01" : "12.5", "0"};
      for (int i = 0; i < 6; ++i) d.P(0, "VERTEX").P(8, "1").P(10, xs[i]).P(20, ys[i]);
      d.P(0, "SEQEND").P(8, "1");
      d.Polyline("14", {{2, 2}, {38, 2}, {36, 28}, {2, 2}});
      d.Line("8", 10, 5, 10, 20).Line("4", 40, 10, 42.5, 10);
      d.Point("13", 15.125, 8.0625).Line("7", 5, 15, 35, m ? 17 : 15);
      d.Text("1", 5, 5, 1, std::string("Piece Name: ") + piece).Text("1", 5, 7, 1, "Category: Cotton");
      d.Text("1", 5, 9, 1, "Annotation: Fold").Text("1", 6, 11, 2.5, "Free text");
      d.Text("1", 0, 0, 1, std::string("Size: ") + size).EndBlk();
    }
  }
  d.EndSec().Section("ENTITIES").Text("1", 0, 0, 1, "WIDTH: 1.5e2");
  d.text += "  0\r\nINSERT\r\n  8\r\n1\r\n  2\r\nFRONT-S\r\n 10\r\n  100.5\r\nstray line\r\n 20\r\n50\r\n";
  MarkerImportTest::Insert(d, "BACK-S", 200, 60, 90);
  MarkerImportTest::Insert(d, "FRONT-M", 100, 120, 30, -1);
  d.P(0, "INSERT").P(8, "1").P(2, "BACK-M").P(10, "300").P(20, "1.5e2").P(41, "-1").P(42, "-1").P(50, "-45");
  MarkerImportTest::Insert(d, "Nowhere", 1, 1);
  return d.EndSec().Eof().text;
}

TEST_F(MarkerImportTest, TheOutcomeOfAnImportIsItsGoldenFile) {
  struct Case {
    const char* golden;
    std::string text;
  } cases[] = {
      {"marker_import_mixed.golden", MixedMarker()},
      {"marker_import_skirt.golden", exchange_test::Fixture("skirt_aama.dxf")},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(Host("Mak"));
    std::filesystem::create_directories(Host("Mak"));
    Import(c.text);
    ExpectGolden(Outcome(*this), c.golden);
  }
}

TEST_F(MarkerImportTest, AFileWithoutPiecesLeavesAnEmptyMarker) {
  Dxf d;
  d.Section("ENTITIES").Text("1", 0, 0, 1, "WIDTH: 500");
  Import(d.EndSec().Eof().text);
  EXPECT_EQ(p.pieces.MarkerPieceCount, 0);
  EXPECT_EQ(p.pieces.GarmentCodeCount, 0);
  EXPECT_EQ(Get("Mak/M.Gar"), "8,10,0,0,0\r\n102,\"\",\"\"\r\n");
}

}  // namespace
