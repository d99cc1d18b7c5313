// common: number text (see vb_number.h for the forms).
//
// Every form starts from a number's decimal digits: the correctly rounded
// ones at a given count (CStr, and NumberText's slow path), or the shortest
// that read back (NumberText's fast path, which is taken only where it
// gives the same digits as the correctly rounded count would). The digits
// are laid out in a buffer on the stack; the text is built once.
#include "common/vb_number.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

namespace vb {

namespace {

// A finite, non-zero number as decimal digits: value = d1.d2d3... x 10^exponent.
struct Decimal {
  char digits[48];  // significant digits, no point, trailing zeros dropped; room for whole-block copies
  int count = 0;    // how many of `digits` are used (at least 1)
  int exponent = 0;
  bool negative = false;
};

// The digits of a text that std::to_chars wrote in scientific form.
Decimal FromScientific(const char* p, const char* end) {
  Decimal d;
  if (*p == '-') { d.negative = true; ++p; }
  for (; *p != 'e'; ++p)
    if (*p != '.') d.digits[d.count++] = *p;
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  ++p;
  const bool below = *p == '-';
  ++p;  // the exponent's sign is always written
  for (; p < end; ++p) d.exponent = d.exponent * 10 + (*p - '0');
  if (below) d.exponent = -d.exponent;
  return d;
}

// x correctly rounded to `digits` significant digits; rounding may carry
// into the exponent (9.9999999 becomes 1.000000e+01).
Decimal Rounded(double x, int digits) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, digits - 1);
  return FromScientific(buf, r.ptr);
}

template <class T>
Decimal Shortest(T x) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  return FromScientific(buf, r.ptr);
}

// Copies and blanks of at most 24 bytes are made in whole blocks of that
// size, the bytes past `count` being written over later or left unused: a
// call of the library's memmove for a few digits cost more than the digits.
constexpr int kBlock = 24;
inline char* CopyDigits(const char* from, int count, char* out) {
  std::memcpy(out, from, kBlock);
  return out + count;
}
inline char* Zeros(int count, char* out) {
  std::memset(out, '0', kBlock);
  return out + count;
}

// Lays d out as CStr shows a number of at most `limit` significant digits:
// exponent form below 1E-4 or from 10^limit on, with a signed exponent of
// at least two digits. Returns the end of what it wrote (at most 44 bytes with its blocks,
// in a buffer of at least kLayOutRoom).
constexpr int kLayOutRoom = 64;
char* LayOut(const Decimal& d, int limit, char* out) {
  if (d.negative) *out++ = '-';
  if (d.exponent < -4 || d.exponent >= limit) {
    *out++ = d.digits[0];
    if (d.count > 1) {
      *out++ = '.';
      out = CopyDigits(d.digits + 1, d.count - 1, out);
    }
    *out++ = 'E';
    *out++ = d.exponent < 0 ? '-' : '+';
    const int a = std::abs(d.exponent);
    if (a >= 100) *out++ = static_cast<char>('0' + a / 100);
    *out++ = static_cast<char>('0' + a / 10 % 10);
    *out++ = static_cast<char>('0' + a % 10);
    return out;
  }
  if (d.exponent < 0) {
    *out++ = '0';
    *out++ = '.';
    out = Zeros(-d.exponent - 1, out);
    return CopyDigits(d.digits, d.count, out);
  }
  const int whole = d.exponent + 1;
  if (d.count <= whole) {
    out = CopyDigits(d.digits, d.count, out);
    return Zeros(whole - d.count, out);
  }
  out = CopyDigits(d.digits, whole, out);
  *out++ = '.';
  return CopyDigits(d.digits + whole, d.count - whole, out);
}

std::string Text(const Decimal& d, int limit) {
  char buf[kLayOutRoom];
  return std::string(buf, LayOut(d, limit, buf));
}

// The shortest form of x with at most `digits` significant digits, as CStr
// gives it.
std::string GeneralForm(double x, int digits) {
  if (std::isnan(x)) return "-1.#IND";
  if (std::isinf(x)) return x < 0 ? "-1.#INF" : "1.#INF";
  if (x == 0) return "0";  // also -0, which VB never shows
  return Text(Rounded(x, digits), digits);
}

// Powers of ten from 1E-27 to 1E+27: the positive ones exact in an 80-bit
// long double (5^27 < 2^64), the negative ones within a rounding or two.
constexpr int kExactTens = 27;
constexpr auto kTens = [] {
  std::array<long double, 2 * kExactTens + 1> t{};
  long double ten = 1;
  for (int i = 0; i <= kExactTens; ++i, ten *= 10) {
    t[kExactTens + i] = ten;
    t[kExactTens - i] = 1 / ten;
  }
  return t;
}();
long double Ten(int power) { return kTens[power + kExactTens]; }

// Whether the shortest digits s of x are also x correctly rounded to
// `digits` significant digits (halves to even, as std::to_chars rounds): x
// is scaled so that the grid of those digits has a spacing of 1, and s must
// be the grid point nearest to it. False where the test cannot tell; the
// caller then rounds.
bool IsNearestOnGrid(double x, const Decimal& s, int digits) {
  if constexpr (std::numeric_limits<long double>::digits < 64) {
    return false;  // no wider type to measure the distance in
  } else {
    const int k = digits - 1 - s.exponent;  // x * 10^k has `digits` whole digits
    if (k < -kExactTens || k > kExactTens) return false;
    const long double ax = std::fabs(static_cast<long double>(x));
    const long double t = ax * Ten(k);
    const long double slack = t * 0x1p-62L;  // the rounding of t, generously
    // s's digits on that grid, as a whole number.
    uint64_t grid = 0;
    for (int i = 0; i < digits; ++i) grid = grid * 10 + static_cast<uint64_t>(i < s.count ? s.digits[i] - '0' : 0);
    // x must lie in s's decade: only a power of ten can lie above x with x
    // below it (any other s would have that power between it and x, and the
    // power would be the shorter digits).
    const long double decade = kTens[kExactTens + digits - 1];
    if (t < decade + slack) {
      if (t <= decade - slack) return false;
      if (k < 0 || std::fmal(ax, Ten(k), -t) != 0) return false;  // t not exact: cannot tell
      if (t < decade) return false;
    }
    const long double d = std::fabs(t - static_cast<long double>(grid));
    if (d + slack < 0.5L) return true;
    if (d - slack > 0.5L) return false;
    // Near a half: decided only where t is exact (a power of ten that is
    // exact, and a product that needs no rounding).
    if (k < 0 || std::fmal(ax, Ten(k), -t) != 0) return false;
    if (d != 0.5L) return d < 0.5L;
    return grid % 2 == 0;  // a tie goes to the even digit
  }
}

// The shortest of CStr's form and the longer ones that reads back, through
// Val (and CSng for a Single), to x itself: typed values keep the text they
// always had, a computed value comes back bit for bit.
double ReadBack(const std::string& text) {
  double v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

// NumberText's digits for x whose shortest round-trip digits take `count`
// digits: `least` (7 or 15) when the shortest fit in it, else that count.
template <class T>
char* FastNumberText(T x, int least, char* out) {
  const Decimal s = Shortest(x);
  const int digits = std::max(s.count, least);
  if (!IsNearestOnGrid(static_cast<double>(x), s, digits)) return nullptr;
  return LayOut(s, digits, out);
}

// Powers of ten that a double holds exactly.
constexpr int kDoubleTens = 22;
constexpr auto kDoubleTen = [] {
  std::array<double, kDoubleTens + 1> t{};
  double ten = 1;
  for (int i = 0; i <= kDoubleTens; ++i, ten *= 10) t[i] = ten;
  return t;
}();

// A Single's digits found in double arithmetic, without a digit generator:
// at each count from 7 to 9, x scaled to that many whole digits is rounded
// (halves to even) and kept if it reads back. A Single has 24 significant
// bits, so the scaling is exact or its rounding is measured with fma; true
// only where every step is certain, else the caller takes another way.
char* ScaledSingleText(float x, char* out) {
  const uint32_t bits = std::bit_cast<uint32_t>(x);
  const int binary = static_cast<int>(bits >> 23 & 0xFF) - 127;
  if (binary == -127) return nullptr;  // subnormal: rare enough for the other ways
  const double ax = std::fabs(static_cast<double>(x));
  // The decimal exponent from the binary one (log10(2) ~ 1233 / 4096); it may
  // be one too small, which the rounding below finds and corrects.
  int exponent = binary * 1233 >> 12;
  for (int digits = 7; digits <= 9; ++digits) {
    uint64_t n = 0;
    for (int tries = 0;; ++tries) {
      const int k = digits - 1 - exponent;
      if (k < -kDoubleTens || k > kDoubleTens || tries > 2) return nullptr;
      const double power = kDoubleTen[std::abs(k)];
      const double t = k >= 0 ? ax * power : ax / power;
      // 24 bits times 5^k (at most 28 bits up to k = 12) need no rounding.
      const double error = k >= 0 && k <= 12 ? 0
                           : k >= 0          ? std::fma(ax, power, -t)
                                             : -std::fma(t, power, -ax) / power;
      const double whole = std::floor(t);
      const double fraction = t - whole;
      if (error == 0 && fraction == 0.5) n = static_cast<uint64_t>(whole) + (static_cast<uint64_t>(whole) & 1);
      else if (std::fabs(fraction - 0.5) > 2 * std::fabs(error) + t * 0x1p-52) n = static_cast<uint64_t>(fraction > 0.5 ? whole + 1 : whole);
      else return nullptr;  // too near a half to tell
      const uint64_t low = static_cast<uint64_t>(kDoubleTen[digits - 1]), high = low * 10;
      if (n < low) { --exponent; continue; }
      if (n > high) { ++exponent; continue; }
      if (n == high) { n = low; ++exponent; }  // rounded up into the next decade
      break;
    }
    // What Val reads from these digits: one correctly rounded operation.
    const int k = digits - 1 - exponent;
    if (k < -kDoubleTens || k > kDoubleTens) return nullptr;
    const double back = k >= 0 ? static_cast<double>(n) / kDoubleTen[k] : static_cast<double>(n) * kDoubleTen[-k];
    if (static_cast<float>(back) != std::fabs(x)) continue;
    Decimal d;
    d.negative = x < 0;
    d.exponent = exponent;
    d.count = static_cast<int>(std::to_chars(d.digits, d.digits + sizeof d.digits, n).ptr - d.digits);
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    return LayOut(d, digits, out);
  }
  return nullptr;
}

// ---- Singles in whole numbers ---------------------------------------------
//
// NumberText of a Single is the correctly rounded 7 digits if they read back
// (through Val, a Double, then CSng), else 8, else 9. |x| = m 2^q scaled to
// a count's whole digits, m 10^k 2^q, is a 128-bit whole number shifted
// right: its whole part and the bits shifted out round it exactly (halves
// to even), with no floating-point step to doubt; the read-back is Val's one
// correctly rounded division of exact operands.

using Wide = unsigned __int128;

constexpr int kWideTens = 27;  // 2^24 10^27 < 2^114
constexpr auto kWideTen = [] {
  std::array<Wide, kWideTens + 1> t{};
  Wide ten = 1;
  for (int i = 0; i <= kWideTens; ++i, ten *= 10) t[static_cast<size_t>(i)] = ten;
  return t;
}();

// What Val and CSng read from the digits n 10^-k.
bool ReadsBackTo(uint64_t n, int k, float ax) {
  const double back = k >= 0 ? static_cast<double>(n) / kDoubleTen[static_cast<size_t>(k)]
                             : static_cast<double>(n) * kDoubleTen[static_cast<size_t>(-k)];
  return static_cast<float>(back) == ax;
}

// Whole powers of ten up to 10^19.
constexpr auto kWholeTen = [] {
  std::array<uint64_t, 20> t{};
  uint64_t ten = 1;
  for (size_t i = 0; i < t.size(); ++i, ten *= 10) t[i] = ten;
  return t;
}();

// Two digits of each number below 100, for laying out digits in pairs.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) t[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10), t[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  return t;
}();

// The digits of n, a number of `count` digits below 10^9, into d, trailing
// zeros dropped.
void SetDigits(Decimal& d, uint32_t n, int count) {
  while (n % 10 == 0) n /= 10, --count;
  d.count = count;
  char* p = d.digits + count;
  while (n >= 100) {
    const uint32_t rest = n % 100;
    n /= 100;
    p -= 2;
    std::memcpy(p, kDigitPairs.data() + 2 * rest, 2);
  }
  if (n >= 10) std::memcpy(p - 2, kDigitPairs.data() + 2 * n, 2);
  else p[-1] = static_cast<char>('0' + n);
}

// Whether n reads back to x scaled, a / 2^shift = x 10^k, without the
// division where the answer is plain: n lies clearly inside or outside x's
// rounding interval (half a unit in the last place, 10^k / 2 on that scale,
// either side), by far more than Val's Double rounding could move it.
template <class U>
bool ScaledReadsBack(uint64_t n, int k, U a, int shift, uint64_t m, float ax) {
  const U nScaled = U{n} << shift;
  const bool below = nScaled < a;
  if (below && m == 0x800000u) return ReadsBackTo(n, k, ax);  // a power of two: the interval below is half as wide
  const U twice = 2 * (below ? a - nScaled : nScaled - a), unit = static_cast<U>(kWideTen[static_cast<size_t>(k)]),
          margin = unit >> 20;
  if (twice + margin < unit) return true;
  if (twice > unit + margin) return false;
  return ReadsBackTo(n, k, ax);
}

// The digits of |x| = m / 2^shift in U, which holds m 10^k doubled for every
// k from `kMin` to `kMax`; false to take the wider way. On success `n` and
// `exponent` are the digits and their decimal exponent, `digits` the count.
template <class U>
bool ScaledDigits(uint64_t m, int shift, float ax, int kMax, uint64_t& n, int& exponent, int& digits) {
  for (digits = 7; digits <= 9; ++digits) {
    const uint64_t low = kWholeTen[static_cast<size_t>(digits - 1)], high = low * 10;
    U a = 0;
    int k = 0;
    for (int tries = 0;; ++tries) {
      k = digits - 1 - exponent;
      if (k < 0 || k > kMax || tries > 2) return false;
      a = U{m} * static_cast<U>(kWideTen[static_cast<size_t>(k)]);
      const U whole = a >> shift;
      if (whole < low) { --exponent; continue; }
      if (whole >= high) { ++exponent; continue; }
      n = static_cast<uint64_t>(whole);
      break;
    }
    const U rest = a - (U{n} << shift), half = U{1} << (shift - 1);
    if (rest > half || (rest == half && n % 2 != 0)) ++n;  // n may reach `high`: the same value
    if (digits == 9 || ScaledReadsBack<U>(n, k, a, shift, m, ax)) return true;
  }
  return false;
}

// nullptr where the scaling leaves the ranges above (subnormals, numbers
// from 2^23 on, and below 1E-19): the caller takes another way.
char* WholeSingleText(float x, char* out) {
  const uint32_t bits = std::bit_cast<uint32_t>(x);
  const int biased = static_cast<int>(bits >> 23 & 0xFF);
  const int shift = 150 - biased;  // |x| = m / 2^shift
  if (biased == 0 || shift <= 0 || shift >= 128) return nullptr;
  const uint64_t m = (bits & 0x7FFFFFu) | 0x800000u;
  const float ax = std::fabs(x);
  // The decimal exponent from the binary one, corrected when one off.
  const int estimate = (biased - 127) * 1233 >> 12;
  int exponent = estimate, digits = 0;
  uint64_t n = 0;
  // 2^24 10^11, doubled, lies below 2^64: most coordinates need no more.
  if (shift >= 63 || !ScaledDigits<uint64_t>(m, shift, ax, 11, n, exponent, digits)) {
    exponent = estimate;
    if (!ScaledDigits<Wide>(m, shift, ax, kDoubleTens, n, exponent, digits)) return nullptr;
  }
  Decimal d;
  d.negative = x < 0;
  d.exponent = exponent;
  if (n == kWholeTen[static_cast<size_t>(digits)]) {
    n /= 10;
    ++d.exponent;
  }
  SetDigits(d, static_cast<uint32_t>(n), digits);
  return LayOut(d, digits, out);
}

// Strictly: the correctly rounded digits at the least count, else at the
// next, else at the most that any value needs.
std::string SlowNumberText(double x) {
  for (int digits = 15; digits < 17; ++digits) {
    std::string text = GeneralForm(x, digits);
    if (ReadBack(text) == x) return text;
  }
  return GeneralForm(x, 17);
}

std::string SlowNumberText(float x) {
  for (int digits = 7; digits < 9; ++digits) {
    std::string text = GeneralForm(static_cast<double>(x), digits);
    if (static_cast<float>(ReadBack(text)) == x) return text;
  }
  return GeneralForm(static_cast<double>(x), 9);
}

}  // namespace

std::string CStr(double x) { return GeneralForm(x, 15); }
std::string CStr(float x) { return GeneralForm(static_cast<double>(x), 7); }
std::string CStr(int32_t x) { return std::to_string(x); }
std::string CStr(int16_t x) { return std::to_string(x); }
std::string CStr(bool x) { return x ? "True" : "False"; }

// Str's form of a CStr text: a blank for the sign of a number that is not
// negative, and no "0" before the decimal point.
static std::string StrForm(std::string s) {
  const bool negative = !s.empty() && s[0] == '-';
  const size_t digit = negative ? 1 : 0;
  if (s.size() > digit + 1 && s[digit] == '0' && s[digit + 1] == '.') s.erase(digit, 1);
  return negative ? s : " " + s;
}

std::string Str(double x) { return StrForm(CStr(x)); }
std::string Str(float x) { return StrForm(CStr(x)); }
std::string Str(int32_t x) { return StrForm(CStr(x)); }
std::string Str(int16_t x) { return StrForm(CStr(x)); }

// The correctly rounded digits at the least count that reads back are the
// shortest round-trip digits whenever those lie nearest to x on that count's
// grid, which is nearly always; the few others take the strict way.
void AppendNumberText(std::string& out, double x) {
  char buf[kLayOutRoom];
  if (!std::isfinite(x)) out += CStr(x);
  else if (x == 0) out += '0';
  else if (const char* end = FastNumberText(x, 15, buf)) out.append(buf, static_cast<size_t>(end - buf));
  else out += SlowNumberText(x);
}

void AppendNumberText(std::string& out, float x) {
  char buf[kLayOutRoom];
  const char* end;
  if (!std::isfinite(x)) out += CStr(x);
  else if (x == 0) out += '0';
  else if ((end = WholeSingleText(x, buf)) || (end = ScaledSingleText(x, buf)) || (end = FastNumberText(x, 7, buf)))
    out.append(buf, static_cast<size_t>(end - buf));
  else out += SlowNumberText(x);
}

void AppendNumberText(std::string& out, int32_t x) {
  char buf[16];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, x).ptr);
}
void AppendNumberText(std::string& out, int16_t x) { AppendNumberText(out, int32_t{x}); }

std::string NumberText(double x) { std::string s; AppendNumberText(s, x); return s; }
std::string NumberText(float x) { std::string s; AppendNumberText(s, x); return s; }
std::string NumberText(int32_t x) { return CStr(x); }
std::string NumberText(int16_t x) { return CStr(x); }

}  // namespace vb
