// The NC undo ring: saves, the restore of "NCCutRetrieve", and the files
// that do not fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "marker/output/nc_cut.h"
#include "marker/output/tests/nc_test_support.h"

namespace {

using namespace marker::output;
using nc_test::NcFixture;
using nc_test::Piece;

struct NcUndoTest : NcFixture {
  void SetUp() override {
    NcFixture::SetUp();
    nc_test::SetTable(p.output.NcCutPath, {{{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0, 0, 1}},
                                           {{5, 5, 28}, {5, 5, 0}, {6, 5, 1}},
                                           {{9, 9, 0}, {9, 8, 1}}});
  }
  // A change a tool might make: piece n gets another point.
  void Change(int16_t n, float x) {
    Piece q = NcPiecePoints(p.output.NcCutPath, n);
    q.push_back({x, 0, 1});
    ASSERT_TRUE(NcReplacePiecePoints(p.output.NcCutPath, n, q));
  }
  std::string Dump() { return nc_test::Dump(p.output.NcCutPath); }
};

TEST_F(NcUndoTest, RingSavesSixAndPutsThemBackNewestFirst) {
  std::vector<std::string> states;
  for (int k = 1; k <= 7; ++k) {
    states.push_back(Dump());
    ASSERT_TRUE(SaveNcUndoFile(p));
    Change(static_cast<int16_t>(k % 3 + 1), static_cast<float>(k));
  }
  EXPECT_EQ(p.output.NcUndo.Position, 1);
  EXPECT_EQ(NcUndoUsedCount(p), 6);
  for (int k = 7; k >= 2; --k) {
    ASSERT_TRUE(RestoreNcUndoFile(p)) << k;
    EXPECT_EQ(Dump(), states[static_cast<size_t>(k - 1)]) << k;
    EXPECT_TRUE(NcTableConsistent(p.output.NcCutPath));
  }
  EXPECT_EQ(NcUndoUsedCount(p), 0);
  const std::string now = Dump();
  EXPECT_FALSE(RestoreNcUndoFile(p));
  EXPECT_EQ(Dump(), now);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(NcUndoTest, OnePieceFileUnderAddNcNoc) {
  p.steps.MarkerCommandKeyword = "AddNcNoc";
  p.output.NcCutPath.SelectedPiece = 2;
  const std::string before = Dump();
  ASSERT_TRUE(SaveNcUndoFile(p));
  EXPECT_EQ(Get("ProTamsu/Temp/NcFile1.Tmp"), "2,3,0\r\n5,5,28\r\n5,5,0\r\n6,5,1\r\n");
  Change(2, 7);
  Change(2, 8);
  ASSERT_TRUE(RestoreNcUndoFile(p));
  EXPECT_EQ(p.output.NcCutPath.SelectedPiece, 2);
  p.output.NcCutPath.SelectedPiece = 0;
  EXPECT_EQ(Dump(), before);
}

TEST_F(NcUndoTest, WholeTableFileHoldsItsRecords) {
  ASSERT_TRUE(SaveNcUndoFile(p));
  const std::string file = Get("ProTamsu/Temp/NcFile1.Tmp");
  size_t lines = 0;
  for (char c : file) lines += c == '\n';
  // Header, pieces 1..3 and the end, every point and the end entry.
  EXPECT_EQ(lines, 1u + 4u + 10u);
  EXPECT_EQ(file.substr(0, 7), "0,3,0\r\n");
}

TEST_F(NcUndoTest, FilesThatDoNotFitRestoreNothing) {
  const std::vector<std::string> bad = {
      "0,2,0\r\n",                         // another piece count
      "0,3,0\r\n1,0,0,0,0,0,0\r\n",        // cut short
      "0,3,0\r\n5,0,0,0,0,0,0\r\n",        // a start not at 1
      "9,1,0\r\n1,1,1\r\n",                // a piece not there
      "1,30000,0\r\n",                     // more points than a piece holds
      "2,2,0\r\n1,x,1\r\n",                // a record that holds no number
  };
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    ResetNcUndoFiles(p);
    ASSERT_TRUE(SaveNcUndoFile(p));
    drive.Put("ProTamsu/Temp/NcFile1.Tmp", text);
    Change(1, 3);
    const std::string now = Dump();
    messages.shown.clear();
    EXPECT_FALSE(RestoreNcUndoFile(p));
    EXPECT_EQ(Dump(), now);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, 99);
    EXPECT_EQ(NcUndoUsedCount(p), 1);  // the slot stays
  }
}

TEST_F(NcUndoTest, AFailedSaveLeavesTheRing) {
  ASSERT_TRUE(SaveNcUndoFile(p));
  drive.Put("ProTamsu/Temp/NcFile2.Tmp", "");
  std::filesystem::remove_all(drive.Root() / "ProTamsu/Temp");
  EXPECT_FALSE(SaveNcUndoFile(p));
  EXPECT_EQ(p.output.NcUndo.Position, 1);
  EXPECT_EQ(NcUndoUsedCount(p), 1);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].first, 1000);
}

TEST_F(NcUndoTest, ReadingAFileForgetsTheRing) {
  ASSERT_TRUE(SaveNcUndoFile(p));
  p.output.NcUndo.SerialPiece[3] = 2;
  ASSERT_TRUE(WriteNcCutFile(p));
  ASSERT_TRUE(ReadNcCutFile(p));
  EXPECT_EQ(NcUndoUsedCount(p), 0);
  EXPECT_EQ(NcSerialUndoCount(p), 0);
  EXPECT_EQ(p.output.NcUndo.Position, 0);
}

}  // namespace
