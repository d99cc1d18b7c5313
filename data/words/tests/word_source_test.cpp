// Word sources: parsing, and the bytes of the word file built from them.
#include "word_source.h"

#include <gtest/gtest.h>

#include <stdexcept>

using words_data::EncodeWordFile;
using words_data::ParseWordSource;

namespace {

TEST(WordSource, BuildsRecordsByteForByte) {
  const auto records = ParseWordSource(
      "# a comment\r\n"
      "\n"
      "3 \"Caf\xC3\xA9 \"\"Seam\"\"'`tip \"\r\n"  // UTF-8 in, a quote, the separator, a trailing blank
      "  1\t\"Grade\"  \n"
      "5 \"\"",
      "fixture.txt");
  ASSERT_EQ(records.size(), 3u);
  std::string want(5 * 128, '\0');
  want.replace(0, 5, "Grade");
  want.replace(2 * 128, 17, "Caf\xE9 \"Seam\"'`tip ");  // Windows-1252: one byte for the accent
  EXPECT_EQ(EncodeWordFile(records, "WINDOWS-1252"), want);

  // Big5: two bytes a character ("縫份", seam allowance).
  const std::string big5 = EncodeWordFile(ParseWordSource("2 \"\xE7\xB8\xAB\xE4\xBB\xBD\"", "c.txt"), "BIG5");
  ASSERT_EQ(big5.size(), 256u);
  EXPECT_EQ(big5.substr(128, 5), std::string("\xC1\x5F\xA5\xF7\0", 5));
}

TEST(WordSource, RefusesWhatWouldBreakAWordFile) {
  const struct { const char* source; const char* codePage; const char* why; } kCases[] = {
      {"0 \"x\"", "WINDOWS-1252", "record 0 does not exist"},
      {"32768 \"x\"", "WINDOWS-1252", "record numbers are 16-bit"},
      {"1 \"a\"\n1 \"b\"", "WINDOWS-1252", "a record given twice"},
      {"1 x", "WINDOWS-1252", "text not quoted"},
      {"1 \"open", "WINDOWS-1252", "no closing quote"},
      {"1 \"a\" b", "WINDOWS-1252", "text after the closing quote"},
      {"1\"a\"", "WINDOWS-1252", "no blank after the number"},
      {"\"a\"", "WINDOWS-1252", "no record number"},
      {"1 \"0123456789012345678901234567890123456789012345678901234567890123\"", "WINDOWS-1252",
       "64 bytes leave no room for the NUL"},
      {"1 \"\xE7\xB8\xAB\"", "WINDOWS-1252", "a character the code page cannot hold"},
      {"1 \"\xE7\xB8\xAB\xE7\xB8\xAB\xE7\xB8\xAB\xE7\xB8\xAB\xE7\xB8\xAB\xE7\xB8\xAB\xE7\xB8\xAB\xE7\xB8\xAB"
       "\xE7\xB8\xAB\xE7\xB8\xAB\xE7\xB8\xAB\xE7\xB8\xAB\xE7\xB8\xAB\xE7\xB8\xAB\xE7\xB8\xAB\xE7\xB8\xAB"
       "\xE7\xB8\xAB\xE7\xB8\xAB\xE7\xB8\xAB\xE7\xB8\xAB\xE7\xB8\xAB\xE7\xB8\xAB\xE7\xB8\xAB\xE7\xB8\xAB"
       "\xE7\xB8\xAB\xE7\xB8\xAB\xE7\xB8\xAB\xE7\xB8\xAB\xE7\xB8\xAB\xE7\xB8\xAB\xE7\xB8\xAB\xE7\xB8\xAB\"",
       "BIG5", "32 double-byte characters are 64 bytes"},
  };
  for (const auto& c : kCases) {
    EXPECT_THROW(EncodeWordFile(ParseWordSource(c.source, "bad.txt"), c.codePage), std::runtime_error) << c.why;
  }
  try {
    ParseWordSource("# ok\n\n7 \"a\"\n7 \"b\"\n", "eTamsu.txt");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "eTamsu.txt:4: record 7 given twice");  // the build error names file and line
  }
}

}  // namespace
