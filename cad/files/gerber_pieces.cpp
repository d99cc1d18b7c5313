// cad/files: the Gerber piece import (gerber_pieces.h): the reading of the
// piece blocks into the size table and the piece lists, the sew joining,
// the journal lines of each piece, and the run as the user starts it.
#include "cad/files/gerber_pieces.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/command/command.h"
#include "cad/files/drawing_hold.h"
#include "cad/files/files_internal.h"
#include "cad/files/files_state.h"
#include "cad/files/graph_file_format.h"
#include "cad/files/graph_files.h"
#include "cad/geomutil/mouse_pick.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_util.h"
#include "cad/grading/size_grid.h"
#include "cad/grading/size_switch.h"
#include "cad/grading/size_table.h"
#include "cad/program.h"
#include "cad/store/layers.h"
#include "cad/store/store_state.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/popups.h"
#include "cad/words/words.h"
#include "common/vb_error.h"
#include "common/vb_file_handle.h"
#include "common/vb_string.h"
#include "common/vb_text_file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"

namespace tamsu::files {

namespace {

namespace ui = platform::ui;

constexpr int16_t kMsgUnreadable = 326;     // the file and position as extra
constexpr int16_t kMsgStepsDropped = 327;   // steps of sizes beyond the used ones
constexpr int16_t kMsgNotWritten = 279;     // the work graph file and the reason as extra
constexpr int16_t kWordNamePrompt = 540, kWordNameTitle = 541;  // File
constexpr int16_t kFileWordGroup = 4, kFileWordDone = 2;

constexpr int16_t kMaxListPoints = 10240;  // ChainBuffer, AuxPointBuffer, LinePointBuffer
constexpr int16_t kMaxItems = 5120;        // DigiItemList
constexpr int16_t kMaxRenamedRules = 500;  // the rename table of one piece
constexpr int16_t kMaxReorderedSew = 5120;
constexpr int16_t kMaxDirectory = 512;     // entry positions are 16-bit
constexpr int16_t kMaxRenumberedPieces = 999;  // piece & 3 digits stays below the orientation's 1,000,000
constexpr int16_t kPieceFileKind = 20;
constexpr int32_t kOrientationUnit = 1000000;
constexpr int32_t kNoRuleNumber = 65537;   // the rule number 0 of a file
constexpr int16_t kLabelCount = 5;
constexpr int16_t kJournalLayer = 7;       // when the current layer keeps no journal

// A fault of the file being read: where and what.
struct ReadFault {
  int64_t position;
  std::string what;
};

// ---- Bytes at positions -----------------------------------------------------

// The bytes of one file, read at positions from 1; a read past either end
// is a fault at the position asked.
class Bytes {
 public:
  Bytes(const std::string& b, bool doubleByte) : b_(b), doubleByte_(doubleByte) {}
  int64_t Size() const { return static_cast<int64_t>(b_.size()); }
  void Need(int64_t pos, int64_t n, const char* what) const {
    if (pos < 1 || n < 0 || pos - 1 > Size() - n) throw ReadFault{pos, std::string("the file ends before ") + what};
  }
  int Byte(int64_t pos, const char* what) const {
    Need(pos, 1, what);
    return static_cast<unsigned char>(b_[static_cast<size_t>(pos - 1)]);
  }
  int16_t Int16(int64_t pos, const char* what) const {
    Need(pos, 2, what);
    return static_cast<int16_t>(Raw(pos) | (Raw(pos + 1) << 8));
  }
  int32_t Uint16(int64_t pos, const char* what) const {
    Need(pos, 2, what);
    return static_cast<int32_t>(Raw(pos) | (Raw(pos + 1) << 8));
  }
  int32_t Int32(int64_t pos, const char* what) const {
    Need(pos, 4, what);
    const uint32_t v = Raw(pos) | (Raw(pos + 1) << 8) | (Raw(pos + 2) << 16) | (Raw(pos + 3) << 24);
    return static_cast<int32_t>(v);
  }
  // A text of n bytes: zero bytes add nothing, a byte of 128 or more leads
  // a double-byte character with the byte after it (both inside the field).
  std::string Text(int64_t pos, int64_t n, const char* what) const {
    Need(pos, n, what);
    std::string t;
    for (int64_t i = 0; i < n; ++i) {
      const char c = b_[static_cast<size_t>(pos - 1 + i)];
      if (c == 0) continue;
      t += c;
      if (static_cast<unsigned char>(c) >= 128 && i + 1 < n) {
        const char trail = b_[static_cast<size_t>(pos + i)];
        ++i;
        if (trail != 0) t += trail;
      }
    }
    return CleanText(t);
  }

 private:
  uint32_t Raw(int64_t pos) const { return static_cast<unsigned char>(b_[static_cast<size_t>(pos - 1)]); }
  // A text goes into quoted journal fields: no control character, no quote.
  std::string CleanText(std::string t) const {
    std::string out;
    for (size_t i = 0; i < t.size();) {
      const size_t n = geomutil::CharacterBytes(t, i, doubleByte_);
      const unsigned char c = static_cast<unsigned char>(t[i]);
      if (n > 1 || (c >= 32 && c != 127)) out.append(t, i, n);
      i += n;
    }
    return geomutil::ReplaceQuotes(out);
  }
  const std::string& b_;
  bool doubleByte_;
};

// ---- The lists of one piece -----------------------------------------------

struct ListPoint {
  float x = 0, y = 0;
  int16_t kind = 0;   // units digit the role: 0 a line's first point, 1 curve, 2 corner; +10 marked
  int32_t grade = 0;  // orientation * 1,000,000 + rule number; 0 no rule
};

struct RefPair {  // GrainLinePair, FoldLinePair
  int16_t count = 0;
  ListPoint at[2];
};

struct Piece {
  std::string category, annotation;
  std::vector<ListPoint> outline, sew, marks;
  std::vector<ListPoint> items;  // kind 9 "D", 8 "T"
  RefPair grain, fold;
};

// A point record as read, before its kind is given.
struct PointRead {
  ListPoint pt;
  bool marked = false;
};

int16_t Units(int16_t kind) { return static_cast<int16_t>(kind % 10); }

// Within 0.01 in X and in Y: the differences' hundredths truncated are 0.
bool Near(const ListPoint& a, const ListPoint& b) {
  return geomutil::FixHundredths(a.x - b.x) == 0 && geomutil::FixHundredths(a.y - b.y) == 0;
}
bool Equal(const ListPoint& a, const ListPoint& b) { return a.x == b.x && a.y == b.y; }

// ---- The reading of piece blocks ------------------------------------------

class Reader {
 public:
  Reader(const GerberOptions& o, GerberRun& run) : o_(o), run_(run) {
    run_.commands = o.firstCommand;
    run_.patterns = o.firstPattern;
  }

  void Collection(const std::string& bytes) {
    const Bytes f(bytes, o_.doubleByte);
    version_ = f.Text(1, 16, "the version text");
    const int32_t first = f.Int32(17, "the directory");
    if (first < 16) throw ReadFault{17, "the directory's offset is below 16"};
    const int64_t entries = (static_cast<int64_t>(first) - 16) / 64;
    if (entries > kMaxDirectory) throw ReadFault{17, "the directory holds more than 512 entries"};
    f.Need(17, entries * 64, "the end of the directory");
    bool any = false;
    for (int64_t i = 1; i <= entries; ++i) {
      const int64_t at = 17 + 64 * (i - 1);
      const int32_t offset = f.Int32(at, "a directory entry");
      const int32_t present = f.Int32(at + 4, "a directory entry");
      if (offset == 0 || present == 0) continue;
      pieceName_ = f.Text(at + 8, 20, "a piece name");
      if (offset < 0) throw ReadFault{at, "a piece block's offset is negative"};
      any = true;
      Block(f, static_cast<int64_t>(offset) + 1);
    }
    if (!any) throw ReadFault{17, "the directory names no piece"};
  }

  // False for bytes that are no piece file (too short for its kind, or of
  // another kind).
  bool PieceFile(const std::string& bytes) {
    const Bytes f(bytes, o_.doubleByte);
    if (f.Size() < 44 || f.Int16(43, "the file kind") != kPieceFileKind) return false;
    version_ = f.Text(1, 16, "the version text");
    pieceName_ = f.Text(22, 20, "the piece name");
    Block(f, 55);
    return true;
  }

 private:
  // ---- The block --------------------------------------------------------
  void Block(const Bytes& f, int64_t s) {
    if (run_.pieces >= INT16_MAX) throw ReadFault{s, "a run reads at most 32,767 pieces"};
    ++run_.pieces;
    if (o_.renumberGrades != 0 && run_.pieces > kMaxRenumberedPieces)
      throw ReadFault{s, "renumbered grades take at most 999 pieces in a run"};
    renames_.clear();
    ruleCounter_ = 0;
    grading::SizeTable& t = run_.sizes;
    Piece piece;
    piece.category = f.Text(s, 20, "the category");
    piece.annotation = f.Text(s + 20, 20, "the annotation");
    const int64_t p = s + 40;
    const int fold = f.Byte(p, "the fold flag");
    const int16_t n = f.Int16(p + 2, "the size count");
    if (n < 1 || n > grading::kMaxSizes) throw ReadFault{p + 2, "the size count is not 1 to 225"};
    const bool numericNames = f.Byte(p + 17, "the size names' flag") != 0;
    const std::string baseName = SizeName(f, p + 6, numericNames);
    const int baseIndex = f.Byte(p + 14, "the base size");
    (void)f.Byte(p + 16, "the block head");
    (void)f.Byte(p + 18, "the block head");
    ruleTable_ = Bare(f.Text(p + 19, 20, "the rule table name"));
    const int16_t rules = f.Int16(p + 40, "the rule count");
    const int16_t outline = f.Int16(p + 44, "the outline's point count");
    const int16_t lines = f.Int16(p + 48, "the line count");
    if (rules < 0) throw ReadFault{p + 40, "the rule count is negative"};
    if (outline < 0 || outline > kMaxListPoints) throw ReadFault{p + 44, "the outline's point count is not 0 to 10,240"};
    if (lines < 0) throw ReadFault{p + 48, "the line count is negative"};
    if (o_.renumberGrades != 0 && rules > kMaxRenamedRules)
      throw ReadFault{p + 40, "renumbered grades take at most 500 rules in a piece"};

    // Sizes: the table keeps no names or values past its count.
    const int16_t oldCount = t.SizeCount;
    t.SizeCount = n;
    if (n < oldCount)
      for (int16_t c = 1; c <= t.CodeCount; ++c)
        for (int16_t z = static_cast<int16_t>(n + 1); z <= oldCount; ++z) t.Value(c, z) = 0;
    t.SizeNames.resize(static_cast<size_t>(n));
    t.CurrentSize = static_cast<int16_t>(baseIndex + 1);
    StarCode(p);
    int64_t at = p + 58;
    int16_t firstMark = 0, secondMark = 0, lastMark = 0, beforeLast = 0;
    for (int16_t i = 1; i <= n; ++i, at += 10) {
      t.SizeNames[static_cast<size_t>(i - 1)] = SizeName(f, at, numericNames);
      if (f.Byte(at + 8, "a size's mark") == 0) continue;
      t.Value(1, i) = 1;
      if (firstMark == 0)
        firstMark = i;
      else if (secondMark == 0)
        secondMark = i;
      beforeLast = lastMark;
      lastMark = i;
    }
    ExtendMarks(firstMark, secondMark, lastMark, beforeLast, n);
    UsedSizes(baseName, p + 14);

    for (int16_t r = 1; r <= rules; ++r) at = Rule(f, at, n);
    for (int16_t j = 1; j <= outline; ++j) {
      PointRead pr = Point(f, at);
      pr.pt.kind = KindOf(pr);
      if (j == 1) pr.pt.kind = 0;
      if (pr.marked) pr.pt.kind += 10;
      piece.outline.push_back(pr.pt);
    }
    if (piece.outline.size() > 1 && Equal(piece.outline.front(), piece.outline.back())) {
      piece.outline.back().grade = piece.outline.front().grade;
      piece.outline.back().kind = 2;
    }
    sewRuns_ = 0;
    splice_ = 0;
    for (int16_t l = 1; l <= lines; ++l) at = Line(f, at, fold != 0, piece);
    std::vector<ListPoint>& sew = piece.sew;
    if (sewRuns_ > 1 && sew.size() > 1) ReorderSew(sew, at);
    if (sew.size() > 1 && Equal(sew.front(), sew.back()) && sew.back().grade == 0) {
      sew.back().grade = sew.front().grade;
      sew.back().kind = 2;
    }
    splice_ = 0;
    Write(piece);
  }

  std::string SizeName(const Bytes& f, int64_t at, bool numeric) const {
    return numeric ? vb::CStr(f.Int16(at, "a size name")) : f.Text(at, 8, "a size name");
  }

  // Code 1 is the "*" code: inserted before the others unless its name
  // holds "*"; it is 0 in every size of the piece and marks the used ones.
  void StarCode(int64_t at) {
    grading::SizeTable& t = run_.sizes;
    if (t.CodeCount < 1 || CodeName(1).find('*') == std::string::npos) {
      if (t.CodeCount >= grading::kMaxCodes) throw ReadFault{at, "the size table would pass 15,000 codes"};
      t.CodeNames.resize(std::max(t.CodeNames.size(), static_cast<size_t>(t.CodeCount)));
      t.CodeNames.insert(t.CodeNames.begin(), "*");
      t.values.insert(t.values.begin(), static_cast<size_t>(grading::kMaxSizes), 0.0f);
      ++t.CodeCount;
    }
    for (int16_t s = 1; s <= t.SizeCount; ++s) t.Value(1, s) = 0;
    t.UseCodeOption = 1;
  }

  const std::string& CodeName(int16_t c) const {
    static const std::string kNone;
    const std::vector<std::string>& names = run_.sizes.CodeNames;
    return c >= 1 && static_cast<size_t>(c) <= names.size() ? names[static_cast<size_t>(c - 1)] : kNone;
  }

  // One more used size at each end of the marked ones.
  void ExtendMarks(int16_t f, int16_t g, int16_t l, int16_t before, int16_t n) {
    grading::SizeTable& t = run_.sizes;
    if (f == 0) {
      t.Value(1, n) = 1;
      return;
    }
    if (f > 1) {
      if (g > f)
        t.Value(1, static_cast<int16_t>(std::max(1, 2 * f - g))) = 1;
      else if (g == 0)
        t.Value(1, 1) = 1;
    }
    if (l < n) {
      if (before != 0 && 2 * l - before < n)
        t.Value(1, static_cast<int16_t>(2 * l - before)) = 1;
      else
        t.Value(1, n) = 1;
    }
  }

  void UsedSizes(const std::string& baseName, int64_t at) {
    grading::SizeTable& t = run_.sizes;
    t.UsedSizeCount = 0;
    t.UsedSizeList.fill(0);
    t.UsedSizePosition.fill(0);
    t.CurrentSizePosition = 0;
    for (int16_t s = 1; s <= t.SizeCount; ++s) {
      if (t.Value(1, s) == 0) continue;
      ++t.UsedSizeCount;
      t.UsedSizeList[static_cast<size_t>(t.UsedSizeCount - 1)] = s;
      t.UsedSizePosition[static_cast<size_t>(s - 1)] = t.UsedSizeCount;
      if (t.SizeNames[static_cast<size_t>(s - 1)] == baseName) {
        t.CurrentSize = s;
        t.CurrentSizePosition = t.UsedSizeCount;
      }
    }
    if (t.CurrentSizePosition == 0) t.CurrentSizePosition = t.UsedSizeCount;
    if (t.CurrentSize < 1 || t.CurrentSize > t.SizeCount)
      throw ReadFault{at, "the base size is not a size of the piece"};
    t.BaseSize = t.CurrentSize;
  }

  // One rule record: its X and Y codes take the steps of the used sizes.
  int64_t Rule(const Bytes& f, int64_t at, int16_t n) {
    int32_t number = f.Uint16(at, "a rule number");
    if (number == 0) number = kNoRuleNumber;
    f.Need(at, 26, "a rule");
    at += 26;
    std::vector<float> dx(static_cast<size_t>(n), 0.0f), dy(static_cast<size_t>(n), 0.0f);
    for (int16_t s = 2; s <= n; ++s, at += 8) {
      dx[static_cast<size_t>(s - 1)] = static_cast<float>(f.Int32(at, "a rule's steps")) * o_.scale;
      dy[static_cast<size_t>(s - 1)] = static_cast<float>(f.Int32(at + 4, "a rule's steps")) * o_.scale;
    }
    std::string name = vb::CStr(number);
    if (o_.renumberGrades != 0) {
      ++ruleCounter_;
      std::string count = vb::CStr(ruleCounter_);
      if (count.size() < 3) count.insert(0, 3 - count.size(), '0');
      const std::string old = name;
      name = vb::CStr(run_.pieces) + count;
      renames_.push_back({old, name});
    }
    const int16_t xCode = Code("#" + name + "X", at), yCode = Code("#" + name + "Y", at);
    grading::SizeTable& t = run_.sizes;
    for (int16_t s = 1; s <= n; ++s) {
      const size_t k = static_cast<size_t>(s - 1);
      if (s > t.UsedSizeCount) {
        if (dx[k] != 0 || dy[k] != 0) run_.stepsDropped = true;
        continue;
      }
      t.Value(xCode, t.UsedSizeList[k]) = dx[k];
      t.Value(yCode, t.UsedSizeList[k]) = dy[k];
    }
    return at;
  }

  // The last code of that name, or a new one at the end.
  int16_t Code(const std::string& name, int64_t at) {
    grading::SizeTable& t = run_.sizes;
    for (int16_t c = t.CodeCount; c >= 1; --c)
      if (CodeName(c) == name) return c;
    if (t.CodeCount >= grading::kMaxCodes) throw ReadFault{at, "the size table would pass 15,000 codes"};
    ++t.CodeCount;
    if (t.CodeNames.size() < static_cast<size_t>(t.CodeCount)) t.CodeNames.resize(static_cast<size_t>(t.CodeCount));
    t.CodeNames[static_cast<size_t>(t.CodeCount - 1)] = name;
    return t.CodeCount;
  }

  // A point record at `at`; `at` moves past it.
  PointRead Point(const Bytes& f, int64_t& at) {
    PointRead r;
    r.pt.x = static_cast<float>(f.Int32(at + 2, "a point")) * o_.scale;
    r.pt.y = static_cast<float>(f.Int32(at + 6, "a point")) * o_.scale;
    const int noRule = f.Byte(at + 10, "a point");
    int mark = f.Byte(at + 11, "a point");
    const int attribute = f.Byte(at + 12, "a point");
    (void)f.Byte(at + 13, "a point");
    at += 14;
    if (mark >= 8) {
      mark -= 8;
      f.Need(at, 8, "a point's extra bytes");
      at += 8;
    }
    r.marked = mark != 0;
    if (noRule == 0) {
      int32_t number = f.Uint16(at, "a point's rule");
      if (number == 0) number = kNoRuleNumber;
      int flag = f.Byte(at + 2, "a point's rule");
      if (flag > 3) flag = 1;
      f.Need(at, 6, "a point's rule");
      at += 6;
      if (o_.renumberGrades != 0) {
        const std::string text = vb::CStr(number);
        for (const auto& [old, renamed] : renames_)
          if (old == text) {
            number = static_cast<int32_t>(std::strtol(renamed.c_str(), nullptr, 10));
            break;
          }
      }
      r.pt.grade = flag * kOrientationUnit + number;
    }
    type_ = -1;
    if (attribute != 0) {
      type_ = f.Byte(at + attribute - 1, "a point's attributes");
      at += attribute;
    }
    return r;
  }

  // The kind by the point type of the point just read, before its role.
  int16_t KindOf(const PointRead& r) const {
    int16_t kind = 0;
    if (type_ == 10)
      kind = 1;
    else if (type_ == 2 || type_ == 9)
      kind = 2;
    else
      kind = o_.unsetAsCurve != 0 ? 1 : 2;
    if (o_.gradeAsEnd != 0 && r.pt.grade != 0) kind = 2;
    return kind;
  }

  void Add(std::vector<ListPoint>& list, const ListPoint& pt, int64_t at, int16_t capacity, const char* what) {
    if (list.size() >= static_cast<size_t>(capacity)) throw ReadFault{at, what};
    list.push_back(pt);
  }

  // One line record at `at`; returns the position after it.
  int64_t Line(const Bytes& f, int64_t at, bool fold, Piece& piece) {
    (void)f.Int16(at, "a line head");
    char letter = static_cast<char>(f.Byte(at + 2, "a line head"));
    const int16_t n = f.Int16(at + 4, "a line head");
    const int16_t trailer = f.Int16(at + 6, "a line head");
    f.Need(at, 10, "a line head");
    if (n < 0) throw ReadFault{at + 4, "a line's point count is negative"};
    if (n == 1 && letter != 'T') letter = 'D';
    at += 10;
    int64_t sewStart = static_cast<int64_t>(piece.sew.size());
    const int64_t markStart = static_cast<int64_t>(piece.marks.size());
    for (int16_t j = 1; j <= n; ++j) {
      const int64_t here = at;
      PointRead r = Point(f, at);
      switch (letter) {
        case 'D':
        case 'T':
          r.pt.kind = letter == 'D' ? 9 : 8;
          Add(piece.items, r.pt, here, kMaxItems, "a piece holds more than 5,120 hole marks");
          break;
        case 'G':
        case 'M': {
          if (letter == 'M' && !fold) break;
          RefPair& pair = letter == 'G' ? piece.grain : piece.fold;
          const int16_t entry = static_cast<int16_t>(pair.count % 2 + 1);
          pair.at[entry - 1] = r.pt;
          pair.count = entry;
          break;
        }
        case 'S':
          Sew(piece.sew, r, sewStart, n, here);
          break;
        default: {
          std::vector<ListPoint>& m = piece.marks;
          r.pt.kind = KindOf(r);
          Add(m, r.pt, here, kMaxListPoints, "the mark lines hold more than 10,240 points");
          const int64_t count = static_cast<int64_t>(m.size());
          if (count == markStart + 1) m.back().kind = 0;
          if (count == markStart + n) {
            m.back().kind = 2;
            ListPoint& first = m[static_cast<size_t>(markStart)];
            if (first.grade == 0) {
              first.grade = m.back().grade;
              for (size_t k = static_cast<size_t>(markStart) + 1; first.grade == 0 && k < m.size(); ++k)
                first.grade = m[k].grade;
            }
            if (m.back().grade == 0) m.back().grade = first.grade;
          }
          if (r.marked) m.back().kind += 10;
          break;
        }
      }
    }
    if (trailer != 0) {
      f.Need(at, 26, "a line's trailer");
      at += 26;
    }
    return at;
  }

  // One point of a sew line: continues the last run, meets it at a
  // junction, is spliced in, or is appended.
  void Sew(std::vector<ListPoint>& sew, const PointRead& r, int64_t& start, int16_t n, int64_t at) {
    ListPoint pt = r.pt;
    const auto takenBy = [&](ListPoint& last) {
      if (pt.grade != 0) last.grade = pt.grade;
      if (static_cast<int64_t>(sew.size()) == start) last.kind = 2;
      if (last.kind < 10 && r.marked) last.kind += 10;
      --start;
    };
    if (o_.sewLineAsPiece != 0 && !sew.empty()) {
      if (Near(pt, sew.back())) {
        splice_ = 0;
        takenBy(sew.back());
        return;
      }
      if (sewRuns_ >= 2 && static_cast<int64_t>(sew.size()) == start) {
        splice_ = 0;
        bool joined = false;
        for (size_t k = 2; k + 1 <= sew.size(); ++k)
          if (Near(sew[k - 1], pt) && Units(sew[k - 1].kind) != 0) {
            splice_ = static_cast<int64_t>(k);
            takenBy(sew.back());
            joined = true;
          }
        if (joined) return;
      }
    }
    pt.kind = KindOf(r);
    if (splice_ != 0 && static_cast<size_t>(splice_) < sew.size()) {
      ListPoint& next = sew[static_cast<size_t>(splice_)];
      if (!Near(pt, next)) {
        if (sew.size() >= static_cast<size_t>(kMaxListPoints)) throw ReadFault{at, "the sew line holds more than 10,240 points"};
        if (r.marked) pt.kind += 10;
        sew.insert(sew.begin() + splice_, pt);
        ++splice_;
      } else {
        if (Units(next.kind) == 0) --sewRuns_;
        next.grade = pt.grade;
        next.kind = static_cast<int16_t>(r.marked ? 12 : 2);
      }
      return;
    }
    Add(sew, pt, at, kMaxListPoints, "the sew line holds more than 10,240 points");
    const int64_t count = static_cast<int64_t>(sew.size());
    if (count == start + 1) {
      sew.back().kind = 0;
      ++sewRuns_;
    }
    if (count == start + n) sew.back().kind = 2;
    if (r.marked) sew.back().kind += 10;
  }

  // The run that closes on the first sew point comes first: points s .. j,
  // then 2 .. s - 1, then j + 1 .. count; point 1, which j repeats, goes.
  void ReorderSew(std::vector<ListPoint>& sew, int64_t at) {
    size_t s = 0, j = 0;
    for (size_t k = 2; k <= sew.size(); ++k) {
      if (Units(sew[k - 1].kind) == 0) s = k;
      if (Near(sew[k - 1], sew[0])) {
        j = k;
        break;
      }
    }
    if (s == 0 || j == 0) return;
    std::vector<ListPoint> joined(sew.begin() + static_cast<std::ptrdiff_t>(s - 1), sew.begin() + static_cast<std::ptrdiff_t>(j));
    joined.insert(joined.end(), sew.begin() + 1, sew.begin() + static_cast<std::ptrdiff_t>(s - 1));
    joined.insert(joined.end(), sew.begin() + static_cast<std::ptrdiff_t>(j), sew.end());
    if (joined.size() > static_cast<size_t>(kMaxReorderedSew))
      throw ReadFault{at, "the joined sew line holds more than 5,120 points"};
    sew = std::move(joined);
  }

  // ---- The journal lines of one piece -----------------------------------

  // The open case of an area: closed along a complete fold line when both
  // ends lie on it (and `long_enough`), else no area.
  static float Area(const std::vector<ListPoint>& pts, size_t from, size_t to, const RefPair& fold, bool longEnough) {
    float a = 0;
    for (size_t j = from + 1; j <= to; ++j) a += (pts[j].x - pts[j - 1].x) * (pts[j].y + pts[j - 1].y);
    const ListPoint& first = pts[from];
    const ListPoint& last = pts[to];
    if (std::fabs(first.x - last.x) >= 0.01f || std::fabs(first.y - last.y) >= 0.01f) {
      bool closes = false;
      if (fold.count == 2 && longEnough) {
        float la = 0, lb = 0, lc = 0;
        geomutil::LineThroughTwoPoints(fold.at[0].x, fold.at[0].y, fold.at[1].x, fold.at[1].y, la, lb, lc);
        const auto on = [&](const ListPoint& q) { return std::fabs(la * q.x + lb * q.y - lc) < 0.01f; };
        closes = on(first) && on(last);
      }
      a = closes ? a + (first.x - last.x) * (first.y + last.y) : 0.0f;
    }
    return std::fabs(a);
  }

  // Which of the sew runs is the piece: 1 a run larger than the outline, 2
  // the largest smaller one; the sew points outside it get 6 more.
  int16_t SwapOption(Piece& piece) const {
    std::vector<ListPoint>& sew = piece.sew;
    if (o_.sewLineAsPiece == 0 || sew.size() <= 2 || piece.outline.empty()) return 0;
    const float outline = Area(piece.outline, 0, piece.outline.size() - 1, piece.fold, true);
    int16_t w = 0;
    float best = 0;
    size_t chosenFrom = 0, chosenTo = 0;
    // A run ends before the next point of units digit 0 (the first run
    // holds two points at least) or at the end.
    for (size_t k = 0; k < sew.size();) {
      size_t next = std::max<size_t>(k + 1, 2);
      while (next < sew.size() && Units(sew[next].kind) != 0) ++next;
      const size_t to = next - 1;
      const bool longEnough = 2 * (to - k + 1) > piece.outline.size();
      const float b = Area(sew, k, to, piece.fold, longEnough);
      if (b > 0 && outline > 0) {
        if (outline > b && b > best) {
          w = 2, best = b, chosenFrom = k, chosenTo = to;
        } else if (b > outline) {
          w = 1, best = b, chosenFrom = k, chosenTo = to;
        }
      }
      k = to + 1;
    }
    if (w != 0)
      for (size_t k = 0; k < sew.size(); ++k)
        if (k < chosenFrom || k > chosenTo) sew[k].kind += 6;
    return w;
  }

  static std::string Pair(const RefPair& pair) {
    if (pair.count != 2) return vb::WriteRecord(int16_t{0}, int16_t{0}, int16_t{0}, int16_t{0}, int16_t{0}, int16_t{0});
    return vb::WriteRecord(pair.at[0].x, pair.at[0].y, pair.at[0].grade, pair.at[1].x, pair.at[1].y, pair.at[1].grade);
  }

  void Write(Piece& piece) {
    std::vector<std::string>& out = run_.lines;
    const grading::SizeTable& t = run_.sizes;
    if (run_.commands >= INT16_MAX || run_.patterns >= INT16_MAX) throw ReadFault{0, "the layer cannot count more pieces"};
    ++run_.commands;
    ++run_.patterns;
    const std::string& size = t.SizeNames[static_cast<size_t>(t.CurrentSize - 1)];
    const int16_t w = SwapOption(piece);
    const size_t points = piece.outline.size() + piece.sew.size() + piece.marks.size();
    out.push_back(vb::WriteRecord(int16_t{0}, "Dgt_BeginDigi", int16_t{0}, int16_t{0}, run_.commands));
    out.push_back(vb::WriteRecord("Gerber:" + size, static_cast<int16_t>(points),
                                  static_cast<int16_t>(piece.items.size()), kLabelCount, run_.patterns));
    out.push_back(vb::WriteRecord(int16_t{1}, int16_t{1}, int16_t{0}, w, int16_t{0}));
    out.push_back(Pair(piece.grain));
    out.push_back(Pair(piece.fold));
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (size_t k = 0; k < piece.outline.size(); ++k) {
      const ListPoint& q = piece.outline[k];
      if (k == 0 || q.x < minX) minX = q.x;
      if (k == 0 || q.x > maxX) maxX = q.x;
      if (k == 0 || q.y < minY) minY = q.y;
      if (k == 0 || q.y > maxY) maxY = q.y;
    }
    const auto list = [&out](const std::vector<ListPoint>& pts, int16_t number) {
      for (const ListPoint& q : pts) out.push_back(vb::WriteRecord(q.x, q.y, q.kind, number, q.grade));
    };
    list(piece.outline, 2);
    list(piece.sew, 1);
    list(piece.marks, 5);
    for (const ListPoint& q : piece.items)
      out.push_back(vb::WriteRecord(q.x, q.y, q.kind, int16_t{0}, int16_t{0}, q.grade));
    const float cx = (minX + maxX) / 2, cy = (minY + maxY) / 2, h = o_.labelHeight;
    const auto label = [&](const std::string& text, float y) {
      out.push_back(vb::WriteRecord(h, int16_t{0}, cx, y, text));
    };
    label("Gerber Version: " + version_, cy + h);
    label("Piece Name: " + pieceName_, cy);
    label("Category: " + piece.category, cy - h);
    label("Annotation: " + piece.annotation, cy - 2 * h);
    label("Rule Table: " + ruleTable_, cy - 3 * h);
    out.push_back(vb::WriteRecord("CE", int16_t{0}, int16_t{0}, int16_t{0}, int16_t{0}));
    run_.pieceName = pieceName_;
    run_.versionText = version_;
    run_.ruleTable = ruleTable_;
  }

  std::string Bare(const std::string& name) const { return BareGerberName(name, o_.doubleByte); }

  const GerberOptions& o_;
  GerberRun& run_;
  std::string version_, pieceName_, ruleTable_;
  std::vector<std::pair<std::string, std::string>> renames_;  // old rule number, new name
  int16_t ruleCounter_ = 0;
  int type_ = -1;          // the point type of the point just read; -1 none
  int16_t sewRuns_ = 0;    // runs begun in the sew line
  int64_t splice_ = 0;     // the sew point a spliced line is inserted after; 0 none
};

// ---- The run as the user starts it ------------------------------------------

std::string Describe(const GerberFailure& f) {
  std::string t = f.file;
  if (f.position > 0) t += " (" + vb::CStr(static_cast<int32_t>(std::min<int64_t>(f.position, INT32_MAX))) + ")";
  if (!f.what.empty()) t += ": " + f.what;
  return t;
}

// The bytes of a file; false with the reason when it cannot be read.
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& why) {
  try {
    vb::FileHandle h(platform::HostPath(path), vb::FileHandle::Open::Read);
    bytes = h.ReadAll();
    return true;
  } catch (const vb::Error& e) {
    why = e.what();
    return false;
  }
}

// What a run takes: its files and its names.
struct Plan {
  std::vector<GerberSource> sources;
  std::string drawingName;  // GraphFileName after the run
  std::string workFile;     // the graph file the open reads, in the Temp folder
  bool cancelled = false;   // the name box was left empty
};

// The piece files of folder F whose names pass `take`, read whole.
bool FolderFiles(const std::string& folder, const auto& take, Plan& plan, GerberFailure& failure) {
  std::vector<std::string> names;
  std::string why;
  if (!platform::ListFiles(platform::HostPath(folder.empty() ? "." : folder), &names, &why)) {
    failure = {folder, 0, why};
    return false;
  }
  for (const std::string& name : names) {
    if (vb::UCase(name).find(".TMP") == std::string::npos) continue;
    GerberSource s{folder + name, {}};
    if (!ReadFileBytes(s.path, s.bytes, why)) {
      failure = {s.path, 0, why};
      return false;
    }
    if (take(name, s.bytes)) plan.sources.push_back(std::move(s));
  }
  return true;
}

bool PlanRun(Program& p, int16_t mode, const std::string& chosen, Plan& plan, GerberFailure& failure) {
  const bool dbcs = geomutil::DoubleByteTexts(p);
  const std::string folder = geomutil::FolderOfPath(chosen, dbcs);
  const std::string temp(store::kTempFolder);
  if (mode == 1) {
    GerberSource s{chosen, {}};
    std::string why;
    if (!ReadFileBytes(chosen, s.bytes, why)) return failure = {chosen, 0, why}, false;
    plan.sources.push_back(std::move(s));
    plan.drawingName = folder + "Pce.Gph";
    plan.workFile = temp + "Pce.Gph";
    return true;
  }
  plan.workFile = temp + "Tmp.Gph";
  const int16_t choice = p.files.GerberPieceChoice;
  // The file name up to its last ".", in capitals; a "~" at its end names
  // the prefix of a family of piece files.
  std::string stem = vb::UCase(geomutil::FileNameOfPath(chosen, dbcs));
  if (const size_t dot = stem.rfind('.'); dot != std::string::npos) stem.erase(dot);
  const size_t tilde = stem.find('~');
  if (choice == 0 && tilde != std::string::npos && tilde + 1 == stem.size()) {
    const std::string prefix = stem.substr(0, tilde);
    plan.drawingName = folder + BareGerberName(prefix, dbcs) + ".Gph";
    return FolderFiles(folder, [&](const std::string& name, const std::string&) {
      return vb::UCase(name).starts_with(prefix);
    }, plan, failure);
  }
  // The chosen file itself must be a piece file.
  std::string bytes, why, pieceName;
  if (!ReadFileBytes(chosen, bytes, why)) return failure = {chosen, 0, why}, false;
  if (!GerberPieceFileName(bytes, dbcs, pieceName)) return failure = {chosen, 43, "this is no Gerber piece file"}, false;
  const auto named = [&](const std::string& name) { return folder + BareGerberName(name, dbcs) + ".Gph"; };
  const auto pieceFiles = [&](const std::string& part) {
    return [&, part](const std::string&, const std::string& b) {
      std::string n;
      return GerberPieceFileName(b, dbcs, n) && n.find(part) != std::string::npos;
    };
  };
  if (choice == 1) {
    if (pieceName.empty()) return failure = {chosen, 22, "the piece file names no piece"}, false;
    plan.drawingName = named(pieceName);
    return FolderFiles(folder, pieceFiles(""), plan, failure);
  }
  if (choice == 2) {
    float x = -1, y = -1;
    if (const ui::Form* main = ui::FindForm(p.os->windows, "Tamsu")) {
      x = main->left + p.shell.metrics.DrawAreaLeftOffset;
      y = main->top + p.shell.metrics.DrawAreaTopOffset;
    }
    const std::string answer =
        p.os->dialogs.InputBox(words::ReadOneCaption(p, words::kDomainFile, kWordNamePrompt),
                               words::ReadOneCaption(p, words::kDomainFile, kWordNameTitle), pieceName, x, y);
    if (answer.empty()) return plan.cancelled = true, true;
    plan.drawingName = named(answer);
    return FolderFiles(folder, pieceFiles(answer), plan, failure);
  }
  plan.drawingName = named(pieceName);
  plan.sources.push_back({chosen, std::move(bytes)});
  return true;
}

// The work graph file: header, drawing line, layer, opening state records,
// the size list, the pieces and the end records.
std::vector<std::string> WorkFileLines(Program& p, int16_t layer, const std::vector<std::string>& pieces) {
  std::vector<std::string> lines;
  lines.push_back(vb::WriteRecord(kImportGraphVersion, p.settings.SetupFilePath, p.sizeTable.SizeFilePath, ""));
  // The drawing is reset before the open: its style name is empty then,
  // and the free-list head is written 0 as in every graph file.
  lines.push_back(vb::WriteRecord(int16_t{0}, int32_t{0}, int16_t{0}, "", p.files.ExchangeBaseName, ""));
  lines.push_back(vb::WriteRecord(int16_t{1}, int16_t{0}, int16_t{0}, layer, int16_t{0}, int16_t{0}));
  for (std::string& l : store::LayerMacroHeaderLines(p)) lines.push_back(std::move(l));
  std::string sizes = "Gerber SIZE:,";
  const grading::SizeTable& t = p.sizeTable;
  for (int16_t s = 1; s <= t.SizeCount; ++s) sizes += grading::SizeName(p, s) + ",";
  lines.push_back(vb::WriteRecord(int16_t{-900}, sizes));
  lines.insert(lines.end(), pieces.begin(), pieces.end());
  lines.push_back(vb::WriteRecord(int16_t{0}, "UsPcs=0" + p.command.SessionDateStamp, int16_t{0}, int16_t{0},
                                  int16_t{0}));
  lines.push_back(vb::WriteRecord("0-0"));
  return lines;
}

// The whole file or, failing, the old one: a full disk leaves no half file.
bool WriteWorkFile(const std::string& path, const std::vector<std::string>& lines, std::string& why) {
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  return platform::WriteWholeFile(platform::HostPath(path), bytes, 0644, &why);
}

}  // namespace

bool ReadGerberSources(const std::vector<GerberSource>& sources, bool collection, const GerberOptions& o,
                       GerberRun& run, GerberFailure& failure) {
  Reader reader(o, run);
  for (const GerberSource& s : sources) {
    try {
      if (collection)
        reader.Collection(s.bytes);
      else
        (void)reader.PieceFile(s.bytes);
    } catch (const ReadFault& e) {
      failure = {s.path, e.position, e.what};
      return false;
    }
  }
  return true;
}

bool GerberPieceFileName(const std::string& bytes, bool doubleByte, std::string& name) {
  if (bytes.size() < 44) return false;
  const Bytes f(bytes, doubleByte);
  if (f.Int16(43, "the file kind") != kPieceFileKind) return false;
  name = f.Text(22, 21, "the piece name");
  return true;
}

std::string BareGerberName(const std::string& name, bool doubleByte) {
  std::string out;
  for (size_t i = 0; i < name.size();) {
    const size_t n = geomutil::CharacterBytes(name, i, doubleByte);
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (n > 1 || (c >= 32 && c != 127 && c != '\\' && c != '/' && c != ':')) out.append(name, i, n);
    i += n;
  }
  for (size_t at = out.find(".."); at != std::string::npos; at = out.find("..")) out.erase(at, 2);
  return out;
}

void ImportGerberPieces(Program& p, int16_t mode) {
  if (p.command.BusyMode != 0) return;
  command::CancelCommand(p);
  if (!p.os) return;
  FilesState& f = p.files;

  const std::optional<std::string> chosen = ChooseImportFile(
      p, mode == 1 ? "Gerber File|*.pce|All File|*.*|" : "Gerber File|*.tmp|All File|*.*|", f.ImportFilePath, true);
  if (!chosen) return;
  f.ImportFilePath = *chosen;

  // Every file of the run is read and checked before anything changes.
  Plan plan;
  GerberFailure failure;
  if (!PlanRun(p, mode, *chosen, plan, failure)) return words::ShowMessage(p, kMsgUnreadable, Describe(failure));
  if (plan.cancelled) return;
  int16_t layer = p.layers.CurrentLayer;
  if (layer < 7 || layer > 12) layer = kJournalLayer;
  GerberOptions o;
  o.sewLineAsPiece = f.GerberSewLineAsPiece;
  o.renumberGrades = f.GerberRenumberGrades;
  o.unsetAsCurve = f.GerberUnsetAsCurve;
  o.gradeAsEnd = f.GerberGradeAsEnd;
  o.scale = p.settings.UnitFactor != 0 ? 0.00254f / p.settings.UnitFactor : 0.00254f;
  o.labelHeight = p.settings.TextHeight;
  o.doubleByte = geomutil::DoubleByteTexts(p);
  GerberRun run;
  run.sizes = p.sizeTable;
  if (!ReadGerberSources(plan.sources, mode == 1, o, run, failure))
    return words::ShowMessage(p, kMsgUnreadable, Describe(failure));
  const std::vector<std::string> lines = WorkFileLines(p, layer, run.lines);
  std::string why;
  if (!WriteWorkFile(plan.workFile, lines, why)) return words::ShowMessage(p, kMsgNotWritten, plan.workFile + ": " + why);
  if (!MayReplaceDrawing(p)) return;
  // Refused as it is put in place, the run leaves the drawing of before.
  DrawingHold hold(p);
  if (!hold.Ready()) return words::ShowMessage(p, words::kMsgPreparedError, *chosen + p.shell.LineBreak + hold.Why());

  ResetDrawingForOpen(p);
  if (p.layers.CurrentLayer != layer) command::SelectLayer(p, layer, 0);
  const bool read = run.pieces > 0;
  if (read) {
    p.sizeTable = std::move(run.sizes);
    p.sizeTable.SizeModified = 1;
    f.ImportFilePath = plan.sources.back().path;
  }
  grading::ClearUseCodeOption(p);
  grading::RefreshSizeForm(p);
  grading::FillSizeCombos(p);
  f.GraphFileName = plan.workFile;
  if (std::optional<vb::Error> refused; !OpenGraphFile(p, 3, &refused)) {
    hold.GiveBack();
    if (refused) TellRefusedFile(p, *chosen, *refused);
    return;
  }
  hold.Keep();
  f.GraphFileName = plan.drawingName;
  ShowFileNameInCaption(p);
  // The open took the drawing line's names; the run keeps the last piece's.
  if (read) {
    f.GerberPieceName = run.pieceName;
    f.GerberVersionText = run.versionText;
    f.ExchangeBaseName = run.ruleTable;
  }
  words::LoadFileFormWords(p, kFileWordGroup, kFileWordDone);
  LetFileEventsRun(p);
  if (run.stepsDropped) words::ShowMessage(p, kMsgStepsDropped);
}

}  // namespace tamsu::files
