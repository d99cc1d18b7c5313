// fuzz: DXF line pairs. Every pair read has a digits-only code and a trimmed
// value; a number is taken only from codes 10 to 79 and is finite; the line
// count only grows. The pairs are those a plain reading gives (Line Input #
// line by line, the value trimmed and its ".." repaired), and every value
// reads as a number exactly when, and to the bits that, strtod reads a
// decimal of sign, digits, point and exponent.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "common/dxf_text.h"
#include "common/vb_text_file.h"
#include "fuzz/fuzz_drive.h"

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool Digit(char c) { return c >= '0' && c <= '9'; }

// The number as strtod reads it, for the decimal shape only.
bool ReferenceNumber(std::string_view text, double* out) {
  const std::string t(Trim(text));
  size_t i = 0, digits = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  while (i < t.size() && Digit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.')
    for (++i; i < t.size() && Digit(t[i]); ++i) ++digits;
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t exp = 0;
    while (i < t.size() && Digit(t[i])) ++i, ++exp;
    if (exp == 0) return false;
  }
  if (i != t.size()) return false;
  const double v = std::strtod(t.c_str(), nullptr);
  if (!std::isfinite(v)) return false;
  *out = v;
  return true;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(protamsu::fuzz::Bytes(data, size));
  dxf::DxfPairReader r = dxf::DxfPairReader::FromBytes(bytes);
  vb::TextReader plain = vb::TextReader::FromBytes(bytes);
  int64_t plainLine = 0;
  dxf::DxfPair p;
  int64_t last = 0;
  while (r.Next(p)) {
    if (p.code < 0 || p.line <= last) std::abort();
    last = p.line;
    if (p.numeric && (p.code < 10 || p.code > 79 || !std::isfinite(p.number))) std::abort();
    if (!p.value.empty() && (p.value.front() == ' ' || p.value.back() == ' ')) std::abort();
    (void)dxf::FormatDxfNumber(p.number);
    // The same pair by the plain reading.
    std::string code;
    do {
      if (plain.Eof()) std::abort();
      code = plain.LineInput();
      ++plainLine;
    } while (!dxf::IsGroupCodeLine(code));
    if (plain.Eof()) std::abort();
    const std::string value = dxf::RepairDoubleDot(Trim(plain.LineInput()));
    ++plainLine;
    if (value != p.value || plainLine != p.line) std::abort();
    // Its number, by both precisions.
    double d = 0, ref = 0;
    const bool read = dxf::ParseDxfNumber(p.value, &d);
    if (read != ReferenceNumber(p.value, &ref) || (read && !SameBits(d, ref))) std::abort();
    float f = 0;
    const bool single = dxf::ParseDxfNumber(p.value, &f);
    if (single != (read && std::fabs(ref) <= static_cast<double>(std::numeric_limits<float>::max()))) std::abort();
    const float refSingle = static_cast<float>(ref);
    if (single && std::memcmp(&f, &refSingle, sizeof f) != 0) std::abort();
  }
  // Nor does the plain reading find a pair more.
  while (!plain.Eof())
    if (dxf::IsGroupCodeLine(plain.LineInput()) && !plain.Eof()) std::abort();
  return 0;
}
