// The size table: the used-size list, compaction with the cache slots that
// follow their sizes, clearing, inserting and deleting the size file.
#include "cad/grading/size_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/size_cache.h"
#include "cad/words/messages.h"
#include "platform/paths.h"
#include "testing/program_fixture.h"

namespace {

using tamsu::grading::CodeName;
using tamsu::grading::SizeName;

struct SizeTableTest : protamsu::testing::ProgramFixture {
  // Sizes named by `names`, one code "Chest" whose value in size s is 10 s.
  void Table(std::vector<std::string> names) {
    auto& t = p.sizeTable;
    t.SizeNames = names;
    t.SizeCount = static_cast<int16_t>(names.size());
    t.CodeNames = {"Chest"};
    t.CodeCount = 1;
    for (int16_t s = 1; s <= t.SizeCount; ++s) t.Value(1, s) = 10.0f * s;
  }
};

TEST_F(SizeTableTest, UseCodeListsOnlyMarkedSizesAndAlwaysTheCurrentOne) {
  auto& t = p.sizeTable;
  Table({"S", "M", "L", "XL"});
  t.CodeNames[0] = "*G";
  t.Value(1, 1) = 0;
  t.Value(1, 3) = 0;
  t.Value(1, 4) = 0;
  t.CurrentSize = 4;
  t.UseCodeOption = 1;
  tamsu::grading::BuildUsedSizeList(p);
  EXPECT_EQ(t.UsedSizeCount, 2);
  EXPECT_EQ(t.UsedSizeList[0], 2);
  EXPECT_EQ(t.UsedSizeList[1], 4);
  EXPECT_EQ(t.Value(1, 4), 1.0f);  // the current size is always listed
  EXPECT_EQ(t.UsedSizePosition[2], 0);
  EXPECT_EQ(t.CurrentSizePosition, 2);

  // Code 1 without "*": the option goes off at the next rebuild.
  t.CodeNames[0] = "Chest";
  tamsu::grading::BuildUsedSizeList(p);
  EXPECT_EQ(t.UseCodeOption, 0);
  EXPECT_EQ(t.UsedSizeCount, 4);
  EXPECT_EQ(t.CurrentSizePosition, 4);

  // On again: a size the list leaves out has no row, whatever the list
  // before it gave it; the first size too.
  t.CodeNames[0] = "*G";
  t.UseCodeOption = 1;
  tamsu::grading::BuildUsedSizeList(p);
  EXPECT_EQ((std::vector<int16_t>{t.UsedSizePosition[0], t.UsedSizePosition[1], t.UsedSizePosition[2],
                                  t.UsedSizePosition[3]}),
            (std::vector<int16_t>{0, 1, 0, 2}));
}

TEST_F(SizeTableTest, CompactingSizesMovesValuesAndCacheSlotsWithTheirNames) {
  auto& t = p.sizeTable;
  Table({" S", "", "M "});
  t.CurrentSize = 3;
  tamsu::store::CacheSlot(p, 3, 8).SavedCommandCount = 17;
  tamsu::store::CacheSlot(p, 2, 8).SavedCommandCount = 5;
  tamsu::grading::CompactSizeNames(p);
  EXPECT_EQ(t.SizeCount, 2);
  EXPECT_EQ(SizeName(p, 1), "S");
  EXPECT_EQ(SizeName(p, 2), "M");
  EXPECT_EQ(t.Value(1, 2), 30.0f);
  EXPECT_EQ(t.Value(1, 3), 0.0f);
  EXPECT_EQ(t.CurrentSize, 2);
  EXPECT_EQ(t.BaseSize, 2);
  EXPECT_EQ(tamsu::store::CacheSlot(p, 2, 8).SavedCommandCount, 17);  // its geometry went with it
  EXPECT_EQ(tamsu::store::CacheSlot(p, 3, 8).SavedCommandCount, 0);
}

TEST_F(SizeTableTest, CompactingCodesClosesGapsAndLeavesThreeEmptyCodesBehind) {
  auto& t = p.sizeTable;
  Table({"S", "M"});
  t.CodeNames = {"", " Waist", "Hip"};
  t.CodeCount = 3;
  t.Value(2, 1) = 70;
  t.Value(3, 2) = 99;
  t.Value(4, 1) = 5;  // a stray value just past the table
  tamsu::grading::CompactCodeNames(p);
  EXPECT_EQ(t.CodeCount, 2);
  EXPECT_EQ(CodeName(p, 1), "Waist");
  EXPECT_EQ(CodeName(p, 2), "Hip");
  EXPECT_EQ(t.Value(1, 1), 70.0f);
  EXPECT_EQ(t.Value(2, 2), 99.0f);
  for (int16_t c = 3; c <= 5; ++c) {
    EXPECT_EQ(CodeName(p, c), "");
    EXPECT_EQ(t.Value(c, 1), 0.0f) << c;
  }

  t.CodeNames = {""};  // the only code deleted in the grid
  t.CodeCount = 1;
  tamsu::grading::CompactCodeNames(p);
  EXPECT_EQ(t.CodeCount, 0);
}

TEST_F(SizeTableTest, ClearingAllLeavesSizeOneCurrentAndBase) {
  auto& t = p.sizeTable;
  Table({"S", "M", "L"});
  t.CurrentSize = t.BaseSize = 3;
  p.grading.ExtraSizeTables[0].ExtraCodeCount = 2;
  tamsu::grading::ClearSizeTables(p, 1);
  EXPECT_EQ(t.SizeCount, 0);
  EXPECT_EQ(t.CodeCount, 0);
  EXPECT_EQ(t.CurrentSize, 1);
  EXPECT_EQ(t.BaseSize, 1);
  EXPECT_EQ(t.SizeModified, 1);
  EXPECT_EQ(p.grading.ExtraSizeTables[0].ExtraCodeCount, 2);  // the extra stores are their own
  tamsu::grading::ClearSizeTables(p, -2);
  EXPECT_EQ(p.grading.ExtraSizeTables[0].ExtraCodeCount, 0);
  EXPECT_EQ(p.grading.ExtraSizeTables[0].ExtraCurrentSize, 1);
}

TEST_F(SizeTableTest, InsertingBeforeTheCurrentSizeMovesItWithItsRow) {
  auto& t = p.sizeTable;
  Table({"S", "M", "L"});
  t.CodeNames[0] = "*Use";
  t.CurrentSize = t.BaseSize = 2;
  tamsu::store::CacheSlot(p, 2, 7).SavedPointCounter = 9;
  tamsu::grading::InsertSize(p, 2);
  EXPECT_EQ(t.SizeCount, 4);
  EXPECT_EQ(SizeName(p, 2), "");
  EXPECT_EQ(SizeName(p, 3), "M");
  EXPECT_EQ(t.Value(1, 3), 20.0f);
  EXPECT_EQ(t.Value(1, 2), 1.0f);  // a new size is in use when code 1 says so
  EXPECT_EQ(t.CurrentSize, 3);
  EXPECT_EQ(t.BaseSize, 3);
  EXPECT_EQ(tamsu::store::CacheSlot(p, 3, 7).SavedPointCounter, 9);
  EXPECT_EQ(tamsu::store::CacheSlot(p, 2, 7).SavedPointCounter, 0);
  tamsu::grading::AppendSize(p);
  EXPECT_EQ(t.Value(1, 5), 1.0f) << "an added size is in use likewise";

  tamsu::grading::InsertSizeCode(p, 1);
  EXPECT_EQ(t.CodeCount, 2);
  EXPECT_EQ(CodeName(p, 2), "*Use");
  EXPECT_EQ(t.Value(2, 3), 20.0f);
  EXPECT_EQ(t.Value(2, 1), 10.0f) << "every size's value moves with its code";
  EXPECT_EQ(t.Value(1, 3), 0.0f);
  // A place before no code inserts nothing.
  for (int16_t before : {0, 3}) {
    tamsu::grading::InsertSizeCode(p, before);
    EXPECT_EQ(t.CodeCount, 2) << before;
  }
}

// A grade point's rule row: an axis letter of either case, any second
// character, then digits, five or six characters in all.
TEST(GradePointCodeTest, TheNamesOfGradePointRows) {
  const struct {
    const char* name;
    bool want;
  } kCases[] = {{"X0101", true}, {"Y0101", true}, {"x05S1", false}, {"yA0101", true}, {"Z0101", false},
                {"X010", false}, {"X010101", false}, {"X01a1", false}};
  for (const auto& c : kCases) EXPECT_EQ(tamsu::grading::IsGradePointCode(c.name), c.want) << c.name;
}

TEST_F(SizeTableTest, ThePoolCopyOfADroppedSizeReturnsToTheFreeList) {
  auto& t = p.sizeTable;
  UseOwnTools();
  tamsu::store::ResetElementStore(p, 0);
  Table({"S", "", "M"});
  const int32_t freeBefore = p.sizeCache.PoolFreeCount;
  // A pool copy held by the unnamed size 2, the one compaction drops.
  p.sizeCache.VirtualData = 1;
  t.CurrentSize = 2;
  p.layers.CurrentLayer = 8;
  p.store.NumberingLayer = 8;
  for (int i = 0; i < 3; ++i) tamsu::store::AddPoint(p, tamsu::store::ElemPoint, static_cast<float>(i), 0, 0, 0);
  tamsu::store::SwapSizeGeometry(p, 1);
  ASSERT_EQ(tamsu::store::CacheSlot(p, 2, 8).Cached, 1);
  ASSERT_LT(p.sizeCache.PoolFreeCount, freeBefore);
  t.CurrentSize = 1;
  tamsu::grading::CompactSizeNames(p);
  EXPECT_EQ(tamsu::store::CacheSlot(p, 2, 8).Cached, 0);
  EXPECT_EQ(p.sizeCache.PoolFreeCount, freeBefore);
}

TEST_F(SizeTableTest, DeletingTheSizeFileAsksFirstAndNeverDeletesTheStartUpTable) {
  auto& t = p.sizeTable;
  const struct { const char* path; int16_t answer; bool asked, gone; } kCases[] = {
      {"C:\\ProTamsu\\Size\\Shirt.siz", 6, true, true},
      {"C:\\ProTamsu\\Size\\Shirt.siz", 7, true, false},
      {"C:\\Style\\Size.siz", 6, false, false},
  };
  for (const auto& c : kCases) {
    const auto host = platform::HostPath(c.path);
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host) << "6\r\n";
    messages.clear();
    messageRecorder.answer = c.answer;
    t.SizeFilePath = c.path;
    t.SizeModified = 0;
    tamsu::grading::DeleteSizeFile(p);
    EXPECT_EQ(!messages.empty() && messages[0] == tamsu::words::kMsgDeleteFile, c.asked) << c.path;
    EXPECT_EQ(!std::filesystem::exists(host), c.gone) << c.path;
    EXPECT_EQ(t.SizeModified, 1);
  }
}

}  // namespace
