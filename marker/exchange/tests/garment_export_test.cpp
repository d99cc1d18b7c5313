// SAVE AAMA of the garment window: the garment pieces written as AAMA DXF,
// judged by ezdxf, and read back by LOAD AAMA.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <filesystem>
#include <regex>
#include <string>

#include "dxf_peer.h"
#include "exchange_fixture.h"
#include "marker/exchange/exchange.h"
#include "testing/full_disk.h"

namespace {

using exchange_test::ExchangeTest;
using exchange_test::Fixture;
namespace ex = marker::exchange;
namespace files = marker::files;

using exchange_test::Listing;
using exchange_test::WithoutClock;

struct GarmentExportTest : ExchangeTest {
  void ImportJacket() {
    Put("Dxf/Jacket.dxf", Fixture("jacket_aama.dxf"));
    t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\Jacket.dxf");
    ex::MkImportAamaGarment(p);
    ASSERT_EQ(p.pieces.MarkerPieceCount, 3);
  }
  void Export(const std::string& path) {
    t.windows.ExpectFile(path);
    ex::MkExportAamaGarment(p);
  }
};

TEST_F(GarmentExportTest, TheJacketIsWrittenAsTheGoldenFileAndEzdxfReadsIt) {
  ImportJacket();
  ExpectGolden(Get("Dxf/Jacket.Gar"), "jacket.Gar");
  ExpectGolden(Get("Dxf/JacketM.Gam"), "jacketM.Gam");
  Export("C:\\ProTamsu\\Dxf\\Saved.dxf");
  const std::string out = Get("Dxf/Saved.dxf");
  ExpectGolden(WithoutClock(out), "jacket_export.dxf");
  EXPECT_TRUE(std::regex_search(out, std::regex("Creation Date:[1-9][0-9]?/[1-9][0-9]?/[0-9]{4}\r\n")));
  EXPECT_EQ(p.exchange.MarkerExchangePath, "C:\\ProTamsu\\Dxf\\Saved.dxf");
  const std::string listing = Listing(Host("Dxf/Saved.dxf"));
  if (listing.empty()) GTEST_SKIP() << "ezdxf is not installed";
  ExpectGolden(WithoutClock(listing), "jacket_export.listing");
}

}  // namespace

namespace {

// A piece's points as sorted texts "kind x y" (the inner ones come back in
// the import's buffer order). With `asReadBack`, V notches (20, 26, 26)
// are given as the lines they come back as (40, 46, 46).
std::vector<std::string> Points(const files::MarkerPieceSet& m, const files::MarkerPiece& pc, bool asReadBack = false) {
  std::vector<std::string> out;
  const int32_t end = pc.FirstPoint + pc.OutlineCount + pc.InnerCount;
  for (int32_t i = pc.FirstPoint; i < end; ++i) {
    const size_t s = files::PointStore::At(i);
    int16_t kind = m.MarkerPointStore.PointKind[s];
    const bool inner = i >= pc.FirstPoint + pc.OutlineCount;
    const int16_t next = i + 1 < end ? m.MarkerPointStore.PointKind[files::PointStore::At(i + 1)] : int16_t{0};
    if (asReadBack && inner && (kind == 26 || (kind == 20 && next == 26))) kind = kind == 20 ? int16_t{40} : int16_t{46};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d %.3f %.3f", kind, m.MarkerPointStore.SourceX[s], m.MarkerPointStore.SourceY[s]);
    out.emplace_back(inner ? std::string("i ") + buf : std::to_string(i - pc.FirstPoint) + " " + buf);
    if (inner && kind == 50) {
      for (int d = 1; d <= 2; ++d) {
        const size_t t = files::PointStore::At(i + d);
        std::snprintf(buf, sizeof buf, " %.3f", d == 1 ? m.MarkerPointStore.SourceX[t] : m.MarkerPointStore.SourceY[t]);
        out.back() += buf;
      }
      i += 2;
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(GarmentExportTest, LoadAamaReadsTheExportBackToTheSamePiecesButTheKnownLosses) {
  ImportJacket();
  Export("C:\\ProTamsu\\Dxf\\Saved.dxf");
  const files::MarkerPieceSet before = p.pieces;
  t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\Saved.dxf");
  ex::MkImportAamaGarment(p);
  files::MarkerPieceSet& m = p.pieces;
  ASSERT_EQ(m.MarkerPieceCount, before.MarkerPieceCount);
  EXPECT_EQ(m.Code(1).CodeKindCount, 3);  // each exported piece is a kind of quantity 1
  for (int n = 1; n <= m.MarkerPieceCount; ++n) {
    const files::MarkerPiece &a = before.MarkerPieceTable[n], &b = m.MarkerPieceTable[n];
    ASSERT_EQ(b.OutlineCount, a.OutlineCount) << n;
    ASSERT_EQ(b.InnerCount, a.InnerCount) << n;
    EXPECT_FLOAT_EQ(b.XMax, a.XMax) << n;
    EXPECT_FLOAT_EQ(b.YMax, a.YMax) << n;
    EXPECT_FLOAT_EQ(b.GrainAngle, a.GrainAngle) << n;
    EXPECT_EQ(b.GrainStart, a.GrainStart) << n;
    EXPECT_EQ(b.NameLabel.Text, a.NameLabel.Text) << n;
    EXPECT_EQ(Points(m, b), Points(before, a, true)) << n;
  }
}

TEST_F(GarmentExportTest, AFailedWriteNamesTheFileAndLeavesNoPartOfIt) {
  ImportJacket();
  Export("C:\\ProTamsu\\Dxf\\Saved.dxf");
  const std::string old = Get("Dxf/Saved.dxf");
  struct Case {
    const char* what;
    const char* path;
    const char* shown;
    bool full;  // and over the file written before, replaced on a Yes
  } cases[] = {
      {"missing folder", "C:\\ProTamsu\\Nowhere\\Saved.dxf", "Nowhere\\Saved.dxf", false},
      {"full disk", "C:\\ProTamsu\\Dxf\\Saved.dxf", "Saved.dxf", true},
  };
  for (const Case& c : cases) {
    {
      protamsu::testing::FullDisk full(2000, c.full);
      t.windows.ExpectFile(c.path);
      if (c.full) t.windows.ExpectMessage(6, c.path);
      t.windows.ExpectMessage(1, c.shown);
      ex::MkExportAamaGarment(p);
    }
    EXPECT_EQ(Get("Dxf/Saved.dxf"), old) << c.what;
    for (const auto& e : std::filesystem::directory_iterator(Host("Dxf")))
      EXPECT_EQ(e.path().filename().string().find("Saved.dxf."), std::string::npos) << e.path();
  }
  // A cancelled dialog, and a marker without pieces, write nothing.
  t.windows.ExpectFileCancel();
  ex::MkExportAamaGarment(p);
  p.pieces.MarkerPieceCount = 0;
  ex::MkExportAamaGarment(p);
  EXPECT_EQ(Get("Dxf/Saved.dxf"), old);
}

}  // namespace
