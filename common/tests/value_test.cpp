// VB conversions: rounding, overflow, integer division and Val.
#include "common/vb_value.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cfloat>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <cmath>
#include <limits>

#include "common/short_decimal.h"
#include "common/tests/error_of.h"
#include "common/vb_error.h"

namespace {

using commontest::ErrorOf;

TEST(Value, CIntRoundsHalfToEvenAndOverflowsAsError6) {
  const struct { double in; int want; } kCases[] = {
      {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4},  // half to even, not away from zero
      {0.5, 0}, {1.5, 2}, {-0.5, 0},
      {2.4999, 2}, {2.5001, 3}, {-2.5001, -3},
      {32767.4, 32767}, {-32768.5, -32768},      // the edges that still fit
      {32767, 32767}, {-32768, -32768}, {-0.0, 0}, {7, 7}, {-12, -12},  // whole numbers
      {32767.5, 0}, {-32768.6, 0}, {40000, 0},   // overflow (want unused)
  };
  for (auto c : kCases) {
    const bool fits = c.in < 32767.5 && c.in >= -32768.5;
    if (fits) EXPECT_EQ(vb::CInt(c.in), c.want) << c.in;
    else EXPECT_EQ(ErrorOf([&] { vb::CInt(c.in); }), vb::kErrOverflow) << c.in;
  }
  EXPECT_EQ(ErrorOf([] { vb::CInt(std::nan("")); }), vb::kErrOverflow);
  EXPECT_EQ(vb::CInt(2.5f), 2);  // a Single rounds the same way
}

TEST(Value, CLngRoundsHalfToEvenAndOverflowsAsError6) {
  EXPECT_EQ(vb::CLng(2.5), 2);
  EXPECT_EQ(vb::CLng(-7.5), -8);
  EXPECT_EQ(vb::CLng(100000.5), 100000);
  EXPECT_EQ(vb::CLng(-70000), -70000);
  EXPECT_EQ(vb::CLng(2147483647), 2147483647);
  EXPECT_EQ(vb::CLng(-2147483648.0), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(vb::CLng(2147483647.4), 2147483647);
  EXPECT_EQ(vb::CLng(-2147483648.5), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(ErrorOf([] { vb::CLng(2147483647.5); }), vb::kErrOverflow);
  EXPECT_EQ(ErrorOf([] { vb::CLng(-3e9); }), vb::kErrOverflow);
  EXPECT_EQ(ErrorOf([] { vb::CLng(std::nan("")); }), vb::kErrOverflow);
}

TEST(Value, CSngRoundsToNearestAndOverflowsBeyondSingleRange) {
  EXPECT_EQ(vb::CSng(0.1), 0.1f);
  EXPECT_EQ(vb::CSng(-1e38), -1e38f);
  EXPECT_EQ(ErrorOf([] { vb::CSng(1e39); }), vb::kErrOverflow);
  EXPECT_EQ(vb::CSng(1e-50), 0.0f);  // too small is zero, no error
}

TEST(Value, IntRoundsDownFixTowardZero) {
  const struct { double in, intWant, fixWant; } kCases[] = {
      {2.7, 2, 2}, {-2.7, -3, -2}, {-2.5, -3, -2}, {3, 3, 3}, {-0.1, -1, -0.0},
  };
  for (auto c : kCases) {
    EXPECT_EQ(vb::Int(c.in), c.intWant) << c.in;
    EXPECT_EQ(vb::Fix(c.in), c.fixWant) << c.in;
  }
  EXPECT_EQ(vb::Int(-1.5f), -2.0f);  // a Single stays a Single
}

TEST(Value, IntegerDivisionAndModRoundTheirOperandsFirst) {
  const struct { double a, b; int quotient, remainder; } kCases[] = {
      {7, 2, 3, 1},     {-7, 2, -3, -1},  // truncates; remainder has the dividend's sign
      {7, -2, -3, 1},   {7.5, 2, 4, 0},   // 7.5 rounds to 8 first
      {6.5, 2.5, 3, 0}, {-7.5, 2, -4, 0}, // 6.5 -> 6, 2.5 -> 2; -7.5 -> -8
      {360, 15, 24, 0},
  };
  for (auto c : kCases) {
    EXPECT_EQ(vb::IntDivide(c.a, c.b), c.quotient) << c.a << " \\ " << c.b;
    EXPECT_EQ(vb::Mod(c.a, c.b), c.remainder) << c.a << " Mod " << c.b;
  }
  EXPECT_EQ(ErrorOf([] { vb::IntDivide(1, 0.4); }), vb::kErrDivisionByZero);  // 0.4 rounds to 0
  EXPECT_EQ(ErrorOf([] { vb::Mod(1, 0); }), vb::kErrDivisionByZero);
  EXPECT_EQ(ErrorOf([] { vb::IntDivide(-2147483648.0, -1); }), vb::kErrOverflow);
  EXPECT_EQ(vb::Mod(-2147483648.0, -1), 0);
}

TEST(Value, ValReadsTheNumberAtTheStartOfAText) {
  const struct { const char* in; double want; } kCases[] = {
      {"12.5", 12.5},     {".5", 0.5},        {"0.5", 0.5},      {"-.25", -0.25},
      {"1E+07", 1e7},     {"1.5E-05", 1.5e-5}, {"1e3", 1000},    {"2D2", 200},  // D is an exponent too
      {"  7  ", 7},       {"\t-3", -3},       {"+4", 4},
      {"1 000", 1000},    {"1 2.5", 12.5},    {"- 5", -5},       // blanks count nowhere
      {"12abc", 12},      {"3.5.1", 3.5},     {"1E", 1},         {"1E+", 1},
      {"5,6", 5},         {"6\r\n", 6},       {"1.5\n2", 1.52},  // a line feed is skipped too
      {"", 0},            {"abc", 0},         {".", 0},          {"-", 0},  {"--1", 0},
      {"&H1F", 31},       {"&hff", 255},      {"&HFFFF", -1},    {"&H8000", -32768},  // 16-bit when it fits
      {"&H10000", 65536}, {"&HFFFFFFFF", -1}, {"&HFFFF&", 65535}, {"&O17", 15},      {"&H", 0}, {"&X1", 0},
      {"&H1:", 1},        {"&O7@", 7},        // a mark after the digits is no digit
      {"1 9", 19},        {"9.9 9", 9.99},    {"inf", 0},        {"-nan", 0},  {"infinity", 0},
      {"1E-400", 0},      {"-0", 0},
      {"3.4028235E+38", 3.4028235e38},
  };
  for (auto c : kCases) EXPECT_EQ(vb::Val(c.in), c.want) << '"' << c.in << '"';
  EXPECT_FALSE(std::signbit(vb::Val("-0")));
}

// Plain decimals as the suite writes them, and longer ones, read to the
// same bits as the library's correctly rounded reader gives: whole numbers,
// fractions, exponents at the ends of the exact powers of ten, 15 and 16
// significant digits, leading and trailing zeros.
TEST(Value, ValReadsPlainDecimalsAsTheLibraryReaderDoes) {
  auto library = [](const std::string& t) {
    double v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v == 0 ? 0.0 : v;
  };
  for (const char* t : {"0.1", "0.3", "123456789012345", "1234567890123456", "9007199254740993", "1E+22", "1E+23",
                        "1E-22", "1E-23", "4.9E-324", "0.000123456789012345", "000001.5", "1.50000000000000000",
                        "8.589935E+09", "16777217", "-7.038531E-26", "1.", "-.5E1", "2.2250738585072014E-308"})
    EXPECT_EQ(vb::Val(t), library(t)) << t;
  uint64_t seed = 5;
  for (int i = 0; i < 100000; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    std::string t = seed >> 63 ? "-" : "";
    const int whole = static_cast<int>(seed >> 40 & 7), fraction = static_cast<int>(seed >> 44 & 15);
    for (int k = 0; k < whole + fraction + 1; ++k) {
      if (k == whole) t += '.';
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      t += static_cast<char>('0' + (seed >> 60) % 10);
    }
    if (seed >> 48 & 1) t += "E" + std::to_string(static_cast<int>(seed >> 50 & 63) - 32);
    ASSERT_EQ(vb::Val(t), library(t)) << t;
  }
}

// The usual form read sixteen bytes at once must take the same characters
// and give the same bits as the digit-by-digit reading, the reader as it
// was before, wherever the text ends.
TEST(Value, TheUsualFormReadAtOnceGivesWhatTheDigitByDigitReadingGave) {
  std::vector<std::string> texts = {"4.8844295,-3.0920253,1\r\n", "0", "-0", "-0.0000000", "0000000.0000000", "1234567",
                                    "12345678", "1234567.1234567", "1234567.12345678", "9999999.9999999", "1.5E3",
                                    "1.5e", "7.E", "7.", ".5", "-.5", ".", "-.", "-", "", " 1", "1 000", "1,5", "1.5.5",
                                    "1:", "1/", "9\xff", "8\x80", "0x12", "1\t2", "12E+3", "-7.038531E-26"};
  uint64_t seed = 41;
  auto next = [&seed] { return (seed = seed * 6364136223846793005ull + 1442695040888963407ull) >> 33; };
  const std::string marks = "0123456789.-+eE ,\r\n/:\x7f\xb9\xba\xff";
  for (int i = 0; i < 300000; ++i) {
    std::string t = next() % 3 == 0 ? "-" : "";
    if (next() % 4 == 0) t.append(next() % 10, '0');
    const uint64_t whole = next() % 11, fraction = next() % 11;
    for (uint64_t k = 0; k < whole; ++k) t += static_cast<char>('0' + next() % 10);
    if (next() % 5 != 0) t += '.';
    for (uint64_t k = 0; k < fraction; ++k) t += static_cast<char>('0' + next() % 10);
    if (next() % 6 == 0) t += (next() % 2 ? "E" : "e") + std::string(next() % 3 == 0 ? "-" : next() % 2 ? "+" : "") + std::to_string(next() % 40);
    for (uint64_t k = next() % 12; k > 0; --k) t += marks[next() % marks.size()];
    texts.push_back(std::move(t));
  }
  // A text that ends where a point or an exponent follows in memory ends there.
  for (const std::string_view cut : {std::string_view("12.5E3").substr(0, 2), std::string_view("1.5E3").substr(0, 3)}) {
    double v = 0;
    EXPECT_EQ(vb::ReadShortDecimal(cut, v), cut.size()) << cut;
    EXPECT_EQ(v, vb::Val(std::string(cut))) << cut;
  }
  for (const std::string& t : texts) {
    // Each text alone, ending within sixteen bytes, and followed by a file.
    for (const std::string& in : {t, t + ",12345678,-9.87654321\r\n"}) {
      double fast = -1, slow = -1;
      const size_t taken = vb::ReadShortDecimal(in, fast);
      ASSERT_EQ(taken, vb::ShortDecimalByDigits(in, slow)) << '"' << in << '"';
      if (taken != 0) {
        ASSERT_EQ(std::bit_cast<uint64_t>(fast), std::bit_cast<uint64_t>(slow)) << '"' << in << '"';
      }
    }
  }
}

TEST(Value, ValOverflowsBeyondTheDoubleRange) {
  const std::string manyDigits = "1" + std::string(400, '0');
  for (const std::string& s : {std::string("1E+400"), std::string("-2e309"), std::string("&H100000000"), manyDigits})
    EXPECT_EQ(ErrorOf([&] { vb::Val(s); }), vb::kErrOverflow) << s;
  EXPECT_EQ(vb::Val("0." + std::string(400, '0') + "1"), 0);   // too small is zero
  EXPECT_EQ(vb::Val("0.000001E-320"), 0);
  EXPECT_EQ(vb::Val("1.7976931348623157E+308"), DBL_MAX);
}

}  // namespace
