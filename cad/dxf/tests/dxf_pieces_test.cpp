// The AAMA DXF import hands its pieces over: the graph file it opens
// replays one exchange block per piece, and each size shows the pieces the
// DXF drew for it, in the base size and another, live = replay.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cad/digitizer/digitizer.h"
#include "cad/dxf/tests/dxf_import_fixture.h"
#include "cad/files/exchange_pieces.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/text_store.h"
#include "cad/store/element_store.h"
#include "cad/store/store_debug.h"
#include "cad/translate/translate.h"
#include "testing/replay_harness.h"

namespace tamsu::dxf {
namespace {

using testing::DxfImportTest;
using testing::FixtureBytes;

struct DxfPiecesTest : DxfImportTest {
  void SetUp() override {
    DxfImportTest::SetUp();
    digitizer::RegisterDigitizeCommands(p);
    translate::RegisterTranslationCommands(p);
    files::RegisterExchangeRecords(p);
    PutDxf("Skirt.dxf", FixtureBytes("skirt_sizes.dxf"));
  }
  int16_t Pieces() {
    int16_t n = 0;
    for (int16_t k = 1; k <= 4; ++k)
      if (const int16_t h = geomutil::FindObjectByNumber(p, k); h != 0 && p.store.ElemType[h] == store::KindDigitizedPiece) ++n;
    return n;
  }
  // The texts of the piece's free texts.
  std::string FirstPieceText(int16_t h) {
    const store::ElementStore& s = p.store;
    for (int16_t e = s.ElemNext[h];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == store::ElemPieceTextVertex) return geomutil::ReadTextRecord(p, s.ElemValue[e]);
      if (e == store::ObjectEnd(s, h)) return {};
    }
  }
};

TEST_F(DxfPiecesTest, EachSizeShowsThePiecesTheDxfDrewForIt) {
  Import("Skirt.dxf");
  EXPECT_EQ(p.files.ExchangeSizeList, "AAMA SIZE:,S,M,L,");
  ASSERT_EQ(p.sizeTable.CurrentSize, 2);
  ASSERT_EQ(Pieces(), 1) << "M's piece, opened";
  const int16_t back = geomutil::FindObjectByNumber(p, 1);
  EXPECT_EQ(FirstPieceText(back), "Back'`0.5'`90'`33'`13");
  // Every regeneration takes new text records, as a regrade does: started
  // from the count the open started from, it gives the same store.
  const std::string opened = store::DumpStore(p);
  protamsu::testing::ReplayHarness replay{p};
  auto regenerate = [&](int16_t size) {
    p.sizeTable.CurrentSize = size;
    p.geomutil.Texts.TextStoreCount = 0;
    const std::vector<std::string> journal = replay.Journal();
    replay.Regenerate();
    EXPECT_EQ(replay.Journal(), journal) << size;
    EXPECT_EQ(store::CheckRing(p), "") << size;
    return store::DumpStore(p);
  };
  EXPECT_EQ(regenerate(2), opened) << "live = replay";
  for (int16_t size : {int16_t{1}, int16_t{3}}) {
    const std::string once = regenerate(size);
    EXPECT_EQ(Pieces(), size == 3 ? 0 : 1) << "the DXF drew one piece for S and one for M, none for L: " << size;
    EXPECT_EQ(regenerate(size), once) << size;
  }
  EXPECT_EQ(p.drawing.TempPoints.Count, 0);
  EXPECT_EQ(messages.front(), 7) << "only the name question";
  EXPECT_EQ(messages.size(), 1u);
}

// The real export of another pattern program: both pieces reach the drawing
// with their sew lines, notches and dart, and a replay gives the same store.
TEST_F(DxfPiecesTest, TheRealExportOpensIntoTwoPiecesWithTheirMarks) {
  PutDxf("Real.dxf", FixtureBytes("seamly2d-skirt-block-aama-r12_pieces.dxf"));
  p.settings.DxfResolutionFactor = 10;
  Import("Real.dxf");
  ASSERT_EQ(Pieces(), 2);
  for (int16_t k = 1; k <= 2; ++k) {
    SCOPED_TRACE(k);
    const int16_t h = geomutil::FindObjectByNumber(p, k);
    std::map<int16_t, int> kinds;
    for (int16_t e = p.store.ElemNext[h];; e = p.store.ElemNext[e]) {
      ++kinds[p.store.ElemType[e]];
      if (e == store::ObjectEnd(p.store, h)) break;
    }
    EXPECT_GT(kinds[store::ElemOutlineVertex], 10);
    EXPECT_GT(kinds[store::ElemSymbolVertex], 10) << "the sew line and the dart, as symbol lines: not sewn into the piece";
    EXPECT_GE(kinds[store::ElemNotchVertex], 2) << "the notches";
    EXPECT_GT(kinds[store::ElemPieceTextVertex], 0) << "the piece texts";
  }
  const std::string opened = store::DumpStore(p);
  protamsu::testing::ReplayHarness replay{p};
  p.geomutil.Texts.TextStoreCount = 0;
  replay.Regenerate();
  EXPECT_EQ(store::DumpStore(p), opened) << "live = replay";
}

}  // namespace
}  // namespace tamsu::dxf
