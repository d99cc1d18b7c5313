// cad/geomutil: colour, path and text helpers (see text_util.h).
#include "cad/geomutil/text_util.h"

#include <array>

namespace tamsu::geomutil {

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

static size_t LastSeparator(std::string_view path) { return path.find_last_of("\\/"); }

std::string FolderOfPath(std::string_view path) {
  const size_t k = LastSeparator(path);
  return k == std::string_view::npos ? std::string() : std::string(path.substr(0, k + 1));
}

std::string FileNameOfPath(std::string_view path) {
  const size_t k = LastSeparator(path);
  return std::string(k == std::string_view::npos ? path : path.substr(k + 1));
}

std::string PathToDashedName(std::string_view path) {
  std::string name(path);
  for (char& c : name)
    if (c == '\\' || c == '/') c = '-';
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
