// cad/geomutil: colour, path and text helpers. The pen palette serves every
// drawing routine; the path helpers every file dialog and writer; the quote
// removal every text that is written as a quoted journal or DXF field. Texts
// and paths are bytes in the ANSI code page, as everywhere in the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamsu { struct Program; }

namespace tamsu::geomutil {

// True when the program's texts are in a double-byte code page (Big5 with the
// Chinese word files). There a lead byte and the byte after it are one
// character, and that second byte may look like "\", "^" or a letter.
bool DoubleByteTexts(const Program& p);
// The bytes of the character at text[at]: 2 for a lead byte with its partner
// when doubleByte, else 1.
size_t CharacterBytes(std::string_view text, size_t at, bool doubleByte);

// RGB colour red + green * 256 + blue * 65536.
constexpr int32_t Rgb(int r, int g, int b) { return r + g * 256 + b * 65536; }

// The RGB colour of pen i: 0 is the drawing background, 1 white, 2 to 7 red,
// yellow, green, cyan, blue, magenta, 8 to 13 their dark forms (level 191).
// From 14 on the pens 2 to 13 repeat; a negative index gives black.
int32_t PenColour(int16_t i, int32_t drawingBackColour);

// c with every component of level 170 lifted to 191 (colours read back from
// older journals).
int32_t RaiseColourLevel170(int32_t c);

// Everything up to and including the last separator ("\" or "/"); "" when the
// path holds none. With doubleByte the second byte of a double-byte
// character is never taken for a separator.
std::string FolderOfPath(std::string_view path, bool doubleByte = false);
// A name that makes a path only beside a folder: not empty, no "\\", "/",
// ":", "..", nor a control character.
bool IsBareFileName(std::string_view name);
// Everything after the last separator; the whole text when it holds none.
std::string FileNameOfPath(std::string_view path, bool doubleByte = false);
// The path as one name: every "\" and "/" becomes "-", trailing blanks and
// control characters are cut; double-byte characters stay whole.
std::string PathToDashedName(std::string_view path, bool doubleByte = false);

// The length of the text in bytes of its ANSI code page (a double-byte
// character counts two).
int32_t AnsiByteLength(std::string_view text);

// Removes double quotes so the text can be written as a quoted field: a quote
// at the start or the end is dropped, one inside becomes an apostrophe.
// Changes the text and returns it.
std::string& ReplaceQuotes(std::string& text);

}  // namespace tamsu::geomutil
