// common: the reading of plain decimals that the text reader's number
// fields and Val share (vb_value.h's ReadShortDecimal). The usual form of a
// number the suite writes is read from sixteen bytes at once, inline where
// the fields are read; every other form digit by digit. Both give the same
// characters and the same bits.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vb {

// ReadShortDecimal digit by digit: any text, however it ends.
size_t ShortDecimalByDigits(std::string_view s, double& v);

namespace shortdecimal {

static_assert(std::endian::native == std::endian::little, "the words are read with their first character low");

// Eight bytes of text as one little-endian word: the first character is its
// low byte.
inline uint64_t Word(const char* c) {
  uint64_t w;
  std::memcpy(&w, c, sizeof w);
  return w;
}

// How many of the word's bytes, from its first, are decimal digits. A byte
// below '0' sets its top bit in w - 0x30..., one above '9' in w + 0x46...;
// a carry or borrow only runs on from the first byte that is no digit.
inline int LeadingDigits(uint64_t w) {
  const uint64_t stop = ((w - 0x3030303030303030ull) | (w + 0x4646464646464646ull)) & 0x8080808080808080ull;
  return stop == 0 ? 8 : std::countr_zero(stop) / 8;
}

// The value of the word's first n digits (n from 1 to 8): they go to the top
// bytes with zeros before them, and pairs, fours and eights are summed.
inline uint64_t DigitsValue(uint64_t w, int n) {
  uint64_t v = (w - 0x3030303030303030ull) << (8 * (8 - n));
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFull;
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFull;
  return (v * 10000 + (v >> 32)) & 0xFFFFFFFFull;
}

inline constexpr uint64_t kTens[] = {1,           10,           100,           1000,           10000,
                                     100000,      1000000,      10000000,      100000000,      1000000000,
                                     10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000};
inline constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14};

// ShortFormAt's number whose fraction has eight digits or more: the rest of
// the window, bytes from + 8 to 15, must hold the fraction's end. Apart, so
// that the usual reading stays small enough to be inlined where the fields
// are read.
[[gnu::noinline]] inline size_t LongFractionAt(uint64_t w0, uint64_t w1, int whole, uint64_t f, double& v) {
  const int from = whole + 1;
  if (from == 8) return 0;
  const uint64_t g = w1 >> (8 * from);
  const int more = LeadingDigits(g);
  if (more >= 8 - from || (g >> (8 * more) & 0xDF) == 'E') return 0;
  const int fraction = 8 + more;
  uint64_t digits = DigitsValue(f, 8) * kTens[more] + (more > 0 ? DigitsValue(g, more) : 0);
  if (whole > 0) digits += DigitsValue(w0, whole) * kTens[fraction];
  v = static_cast<double>(digits) / kPowers[fraction];
  return static_cast<size_t>(from + fraction);
}

// The usual form of a number the suite writes, "d.ddddddd" with at most 7
// whole digits and no exponent, read from 16 bytes at once: the characters
// it takes, 0 where the digit-by-digit reading must decide. The fraction
// may run on to the sixteenth byte (the shortest text of a Single below 1
// has up to 9 digits after the point and its zeros). At most 14 digits, so
// the digits and the power of ten are exact doubles and their quotient is
// the nearest double, as the digit-by-digit reading gives.
inline size_t ShortFormAt(const char* c, double& v) {
  const uint64_t w0 = Word(c), w1 = Word(c + 8);
  const int whole = LeadingDigits(w0);
  if (whole == 8) return 0;
  if (static_cast<char>(w0 >> (8 * whole)) != '.') {
    if (whole == 0 || (w0 >> (8 * whole) & 0xDF) == 'E') return 0;
    v = static_cast<double>(DigitsValue(w0, whole));
    return static_cast<size_t>(whole);
  }
  const int from = whole + 1;  // 1 to 8
  const uint64_t f = from == 8 ? w1 : (w0 >> (8 * from)) | (w1 << (64 - 8 * from));
  const int fraction = LeadingDigits(f);
  if (fraction == 8) return LongFractionAt(w0, w1, whole, f, v);
  const int n = whole + fraction;
  if (n == 0 || (f >> (8 * fraction) & 0xDF) == 'E') return 0;
  uint64_t digits = 0;
  if (n <= 8) {
    // The point taken out: the whole digits and the fraction's in one word.
    digits = DigitsValue((w0 & ((uint64_t{1} << (8 * whole)) - 1)) | (f << (8 * whole)), n);
  } else {
    digits = DigitsValue(w0, whole) * kTens[fraction] + DigitsValue(f, fraction);
  }
  v = static_cast<double>(digits) / kPowers[fraction];
  return static_cast<size_t>(from + fraction);
}

}  // namespace shortdecimal

// The sixteen-byte reading with the sign before it, where c holds at least
// seventeen bytes: the characters it takes, 0 where the digit-by-digit
// reading must decide.
inline size_t SignedShortFormAt(const char* c, double& v) {
  const bool negative = *c == '-';
  const size_t taken = shortdecimal::ShortFormAt(c + negative, v);
  if (taken == 0) return 0;
  if (negative) v = -v;
  if (v == 0) v = 0;  // VB has no negative zero
  return taken + negative;
}

// ReadShortDecimal, inline: the sixteen-byte reading where the text holds
// sixteen bytes after the sign and the number has the usual form, else the
// digit-by-digit one.
inline size_t ReadShortDecimalHere(std::string_view s, double& v) {
  const bool negative = !s.empty() && s.front() == '-';
  if (s.size() - negative >= 16)
    if (const size_t taken = SignedShortFormAt(s.data(), v)) return taken;
  return ShortDecimalByDigits(s, v);
}

}  // namespace vb
