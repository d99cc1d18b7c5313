// common: number text (see vb_number.h for the forms).
#include "common/vb_number.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vb {

// The shortest form of x with at most `digits` significant digits, as CStr
// gives it. The digits are the correctly rounded decimal ones of x.
static std::string GeneralForm(double x, int digits) {
  if (std::isnan(x)) return "-1.#IND";
  if (std::isinf(x)) return x < 0 ? "-1.#INF" : "1.#INF";
  if (x == 0) return "0";  // also -0, which VB never shows

  // d.dddddde+xx with exactly `digits` digits, in no locale; rounding may
  // carry into the exponent (9.9999999 becomes 1.000000e+01).
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, digits - 1);
  const std::string_view s(buf, static_cast<size_t>(r.ptr - buf));  // -d.dddddde+xx
  const bool negative = s[0] == '-';
  const size_t e = s.find('e');
  int exponent = 0;
  std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
  std::string mantissa;  // the significant digits, trailing zeros dropped
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (s[i] != '.') mantissa += s[i];
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

  std::string out = negative ? "-" : "";
  if (exponent < -4 || exponent >= digits) {
    out += mantissa[0];
    if (mantissa.size() > 1) out += "." + mantissa.substr(1);
    char ex[16];
    std::snprintf(ex, sizeof ex, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + ex;
  }
  if (exponent < 0) return out + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
  const size_t whole = static_cast<size_t>(exponent) + 1;
  if (mantissa.size() <= whole) return out + mantissa + std::string(whole - mantissa.size(), '0');
  return out + mantissa.substr(0, whole) + "." + mantissa.substr(whole);
}

// Str's form of a CStr text: a blank for the sign of a number that is not
// negative, and no "0" before the decimal point.
static std::string StrForm(std::string s) {
  const bool negative = !s.empty() && s[0] == '-';
  const size_t digit = negative ? 1 : 0;
  if (s.size() > digit + 1 && s[digit] == '0' && s[digit + 1] == '.') s.erase(digit, 1);
  return negative ? s : " " + s;
}

std::string CStr(double x) { return GeneralForm(x, 15); }
std::string CStr(float x) { return GeneralForm(static_cast<double>(x), 7); }
std::string CStr(int32_t x) { return std::to_string(x); }
std::string CStr(int16_t x) { return std::to_string(x); }
std::string CStr(bool x) { return x ? "True" : "False"; }

std::string Str(double x) { return StrForm(CStr(x)); }
std::string Str(float x) { return StrForm(CStr(x)); }
std::string Str(int32_t x) { return StrForm(CStr(x)); }
std::string Str(int16_t x) { return StrForm(CStr(x)); }

// The shortest of CStr's form and the longer ones that reads back, through
// Val (and CSng for a Single), to x itself: typed values keep the text they
// always had, a computed value comes back bit for bit.
static double ReadBack(const std::string& text) {
  double v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

std::string NumberText(double x) {
  if (!std::isfinite(x)) return CStr(x);
  for (int digits = 15; digits < 17; ++digits) {
    std::string text = GeneralForm(x, digits);
    if (ReadBack(text) == x) return text;
  }
  return GeneralForm(x, 17);
}

std::string NumberText(float x) {
  if (!std::isfinite(x)) return CStr(x);
  for (int digits = 7; digits < 9; ++digits) {
    std::string text = GeneralForm(static_cast<double>(x), digits);
    if (static_cast<float>(ReadBack(text)) == x) return text;
  }
  return GeneralForm(static_cast<double>(x), 9);
}
std::string NumberText(int32_t x) { return CStr(x); }
std::string NumberText(int16_t x) { return CStr(x); }

}  // namespace vb
