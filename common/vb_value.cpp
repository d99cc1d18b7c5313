// common: VB conversions (see vb_value.h).
#include "common/vb_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "common/short_decimal.h"
#include "common/vb_error.h"

namespace vb {

// Nearest whole number, halves to even, without relying on the FPU mode.
static double RoundHalfEven(double x) {
  const double f = std::floor(x);
  const double d = x - f;
  if (d > 0.5) return f + 1;
  if (d < 0.5) return f;
  return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

Integer CInt(double x) {
  // A whole number in range, as most are, is itself.
  if (x >= -32768.0 && x <= 32767.0 && static_cast<double>(static_cast<Integer>(x)) == x) return static_cast<Integer>(x);
  if (std::isnan(x)) Raise(kErrOverflow);
  const double r = RoundHalfEven(x);
  if (r < -32768.0 || r > 32767.0) Raise(kErrOverflow);
  return static_cast<Integer>(r);
}

Long CLng(double x) {
  if (x >= -2147483648.0 && x <= 2147483647.0 && static_cast<double>(static_cast<Long>(x)) == x) return static_cast<Long>(x);
  if (std::isnan(x)) Raise(kErrOverflow);
  const double r = RoundHalfEven(x);
  if (r < -2147483648.0 || r > 2147483647.0) Raise(kErrOverflow);
  return static_cast<Long>(r);
}

Single CSng(double x) {
  const float f = static_cast<float>(x);
  if (std::isinf(f) && !std::isinf(x)) Raise(kErrOverflow);
  return f;
}

Long IntDivide(double a, double b) {
  const Long n = CLng(a);
  const Long d = CLng(b);
  if (d == 0) Raise(kErrDivisionByZero);
  if (n == std::numeric_limits<Long>::min() && d == -1) Raise(kErrOverflow);
  return n / d;  // C++ truncates toward zero, as VB does
}

Long Mod(double a, double b) {
  const Long n = CLng(a);
  const Long d = CLng(b);
  if (d == 0) Raise(kErrDivisionByZero);
  if (d == -1) return 0;
  return n % d;  // sign of the dividend, as VB gives it
}

/* ---- Val ------------------------------------------------------------------ */

namespace {

// Walks a text the way Val reads it: blanks, tabs and line feeds do not count.
struct ValCursor {
  std::string_view s;
  size_t i = 0;
  void Skip() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n')) ++i;
  }
  int Peek() {
    Skip();
    return i < s.size() ? static_cast<unsigned char>(s[i]) : -1;
  }
  void Next() { ++i; }
};

int DigitValue(int c, int radix) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
  return v >= 0 && v < radix ? v : -1;
}

// &H / &O numbers: 16-bit signed when the value fits in 16 bits, else (or
// with a trailing "&") 32-bit signed.
double RadixValue(ValCursor& c, int radix) {
  uint64_t v = 0;
  bool any = false;
  for (int d; (d = DigitValue(c.Peek(), radix)) >= 0; c.Next()) {
    v = v * static_cast<uint64_t>(radix) + static_cast<uint64_t>(d);
    if (v > 0xFFFFFFFFull) Raise(kErrOverflow);
    any = true;
  }
  if (!any) return 0;
  const bool asLong = c.Peek() == '&';  // "&HFFFF&" is the Long 65535
  if (v <= 0xFFFF && !asLong) return static_cast<int16_t>(static_cast<uint16_t>(v));
  return static_cast<int32_t>(static_cast<uint32_t>(v));
}

}  // namespace

// Powers of ten that a double holds exactly.
static constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

size_t ShortDecimalByDigits(std::string_view s, double& v) {
  const char* const begin = s.data();
  const char* const end = begin + s.size();
  auto digit = [end](const char* c) { return c < end && static_cast<unsigned char>(*c - '0') < 10; };
  const char* c = begin;
  const bool negative = c < end && *c == '-';
  if (negative) ++c;
  // Leading zeros are not significant; every digit after the first other
  // one is, trailing zeros included.
  const char* const whole = c;
  while (c < end && *c == '0') ++c;
  uint64_t digits = 0;  // wraps only past 19 digits, which are refused below
  const char* counted = c;
  for (; digit(c); ++c) digits = digits * 10 + static_cast<uint64_t>(*c - '0');
  ptrdiff_t significant = c - counted;
  bool any = c != whole;
  ptrdiff_t scale = 0;
  if (c < end && *c == '.') {
    const char* const fraction = ++c;
    if (digits == 0)
      while (c < end && *c == '0') ++c;
    counted = c;
    for (; digit(c); ++c) digits = digits * 10 + static_cast<uint64_t>(*c - '0');
    significant += c - counted;
    scale = -(c - fraction);
    any = any || c != fraction;
  }
  if (!any || significant > 15) return 0;
  if (c < end && (*c == 'e' || *c == 'E')) {
    ++c;
    const bool below = c < end && *c == '-';
    if (c < end && (*c == '-' || *c == '+')) ++c;
    int exponent = 0;
    const char* const start = c;
    for (; digit(c) && exponent < 1000; ++c) exponent = exponent * 10 + (*c - '0');
    if (c == start) return 0;
    scale += below ? -exponent : exponent;
  }
  if (scale < -22 || scale > 22) return 0;
  const double w = static_cast<double>(digits);
  v = scale >= 0 ? w * kExactTens[scale] : w / kExactTens[-scale];
  if (negative) v = -v;
  if (v == 0) v = 0;  // VB has no negative zero
  return static_cast<size_t>(c - begin);
}

size_t ReadShortDecimal(std::string_view s, double& v) { return ReadShortDecimalHere(s, v); }

// Plain decimals ("-12.5", ".5", "1.5E-05"), the form of every number the
// suite writes, read straight through when nothing else is in the text.
static bool PlainDecimal(std::string_view s, double& v) {
  const size_t first = !s.empty() && s[0] == '-' ? 1 : 0;
  if (first >= s.size() || !((s[first] >= '0' && s[first] <= '9') || s[first] == '.')) return false;
  if (ReadShortDecimal(s, v) != s.size()) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    if (v == 0) v = 0;
  }
  return true;
}

Double Val(std::string_view s) {
  if (double v; PlainDecimal(s, v)) return v;
  ValCursor c{s};
  if (c.Peek() == '&') {
    c.Next();
    const int k = c.Peek();
    if (k == 'h' || k == 'H') { c.Next(); return RadixValue(c, 16); }
    if (k == 'o' || k == 'O') { c.Next(); return RadixValue(c, 8); }
    return 0;
  }
  // Gather the accepted characters into a plain C-locale number text.
  std::string t;
  if (c.Peek() == '-' || c.Peek() == '+') {
    if (c.Peek() == '-') t += '-';
    c.Next();
  }
  bool digits = false;
  while (c.Peek() >= '0' && c.Peek() <= '9') { t += static_cast<char>(c.Peek()); c.Next(); digits = true; }
  if (c.Peek() == '.') {
    t += '.';
    c.Next();
    while (c.Peek() >= '0' && c.Peek() <= '9') { t += static_cast<char>(c.Peek()); c.Next(); digits = true; }
  }
  if (!digits) return 0;
  const int e = c.Peek();
  if (e == 'e' || e == 'E' || e == 'd' || e == 'D') {
    // The exponent counts only when digits follow it ("1E" is 1).
    ValCursor look = c;
    look.Next();
    std::string x = "e";
    if (look.Peek() == '-' || look.Peek() == '+') { x += static_cast<char>(look.Peek()); look.Next(); }
    bool expDigits = false;
    while (look.Peek() >= '0' && look.Peek() <= '9') { x += static_cast<char>(look.Peek()); look.Next(); expDigits = true; }
    if (expDigits) t += x;
  }
  const bool negative = t[0] == '-';
  const std::string_view body = std::string_view(t).substr(negative ? 1 : 0);
  double v = 0;
  const auto r = std::from_chars(body.data(), body.data() + body.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    // Out of range either way: too small is 0, too large is VB's overflow.
    // The decimal exponent of the first significant digit tells which.
    const size_t ePos = std::min(body.find('e'), body.size());
    const std::string_view digitsPart = body.substr(0, ePos);
    const size_t point = std::min(digitsPart.find('.'), digitsPart.size());
    const size_t first = digitsPart.find_first_of("123456789");
    long magnitude = first < point ? static_cast<long>(point - first - 1) : -static_cast<long>(first - point);
    if (ePos < body.size()) {
      std::string_view x = body.substr(ePos + 1);
      const bool expNegative = !x.empty() && x[0] == '-';
      if (!x.empty() && (x[0] == '-' || x[0] == '+')) x.remove_prefix(1);
      long exponent = 0;
      for (char ch : x) exponent = std::min(exponent * 10 + (ch - '0'), 100000L);
      magnitude += expNegative ? -exponent : exponent;
    }
    if (magnitude > 0) Raise(kErrOverflow);
    return 0;
  }
  return negative && v != 0 ? -v : v;
}

}  // namespace vb
