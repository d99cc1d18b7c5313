// cad/dxf: the header pass, the rule header and the entity pass of the AAMA
// DXF import (aama_reader.h).
#include "cad/dxf/aama_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "cad/dxf/same_sample.h"
#include "cad/files/exchange_bounds.h"
#include "cad/geomutil/text_util.h"
#include "common/dxf_text.h"
#include "common/vb_string.h"
#include "common/vb_text_file.h"

namespace tamsu::dxf {

using ::dxf::DxfPair;
using ::dxf::DxfPairReader;
using ::dxf::ParseDxfNumber;

namespace {

constexpr float kInchCm = 2.54f;
constexpr double kDegree = 0.017453292519943278;
// AutoCAD writes 1e+20 as EXTMIN of a drawing whose extents were never
// computed; such a corner is no placement.
constexpr double kUnsetExtent = 1e19;

std::string_view TrimView(std::string_view s) { return TrimBlanks(s); }
std::string Upper(std::string_view s) { return vb::UCase(s); }

DxfLines SplitLines(std::string_view bytes) { return SplitDxfLines(bytes); }

// 1-based position of `find` in `s`, 0 when absent (InStr).
size_t Pos(std::string_view s, std::string_view find) {
  const size_t k = s.find(find);
  return k == std::string_view::npos ? 0 : k + 1;
}
bool Has(std::string_view s, std::string_view find) { return s.find(find) != std::string_view::npos; }

// The value of a header text: the trimmed text after the first ":".
std::string ValueAfterColon(std::string_view line) {
  const size_t colon = line.find(':');
  return std::string(TrimView(line.substr(colon + 1)));
}

float Number(const std::string& file, int64_t line, std::string_view text) {
  float x = 0;
  if (!ParseDxfNumber(text, &x) || !std::isfinite(x))
    throw ImportFailure(file, line, "\"" + std::string(TrimView(text)) + "\" is not a number");
  return x;
}

// A size name with its quotes made safe.
std::string Quoted(std::string value) { return std::move(geomutil::ReplaceQuotes(value)); }

}  // namespace

DxfLines::DxfLines(std::string_view bytes) : bytes_(bytes) {
  // Counted first, so the index is taken once at its size.
  const auto walk = [&](auto&& line) {
    size_t start = 0;
    for (size_t k = 0; k < bytes.size(); ++k) {
      if (bytes[k] != '\r' && bytes[k] != '\n') continue;
      line(start);
      if (bytes[k] == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n') ++k;
      start = k + 1;
    }
    if (start < bytes.size()) line(start);
  };
  walk([&](size_t) { ++count_; });
  const bool wide = bytes.size() >= std::numeric_limits<uint32_t>::max();
  if (wide) wide_.reserve(count_ + 1);
  else narrow_.reserve(count_ + 1);
  const auto keep = [&](size_t at) {
    if (wide) wide_.push_back(at);
    else narrow_.push_back(static_cast<uint32_t>(at));
  };
  walk(keep);
  // Past the last line: one beyond the file when it ends without a line end.
  const bool open = !bytes.empty() && bytes.back() != '\r' && bytes.back() != '\n';
  keep(bytes.size() + (open ? 1 : 0));
}

std::string_view DxfLines::operator[](size_t k) const {
  const uint64_t start = Start(k);
  uint64_t end = Start(k + 1) - 1;  // the line end, or one beyond an open last line
  if (end < bytes_.size() && bytes_[end] == '\n' && end > start && bytes_[end - 1] == '\r') --end;
  return bytes_.substr(start, std::min<uint64_t>(end, bytes_.size()) - start);
}

DxfLines SplitDxfLines(std::string_view bytes) { return DxfLines(bytes); }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

BlockPlacement BlockPlacement::Of(const AamaHeader& h, const std::string& block, float baseX, float baseY,
                                  bool fixPosition) {
  BlockPlacement b;
  if (fixPosition) return b;
  for (auto it = h.inserts.rbegin(); it != h.inserts.rend(); ++it)
    if (it->block == block) {
      b.offX = it->x - baseX - h.extMinX;
      b.offY = it->y - baseY - h.extMinY;
      b.angle = it->angle;
      b.cos = static_cast<float>(std::cos(b.angle * kDegree));
      b.sin = static_cast<float>(std::sin(b.angle * kDegree));
      break;
    }
  return b;
}

bool BlockPlacement::Place(float x, float y, float& ox, float& oy) const {
  if (angle == 0) {
    ox = x + offX;
    oy = y + offY;
  } else {
    ox = x * cos - y * sin + offX;
    oy = x * sin + y * cos + offY;
  }
  return std::isfinite(ox) && std::isfinite(oy);
}

std::string CleanSizeName(std::string_view value) {
  std::string s = Quoted(std::string(value));
  std::replace(s.begin(), s.end(), ',', ' ');
  return s;
}

bool IsBareFileName(std::string_view name) { return tamsu::geomutil::IsBareFileName(name); }

/* ---- The header pass ---------------------------------------------------- */

namespace {

// Millimetres per unit of a $INSUNITS code; 0 for "unitless" and for codes
// no pattern is drawn in.
float InsUnitsMillimetres(float code) {
  const struct {
    float code, mm;
  } kUnits[] = {{1, 25.4f}, {2, 304.8f}, {4, 1}, {5, 10}, {6, 1000}, {9, 0.0254f}, {10, 914.4f}, {13, 0.001f}, {14, 100}};
  for (const auto& u : kUnits)
    if (u.code == code) return u.mm;
  return 0;
}

}  // namespace

void ReadAamaHeader(std::span<const DxfSource> files, const AamaOptions& o, const UnitQuestion& ask,
                    AamaHeader& h) {
  h = AamaHeader{};
  h.multiFile = files.size() > 1;
  if (files.size() > static_cast<size_t>(kMaxFiles))
    throw ImportFailure(files[kMaxFiles].name, 0, "a run reads at most 500 files");
  float scale = o.resolution == 0 ? 1.0f : o.resolution;
  h.unitFactor = o.unitFactor;
  // Placements are kept as read and divided once the unit (and so the
  // scale) of the run is known.
  struct RawInsert {
    std::string block;
    float x = 0, y = 0, angle = 0;
  };
  std::vector<RawInsert> inserts;
  float extX = 0, extY = 0;
  for (const DxfSource& f : files) {
    if (h.multiFile) h.ruleNameOfFile.emplace_back();
    const DxfLines lines = SplitLines(f.bytes);
    bool inInsert = false;
    for (size_t k = 0; k < lines.size(); ++k) {
      const int64_t lineNo = static_cast<int64_t>(k) + 1;
      const std::string_view line = TrimView(lines[k]);
      if (Has(line, ":")) {
        const std::string key = Upper(line);
        const std::string value = ValueAfterColon(line);
        if (Has(key, "STYLE")) h.style = Quoted(value);
        if (Has(key, "DATE")) h.date = value;
        if (Has(key, "TIME")) h.time = value;
        if (Has(key, "AUTHOR")) h.author = value;
        const size_t sizeAt = Pos(key, "SIZE");
        if (sizeAt >= 1 && sizeAt <= 3 && !value.empty()) {
          const std::string name = CleanSizeName(value);
          auto it = std::find(h.sizes.begin(), h.sizes.end(), name);
          if (it != h.sizes.end()) {
            ++h.piecesPerSize[static_cast<size_t>(it - h.sizes.begin())];
          } else {
            if (h.sizes.size() >= static_cast<size_t>(kMaxSizes))
              throw ImportFailure(f.name, lineNo, "a drawing holds at most 225 sizes");
            h.sizes.push_back(name);
            h.piecesPerSize.push_back(1);
          }
        }
        if (Has(key, "SAMPLE SIZE") || Has(key, "MASTER SIZE")) {
          const std::string name = CleanSizeName(value);
          for (size_t s = 0; s < h.sizes.size(); ++s)
            if (h.sizes[s] == name) h.currentSize = h.baseSize = static_cast<int16_t>(s + 1);
        }
        if (Has(key, "RULE")) {
          h.rule = Quoted(value);
          if (h.multiFile) h.ruleNameOfFile.back() = h.rule;
        }
        if (Has(key, "UNIT") && !h.unitRead && (Has(key, "METRIC") || Has(key, "ENGLISH"))) {
          // The first UNIT text of the run decides; the question is asked once.
          h.unitRead = true;
          const bool metric = Has(key, "METRIC");
          const bool exchange = o.exchangeUnit && ask && ask(metric);
          const bool cm = metric != exchange;
          h.unitFactor = cm ? 10.0f : 25.4f;
          h.unitName = cm ? "cm" : "in";
          if (cm) h.inchEighthsOff = true;
          if (exchange) scale = metric ? scale * kInchCm : scale / kInchCm;
        }
        if (h.firstTextKind == 0) {
          int16_t kind = 0;
          if (Has(key, "PIECE")) kind = 1;
          if (Has(key, "ANNOTATION")) kind = 2;
          if (Has(key, "CATEGORY")) kind = 3;
          if (Has(key, "QUANTITY")) kind = 4;
          if (key.starts_with("SIZE")) kind = 5;
          h.firstTextKind = kind;
        }
        continue;
      }
      if (inserts.size() >= static_cast<size_t>(kMaxInserts)) continue;
      if (line == "0") {
        inInsert = false;
        continue;
      }
      if (inInsert) {
        if (k + 1 >= lines.size()) break;
        const std::string_view value = TrimView(lines[++k]);
        RawInsert& e = inserts.back();
        if (line == "2") e.block = std::string(value);
        if (line == "10") e.x = Number(f.name, lineNo + 1, value);
        if (line == "20") e.y = Number(f.name, lineNo + 1, value);
        if (line == "50") e.angle = Number(f.name, lineNo + 1, value);
        continue;
      }
      const std::string upper = Upper(line);
      if (Has(upper, "INSERT")) {
        inInsert = true;
        inserts.emplace_back();
      } else if (Has(upper, "EXTMIN")) {
        if (k + 2 < lines.size() && TrimView(lines[k + 1]) == "10") {
          extX = Number(f.name, static_cast<int64_t>(k) + 3, lines[k + 2]);
          k += 2;
          if (k + 2 < lines.size() && TrimView(lines[k + 1]) == "20") {
            extY = Number(f.name, static_cast<int64_t>(k) + 3, lines[k + 2]);
            k += 2;
          }
        }
      } else if (upper == "BLOCK") {
        if (h.blockCount < std::numeric_limits<int16_t>::max()) ++h.blockCount;
      } else if ((upper == "$INSUNITS" || upper == "$MEASUREMENT") && k + 2 < lines.size() &&
                 TrimView(lines[k + 1]) == "70") {
        const float code = Number(f.name, static_cast<int64_t>(k) + 3, lines[k + 2]);
        k += 2;
        const float mm = upper == "$INSUNITS" ? InsUnitsMillimetres(code) : code == 0 ? 25.4f : code == 1 ? 1.0f : 0.0f;
        // $INSUNITS, where it names a unit, outweighs $MEASUREMENT.
        if (mm > 0 && (upper == "$INSUNITS" || !h.headerUnitFromInsUnits)) {
          h.fileUnitMm = mm;
          h.headerUnitFromInsUnits = upper == "$INSUNITS";
        }
      }
    }
  }
  // File units per drawing unit, where the header says what a file unit is.
  if (h.fileUnitMm > 0) {
    const float named = (h.unitRead ? h.unitFactor : o.unitFactor) / h.fileUnitMm;
    if (std::isfinite(named) && named > 0) scale = named;
  }
  h.scale = scale;
  for (const RawInsert& e : inserts) {
    h.inserts.push_back({e.block, e.x / scale, e.y / scale, e.angle});
    if (!std::isfinite(h.inserts.back().x) || !std::isfinite(h.inserts.back().y))
      throw ImportFailure(files.back().name, 0, "the placement of block \"" + e.block + "\" is out of range");
  }
  if (std::fabs(extX) < kUnsetExtent && std::fabs(extY) < kUnsetExtent) {
    h.extMinX = extX / scale;
    h.extMinY = extY / scale;
  }
  if (h.sizes.empty()) {
    h.sizes.push_back("Null");
    h.piecesPerSize.push_back(0);
  }
  if (h.currentSize == 0) h.currentSize = static_cast<int16_t>(h.sizes.size());
  h.baseSize = h.currentSize;
  h.sameSampleMode = o.sameSample && h.piecesPerSize[0] > 1 && h.sizes.size() > 1 &&
                     std::all_of(h.piecesPerSize.begin(), h.piecesPerSize.end(),
                                 [&](int16_t c) { return c == h.piecesPerSize[0]; });
}

/* ---- The rule header ---------------------------------------------------- */

void ReadRuleHeader(std::string_view bytes, AamaHeader& h, bool continuationAsWritten) {
  const DxfLines lines = SplitLines(bytes);
  const std::string noted = h.currentSize > 0 ? h.sizes[static_cast<size_t>(h.currentSize - 1)] : std::string();
  int32_t count = -1;
  std::vector<std::string> names;
  bool listed = false;
  for (size_t k = 0; k < lines.size() && !listed; ++k) {
    const std::string line = Upper(TrimView(lines[k]));
    if (Has(line, "NUMBER OF SIZES:")) {
      const std::string_view n = TrimView(std::string_view(line).substr(line.find(':') + 1));
      if (n.empty() || n.size() > 4 || !std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw std::runtime_error("the number of sizes is not a whole number");
      count = std::stoi(std::string(n));
      if (count < 1 || count > kMaxSizes) throw std::runtime_error("the number of sizes is out of range");
    }
    if (!Has(line, "SIZE LIST:")) continue;
    if (count < 0) throw std::runtime_error("the size list comes before the number of sizes");
    std::string rest(TrimView(std::string_view(line).substr(line.find(':') + 1)));
    for (int32_t s = 0; s < count; ++s) {
      if (rest.empty() && k + 1 < lines.size()) {
        const std::string_view next = TrimView(lines[++k]);
        rest = continuationAsWritten ? std::string(next) : Upper(next);
      }
      size_t cut = rest.find(',');
      if (cut == std::string::npos) cut = rest.find(' ');
      std::string name;
      if (cut == std::string::npos) {
        name = std::string(TrimView(rest));
        rest.clear();
      } else {
        name = std::string(TrimView(std::string_view(rest).substr(0, cut)));
        rest = std::string(TrimView(std::string_view(rest).substr(cut + 1)));
      }
      if (name.empty()) throw std::runtime_error("the size list names fewer sizes than its number");
      names.push_back(CleanSizeName(name));
    }
    listed = true;
  }
  if (count > 0 && !listed) throw std::runtime_error("the number of sizes comes without a size list");
  if (count > 0) {
    // Sizes the list did not name keep their names; the new count holds.
    std::vector<std::string> sizes = h.sizes;
    sizes.resize(static_cast<size_t>(count));
    for (size_t s = 0; s < names.size() && s < sizes.size(); ++s) sizes[s] = names[s];
    h.piecesPerSize.resize(sizes.size(), 0);
    h.sizes = std::move(sizes);
    if (h.currentSize > count) h.currentSize = h.baseSize = static_cast<int16_t>(count);
  }
  for (size_t s = 0; s < h.sizes.size(); ++s)
    if (!noted.empty() && h.sizes[s] == noted) h.currentSize = h.baseSize = static_cast<int16_t>(s + 1);
}

void CheckRuleFile(std::string_view bytes, size_t sizeCount) {
  if (bytes.empty()) throw RuleFileFault(0, "the file is empty");
  const DxfLines lines = SplitLines(bytes);
  const size_t wanted = 2 * sizeCount;
  const auto isEnd = [](std::string_view l) { return Upper(TrimView(l)) == "END"; };
  // The numbers of `text` (parted by commas and blanks) counted into n.
  const auto numbers = [](std::string_view text, int64_t lineNo, size_t& n) {
    size_t i = 0;
    while (i < text.size()) {
      while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == ',')) ++i;
      size_t j = i;
      while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != ',') ++j;
      if (j == i) break;
      double v = 0;
      if (!ParseDxfNumber(text.substr(i, j - i), &v))
        throw RuleFileFault(lineNo, "\"" + std::string(text.substr(i, j - i)) + "\" is not a number");
      ++n;
      i = j;
    }
  };
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string line = Upper(TrimView(lines[k]));
    if (isEnd(line)) return;
    const size_t delta = line.find("DELTA");
    if (delta == std::string::npos || Has(line, "TYPE")) continue;
    const int64_t lineNo = static_cast<int64_t>(k) + 1;
    std::string_view rest = TrimView(std::string_view(line).substr(delta + 5));
    const size_t blank = rest.find_first_of(" \t");
    const std::string rule(rest.substr(0, blank));
    if (rule.empty()) throw RuleFileFault(lineNo, "a DELTA line without its rule number");
    // Points name their rule by its whole number: any other name grades nothing.
    if (rule.find_first_not_of("0123456789") != std::string::npos)
      throw RuleFileFault(lineNo, "\"" + rule + "\" is no rule number");
    rest = blank == std::string_view::npos ? std::string_view() : TrimView(rest.substr(blank));
    size_t n = 0;
    if (!rest.empty()) {
      numbers(rest, lineNo, n);
    } else {
      while (k + 1 < lines.size() && !isEnd(lines[k + 1]) && !Has(Upper(lines[k + 1]), "DELTA")) {
        ++k;
        numbers(lines[k], static_cast<int64_t>(k) + 1, n);
      }
    }
    if (n < wanted)
      throw RuleFileFault(lineNo, "rule " + rule + " holds " + std::to_string(n) + " of its " + std::to_string(wanted) + " numbers");
  }
  throw RuleFileFault(static_cast<int64_t>(lines.size()), "the file ends before its END line");
}

std::string SizeListText(const AamaHeader& h, std::string_view tag) {
  std::string t = std::string(tag) + ",";
  for (const std::string& s : h.sizes) t += s + ",";
  return t;
}

/* ---- The entity pass ---------------------------------------------------- */

namespace {

struct Pt {
  float x = 0, y = 0;
  int16_t flag = 0;  // 1 on points a validation curve added
  int16_t kind = 0;  // PointKind
  int32_t rule = 0;
};
bool Same(const Pt& a, float x, float y) { return a.x == x && a.y == y; }
bool Same(const Pt& a, const Pt& b) { return a.x == b.x && a.y == b.y; }
float Length(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }
float Distance(const Pt& a, const Pt& b) { return Length(b.x - a.x, b.y - a.y); }

// A point buffer with its current and previous run (1-based starts, 0 none).
struct Line {
  std::vector<Pt> pts;
  int32_t run = 0, prev = 0;
  int32_t Count() const { return static_cast<int32_t>(pts.size()); }
  Pt& At(int32_t i) { return pts[static_cast<size_t>(i - 1)]; }
  // A run that got no point yet stays the one after `prev`, so entities of
  // other layers between two strokes of this line do not part them.
  void NewRun() {
    if (run != Count() + 1) prev = run;
    run = Count() + 1;
  }
  void Clear() {
    pts.clear();
    run = prev = 0;
  }
};

struct Notch {
  float x = 0, y = 0;
  int16_t type = 0, index = 0, side = 0;
  int32_t rule = 0;
  float v30 = 0, v39 = 0, angle = 0;
};

struct PieceText {
  float value = 0, angle = 0, x = 0, y = 0;
  std::string text;
  int32_t rule = 0;
};

struct TwoPoints {
  Pt p[2];
  int16_t count = 0;
};

class EntityPass {
 public:
  EntityPass(const AamaOptions& o, AamaHeader& h, AamaPieces& out, SameSampleGroups* groups)
      : o_(o), h_(h), out_(out), groups_(groups) {}

  void ReadFile(const DxfSource& f, size_t fileIndex);

 private:
  [[noreturn]] void Fail(const std::string& what) const { throw ImportFailure(file_->name, line_, what); }
  float Num(const DxfPair& pair) const {
    if (!pair.numeric || !std::isfinite(pair.number))
      throw ImportFailure(file_->name, pair.line, "\"" + pair.value + "\" is not a number");
    return pair.number;
  }
  // A coordinate or length in drawing units.
  float Scaled(const DxfPair& pair) const {
    const float v = Num(pair) / h_.scale;
    if (!std::isfinite(v)) throw ImportFailure(file_->name, pair.line, "\"" + pair.value + "\" is out of range");
    return v;
  }
  int16_t Flags(const DxfPair& pair) const {
    const float v = Num(pair);
    if (!(v > -32768.5f && v < 32767.5f)) throw ImportFailure(file_->name, pair.line, "\"" + pair.value + "\" is out of range");
    return static_cast<int16_t>(std::lround(v));
  }
  bool NoBlocks() const { return section_ == kSectionEntities && h_.blockCount == 0; }
  void Append(Line& l, const Pt& p) {
    if (l.Count() >= kMaxLinePoints) Fail("a line of the piece passes 10,240 points");
    l.pts.push_back(p);
  }
  void Insert(Line& l, int32_t at, const Pt& p) {
    if (l.Count() >= kMaxLinePoints) Fail("a line of the piece passes 10,240 points");
    l.pts.insert(l.pts.begin() + (at - 1), p);
  }
  void NewRuns() {
    boundary_.NewRun();
    sew_.NewRun();
    internal_.NewRun();
    notchRun_ = static_cast<int32_t>(notches_.size()) + 1;
  }
  void ClearBuffers();
  void ForcePolylineLayer() {
    if (o_.importKind == 2 && digiPolylines_ == 2) layer_ = 1;
    if (o_.importKind == 2 && digiPolylines_ > 2) layer_ = 11;
  }

  void Pair(const DxfPair& pair);
  void SetLayer(const std::string& name);
  void Finish();
  void Count(int32_t points);
  void Vertex();
  void LinePoint(Line& l, const Pt& start, const Pt& end, bool snapStart, bool boundary, int32_t run, int32_t prev);
  void AddNotch(float x, float y, float angle);
  void AttachNotch(size_t n);
  void MarkTurnOrCurve();
  void JoinRuns(Line& l, bool boundary);
  void ValidationCurve(Line& l, int32_t& position);
  void Text();
  void RuleText(std::string text);

  void BeginPiece(float baseX, float baseY);
  void WritePiece();
  void TakeRunsInto(Line& from);
  void SplitNoBlockBoundary();
  void Place(float x, float y, float& ox, float& oy) const;
  void WriteLine(Line& l, int16_t code, PieceRecords& r);

  const AamaOptions& o_;
  AamaHeader& h_;
  AamaPieces& out_;
  SameSampleGroups* groups_;  // a Same Sample run: the pieces wait for their group
  const DxfSource* file_ = nullptr;
  size_t fileIndex_ = 0;
  int64_t line_ = 0;

  int16_t section_ = kSectionNone;
  std::string entity_, blockName_, insertBlock_, pieceSize_;
  int16_t layer_ = 0;
  std::string layerName_;
  float x_ = 0, y_ = 0, x2_ = 0, y2_ = 0, v30_ = 0, v39_ = 0, angle_ = 0, height_ = 0;
  int16_t polyFlags_ = 0, vertexFlags_ = 0;
  std::string text_;

  Line boundary_, sew_, internal_;
  std::vector<Notch> notches_;
  int32_t notchRun_ = 0;
  TwoPoints grain_, mirror_;
  int16_t grainPending_ = 0, mirrorPending_ = 0;
  std::vector<PieceText> texts_;
  int16_t digiPolylines_ = 0;
  int16_t state12_ = 0;
  bool sewApplied_ = false;
  bool reversed_ = false;
  int32_t pos84_ = 0, pos87_ = 0, pos85_ = 0;
  bool first85_ = false;
  float baseX_ = 0, baseY_ = 0;

  // Placement of the piece being written.
  BlockPlacement placement_;
};

void EntityPass::ClearBuffers() {
  boundary_.Clear();
  sew_.Clear();
  internal_.Clear();
  notches_.clear();
  notchRun_ = 0;
  grain_ = {};
  mirror_ = {};
  grainPending_ = mirrorPending_ = 0;
  texts_.clear();
  // The validation curves' positions belong to the piece being read.
  pos84_ = pos87_ = pos85_ = 0;
}

void EntityPass::ReadFile(const DxfSource& f, size_t fileIndex) {
  file_ = &f;
  fileIndex_ = fileIndex;
  entity_.clear();
  section_ = kSectionNone;
  DxfPairReader reader = DxfPairReader::FromBytes(f.bytes);
  DxfPair pair;
  while (reader.Next(pair)) {
    line_ = pair.line;
    Pair(pair);
  }
  line_ = reader.LineNumber();
}

void EntityPass::SetLayer(const std::string& name) {
  const std::string n = Upper(name);
  if (n == "12_TEXT") {
    if (o_.importKind == 3) {
      layer_ = 1;
      BeginPiece(x_, y_);
      WritePiece();
      state12_ = 1;
    }
    return;
  }
  // The block check before the file is read takes the same layers.
  if (const int16_t fixed = files::exchange::AamaLayerOfName(n); fixed >= 0) {
    layer_ = fixed;
    if (n == "1" && state12_ == 1) state12_ = 2;
    return;
  }
  layer_ = (polyFlags_ & 1) != 0 ? 1 : 11;
}

void EntityPass::Pair(const DxfPair& pair) {
  const int32_t code = pair.code;
  if (code == 0) {
    Finish();
    entity_ = Upper(pair.value);
    if (entity_ == "SPLINE") {
      NewRuns();
      grainPending_ = mirrorPending_ = 0;
    }
    return;
  }
  if (code == 1) {
    text_ = pair.value;
    geomutil::ReplaceQuotes(text_);
  } else if (code == 2) {
    if (entity_ == "SECTION") {
      const std::string name = Upper(pair.value);
      if (name == "HEADER") section_ = kSectionHeader;
      if (name == "TABLES") section_ = kSectionTables;
      if (name == "BLOCKS") section_ = kSectionBlocks;
      if (name == "ENTITIES") {
        section_ = kSectionEntities;
        out_.census.push_back({"*ENTITIES", {}, {}});
        ClearBuffers();
        digiPolylines_ = o_.importKind == 2 ? 1 : 0;
      }
    } else if (entity_ == "BLOCK") {
      blockName_ = pair.value;
    } else if (entity_ == "INSERT") {
      insertBlock_ = pair.value;
    }
  } else if (code == 8) {
    layerName_ = pair.value;
    SetLayer(pair.value);
  } else if (code == 10) {
    x_ = Scaled(pair);
    v30_ = v39_ = angle_ = height_ = 0;
    vertexFlags_ = 0;
  } else if (code >= 11 && code <= 18) {
    x2_ = Scaled(pair);
  } else if (code == 20) {
    y_ = Scaled(pair);
    if (entity_ == "SPLINE" && section_ != kSectionHeader && section_ != kSectionTables) {
      if (layer_ == 1 || layer_ == 8 || layer_ == 11 || layer_ == 14) {
        Line& l = layer_ == 1 ? boundary_ : layer_ == 14 ? sew_ : internal_;
        Pt p{x_, y_, 0, 3, 0};
        if (l.Count() + 1 == l.run) p.kind = 0;
        Append(l, p);
      } else if (layer_ == 4) {
        AddNotch(x_, y_, angle_);
      } else if (layer_ == 13) {
        if (notches_.size() >= static_cast<size_t>(kMaxNotches)) Fail("a piece passes 5,120 notches and holes");
        notches_.push_back({x_, y_, 3, 0, 0, 0, 0, 0, 0});
      }
    }
  } else if (code >= 21 && code <= 28) {
    y2_ = Scaled(pair);
  } else if (code >= 30 && code <= 38) {
    v30_ = Scaled(pair);
  } else if (code == 39) {
    v39_ = Scaled(pair);
  } else if (code == 40) {
    if (entity_ == "TEXT") height_ = Scaled(pair);
  } else if (code == 50) {
    if (entity_ == "TEXT" || entity_ == "VERTEX" || entity_ == "INSERT") angle_ = Num(pair);
    if (entity_ == "POINT") angle_ = Num(pair) == 0 ? 360.0f : Num(pair);
  } else if (code == 70) {
    if (entity_ == "BLOCK") {
      polyFlags_ = Flags(pair);
    } else if (entity_ == "POLYLINE") {
      polyFlags_ = Flags(pair);
      if (NoBlocks() && h_.firstTextKind == 0 && (polyFlags_ & 1) != 0 &&
          (boundary_.Count() > 2 || internal_.Count() >= 3)) {
        BeginPiece(0, 0);
        WritePiece();
      }
    } else if (entity_ == "VERTEX" && o_.importKind == 2) {
      vertexFlags_ = Flags(pair);
    }
  }
}

void EntityPass::Count(int32_t points) {
  if (out_.census.empty()) return;
  auto& counts = out_.census.back().points;
  auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == layerName_; });
  if (it == counts.end()) it = counts.insert(counts.end(), {layerName_, 0});
  it->second += points;
}

void EntityPass::Finish() {
  if (section_ == kSectionHeader || section_ == kSectionTables) return;
  const std::string& e = entity_;
  if (e == "BLOCK") out_.census.push_back({blockName_, {}, {}});
  if (e == "VERTEX" || e == "POINT") Count(1);
  if (e == "LINE") Count(2);
  if (e == "TEXT" && !out_.census.empty()) out_.census.back().texts.push_back(text_);
  if (e == "ENDSEC") {
    if (NoBlocks() && (boundary_.Count() > 2 || internal_.Count() > 2)) {
      BeginPiece(0, 0);
      WritePiece();
    }
  } else if (e == "BLOCK") {
    ClearBuffers();
    BeginPiece(x_, y_);
  } else if (e == "ENDBLK") {
    WritePiece();
    blockName_.clear();
  } else if (e == "POLYLINE") {
    if (o_.importKind == 2 && digiPolylines_ > 0) {
      ++digiPolylines_;
      if (digiPolylines_ == 3 && !(boundary_.Count() >= 4 && Same(boundary_.pts.front(), boundary_.pts.back())))
        digiPolylines_ = 2;
      ForcePolylineLayer();
    }
    // A validation curve adds to the runs of its line: it starts none, so
    // a second curve searches the same line as the first.
    if (layer_ != 84 && layer_ != 85 && layer_ != 87) NewRuns();
    first85_ = true;
  } else if (e == "VERTEX") {
    ForcePolylineLayer();
    Vertex();
  } else if (e == "SEQEND") {
    ForcePolylineLayer();
    if (layer_ == 1 || layer_ == 14) {
      Line& l = layer_ == 1 ? boundary_ : sew_;
      if (l.Count() > 0) {
        const int32_t start = std::clamp(l.run, 1, l.Count());
        const Pt first = l.At(start);
        bool appended = false;
        if ((polyFlags_ & 1) != 0 && !Same(l.pts.back(), first)) {
          Append(l, Pt{first.x, first.y, 0, 2, first.rule});
          appended = true;
        }
        l.pts.back().kind = 2;
        if (layer_ == 14 && !appended) l.pts.back().rule = first.rule;
        if (layer_ == 1) JoinRuns(boundary_, true);
        if (layer_ == 14 && o_.sewIntoPiece) JoinRuns(sew_, false);
      }
    } else if (layer_ == 8 || layer_ == 11) {
      // A closed internal polyline (a seam line on layer 8) keeps its
      // closing stroke, as the boundary and the sew line do.
      Line& l = internal_;
      if (l.Count() > 0) {
        const Pt first = l.At(std::clamp(l.run, 1, l.Count()));
        if ((polyFlags_ & 1) != 0 && !Same(l.pts.back(), first)) Append(l, Pt{first.x, first.y, 0, 2, first.rule});
        l.pts.back().kind = 2;
      }
    } else if (layer_ == 4) {
      if (!notches_.empty() && (notches_.back().type == 5 || notches_.back().type == 6)) notches_.back().type = 7;
    }
  } else if (e == "POINT") {
    // The block check before the file is read counts by the same uses.
    const files::exchange::AamaUse use = files::exchange::AamaPointUse(layer_);
    if (use == files::exchange::AamaUse::Mark) {
      MarkTurnOrCurve();
    } else if (use == files::exchange::AamaUse::Notch) {
      AddNotch(x_, y_, angle_);
    } else if (use == files::exchange::AamaUse::Hole) {
      if (notches_.size() >= static_cast<size_t>(kMaxNotches)) Fail("a piece passes 5,120 notches and holes");
      notches_.push_back({x_, y_, 3, 0, 0, 0, 0, 0, 0});
      if (notchRun_ == 0) notchRun_ = static_cast<int32_t>(notches_.size());
    }
  } else if (e == "LINE") {
    const int32_t boundaryRun = boundary_.run, boundaryPrev = boundary_.prev, sewRun = sew_.run, sewPrev = sew_.prev;
    NewRuns();
    if (o_.importKind == 2) layer_ = digiPolylines_ == 1 ? 7 : digiPolylines_ > 1 ? 11 : layer_;
    const Pt start{x_, y_, 0, 0, 0}, end{x2_, y2_, 0, 2, 0};
    using files::exchange::AamaUse;
    const AamaUse use = files::exchange::AamaLineUse(layer_);
    if (use == AamaUse::Boundary) {
      LinePoint(boundary_, start, end, true, true, boundaryRun, boundaryPrev);
    } else if (use == AamaUse::Mirror || use == AamaUse::Grain) {
      TwoPoints& t = use == AamaUse::Mirror ? mirror_ : grain_;
      t.p[0] = Pt{start.x, start.y, 0, 0, 0};
      t.p[1] = Pt{end.x, end.y, 0, 0, 0};
      t.count = 2;
      (use == AamaUse::Mirror ? mirrorPending_ : grainPending_) = 2;
    } else if (use == AamaUse::Nothing) {
    } else if (use == AamaUse::Sew) {
      LinePoint(sew_, start, end, sewApplied_, false, sewRun, sewPrev);
    } else if (use == AamaUse::Notch) {
      // A notch drawn as a short stroke: the notch stands where the stroke
      // meets the outline (else at its start), pointing along it.
      const auto onOutline = [&](float x, float y) {
        for (const Line* l : {&boundary_, &sew_})
          for (const Pt& p : l->pts)
            if (Same(p, x, y)) return true;
        return false;
      };
      const bool atEnd = !onOutline(start.x, start.y) && onOutline(end.x, end.y);
      const Pt& at = atEnd ? end : start;
      const Pt& to = atEnd ? start : end;
      float a = static_cast<float>(std::atan2(to.y - at.y, to.x - at.x) / kDegree);
      if (a < 0) a += 360;
      v30_ = v39_ = 0;
      AddNotch(at.x, at.y, a);
    } else {
      if (internal_.Count() + 2 > kMaxLinePoints) Fail("a line of the piece passes 10,240 points");
      Append(internal_, start);
      Append(internal_, end);
    }
  } else if (e == "TEXT") {
    Text();
  }
}

// A LINE's two points on the boundary or the sew line; `run` and `prev` are
// the line's runs before the LINE began a new one.
void EntityPass::LinePoint(Line& l, const Pt& start, const Pt& end, bool snapStart, bool boundary, int32_t run,
                           int32_t prev) {
  const int32_t n = l.Count();
  if (n >= 2 && Same(l.At(n - 1), start) && Same(l.At(n), end)) {
    // The same stroke again: nothing is added, the runs stay as they were.
    l.run = run;
    l.prev = prev;
    return;
  }
  if (n >= 1 && snapStart && Same(l.At(n), start)) {
    l.run = run;  // the run goes on
    l.prev = prev;
    Append(l, end);
  } else {
    Pt s = start;
    s.kind = (l.run == l.prev && l.run > 1) ? 2 : 0;
    Append(l, s);
    Append(l, end);
  }
  if (boundary)
    JoinRuns(l, true);
  else if (o_.sewIntoPiece)
    JoinRuns(l, false);
}

void EntityPass::Vertex() {
  const Pt v{x_, y_, 0, 3, 0};
  const bool curve = vertexFlags_ == 8;
  switch (layer_) {
    case 1:
    case 14: {
      Line& l = layer_ == 1 ? boundary_ : sew_;
      const bool joins = layer_ == 1 || sewApplied_;
      const int32_t n = l.Count();
      const bool firstOfRun = l.run == n + 1;
      Pt p = v;
      if (n > 0 && Same(l.At(n), v)) {
        if (joins) {
          l.pts.pop_back();
          if (firstOfRun) l.run = l.prev = n;
        } else {
          Append(l, Pt{v.x, v.y, 0, 0, 0});
          return;
        }
      }
      const int32_t at = l.Count() + 1;
      if (at == l.run)
        p.kind = (l.run == l.prev && l.run > 1) ? 2 : 0;
      else
        p.kind = curve ? 1 : 3;
      Append(l, p);
      return;
    }
    case 8:
    case 11: {
      Line& l = internal_;
      if (l.Count() > 0 && Same(l.pts.back(), v)) l.pts.pop_back();
      Pt p = v;
      p.kind = l.Count() + 1 == l.run ? 0 : curve ? 1 : 3;
      Append(l, p);
      return;
    }
    case 6:
      if (mirror_.count == 0) {
        mirror_.p[1] = v;
        mirror_.count = 1;
      } else {
        mirror_.p[0] = v;
        mirror_.count = 2;
        mirrorPending_ = 2;
      }
      mirror_.p[0].kind = mirror_.p[1].kind = 0;
      return;
    case 7:
      grain_.count = static_cast<int16_t>(grain_.count % 2 + 1);
      grain_.p[grain_.count - 1] = Pt{v.x, v.y, 0, 0, 0};
      return;
    case 84:
      ValidationCurve(boundary_, pos84_);
      return;
    case 87:
      ValidationCurve(sew_, pos87_);
      return;
    case 85: {
      Line& l = internal_;
      ++pos85_;
      if (first85_) {
        while (pos85_ <= l.Count() && !Same(l.At(pos85_), v)) ++pos85_;
        first85_ = false;
      }
      pos85_ = std::clamp(pos85_, 1, l.Count() + 1);
      if (pos85_ <= l.Count() && Same(l.At(pos85_), v)) return;
      Insert(l, pos85_, Pt{v.x, v.y, 1, 1, 0});
      return;
    }
    case 4:
      AddNotch(x_, y_, angle_);
      return;
    case 13:
      if (notches_.size() >= static_cast<size_t>(kMaxNotches)) Fail("a piece passes 5,120 notches and holes");
      notches_.push_back({x_, y_, 3, 0, 0, 0, 0, 0, 0});
      if (notchRun_ == 0) notchRun_ = static_cast<int32_t>(notches_.size());
      return;
    default: {
      Pt p = v;
      p.kind = internal_.Count() + 1 == internal_.run ? 0 : 3;
      Append(internal_, p);
    }
  }
}

// A validation curve adds the points its line lacks, next to the last point
// it matched; the position never leaves the line.
void EntityPass::ValidationCurve(Line& l, int32_t& position) {
  const int32_t from = l.prev > 0 ? l.prev : 1;
  int32_t match = 0;
  for (int32_t i = l.Count(); i >= from; --i)
    if (Same(l.At(i), x_, y_)) {
      match = i;
      break;
    }
  if (match > 0) {
    position = match;
    return;
  }
  // Before its curve matched anything the point goes before the line's last
  // point (a closed line keeps its closing point last).
  const int32_t wanted = position == 0 ? l.Count() : reversed_ ? position : position + 1;
  const int32_t at = std::clamp(wanted, 1, l.Count() + 1);
  Insert(l, at, Pt{x_, y_, 1, 1, 0});
  position = at;
}

void EntityPass::AddNotch(float x, float y, float angle) {
  if (!notches_.empty() && notches_.back().x == x && notches_.back().y == y) {
    Notch& n = notches_.back();
    n.v30 = v30_;
    n.v39 = v39_;
    n.angle = angle;
  } else {
    if (notches_.size() >= static_cast<size_t>(kMaxNotches)) Fail("a piece passes 5,120 notches and holes");
    notches_.push_back({x, y, 6, 0, 0, 0, v30_, v39_, angle});
    AttachNotch(notches_.size() - 1);
  }
  if (notchRun_ == 0) notchRun_ = static_cast<int32_t>(notches_.size());
}

void EntityPass::AttachNotch(size_t n) {
  Notch& notch = notches_[n];
  for (int16_t side = 1; side <= 2; ++side) {
    Line& l = side == 1 ? boundary_ : sew_;
    for (int32_t i = 1; i <= l.Count(); ++i) {
      Pt& p = l.At(i);
      if (!Same(p, notch.x, notch.y)) continue;
      if (o_.notchOnPiece) {
        if (p.kind < 10) p.kind = static_cast<int16_t>(p.kind + 10);
        notches_.erase(notches_.begin() + static_cast<std::ptrdiff_t>(n));
        return;
      }
      notch.type = 2;
      if (notch.v30 != 0) {
        notch.index = static_cast<int16_t>(std::min<int32_t>(i, std::numeric_limits<int16_t>::max()));
        notch.side = side;
      }
      return;
    }
  }
}

void EntityPass::MarkTurnOrCurve() {
  const int16_t add = layer_ == 2 ? 2 : 1;
  for (Line* l : {&boundary_, &sew_}) {
    if (l->run == 0 || l->run > l->Count()) continue;
    for (Pt& p : l->pts)
      if (Same(p, x_, y_) && p.kind % 10 == 3) p.kind = static_cast<int16_t>(p.kind / 10 * 10 + add);
  }
  if (internal_.run != 0 && internal_.run <= internal_.Count())
    for (Pt& p : internal_.pts)
      if (Same(p, x_, y_) && p.kind == 3) p.kind = add;
}

void EntityPass::JoinRuns(Line& l, bool boundary) {
  if (l.run == 0 || l.prev == 0 || l.run == l.prev) return;
  const int32_t p0 = l.prev, p1 = l.run - 1, c0 = l.run, c1 = l.Count();
  if (p1 < p0 || c1 < c0) return;
  if (boundary) {
    struct End {
      int32_t p, c;
    };
    const End pairs[4] = {{p1, c0}, {p1, c1}, {p0, c1}, {p0, c0}};
    int best = 0;
    float bestD = 0;
    for (int k = 0; k < 4; ++k) {
      const float d = Distance(l.At(pairs[k].p), l.At(pairs[k].c));
      if (k == 0 || d < bestD) best = k, bestD = d;
    }
    if (bestD != 0 && bestD * 10 < 1) {
      l.At(pairs[best].p).x = l.At(pairs[best].c).x;
      l.At(pairs[best].p).y = l.At(pairs[best].c).y;
    }
  }
  // A reversed run keeps its end roles: its first point stays the start
  // (or continuation) and its last the end, while the notch mark (+10)
  // stays with its point.
  const auto reverse = [&l](int32_t a, int32_t b) {
    const int16_t roleA = static_cast<int16_t>(l.At(a).kind % 10), roleB = static_cast<int16_t>(l.At(b).kind % 10);
    const int32_t first = a, last = b;
    for (; a < b; ++a, --b) {
      Pt& u = l.At(a);
      Pt& w = l.At(b);
      std::swap(u.x, w.x);
      std::swap(u.y, w.y);
      std::swap(u.kind, w.kind);
      std::swap(u.rule, w.rule);
    }
    Pt& f = l.At(first);
    Pt& e = l.At(last);
    f.kind = static_cast<int16_t>(f.kind / 10 * 10 + roleA);
    e.kind = static_cast<int16_t>(e.kind / 10 * 10 + roleB);
  };
  bool joined = true;
  if (Same(l.At(p1), l.At(c0))) {
    reversed_ = false;
  } else if (Same(l.At(p1), l.At(c1))) {
    reverse(c0, c1);
    reversed_ = true;
  } else if (Same(l.At(p0), l.At(c1))) {
    reverse(p0, p1);
    reverse(c0, c1);
    reversed_ = true;
  } else if (Same(l.At(p0), l.At(c0))) {
    reverse(p0, p1);
    reversed_ = false;
  } else {
    joined = false;
    reversed_ = false;
  }
  if (joined) {
    l.pts.erase(l.pts.begin() + (c0 - 1));
    l.run = c0 - 1;
    return;
  }
  if (l.prev == 1 && l.run == 3) {
    grain_.p[0] = Pt{l.At(1).x, l.At(1).y, 0, 0, 0};
    grain_.p[1] = Pt{l.At(2).x, l.At(2).y, 0, 0, 0};
    l.pts.erase(l.pts.begin(), l.pts.begin() + 2);
    l.prev = 0;
    l.run = 1;
  }
}

/* ---- Texts ---------------------------------------------------------------- */

void EntityPass::Text() {
  const std::string text = text_;
  const bool ruleLayer = layer_ == 1 || layer_ == 2 || layer_ == 3 || layer_ == 4 || layer_ == 6 || layer_ == 7 ||
                         layer_ == 8 || layer_ == 11 || layer_ == 13 || layer_ == 14;
  if (text.starts_with("#") && ruleLayer) {
    RuleText(text);
  } else {
    if (Has(text, ":")) {
      const std::string key = Upper(text);
      const std::string value = ValueAfterColon(text);
      if (NoBlocks()) {
        int16_t kind = 0;
        if (Has(key, "PIECE")) kind = 1;
        if (Has(key, "ANNOTATION")) kind = 2;
        if (Has(key, "CATEGORY")) kind = 3;
        if (Has(key, "QUANTITY")) kind = 4;
        if (Has(key, "SIZE")) kind = 5;
        if (Has(key, "STYLE")) kind = 6;
        if (kind != 0 && kind == h_.firstTextKind) {
          BeginPiece(0, 0);
          WritePiece();
        }
      }
      if (Has(key, "SAMPLE SIZE:")) {
        const std::string name = CleanSizeName(value);
        for (size_t s = 0; s < h_.sizes.size(); ++s)
          if (h_.sizes[s] == name) h_.currentSize = static_cast<int16_t>(s + 1);
        if (h_.currentSize != 0) h_.baseSize = h_.currentSize;
      }
      const size_t sizeAt = Pos(key, "SIZE");
      if (sizeAt >= 1 && sizeAt <= 3) pieceSize_ = CleanSizeName(value);
      for (std::string_view k : {"STYLE", "SAMPLE", "CREATION", "AUTHOR:", "RULE", "TOLERANCE:", "UNIT", "PRODUCT",
                                 "VERSION"})
        if (Has(key, k)) height_ = 0;
    }
    const bool textLayer = layer_ == 1 || layer_ == 2 || layer_ == 3 || layer_ == 6 || layer_ == 7 ||
                           layer_ == 8 || layer_ == 11 || layer_ == 14;
    if (!text.starts_with("#") && textLayer && texts_.size() < static_cast<size_t>(kMaxPieceTexts) &&
        height_ != 0)
      texts_.push_back({std::fabs(height_), height_ > 0 ? angle_ : 0.0f, x_, y_, text, 0});
  }
  height_ = angle_ = 0;
}

void EntityPass::RuleText(std::string text) {
  if (const size_t t = Pos(text, "TYPE"); t > 1) text = text.substr(0, t - 1) + vb::Right(text, 3);
  std::string suffix;
  if (const size_t c = Pos(text, ","); c > 1) {
    suffix = std::string(TrimView(std::string_view(text).substr(c)));
    text = text.substr(0, c - 1);
  }
  const std::string_view digits = TrimView(std::string_view(text).substr(1));
  std::string_view d = digits;
  if (!d.empty() && (d[0] == '+' || d[0] == '-')) d.remove_prefix(1);
  if (d.empty() || d.size() > 10 || !std::all_of(d.begin(), d.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
    Fail("the grade rule text \"" + text_ + "\" holds no whole number");
  const long long n = std::stoll(std::string(digits));
  if (n > std::numeric_limits<int32_t>::max() || n < -std::numeric_limits<int32_t>::max())
    Fail("the grade rule number of \"" + text_ + "\" is out of range");
  int32_t rule = n == 0 ? kRuleZero : static_cast<int32_t>(n);
  if (suffix == "2") rule = -rule;
  const float x = x_, y = y_;
  for (int k = 0; k < 2; ++k)
    if (mirrorPending_ > 0 && Same(mirror_.p[k], x, y)) {
      mirror_.p[k].rule = rule;
      --mirrorPending_;
    }
  for (int k = 0; k < 2; ++k)
    if (grainPending_ > 0 && Same(grain_.p[k], x, y)) {
      grain_.p[k].rule = rule;
      --grainPending_;
    }
  const auto mark = [&](Pt& p, bool exact) {
    if (p.rule == 0) p.rule = rule;
    const bool plain = exact ? p.kind == 3 : p.kind % 10 == 3;
    if (plain && (layer_ == 2 || layer_ == 3)) p.kind = static_cast<int16_t>(p.kind - 3 + (layer_ == 2 ? 2 : 1));
  };
  for (Line* l : {&boundary_, &sew_})
    for (Pt& p : l->pts)
      if (Same(p, x, y)) mark(p, false);
  bool took = false;
  for (int32_t i = std::max(internal_.run, 1); i <= internal_.Count(); ++i) {
    Pt& p = internal_.At(i);
    if (!Same(p, x, y)) continue;
    if (p.rule == 0) took = true;
    mark(p, true);
  }
  if (!took)
    for (int32_t i = internal_.Count(); i >= 1; --i)
      if (Same(internal_.At(i), x, y)) mark(internal_.At(i), true);
  bool notchFound = false;
  for (size_t k = notchRun_ > 0 ? static_cast<size_t>(notchRun_ - 1) : 0; k < notches_.size(); ++k) {
    Notch& n = notches_[k];
    if (n.x != x || n.y != y) continue;
    notchFound = true;
    if (n.type % 10 == 5 || n.type % 10 == 6) {
      n.type = static_cast<int16_t>(n.type / 10 * 10 + (layer_ == 3 ? 5 : 6));
      if (n.rule == 0) n.rule = rule;
    }
  }
  for (PieceText& t : texts_)
    if (t.x == x && t.y == y && t.rule == 0) t.rule = rule;
  if (layer_ == 4 && !notchFound) {
    if (notches_.size() >= static_cast<size_t>(kMaxNotches)) Fail("a piece passes 5,120 notches and holes");
    notches_.push_back({x, y, 6, 0, 0, rule, v30_, v39_, angle_});
    AttachNotch(notches_.size() - 1);
    if (notchRun_ == 0) notchRun_ = static_cast<int32_t>(notches_.size());
  }
}

/* ---- The piece writer ----------------------------------------------------- */

void EntityPass::BeginPiece(float baseX, float baseY) {
  if (o_.importKind == 3 && state12_ < 2) {
    state12_ = 0;
    ClearBuffers();
    return;
  }
  digiPolylines_ = o_.importKind == 2 ? 1 : 0;
  sewApplied_ = o_.sewIntoPiece;
  // The command record goes out with the piece it opens (WritePiece): a
  // block that holds no piece leaves no record behind.
  baseX_ = baseX;
  baseY_ = baseY;
}

// The sew line's or the internal lines' first run of three points or more
// becomes the boundary; shorter runs before it are dropped.
void EntityPass::TakeRunsInto(Line& from) {
  int32_t start = 1;
  const int32_t n = from.Count();
  while (start <= n) {
    int32_t end = start + 1;
    while (end <= n && from.At(end).kind != 0) ++end;
    if (end - start >= 3) {
      boundary_.pts.assign(from.pts.begin() + (start - 1), from.pts.begin() + (end - 1));
      from.pts.erase(from.pts.begin(), from.pts.begin() + (end - 1));
      return;
    }
    start = end;
  }
}

void EntityPass::SplitNoBlockBoundary() {
  std::vector<std::vector<Pt>> runs(1);
  for (int32_t i = 1; i <= boundary_.Count(); ++i) {
    if (i > 1 && boundary_.At(i).kind == 0) runs.emplace_back();
    runs.back().push_back(boundary_.At(i));
  }
  boundary_.pts = runs[0];
  if (runs.size() > 1)
    for (const Pt& p : runs[1]) Append(sew_, p);
  for (size_t r = 3; r < runs.size(); ++r)
    for (const Pt& p : runs[r]) Append(internal_, p);
  const int32_t c = boundary_.Count();
  if (c < 5 && 3 * c < sew_.Count()) {
    if (internal_.Count() + c > kMaxLinePoints) Fail("a line of the piece passes 10,240 points");
    internal_.pts.insert(internal_.pts.begin(), boundary_.pts.begin(), boundary_.pts.end());
    boundary_.pts = std::move(sew_.pts);
    sew_.pts.clear();
  }
}

void EntityPass::Place(float x, float y, float& ox, float& oy) const {
  if (!placement_.Place(x, y, ox, oy)) Fail("a point of the piece placed by its INSERT is out of range");
}

void EntityPass::WriteLine(Line& l, int16_t code, PieceRecords& r) {
  for (const Pt& p : l.pts) {
    float x = 0, y = 0;
    Place(p.x, p.y, x, y);
    const int16_t kind = (p.kind == 3 && o_.altVertex) ? int16_t{1} : p.kind;
    r.points.push_back({x, y, kind, code, p.rule});
  }
}

void EntityPass::WritePiece() {
  digiPolylines_ = 0;
  if (o_.importKind == 3 && state12_ < 2) {
    state12_ = 0;
    ClearBuffers();
    return;
  }
  state12_ = 0;
  if (boundary_.Count() < 3 && sew_.Count() < 3 && internal_.Count() < 3) return;
  if (boundary_.Count() < 3 && sew_.Count() > 3) TakeRunsInto(sew_);
  if (boundary_.Count() < 3 && internal_.Count() > 2) TakeRunsInto(internal_);
  if (NoBlocks()) {
    if (boundary_.Count() < 3) return;
    SplitNoBlockBoundary();
  }
  sewApplied_ = o_.sewIntoPiece && sew_.Count() > 2;
  if (sewApplied_) {
    const Pt first = sew_.pts.front();
    if (Same(first, sew_.pts.back())) {
      if (sew_.Count() == 3) sewApplied_ = false;
    } else {
      Append(sew_, Pt{first.x, first.y, 0, 2, first.rule});
    }
  }
  if (boundary_.Count() > 0) {
    const Pt first = boundary_.pts.front();
    const Pt last = boundary_.pts.back();
    if (!Same(first, last) && !(Distance(first, last) * 100 < 1))
      Append(boundary_, Pt{first.x, first.y, 0, 2, first.rule});
    const int32_t n = boundary_.Count();
    if (n > 5)
      for (int32_t i = n - 1; i >= n - 3; --i)
        if (Same(boundary_.At(i), first)) {
          boundary_.At(i).kind = 2;
          boundary_.pts.resize(static_cast<size_t>(i));
          break;
        }
  }

  placement_ = BlockPlacement::Of(h_, blockName_, baseX_, baseY_, o_.fixPosition);
  std::string tag = "AAMA:";
  if (std::find(h_.sizes.begin(), h_.sizes.end(), pieceSize_) != h_.sizes.end()) tag += pieceSize_;
  if (h_.multiFile && fileIndex_ < h_.ruleNameOfFile.size() && !h_.ruleNameOfFile[fileIndex_].empty() &&
      texts_.size() < static_cast<size_t>(kMaxPieceTexts))
    texts_.push_back({1, 0, 0, 0, "Rule: " + h_.ruleNameOfFile[fileIndex_], 0});

  if (out_.commandCount == std::numeric_limits<int16_t>::max()) Fail("the layer holds 32,767 commands");
  ++out_.commandCount;
  ++out_.pieceNumber;
  ++out_.pieces;
  PieceRecords r;
  r.command = out_.commandCount;
  r.tag = tag;
  r.pieceNumber = out_.pieceNumber;
  r.options = vb::WriteRecord(int16_t{1}, int16_t{1}, int16_t{0},
                              static_cast<int16_t>(o_.sameVertex * 4 + o_.altVertex * 2 + sewApplied_),
                              static_cast<int16_t>(o_.reduceVertex * 10 + 6));
  for (const TwoPoints* t : {&grain_, &mirror_}) {
    std::string& line = t == &grain_ ? r.grain : r.mirror;
    if (Same(t->p[0], t->p[1])) {
      line = "0,0,0,0,0,0";
      continue;
    }
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Place(t->p[0].x, t->p[0].y, x1, y1);
    Place(t->p[1].x, t->p[1].y, x2, y2);
    line = vb::WriteRecord(x1, y1, t->p[0].rule, x2, y2, t->p[1].rule);
  }
  // Plain stretches between turn points are straight: their points turn.
  for (Line* l : {&sew_, &boundary_, &internal_}) {
    int32_t anchor = 1;
    for (int32_t i = 2; i <= l->Count(); ++i) {
      const int16_t k = l->At(i).kind;
      if (!(k == 0 || k == 2 || k == 10 || k == 12)) continue;
      bool plain = i - anchor > 1;
      for (int32_t j = anchor + 1; j < i && plain; ++j) plain = l->At(j).kind == 3;
      if (plain)
        for (int32_t j = anchor + 1; j < i; ++j) l->At(j).kind = 2;
      anchor = i;
    }
  }
  if (o_.reduceVertex) {
    const float mm = h_.unitFactor > 0 ? 1.0f / h_.unitFactor : 0.1f;
    for (Line* l : {&sew_, &boundary_, &internal_}) {
      int drop = 0;
      for (int32_t i = 2; i < l->Count(); ++i) {
        Pt& p = l->At(i);
        const float prev = Distance(l->At(i - 1), p), cur = Distance(p, l->At(i + 1));
        if (p.kind != 1 || p.rule != 0 || (std::fabs(prev - cur) >= prev / 32 && cur >= mm)) {
          drop = 0;
          continue;
        }
        if (++drop == 8) {
          drop = 0;
          continue;
        }
        p.kind = -1;
      }
    }
  }
  if (sewApplied_) {
    WriteLine(sew_, 2, r);
    WriteLine(boundary_, 1, r);
  } else {
    WriteLine(boundary_, 2, r);
    WriteLine(sew_, 1, r);
  }
  WriteLine(internal_, 5, r);
  for (const Notch& n : notches_) {
    float x = 0, y = 0;
    Place(n.x, n.y, x, y);
    int16_t side = 0;
    if (n.type == 2) side = (sewApplied_ && sew_.Count() > 0) ? n.side : n.side == 1 ? int16_t{2} : n.side == 2 ? int16_t{1} : int16_t{0};
    const float angle = placement_.angle + n.angle;
    if (!std::isfinite(angle)) Fail("a notch angle is out of range");
    r.marks.push_back({x, y, n.type, n.index, side, n.rule, n.v30, n.v39, angle});
  }
  for (const PieceText& t : texts_) {
    float x = 0, y = 0;
    Place(t.x, t.y, x, y);
    const float angle = placement_.angle + t.angle;
    if (!std::isfinite(angle)) Fail("a text angle is out of range");
    r.texts.push_back({t.value, angle, x, y, t.text, t.rule});
  }
  if (groups_)
    groups_->Add(std::move(r), out_.lines);
  else
    AppendPieceLines(r, Dialect::Aama, out_.lines);
  ClearBuffers();
}

}  // namespace

AamaPieces ReadAamaPieces(std::span<const DxfSource> files, const AamaOptions& o, AamaHeader& h,
                          int16_t commandCount, int16_t pieceNumber) {
  AamaPieces out;
  out.commandCount = commandCount;
  out.pieceNumber = pieceNumber;
  std::optional<SameSampleGroups> groups = SameSampleRun(h.sameSampleMode, Dialect::Aama, h.sizes, h.baseSize, o.tools);
  EntityPass pass(o, h, out, groups ? &*groups : nullptr);
  for (size_t k = 0; k < files.size(); ++k) pass.ReadFile(files[k], k);
  if (groups) {
    groups->Finish(out.lines);
    out.unmergedGroups = groups->Unmerged();
  }
  return out;
}

}  // namespace tamsu::dxf
