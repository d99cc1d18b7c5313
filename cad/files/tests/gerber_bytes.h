// Synthetic Gerber piece files for the tests: piece blocks, piece files
// (".tmp") and collections (".pce") built field by field, little-endian,
// as the import reads them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tamsu::files::gerber_bytes {

inline void Put16(std::string& b, int32_t v) {
  b += static_cast<char>(v & 255);
  b += static_cast<char>((v >> 8) & 255);
}
inline void Put32(std::string& b, int32_t v) {
  for (int k = 0; k < 4; ++k) b += static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 255);
}
inline void PutText(std::string& b, std::string_view t, size_t n) {
  std::string s(t.substr(0, n));
  s.resize(n, '\0');
  b += s;
}

struct Pt {
  int32_t x = 0, y = 0;
  int32_t rule = -1;   // -1 no rule part
  int flag = 0;        // orientation byte
  int mark = 0;        // mark byte (8 added when extra)
  int type = -1;       // point type; -1 no attribute field
  bool extra = false;  // the 8 more bytes
};
struct Line {
  char letter = 'I';
  std::vector<Pt> pts;
  bool trailer = false;
};
struct Rule {
  int32_t number = 1;
  std::vector<std::pair<int32_t, int32_t>> steps;  // sizes 2..N; missing ones 0
};
struct Size {
  std::string name;
  int mark = 0;
};
struct Block {
  std::string category = "Shell", annotation = "Cut 2";
  int fold = 1;
  std::vector<Size> sizes = {{"S"}, {"M", 1}, {"L"}};
  std::string base = "M";
  int baseIndex = 1;
  bool numeric = false;
  std::string ruleTable = "RT1";
  std::vector<Rule> rules;
  std::vector<Pt> outline;
  std::vector<Line> lines;
  int16_t sizeCount = -1;  // the count written; -1 the sizes'
};

inline std::string PointBytes(const Pt& q) {
  std::string b;
  Put16(b, 0);
  Put32(b, q.x);
  Put32(b, q.y);
  b += static_cast<char>(q.rule < 0 ? 1 : 0);
  b += static_cast<char>(q.mark + (q.extra ? 8 : 0));
  const int attribute = q.type < 0 ? 0 : 3;
  b += static_cast<char>(attribute);
  b += '\0';
  if (q.extra) b += std::string(8, 'x');
  if (q.rule >= 0) {
    Put16(b, q.rule);
    b += static_cast<char>(q.flag);
    b += std::string(3, '\0');
  }
  if (attribute != 0) {
    b += "aa";
    b += static_cast<char>(q.type);
  }
  return b;
}

inline void PutSizeName(std::string& b, const std::string& name, bool numeric) {
  if (!numeric) return PutText(b, name, 8);
  Put16(b, std::stoi(name));
  b += std::string(6, '\0');
}

inline std::string BlockBytes(const Block& k) {
  std::string b;
  PutText(b, k.category, 20);
  PutText(b, k.annotation, 20);
  const int32_t n = k.sizeCount >= 0 ? k.sizeCount : static_cast<int32_t>(k.sizes.size());
  b += static_cast<char>(k.fold);
  b += '\0';
  Put16(b, n);
  b += std::string(2, '\0');
  PutSizeName(b, k.base, k.numeric);
  b += static_cast<char>(k.baseIndex);
  b += '\0';
  b += '\0';
  b += static_cast<char>(k.numeric ? 1 : 0);
  b += '\0';
  PutText(b, k.ruleTable, 20);
  b += '\0';
  Put16(b, static_cast<int32_t>(k.rules.size()));
  b += std::string(2, '\0');
  Put16(b, static_cast<int32_t>(k.outline.size()));
  b += std::string(2, '\0');
  Put16(b, static_cast<int32_t>(k.lines.size()));
  b += std::string(8, '\0');
  for (const Size& s : k.sizes) {
    PutSizeName(b, s.name, k.numeric);
    b += static_cast<char>(s.mark);
    b += '\0';
  }
  for (const Rule& r : k.rules) {
    Put16(b, r.number);
    b += std::string(24, '\0');
    for (int32_t s = 2; s <= n; ++s) {
      const size_t i = static_cast<size_t>(s - 2);
      Put32(b, i < r.steps.size() ? r.steps[i].first : 0);
      Put32(b, i < r.steps.size() ? r.steps[i].second : 0);
    }
  }
  for (const Pt& q : k.outline) b += PointBytes(q);
  for (const Line& l : k.lines) {
    Put16(b, 0);
    b += l.letter;
    b += '\0';
    Put16(b, static_cast<int32_t>(l.pts.size()));
    Put16(b, l.trailer ? 1 : 0);
    b += std::string(2, '\0');
    for (const Pt& q : l.pts) b += PointBytes(q);
    if (l.trailer) b += std::string(26, 't');
  }
  return b;
}

// A piece file: version, piece name, file kind, the block from position 55.
inline std::string PieceFile(const std::string& name, const Block& k, int kind = 20,
                             const std::string& version = "GV 1.0") {
  std::string b;
  PutText(b, version, 16);
  b += std::string(5, '\0');
  PutText(b, name, 20);
  b += '\0';
  Put16(b, kind);
  b += std::string(10, '\0');
  return b + BlockBytes(k);
}

struct Entry {
  std::string name;
  Block block;
  int32_t present = 1;
};

// A collection: the directory, then the blocks one after the other.
inline std::string Collection(const std::vector<Entry>& entries, const std::string& version = "GV 2.0") {
  std::string b;
  PutText(b, version, 16);
  int32_t offset = 16 + 64 * static_cast<int32_t>(entries.size());
  std::string blocks;
  for (const Entry& e : entries) {
    const std::string block = BlockBytes(e.block);
    Put32(b, offset);
    Put32(b, e.present);
    PutText(b, e.name, 20);
    b += std::string(36, '\0');
    blocks += block;
    offset += static_cast<int32_t>(block.size());
  }
  return b + blocks;
}

// A square outline of side `side` from (0, 0), closed on its first point;
// its first and last points carry `rule` when not -1.
inline std::vector<Pt> Square(int32_t side, int32_t rule = -1) {
  return {{0, 0, rule, 0, 0, 2}, {side, 0, -1, 0, 0, 2}, {side, side, -1, 0, 0, 2}, {0, side, -1, 0, 0, 2},
          {0, 0, rule, 0, 0, 2}};
}

}  // namespace tamsu::files::gerber_bytes
