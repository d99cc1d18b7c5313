// cad/files: the grade rule table of an exchange import (rule_file.h).
#include "cad/files/rule_file.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <algorithm>
#include <string>

#include "cad/digitizer/digitizer.h"
#include "cad/dxf/dxf_state.h"
#include "cad/files/exchange_internal.h"
#include "cad/geomutil/text_util.h"
#include "cad/grading/size_table.h"
#include "cad/program.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_file_handle.h"
#include "common/vb_string.h"
#include "common/vb_value.h"
#include "platform/paths.h"

namespace tamsu::files {

namespace {

constexpr int16_t kMsgRuleFileUnreadable = 291;
constexpr std::string_view kDelta = "DELTA";

// The text after "DELTA" with its type word cut: from "TYPE" on it becomes
// the line's last three characters.
std::string RuleText(std::string_view line, size_t delta) {
  std::string rest = vb::Trim(std::string_view(line).substr(delta + kDelta.size()));
  const size_t type = rest.find("TYPE");
  if (type != std::string::npos && type > 0) {
    const std::string_view tail = line.size() >= 3 ? line.substr(line.size() - 3) : line;
    rest = rest.substr(0, type);  // the characters before "TYPE"
    rest.append(tail);
    rest = vb::Trim(rest);
  }
  return rest;
}

std::string FirstWord(std::string_view s) {
  const size_t blank = s.find(' ');
  return std::string(blank == std::string_view::npos ? s : s.substr(0, blank));
}

// A number of the file; nullopt past the range of a single.
std::optional<float> Number(std::string_view text) {
  double v = 0;
  try {
    v = vb::Val(text);
  } catch (const vb::Error&) {
    return std::nullopt;
  }
  if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return std::nullopt;
  return static_cast<float>(v);
}

// Numbers parted by blanks; false when one is out of range (the rule is
// then not taken).
template <class Each>
bool Numbers(std::string_view text, Each each) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
    if (i >= text.size()) break;
    size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\r') ++j;
    const std::optional<float> v = Number(text.substr(i, j - i));
    if (!v) return false;
    if (!each(*v)) return true;
    i = j;
  }
  return true;
}

struct Filler {
  RuleValues v;
  int32_t count = 0, wanted = 0;
  float scale = 1;
  // False once every size has its X and Y: later numbers are ignored.
  bool Take(float value) {
    if (count >= wanted) return false;
    ++count;
    const auto size = static_cast<size_t>((count + 1) / 2 - 1);
    (count % 2 != 0 ? v.x : v.y)[size] = value / scale;
    return count < wanted;
  }
};

// A field written as a number: a sign, digits with at most one point, an
// exponent.
bool LooksLikeNumber(std::string_view t) {
  size_t i = 0, digits = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  bool point = false;
  for (; i < t.size() && ((t[i] >= '0' && t[i] <= '9') || (t[i] == '.' && !point)); ++i) {
    if (t[i] == '.') point = true;
    else ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    const size_t from = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    if (i == from) return false;
  }
  return i == t.size();
}

// A number past a single's range (1E+308) is damage, never a rule: the
// whole file is refused and named, not read with that rule left out.
bool HoldsNumberPastRange(std::string_view line) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == ',')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != ',') ++j;
    const std::string_view field(line.data() + i, j - i);
    if (LooksLikeNumber(field) && !Number(field)) return true;
    i = j;
  }
  return false;
}

}  // namespace

uint64_t TextHash(std::string_view text) { return std::hash<std::string_view>{}(text); }

namespace {

// The file's lines as it is read a piece at a time: CR LF, CR and LF each
// end a line, wherever a piece ends, and a last line without its end
// counts. Only a line begun in one piece and ended in another is copied
// on its own.
struct LineCut {
  JournalLines& lines;
  std::string carry;     // a line begun in an earlier piece
  bool afterCr = false;  // the piece before ended with the CR of a line end

  void Take(std::string_view piece) {
    if (piece.empty()) return;
    size_t from = afterCr && piece[0] == '\n' ? 1 : 0;
    afterCr = false;
    while (from < piece.size()) {
      const size_t end = piece.find_first_of("\r\n", from);
      if (end == std::string_view::npos) {
        carry.append(piece.substr(from));
        return;
      }
      if (carry.empty()) {
        lines.push_back(piece.substr(from, end - from));
      } else {
        carry.append(piece.substr(from, end - from));
        lines.push_back(carry);
        carry = std::string();
      }
      from = end + 1;
      if (piece[end] == '\r') {
        if (from == piece.size()) afterCr = true;
        else if (piece[from] == '\n') ++from;
      }
    }
  }
  void End() {
    if (!carry.empty()) lines.push_back(carry);
    carry = std::string();
  }
};

// Where each rule's DELTA lines stand, once the lines are in. The entries
// are counted first and taken at their size. A text of one word goes into
// byNumber only when it holds a blank: only such a text can hold its
// values on the same line, which is all byNumber is searched for.
void IndexLines(RuleFileIndex& index) {
  size_t texts = 0, spaced = 0;
  for (size_t i = 0; i < index.lines.size(); ++i) {
    const std::string_view line = index.lines[i];
    if (HoldsNumberPastRange(line)) index.unreadable = true;
    const size_t delta = line.find(kDelta);
    if (delta == std::string::npos) continue;
    ++texts;
    if (RuleText(line, delta).find(' ') != std::string::npos) ++spaced;
  }
  index.byText.reserve(texts);
  index.byNumber.reserve(spaced);
  for (size_t i = 0; i < index.lines.size(); ++i) {
    const std::string_view line = index.lines[i];
    const size_t delta = line.find(kDelta);
    if (delta == std::string::npos) continue;
    const std::string text = RuleText(line, delta);
    index.byText.push_back({TextHash(text), i});
    if (text.find(' ') != std::string::npos) index.byNumber.push_back({TextHash(FirstWord(text)), i});
  }
  std::sort(index.byText.begin(), index.byText.end());
  std::sort(index.byNumber.begin(), index.byNumber.end());
}

void ClearIndex(RuleFileIndex& index) {
  index.lines = JournalLines();
  index.byText.clear();
  index.byNumber.clear();
}

}  // namespace

void IndexRuleFile(RuleFileIndex& index, std::string bytes) {
  ClearIndex(index);
  LineCut cut{index.lines, {}, false};
  cut.Take(bytes);
  cut.End();
  bytes = std::string();  // the lines hold the text now
  IndexLines(index);
}

void ReadRuleFileIndex(RuleFileIndex& index, const std::string& windowsPath, size_t pieceBytes) {
  ClearIndex(index);
  try {
    // Only regular files: opening a fifo would wait for a writer that may never come.
    const vb::FileHandle f(platform::HostPath(windowsPath), vb::FileHandle::Open::Read);
    LineCut cut{index.lines, {}, false};
    const size_t n = std::max<size_t>(pieceBytes, 1);
    for (int64_t at = 0;;) {
      const std::string piece = f.ReadAt(at, n);
      at += static_cast<int64_t>(piece.size());
      cut.Take(piece);
      if (piece.size() < n) break;
    }
    cut.End();
  } catch (const vb::Error&) {
    ClearIndex(index);
    index.unreadable = true;
    return;
  }
  IndexLines(index);
}

std::optional<RuleValues> FindRule(const RuleFileIndex& index, std::string_view rule, int16_t sizeCount, float scale) {
  if (sizeCount < 1) return std::nullopt;
  const std::string wanted = vb::Trim(rule);
  auto fresh = [&] {
    Filler f;
    f.v.x.assign(static_cast<size_t>(sizeCount), 0), f.v.y.assign(static_cast<size_t>(sizeCount), 0);
    f.wanted = 2 * sizeCount;
    f.scale = scale != 0 ? scale : 1;
    return f;
  };
  // The search stops at the first line of the first layout; lines of the
  // second layout before it are each taken, the later winning.
  // The entries of a hash, in the order of their lines.
  const auto ofHash = [](const std::vector<RuleFileIndex::Entry>& v, uint64_t h) {
    const auto from = std::lower_bound(v.begin(), v.end(), RuleFileIndex::Entry{h, 0});
    auto to = from;
    while (to != v.end() && to->hash == h) ++to;
    return std::make_pair(from, to);
  };
  // The first DELTA line of exactly that text.
  size_t stop = index.lines.size();
  bool own = false;
  for (auto [e, end] = ofHash(index.byText, TextHash(wanted)); e != end && !own; ++e) {
    const std::string_view line = index.lines[e->line];
    if (RuleText(line, line.find(kDelta)) == wanted) stop = e->line, own = true;
  }
  if (own) {
    Filler f = fresh();
    bool more = true, sound = true;
    for (size_t i = stop + 1; i < index.lines.size() && more; ++i) {
      const std::string_view line = index.lines[i];
      size_t from = 0;
      while (more) {
        const size_t comma = line.find(',', from);
        bool go = true;
        sound = Numbers(std::string_view(line).substr(from, comma == std::string::npos ? std::string::npos : comma - from),
                        [&](float v) { return go = f.Take(v); });
        more = sound && go && f.count < f.wanted;
        if (comma == std::string::npos) break;
        from = comma + 1;
      }
    }
    if (!sound) return std::nullopt;
    return f.v;
  }
  std::optional<RuleValues> taken;
  const std::string prefix = wanted + " ";
  auto sameLine = [&](size_t i) {
    const std::string_view line = index.lines[i];
    const std::string text = RuleText(line, line.find(kDelta));
    if (!text.starts_with(prefix)) return;
    Filler f = fresh();
    if (!Numbers(std::string_view(text).substr(prefix.size()), [&](float v) { return f.Take(v); })) return;
    if (f.count == f.wanted) taken = std::move(f.v);
  };
  if (wanted.find(' ') == std::string::npos) {
    // A line of another first word under the same hash fails sameLine's test.
    for (auto [e, end] = ofHash(index.byNumber, TextHash(wanted)); e != end; ++e)
      if (e->line < stop) sameLine(e->line);
  } else {
    for (size_t i = 0; i < stop; ++i)
      if (index.lines[i].find(kDelta) != std::string_view::npos) sameLine(i);
  }
  return taken;
}

void SetRuleTable(Program& p, std::string_view value) {
  if (value.empty()) return;
  p.files.ExchangeBaseName = geomutil::IsBareFileName(value) ? std::string(value) : std::string();
}

namespace {

// The rule file of the import, read once an open.
const RuleFileIndex* RuleFile(Program& p) {
  FilesState& fs = p.files;
  if (!geomutil::IsBareFileName(fs.ExchangeBaseName)) return nullptr;
  const std::string path = geomutil::FolderOfPath(p.dxf.ExchangeFilePath) + fs.ExchangeBaseName + ".rul";
  RuleFileIndex& index = fs.RuleFile;
  if (index.path != path) {
    index = {};
    index.path = path;
    ReadRuleFileIndex(index, path);
  }
  return index.unreadable ? nullptr : &index;
}

// The rule's values as steps into the rule rows of point `point` of the
// CurrentObject in the GradePointLabelMode.
void StoreRuleRows(Program& p, RuleValues v, int16_t point) {
  digitizer::DigitizerState& d = p.digitizer;
  grading::SizeTable& t = p.sizeTable;
  const size_t n = v.x.size();
  for (std::vector<float>* axis : {&v.x, &v.y}) {
    for (size_t s = 0; s < n && s + 1 < d.GradeWork.size(); ++s) d.GradeWork[s + 1] = (*axis)[s];
    digitizer::GetRuleRowDeltas(p, 0, -1);
    for (size_t s = 0; s < n && s + 1 < d.GradeWork.size(); ++s) (*axis)[s] = d.GradeWork[s + 1];
  }
  digitizer::FormatGradePointLabel(p, p.store.CurrentObject, point);
  digitizer::FillSizeGridWithGradeRule(p, 1);
  const int16_t r = d.GradeRuleRow;
  if (r <= 0 || r >= grading::kMaxCodes) return;
  const auto y = static_cast<int16_t>(r + 1);
  const size_t sizes = std::min(n, d.SavedGradeDeltaX.size() - 1);
  // The previous values: what the copy commands give the next target.
  for (size_t s = 0; s < sizes; ++s) d.SavedGradeDeltaX[s + 1] = v.x[s], d.SavedGradeDeltaY[s + 1] = v.y[s];
  if (t.CodeCount < y) t.CodeCount = y;
  // "Same Y" keeps the row's X values, "Same X" its Y values.
  const std::string& verb = p.command.record.CommandVerb;
  for (size_t s = 0; s < n; ++s) {
    const auto size = static_cast<int16_t>(s + 1);
    if (verb == "SameYGrd") v.x[s] = t.Value(r, size);
    else if (verb == "SameXGrd") v.y[s] = t.Value(y, size);
    t.Value(r, size) = v.x[s];
    t.Value(y, size) = v.y[s];
  }
  // The size grid shows the rows, as offsets about the CurrentSize while the
  // grade display shows increments.
  std::array<float, digitizer::kGradeEntrySizes + 1> shownX{}, shownY{};
  for (size_t s = 0; s < sizes; ++s) shownX[s + 1] = v.x[s], shownY[s + 1] = v.y[s];
  if (d.GradeDisplayIncrement != 0) {
    for (auto* shown : {&shownX, &shownY}) {
      d.GradeWork = *shown;
      digitizer::GetRuleRowDeltas(p, 0, 1);
      *shown = d.GradeWork;
    }
  }
  digitizer::ShowRuleRowInSizeGrid(p, r, shownX);
  digitizer::ShowRuleRowInSizeGrid(p, y, shownY);
  t.SizeModified = 1;
}

void ReadRuleFromFile(Program& p, int32_t rule, int16_t point) {
  if (rule == 0) return;
  const RuleFileIndex* index = RuleFile(p);
  if (!index) return;
  const int32_t number = rule == 2147483647 ? 0 : rule;
  std::optional<RuleValues> v = FindRule(*index, std::to_string(number) + " ", p.sizeTable.SizeCount, p.files.ExchangeScale);
  if (v) StoreRuleRows(p, std::move(*v), point);
}

// GradePointLabelMode and GradeInputIncrement kept aside for a rule load.
struct LabelModeHold {
  explicit LabelModeHold(Program& p) : p(p), mode(p.digitizer.GradePointLabelMode), input(p.digitizer.GradeInputIncrement) {
    p.digitizer.GradeInputIncrement = 1;
  }
  ~LabelModeHold() {
    p.digitizer.GradePointLabelMode = mode;
    p.digitizer.GradeInputIncrement = input;
  }
  Program& p;
  int16_t mode, input;
};

}  // namespace

void LoadPieceRules(Program& p, bool labels) {
  if (p.store.CurrentObject == 0 || !RuleFile(p)) return;
  LabelModeHold hold(p);
  digitizer::DigitizerState& d = p.digitizer;
  auto mode = [&](int16_t m) { d.GradePointLabelMode = m; };
  mode(5);
  for (int16_t k = 0; k < 2; ++k) ReadRuleFromFile(p, d.GrainLineCodes[static_cast<size_t>(k)], static_cast<int16_t>(k + 1));
  // The lists as the piece was built (the CurrentObject's outline is
  // loaded back only afterwards).
  const store::TempPointList& t = p.drawing.TempPoints;
  mode(0);
  for (int16_t i = 1; i <= t.Count - 1; ++i) ReadRuleFromFile(p, t.Fixed[i], i);
  mode(3);
  for (int16_t i = 1; i <= p.work.Aux.Count; ++i) ReadRuleFromFile(p, p.work.Aux.FixedMark[i], i);
  mode(4);
  for (int16_t i = 1; i <= p.work.Chain.Count; ++i) ReadRuleFromFile(p, p.work.Chain.Fixed[i], i);
  mode(1);
  for (size_t i = 0; i < d.DigiMarkList.size(); ++i)
    ReadRuleFromFile(p, d.DigiMarkList[i].textRecord, static_cast<int16_t>(i + 1));
  if (labels) {
    mode(6);
    for (size_t i = 0; i < d.ExchangeLabels.size(); ++i)
      ReadRuleFromFile(p, d.ExchangeLabels[i].rule, static_cast<int16_t>(i + 1));
  }
}

void RuleMarker(Program& p, const digitizer::ExchangeLabel& label) {
  if (label.text.size() < 2 || !RuleFile(p)) return;
  LabelModeHold hold(p);
  digitizer::DigitizerState& d = p.digitizer;
  const float tolerance = 1 / (p.settings.UnitFactor != 0 ? p.settings.UnitFactor : 1);
  const std::string rule = label.text.substr(1) + " ";
  auto near = [&](float x, float y) { return std::fabs(x - label.x) < tolerance && std::fabs(y - label.y) < tolerance; };
  auto lookUp = [&](int16_t point) {
    const RuleFileIndex* index = RuleFile(p);
    std::optional<RuleValues> v = FindRule(*index, rule, p.sizeTable.SizeCount, p.files.ExchangeScale);
    if (v) StoreRuleRows(p, std::move(*v), point);
  };
  // The nearest outline point within the tolerance, then the nearest mark.
  const store::TempPointList& t = p.drawing.TempPoints;
  auto nearest = [&](size_t count, auto at) {
    size_t best = 0;
    float bestD = 0;
    for (size_t i = 1; i <= count; ++i) {
      float x = 0, y = 0;
      at(i, x, y);
      const float dist = std::hypot(x - label.x, y - label.y);
      if (near(x, y) && (best == 0 || dist < bestD)) best = i, bestD = dist;
    }
    return static_cast<int16_t>(best);
  };
  d.GradePointLabelMode = 0;
  const int16_t point = nearest(static_cast<size_t>(std::max<int16_t>(t.Count - 1, 0)), [&](size_t i, float& x, float& y) {
    x = t.X[static_cast<int16_t>(i)], y = t.Y[static_cast<int16_t>(i)];
  });
  if (point != 0) lookUp(point);
  if (d.DigiMarkList.empty()) return;
  d.GradePointLabelMode = 1;
  const int16_t mark = nearest(d.DigiMarkList.size(), [&](size_t i, float& x, float& y) {
    x = d.DigiMarkList[i - 1].x, y = d.DigiMarkList[i - 1].y;
  });
  if (mark != 0) lookUp(mark);
}

void TellUnreadableRuleFile(Program& p) {
  RuleFileIndex& index = p.files.RuleFile;
  if (index.unreadable) words::ShowMessage(p, kMsgRuleFileUnreadable, index.path);
  index = {};
}

}  // namespace tamsu::files
