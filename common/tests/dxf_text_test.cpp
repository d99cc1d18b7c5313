// DXF line pairs: which lines are codes, the ".." repair, numbers, the
// "###0.0000" form, the writer's lines and the line-end repair copy.
#include "common/dxf_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "common/tests/error_of.h"
#include "testing/comma_locale.h"
#include "testing/temp_drive.h"

namespace {

std::vector<dxf::DxfPair> ReadAll(std::string bytes) {
  dxf::DxfPairReader r = dxf::DxfPairReader::FromBytes(std::move(bytes));
  std::vector<dxf::DxfPair> out;
  dxf::DxfPair p;
  while (r.Next(p)) out.push_back(p);
  return out;
}

TEST(DxfText, OnlyDigitLinesAreCodesAndTheReaderFallsBackIntoStep) {
  // "-1", "8 A", an empty line and a text are skipped one at a time; the
  // line after each is tried as a code.
  const auto pairs = ReadAll(" 0 \r\nSECTION\r\n-1\r\n8 A\r\n\r\n  8\r\n 4 \r\nfoo\r\n10\nx\r9\r\n");
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0].code, 0);
  EXPECT_EQ(pairs[0].value, "SECTION");
  EXPECT_EQ(pairs[0].line, 2);
  EXPECT_EQ(pairs[1].code, 8);
  EXPECT_EQ(pairs[1].value, "4");
  EXPECT_EQ(pairs[1].line, 7);
  EXPECT_EQ(pairs[2].code, 10);  // LF and CR line ends as well as CR LF
  EXPECT_EQ(pairs[2].value, "x");
  EXPECT_FALSE(pairs[2].numeric);
  // "9" is a code on the last line: no value follows, so it is dropped.
}

TEST(DxfText, ValuesAreRepairedAndNumbersTakenOnlyFromCodes10To79) {
  struct Case {
    const char* file;
    int32_t code;
    const char* value;
    bool numeric;
    float number;
  } cases[] = {
      {"10\n12..5\n", 10, "12.5", true, 12.5f},
      {"20\n..5\n", 20, ".5", true, 0.5f},
      {"40\n-1.5E+02\n", 40, "-1.5E+02", true, -150.0f},
      {"79\n7\n", 79, "7", true, 7.0f},
      {"9\n12.5\n", 9, "12.5", false, 0.0f},
      {"80\n12.5\n", 80, "12.5", false, 0.0f},
      {"10\n1,5\n", 10, "1,5", false, 0.0f},
      {"10\n\n", 10, "", false, 0.0f},
      {"10\ninf\n", 10, "inf", false, 0.0f},
      {"10\n1e999\n", 10, "1e999", false, 0.0f},
      {"1\na..b..c\n", 1, "a.b..c", false, 0.0f},
      {"10\n5..\n", 10, "5.", true, 5.0f},
      {"10\n..\n", 10, ".", false, 0.0f},
      {"10\n.\n", 10, ".", false, 0.0f},
      {"10\n  -1...5 \n", 10, "-1..5", false, 0.0f},
      {"99999999999\nx\n", dxf::kCodeTooLarge, "x", false, 0.0f},
      {"10\n1.5", 10, "1.5", true, 1.5f},  // the last line has no line end
  };
  for (const Case& c : cases) {
    const auto pairs = ReadAll(c.file);
    ASSERT_EQ(pairs.size(), 1u) << c.file;
    EXPECT_EQ(pairs[0].code, c.code) << c.file;
    EXPECT_EQ(pairs[0].value, c.value) << c.file;
    EXPECT_EQ(pairs[0].numeric, c.numeric) << c.file;
    EXPECT_EQ(pairs[0].number, c.number) << c.file;
  }
}

// Every form a DXF number takes or is refused in, read to the same bits as
// the C library's strtod reads the trimmed text (which the table's values
// also state), in both precisions.
TEST(DxfText, NumbersReadToStrtodsBitsOrAreRefused) {
  const double kNotRead = 99;  // what a refusal leaves in place
  struct Case {
    const char* text;
    bool read;
    double value;  // the double read
    bool single;   // read as a single too
  } cases[] = {
      {"12.5", true, 12.5, true},
      {" 12.5", true, 12.5, true},
      {"\t12.5 \t", true, 12.5, true},
      {"+3", true, 3, true},
      {"-3", true, -3, true},
      {"-0", true, -0.0, true},
      {"+0", true, 0, true},
      {"-0.0", true, -0.0, true},
      {".5", true, 0.5, true},
      {"-.5e-1", true, -0.05, true},
      {"5.", true, 5, true},
      {"1e5", true, 1e5, true},
      {"+1e5", true, 1e5, true},
      {"1E+02", true, 100, true},
      {"1.5e-3", true, 1.5e-3, true},
      {"0012.50", true, 12.5, true},
      {"0.1", true, 0.1, true},
      {"123456789012345678901234567890", true, 123456789012345678901234567890.0, true},
      {"0.30000000000000004", true, 0.30000000000000004, true},
      {"2.2250738585072011e-308", true, 2.2250738585072011e-308, true},  // the largest subnormal
      {"4.9e-324", true, 4.9e-324, true},                                // the smallest
      {"1e-400", true, 0, true},    // underflows to the zero strtod gives
      {"-1e-400", true, -0.0, true},
      {"1.7976931348623157e308", true, 1.7976931348623157e308, false},  // no single holds it
      {"3.4028234e38", true, 3.4028234e38, true},                       // rounds to the largest single
      {"3.4028236e38", true, 3.4028236e38, false},
      {"1e400", false, 0, false},   // overflow
      {"-1e400", false, 0, false},
      {"1e999", false, 0, false},
      {"", false, 0, false},
      {"  ", false, 0, false},
      {".", false, 0, false},
      {"-", false, 0, false},
      {"+", false, 0, false},
      {"1e", false, 0, false},
      {"1e+", false, 0, false},
      {"e5", false, 0, false},
      {".e1", false, 0, false},
      {"+-1", false, 0, false},
      {"--1", false, 0, false},
      {"inf", false, 0, false},
      {"-inf", false, 0, false},
      {"infinity", false, 0, false},
      {"nan", false, 0, false},
      {"NaN", false, 0, false},
      {"0x10", false, 0, false},
      {"0x1p3", false, 0, false},
      {"0X1.8P1", false, 0, false},
      {"1,5", false, 0, false},
      {"12abc", false, 0, false},
      {"1.5.2", false, 0, false},
      {"1e5.0", false, 0, false},
      {"1 2", false, 0, false},
      {"1d5", false, 0, false},
      {"12.5x", false, 0, false},
  };
  const auto bits = [](double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  for (const Case& c : cases) {
    double d = kNotRead;
    EXPECT_EQ(dxf::ParseDxfNumber(c.text, &d), c.read) << '"' << c.text << '"';
    if (c.read) {
      std::string trimmed(c.text);
      trimmed.erase(0, trimmed.find_first_not_of(" \t"));
      EXPECT_EQ(bits(d), bits(std::strtod(trimmed.c_str(), nullptr))) << '"' << c.text << '"';
      EXPECT_EQ(bits(d), bits(c.value)) << '"' << c.text << '"';
    } else {
      EXPECT_EQ(d, kNotRead) << '"' << c.text << '"';
    }
    float f = static_cast<float>(kNotRead);
    EXPECT_EQ(dxf::ParseDxfNumber(c.text, &f), c.single) << '"' << c.text << '"';
    if (c.single) {
      EXPECT_EQ(f, static_cast<float>(c.value)) << '"' << c.text << '"';
      EXPECT_EQ(std::signbit(f), std::signbit(c.value)) << '"' << c.text << '"';
    }
  }
}

// A DXF writes "12.5" whatever the reading computer's locale: one that
// writes "12,5" reads it as 12.5 still.
TEST(DxfText, NumbersAreReadWithAPointInAnyLocale) {
  const std::string commaLocale = protamsu::testing::CommaLocale();
  if (commaLocale.empty()) GTEST_SKIP() << "no locale with a decimal comma can be had";
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, commaLocale.c_str());
  double d = 0;
  const bool read = dxf::ParseDxfNumber("12.5", &d);
  const bool comma = dxf::ParseDxfNumber("12,5", &d);
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_TRUE(read);
  EXPECT_EQ(d, 12.5);
  EXPECT_FALSE(comma);
}

// A file in a wide encoding is named by its mark, or without one by where
// its zero bytes stand; a file of single bytes, whatever its code page or
// a stray zero byte, is none.
TEST(DxfText, AWideTextIsNamedByItsMarkOrItsZeroBytes) {
  const std::string text = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  const auto wide = [&](const std::string& mark, int width, bool big) {
    std::string out = mark;
    for (const char c : text) {
      if (big) out.append(static_cast<size_t>(width - 1), '\0');
      out += c;
      if (!big) out.append(static_cast<size_t>(width - 1), '\0');
    }
    return out;
  };
  const struct {
    const char* what;
    std::string bytes;
    const char* named;
  } kCases[] = {
      {"UTF-16 LE, marked", wide("\xFF\xFE", 2, false), "UTF-16 (little-endian)"},
      {"UTF-16 BE, marked", wide("\xFE\xFF", 2, true), "UTF-16 (big-endian)"},
      {"UTF-16 LE", wide("", 2, false), "UTF-16 (little-endian)"},
      {"UTF-16 BE", wide("", 2, true), "UTF-16 (big-endian)"},
      {"UTF-32 LE, marked", wide(std::string("\xFF\xFE\0\0", 4), 4, false), "UTF-32 (little-endian)"},
      {"UTF-32 LE", wide("", 4, false), "UTF-32 (little-endian)"},
      {"UTF-32 BE", wide("", 4, true), "UTF-32 (big-endian)"},
      {"UTF-16 LE, ten characters", wide("", 2, false).substr(0, 20), "UTF-16 (little-endian)"},
      {"UTF-16 LE, a character of a zero low byte among 20", std::string("\0\x4E", 2) + wide("", 2, false).substr(0, 38),
       "UTF-16 (little-endian)"},
      {"UTF-16 LE, cut to an odd length", wide("", 2, false).substr(0, 23), "UTF-16 (little-endian)"},
      {"UTF-16 LE, its mark alone", "\xFF\xFE", "UTF-16 (little-endian)"},
      {"UTF-16 BE, its mark alone", "\xFE\xFF", "UTF-16 (big-endian)"},
      {"UTF-32 LE, its mark alone", std::string("\xFF\xFE\0\0", 4), "UTF-32 (little-endian)"},
      {"UTF-32 BE, its mark alone", std::string("\0\0\xFE\xFF", 4), "UTF-32 (big-endian)"},
      {"UTF-16 BE, marked, of Chinese characters", "\xFE\xFF\x4E\x2D\x65\x87", "UTF-16 (big-endian)"},
      {"UTF-16 LE, a Chinese character among 20", "\x2D\x4E" + wide("", 2, false).substr(0, 38), "UTF-16 (little-endian)"},
      {"single bytes", text, ""},
      {"two stray zero bytes", std::string("A\0BCDEF\0GHIJKLMN", 16), ""},
      {"every fourth byte zero", std::string("ABC\0DEF\0GHI\0JKL\0", 16), ""},
      {"zeros in pairs, the second of each four", std::string("AB\0\0CD\0\0EF\0\0GH\0\0", 16), ""},
      {"zeros in pairs, the middle of each four", std::string("A\0\0BC\0\0DE\0\0FG\0\0H", 16), ""},
      {"Big5 text", "  1\r\n\xA4\xA4\xA4\xE5\r\n", ""},
      {"a stray zero byte", std::string("  0\r\n\0SECTION\r\n", 15), ""},
      {"empty", "", ""},
      {"one byte", "0", ""},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(dxf::WideTextEncoding(c.bytes), c.named) << c.what;
    EXPECT_EQ(dxf::WideTextFault(c.bytes).find(c.named) != std::string::npos && *c.named != 0, *c.named != 0)
        << c.what;
    dxf::DxfLayoutFault fault;
    if (*c.named != 0) {
      EXPECT_FALSE(dxf::CheckDxfLayout(c.bytes, dxf::DxfNeeds::Entities, &fault)) << c.what;
      EXPECT_NE(fault.what.find(c.named), std::string::npos) << c.what << ": " << fault.what;
    }
  }
}

TEST(DxfText, ComputedNumbersAreWrittenWithFourDecimals) {
  struct Case {
    double x;
    const char* text;
  } cases[] = {
      {0, "0.0000"},          {12.5, "12.5000"},        {-3.25, "-3.2500"},
      {2.00005, "2.0001"},    {-2.00005, "-2.0001"},    {0.00004, "0.0000"},
      {-0.00004, "0.0000"},   {9999.99995, "10000.0000"}, {123456.78901, "123456.7890"},
      {0.5, "0.5000"},        {1e-20, "0.0000"},        {static_cast<float>(12.3), "12.3000"},
      {1e300 * 1e300, "0.0000"},
      {1234.5, "1234.5000"},  {0.25, "0.2500"},          {-3, "-3.0000"},
      {0.6000004f, "0.6000"}, {-0.00005, "-0.0001"},     {1234567.891, "1234567.8910"},
      {-999999.99996, "-1000000.0000"},
  };
  for (const Case& c : cases) EXPECT_EQ(dxf::FormatDxfNumber(c.x), c.text) << c.x;
  EXPECT_EQ(dxf::GroupCodeLine(0), "  0");
  EXPECT_EQ(dxf::GroupCodeLine(10), " 10");
  EXPECT_EQ(dxf::GroupCodeLine(999), "999");
}

struct DxfFiles : ::testing::Test {
  protamsu::testing::TempDrive drive{"dxftext", {"ProTamsu/Temp"}};
  std::filesystem::path Host(const char* name) { return drive.Root() / "ProTamsu" / "Temp" / name; }
};

// A file's wide encoding is read from its first bytes; a file that cannot
// be read is left to the reader that follows.
TEST_F(DxfFiles, AFileInAWideEncodingIsNamedFromItsFirstBytes) {
  std::string wide = "\xFF\xFE";
  for (const char c : std::string(300, 'x') + "  0\r\nEOF\r\n") wide += std::string{c, '\0'};
  drive.Put(Host("Wide.dxf"), wide);
  EXPECT_NE(dxf::WideTextFaultOfFile("C:\\ProTamsu\\Temp\\Wide.dxf").find("UTF-16 (little-endian)"), std::string::npos);
  drive.Put(Host("Narrow.dxf"), "  0\r\nEOF\r\n");
  EXPECT_EQ(dxf::WideTextFaultOfFile("C:\\ProTamsu\\Temp\\Narrow.dxf"), "");
  EXPECT_EQ(dxf::WideTextFaultOfFile("C:\\ProTamsu\\Temp\\Missing.dxf"), "");
}

TEST_F(DxfFiles, TheWriterGivesCodeAndValueLinesEndedCrLf) {
  dxf::DxfLineWriter w("C:\\ProTamsu\\Temp\\Out.dxf");
  w.Pair(0, "SECTION");
  w.Number(10, -0.5);
  w.Line("  0");
  w.Line("EOF");
  w.Close();
  EXPECT_EQ(drive.Get(Host("Out.dxf")), "  0\r\nSECTION\r\n 10\r\n-0.5000\r\n  0\r\nEOF\r\n");
}

TEST_F(DxfFiles, TheRepairCopyConvertsBareLineFeedsAndLeavesTheSourceAlone) {
  drive.Put(Host("A.dxf"), "  0\nSECTION\r\n  2\n\nEND\n");
  EXPECT_TRUE(dxf::RallyRepairCopy("C:\\ProTamsu\\Temp\\A.dxf", "C:\\ProTamsu\\Temp\\ANew.Dxf"));
  EXPECT_EQ(drive.Get(Host("A.dxf")), "  0\nSECTION\r\n  2\n\nEND\n");
  // The empty line stays: it is a value, and dropping it would shift every
  // pair after it.
  EXPECT_EQ(drive.Get(Host("ANew.Dxf")), "  0\r\nSECTION\r\n  2\r\n\r\nEND\r\n");
  // A file already ending its lines CR LF (or CR) leaves no copy behind.
  drive.Put(Host("B.dxf"), "  0\r\nEOF\r\n");
  drive.Put(Host("BNew.Dxf"), "old");
  EXPECT_FALSE(dxf::RallyRepairCopy("C:\\ProTamsu\\Temp\\B.dxf", "C:\\ProTamsu\\Temp\\BNew.Dxf"));
  EXPECT_FALSE(std::filesystem::exists(Host("BNew.Dxf")));
  EXPECT_EQ(commontest::ErrorOf([] { dxf::RallyRepairCopy("C:\\ProTamsu\\Temp\\None.dxf", "C:\\ProTamsu\\Temp\\X.Dxf"); }), 53);
}

}  // namespace

// The exports' date and time: each number without leading zeros; a fixed
// clock gives the same texts every run, the computer's clock comes back.
// The watch names the sections as the pairs pass and stops at the first
// fault with its line, or at "0 EOF"; only code 0 opens and closes.
TEST(DxfText, TheSectionWatchNamesSectionsAndTheFirstFault) {
  using Fault = dxf::DxfSectionWatch::Fault;
  const struct {
    const char* file;
    Fault fault;
    int64_t line;
    bool ended;
    std::vector<std::string> names;
  } kCases[] = {
      {"0\nSECTION\n2\nHEADER\n9\nENDSEC\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n", Fault::None, 0,
       true, {"HEADER", "ENTITIES"}},
      {"0\nSECTION\n2\nHEADER\n0\nSECTION\n", Fault::NoEndsec, 6, false, {"HEADER"}},
      {"0\nENDSEC\n", Fault::StrayEndsec, 2, false, {}},
      {"0\nSECTION\n2\nHEADER\n0\nEOF\n", Fault::EndsInside, 6, false, {"HEADER"}},
      {"0\nSECTION\n8\nHEADER\n", Fault::Unnamed, 4, false, {}},
      {"0\nEOF\n0\nENDSEC\n", Fault::None, 0, true, {}},
  };
  for (const auto& c : kCases) {
    dxf::DxfPairReader r = dxf::DxfPairReader::FromBytes(c.file);
    dxf::DxfSectionWatch w;
    r.Watch(&w);
    dxf::DxfPair p;
    while (r.Next(p)) {
    }
    EXPECT_EQ(w.fault, c.fault) << c.file;
    EXPECT_EQ(w.faultLine, c.line) << c.file;
    EXPECT_EQ(w.ended, c.ended) << c.file;
    EXPECT_EQ(w.names, c.names) << c.file;
  }
}

TEST(DxfText, TheClockGivesDateAndTimeWithoutLeadingZeros) {
  dxf::FixDxfClock({3, 7, 2026, 9, 5, 0});
  EXPECT_EQ(dxf::DxfDateText(dxf::DxfNow()), "3/7/2026");
  EXPECT_EQ(dxf::DxfTimeText(dxf::DxfNow()), "9:5:0");
  dxf::ClearDxfClock();
  EXPECT_GE(dxf::DxfNow().year, 2024);
}
