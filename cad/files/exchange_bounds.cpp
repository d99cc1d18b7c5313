// cad/files: the exchange imports' first look at a file (exchange_bounds.h).
#include "cad/files/exchange_bounds.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>

#include "cad/files/graph_file_format.h"
#include "common/vb_error.h"
#include "common/vb_file_handle.h"
#include "platform/paths.h"

namespace tamsu::files::exchange {

namespace {

constexpr size_t kPiece = size_t{1} << 20;

// A line without its blanks, in capitals.
std::string Word(std::string_view line) {
  const size_t a = line.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  const size_t b = line.find_last_not_of(" \t");
  std::string w(line.substr(a, b - a + 1));
  for (char& c : w) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return w;
}

// Follows the group codes "0" and the names after them, line by line: an
// entity name is the line after a "0" (a value never reads VERTEX where a
// code stands, so the pairs need not be counted).
struct BlockCounter {
  bool afterZero = false, inBlock = false, wantName = false;
  int64_t entities = 0;
  std::string name, why;

  void Line(std::string_view line) {
    const std::string w = Word(line);
    if (wantName) {
      name = std::string(line);
      wantName = false;
    }
    if (afterZero) {
      if (w == "BLOCK") inBlock = true, entities = 0, name.clear();
      else if (w == "ENDBLK") inBlock = false;
      else if (inBlock && (w == "VERTEX" || w == "POINT") && ++entities > kMostStoredElements && why.empty())
        why = "the block \"" + name + "\" holds more points than the store can take (" +
              std::to_string(kMostStoredElements) + ")";
    }
    // The block's name is the value of its group 2.
    if (inBlock && entities == 0 && name.empty() && !afterZero && w == "2") wantName = true;
    afterZero = w == "0";
  }
};

// A line's bytes: past a few hundred it is no code and no name looked for,
// and a file of one endless line is not held.
void Append(std::string& line, const std::string& piece, size_t from, size_t n) {
  constexpr size_t kLongest = 256;
  if (line.size() < kLongest) line.append(piece, from, std::min(n, kLongest - line.size()));
}

}  // namespace

std::string DxfBlockPastTheStore(const std::string& windowsPath) {
  BlockCounter count;
  try {
    const vb::FileHandle f(platform::HostPath(windowsPath), vb::FileHandle::Open::Read);
    // CR, LF and CR LF alike end a line; the empty lines between are
    // passed over, a value never being empty where it counts.
    std::string carry;  // a line begun in the piece before
    for (int64_t at = 0;;) {
      const std::string piece = f.ReadAt(at, kPiece);
      at += static_cast<int64_t>(piece.size());
      size_t from = 0;
      for (size_t k; (k = piece.find_first_of("\r\n", from)) != std::string::npos; from = k + 1) {
        Append(carry, piece, from, k - from);
        if (!carry.empty()) count.Line(carry);
        carry.clear();
        if (!count.why.empty()) return count.why;
      }
      Append(carry, piece, from, piece.size() - from);
      if (piece.size() < kPiece) break;
    }
    if (!carry.empty()) count.Line(carry);
  } catch (const vb::Error&) {
    return {};
  }
  return count.why;
}

}  // namespace tamsu::files::exchange
