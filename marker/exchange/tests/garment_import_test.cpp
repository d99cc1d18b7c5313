// LOAD AAMA of the garment window: AAMA DXF garments read, written as
// garment files beside the DXF file and loaded; bad files refused with the
// marker and the disk unchanged.
#include <gtest/gtest.h>

#include <filesystem>

#include "exchange_fixture.h"
#include "marker/command/assortment.h"
#include "marker/exchange/exchange.h"
#include "marker/files/garments.h"

namespace {

using exchange_test::ExchangeTest;
using exchange_test::Fixture;
namespace ex = marker::exchange;
namespace files = marker::files;

struct GarmentImportTest : ExchangeTest {
  void Import(const std::string& path) {
    t.windows.ExpectFile(path);
    ex::MkImportAamaGarment(p);
  }
};

TEST_F(GarmentImportTest, TheSkirtOfAnotherPatternProgramLoadsWithItsNotchesGrainAndTexts) {
  Put("Dxf/Skirt.dxf", Fixture("skirt_aama.dxf"));
  Import("C:\\ProTamsu\\Dxf\\Skirt.dxf");
  files::MarkerPieceSet& m = p.pieces;
  ASSERT_EQ(m.GarmentCodeCount, 1);
  EXPECT_EQ(m.Code(1).CodeName, "50");
  EXPECT_EQ(m.Code(1).CodeKindCount, 2);
  EXPECT_EQ(m.GarmentFilePath, "C:\\ProTamsu\\Dxf\\Skirt.Gar");
  EXPECT_EQ(p.exchange.MarkerExchangePath, "C:\\ProTamsu\\Dxf\\Skirt.dxf");
  ASSERT_EQ(m.MarkerPieceCount, 4);  // two kinds, "Quantity: 2" each
  const files::MarkerPiece& back = m.MarkerPieceTable[1];
  EXPECT_EQ(back.NameLabel.Text, "Skirt-back");
  EXPECT_EQ(back.CategoryLabel.Text, "cotton");
  EXPECT_EQ(m.MarkerPieceTable[3].NameLabel.Text, "Skirt-front");
  EXPECT_NE(back.GrainStart, back.GrainEnd);
  int notches = 0, texts = 0;
  for (int n : {1, 3}) {
    const files::MarkerPiece& pc = m.MarkerPieceTable[n];
    EXPECT_GT(pc.OutlineCount, 10);
    EXPECT_LT(pc.XMin, 0);
    for (int32_t i = pc.FirstPoint + pc.OutlineCount; i < pc.FirstPoint + pc.OutlineCount + pc.InnerCount; ++i) {
      const int16_t kind = m.MarkerPointStore.PointKind[files::PointStore::At(i)];
      notches += kind == 20;
      texts += kind == 50;
    }
  }
  EXPECT_EQ(notches, 4);
  EXPECT_EQ(texts, 6);  // "One mirrored pair" in each piece, three slots each
  EXPECT_TRUE(std::filesystem::exists(Host("Dxf/Skirt50.Gam")));
  ExpectGolden(Get("Dxf/Skirt.Gar"), "skirt.Gar");
  ExpectGolden(Get("Dxf/Skirt50.Gam"), "skirt50.Gam");

  // The landed garment reader takes the written files to the same marker.
  const std::string dump = files::DumpMarker(p);
  p.pieces.MarkerModified = 0;
  t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\Skirt.Gar");
  files::LoadGarmentsIntoMarker(p);
  p.pieces.Code(1).CodeAssortCount = 1;
  ASSERT_TRUE(marker::command::RunAssortment(p));
  EXPECT_EQ(files::DumpMarker(p), dump);
}

}  // namespace
