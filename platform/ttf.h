// platform/ttf: TrueType glyph outlines and the font choice, standing where
// the outline library stood (GetTTF, SelectTTF). Fonts are found by
// fontconfig and read by FreeType.
//
// The outline of one character is delivered as 16-bit values, read in pairs
// (x, y) in a cell of 2000 units: the font's em square is 2000 units, x runs
// from the glyph origin along the line, y counts downward from 2000 units
// above the base line (so y = 2000 is the base line and descenders go beyond
// it). The pair (-1, -1) comes before the first point of every contour; each
// later pair of the contour is a line to that point. Curves are flattened
// into lines, finer for a higher quality.
//
// Characters are codes of the ANSI code page: 0 to 255 in Windows-1252, a
// double-byte code (lead byte in the high half, as VB's negative Integer) in
// Big5. When the chosen face lacks a character, the nearest installed face
// that has it is used (Chinese in a Latin face still shows).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr int32_t kOutlineCell = 2000;  // units of the em square

// The logical-font record (a Windows LOGFONT) in its single-byte form.
struct LogFont {
  int32_t Height = -kOutlineCell;  // negative: the em height
  int32_t Width = 0;
  int32_t Escapement = 0;
  int32_t Orientation = 0;
  int32_t Weight = 400;       // 400 normal, 700 bold
  uint8_t Italic = 0;
  uint8_t Underline = 0;
  uint8_t StrikeOut = 0;
  uint8_t CharSet = 0;        // 0 ANSI, 136 Big5
  uint8_t OutPrecision = 0;
  uint8_t ClipPrecision = 0;
  uint8_t Quality = 0;
  uint8_t PitchAndFamily = 0;
  std::array<char, 32> FaceName{};  // ANSI bytes, padded with NULs or blanks
};

// The face name without its padding.
std::string FaceNameOf(const LogFont& font);
// Stores `name` padded with NULs; a longer name is cut to 31 bytes.
void SetFaceName(LogFont& font, std::string_view name);

// The fonts of this machine. Keeps the font library, the faces it opened and
// the outlines it made, so a redraw does not open or flatten a glyph twice.
class OutlineFonts {
 public:
  OutlineFonts();
  ~OutlineFonts();
  OutlineFonts(const OutlineFonts&) = delete;
  OutlineFonts& operator=(const OutlineFonts&) = delete;

  // GetTTF: writes the outline of character `code` of `font` into buffer and
  // returns the number of values written. An empty face name is read as
  // "Arial" (matched to an installed sans face). A character without outline
  // (a blank, an unknown code) gives 0. When the outline needs more than
  // `capacity` values nothing is written and the needed count is returned,
  // which callers refuse as too many. Quality 200 (screen) flattens curves to
  // within 2 units, 100 (plotting) to within 4.
  int32_t GetTTF(const LogFont& font, int16_t code, int32_t capacity, int16_t* buffer, int16_t quality);

  // The advance width of character `code` of `font` in pixels at
  // `pixelsPerEm`, from the face's own unhinted metrics (the same on every
  // screen); 0 when no installed face has the character.
  float AdvanceWidth(const LogFont& font, int16_t code, float pixelsPerEm);

  // The font families installed, sorted, for the font dialog.
  std::vector<std::string> FamilyNames();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The font dialog: shows the families with `font` as the current choice,
// changes `font` and returns true when the user chose one.
using FontChooser = std::function<bool(const std::vector<std::string>& families, LogFont& font)>;

// SelectTTF: lets the user choose a font. Returns 1 and fills `font` (face
// name, weight, italic, character set) when a font was chosen, 0 when the
// dialog was cancelled, leaving `font` unchanged.
int32_t SelectTTF(OutlineFonts& fonts, const FontChooser& choose, LogFont& font);

// The font dialog's stand-in where no font dialog is offered: the family of
// `families` named `typed` (letter case aside, blanks around it cut) becomes
// the face of `font`, weight, italic and character set kept; false, `font`
// unchanged, when no family has that name.
bool ChooseFamilyByName(const std::vector<std::string>& families, std::string_view typed, LogFont& font);

}  // namespace platform
