// Builds the stroke font Alpha.wod from its text source (alpha.txt).
//
// Alpha.wod: 4-byte records, two little-endian 16-bit signed integers a, b.
// The character of code c (33 to 126) owns the 14 records from record
// (c - 33) * 14 + 1 on (records counted from 1):
//   record 1        a = k, the number of points (0 to 13); b = 0
//   records 2..k+1  |a| = x, b = y; a > 0 draws a line to the point, a <= 0
//                   moves to it
// Unused records are zero.
//
// Usage: make_alpha_wod <alpha.txt> <Alpha.wod>. Refuses a source that misses
// a character, gives one twice, exceeds 13 points or draws to x = 0 (which
// the format cannot tell from a move).
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kFirst = 33, kLast = 126, kRecords = 14, kMaxPoints = 13;

struct Point {
  int16_t a, b;
};

bool Fail(int line, const std::string& why) {
  std::cerr << "alpha.txt:" << line << ": " << why << "\n";
  return false;
}

bool ParseGlyph(int line, const std::string& strokes, std::vector<Point>& out) {
  std::istringstream in(strokes);
  std::string word;
  bool first = true;
  while (in >> word) {
    if (word == "|") {
      first = true;
      continue;
    }
    int x = 0, y = 0;
    char comma = 0, rest = 0;
    if (std::sscanf(word.c_str(), "%d%c%d%c", &x, &comma, &y, &rest) != 3 || comma != ',')
      return Fail(line, "not a point: " + word);
    if (x < 0 || x > 22 || y < -9 || y > 18) return Fail(line, "point outside the cell: " + word);
    if (!first && x == 0) return Fail(line, "a line cannot end at x = 0: " + word);
    out.push_back({static_cast<int16_t>(first ? -x : x), static_cast<int16_t>(y)});
    first = false;
  }
  if (out.size() > kMaxPoints) return Fail(line, "more than 13 points");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_alpha_wod <alpha.txt> <Alpha.wod>\n";
    return 2;
  }
  std::ifstream src(argv[1]);
  if (!src) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  std::array<std::vector<Point>, kLast - kFirst + 1> glyphs;
  std::array<bool, kLast - kFirst + 1> seen{};
  std::string text;
  for (int line = 1; std::getline(src, text); ++line) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.empty() || text.rfind("//", 0) == 0) continue;
    const int code = static_cast<unsigned char>(text[0]);
    if (code < kFirst || code > kLast || text.size() < 2 || text[1] != ' ') {
      Fail(line, "a line must start with a character of code 33 to 126 and a blank");
      return 1;
    }
    const int i = code - kFirst;
    if (seen[i]) {
      Fail(line, std::string("character given twice: ") + text[0]);
      return 1;
    }
    seen[i] = true;
    if (!ParseGlyph(line, text.substr(1), glyphs[i])) return 1;
  }
  for (int i = 0; i < kLast - kFirst + 1; ++i)
    if (!seen[i]) {
      std::cerr << "alpha.txt: character missing: " << static_cast<char>(i + kFirst) << "\n";
      return 1;
    }

  std::vector<unsigned char> bytes(static_cast<size_t>((kLast - kFirst + 1) * kRecords * 4), 0);
  auto put = [&bytes](size_t record, int16_t a, int16_t b) {  // record from 1
    const size_t at = (record - 1) * 4;
    const auto ua = static_cast<uint16_t>(a), ub = static_cast<uint16_t>(b);
    bytes[at] = ua & 0xFF;
    bytes[at + 1] = ua >> 8;
    bytes[at + 2] = ub & 0xFF;
    bytes[at + 3] = ub >> 8;
  };
  for (int i = 0; i < kLast - kFirst + 1; ++i) {
    const size_t base = static_cast<size_t>(i) * kRecords + 1;
    put(base, static_cast<int16_t>(glyphs[i].size()), 0);
    for (size_t k = 0; k < glyphs[i].size(); ++k) put(base + 1 + k, glyphs[i][k].a, glyphs[i][k].b);
  }
  const std::string tmp = std::string(argv[2]) + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::cerr << "cannot write " << tmp << "\n";
      return 1;
    }
  }
  if (std::rename(tmp.c_str(), argv[2]) != 0) {
    std::cerr << "cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
