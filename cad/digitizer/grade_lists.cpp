// cad/digitizer: a digitized piece's point lists moved to the CurrentSize by
// the rule rows of its grade points (digitizer.h).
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
  for (int16_t r = 1; r <= st.CodeCount; ++r) {
    const std::string& name = grading::CodeName(p, r);
    if (name.size() < 5) continue;
    const char letter = name[0];
    const std::string_view piece = std::string_view(name).substr(1, 2), point = std::string_view(name).substr(3);
    const char kind = point[0];
    const bool lettered = kind == 'G' || kind == 'S' || kind == 's' || kind == 'T';
    const int32_t number = LeadingNumber(lettered ? point.substr(1) : point);
    if (number == 0) continue;
    if (piece == "00") {
      // A grade point: its Y row is the row after, which the loop passes over.
      for (auto& g : d.DigiGradePointList)
        if (g.label + labelOffset == number) {
          AddRuleRowOffset(p, r, g.x);
          if (r < grading::kMaxCodes) AddRuleRowOffset(p, static_cast<int16_t>(r + 1), g.y);
          break;
        }
      ++r;
      continue;
    }
    if (code.empty() || piece != code) continue;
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

}  // namespace tamsu::digitizer
