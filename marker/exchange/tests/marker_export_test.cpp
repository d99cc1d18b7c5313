// SAVE AAMA of the marker file window: the marker's pieces as blocks, laid
// by their INSERTs, with "Fix Assort" off and on; judged by ezdxf and read
// back by LOAD AAMA.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "dxf_peer.h"
#include "exchange_fixture.h"
#include "marker/exchange/exchange.h"
#include "marker/view/texts.h"
#include "testing/full_disk.h"

namespace {

using exchange_test::ExchangeTest;
namespace ex = marker::exchange;
namespace files = marker::files;

using exchange_test::Listing;
using exchange_test::WithoutClock;

struct MarkerExportTest : ExchangeTest {
  // Seven pieces of one garment line of six: squares of side 2 with a point
  // (1, 0) kind 1 on their lower edge; piece 1 turned 90, piece 2 mirrored
  // in x, piece 3 in stock, piece 5 named FRONT, 6 and 7 BACK-2.
  void SetUp() override {
    ExchangeTest::SetUp();
    files::MarkerPieceSet& m = p.pieces;
    m.AssortLineCount = 1;
    m.Line(1).LinePieceCount = 6;
    m.Line(1).LineGarmentCount = 2;
    m.Line(1).LineCodeName = "M";
    m.Line(1).LineStyleName = "Shirt";
    m.CurrentStyleCode = 1;
    p.fabric.FabricWidth = 152.4f;
    for (int16_t n = 1; n <= 7; ++n) {
      files::MarkerPiece& pc = m.Piece(n);
      pc.FirstPoint = files::kFirstGarmentSlot + 20 * (n - 1);
      const float pts[][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
      pc.OutlineCount = 6;
      pc.InnerCount = 3;
      for (int i = 0; i < 6; ++i) Set(pc.FirstPoint + i, pts[i][0], pts[i][1], i == 1 ? 1 : 0);
      // A text of record 1 at (1, 1), height 0.5, angle 30.
      Set(pc.FirstPoint + 6, 1, 1, 50);
      Set(pc.FirstPoint + 7, 0.5f, 30, 50);
      Set(pc.FirstPoint + 8, n == 4 ? 0.0f : 1.0f, 0, 50);  // piece 4's names no record
      pc.LaidFlag = 1;
      pc.PosX = 10.0f * n, pc.PosY = 5;
      pc.GrainStart = {0.5f, 1}, pc.GrainEnd = {1.5f, 1};
      pc.NameLabel.Height = pc.CategoryLabel.Height = pc.AnnotationLabel.Height = 0.3f;
    }
    m.Piece(1).PieceAngle = 90;
    m.Piece(2).MirrorFlags = 2;
    m.Piece(3).LaidFlag = 0;
    m.Piece(5).NameLabel.Text = "FRONT";
    m.Piece(6).NameLabel.Text = m.Piece(7).NameLabel.Text = "BACK-2";
    m.MarkerPieceCount = 7;
    p.texts.MkCurrentText = "Shirt front";
    marker::view::MkTextRecord(p, -1);
  }
  void Set(int32_t slot, float x, float y, int16_t kind) {
    files::PointStore& st = p.pieces.MarkerPointStore;
    const size_t a = files::PointStore::At(slot);
    st.SourceX[a] = st.PlacedX[a] = x;
    st.SourceY[a] = st.PlacedY[a] = y;
    st.PointKind[a] = st.PlacedKind[a] = kind;
  }
  std::string Export(int16_t fixAssort) {
    p.shell.settings.FixAssortFlag = fixAssort;
    std::filesystem::create_directories(Host("Dxf"));
    t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\Mark.aama");
    // The file of an earlier export is replaced on a Yes.
    if (std::filesystem::exists(Host("Dxf/Mark.dxf"))) t.windows.ExpectMessage(6, "Mark.dxf");
    t.windows.ExpectMessage(1, "marker: 1");  // piece 3, in stock, is left out
    ex::ExportAamaMarker(p);
    return Get("Dxf/Mark.dxf");
  }
};

TEST_F(MarkerExportTest, FixAssortOffAndOnAreWrittenAsTheGoldenFilesAndEzdxfReadsThem) {
  const struct {
    int16_t fix;
    const char* golden;
  } kCases[] = {{0, "marker_export_off.dxf"}, {1, "marker_export_fix.dxf"}};
  p.pieces.GarmentBaseName = "C:\\ProTamsu\\Gar\\Shirt";
  for (const auto& c : kCases) {
    const std::string out = Export(c.fix);
    ASSERT_FALSE(out.empty()) << c.golden;
    ExpectGolden(WithoutClock(out), c.golden);
    EXPECT_EQ(p.exchange.MarkerExchangePath, "C:\\ProTamsu\\Dxf\\Mark.aama");
    EXPECT_EQ(p.pieces.GarmentBaseName, "C:\\ProTamsu\\Gar\\Shirt");  // the marker keeps its garment
    const std::string listing = Listing(Host("Dxf/Mark.dxf"));
    if (listing.empty()) continue;  // ezdxf is not installed
    EXPECT_NE(listing.find("audit errors 0"), std::string::npos) << listing;
  }
}

TEST_F(MarkerExportTest, LoadAamaLaysEachPieceAtItsPlace) {
  Export(0);
  std::filesystem::copy_file(Host("Dxf/Mark.dxf"), Host("Dxf/Back.dxf"));
  p.exchange.DxfScaleFactor = 1;
  t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\Back.dxf");
  ex::ImportAamaMarker(p);
  ASSERT_EQ(p.pieces.MarkerPieceCount, 6);  // piece 3 stayed in stock: not in the file
  // One code, each laid piece a kind of its own: a garment's points are the six pieces'.
  int32_t points = 0;
  for (int16_t n = 1; n <= 6; ++n) points += p.pieces.Piece(n).OutlineCount + p.pieces.Piece(n).InnerCount;
  ASSERT_EQ(p.pieces.GarmentCodeCount, 1);
  EXPECT_EQ(p.pieces.Code(1).CodePointsPerGarment, points);
  const float kXMin[] = {8, 18, 40, 50, 60, 70};  // 1 turned by 90, 2 mirrored in x
  for (int16_t n = 1; n <= 6; ++n) {
    const files::MarkerPiece& pc = p.pieces.Piece(n);
    EXPECT_NEAR(pc.PlacedXMin, kXMin[n - 1], 1e-3) << n;
    EXPECT_NEAR(pc.PlacedYMin, 5, 1e-3) << n;
  }
}

TEST_F(MarkerExportTest, AFailedWriteOrACancelLeavesNoFile) {
  const std::string old = Export(0);
  {
    protamsu::testing::FullDisk full(2000, true);
    t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\Mark.dxf");
    t.windows.ExpectMessage(6, "Mark.dxf");  // replace the export written before
    t.windows.ExpectMessage(1, "Mark.dxf");
    ex::ExportAamaMarker(p);
  }
  EXPECT_EQ(Get("Dxf/Mark.dxf"), old);
  for (const auto& e : std::filesystem::directory_iterator(Host("Dxf")))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  std::filesystem::remove(Host("Dxf/Mark.dxf"));
  t.windows.ExpectFileCancel();
  ex::ExportAamaMarker(p);
  EXPECT_FALSE(std::filesystem::exists(Host("Dxf/Mark.dxf")));
}

// Both AAMA exports ask before replacing an existing file: No writes
// nothing, keeps the file byte for byte and the last exchange path; Yes
// writes the export over it.
TEST_F(MarkerExportTest, AnExistingFileIsReplacedOnlyOnAYes) {
  const struct {
    const char* road;
    void (*run)(marker::Program&);
    const char* told;  // a message after the write, if the road gives one
  } kRoads[] = {{"marker", ex::ExportAamaMarker, "marker: 1"}, {"garment", ex::MkExportAamaGarment, nullptr}};
  for (const auto& r : kRoads) {
    for (const int16_t answer : {7, 6}) {
      Put("Dxf/Mark.dxf", "the user's own file");
      p.exchange.MarkerExchangePath = "C:\\ProTamsu\\Dxf\\Before.dxf";
      t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\Mark.dxf");
      t.windows.ExpectMessage(answer, "C:\\ProTamsu\\Dxf\\Mark.dxf");
      if (answer == 6 && r.told) t.windows.ExpectMessage(1, r.told);
      r.run(p);
      if (answer == 7) {
        EXPECT_EQ(Get("Dxf/Mark.dxf"), "the user's own file") << r.road;
        EXPECT_EQ(p.exchange.MarkerExchangePath, "C:\\ProTamsu\\Dxf\\Before.dxf") << r.road;
      } else {
        EXPECT_NE(Get("Dxf/Mark.dxf").find("EOF"), std::string::npos) << r.road;
        EXPECT_EQ(p.exchange.MarkerExchangePath, "C:\\ProTamsu\\Dxf\\Mark.dxf") << r.road;
      }
      EXPECT_EQ(t.windows.Unanswered(), 0u) << r.road << " " << answer;
    }
  }
}

// The export writes through the one temporary of its target, so the
// temporary a killed export left (its process gone) goes with the next
// export; a live process's and another file's stay.
TEST_F(MarkerExportTest, AnExportClearsTheTemporaryAKilledExportLeft) {
  long gone = 0;
  std::ifstream("/proc/sys/kernel/pid_max") >> gone;  // above every process id
  ASSERT_GT(gone, 1);
  const std::string dead = std::to_string(gone), live = std::to_string(::getppid());
  std::filesystem::create_directories(Host("Dxf"));
  const struct {
    std::string name;
    bool stays;
  } kFiles[] = {
      {"Mark.dxf." + dead + ".0.tmp", false},
      {"Mark.dxf." + live + ".0.tmp", true},
      {"Other.dxf." + dead + ".0.tmp", true},
  };
  for (const auto& f : kFiles) std::ofstream(Host("Dxf/" + f.name)) << "half a marker";
  ASSERT_FALSE(Export(0).empty());
  for (const auto& f : kFiles) EXPECT_EQ(std::filesystem::exists(Host("Dxf/" + f.name)), f.stays) << f.name;
  for (const auto& e : std::filesystem::directory_iterator(Host("Dxf")))
    EXPECT_EQ(e.path().filename().string().find(".dxf.tmp"), std::string::npos) << e.path();
}

}  // namespace

namespace {

// The notches and drill holes of a piece, as each export writes them: the
// marker's blocks draw a notch through its points and mark a drill hole's
// place; the garment's give each notch its place, depth, width and
// direction (a V notch at the middle of its mouth, pointing to its tip).
TEST_F(MarkerExportTest, NotchesAndDrillHolesAreWrittenByBothExports) {
  files::MarkerPiece& pc = p.pieces.Piece(5);
  const struct {
    float x, y;
    int16_t kind;
  } kMarks[] = {{1, 0, 20},    {1, 0.3f, 21},  // a notch 0.3 deep, pointing up
                {1.5f, 1.5f, 20}, {1.6f, 1.5f, 29},  // a drill hole
                {0.8f, 2, 20},  {1, 1.7f, 24}, {1.2f, 2, 21}};  // a V notch 0.4 wide, 0.3 deep, pointing down
  for (const auto& k : kMarks) Set(pc.FirstPoint + 6 + pc.InnerCount++, k.x, k.y, k.kind);
  const auto Lines = [](std::initializer_list<const char*> lines) {
    std::string s;
    for (const char* l : lines) s += std::string(l) + "\r\n";
    return s;
  };
  const std::string vertex = "  0\r\nVERTEX\r\n  8\r\n4\r\n";
  const std::string notchLine = Lines({"  0", "POLYLINE", "  8", "4", " 66", "1", " 70", "0"}) + vertex +
                                Lines({" 10", "1.0000", " 20", "0.0000"}) + vertex +
                                Lines({" 10", "1.0000", " 20", "0.3000", "  0", "SEQEND"});
  const std::string drill = Lines({"  0", "POINT", "  8", "13", " 10", "1.5000", " 20", "1.5000"});
  const std::string marker = Export(0);
  const std::string front = marker.substr(marker.find("FRONT-4"));
  EXPECT_NE(front.find(notchLine), std::string::npos) << "the marker's notch";
  EXPECT_NE(front.find(drill), std::string::npos) << "the marker's drill hole";

  std::filesystem::remove(Host("Dxf/Mark.dxf"));
  t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\Mark.dxf");
  ex::MkExportAamaGarment(p);
  const std::string garment = Get("Dxf/Mark.dxf");
  const struct {
    const char* what;
    std::string text;
  } kGarment[] = {
      {"notch", Lines({"  0", "POINT", "  8", "4", " 10", "1.0000", " 20", "0.0000", " 38", "0.3000", " 39", "0.0000",
                       " 50", "90.0000"})},
      {"drill hole", drill},
      {"V notch", Lines({"  0", "POINT", "  8", "4", " 10", "1.0000", " 20", "2.0000", " 38", "0.3000", " 39", "0.4000",
                         " 50", "270.0000"})},
  };
  for (const auto& k : kGarment) EXPECT_NE(garment.find(k.text), std::string::npos) << "the garment's " << k.what;
  const std::string listing = Listing(Host("Dxf/Mark.dxf"));
  if (!listing.empty()) {
    EXPECT_NE(listing.find("audit errors 0"), std::string::npos) << listing;
  }
}

}  // namespace
