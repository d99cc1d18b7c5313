// cad/files: the exchange imports' first look at a file (exchange_bounds.h).
#include "cad/files/exchange_bounds.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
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
  explicit BlockCounter(StoreTally& t) : tally(t) {}
  StoreTally& tally;
  std::optional<int32_t> code;  // the code whose value the next line is
  std::string entity;           // the current entity's name, in capitals
  bool inBlock = false, named = false, noPieces = false;
  int64_t entities = 0;  // in the block read
  int64_t outline = 0;   // the points of its outline, up to three
  int64_t outside = 0;   // outside any block
  int64_t inFile = 0;    // in this file of the run
  std::string name, why;
  // The notches' second elements (aamaNotches): counted when the block ends
  // whole, as a piece of an outline, no BLOCK inside it.
  int16_t layer = -1;             // the reader's layer, as the last group 8 gave it; -1 not known
  bool mayTouch = true;           // the entity stood on a notch layer, or one not known, at some code
  std::optional<double> x, y;     // the entity's own group 10 and 20
  int64_t marks = 0;              // in the block read
  bool nestedBlock = false;
  enum class Last { None, At, Unknown } last = Last::None;  // the piece's last notch or hole
  double lastX = 0, lastY = 0;

  // The reader merges a notch into the last one only where both stand at
  // the same point; numbers this near may be the same once scaled.
  static bool Near(double a, double b) {
    const double m = std::max(std::fabs(a), std::fabs(b));
    return !std::isfinite(m) || m > 1e30 || m < 1e-30 || std::fabs(a - b) <= 1e-5 * m;
  }

  // The entity read ends: a notch POINT adds a notch, two elements, unless
  // it may stand where the piece's last notch stands (then the reader moves
  // that one); a hole POINT always adds one. Any other entity that may
  // touch the notches leaves the last one unknown.
  void EndEntity() {
    if (tally.aamaLayers) KeptOfEntity();
    if (!tally.aamaNotches || tally.blocksMerge || tally.drafted || noPieces || !inBlock) return;
    const bool notchLayer = layer == 4 || layer == 13;
    if (entity == "POINT" && notchLayer && x && y) {
      const bool merged = layer == 4 && (last == Last::Unknown ||
                                         (last == Last::At && Near(lastX, *x) && Near(lastY, *y)));
      if (!merged) ++marks;
      last = Last::At, lastX = *x, lastY = *y;
    } else if (mayTouch &&
               (entity == "POINT" || entity == "VERTEX" || entity == "LINE" || entity == "SPLINE" || entity == "TEXT")) {
      last = Last::Unknown;
    }
  }

  // The AAMA reader's POINT or LINE just read, counted once its layer is
  // known: only where the reader keeps points of the piece's lines, notches
  // and holes. A mirror or grain line is held by the piece's service
  // elements, which are counted with the piece; a LINE notch is left to the
  // reader, which may merge it into the notch before.
  void KeptOfEntity() {
    if (noPieces) return;
    if (entity == "POINT") {
      const AamaUse use = AamaPointUse(layer);
      if ((use == AamaUse::Notch && !tally.notchesMark) || use == AamaUse::Hole) Count(1);
    } else if (entity == "LINE") {
      // A name the reader takes by the polyline gives layer 1 or 11: kept.
      const AamaUse use = AamaLineUse(layer < 0 ? int16_t{11} : layer);
      if (use == AamaUse::Boundary || use == AamaUse::Sew || use == AamaUse::Internal) Outline(2);
    }
  }

  // A plain decimal number; any other form is not known.
  static std::optional<double> Number(std::string_view line) {
    const std::string t(Trimmed(line));
    if (t.empty() || t.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size()) return std::nullopt;
    return v;
  }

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

  void EndBlock() {
    if (inBlock && !nestedBlock && outline >= 3 && marks > 0) Count(marks);
    inBlock = false;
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
      EndEntity();
      x.reset(), y.reset();
      mayTouch = layer == 4 || layer == 13 || layer < 0;
      // The ACAD import takes the names as written; the others in capitals.
      entity = Word(line);
      if (tally.drafted && entity != Trimmed(line)) entity.clear();
      if (entity == "BLOCK") last = Last::None;  // the reader begins the piece anew
      if (entity == "BLOCK" && inBlock) nestedBlock = true;
      if (entity == "BLOCK" && !inBlock)
        inBlock = true, named = false, entities = outline = marks = 0, nestedBlock = false, name.clear();
      else if (entity == "ENDBLK") EndBlock();
      else if (entity == "VERTEX") Outline(1);
      else if (entity == "LINE" && !tally.aamaLayers) Outline(2);
      else if (entity == "POINT" && !tally.drafted && !tally.aamaLayers) Count(1);
    } else if (c == 2 && entity == "BLOCK" && inBlock && !named) {
      name = std::string(line);
      named = true;
    } else if (c == 8) {
      layer = AamaLayerOfName(Word(line));
      mayTouch = mayTouch || layer == 4 || layer == 13 || layer < 0;
    } else if (c == 10) {
      x = Number(line);
    } else if (c == 20) {
      y = Number(line);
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

AamaUse AamaPointUse(int16_t layer) {
  switch (layer) {
    case 2:
    case 3: return AamaUse::Mark;
    case 4: return AamaUse::Notch;
    case 13: return AamaUse::Hole;
    default: return AamaUse::Nothing;
  }
}

AamaUse AamaLineUse(int16_t layer) {
  switch (layer) {
    case 1: return AamaUse::Boundary;
    case 3:
    case 14: return AamaUse::Sew;
    case 4: return AamaUse::Notch;
    case 6: return AamaUse::Mirror;
    case 7: return AamaUse::Grain;
    case 85: return AamaUse::Nothing;
    default: return AamaUse::Internal;
  }
}

int16_t AamaLayerOfName(std::string_view n) {
  if (n == "1") return 1;
  if (!n.empty() && n.size() <= 2 && std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    const int v = std::stoi(std::string(n));
    if ((v >= 2 && v <= 14) || v == 84 || v == 85 || v == 87) return static_cast<int16_t>(v);
    if (v == 0) return 0;
  }
  if (n == "CHART") return 0;
  if (n == "OUTLINE") return 1;
  if (n == "NOTCH") return 4;
  if (n.size() == 7 && n.starts_with("LAYER_") && n[6] >= '1' && n[6] <= '5') return static_cast<int16_t>(n[6] - '0');
  return -1;
}

std::string DxfBlockPastTheStore(const std::string& windowsPath) {
  StoreTally tally;
  return DxfPastTheStore(windowsPath, tally);
}

std::string DxfPastTheStore(const std::string& windowsPath, StoreTally& tally) {
  BlockCounter count{tally};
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
    if (count.why.empty()) count.EndEntity();
  } catch (const vb::Error&) {
    return {};
  }
  return count.why;
}

}  // namespace tamsu::files::exchange
