// marker/command: the "Assortment" command (assortment.h).
#include "marker/command/assortment.h"

#include <algorithm>
#include <array>
#include <map>
#include <type_traits>
#include <cstdint>
#include <string>
#include <vector>

#include "marker/files/assort_flags.h"
#include "marker/files/garments.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/shell/stock_panel.h"
#include "marker/view/redraw.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/services.h"

namespace marker::command {

namespace {

namespace ui = platform::ui;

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

// ---- Keeping the laid pieces across a rebuild. A piece is known by its
// line (garment base, code name and which of the lines of that code it
// is), its garment, its kind and which copy of the kind it is; slot
// numbers move when copies are added or taken away.

bool SameCode(const files::AssortLine& a, const files::AssortLine& b) {
  return a.LineGarmentBase == b.LineGarmentBase && a.LineCodeName == b.LineCodeName;
}

std::string LineKey(files::MarkerPieceSet& m, int16_t j) {
  int n = 0;
  for (int16_t i = 1; i < j; ++i) n += SameCode(m.Line(i), m.Line(j));
  return m.Line(j).LineGarmentBase + '\n' + m.Line(j).LineCodeName + '\n' + std::to_string(n);
}

// The code a line was made from, 0 none.
int16_t LineCode(files::MarkerPieceSet& m, int16_t j) {
  const files::AssortLine& line = m.Line(j);
  for (int16_t c = 1; c <= std::min(m.GarmentCodeCount, files::kMaxMarkerCodes); ++c)
    if (m.Code(c).CodeGarmentBase == line.LineGarmentBase && m.Code(c).CodeName == line.LineCodeName) return c;
  return 0;
}

// The kinds of a line's garment: its code's, or one a slot without a code.
int16_t LineKinds(files::MarkerPieceSet& m, int16_t j) {
  const int16_t c = LineCode(m, j);
  return std::min<int16_t>(c > 0 ? m.Code(c).CodeKindCount : m.Line(j).LinePieceCount, files::kMaxKinds);
}

// Slot `slot` of line j as (kind, copy of the kind from 0).
void KindOfSlot(files::MarkerPieceSet& m, int16_t j, int16_t slot, int16_t& kind, int16_t& copy) {
  const int16_t c = LineCode(m, j);
  if (c > 0) {
    int16_t start = 1;
    for (int16_t k = 1; k <= LineKinds(m, j); ++k) {
      const int16_t n = std::max<int16_t>(m.KindCopies(k, j), 0);
      if (slot < start + n) {
        kind = k, copy = static_cast<int16_t>(slot - start);
        return;
      }
      start = static_cast<int16_t>(start + n);
    }
  }
  kind = slot, copy = 0;
}

struct Places {
  std::map<std::string, files::MarkerPiece> laid;
};

std::string PieceKey(Program& p, int16_t n) {
  files::MarkerPieceSet& m = p.pieces;
  placement::DecodePieceNumber(p, n);
  const int16_t j = m.CurrentPieceLine, g = m.CurrentPieceGarment, s = m.CurrentPieceSlot;
  if (j < 1 || s < 1) return {};
  int16_t kind = 0, copy = 0;
  KindOfSlot(m, j, s, kind, copy);
  return LineKey(m, j) + '\n' + std::to_string(g) + '\n' + std::to_string(kind) + '\n' + std::to_string(copy);
}

Places RememberPlaces(Program& p) {
  Places places;
  files::MarkerPieceSet& m = p.pieces;
  for (int16_t n = 1; n <= m.GarmentPieceCount; ++n)
    if (m.Piece(n).LaidFlag != 0)
      if (std::string key = PieceKey(p, n); !key.empty()) places.laid[key] = m.Piece(n);
  return places;
}

void Redraw(Program& p) {
  view::ClearMarkerViews(p);
  view::RedrawMarker(p);
}

// After the rebuild every piece lies in stock but those remembered, which
// go back where they lay; the piece numbers are new, so the selection, the
// groups, the match picks and the undo steps go.
void RestorePlaces(Program& p, const Places& places) {
  files::MarkerPieceSet& m = p.pieces;
  for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) {
    files::MarkerPiece& mp = m.Piece(n);
    mp.PosX = mp.PosY = mp.PieceAngle = 0;
    mp.MirrorFlags = mp.LaidFlag = 0;
    mp.FixAssortAngle = 0, mp.FixAssortFlags = 0;
    const auto it = places.laid.find(PieceKey(p, n));
    if (it != places.laid.end()) {
      const files::MarkerPiece& was = it->second;
      mp.PosX = was.PosX, mp.PosY = was.PosY, mp.PieceAngle = was.PieceAngle, mp.MirrorFlags = was.MirrorFlags;
      mp.FixAssortAngle = was.FixAssortAngle, mp.FixAssortFlags = was.FixAssortFlags;
      mp.LaidFlag = m.CurrentPieceLine;
    }
    placement::PlacePieceGeometry(p, n);
  }
  placement::RecountStockPieces(p);
  placement::EmptyUndoRing(p);
  p.selection.Count = 0;
  p.ranges.Count = 0;
  p.match.PickCount = 0;
  m.CurrentMarkerPiece = 0;
  m.MarkerModified = 1;
  int16_t all = 0;
  shell::DrawStockPieces(p, all);
  shell::UpdateStockCountLabels(p);
  placement::UpdateMarkerLength(p);
  Redraw(p);
}

// Builds the piece set under `keyword` from the lines as they now stand;
// a refused build puts `before` back.
bool Rebuild(Program& p, const LineHalf& before, const Places& places, std::string_view keyword) {
  files::MarkerPieceSet& m = p.pieces;
  if (m.AssortLineCount == 0) {
    m.MarkerPieceCount = m.GarmentPieceCount = m.CurrentStyleCode = 0;
    RestorePlaces(p, places);
    return true;
  }
  const std::string running = p.steps.MarkerCommandKeyword;
  p.steps.MarkerCommandKeyword = keyword;
  const bool built = files::BuildMarkerPieceSet(p, 1);
  p.steps.MarkerCommandKeyword = running;
  if (!built) {
    before.Restore(m);
    return false;
  }
  RestorePlaces(p, places);
  return true;
}

// A new line of code c with `garments` garments, after the last.
bool AddLine(files::MarkerPieceSet& m, int16_t c, int16_t garments) {
  if (m.AssortLineCount >= files::kMaxAssortLines) return false;
  const files::MarkerCode& code = m.Code(c);
  const int16_t j = ++m.AssortLineCount;
  files::AssortLine& line = m.Line(j);
  line.LineCodeName = code.CodeName;
  line.LineGarmentBase = code.CodeGarmentBase;
  line.LinePieceCount = code.CodeKindCount;
  line.LineGarmentCount = garments;
  line.LineStyleName = code.CodeStyleName;
  for (int16_t s = 1; s <= std::min(code.CodeKindCount, files::kMaxKinds); ++s) {
    m.SlotTextA(s, j) = m.CodeKindTextA(s, c);
    m.SlotTextB(s, j) = m.CodeKindTextB(s, c);
    m.KindCopies(s, j) = 1;
    m.SlotMirror(s, j) = 0;
    m.SlotCopyFlag(s, j) = 1;
    m.SlotStockMark(s, j) = 0;
    m.SlotStock(s, j) = garments;
  }
  return true;
}

// Line j leaves the marker: the lines after it move up, cells and all.
void RemoveLine(files::MarkerPieceSet& m, int16_t j) {
  const int16_t last = m.AssortLineCount;
  auto shift = [&](auto& table) {
    for (int16_t i = j; i <= last; ++i)
      for (int16_t k = 0; k <= files::kMaxKinds; ++k) {
        using Cell = std::remove_reference_t<decltype(table(k, i))>;
        table(k, i) = i < last ? table(k, i + 1) : Cell{};
      }
  };
  shift(m.SlotCopyFlag), shift(m.SlotMirror), shift(m.SlotStock), shift(m.SlotStockMark);
  shift(m.SlotTextA), shift(m.SlotTextB), shift(m.KindCopies), shift(m.KindQuantity), shift(m.StockSlotOrder);
  for (int16_t i = j; i < last; ++i) m.Line(i) = m.Line(i + 1);
  m.Line(last) = files::AssortLine{};
  m.AssortLineCount = static_cast<int16_t>(last - 1);
}

// Every code's garments laid over its lines, which the builder matches.
void CountLaidGarments(files::MarkerPieceSet& m) {
  for (int16_t c = 1; c <= std::min(m.GarmentCodeCount, files::kMaxMarkerCodes); ++c) {
    files::MarkerCode& code = m.Code(c);
    int32_t n = 0;
    for (int16_t j = 1; j <= m.AssortLineCount; ++j)
      if (m.Line(j).LineGarmentBase == code.CodeGarmentBase && m.Line(j).LineCodeName == code.CodeName)
        n += m.Line(j).LineGarmentCount;
    code.CodeLaidGarments = static_cast<int16_t>(std::min<int32_t>(n, 32767));
  }
}

// The copy panel's choice: a list's entry, -1 when none is chosen.
int32_t ListChoice(Program& p, const char* name) {
  ui::Form* f = p.os ? ui::FindForm(p.os->windows, "CpyPcsFrm") : nullptr;
  ui::Control* c = f ? f->Find(name) : nullptr;
  return c ? c->listIndex : -1;
}

// The slots of line j laid out afresh for `copies` pieces of `kind`: the
// kind's own piece and the copies it keeps keep their cells; new copies
// take the cells of the kind's own piece; every copy turned (1), mirrored
// (-1) or plain (0) as `turn` says. False when the garment would pass 400
// slots.
bool SetKindCopies(files::MarkerPieceSet& m, int16_t j, int16_t kind, int16_t copies, int16_t turn) {
  struct Cells {
    int16_t copyFlag = 1, mirror = 0, stock = 0, stockMark = 0;
    std::string a, b;
  };
  const int16_t kinds = LineKinds(m, j), code = LineCode(m, j);
  if (code == 0 || kind < 1 || kind > kinds) return true;
  std::vector<Cells> fresh;
  int16_t slot = 1;
  for (int16_t k = 1; k <= kinds; ++k) {
    const int16_t had = std::max<int16_t>(m.KindCopies(k, j), 0);
    const int16_t want = k == kind ? copies : had;
    for (int16_t c = 0; c < want; ++c) {
      Cells cell;
      const int16_t from = static_cast<int16_t>(c < had ? slot + c : slot);
      if (had > 0 && from <= files::kMaxKinds) {
        cell = {m.SlotCopyFlag(from, j), m.SlotMirror(from, j), m.SlotStock(from, j), m.SlotStockMark(from, j),
                m.SlotTextA(from, j), m.SlotTextB(from, j)};
      } else {
        cell.a = m.CodeKindTextA(k, code), cell.b = m.CodeKindTextB(k, code);
      }
      if (k == kind && c > 0) cell.mirror = turn, cell.copyFlag = turn == -1 ? int16_t{-1} : int16_t{1};
      if (k == kind && c >= had) cell.stock = m.Line(j).LineGarmentCount, cell.stockMark = 0;
      fresh.push_back(cell);
    }
    slot = static_cast<int16_t>(slot + had);
  }
  if (fresh.size() > size_t{files::kMaxKinds}) return false;
  const int16_t before = m.Line(j).LinePieceCount;
  for (int16_t s = 1; s <= std::max<int16_t>(before, static_cast<int16_t>(fresh.size())) && s <= files::kMaxKinds; ++s) {
    const Cells cell = s <= static_cast<int16_t>(fresh.size()) ? fresh[static_cast<size_t>(s - 1)] : Cells{1, 0, 0, 0, {}, {}};
    m.SlotCopyFlag(s, j) = cell.copyFlag, m.SlotMirror(s, j) = cell.mirror;
    m.SlotStock(s, j) = cell.stock, m.SlotStockMark(s, j) = cell.stockMark;
    m.SlotTextA(s, j) = cell.a, m.SlotTextB(s, j) = cell.b;
  }
  m.KindCopies(kind, j) = copies;
  m.Line(j).LinePieceCount = static_cast<int16_t>(fresh.size());
  return true;
}

}  // namespace

bool RebuildKeepingPlaces(Program& p) {
  const LineHalf before(p.pieces);
  const Places places = RememberPlaces(p);
  return Rebuild(p, before, places, p.steps.MarkerCommandKeyword);
}

bool ChangeAssortment(Program& p, int16_t mode) {
  files::MarkerPieceSet& m = p.pieces;
  const int16_t codes = std::min(m.GarmentCodeCount, files::kMaxMarkerCodes);
  bool any = false;
  for (int16_t c = 1; c <= codes; ++c) any = any || m.Code(c).CodeAssortDelta > 0;
  if (!any || (mode != 1 && mode != -1)) return false;
  const LineHalf before(m);
  const Places places = RememberPlaces(p);
  const bool onePerGarment = p.shell.settings.GarOneArtOneCor != 0;
  for (int16_t c = 1; c <= codes; ++c) {
    const int16_t delta = m.Code(c).CodeAssortDelta;
    if (delta <= 0) continue;
    std::vector<int16_t> lines;
    for (int16_t j = 1; j <= m.AssortLineCount; ++j)
      if (m.Line(j).LineGarmentBase == m.Code(c).CodeGarmentBase && m.Line(j).LineCodeName == m.Code(c).CodeName)
        lines.push_back(j);
    bool fits = true;
    if (mode == 1 && onePerGarment) {
      for (int16_t g = 0; g < delta && fits; ++g) fits = AddLine(m, c, 1);
    } else if (mode == 1 && !lines.empty()) {
      files::AssortLine& line = m.Line(lines.back());
      fits = int32_t{line.LineGarmentCount} + delta <= 32767;
      if (fits) line.LineGarmentCount = static_cast<int16_t>(line.LineGarmentCount + delta);
    } else if (mode == 1) {
      fits = AddLine(m, c, delta);
    } else {
      int16_t left = delta;
      for (auto it = lines.rbegin(); it != lines.rend() && left > 0; ++it) {
        files::AssortLine& line = m.Line(*it);
        const int16_t off = std::min(left, line.LineGarmentCount);
        line.LineGarmentCount = static_cast<int16_t>(line.LineGarmentCount - off);
        left = static_cast<int16_t>(left - off);
        if (line.LineGarmentCount <= 0) RemoveLine(m, *it);
      }
    }
    if (!fits) {
      before.Restore(m);
      files::ShowPieceSetMessage(p, files::kWordOver80Codes);
      return false;
    }
  }
  CountLaidGarments(m);
  return Rebuild(p, before, places, mode == 1 ? "AddAssort" : "DelAssort");
}

bool CopyPieces(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  const int32_t codeChoice = ListChoice(p, "CodeCmb"), slotChoice = ListChoice(p, "PatIdCmb");
  const int32_t copies = ListChoice(p, "CpyNoCmb");
  const int16_t j = static_cast<int16_t>(codeChoice + 1), slot = static_cast<int16_t>(slotChoice + 1);
  if (codeChoice < 0 || slotChoice < 0 || copies < 0) {
    words::MarkerMessage(p, words::kMkMsgCopyChoose);
    return false;
  }
  if (j > m.AssortLineCount || slot > m.Line(j).LinePieceCount || copies > m.CopyNumberLimit) return false;
  ui::Form* f = ui::FindForm(p.os->windows, "CpyPcsFrm");
  const ui::Control* turned = f->Find("CpyTp", 0);
  const ui::Control* mirrored = f->Find("CpyTp", 1);
  const int16_t turn = turned && turned->value == 1 ? int16_t{1} : mirrored && mirrored->value == 1 ? int16_t{-1} : int16_t{0};
  int16_t kind = 0, copy = 0;
  KindOfSlot(m, j, slot, kind, copy);
  const LineHalf before(m);
  const Places places = RememberPlaces(p);
  for (int16_t line = 1; line <= m.AssortLineCount; ++line) {
    if (line != j && (m.AllCodeOption == 0 || m.Line(line).LineGarmentBase != m.Line(j).LineGarmentBase)) continue;
    if (!SetKindCopies(m, line, kind, static_cast<int16_t>(copies), turn)) {
      before.Restore(m);
      files::ShowPieceSetMessage(p, files::kWordOver4000Pieces);
      return false;
    }
  }
  // A choice the lines already hold (one copy of a kind that has one) is
  // told, and the panel keeps it: nothing is built again.
  bool same = m.AssortLineCount == before.count;
  for (int16_t line = 1; line <= m.AssortLineCount && same; ++line) {
    same = m.Line(line).LinePieceCount == before.lines[static_cast<size_t>(line)].LinePieceCount &&
           m.KindCopies(kind, line) == before.copies(kind, line);
    for (int16_t s = 1; s <= m.Line(line).LinePieceCount && same && s <= files::kMaxKinds; ++s)
      same = m.SlotMirror(s, line) == before.mirror(s, line) && m.SlotCopyFlag(s, line) == before.copyFlag(s, line);
  }
  if (same) {
    before.Restore(m);
    words::MarkerMessage(p, words::kMkMsgCopyUnchanged,
                         m.Line(j).LineCodeName + ", " + std::to_string(slot) + ": " + std::to_string(copies));
    return false;
  }
  int16_t changed = 0;
  for (int16_t line = 1; line <= m.AssortLineCount && changed == 0; ++line)
    for (int16_t k = 1; k <= LineKinds(m, line); ++k) changed = m.KindCopies(k, line) != 1 ? int16_t{1} : changed;
  m.KindCopiesChanged = changed;
  const bool built = Rebuild(p, before, places, "CpyPcs");
  files::FillCopyCodeList(p);
  return built;
}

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
