// Pens, colours, paths and quoted texts.
#include <gtest/gtest.h>

#include "cad/geomutil/text_util.h"

namespace tamsu::geomutil {
namespace {

TEST(TextUtil, PenColours) {
  const int32_t back = Rgb(10, 20, 30);
  const struct { int16_t pen; int32_t want; } kCases[] = {
      {0, back},  {1, Rgb(255, 255, 255)}, {2, Rgb(255, 0, 0)},    {3, Rgb(255, 255, 0)},
      {4, Rgb(0, 255, 0)},    {5, Rgb(0, 255, 255)},  {6, Rgb(0, 0, 255)},   {7, Rgb(255, 0, 255)},
      {8, Rgb(191, 0, 0)},    {9, Rgb(191, 191, 0)},  {10, Rgb(0, 191, 0)},  {11, Rgb(0, 191, 191)},
      {12, Rgb(0, 0, 191)},   {13, Rgb(191, 0, 191)},
      {14, Rgb(255, 0, 0)},  // pens 2 to 13 repeat from 14 on
      {25, Rgb(191, 0, 191)}, {26, Rgb(255, 0, 0)}, {-1, 0}, {32767, Rgb(255, 0, 255)},
  };
  for (auto c : kCases) EXPECT_EQ(PenColour(c.pen, back), c.want) << c.pen;
  EXPECT_EQ(RaiseColourLevel170(Rgb(170, 170, 0)), Rgb(191, 191, 0));
  EXPECT_EQ(RaiseColourLevel170(Rgb(170, 171, 255)), Rgb(191, 171, 255));
  EXPECT_EQ(RaiseColourLevel170(Rgb(0, 0, 170)), Rgb(0, 0, 191));
}

TEST(TextUtil, BigFiveCharactersAreALeadAndATrailByte) {
  // Lead bytes 81 to FE; trail bytes 40 to 7E and A1 to FE.
  const struct { const char* pair; size_t bytes; } kCases[] = {
      {"\x81\x40", 2}, {"\xFE\xFE", 2}, {"\xA4\x7E", 2}, {"\xA4\xA1", 2},
      {"\x80\x40", 1}, {"\xFF\x40", 1}, {"\xA4\x3F", 1}, {"\xA4\x7F", 1},
      {"\xA4\xA0", 1}, {"\xA4\xFF", 1}, {"AB", 1},
  };
  for (auto c : kCases) {
    EXPECT_EQ(CharacterBytes(c.pair, 0, true), c.bytes) << c.pair;
    EXPECT_EQ(CharacterBytes(c.pair, 0, false), 1u) << c.pair;
  }
  // A text that ends on a lead byte ends there, whatever lies beyond it.
  EXPECT_EQ(CharacterBytes(std::string_view("\xA5\x5C").substr(0, 1), 0, true), 1u);
  EXPECT_EQ(CharacterBytes("A\xA5\x5C", 1, true), 2u);
}

TEST(TextUtil, PathSplitsOnBothSeparators) {
  const struct { const char *path, *folder, *file; } kCases[] = {
      {"C:\\a\\b\\c.gph", "C:\\a\\b\\", "c.gph"},
      {"c.gph", "", "c.gph"},
      {"C:\\a\\", "C:\\a\\", ""},
      {"C:/a/b/c.gph", "C:/a/b/", "c.gph"},  // a slash separates as a backslash does
      {"C:\\a/b\\c.gph", "C:\\a/b\\", "c.gph"},
  };
  for (auto c : kCases) {
    EXPECT_EQ(FolderOfPath(c.path), c.folder) << c.path;
    EXPECT_EQ(FileNameOfPath(c.path), c.file) << c.path;
  }
  EXPECT_EQ(PathToDashedName("A/B\\C  "), "A-B-C");
  EXPECT_EQ(PathToDashedName("A\t\r\n"), "A");
  EXPECT_EQ(PathToDashedName(""), "");
}

TEST(TextUtil, DoubleBytePathsKeepTheirCharacters) {
  // Big5 "\xA6\xA8\xA5\x5C" ends in the byte of a backslash.
  const struct { const char *path, *folder, *file; } kCases[] = {
      {"C:\\\xA6\xA8\xA5\x5C.gph", "C:\\", "\xA6\xA8\xA5\x5C.gph"},
      {"C:\\\xA6\xA8\xA5\x5C\\c.gph", "C:\\\xA6\xA8\xA5\x5C\\", "c.gph"},
      {"\xA5\x5C", "", "\xA5\x5C"},
      {"C:\\a\xA5", "C:\\", "a\xA5"},  // a lead byte without its partner is a byte
  };
  for (auto c : kCases) {
    EXPECT_EQ(FolderOfPath(c.path, true), c.folder) << c.path;
    EXPECT_EQ(FileNameOfPath(c.path, true), c.file) << c.path;
  }
  EXPECT_EQ(PathToDashedName("A/\xA5\x5C\\B ", true), "A-\xA5\x5C-B");
  // In Windows-1252 the same bytes are a letter and a separator.
  EXPECT_EQ(FileNameOfPath("C:\\caf\xE9\\x.gph"), "x.gph");
}

TEST(TextUtil, AnsiBytesAndQuotes) {
  EXPECT_EQ(AnsiByteLength("AB"), 2);
  EXPECT_EQ(AnsiByteLength("\xA4\xA4\xA4\xE5" "A"), 5);  // two Big5 characters and a letter
  EXPECT_EQ(AnsiByteLength("caf\xE9"), 4);                // a Western letter is one byte

  const struct { const char *in, *want; } kCases[] = {
      {"a\"b", "a'b"}, {"\"ab\"", "ab"}, {"\"", ""}, {"\"\"", ""}, {"a\"\"b", "a''b"}, {"ab", "ab"},
  };
  for (auto c : kCases) {
    std::string t = c.in;
    EXPECT_EQ(ReplaceQuotes(t), c.want) << c.in;
    EXPECT_EQ(t, c.want);
  }
}

}  // namespace
}  // namespace tamsu::geomutil
