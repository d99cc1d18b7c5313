// The help sources: what a command block becomes in its help file, and the
// faults a source is refused for, each naming its line.
#include "help_source.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace help_data {
namespace {

TEST(HelpSource, ACommandBecomesTheRecordsTheWriterWrites) {
  const auto helps = ParseHelpSource(
      "# a comment\n"
      "[Pt_Middle]\r\n"
      "caption =  Midpoint \n"
      "repeat = 1\n"
      "step = \"First point\",1,0,\"\",\"\"\n"
      "step = \"Second \"\"one\"\"\", 1, -20 ,\"Not Same Prev. 1Pt\",\"GeoIsc\"\n"
      "explain = Halfway \"there\"\n"
      "\n"
      "[Mnu_Point]\n"
      "caption = \"Point\"\n",
      "t.txt");
  ASSERT_EQ(helps.size(), 2u);
  EXPECT_EQ(HelpFileBytes(helps[0], "WINDOWS-1252"),
            "\"Midpoint\"\r\n2,2,1\r\n\"First point\",1,0,\"\",\"\"\r\n"
            "\"Second 'one\",1,-20,\"Not Same Prev. 1Pt\",\"GeoIsc\"\r\n"
            "\"\"\r\n\"Halfway 'there\"\r\n\"\"\r\n\"\"\r\n");
  EXPECT_EQ(HelpFileBytes(helps[1], "WINDOWS-1252"), "\"Point\"\r\n0,0,0\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n");
}

TEST(HelpSource, ChineseTextsAreWrittenInBig5) {
  const auto helps = ParseHelpSource("[Pt_Middle]\ncaption = 中點\n", "c.txt");
  EXPECT_EQ(HelpFileBytes(helps[0], "BIG5").substr(0, 8), "\"\xA4\xA4\xC2\x49\"\r\n");
  const auto odd = ParseHelpSource("[Pt_Middle]\ncaption = \xE2\x82\xAC\xF0\x9F\x98\x80\n", "c.txt");
  EXPECT_THROW(HelpFileBytes(odd[0], "BIG5"), std::runtime_error);
}

TEST(HelpSource, AFaultySourceIsRefusedAtItsLine) {
  const std::string twelve = [] {
    std::string s = "[A]\nrepeat = 1\n";
    for (int i = 0; i < 13; ++i) s += "step = \"p\",1,0,\"\",\"\"\n";
    return s;
  }();
  const struct {
    std::string source, where;
  } kCases[] = {
      {"caption = x\n", "t.txt:1:"},
      {"[A]\ncaption x\n", "t.txt:2:"},
      {"[A]\ncolour = red\n", "t.txt:2:"},
      {"[A]\n[A]\n", "t.txt:2:"},
      {"[..\\x]\n", "t.txt:1:"},
      {"[a/b]\n", "t.txt:1:"},
      {"[A]\nrepeat = x\n", "t.txt:2:"},
      {"[A]\nrepeat = 40000\n", "t.txt:2:"},
      {"[A]\nstep = \"p\",1,0,\"\"\n", "t.txt:2:"},
      {"[A]\nstep = \"p,1,0,\"\",\"\"\n", "t.txt:2:"},
      {"[A]\nstep = p,1,0,\"\",\"\"\n", "t.txt:2:"},
      {"[A]\nstep = \"p\",1,0,\"\",\"\",7\n", "t.txt:2:"},
      {twelve, "t.txt:15:"},
      {"[A]\nrepeat = 2\n", "t.txt:1:"},
  };
  for (const auto& c : kCases) {
    try {
      ParseHelpSource(c.source, "t.txt");
      ADD_FAILURE() << c.source;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.where, 0), 0u) << c.source << " -> " << e.what();
    }
  }
}

}  // namespace
}  // namespace help_data
