// marker/command: the "Assortment" command (assortment.h).
#include "marker/command/assortment.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "marker/files/garments.h"
#include "marker/program.h"
#include "marker/words/words.h"

namespace marker::command {

namespace {

constexpr int16_t kGarmentForm = 2, kStatusBuilding = 2, kStatusReady = 3;
constexpr int64_t kPointLimit = 688001, kPieceLimit = 4001;

// The line half as it stood, to put back after a refused build.
struct LineHalf {
  int16_t count;
  std::array<files::AssortLine, files::kMaxAssortLines + 1> lines;
  files::CellTable<int16_t> copyFlag, mirror, stock, stockMark, copies, quantity;
  files::CellTable<std::string> textA, textB;
  std::vector<int16_t> laid;
  explicit LineHalf(const files::MarkerPieceSet& m)
      : count(m.AssortLineCount), lines(m.AssortLines), copyFlag(m.SlotCopyFlag), mirror(m.SlotMirror),
        stock(m.SlotStock), stockMark(m.SlotStockMark), copies(m.KindCopies), quantity(m.KindQuantity),
        textA(m.SlotTextA), textB(m.SlotTextB) {
    for (const files::MarkerCode& c : m.MarkerCodeTable) laid.push_back(c.CodeLaidGarments);
  }
  void Restore(files::MarkerPieceSet& m) const {
    m.AssortLineCount = count;
    m.AssortLines = lines;
    m.SlotCopyFlag = copyFlag, m.SlotMirror = mirror, m.SlotStock = stock, m.SlotStockMark = stockMark;
    m.KindCopies = copies, m.KindQuantity = quantity, m.SlotTextA = textA, m.SlotTextB = textB;
    for (size_t c = 0; c < laid.size(); ++c) m.MarkerCodeTable[c].CodeLaidGarments = laid[c];
  }
};

}  // namespace

bool RunAssortment(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  const int16_t codes = std::min(m.GarmentCodeCount, files::kMaxMarkerCodes);
  int64_t points = 0, pieces = 0, lines = 0;
  const bool onePerGarment = p.shell.settings.GarOneArtOneCor != 0;
  for (int16_t c = 1; c <= codes; ++c) {
    const files::MarkerCode& code = m.Code(c);
    const int64_t count = code.CodeAssortCount;
    if (count <= 0) continue;
    points += count * code.CodePointsPerGarment;
    pieces += count * code.CodeKindCount;
    lines += onePerGarment ? count : 1;
  }
  if (points >= kPointLimit || pieces >= kPieceLimit) {
    files::ShowPieceSetMessage(p, files::kWordOver4000Pieces);
    return false;
  }
  if (lines > files::kMaxAssortLines) {
    files::ShowPieceSetMessage(p, files::kWordOver80Codes);
    return false;
  }
  const LineHalf before(m);
  int16_t j = 0;
  for (int16_t c = 1; c <= codes; ++c) {
    files::MarkerCode& code = m.Code(c);
    code.CodeLaidGarments = code.CodeAssortCount > 0 ? code.CodeAssortCount : 0;
    if (code.CodeAssortCount <= 0) continue;
    const int16_t lineCount = onePerGarment ? code.CodeAssortCount : 1;
    for (int16_t g = 0; g < lineCount; ++g) {
      files::AssortLine& line = m.Line(++j);
      line.LineCodeName = code.CodeName;
      line.LineGarmentBase = code.CodeGarmentBase;
      line.LinePieceCount = code.CodeKindCount;
      line.LineGarmentCount = onePerGarment ? 1 : code.CodeAssortCount;
      line.LineStyleName = code.CodeStyleName;
      for (int16_t s = 1; s <= code.CodeKindCount; ++s) {
        m.SlotTextA(s, j) = m.CodeKindTextA(s, c);
        m.SlotTextB(s, j) = m.CodeKindTextB(s, c);
        m.KindCopies(s, j) = 1;
        m.SlotMirror(s, j) = 0;
        m.SlotStock(s, j) = line.LineGarmentCount;
      }
    }
  }
  m.AssortLineCount = j;
  if (j == 0) {
    m.MarkerPieceCount = m.GarmentPieceCount = m.CurrentStyleCode = 0;
    return true;
  }
  words::LoadMarkerFileWords(p, kGarmentForm, kStatusBuilding);
  const std::string keyword = p.steps.MarkerCommandKeyword;
  p.steps.MarkerCommandKeyword = "Assortment";
  const bool built = files::BuildMarkerPieceSet(p, 1);
  p.steps.MarkerCommandKeyword = keyword;
  if (!built) before.Restore(m);
  words::LoadMarkerFileWords(p, kGarmentForm, kStatusReady);
  return built;
}

}  // namespace marker::command
