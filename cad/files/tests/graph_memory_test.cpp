// Opening a drawing file of many valid rows: the reader's peak memory stays
// under three times the file, and a file of more elements than the store
// can take is refused with the file named. The peak is read from getrusage
// in a child process, so what the tests before left behind does not count;
// under the address sanitizer, whose allocations carry their own weight,
// the case is skipped.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cad/files/tests/files_fixture.h"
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
  while (bytes.size() < (24u << 20)) bytes += row;
  bytes += "0,0,0,0,0,0\r\n";
  PutGraph("Huge.Gph", bytes);
  const int64_t fileKb = static_cast<int64_t>(bytes.size() >> 10);
  bytes = std::string();
  bytes.shrink_to_fit();

  const protamsu::testing::ForkedPeak peak = protamsu::testing::PeakOfForked([&] {
    p.files.GraphFileName = Path("Huge.Gph");
    OpenGraphFile(p, 0);
    return static_cast<int64_t>(messages.size() == 1 && messages[0] == 1000 &&
                                messageTexts[0].find("Huge.Gph") != std::string::npos);
  });
  EXPECT_EQ(peak.verdict, 1) << "refused with one message naming the file";
  EXPECT_GE(peak.grownKb, 0) << "the open ended";
  EXPECT_LT(peak.grownKb, 3 * fileKb) << "peak growth " << peak.grownKb << " kB for a file of " << fileKb << " kB";
}

}  // namespace
}  // namespace tamsu::files
