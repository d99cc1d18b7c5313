// common: VB's string functions on byte strings. Texts are bytes in the ANSI
// code page of their language (Windows-1252, or Big5 for Chinese), and the
// positions and lengths here count bytes, as the files' limits do (a 63-byte
// word, a 120-byte text record). Positions are 1-based as in VB. A negative
// length or a position below 1 raises error 5, as VB does.
//
// Case mapping and Asc need the code page: in a double-byte code page a lead
// byte (0x81..0xFE) and the byte after it form one character, whose second
// byte may look like an ASCII letter and must never be changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vb {

enum class CodePage : uint16_t {
  Windows1252 = 1252,  // English
  Big5 = 950,          // Traditional Chinese
  Gb2312 = 936,        // Simplified Chinese
};

inline bool IsDoubleByte(CodePage cp) { return cp != CodePage::Windows1252; }
// True for the first byte of a two-byte character in code page cp.
inline bool IsLeadByte(unsigned char b, CodePage cp) { return IsDoubleByte(cp) && b >= 0x81 && b <= 0xFE; }

int32_t Len(std::string_view s);
std::string Left(std::string_view s, int32_t length);
std::string Right(std::string_view s, int32_t length);
// Mid(s, start): from byte `start` to the end; Mid(s, start, length).
std::string Mid(std::string_view s, int32_t start);
std::string Mid(std::string_view s, int32_t start, int32_t length);

// InStr([start,] s, find): the 1-based position of the first `find` at or
// after `start`, 0 when there is none or start is past the end of s; an empty
// `find` is found at `start`. Binary (case-sensitive) comparison.
int32_t InStr(std::string_view s, std::string_view find);
int32_t InStr(int32_t start, std::string_view s, std::string_view find);
// InStrRev(s, find): the position of the last `find`, 0 when there is none.
int32_t InStrRev(std::string_view s, std::string_view find);

std::string UCase(std::string_view s, CodePage cp = CodePage::Windows1252);
std::string LCase(std::string_view s, CodePage cp = CodePage::Windows1252);

// Trim removes blanks (code 32) only, as VB does; tabs stay.
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string Trim(std::string_view s);

std::string Space(int32_t n);
// String(n, c): n times the byte c; String(n, s) repeats the first byte of s
// (error 5 when s is empty).
std::string String(int32_t n, unsigned char c);
std::string String(int32_t n, std::string_view s);

// Chr: 0..255 is one byte; a double-byte character code (0x8140..0xFEFE, or
// the same as a negative Integer) gives its two bytes, lead byte first.
std::string Chr(int32_t code);
// Asc: the code of the first character; in a double-byte code page a lead
// byte and its partner give the 16-bit code as VB's negative Integer
// (Big5 "中" A4 A4 is -23388). Error 5 for an empty text.
int16_t Asc(std::string_view s, CodePage cp = CodePage::Windows1252);

}  // namespace vb
