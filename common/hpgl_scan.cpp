// common: the HP-GL scanner (hpgl_scan.h).
#include "common/hpgl_scan.h"

#include <cmath>
#include <cstdlib>

namespace hpgl {

namespace {

constexpr char kEtx = 3;
constexpr char kEsc = 27;

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The length of a "nan", "inf" or "infinity" word at t[i] (a letter not
// following it), else 0.
size_t NotANumberWord(std::string_view t, size_t i, size_t end) {
  size_t j = i;
  std::string word;
  while (j < end && IsLetter(t[j]) && word.size() <= 8) word += static_cast<char>(t[j++] | 0x20);
  if (j < end && IsLetter(t[j])) return 0;
  return word == "nan" || word == "inf" || word == "infinity" ? j - i : 0;
}

}  // namespace

bool ParseHpglNumber(std::string_view text, float* out) {
  size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  int digits = 0, dots = 0;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      ++digits;
    } else if (text[i] == '.' && dots == 0) {
      ++dots;
    } else {
      return false;
    }
  }
  if (digits == 0) return false;
  const std::string s(text);
  const double v = std::strtod(s.c_str(), nullptr);
  if (!std::isfinite(v) || std::fabs(v) > 3.4e38) return false;
  *out = static_cast<float>(v);
  return true;
}

bool HpglScanner::FlushNumber() {
  if (number_.empty()) return true;
  float v = 0;
  if (!ParseHpglNumber(number_, &v)) {
    fault_ = {true, number_, mnemonic_, line_};
    number_.clear();
    return false;
  }
  number_.clear();
  const int32_t index = index_++;
  if (!sink_.Number(mnemonic_, index, v)) {
    fault_ = {false, "", mnemonic_, line_};
    return false;
  }
  return true;
}

bool HpglScanner::FlushText() {
  if (text_.empty()) return true;
  std::string text;
  text.swap(text_);
  if (!sink_.Text(mnemonic_, text)) {
    fault_ = {false, "", mnemonic_, line_};
    return false;
  }
  return true;
}

bool HpglScanner::EndItem() {
  ++items_;
  if (items_ % 200 == 0) sink_.ItemsRead(items_);
  return text_mode_ ? FlushText() : FlushNumber();
}

size_t HpglScanner::SkipEscape(std::string_view t, size_t i, size_t end) const {
  size_t j = i + 1;
  if (j >= end) return end;
  const char d = t[j++];
  if (d == '.') {
    // Plotter device control: ESC . x, and for the ones with parameters up
    // to their ':'.
    if (j >= end) return end;
    const char x = t[j++];
    static constexpr std::string_view kWithParameters = "@HIMNT";
    if (kWithParameters.find(x) != std::string_view::npos) {
      while (j < end && t[j] != ':' && !IsLineEnd(t[j])) ++j;
      if (j < end && t[j] == ':') ++j;
    }
    return j;
  }
  if (d == '%') {
    // PCL mode switch: ESC % [-] digits letter.
    if (j < end && t[j] == '-') ++j;
    while (j < end && IsDigit(t[j])) ++j;
    if (j < end && IsLetter(t[j])) ++j;
    return j;
  }
  if (d == '&' || d == '*' || d == '(' || d == ')') {
    // PCL parameterised command: a group letter, then values each ending in
    // a letter; a lower-case one continues, an upper-case one ends.
    if (j < end && IsLetter(t[j])) ++j;
    while (j < end) {
      while (j < end && (IsDigit(t[j]) || t[j] == '.' || t[j] == '+' || t[j] == '-')) ++j;
      if (j >= end || !IsLetter(t[j])) return j;
      const char term = t[j++];
      if (term >= 'A' && term <= 'Z') return j;
    }
    return j;
  }
  return j;  // ESC and one character (ESC E, the printer reset)
}

bool HpglScanner::Char(std::string_view t, size_t& i, size_t end) {
  const char c = t[i];
  if (text_mode_) {
    dangling_ = false;
    ++i;
    if (c == kEtx || c == ';') {
      const bool ok = FlushText();
      text_mode_ = false;
      mnemonic_.clear();
      return ok;
    }
    text_ += c;
    return true;
  }
  if (IsDigit(c) || c == '-' || c == '.') {
    number_ += c;
    dangling_ = false;
    ++i;
    return true;
  }
  // HP-GL numbers have no exponent: "61E+308" read as 61 would drop the
  // rest of the number and take its exponent for the next one.
  if (!number_.empty() && (c == 'E' || c == 'e') && i + 1 < end &&
      (IsDigit(t[i + 1]) || t[i + 1] == '+' || t[i + 1] == '-')) {
    size_t j = i + 1;
    while (j < end && (IsDigit(t[j]) || t[j] == '+' || t[j] == '-' || t[j] == '.')) ++j;
    fault_ = {true, number_ + std::string(t.substr(i, j - i)), mnemonic_, line_};
    number_.clear();
    return false;
  }
  if (!FlushNumber()) return false;
  if (c == kEsc) {
    i = SkipEscape(t, i, end);
    return true;
  }
  // Where a parameter may begin: after a separator, a mnemonic or a number.
  const bool wordStart = i == 0 || !IsLetter(t[i - 1]) || i == mnemonic_end_;
  if (const size_t n = wordStart && IsLetter(c) ? NotANumberWord(t, i, end) : 0; n > 0) {
    fault_ = {true, std::string(t.substr(i, n)), mnemonic_, line_};
    return false;
  }
  if (IsLetter(c) && i + 1 < end && IsLetter(t[i + 1])) {
    mnemonic_.assign(t.substr(i, 2));
    i += 2;
    mnemonic_end_ = i;
    index_ = 0;
    dangling_ = false;
    text_mode_ = mnemonic_ == "LB" || mnemonic_ == "CO";
    if (!sink_.Mnemonic(mnemonic_)) {
      fault_ = {false, "", mnemonic_, line_};
      return false;
    }
    return true;
  }
  if (IsLetter(c)) dangling_ = true;
  else if (c == ';') dangling_ = false;
  ++i;
  return true;
}

bool HpglScanner::Scan(std::string_view t) {
  const size_t n = t.size();
  size_t i = 0;
  bool item_start = true;
  line_ = 1;
  mnemonic_end_ = static_cast<size_t>(-1);
  while (i < n) {
    const char c = t[i];
    if (IsLineEnd(c)) {
      if (!EndItem()) return false;
      if (c == '\n') ++line_;
      ++i;
      item_start = true;
      continue;
    }
    if (!text_mode_) {
      if (c == ',') {
        if (!EndItem()) return false;
        dangling_ = true;
        ++i;
        item_start = true;
        continue;
      }
      if (item_start && (c == ' ' || c == '\t')) {
        ++i;
        continue;
      }
      if (item_start && c == '"') {
        // A quoted item: its content, then whatever stands before the next
        // comma or line end is dropped.
        size_t close = t.find('"', i + 1);
        if (close == std::string_view::npos) close = n;
        size_t j = i + 1;
        while (j < close) {
          if (t[j] == '\n') ++line_;
          if (!Char(t, j, close)) return false;
        }
        if (!EndItem()) return false;
        i = close < n ? close + 1 : n;
        while (i < n && t[i] != ',' && !IsLineEnd(t[i])) ++i;
        if (i < n && t[i] == ',') ++i;
        item_start = true;
        continue;
      }
    }
    item_start = false;
    if (!Char(t, i, n)) return false;
  }
  return EndItem();
}

}  // namespace hpgl
