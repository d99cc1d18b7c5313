// cad/geomutil: colour, path and text helpers (see text_util.h).
#include "cad/geomutil/text_util.h"

#include <array>

#include "cad/program.h"
#include "platform/services.h"

namespace tamsu::geomutil {

static constexpr int32_t kWesternCodePage = 1252;

bool DoubleByteTexts(const Program& p) {
  // The windows hand over typed texts in their model's code page, which
  // start-up sets from the word files' language.
  if (p.os) return p.os->windows.codePage != kWesternCodePage;
  return p.settings.EnglishWords == 0;
}

size_t CharacterBytes(std::string_view text, size_t at, bool doubleByte) {
  if (!doubleByte || at + 1 >= text.size()) return 1;
  const auto lead = static_cast<unsigned char>(text[at]), trail = static_cast<unsigned char>(text[at + 1]);
  const bool isLead = lead >= 0x81 && lead <= 0xFE;
  const bool isTrail = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE);
  return isLead && isTrail ? 2 : 1;
}

int32_t PenColour(int16_t i, int32_t drawingBackColour) {
  static constexpr std::array<int32_t, 14> kPens = {
      0,                 Rgb(255, 255, 255), Rgb(255, 0, 0), Rgb(255, 255, 0), Rgb(0, 255, 0),
      Rgb(0, 255, 255),  Rgb(0, 0, 255),     Rgb(255, 0, 255), Rgb(191, 0, 0), Rgb(191, 191, 0),
      Rgb(0, 191, 0),    Rgb(0, 191, 191),   Rgb(0, 0, 191),  Rgb(191, 0, 191)};
  if (i < 0) return 0;
  if (i >= 14) i = static_cast<int16_t>((i - 2) % 12 + 2);
  return i == 0 ? drawingBackColour : kPens[static_cast<size_t>(i)];
}

int32_t RaiseColourLevel170(int32_t c) {
  auto lift = [](int32_t v) { return v == 170 ? 191 : v; };
  const int32_t red = lift(c % 256), green = lift((c / 256) % 256), blue = lift(c / 65536);
  return red + green * 256 + blue * 65536;
}

static bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The position of the last separator, npos when there is none.
static size_t LastSeparator(std::string_view path, bool doubleByte) {
  size_t last = std::string_view::npos;
  for (size_t i = 0; i < path.size(); i += CharacterBytes(path, i, doubleByte))
    if (IsSeparator(path[i])) last = i;
  return last;
}

bool IsBareFileName(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  for (unsigned char ch : name)
    if (ch < 32 || ch == 127 || ch == '\\' || ch == '/' || ch == ':') return false;
  return true;
}

std::string FolderOfPath(std::string_view path, bool doubleByte) {
  const size_t k = LastSeparator(path, doubleByte);
  return k == std::string_view::npos ? std::string() : std::string(path.substr(0, k + 1));
}

std::string FileNameOfPath(std::string_view path, bool doubleByte) {
  const size_t k = LastSeparator(path, doubleByte);
  return std::string(k == std::string_view::npos ? path : path.substr(k + 1));
}

std::string PathToDashedName(std::string_view path, bool doubleByte) {
  std::string name(path);
  for (size_t i = 0; i < name.size(); i += CharacterBytes(name, i, doubleByte))
    if (IsSeparator(name[i])) name[i] = '-';
  // A trail byte of a double-byte character is never 32 or less, so cutting
  // bytes from the end never splits one.
  while (!name.empty() && static_cast<unsigned char>(name.back()) <= 32) name.pop_back();
  return name;
}

int32_t AnsiByteLength(std::string_view text) { return static_cast<int32_t>(text.size()); }

std::string& ReplaceQuotes(std::string& text) {
  for (size_t k = text.find('"'); k != std::string::npos; k = text.find('"')) {
    if (k == 0 || k + 1 == text.size()) text.erase(k, 1);
    else text[k] = '\'';
  }
  return text;
}

}  // namespace tamsu::geomutil
