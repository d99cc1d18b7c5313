// cad/files: the exchange imports' first look at a file (exchange_bounds.h).
#include "cad/files/exchange_bounds.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cad/files/graph_file_format.h"
#include "common/vb_error.h"
#include "common/vb_file_handle.h"
#include "platform/paths.h"

namespace tamsu::files::exchange {

namespace {

constexpr size_t kPiece = size_t{1} << 20;

// A line without its blanks.
std::string_view Trimmed(std::string_view line) {
  const size_t a = line.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  return line.substr(a, line.find_last_not_of(" \t") - a + 1);
}

// A line without its blanks, in capitals.
std::string Word(std::string_view line) {
  const size_t a = line.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  const size_t b = line.find_last_not_of(" \t");
  std::string w(line.substr(a, b - a + 1));
  for (char& c : w) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return w;
}

// A group code line's number: digits with blanks about them ("  0",
// "00"); nothing for any other line, which the readers pass over where a
// code should stand.
std::optional<int32_t> Code(std::string_view line) {
  const size_t a = line.find_first_not_of(" \t");
  if (a == std::string_view::npos) return std::nullopt;
  const size_t b = line.find_last_not_of(" \t");
  const std::string_view t = line.substr(a, b - a + 1);
  if (t.size() > 9 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::stoi(std::string(t));
}

// The elements a piece takes besides its points.
constexpr int64_t kPieceServiceElements = 5;

// 65532 as "65,532".
std::string Thousands(int64_t n) {
  std::string digits = std::to_string(n);
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

// Follows the file as group code and value pairs, as the readers take it: an
// entity begins at the value of a group 0, a block's name is the value of
// its group 2, a section's the value of the group 2 after SECTION. A value
// is never taken for a code, whatever it holds (a layer named "0"). Each
// VERTEX and POINT becomes at least one element, a LINE two (its ends),
// in a block or outside any (the pieces of a file without blocks); the
// HEADER and TABLES sections hold none. A block of an outline (three
// points or more) becomes a piece, which takes its service elements
// besides. A BLOCK met before its ENDBLK goes on counting into the block it
// stands in, since the store holds both.
struct BlockCounter {
  StoreTally& tally;
  std::optional<int32_t> code;  // the code whose value the next line is
  std::string entity;           // the current entity's name, in capitals
  bool inBlock = false, named = false, noPieces = false;
  int64_t entities = 0;  // in the block read
  int64_t outline = 0;   // the points of its outline, up to three
  int64_t outside = 0;   // outside any block
  int64_t inFile = 0;    // in this file of the run
  std::string name, why;

  void Count(int64_t n) {
    if (noPieces) return;
    tally.elements += n;
    inFile += n;
    (inBlock ? entities : outside) += n;
    if (!why.empty()) return;
    const std::string past = " more points than the store can take (" + Thousands(kMostStoredElements) + " elements)";
    if (!tally.blocksMerge) {
      if (tally.elements > kMostStoredElements)
        why = (tally.elements > inFile ? "with the files read before it, the run holds"
                                       : "its blocks and entities together hold") +
              past;
      // A block past the store alone is named.
      if (entities > kMostStoredElements) why = "the block \"" + name + "\" holds" + past;
    } else if (entities > kMostStoredElements) {
      why = "the block \"" + name + "\" holds" + past;
    } else if (outside > kMostStoredElements) {
      why = "its entities outside any block hold" + past;
    }
  }

  void Outline(int64_t n) {
    Count(n);
    if (!inBlock || outline >= 3 || tally.drafted) return;
    outline += n;
    if (outline >= 3) Count(kPieceServiceElements);
  }

  void Line(std::string_view line) {
    if (!code) {
      // A line where a code should stand that is none: the readers after
      // tell that; the pairs go on from the next line.
      code = Code(line);
      return;
    }
    const int32_t c = *code;
    code.reset();
    if (c == 0) {
      // The ACAD import takes the names as written; the others in capitals.
      entity = Word(line);
      if (tally.drafted && entity != Trimmed(line)) entity.clear();
      if (entity == "BLOCK" && !inBlock) inBlock = true, named = false, entities = outline = 0, name.clear();
      else if (entity == "ENDBLK") inBlock = false;
      else if (entity == "VERTEX" || entity == "LINE") Outline(entity == "LINE" ? 2 : 1);
      else if (entity == "POINT" && !tally.drafted) Count(1);
    } else if (c == 2 && entity == "BLOCK" && inBlock && !named) {
      name = std::string(line);
      named = true;
    } else if (c == 2 && entity == "SECTION") {
      const std::string section = Word(line);
      noPieces = section == "HEADER" || section == "TABLES";
    }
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
  StoreTally tally;
  return DxfPastTheStore(windowsPath, tally);
}

std::string DxfPastTheStore(const std::string& windowsPath, StoreTally& tally) {
  BlockCounter count{tally, {}, {}, false, false, false, 0, 0, 0, 0, {}, {}};
  try {
    const vb::FileHandle f(platform::HostPath(windowsPath), vb::FileHandle::Open::Read);
    // CR LF, CR and LF alone each end a line, as the readers split them,
    // wherever a piece ends.
    std::string carry;  // a line begun in the piece before
    bool afterCr = false;
    bool open = false;  // a line has begun since the last line end
    for (int64_t at = 0;;) {
      const std::string piece = f.ReadAt(at, kPiece);
      at += static_cast<int64_t>(piece.size());
      size_t from = 0;
      for (size_t k; (k = piece.find_first_of("\r\n", from)) != std::string::npos; from = k + 1) {
        const bool lfOfCrLf = piece[k] == '\n' && k == from && afterCr && !open;
        afterCr = piece[k] == '\r';
        if (lfOfCrLf) continue;
        Append(carry, piece, from, k - from);
        count.Line(carry);
        carry.clear();
        open = false;
        if (!count.why.empty()) return count.why;
      }
      if (from < piece.size()) {
        Append(carry, piece, from, piece.size() - from);
        afterCr = false;
        open = true;
      }
      if (piece.size() < kPiece) break;
    }
    if (open) count.Line(carry);
  } catch (const vb::Error&) {
    return {};
  }
  return count.why;
}

}  // namespace tamsu::files::exchange
