// Opening a drawing file of many valid rows: the reader's peak memory stays
// under three times the file, and a file of more elements than the store
// can take is refused with the file named, before it is read whole. The peak is read from getrusage
// in a child process, so what the tests before left behind does not count;
// under the address sanitizer, whose allocations carry their own weight,
// the case is skipped.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cad/files/tests/files_fixture.h"
#include "cad/words/messages.h"
#include "testing/peak_memory.h"
#include "testing/sanitized.h"

namespace tamsu::files {
namespace {

using testing::FilesTest;

TEST_F(FilesTest, AFileOfMoreRowsThanTheStoreHoldsIsRefusedUnderThreeTimesItsSize) {
  if (protamsu::testing::kSanitized) GTEST_SKIP() << "allocations weigh more under the sanitizer";
  // A drawing line, then one point list of valid rows far past the store.
  std::string bytes = "6,\"\",\"\",\"\"\r\n0,0,0,\"\",\"\",\"\"\r\n1,0,0,1,0,0\r\n8,0,0,0,0,0\r\n";
  const std::string row = "21,0,1,12.5,-3.25,0\r\n";
  while (bytes.size() < (48u << 20)) bytes += row;
  bytes += "0,0,0,0,0,0\r\n";
  PutGraph("Huge.Gph", bytes);
  const int64_t fileKb = static_cast<int64_t>(bytes.size() >> 10);
  bytes = std::string();
  bytes.shrink_to_fit();

  const protamsu::testing::ForkedPeak peak = protamsu::testing::PeakOfForked([&] {
    OpenDrawingFile(p, Path("Huge.Gph"));
    return static_cast<int64_t>(messages.size() == 1 && messages[0] == words::kMsgPastTheStore &&
                                messageTexts[0].find("Huge.Gph") != std::string::npos);
  });
  EXPECT_EQ(peak.verdict, 1) << "refused with one message naming the file";
  EXPECT_GE(peak.grownKb, 0) << "the open ended";
  EXPECT_LT(peak.grownKb, 3 * fileKb) << "peak growth " << peak.grownKb << " kB for a file of " << fileKb << " kB";
  // Read whole, the file alone would take its size.
  EXPECT_LT(peak.grownKb, fileKb / 2) << "refused before it is read whole: " << peak.grownKb << " kB";
}

// A drawing whose layer journal runs to 20 MB opens, its journal written to
// the layer's work file and replayed, under three times its size: of
// records before the journal's first command, or of records the replay
// passes over after each command. The journal the file held is let go
// before its replay reads the work file back.
TEST_F(FilesTest, ADrawingOfALongJournalOpensUnderThreeTimesItsSize) {
  if (protamsu::testing::kSanitized) GTEST_SKIP() << "allocations weigh more under the sanitizer";
  for (const bool before : {true, false}) {
    SCOPED_TRACE(before ? "records before the first command" : "records passed over");
    std::string bytes = "6,\"\",\"\",\"\"\r\n0,0,0,\"\",\"\",\"\"\r\n1,0,0,8,0,0\r\n-1,1,255\r\n";
    constexpr size_t kJournalBytes = size_t{20} << 20;
    if (before)
      while (bytes.size() < kJournalBytes) bytes += "-6,0,0\r\n";
    int commands = 0;
    for (; bytes.size() < kJournalBytes || commands == 0; ++commands) {
      bytes += "0,\"Pt_Absolute\",1,1," + std::to_string(commands + 1) + "\r\n101," + std::to_string(commands % 997) +
               ",4,\"" + std::to_string(commands % 997) + ",4\"\r\n";
      if (!before)
        for (int r = 0; r < 45; ++r) bytes += "50,0,0,0,0,0\r\n";
    }
    bytes += "0,\"UsPcs=0 [2027/01/02]\",0,0,0\r\n\"0-0\"\r\n";
    PutGraph("Long.Gph", bytes);
    const int64_t fileKb = static_cast<int64_t>(bytes.size() >> 10);
    bytes = std::string();
    bytes.shrink_to_fit();
    const protamsu::testing::ForkedPeak peak = protamsu::testing::PeakOfForked([&] {
      p.files.GraphFileName = Path("Long.Gph");
      OpenGraphFile(p, 0);
      int64_t points = 0;
      for (int16_t k = p.layers.LayerPointFirst[8]; k != 0; ++points)
        k = k == p.layers.LayerPointLast[8] ? int16_t{0} : p.store.ElemNext[k];
      return points;
    });
    EXPECT_EQ(peak.verdict, commands) << "opened, every command replayed";
    EXPECT_GE(peak.grownKb, 0) << "the open ended";
    EXPECT_LT(peak.grownKb, 3 * fileKb) << "peak growth " << peak.grownKb << " kB for a file of " << fileKb << " kB";
  }
}

// The reader takes a file a megabyte of whole lines at a time: a drawing of
// more than a megabyte opens as a whole file's reader reads it, whatever its
// line ends, and a row that begins with a byte-order mark where a piece
// could begin is refused as it is in the middle of a whole file.
TEST_F(FilesTest, AFileReadInPiecesOpensAsAWholeFileDoes) {
  constexpr size_t kPiece = size_t{1} << 20;
  constexpr int kRows = 25000;  // a layer's point rows: two layers of them, 1.2 MB
  const struct {
    const char* name;
    const char* end;  // the line end
    bool mark;        // a byte-order mark opens the row where the first piece may end
  } kCases[] = {
      {"CR LF", "\r\n", false}, {"LF", "\n", false}, {"CR", "\r", false}, {"mark at a piece's end", "\r\n", true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string e = c.end;
    std::string bytes = "6,\"\",\"\",\"\"" + e + "0,0,0,\"\",\"\",\"\"" + e;
    std::vector<size_t> starts;
    for (const char* layer : {"1", "2"}) {
      bytes += std::string("1,0,0,") + layer + ",0,0" + e + "8,0,0,0,0,0" + e;
      for (int k = 0; k < kRows; ++k) {
        starts.push_back(bytes.size());
        bytes += "21,0,1," + std::to_string(k) + ",-3.25,0.125" + e;
      }
      bytes += "0,0,0,0,0,0" + e;
    }
    if (c.mark) {
      // The last row beginning at least four bytes before the first
      // megabyte's end: where the first piece would end without the mark.
      size_t row = 0;
      while (row + 1 < starts.size() && starts[row + 1] + 3 <= kPiece - 1) ++row;
      bytes.insert(starts[row], "\xEF\xBB\xBF");
    }
    ASSERT_GT(bytes.size(), kPiece);
    PutGraph("Pieces.Gph", bytes);
    messages.clear();
    messageTexts.clear();
    OpenDrawingFile(p, Path("Pieces.Gph"));
    if (c.mark) {
      EXPECT_EQ(messages, std::vector<int16_t>{1000}) << "refused, as a whole file's reader refuses it";
      continue;
    }
    ASSERT_TRUE(messages.empty()) << ::testing::PrintToString(messageTexts);
    for (const int16_t layer : {int16_t{1}, int16_t{2}}) {
      std::vector<float> xs;
      const int16_t first = p.layers.LayerPointFirst[layer], last = p.layers.LayerPointLast[layer];
      for (int16_t k = first; k != 0; k = k == last ? int16_t{0} : p.store.ElemNext[k]) xs.push_back(p.store.ElemX[k]);
      ASSERT_EQ(xs.size(), static_cast<size_t>(kRows)) << layer;
      for (int k = 0; k < kRows; ++k)
        if (xs[static_cast<size_t>(k)] != static_cast<float>(k)) {
          ADD_FAILURE() << "layer " << layer << " point " << k << " at " << xs[static_cast<size_t>(k)];
          break;
        }
    }
  }
}

}  // namespace
}  // namespace tamsu::files
