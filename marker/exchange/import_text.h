// marker/exchange: the small text and point tests the DXF readers share.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "marker/exchange/exchange_state.h"

namespace marker::exchange::import_text {

inline bool Same(const ImportPoint& a, const ImportPoint& b) { return a.X == b.X && a.Y == b.Y; }

inline std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

inline std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

inline bool Contains(const std::string& k, const char* what) { return k.find(what) != std::string::npos; }

// A whole number of a "QUANTITY" text: digits with an optional sign.
inline bool ParseCount(std::string_view text, int32_t& out) {
  const std::string t = Trim(text);
  if (t.empty() || t.size() > 6) return false;
  size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i == t.size()) return false;
  for (size_t k = i; k < t.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(t[k]))) return false;
  out = std::atoi(t.c_str());
  return true;
}

}  // namespace marker::exchange::import_text
