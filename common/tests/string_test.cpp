// String functions on byte strings, in Windows-1252 and Big5.
#include "common/vb_string.h"

#include <gtest/gtest.h>

#include "common/tests/error_of.h"
#include "common/vb_error.h"

namespace {

using commontest::ErrorOf;

TEST(String, MidLeftRightCountBytesFromOne) {
  EXPECT_EQ(vb::Mid("Layer7.Mac", 6), "7.Mac");
  EXPECT_EQ(vb::Mid("abc", 1), "abc");  // the first byte is 1
  EXPECT_EQ(vb::Mid("Layer7.Mac", 6, 1), "7");
  EXPECT_EQ(vb::Mid("abc", 3, 10), "c");  // a length past the end takes the rest
  EXPECT_EQ(vb::Mid("abc", 4), "");       // a start past the end gives nothing
  EXPECT_EQ(vb::Mid("abc", 2, 0), "");
  EXPECT_EQ(vb::Left("Pcs_Name", 3), "Pcs");
  EXPECT_EQ(vb::Left("ab", 5), "ab");
  EXPECT_EQ(vb::Right("Shirt.Gph", 4), ".Gph");
  EXPECT_EQ(vb::Right("ab", 5), "ab");
  EXPECT_EQ(vb::Len("\xA4\xA4\xA4\xE5"), 4);  // two Big5 characters are four bytes
  for (auto bad : {+[] { vb::Mid("abc", 0); }, +[] { vb::Mid("abc", 1, -1); }, +[] { vb::Left("abc", -1); },
                   +[] { vb::Right("abc", -1); }, +[] { vb::Space(-1); }, +[] { vb::String(2, ""); }})
    EXPECT_EQ(ErrorOf(bad), vb::kErrInvalidCall);
}

TEST(String, InStrFindsFromAStartAndInStrRevFromTheEnd) {
  const struct { int start; const char* s; const char* find; int want; } kCases[] = {
      {1, "Ln_Par", "_", 3},  {4, "a,b,c", ",", 4},  {5, "a,b,c", ",", 0},
      {1, "abc", "", 1},      {3, "abc", "", 3},     {4, "abc", "", 0},  // empty is found at start
      {1, "", "", 0},         {1, "", "a", 0},       {1, "abc", "C", 0},  // binary comparison
      {9, "abc", "a", 0},
  };
  for (auto c : kCases) EXPECT_EQ(vb::InStr(c.start, c.s, c.find), c.want) << c.s << " " << c.find;
  EXPECT_EQ(vb::InStr("Pt_Mid", "_"), 3);
  EXPECT_EQ(ErrorOf([] { vb::InStr(0, "abc", "a"); }), vb::kErrInvalidCall);
  EXPECT_EQ(vb::InStrRev("0,1,2,15", ","), 6);
  EXPECT_EQ(vb::InStrRev("abc", "x"), 0);
  EXPECT_EQ(vb::InStrRev("", ","), 0);
  EXPECT_EQ(vb::InStrRev("abc", ""), 3);  // empty is found at the end
}

TEST(String, CaseMappingLeavesDoubleByteCharactersWhole) {
  EXPECT_EQ(vb::UCase("pcs_name"), "PCS_NAME");
  EXPECT_EQ(vb::LCase("SETUP.SET"), "setup.set");
  EXPECT_EQ(vb::LCase("AZ@["), "az@[");  // the ends of the letters, and their neighbours
  EXPECT_EQ(vb::UCase("az`{"), "AZ`{");
  EXPECT_EQ(vb::UCase("\xE0\xFE\xF7"), "\xC0\xDE\xF7");  // à, þ and ÷, which has no case
  EXPECT_EQ(vb::LCase("\xC0\xDE"), "\xE0\xFE");
  EXPECT_EQ(vb::UCase("caf\xE9 \xFF"), "CAF\xC9 \x9F");  // é -> É, ÿ -> Ÿ in Windows-1252
  EXPECT_EQ(vb::LCase("\xD7\xC0"), "\xD7\xE0");           // × has no case
  // Big5 "乙" is A4 41, its second byte an "A"; "功" is A5 5C.
  const std::string big5 = "\xA4\x41x\xA5\x5C" "a";
  EXPECT_EQ(vb::LCase(big5, vb::CodePage::Big5), "\xA4\x41x\xA5\x5C" "a");
  EXPECT_EQ(vb::UCase(big5, vb::CodePage::Big5), "\xA4\x41X\xA5\x5C" "A");
  EXPECT_EQ(vb::UCase("\xE9", vb::CodePage::Big5), "\xE9");  // a lone lead byte at the end stays
}

TEST(String, TrimRemovesBlanksOnly) {
  EXPECT_EQ(vb::Trim("  a b  "), "a b");
  EXPECT_EQ(vb::LTrim("  a  "), "a  ");
  EXPECT_EQ(vb::RTrim("  a  "), "  a");
  EXPECT_EQ(vb::Trim("\ta\t"), "\ta\t");  // tabs are not blanks to VB
  EXPECT_EQ(vb::Trim("   "), "");
}

TEST(String, SpaceStringChrAsc) {
  EXPECT_EQ(vb::Space(3), "   ");
  EXPECT_EQ(vb::Space(0), "");
  EXPECT_EQ(vb::String(0, "xyz"), "");
  EXPECT_EQ(vb::String(3, '*'), "***");
  EXPECT_EQ(vb::String(2, "xyz"), "xx");
  EXPECT_EQ(vb::Chr(65), "A");
  EXPECT_EQ(vb::Chr(0), std::string(1, '\0'));
  EXPECT_EQ(vb::Chr(0xA4A4), "\xA4\xA4");  // a double-byte code
  EXPECT_EQ(vb::Chr(-23388), "\xA4\xA4");  // the same as VB's negative Integer
  EXPECT_EQ(ErrorOf([] { vb::Chr(70000); }), vb::kErrInvalidCall);
  EXPECT_EQ(vb::Asc("A"), 65);
  EXPECT_EQ(vb::Asc("\xE9"), 0xE9);
  EXPECT_EQ(vb::Asc("\xA4\xA4", vb::CodePage::Big5), -23388);
  EXPECT_EQ(vb::Asc("\xA4", vb::CodePage::Big5), 0xA4);  // a lead byte with no partner is itself
  EXPECT_EQ(vb::Asc("\xA4\xA4"), 0xA4);  // in Windows-1252 every byte is a character
  EXPECT_EQ(ErrorOf([] { vb::Asc(""); }), vb::kErrInvalidCall);
}

}  // namespace
