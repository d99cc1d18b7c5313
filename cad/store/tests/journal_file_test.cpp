// The store's journal writer: a journal line is spelled as common's record
// writer spells the same values, and lines go to the file of the open layer
// journal or, only while it is open, to the side journal.
#include "cad/store/journal_file.h"

#include <filesystem>
#include <string>
#include <vector>

#include "cad/store/layers.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "store_fixture.h"
#include "testing/full_disk.h"

namespace {

using namespace tamsu::store;
using storetest::StoreFixture;
namespace fs = std::filesystem;

// A journal line is a Write # record: built field by field it is the record
// common's writer gives for the same values.
TEST(JournalLineTest, IsTheWriteRecordOfItsFields) {
  const struct {
    std::string built, record;
  } kCases[] = {
      {JournalLine().Int(0).Str("Dat_OpenDart").Int(5).Int(0).Int(14).text(),
       vb::WriteRecord(int16_t{0}, "Dat_OpenDart", int16_t{5}, int16_t{0}, int16_t{14})},
      {JournalLine().Int(-101).Int(2).Single(2.5f).Single(0).text(),
       vb::WriteRecord(int16_t{-101}, int16_t{2}, 2.5f, 0.0f)},
      {JournalLine().Int(3).Single(1e7f).text(), vb::WriteRecord(int16_t{3}, 1e7f)},
      {JournalLine().Int(3).Single(-0.25f).text(), vb::WriteRecord(int16_t{3}, -0.25f)},
      {JournalLine().Int(3).Single(1.0f / 3).text(), vb::WriteRecord(int16_t{3}, 1.0f / 3)},
      {JournalLine().Int(101).Single(1.5e-5f).Single(-2).Str("1.5,-2").text(),
       vb::WriteRecord(int16_t{101}, 1.5e-5f, -2.0f, "1.5,-2")},
      {JournalLine().Int(5).Str("").text(), vb::WriteRecord(int16_t{5}, "")},
      {JournalLine().Int(6).Int(-32768).Int(32767).text(), vb::WriteRecord(int16_t{6}, int16_t{-32768}, int16_t{32767})},
  };
  for (const auto& c : kCases) EXPECT_EQ(c.built, c.record);
  EXPECT_EQ(kCases[0].built, "0,\"Dat_OpenDart\",5,0,14");
}

TEST_F(StoreFixture, JournalLinesGoToTheOpenLayerJournalAndTheSideJournalOnlyWhileItIsOpen) {
  p.command.JournalLayer = 9;
  AppendJournalLines(p, kLayerJournalFile, {"3,1", "3,2"});
  AppendJournalLines(p, kSideJournalFile, {"3,5"});  // not open: the line goes nowhere
  EXPECT_FALSE(fs::exists(temp / "Layer0.Mac"));
  p.command.SideJournalLayer = 9;
  EXPECT_TRUE(SideJournalOpen(p));
  AppendJournalLines(p, kSideJournalFile, {"3,6"});
  AppendJournalLines(p, kLayerJournalFile, {"3,3"});
  EXPECT_EQ(Read("Layer9.Mac"), "3,1\r\n3,2\r\n3,3\r\n");
  EXPECT_EQ(Read("Layer0.Mac"), "3,6\r\n");
  p.command.SideJournalLayer = 3;  // a free drawing layer has no side journal
  EXPECT_FALSE(SideJournalOpen(p));
  for (int16_t l : {7, 12}) {  // the first and last journaled layers have one
    p.command.SideJournalLayer = l;
    EXPECT_TRUE(SideJournalOpen(p)) << l;
  }
  p.command.SideJournalLayer = 13;
  EXPECT_FALSE(SideJournalOpen(p));
}

// Lines a full disk cannot take are told to the caller, not lost unseen.
TEST_F(StoreFixture, JournalLinesAFullDiskCannotTakeRaise) {
  p.command.JournalLayer = 9;
  protamsu::testing::FullDisk full(4);
  EXPECT_THROW(AppendJournalLines(p, kLayerJournalFile, {"3,1,\"a line longer than the disk\""}), vb::Error);
}

}  // namespace
