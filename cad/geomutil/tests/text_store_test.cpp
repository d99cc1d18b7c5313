// The text store: records of 240 bytes, texts of 120 characters, reads that
// never write, and the cache that follows the file.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "cad/geomutil/text_store.h"
#include "common/vb_error.h"
#include "geomutil_fixture.h"

namespace tamsu::geomutil {
namespace {

using geomutiltest::GeomUtilFixture;
namespace fs = std::filesystem;
using TextStoreTest = GeomUtilFixture;

TEST_F(TextStoreTest, ARecordRoundTrips) {
  WriteTextRecord(p, 3, "AB");
  const std::string file = ReadHost(temp / "Text.fil");
  ASSERT_EQ(file.size(), 3u * 240);
  EXPECT_EQ(file.substr(480, 120), "AB" + std::string(118, ' '));
  EXPECT_EQ(file.substr(0, 480), std::string(480, '\0'));  // records 1 and 2 untouched

  prog = std::make_unique<Program>();  // a fresh program reads it from the file
  Program& q = *prog;
  EXPECT_EQ(ReadTextRecord(q, 3), "AB");
  EXPECT_EQ(q.geomutil.Texts.CurrentText, "AB");
  EXPECT_EQ(ReadTextRecord(q, 2.6f), "AB");  // rounded to record 3
  EXPECT_EQ(ReadTextRecord(q, 2), "");       // never written
}

TEST_F(TextStoreTest, TextsAreCutAt120Characters) {
  const std::string longText(130, 'x');
  WriteTextRecord(p, 1, longText);
  EXPECT_EQ(p.geomutil.Texts.CurrentText, std::string(120, 'x'));
  // 61 Big5 characters are 122 bytes; the cut keeps whole characters.
  std::string chinese;
  for (int i = 0; i < 121; ++i) chinese += "\xA4\xA4";
  WriteTextRecord(p, 2, chinese + "tail");
  auto q = std::make_unique<Program>();
  EXPECT_EQ(ReadTextRecord(*q, 1), std::string(120, 'x'));
  EXPECT_EQ(ReadTextRecord(*q, 2), chinese.substr(0, 240));
}

TEST_F(TextStoreTest, ReadsNeverWriteAndOutOfRangeReadsAsEmpty) {
  WriteTextRecord(p, 1, "FRONT");
  const std::string before = ReadHost(temp / "Text.fil");
  for (float n : {0.0f, -1.0f, -3.0f, 2.0f, 1e9f, -1e30f, NAN, 0.4f}) {
    ReadTextRecord(p, n);
    EXPECT_EQ(p.geomutil.Texts.CurrentText, "") << n;
  }
  EXPECT_EQ(ReadHost(temp / "Text.fil"), before);
  fs::remove(temp / "Text.fil");
  EXPECT_EQ(ReadTextRecord(p, 1), "");  // no file, no text, and no file made
  EXPECT_FALSE(fs::exists(temp / "Text.fil"));
  OpenTextStore(p);  // only opening the store makes an empty one
  EXPECT_EQ(fs::file_size(temp / "Text.fil"), 0u);
}

TEST_F(TextStoreTest, WritesRefuseRecordsThatCannotBe) {
  for (float n : {0.0f, -2.0f, 2e6f}) {
    try {
      WriteTextRecord(p, n, "A");
      ADD_FAILURE() << n;
    } catch (const vb::Error& e) {
      EXPECT_EQ(e.number, vb::kErrBadRecordNumber) << n;
    }
  }
  fs::remove_all(temp);  // a missing folder is the caller's error to report
  EXPECT_THROW(WriteTextRecord(p, 1, "A"), vb::Error);
}

TEST_F(TextStoreTest, TheCacheFollowsTheFile) {
  WriteTextRecord(p, 1, "OLD");
  EXPECT_EQ(ReadTextRecord(p, 1), "OLD");
  // Another writer replaces the file: the kept text is not served.
  auto other = std::make_unique<Program>();
  WriteTextRecord(*other, 1, "NEW TEXT");
  WriteTextRecord(*other, 2, "SECOND");
  EXPECT_EQ(ReadTextRecord(p, 1), "NEW TEXT");
  EXPECT_EQ(ReadTextRecord(p, 2), "SECOND");
  // A later change that keeps the file's size is seen too.
  EXPECT_EQ(ReadTextRecord(p, 1), "NEW TEXT");
  WriteTextRecord(*other, 1, "THIRD");
  fs::last_write_time(temp / "Text.fil", fs::last_write_time(temp / "Text.fil") + std::chrono::seconds(1));
  EXPECT_EQ(ReadTextRecord(p, 1), "THIRD");
}

TEST_F(TextStoreTest, ANewTextNeverTakesARecordAlreadyHandedOut) {
  TextStore& s = p.geomutil.Texts;
  WriteTextRecord(p, 1, "ONE");
  WriteTextRecord(p, 2, "TWO");
  s.TextStoreCount = 2;
  EXPECT_EQ(WriteNewTextRecord(p, "THREE"), 3);
  EXPECT_EQ(WriteNewTextRecord(p, "FOUR"), 4);
  EXPECT_EQ(s.TextStoreCount, 4);

  // A regeneration writes its texts again into the records it held before;
  // texts past those take new records above every one it holds.
  BeginTextReuse(p, 1, 2);
  EXPECT_EQ(WriteNewTextRecord(p, "FIVE"), 5);
  EXPECT_EQ(WriteNewTextRecord(p, "SIX"), 6);
  EndTextReuse(p);
  BeginTextReuse(p, 1, 2);
  EXPECT_EQ(WriteNewTextRecord(p, "FIVE AGAIN"), 5);
  EXPECT_EQ(WriteNewTextRecord(p, "SIX AGAIN"), 6);
  s.TextStoreCount = 2;  // given back by a command that failed after its text
  EXPECT_EQ(WriteNewTextRecord(p, "SEVEN"), 7);
  EndTextReuse(p);
  BeginTextReuse(p, 1, 3);  // another layer and size holds none of those
  EXPECT_EQ(WriteNewTextRecord(p, "EIGHT"), 8);
  EndTextReuse(p);
  EXPECT_EQ(WriteNewTextRecord(p, "NINE"), 9);

  auto q = std::make_unique<Program>();  // every text is in its own record
  const char* const kWant[] = {"ONE", "TWO", "THREE", "FOUR", "FIVE AGAIN", "SIX AGAIN", "SEVEN", "EIGHT", "NINE"};
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(ReadTextRecord(*q, static_cast<float>(n)), kWant[n - 1]) << n;
}

}  // namespace
}  // namespace tamsu::geomutil
