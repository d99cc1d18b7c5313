// common: DXF line pairs in and out, and the line-end repair (dxf_text.h).
#include "common/dxf_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <locale.h>
#include <optional>
#include <filesystem>
#include <system_error>

#include "common/vb_error.h"
#include "common/vb_file_handle.h"
#include "platform/paths.h"

namespace dxf {

namespace {

std::string_view TrimBlanks(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return s.substr(a, b - a);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The shape strtod would accept beyond ours ("inf", "0x1p3", "nan") is kept
// out: a DXF number is sign, digits, point, exponent.
bool IsDecimalShape(std::string_view t) {
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t digits = 0;
  while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == t.size();
}

// The plain decimals nearly every value is ("-12.3456"): sign, at most 15
// digits and a point, no exponent. The digits as a whole number (exact
// below 2^53) divided by an exact power of ten round once, to the double
// nearest the decimal: the value strtod gives.
bool PlainDecimal(std::string_view t, double* out) {
  static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  uint64_t m = 0;
  int digits = 0, decimals = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (IsDigit(c)) {
      if (++digits > 15) return false;
      m = m * 10 + static_cast<uint64_t>(c - '0');
      decimals += point;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (digits == 0) return false;
  const double v = static_cast<double>(m) / kTens[decimals];
  *out = negative ? -v : v;
  return true;
}

}  // namespace

bool IsGroupCodeLine(std::string_view line) {
  const std::string_view t = TrimBlanks(line);
  if (t.empty()) return false;
  for (char c : t)
    if (!IsDigit(c)) return false;
  return true;
}

std::string RepairDoubleDot(std::string_view value) {
  const size_t at = value.find("..");
  if (at == std::string_view::npos) return std::string(value);
  if (at == 0) return std::string(value.substr(1));
  std::string out(value.substr(0, at));
  out += value.substr(at + 1);
  return out;
}

bool ParseDxfNumber(std::string_view text, double* out) {
  std::string_view t = TrimBlanks(text);
  if (PlainDecimal(t, out)) return true;
  if (!IsDecimalShape(t)) return false;
  // from_chars reads the decimal shape as strtod does, correctly rounded
  // both, but takes no "+" and follows no locale (strtod would stop at the
  // "." of "12.5" where the user's locale writes "12,5").
  if (t.front() == '+') t.remove_prefix(1);
  double v = 0;
  const std::from_chars_result r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  if (r.ec == std::errc() && r.ptr == t.data() + t.size()) {
    *out = v;
    return true;
  }
  // Out of range (or any other refusal): strtod's answer in the C locale,
  // an overflow refused and an underflow taken as the zero it gives.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  const std::string s(t);
  const double w = cLocale ? strtod_l(s.c_str(), nullptr, cLocale) : std::strtod(s.c_str(), nullptr);
  if (!std::isfinite(w)) return false;  // 1E999 overflows
  *out = w;
  return true;
}

bool ParseDxfNumber(std::string_view text, float* out) {
  double v = 0;
  if (!ParseDxfNumber(text, &v)) return false;
  if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  *out = static_cast<float>(v);
  return true;
}

std::string DxfNumberRefusal(std::string_view text, bool single) {
  const std::string quoted = "\"" + std::string(TrimBlanks(text)) + "\"";
  std::string_view t = TrimBlanks(text);
  if (!IsDecimalShape(t)) return quoted + " is not a number";
  return quoted + (single ? " is a number past the range of a single-precision value (3.4028235E+38)"
                          : " is a number past the range of a double-precision value (1.7976931348623157E+308)");
}

void DxfSectionWatch::Take(int32_t code, std::string_view value, int64_t line) {
  if (Settled()) return;
  any = true;
  const auto fail = [&](Fault f) {
    fault = f;
    faultLine = line;
  };
  if (naming) {
    naming = false;
    // A repaired ".." is never empty: only a blank value is.
    if (code != 2 || value.empty()) return fail(Fault::Unnamed);
    open = value;
    names.push_back(open);
    return;
  }
  if (code != 0) return;
  if (value == "SECTION") {
    if (!open.empty()) return fail(Fault::NoEndsec);
    naming = true;
  } else if (value == "ENDSEC") {
    if (open.empty()) return fail(Fault::StrayEndsec);
    open.clear();
  } else if (value == "EOF") {
    if (!open.empty()) return fail(Fault::EndsInside);
    ended = true;
  }
}

DxfPairReader::DxfPairReader(std::string_view windowsPath) : reader_(windowsPath) {}

DxfPairReader DxfPairReader::FromBytes(std::string bytes) {
  return DxfPairReader(vb::TextReader::FromBytes(std::move(bytes)));
}

DxfPairReader DxfPairReader::Over(std::string_view bytes) { return DxfPairReader(vb::TextReader::OverBytes(bytes)); }

namespace {

// The line at `pos` without its end, `pos` moved past the end: as Line
// Input # reads it (CR LF, CR or LF).
std::string_view TakeLine(std::string_view d, size_t& pos) {
  const char* const p = d.data();
  const size_t n = d.size();
  size_t i = pos;
  while (i < n && p[i] != '\r' && p[i] != '\n') ++i;
  const std::string_view line(p + pos, i - pos);
  if (i < n && p[i] == '\r') ++i;
  if (i < n && p[i] == '\n') ++i;
  pos = i;
  return line;
}

}  // namespace

// The lines are read where they stand in the reader's bytes: only the value
// is copied, into the pair's own string.
bool DxfPairReader::Next(DxfPair& pair) {
  const std::string_view d = reader_.Bytes();
  while (pos_ < d.size()) {
    const std::string_view digits = TrimBlanks(TakeLine(d, pos_));
    ++line_;
    if (!IsGroupCodeLine(digits)) continue;
    if (pos_ >= d.size()) return false;  // a code with no value line
    int64_t code = 0;
    for (char c : digits) {
      code = code * 10 + (c - '0');
      if (code > kCodeTooLarge) {
        code = kCodeTooLarge;
        break;
      }
    }
    pair.code = static_cast<int32_t>(code);
    // As RepairDoubleDot: the first ".." loses one ".".
    const std::string_view value = TrimBlanks(TakeLine(d, pos_));
    size_t dots = 0;
    while (dots + 1 < value.size() && !(value[dots] == '.' && value[dots + 1] == '.')) ++dots;
    if (dots + 1 < value.size()) {
      pair.value.assign(value.substr(0, dots));
      pair.value.append(value.substr(dots + 1));
    } else {
      pair.value.assign(value);
    }
    ++line_;
    pair.line = line_;
    pair.numeric = false;
    pair.number = 0.0f;
    if (pair.code >= 10 && pair.code <= 79) pair.numeric = ParseDxfNumber(pair.value, &pair.number);
    if (watch_ != nullptr && !watch_->Settled()) watch_->Take(pair.code, pair.value, pair.line);
    return true;
  }
  return false;
}

bool IsNumberCode(int32_t code) {
  return (code >= 10 && code <= 99) || (code >= 140 && code <= 149) || (code >= 170 && code <= 179) ||
         (code >= 210 && code <= 239) || (code >= 270 && code <= 289);
}

std::string WideTextEncoding(std::string_view head) {
  const auto at = [&head](size_t k) { return static_cast<unsigned char>(head[k]); };
  if (head.size() >= 4 && at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0) return "UTF-32 (little-endian)";
  if (head.size() >= 4 && at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF) return "UTF-32 (big-endian)";
  if (head.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE) return "UTF-16 (little-endian)";
  if (head.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF) return "UTF-16 (big-endian)";
  // No mark: the zero bytes of the first characters, which in a DXF are
  // digits, blanks, line ends and names, the high bytes of a wide encoding.
  head = head.substr(0, std::min<size_t>(head.size(), 512) / 4 * 4);
  if (head.empty()) return {};
  std::array<size_t, 4> zeros{};  // by the byte's place in four
  for (size_t k = 0; k < head.size(); ++k) zeros[k % 4] += head[k] == '\0' ? 1 : 0;
  const size_t quarter = head.size() / 4;
  const auto most = [quarter](size_t n) { return n * 10 >= quarter * 9; };
  const auto few = [quarter](size_t n) { return n * 10 <= quarter; };
  if (few(zeros[0]) && most(zeros[1]) && most(zeros[2]) && most(zeros[3])) return "UTF-32 (little-endian)";
  if (most(zeros[0]) && most(zeros[1]) && most(zeros[2]) && few(zeros[3])) return "UTF-32 (big-endian)";
  if (few(zeros[0]) && few(zeros[2]) && most(zeros[1]) && most(zeros[3])) return "UTF-16 (little-endian)";
  if (most(zeros[0]) && most(zeros[2]) && few(zeros[1]) && few(zeros[3])) return "UTF-16 (big-endian)";
  return {};
}

std::string WideTextFault(std::string_view head) {
  const std::string encoding = WideTextEncoding(head);
  if (encoding.empty()) return {};
  return "the file is written in " + encoding +
         ", not in the text of one byte a character it is read as: save it as ASCII (ANSI) text";
}

std::string WideTextFaultOfFile(std::string_view windowsPath) {
  try {
    const vb::FileHandle in(platform::HostPath(windowsPath), vb::FileHandle::Open::Read);
    return WideTextFault(in.ReadAt(0, 512));
  } catch (const vb::Error&) {
    return {};
  }
}

bool CheckDxfLayout(std::string_view bytes, DxfNeeds needs, DxfLayoutFault* fault) {
  const auto fail = [fault](int64_t line, std::string what) {
    *fault = {line, std::move(what)};
    return false;
  };
  if (bytes.empty()) return fail(0, "the file is empty");
  if (std::string wide = WideTextFault(bytes.substr(0, 512)); !wide.empty()) return fail(0, std::move(wide));
  DxfPairReader in = DxfPairReader::Over(bytes);
  DxfPair pair;
  bool any = false, ended = false, naming = false, blocks = false, entities = false;
  std::string section;  // the open section's name; empty outside one
  bool open = false;
  int64_t openedAt = 0;
  while (!ended && in.Next(pair)) {
    any = true;
    if (IsNumberCode(pair.code)) {
      double v = 0;
      if (!ParseDxfNumber(pair.value, &v)) return fail(pair.line, DxfNumberRefusal(pair.value, false));
    }
    if (naming) {
      if (pair.code != 2) return fail(pair.line, "a SECTION without its name");
      section = pair.value;
      if (section == "BLOCKS") blocks = true;
      if (section == "ENTITIES") entities = true;
      naming = false;
      continue;
    }
    if (pair.code != 0) continue;
    if (pair.value == "SECTION") {
      if (open) return fail(pair.line, "the " + section + " section has no ENDSEC");
      open = naming = true;
      openedAt = pair.line;
    } else if (pair.value == "ENDSEC") {
      if (!open) return fail(pair.line, "an ENDSEC outside a section");
      open = false;
      section.clear();
    } else if (pair.value == "EOF") {
      ended = true;
    }
  }
  if (!any) return fail(0, "the file holds no DXF group");
  const int64_t last = in.LineNumber();
  if (naming) return fail(last, "the file ends after a SECTION without its name");
  if (open) return fail(last, "the file ends inside the " + section + " section begun at line " + std::to_string(openedAt));
  if (!ended) return fail(last, "the file ends before \"0 EOF\"");
  if (needs == DxfNeeds::Entities && !entities) return fail(0, "the file has no ENTITIES section");
  if (needs == DxfNeeds::BlocksOrEntities && !blocks && !entities)
    return fail(0, "the file has no BLOCKS or ENTITIES section");
  return true;
}

std::string FormatDxfNumber(double x) {
  if (!std::isfinite(x)) return "0.0000";
  // Most numbers are far from a rounding tie: rounded in binary they give the
  // same four decimals as their 15-digit text (which errs by less than 1e-4
  // of the last decimal below a million), without a printf.
  if (const double ax = std::fabs(x); ax < 1e6) {
    const double y = ax * 10000.0;
    const double whole = std::floor(y);
    const double frac = y - whole;
    if (std::fabs(frac - 0.5) > 1e-4) {
      const auto n = static_cast<uint64_t>(frac > 0.5 ? whole + 1 : whole);
      char buf[32];
      char* at = buf;
      if (x < 0 && n != 0) *at++ = '-';
      at = std::to_chars(at, buf + sizeof buf, n / 10000).ptr;
      *at++ = '.';
      const uint64_t decimals = n % 10000;
      for (uint64_t d = 1000; d > 0; d /= 10) *at++ = static_cast<char>('0' + decimals / d % 10);
      return std::string(buf, at);
    }
  }
  // The number's 15 significant digits, then decimal rounding at four places.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
  // buf: d.dddddddddddddde[+-]xx
  std::string digits;
  digits += buf[0];
  digits.append(buf + 2, 14);
  const int exponent = std::atoi(buf + 17);
  // Value = 0.digits * 10^(exponent + 1). Integer digits: exponent + 1.
  int intDigits = exponent + 1;
  // Pad so that both the integer part and four decimals are present.
  if (intDigits <= 0) {
    digits.insert(0, static_cast<size_t>(-intDigits + 1), '0');
    intDigits = 1;
  }
  const size_t keep = static_cast<size_t>(intDigits) + 4;
  if (digits.size() < keep + 1) digits.append(keep + 1 - digits.size(), '0');
  const bool up = digits[keep] >= '5';
  digits.resize(keep);
  if (up) {
    size_t i = keep;
    while (i > 0) {
      --i;
      if (digits[i] == '9') {
        digits[i] = '0';
      } else {
        ++digits[i];
        break;
      }
      if (i == 0) {
        digits.insert(0, 1, '1');
        ++intDigits;
      }
    }
  }
  std::string intPart = digits.substr(0, static_cast<size_t>(intDigits));
  const size_t nz = intPart.find_first_not_of('0');
  intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
  const std::string frac = digits.substr(static_cast<size_t>(intDigits), 4);
  const bool zero = intPart == "0" && frac == "0000";
  std::string out;
  if (x < 0 && !zero) out += '-';
  out += intPart;
  out += '.';
  out += frac;
  return out;
}

std::string GroupCodeLine(int32_t code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%3d", static_cast<int>(code));
  return buf;
}

namespace {
std::optional<DxfClockTime> gFixedClock;
}

DxfClockTime DxfNow() {
  if (gFixedClock) return *gFixedClock;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_mon + 1, local.tm_mday, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec};
}

void FixDxfClock(const DxfClockTime& t) { gFixedClock = t; }
void ClearDxfClock() { gFixedClock.reset(); }

std::string DxfDateText(const DxfClockTime& t) {
  return std::to_string(t.month) + "/" + std::to_string(t.day) + "/" + std::to_string(t.year);
}
std::string DxfTimeText(const DxfClockTime& t) {
  return std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" + std::to_string(t.second);
}

void DxfLineWriter::Pair(int32_t code, std::string_view value) {
  out_.Print(GroupCodeLine(code));
  out_.Print(value);
}

void DxfLineWriter::Number(int32_t code, double x) { Pair(code, FormatDxfNumber(x)); }

void DxfLineWriter::Line(std::string_view text) { out_.Print(text); }

bool RallyRepairCopy(std::string_view sourceWindowsPath, std::string_view copyWindowsPath) {
  std::string bytes;
  {
    const vb::FileHandle in(platform::HostPath(sourceWindowsPath), vb::FileHandle::Open::Read);
    bytes = in.ReadAll();
  }
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16);
  bool converted = false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
      out += "\r\n";
      converted = true;
    } else {
      out += c;
    }
  }
  const std::filesystem::path copy = platform::HostPath(copyWindowsPath);
  if (!converted) {
    std::error_code ec;
    std::filesystem::remove(copy, ec);
    return false;
  }
  vb::FileHandle f(copy, vb::FileHandle::Open::Write);
  f.Append(out);
  f.Close();
  return true;
}

}  // namespace dxf
