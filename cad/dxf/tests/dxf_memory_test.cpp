// Importing an exchange file of many valid rows: the reader's peak memory
// stays under three times the file, and a piece of more points than the
// store can take is refused with the file named. Skipped under the address
// sanitizer, whose allocations carry their own weight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/dxf/tests/dxf_export_fixture.h"
#include "cad/dxf/dxf_import.h"
#include "cad/dxf/tiip_import.h"
#include "cad/files/exchange_bounds.h"
#include "cad/files/graph_file_format.h"
#include "cad/store/store_debug.h"
#include "cad/store/store_state.h"
#include "cad/words/messages.h"
#include "platform/paths.h"
#include "testing/peak_memory.h"
#include "testing/sanitized.h"

namespace tamsu::dxf {
namespace {

using testing::RoundTripTest;
namespace fs = std::filesystem;
namespace ui = platform::ui;

TEST_F(RoundTripTest, AFileOfMorePointsThanAPieceHoldsIsRefusedUnderThreeTimesItsSize) {
  if (protamsu::testing::kSanitized) GTEST_SKIP() << "allocations weigh more under the sanitizer";
  for (const bool tiip : {false, true}) {
    SCOPED_TRACE(tiip ? "TIIP" : "AAMA");
    // One block whose cut line has far more points than a piece holds.
    std::string bytes = "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nBLOCK\r\n  8\r\n1\r\n  2\r\nHuge\r\n 70\r\n64\r\n"
                        " 10\r\n0.0000\r\n 20\r\n0.0000\r\n  0\r\nPOLYLINE\r\n";
    bytes += tiip ? "999\r\n1\r\n  8\r\n1\r\n 66\r\n1\r\n 70\r\n1\r\n" : "  8\r\n1\r\n 66\r\n1\r\n 70\r\n1\r\n";
    const std::string row = tiip ? "  0\r\nVERTEX\r\n999\r\n1,1\r\n  8\r\n1\r\n 10\r\n" : "  0\r\nVERTEX\r\n  8\r\n1\r\n 10\r\n";
    // Each point its own, so none is dropped as a repeat.
    for (int k = 0; bytes.size() < (24u << 20); ++k)
      bytes += row + std::to_string(k % 1000) + "." + std::to_string(k / 1000 % 10) + "\r\n 20\r\n-3.25\r\n";
    bytes += "  0\r\nSEQEND\r\n  0\r\nENDBLK\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    PutDxf("Huge.dxf", bytes);
    const int64_t fileKb = static_cast<int64_t>(bytes.size() >> 10);
    bytes = std::string();
    bytes.shrink_to_fit();
    const protamsu::testing::ForkedPeak peak = protamsu::testing::PeakOfForked([&] {
      t.windows.ExpectFile(DxfPath("Huge.dxf"));
      if (tiip) ImportTiipDxf(p);
      else ImportAamaDxf(p);
      // The refusal comes last, naming the file, after the question of the
      // drawing's name.
      return static_cast<int64_t>(!messages.empty() && messages.back() == 273 &&
                                  messageTexts.back().find("Huge.dxf") != std::string::npos);
    });
    EXPECT_EQ(peak.verdict, 1) << "refused with one message naming the file";
    EXPECT_GE(peak.grownKb, 0) << "the import ended";
    EXPECT_LT(peak.grownKb, 3 * fileKb) << "peak growth " << peak.grownKb << " kB for a file of " << fileKb << " kB";
    EXPECT_LT(peak.grownKb, fileKb / 2) << "refused before it is read whole";
  }
}

// Pieces that each fit but together pass the store, by the outlines'
// closing points that the look before reading cannot tell: the import takes
// none of them, keeps no part under the file's name and writes no drawing
// beside the DXF; the drawing shown before is back under its own name.
TEST_F(RoundTripTest, PiecesTogetherPastTheStoreAreNotImportedInPart) {
  const std::string skirt = testing::FixtureBytes("skirt_sizes.dxf");
  const size_t begin = skirt.find("  0\r\nBLOCK\r\n"), end = skirt.find("  0\r\nENDSEC", begin);
  std::string front = skirt.substr(begin, skirt.find("  0\r\nBLOCK\r\n", begin + 1) - begin);
  // Without its notch a block takes 10 elements (its four vertices, the
  // outline's closing point and five service elements), 9 of them seen
  // before reading: 6,554 blocks pass the store.
  const std::string notch = "  0\r\nPOINT\r\n  8\r\n4\r\n 10\r\n10\r\n 20\r\n0\r\n";
  ASSERT_NE(front.find(notch), std::string::npos);
  front.erase(front.find(notch), notch.size());
  std::string blocks;
  for (int k = 0; k < 6554; ++k) {
    std::string b = front;
    b.replace(b.find("FRONT"), 5, "F" + std::to_string(k));
    b.replace(b.find("SIZE: S"), 7, "SIZE: M");  // every piece of the size shown
    blocks += b;
  }
  PutDxf("Many.dxf", skirt.substr(0, begin) + blocks + skirt.substr(end));
  DrawEveryForm();
  Save("Shown.Gph");
  const std::string shown = Bytes("Shown.Gph");
  p.store.DrawingChanged = 0;
  const std::string before = store::DumpStore(p);
  answers[7] = ui::kAnswerYes;  // named after the DXF
  t.windows.ExpectFile(DxfPath("Many.dxf"));
  ImportAamaDxf(p);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), words::kMsgPastTheStore) << ::testing::PrintToString(messages);
  EXPECT_NE(messageTexts.back().find(DxfPath("Many.dxf")), std::string::npos) << messageTexts.back();
  EXPECT_NE(messageTexts.back().find("65,532 elements"), std::string::npos) << messageTexts.back();
  EXPECT_EQ(p.layers.LayerObjectFirst[7], 0) << "no part of the file is kept";
  EXPECT_EQ(store::DumpStore(p), before);
  EXPECT_EQ(p.files.GraphFileName, Path("Shown.Gph"));
  EXPECT_FALSE(fs::exists(dxfFolder / "Many.Gph"));
  EXPECT_EQ(Bytes("Shown.Gph"), shown);
}

// Blocks that each fit, together past the store: told before the file is
// read whole, naming the file and the limit, before the drawing's name is
// asked; no work file is written and the drawing on screen and its saved
// file stay as they were. Each block of the skirt's takes 12 elements, 11
// of them seen before reading (its notch a point and its mark); one of 12
// vertices 18 at the least.
TEST_F(RoundTripTest, BlocksTogetherPastTheStoreAreToldBeforeTheFileIsRead) {
  const std::string skirt = testing::FixtureBytes("skirt_sizes.dxf");
  const size_t begin = skirt.find("  0\r\nBLOCK\r\n"), end = skirt.find("  0\r\nENDSEC", begin);
  const std::string front = skirt.substr(begin, skirt.find("  0\r\nBLOCK\r\n", begin + 1) - begin);
  std::string longer = front;
  std::string more;
  for (int k = 1; k <= 8; ++k)
    more += "  0\r\nVERTEX\r\n  8\r\n1\r\n 10\r\n0\r\n 20\r\n" + std::to_string(20 - 2 * k) + "\r\n";
  longer.insert(longer.find("  0\r\nSEQEND"), more);
  for (const auto& [block, count] : {std::pair{longer, 3700}, std::pair{front, 6366}}) {
    SCOPED_TRACE(count);
    std::string blocks;
    for (int k = 0; k < count; ++k) {
      std::string b = block;
      b.replace(b.find("FRONT"), 5, "F" + std::to_string(k));
      b.replace(b.find("SIZE: S"), 7, "SIZE: M");
      blocks += b;
    }
    PutDxf("Many.dxf", skirt.substr(0, begin) + blocks + skirt.substr(end));
    messages.clear();
    messageTexts.clear();
    DrawEveryForm();
    Save("Shown.Gph");
    const std::string shown = Bytes("Shown.Gph"), layers = store::DumpStore(p);
    std::error_code ec;
    fs::remove(platform::HostPath(kDxfWorkGraph), ec);
    answers[7] = ui::kAnswerYes;  // named after the DXF, were it asked
    t.windows.ExpectFile(DxfPath("Many.dxf"));
    ImportAamaDxf(p);
    EXPECT_EQ(messages, std::vector<int16_t>{273});
    ASSERT_FALSE(messageTexts.empty());
    EXPECT_NE(messageTexts.back().find(DxfPath("Many.dxf")), std::string::npos) << messageTexts.back();
    EXPECT_NE(messageTexts.back().find("65,532 elements"), std::string::npos) << messageTexts.back();
    EXPECT_EQ(store::DumpStore(p), layers) << "the drawing on screen stays";
    EXPECT_EQ(p.files.GraphFileName, Path("Shown.Gph"));
    EXPECT_FALSE(fs::exists(platform::HostPath(kDxfWorkGraph))) << "no work file written";
    EXPECT_FALSE(fs::exists(dxfFolder / "Many.Gph"));
    EXPECT_EQ(Bytes("Shown.Gph"), shown);
  }
}

// Copies of one block of a jacket as AAMA files hold it: its turn and curve
// points, a grain line, a notch, a drill hole, a validation stroke and a
// reference point beside its outline. Only what the reader keeps is counted
// before the file is read: the most copies the store takes are read, one
// more is refused.
TEST_F(RoundTripTest, CopiesOfABlockAreReadUpToTheLastThatFits) {
  const auto pair = [](const std::string& code, const std::string& value) { return code + "\r\n" + value + "\r\n"; };
  const auto point = [&](const char* layer, const char* x, const char* y) {
    return pair("  0", "POINT") + pair("  8", layer) + pair(" 10", x) + pair(" 20", y);
  };
  const auto line = [&](const char* layer, const char* x1, const char* y1, const char* x2, const char* y2) {
    return pair("  0", "LINE") + pair("  8", layer) + pair(" 10", x1) + pair(" 20", y1) + pair(" 11", x2) +
           pair(" 21", y2);
  };
  const char* kOutline[][2] = {{"0", "0"},   {"20", "0"},  {"24", "10"}, {"26", "30"}, {"22", "50"},
                               {"12", "56"}, {"0", "54"},  {"-2", "30"}, {"-1", "10"}};
  std::string block = pair("  0", "BLOCK") + pair("  8", "1") + pair("  2", "JACKET") + pair(" 70", "0") +
                      pair(" 10", "0") + pair(" 20", "0") + pair("  0", "POLYLINE") + pair("  8", "1") +
                      pair(" 66", "1") + pair(" 70", "1");
  for (const auto& v : kOutline) block += pair("  0", "VERTEX") + pair("  8", "1") + pair(" 10", v[0]) + pair(" 20", v[1]);
  block += pair("  0", "SEQEND");
  for (int k : {0, 1, 4, 5, 6}) block += point("2", kOutline[k][0], kOutline[k][1]);  // turn points
  for (int k : {2, 3, 7}) block += point("3", kOutline[k][0], kOutline[k][1]);        // curve points
  block += point("4", "26", "30") + point("13", "10", "25") + point("1", "10", "30") + point("8", "5", "5");
  block += line("7", "10", "10", "10", "45") + line("85", "0", "0", "20", "0");
  block += pair("  0", "TEXT") + pair("  8", "1") + pair(" 10", "5") + pair(" 20", "20") + pair(" 40", "1") +
           pair("  1", "PIECE NAME: JACKET") + pair("  0", "TEXT") + pair("  8", "1") + pair(" 10", "5") +
           pair(" 20", "25") + pair(" 40", "1") + pair("  1", "SIZE: M") + pair("  0", "ENDBLK");
  const auto file = [&](int copies) {
    std::string bytes = pair("999", "ANSI/AAMA VERSION: 1.0.0") + pair("999", "UNITS: METRIC") +
                        pair("999", "SIZE: M") + pair("  0", "SECTION") + pair("  2", "BLOCKS");
    for (int k = 0; k < copies; ++k) {
      std::string b = block;
      b.replace(b.find("JACKET"), 6, "J" + std::to_string(k));
      bytes += b;
    }
    return bytes + pair("  0", "ENDSEC") + pair("  0", "EOF");
  };
  answers[words::kMsgOpenOverUnsaved] = ui::kAnswerYes;
  const auto import = [&](int copies) {
    PutDxf("Jacket.dxf", file(copies));
    messages.clear();
    messageTexts.clear();
    t.windows.ExpectFile(DxfPath("Jacket.dxf"));
    ImportAamaDxf(p);
    return std::count(messages.begin(), messages.end(), int16_t{273}) +
                   std::count(messages.begin(), messages.end(), words::kMsgPastTheStore) ==
               0
               ? store::kFreeCountAfterReset - p.store.FreeElementCount
               : int32_t{-1};
  };
  const int32_t one = import(1), two = import(2);
  ASSERT_GT(one, 0) << ::testing::PrintToString(messages) << messageTexts.back();
  const int32_t each = two - one, rest = one - each;
  ASSERT_GT(each, 15) << "the block is read whole";
  const int32_t most = (files::kMostStoredElements - rest) / each;
  EXPECT_EQ(import(most), rest + most * each) << most << " copies of " << each << " elements are read";
  EXPECT_EQ(import(most + 1), -1) << "one more is refused";
  EXPECT_NE(p.layers.LayerObjectFirst[7], 0) << "the copies read before stay";
  // The check before reading lets the most through, whatever the reader
  // later finds: it counts no more than the reader keeps.
  files::exchange::StoreTally tally;
  tally.aamaLayers = tally.aamaNotches = true;
  PutDxf("Jacket.dxf", file(most));
  EXPECT_EQ(files::exchange::DxfPastTheStore(DxfPath("Jacket.dxf"), tally), "");
  EXPECT_LE(tally.elements, most * each);
}

}  // namespace
}  // namespace tamsu::dxf
