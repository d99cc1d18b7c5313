// cad/digitizer: a digitized piece's point lists moved to the CurrentSize by
// the rule rows of its grade points (digitizer.h).
#include <algorithm>
#include <string>
#include <string_view>

#include "cad/digitizer/digitizer.h"
#include "cad/files/files_state.h"
#include "cad/grading/size_table.h"
#include "cad/program.h"

namespace tamsu::digitizer {

namespace {

constexpr int16_t kMarkOwnRule = -1281;  // a mark without anchor that a rule moved

// The number its leading digits make; 0 when it starts with anything else.
int32_t LeadingNumber(std::string_view t) {
  int32_t n = 0;
  for (char c : t) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    if (n > 1000000) break;  // far beyond any list
  }
  return n;
}

void SaveLists(Program& p) {
  DigitizerState& d = p.digitizer;
  store::TempPointList& t = p.drawing.TempPoints;
  for (int16_t i = 1; i <= t.Count; ++i) p.work.TempMoves.OldX[i] = t.X[i], p.work.TempMoves.OldY[i] = t.Y[i];
  GradedListCopies& c = d.GradedLists;
  c.marks = d.DigiMarkList;
  c.grade = d.DigiGradePointList;
  const store::AuxPointBuffer& a = p.work.Aux;
  const store::ChainBuffer& ch = p.work.Chain;
  c.auxX.assign(static_cast<size_t>(a.Count), 0), c.auxY.assign(static_cast<size_t>(a.Count), 0);
  for (int16_t i = 1; i <= a.Count; ++i) c.auxX[static_cast<size_t>(i - 1)] = a.X[i], c.auxY[static_cast<size_t>(i - 1)] = a.Y[i];
  c.chainX.assign(static_cast<size_t>(ch.Count), 0), c.chainY.assign(static_cast<size_t>(ch.Count), 0);
  for (int16_t i = 1; i <= ch.Count; ++i)
    c.chainX[static_cast<size_t>(i - 1)] = ch.X[i], c.chainY[static_cast<size_t>(i - 1)] = ch.Y[i];
}

}  // namespace

void GradeDigitizedLists(Program& p) {
  SaveLists(p);
  const grading::SizeTable& st = p.sizeTable;
  if (st.CurrentSize == st.BaseSize) return;
  DigitizerState& d = p.digitizer;
  store::TempPointList& t = p.drawing.TempPoints;
  store::AuxPointBuffer& aux = p.work.Aux;
  store::ChainBuffer& chain = p.work.Chain;
  // While an import with a rule table replays its blocks, the rule numbers
  // read stay the anchors of the points between.
  if (p.files.ExchangeImportMode != 2) {
    for (int16_t i = 2; i <= t.Count - 1; ++i) t.Fixed[i] = 0;
    for (int16_t i = 2; i <= aux.Count - 1; ++i) aux.FixedMark[i] = 0;
    for (int16_t i = 1; i <= chain.Count; ++i) chain.Fixed[i] = 0;
  }
  // An exchange block under "Nest Pdg" is built only in its own size: the
  // rules mark their points but move nothing.
  const bool exchange = d.BlockOptions.Exchange != 0;
  const bool still = exchange && d.GradeSourceOption == 1;
  auto add = [&](int16_t row, float& value) {
    if (!still) AddRuleRowOffset(p, row, value);
  };
  const std::string& code = d.GradePieceCode;
  const int32_t labelOffset = p.files.merge.MergeState == 1 ? p.files.merge.MergePointOffset : 0;
  const GradeRuleNameIndex& names = RuleNames(p);
  if (const auto grade = names.byPiece.find("00"); grade != names.byPiece.end())
    for (const GradeRuleName& rule : grade->second) {
      // A grade point: its Y row is the row after.
      const int16_t r = rule.row;
      for (auto& g : d.DigiGradePointList)
        if (g.label + labelOffset == rule.number) {
          AddRuleRowOffset(p, r, g.x);
          if (r < grading::kMaxCodes) AddRuleRowOffset(p, static_cast<int16_t>(r + 1), g.y);
          break;
        }
    }
  if (code.empty() || code == "00") return;
  const auto own = names.byPiece.find(code);
  if (own == names.byPiece.end()) return;
  for (const GradeRuleName& rule : own->second) {
    const int16_t r = rule.row;
    const char letter = rule.axis, kind = rule.part;
    const int32_t number = rule.number;
    const bool x = letter == 'X' || letter == 'x';
    if (letter == 'X' || letter == 'Y') {
      if (number >= t.Count) continue;
      const auto i = static_cast<int16_t>(number);
      t.Fixed[i] = 1;
      add(r, x ? t.X[i] : t.Y[i]);
      if (i == 1) {  // the closing point follows the first
        t.X[t.Count] = t.X[1], t.Y[t.Count] = t.Y[1];
        t.Fixed[t.Count] = 1;
      }
      continue;
    }
    // A number past its list names no point of this piece: the rule is
    // passed over rather than written beyond the list's end.
    if (kind == 'G') {
      const size_t end = number == 1 ? 0 : 2;
      add(r, d.GrainLineEnds[end + (x ? 0 : 1)]);
    } else if (kind == 'S') {
      if (aux.Count == 0 || number > aux.Count) continue;
      const auto i = static_cast<int16_t>(number);
      add(r, x ? aux.X[i] : aux.Y[i]);
      aux.FixedMark[i] = 1;
    } else if (kind == 's') {
      if (chain.Count == 0 || number > chain.Count) continue;
      const auto i = static_cast<int16_t>(number);
      add(r, x ? chain.X[i] : chain.Y[i]);
      chain.Fixed[i] = 1;
    } else if (kind == 'T') {
      auto& labels = d.ExchangeLabels;
      if (!exchange || static_cast<size_t>(number) > labels.size()) continue;
      auto& l = labels[static_cast<size_t>(number - 1)];
      add(r, x ? l.x : l.y);
    } else {
      auto& marks = d.DigiMarkList;
      if (static_cast<size_t>(number) > marks.size()) continue;
      auto& m = marks[static_cast<size_t>(number - 1)];
      add(r, x ? m.x : m.y);
      // A mark its own rule moves no longer follows its outline point.
      if (d.BlockOptions.ImportPieceMode < 4) m.anchor = m.anchor > 0 ? static_cast<int16_t>(-m.anchor) : m.anchor == 0 ? kMarkOwnRule : m.anchor;
    }
  }
}

const GradeRuleNameIndex& RuleNames(Program& p) {
  GradeRuleNameIndex& index = p.digitizer.RuleNames;
  const grading::SizeTable& st = p.sizeTable;
  const auto count = static_cast<size_t>(std::clamp<int16_t>(st.CodeCount, 0, grading::kMaxCodes));
  const size_t named = std::min(count, st.CodeNames.size());
  if (index.names.size() == count &&
      std::equal(st.CodeNames.begin(), st.CodeNames.begin() + static_cast<std::ptrdiff_t>(named), index.names.begin()) &&
      std::all_of(index.names.begin() + static_cast<std::ptrdiff_t>(named), index.names.end(),
                  [](const std::string& n) { return n.empty(); }))
    return index;
  index.names.assign(count, std::string());
  std::copy_n(st.CodeNames.begin(), named, index.names.begin());
  index.byPiece.clear();
  index.gerberRows.clear();
  for (size_t c = 1; c <= count; ++c) {
    const std::string& name = index.names[c - 1];
    const auto r = static_cast<int16_t>(c);
    if (name.size() >= 3 && name.front() == '#' && name.back() == 'X') {
      const std::string_view digits = std::string_view(name).substr(1, name.size() - 2);
      const bool negative = !digits.empty() && digits.front() == '-';
      const std::string_view magnitude = negative ? digits.substr(1) : digits;
      // n in decimal, as the Gerber import names its rows.
      if (!magnitude.empty() && magnitude.size() <= 9 && (magnitude.size() == 1 || magnitude.front() != '0') &&
          std::all_of(magnitude.begin(), magnitude.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
        const int32_t n = LeadingNumber(magnitude);
        index.gerberRows.try_emplace(negative ? -n : n, r);
      }
    }
    if (name.size() < 5) continue;
    const std::string_view piece = std::string_view(name).substr(1, 2), point = std::string_view(name).substr(3);
    const char kind = point[0];
    const bool lettered = kind == 'G' || kind == 'S' || kind == 's' || kind == 'T';
    const int32_t number = LeadingNumber(lettered ? point.substr(1) : point);
    if (number == 0) continue;
    index.byPiece[std::string(piece)].push_back({r, name[0], lettered ? kind : char{0}, number});
    if (piece == "00") ++c;  // its Y row, taken with it
  }
  return index;
}

int16_t GerberRuleRow(Program& p, int32_t rule) {
  const GradeRuleNameIndex& index = RuleNames(p);
  const auto it = index.gerberRows.find(rule);
  return it == index.gerberRows.end() ? int16_t{0} : it->second;
}

}  // namespace tamsu::digitizer
