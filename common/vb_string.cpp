// common: VB string functions on byte strings (see vb_string.h).
#include "common/vb_string.h"

#include "common/vb_error.h"

namespace vb {

static size_t Clamp(int32_t n, size_t size) {
  if (n < 0) Raise(kErrInvalidCall);
  return static_cast<size_t>(n) < size ? static_cast<size_t>(n) : size;
}

int32_t Len(std::string_view s) { return static_cast<int32_t>(s.size()); }

std::string Left(std::string_view s, int32_t length) { return std::string(s.substr(0, Clamp(length, s.size()))); }

std::string Right(std::string_view s, int32_t length) {
  const size_t n = Clamp(length, s.size());
  return std::string(s.substr(s.size() - n));
}

std::string Mid(std::string_view s, int32_t start) {
  if (start < 1) Raise(kErrInvalidCall);
  const size_t from = static_cast<size_t>(start - 1);
  return from >= s.size() ? std::string() : std::string(s.substr(from));
}

std::string Mid(std::string_view s, int32_t start, int32_t length) {
  if (start < 1 || length < 0) Raise(kErrInvalidCall);
  const size_t from = static_cast<size_t>(start - 1);
  return from >= s.size() ? std::string() : std::string(s.substr(from, static_cast<size_t>(length)));
}

int32_t InStr(std::string_view s, std::string_view find) { return InStr(1, s, find); }

int32_t InStr(int32_t start, std::string_view s, std::string_view find) {
  if (start < 1) Raise(kErrInvalidCall);
  const size_t from = static_cast<size_t>(start - 1);
  if (s.empty() || from >= s.size()) return 0;
  if (find.empty()) return start;
  const size_t at = s.find(find, from);
  return at == std::string_view::npos ? 0 : static_cast<int32_t>(at + 1);
}

int32_t InStrRev(std::string_view s, std::string_view find) {
  if (s.empty()) return 0;
  if (find.empty()) return Len(s);
  const size_t at = s.rfind(find);
  return at == std::string_view::npos ? 0 : static_cast<int32_t>(at + 1);
}

// Windows-1252 letters beyond ASCII: the lower-case byte of each upper-case
// one (Š Œ Ž Ÿ and À..Þ without ×).
static unsigned char Lower1252(unsigned char b) {
  if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>(b + 32);
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<unsigned char>(b + 32);
  switch (b) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return b;
  }
}

static unsigned char Upper1252(unsigned char b) {
  if (b >= 'a' && b <= 'z') return static_cast<unsigned char>(b - 32);
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<unsigned char>(b - 32);
  switch (b) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return b;
  }
}

// Maps single-byte characters with `map` (ASCII letters only in a double-byte
// code page) and leaves every two-byte character as it is.
template <class Map>
static std::string MapCase(std::string_view s, CodePage cp, Map map) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    const auto b = static_cast<unsigned char>(out[i]);
    if (IsLeadByte(b, cp)) {
      ++i;  // its partner byte is part of the same character
    } else if (!IsDoubleByte(cp) || b < 0x80) {
      out[i] = static_cast<char>(map(b));
    }
  }
  return out;
}

std::string UCase(std::string_view s, CodePage cp) { return MapCase(s, cp, Upper1252); }
std::string LCase(std::string_view s, CodePage cp) { return MapCase(s, cp, Lower1252); }

std::string LTrim(std::string_view s) {
  const size_t a = s.find_first_not_of(' ');
  return a == std::string_view::npos ? std::string() : std::string(s.substr(a));
}

std::string RTrim(std::string_view s) {
  const size_t b = s.find_last_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(s.substr(0, b + 1));
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

std::string Space(int32_t n) { return String(n, static_cast<unsigned char>(' ')); }

std::string String(int32_t n, unsigned char c) {
  if (n < 0) Raise(kErrInvalidCall);
  return std::string(static_cast<size_t>(n), static_cast<char>(c));
}

std::string String(int32_t n, std::string_view s) {
  if (s.empty()) Raise(kErrInvalidCall);
  return String(n, static_cast<unsigned char>(s[0]));
}

std::string Chr(int32_t code) {
  if (code < -32768 || code > 65535) Raise(kErrInvalidCall);
  const uint32_t c = static_cast<uint16_t>(code);
  if (c <= 0xFF) return std::string(1, static_cast<char>(c));
  return {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
}

int16_t Asc(std::string_view s, CodePage cp) {
  if (s.empty()) Raise(kErrInvalidCall);
  const auto lead = static_cast<unsigned char>(s[0]);
  if (IsLeadByte(lead, cp) && s.size() > 1) {
    const auto trail = static_cast<unsigned char>(s[1]);
    return static_cast<int16_t>(static_cast<uint16_t>((lead << 8) | trail));
  }
  return lead;
}

}  // namespace vb
