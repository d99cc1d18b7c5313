// Number text: the CStr, Str and file forms of Singles, Doubles and integers.
#include "common/vb_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <cstdint>
#include <cstring>

#include "common/vb_value.h"

namespace {

TEST(Number, SingleShowsAtMostSevenSignificantDigits) {
  const struct { float in; const char* cstr; const char* str; } kCases[] = {
      {0.5f, "0.5", " .5"},           {-0.25f, "-0.25", "-.25"},
      {12.5f, "12.5", " 12.5"},       {0.1f, "0.1", " .1"},            // not 0.100000001
      {1.0f / 3, "0.3333333", " .3333333"},  {100.0f / 3, "33.33333", " 33.33333"},
      {0.3f + 0.6f, "0.9", " .9"},    {4.111f, "4.111", " 4.111"},
      {0.0f, "0", " 0"},              {-0.0f, "0", " 0"},
      {3.0f, "3", " 3"},              {-3.0f, "-3", "-3"},             // whole numbers lose the point
      {1234567.0f, "1234567", " 1234567"},  {9999999.0f, "9999999", " 9999999"},
      {1e7f, "1E+07", " 1E+07"},      {12345678.0f, "1.234568E+07", " 1.234568E+07"},
      {16777216.0f, "1.677722E+07", " 1.677722E+07"},
      {1.5e-5f, "1.5E-05", " 1.5E-05"}, {-1.5e-5f, "-1.5E-05", "-1.5E-05"},
      {0.0001f, "0.0001", " .0001"},  // 9.99999975E-05 rounds up into the plain form
      {0.00012345f, "0.00012345", " .00012345"},
      {FLT_MAX, "3.402823E+38", " 3.402823E+38"},  {FLT_MIN, "1.175494E-38", " 1.175494E-38"},
      {9.9999999e-5f, "0.0001", " .0001"},
  };
  for (auto c : kCases) {
    EXPECT_EQ(vb::CStr(c.in), c.cstr) << c.cstr;
    EXPECT_EQ(vb::Str(c.in), c.str) << c.cstr;
  }
}

TEST(Number, DoubleShowsAtMostFifteenSignificantDigits) {
  const struct { double in; const char* cstr; const char* str; } kCases[] = {
      {0.5, "0.5", " .5"},                      {-0.25, "-0.25", "-.25"},
      {1.0 / 3, "0.333333333333333", " .333333333333333"},
      {2.0 / 3, "0.666666666666667", " .666666666666667"},
      {0.1 + 0.2, "0.3", " .3"},                {100, "100", " 100"},
      {123456789012345.0, "123456789012345", " 123456789012345"},
      {1e14, "100000000000000", " 100000000000000"},
      {1e15, "1E+15", " 1E+15"},                {1e7, "10000000", " 10000000"},  // a Double has room
      {1.5e-5, "1.5E-05", " 1.5E-05"},          {0.0001, "0.0001", " .0001"},
      {-1e-10, "-1E-10", "-1E-10"},             {1e100, "1E+100", " 1E+100"},
      {DBL_MAX, "1.79769313486232E+308", " 1.79769313486232E+308"},
      {4.9406564584124654e-324, "4.94065645841247E-324", " 4.94065645841247E-324"},
      {static_cast<double>(0.1f), "0.100000001490116", " .100000001490116"},  // a Single seen as Double
  };
  for (auto c : kCases) {
    EXPECT_EQ(vb::CStr(c.in), c.cstr) << c.cstr;
    EXPECT_EQ(vb::Str(c.in), c.str) << c.cstr;
  }
}

TEST(Number, IntegersAndBooleans) {
  EXPECT_EQ(vb::CStr(int16_t{-32768}), "-32768");
  EXPECT_EQ(vb::Str(int16_t{5}), " 5");
  EXPECT_EQ(vb::Str(int32_t{-70000}), "-70000");
  EXPECT_EQ(vb::Str(0), " 0");
  EXPECT_EQ(vb::NumberText(int32_t{2147483647}), "2147483647");
  EXPECT_EQ(vb::CStr(true), "True");
  EXPECT_EQ(vb::CStr(false), "False");
}

// What a Single becomes when written as text and read back with Val and CSng.
float ThroughText(float x) { return vb::CSng(vb::Val(vb::NumberText(x))); }

TEST(Number, SinglesReadBackIdenticalFromTheirText) {
  // Every Single that is the nearest one to its text: typed values, values
  // read from files, and awkward ones at the ends of the range.
  const float kCases[] = {
      0.1f, 0.2f, 0.3f, 0.7f, 0.9f, 1.1f, 12.5f, -0.25f, 4.111f, 25.4f, 2.54f, 3.141593f,
      1e7f, 1.5e-5f, 16777220.0f, 123456.7f, 0.0001f, 1e-30f, 1e30f, 3.402823e38f, -1.175494e-38f,
      0.0f, 7.0f, -32768.0f, 65535.0f, 9999999.0f, 0.3333333f, 0.6666667f,
  };
  for (float x : kCases) EXPECT_EQ(ThroughText(x), x) << vb::NumberText(x);
}

// What a Double becomes when written as text and read back with Val.
double ThroughText(double x) { return vb::Val(vb::NumberText(x)); }

TEST(Number, FileTextIsTheShowFormWhereverThatReadsBack) {
  // Typed values keep the text they always had in files; a value the seven
  // (fifteen) digits do not separate from its neighbours takes one or two more.
  const struct { float in; const char* text; } kSingles[] = {
      {0.5f, "0.5"},           {0.1f, "0.1"},         {12.5f, "12.5"},        {-0.25f, "-0.25"},
      {4.111f, "4.111"},       {25.4f, "25.4"},       {1234567.0f, "1234567"}, {1e7f, "1E+07"},
      {1.5e-5f, "1.5E-05"},    {0.0001f, "0.0001"},   {0.0f, "0"},            {-3.0f, "-3"},
      {1.0f / 3, "0.33333334"}, {2.0f / 3, "0.6666667"}, {100.0f / 3, "33.333332"},
      {16777216.0f, "16777216"}, {12345678.0f, "12345678"}, {FLT_MAX, "3.4028235E+38"},
      {FLT_MIN, "1.1754944E-38"},
  };
  for (auto c : kSingles) EXPECT_EQ(vb::NumberText(c.in), c.text) << c.text;
  const struct { double in; const char* text; } kDoubles[] = {
      {0.5, "0.5"},  {0.1 + 0.2, "0.30000000000000004"},  {2.0 / 3, "0.6666666666666666"},
      {1e15, "1E+15"}, {100, "100"}, {DBL_MAX, "1.7976931348623157E+308"},
      {static_cast<double>(0.1f), "0.10000000149011612"},
  };
  for (auto c : kDoubles) EXPECT_EQ(vb::NumberText(c.in), c.text) << c.text;
}

TEST(Number, EveryValueReadsBackBitForBitFromItsText) {
  const float third = 1.0f / 3;
  EXPECT_EQ(ThroughText(third), third);
  EXPECT_EQ(ThroughText(16777216.0f), 16777216.0f);
  EXPECT_EQ(ThroughText(FLT_MAX), FLT_MAX);
  EXPECT_EQ(ThroughText(2.0 / 3), 2.0 / 3);

  uint32_t seed = 12345;
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    float x;
    uint32_t bits = seed & 0x7F7FFFFFu;  // finite values of either sign
    bits |= seed & 0x80000000u;
    std::memcpy(&x, &bits, sizeof x);
    ASSERT_EQ(ThroughText(x), x) << vb::NumberText(x);
    const uint64_t wide = (static_cast<uint64_t>(seed) << 32 | (seed * 2654435761u)) & 0x7FEFFFFFFFFFFFFFull;
    double d;
    std::memcpy(&d, &wide, sizeof d);
    ASSERT_EQ(ThroughText(d), d) << vb::NumberText(d);
  }
}

// The texts files have always held for values at the edges of the forms:
// subnormals, the exponent thresholds, ties on the last digit, the ends of
// the exact whole numbers. Any change in how the digits are found must keep
// them byte for byte.
TEST(Number, FileTextOfAwkwardValuesIsUnchanged) {
  const struct { float in; const char* text; } kSingles[] = {
      {0x1p-149f, "1.401298E-45"},      {0x1.4p-146f, "1.401298E-44"},  {0x1p-126f, "1.1754944E-38"},
      {0x1.4f8b58p-17f, "1E-05"},       {0x1.a36e2ep-14f, "0.0001"},    {0x1.02e85ap-13f, "0.00012345678"},
      {0x1.c6bf52p+49f, "1E+15"},       {0x1p+24f, "16777216"},         {0x1.fffffep+23f, "16777215"},
      {-0.0f, "0"},                     {0x1.312cfep+23f, "9999999"},   {0x1.312dp+23f, "1E+07"},
      {0x1.869ffep+16f, "99999.99"},    {0x1.e847fep+19f, "999999.94"}, {0x1.5028p+7f, "168.07812"},
      {0x1.8p-2f, "0.375"},             {0x1.2a05f2p+33f, "1E+10"},     {0x1p+33f, "8.589935E+09"},
      {0x1.2a05fp+33f, "9.999999E+09"}, {-0x1.5028p+7f, "-168.07812"},
      {0x1.00038cp+33f, "8.590399E+09"},  // shorter digits read back, but are not the nearest seven
  };
  for (auto c : kSingles) EXPECT_EQ(vb::NumberText(c.in), c.text) << c.text;
  const struct { double in; const char* text; } kDoubles[] = {
      {0x0.0000000000001p-1022, "4.94065645841247E-324"}, {0x1p-1022, "2.2250738585072014E-308"},
      {0x1.4f8b588e368f1p-17, "1E-05"},     {0x1.a36e2eb1c432cp-14, "9.999999999999999E-05"},
      {0x1.a36e2eb1c432dp-14, "0.0001"},    {0x1.c6bf52634p+49, "1E+15"},
      {0x1.c6bf52633fff8p+49, "999999999999999"}, {0x1.1c37937e08p+53, "1E+16"},
      {0x1.000001p+24, "16777217"},         {-0.0, "0"},
      {0x1.9999999999999p-1, "0.7999999999999999"}, {0x1.b69b4ba630f35p+56, "1.2345678901234568E+17"},
      {0x1.0f0cf064dd592p+73, "1E+22"},     {0x1.52d02c7e14af6p+76, "1E+23"},
      {0x1p-3, "0.125"},                    {0x1.a36e2eb1c432dp-16, "2.5E-05"},
  };
  for (auto c : kDoubles) EXPECT_EQ(vb::NumberText(c.in), c.text) << c.text;
}

// The significant digits and decimal exponent of a number text.
std::pair<std::string, int> DigitsOf(std::string_view text) {
  std::string digits;
  int exponent = 0, point = -1;
  size_t i = text[0] == '-' ? 1 : 0;
  for (; i < text.size() && text[i] != 'E' && text[i] != 'e'; ++i) {
    if (text[i] == '.') point = static_cast<int>(digits.size());
    else digits += text[i];
  }
  if (i < text.size()) exponent = std::atoi(std::string(text.substr(i + 1)).c_str());
  if (point < 0) point = static_cast<int>(digits.size());
  const size_t lead = std::min(digits.find_first_not_of('0'), digits.size());
  exponent += point - static_cast<int>(lead) - 1;
  digits.erase(0, lead);
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  return {digits, exponent};
}

// The rule itself, against the C library's correctly rounded digits: the
// least count (7 or 15, then one or two more) whose rounding reads back.
template <class T>
std::pair<std::string, int> RuleDigits(T x, int least, int most) {
  char buf[64];
  for (int digits = least;; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(x));
    if (digits == most || static_cast<T>(std::strtod(buf, nullptr)) == x) return DigitsOf(buf);
  }
}

TEST(Number, FileTextDigitsAreTheLeastCorrectlyRoundedThatReadBack) {
  uint64_t seed = 99;
  for (int i = 0; i < 300000; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    float x;
    uint32_t bits = static_cast<uint32_t>(seed >> 32) & 0x7F7FFFFFu;
    if (i % 3 == 0) bits = std::bit_cast<uint32_t>(static_cast<float>(seed % 100000000) / 8192);  // short binary fractions: ties
    // Computed coordinates of every digit count, from 1E-05 to 1E+07.
    if (i % 3 == 1) bits = std::bit_cast<uint32_t>(static_cast<float>(seed % 10000000) / static_cast<float>(1 << (seed >> 59)) / 3);
    std::memcpy(&x, &bits, sizeof x);
    if (x == 0) continue;
    ASSERT_EQ(DigitsOf(vb::NumberText(x)), RuleDigits(x, 7, 9)) << vb::NumberText(x);
    double d;
    const uint64_t wide = (seed ^ (seed << 29)) & 0x7FEFFFFFFFFFFFFFull;
    std::memcpy(&d, &wide, sizeof d);
    if (i % 3 == 0) d = static_cast<double>(seed % 1000000000000ull) / 1024;
    if (d == 0) continue;
    ASSERT_EQ(DigitsOf(vb::NumberText(d)), RuleDigits(d, 15, 17)) << vb::NumberText(d);
  }
}

}  // namespace

namespace {

// The count of digits the rule takes: the least whose rounding reads back.
template <class T>
int RuleCount(T x, int least, int most) {
  char buf[64];
  for (int digits = least;; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(x));
    if (digits == most || static_cast<T>(std::strtod(buf, nullptr)) == x) return digits;
  }
}

// The layout of the rule's digits, written out plainly (the exponent form
// from 10^count on): the reference the text of every digit count and
// exponent is checked against.
std::string Laid(const std::pair<std::string, int>& d, int limit, bool negative) {
  const auto& [digits, exponent] = d;
  std::string t = negative ? "-" : "";
  if (exponent < -4 || exponent >= limit) {
    t += digits.substr(0, 1);
    if (digits.size() > 1) t += "." + digits.substr(1);
    const std::string power = std::to_string(std::abs(exponent));
    return t + "E" + (exponent < 0 ? "-" : "+") + (power.size() < 2 ? "0" : "") + power;
  }
  if (exponent < 0) return t + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  const size_t whole = static_cast<size_t>(exponent + 1);
  if (digits.size() <= whole) return t + digits + std::string(whole - digits.size(), '0');
  return t + digits.substr(0, whole) + "." + digits.substr(whole);
}

// Every digit count at every decimal exponent around the forms' thresholds,
// of either sign: the text is the rule's digits laid out in the VB form.
TEST(Number, FileTextLaysOutEveryDigitCountAtEveryExponent) {
  for (int exponent = -8; exponent <= 20; ++exponent)
    for (int count = 1; count <= 17; ++count)
      for (bool negative : {false, true}) {
        std::string digits;
        for (int i = 0; i < count; ++i) digits += static_cast<char>('1' + (i * 7 + exponent + 20) % 9);
        const std::string text = (negative ? "-" : "") + digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
        const double d = std::strtod(text.c_str(), nullptr);
        const float f = std::strtof(text.c_str(), nullptr);
        ASSERT_EQ(vb::NumberText(d), Laid(RuleDigits(d, 15, 17), RuleCount(d, 15, 17), negative)) << text;
        ASSERT_EQ(vb::NumberText(f), Laid(RuleDigits(f, 7, 9), RuleCount(f, 7, 9), negative)) << text;
      }
}

}  // namespace
