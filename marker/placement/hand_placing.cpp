// marker/placement: the undo ring's steps, returning a piece to stock and
// the group, partner and slide helpers of laying by hand (placement.h).
#include <algorithm>
#include <vector>

#include "marker/placement/placement.h"
#include "marker/program.h"

namespace marker::placement {

namespace {

UndoEntry& Entry(PlacementUndoRing& r, int16_t e) { return r.Entries[static_cast<size_t>(std::clamp<int16_t>(e, 0, kUndoSteps))]; }

// The line and garment copy of piece n by the numbering of the lines; 0, 0
// for an added copy or a number no line holds.
void LineAndGarment(const files::MarkerPieceSet& m, int16_t n, int16_t& line, int16_t& garment) {
  line = garment = 0;
  int32_t base = 0;
  for (int16_t j = 1; j <= std::min(m.AssortLineCount, files::kMaxAssortLines); ++j) {
    const files::AssortLine& l = m.AssortLines[static_cast<size_t>(j)];
    const int32_t span = int32_t{l.LinePieceCount} * l.LineGarmentCount;
    if (l.LinePieceCount > 0 && n > base && n <= base + span) {
      line = j;
      garment = static_cast<int16_t>((n - base - 1) / l.LinePieceCount + 1);
      return;
    }
    base += span;
  }
}

// Every slot of the point store from `from` on moved down by `by`.
void ClosePoints(files::PointStore& s, int32_t from, int32_t to, int32_t by) {
  s.SourceChanged();
  for (int32_t k = from; k < to; ++k) {
    const size_t a = files::PointStore::At(k), b = files::PointStore::At(k - by);
    s.SourceX[b] = s.SourceX[a], s.SourceY[b] = s.SourceY[a];
    s.PlacedX[b] = s.PlacedX[a], s.PlacedY[b] = s.PlacedY[a];
    s.PointKind[b] = s.PointKind[a], s.PointStyle[b] = s.PointStyle[a], s.PointDigit[b] = s.PointDigit[a];
    s.PlacedKind[b] = s.PlacedKind[a], s.PlacedStyle[b] = s.PlacedStyle[a], s.PlacedDigit[b] = s.PlacedDigit[a];
  }
}

int32_t PieceEnd(const files::MarkerPiece& mp) { return mp.FirstPoint + mp.OutlineCount + mp.InnerCount; }

// The pair of added copies first, first + 1 leaves the piece table and the
// point store; the pieces behind it move up by two, and what names them by
// number (the undo ring, the range groups, the selection) follows.
void RemoveCopyPair(Program& p, int16_t first) {
  files::MarkerPieceSet& m = p.pieces;
  const int16_t second = static_cast<int16_t>(std::min<int>(first + 1, m.MarkerPieceCount));
  const int16_t gone = static_cast<int16_t>(second - first + 1);
  const files::MarkerPiece& a = m.Piece(first);
  const files::MarkerPiece& b = m.Piece(second);
  const int32_t start = std::min(a.FirstPoint, b.FirstPoint);
  const int32_t end = std::max(PieceEnd(a), PieceEnd(b));
  int32_t last = end;
  for (int16_t k = static_cast<int16_t>(second + 1); k <= m.MarkerPieceCount; ++k) last = std::max(last, PieceEnd(m.Piece(k)));
  const int32_t span = end - start;
  if (span > 0) ClosePoints(m.MarkerPointStore, end, last, span);
  for (int16_t k = static_cast<int16_t>(second + 1); k <= m.MarkerPieceCount; ++k) {
    files::MarkerPiece& mp = m.Piece(k);
    if (mp.FirstPoint >= end) mp.FirstPoint -= span;
    m.Piece(k - gone) = std::move(mp);
  }
  for (int16_t k = static_cast<int16_t>(m.MarkerPieceCount - gone + 1); k <= m.MarkerPieceCount; ++k) m.Piece(k) = {};
  m.MarkerPieceCount = static_cast<int16_t>(m.MarkerPieceCount - gone);
  auto renumber = [&](int16_t& n) -> bool {  // false: n was removed
    if (n >= first && n <= second) return false;
    if (n > second) n = static_cast<int16_t>(n - gone);
    return true;
  };
  for (int16_t e = 0; e <= kUndoSteps; ++e) {
    UndoEntry& u = Entry(p.placing.Undo, e);
    if (u.UndoPiece != 0 && !renumber(u.UndoPiece)) u.UndoPiece = 0;
  }
  auto closeList = [&](auto& list, int16_t& count) {
    int16_t kept = 0;
    for (int16_t i = 1; i <= count; ++i) {
      int16_t n = list[static_cast<size_t>(i)];
      if (renumber(n)) list[static_cast<size_t>(++kept)] = n;
    }
    count = kept;
  };
  closeList(p.selection.Pieces, p.selection.Count);
  for (int16_t g = 1; g <= std::min(p.ranges.Count, command::kMaxRangeGroups); ++g) {
    auto& group = p.ranges.Groups[static_cast<size_t>(g)];
    int16_t count = std::min(group[0], command::kMaxRangeGroups);
    closeList(group, count);
    group[0] = count;
  }
}

}  // namespace

void BeginUndoStep(Program& p) {
  const files::MarkerPieceSet& m = p.pieces;
  UndoEntry& e = Entry(p.placing.Undo, 0);
  const int16_t k = m.CurrentMarkerPiece;
  e = {};
  if (k < 1 || k > m.MarkerPieceCount) return;
  const files::MarkerPiece& mp = m.MarkerPieceTable[static_cast<size_t>(k)];
  e.UndoPiece = k;
  e.BeforeX = mp.PosX, e.BeforeY = mp.PosY, e.BeforeAngle = mp.PieceAngle, e.BeforeFlags = mp.MirrorFlags;
}

void PushUndoStep(Program& p) {
  const files::MarkerPieceSet& m = p.pieces;
  PlacementUndoRing& r = p.placing.Undo;
  const UndoEntry open = Entry(r, 0);
  const int16_t k = m.CurrentMarkerPiece;
  if (open.UndoPiece == 0 || k < 1 || k > m.MarkerPieceCount) return;
  r.UndoPosition = static_cast<int16_t>(r.UndoPosition % kUndoSteps + 1);
  UndoEntry& e = Entry(r, r.UndoPosition);
  e = open;
  e.UndoPiece = k;
  const files::MarkerPiece& mp = m.MarkerPieceTable[static_cast<size_t>(k)];
  e.AfterX = mp.PosX, e.AfterY = mp.PosY, e.AfterAngle = mp.PieceAngle, e.AfterFlags = mp.MirrorFlags;
  // What was ahead of an undone step is no longer a future of this one.
  r.StepsBack = static_cast<int16_t>(std::min<int>(r.StepsBack + 1, kUndoSteps));
  r.StepsAhead = 0;
  Entry(r, 0) = {};  // one step a change: the next change opens its own
}

void DropUndoStep(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  UndoEntry& open = Entry(p.placing.Undo, 0);
  const int16_t k = open.UndoPiece;
  if (k >= 1 && k <= m.MarkerPieceCount && k == m.CurrentMarkerPiece) {
    files::MarkerPiece& mp = m.MarkerPieceTable[static_cast<size_t>(k)];
    mp.PosX = open.BeforeX, mp.PosY = open.BeforeY, mp.PieceAngle = open.BeforeAngle, mp.MirrorFlags = open.BeforeFlags;
    PlacePieceGeometry(p, k);
  }
  open = {};
}

void EmptyUndoRing(Program& p) { p.placing.Undo = {}; }

void DeleteCopiedPiece(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  const int16_t k = m.CurrentMarkerPiece;
  if (k < 1 || k > m.MarkerPieceCount) return;
  if (k > m.GarmentPieceCount) {
    // Copies are added in pairs after the garment pieces.
    const int16_t first = static_cast<int16_t>(m.GarmentPieceCount + (k - m.GarmentPieceCount - 1) / 2 * 2 + 1);
    RemoveCopyPair(p, first);
    if (m.CurrentMarkerPiece > m.MarkerPieceCount) m.CurrentMarkerPiece = 0;
    return;
  }
  files::MarkerPiece& mp = m.Piece(k);
  const bool laid = mp.LaidFlag != 0;
  mp.PosX = mp.PosY = mp.PieceAngle = 0;
  mp.MirrorFlags = 0;
  mp.FixAssortAngle = 0, mp.FixAssortFlags = 0;
  mp.LaidFlag = 0;
  PlacePieceGeometry(p, k);
  // A piece already in stock is not counted twice.
  if (!laid) return;
  DecodePieceNumber(p, k);
  const int16_t line = m.CurrentPieceLine, slot = m.CurrentPieceSlot;
  if (line < 1 || slot < 1) return;
  int16_t& stock = m.SlotStock(slot, line);
  stock = static_cast<int16_t>(std::min<int>(stock + 1, m.Line(line).LineGarmentCount));
  if (stock == 1 && line == m.CurrentStyleCode && Status().StockChanged) Status().StockChanged(p);
}

void SelectPieceGroup(Program& p, int16_t piece) {
  const command::PieceRangeGroups& r = p.ranges;
  for (int16_t g = 1; g <= std::min(r.Count, command::kMaxRangeGroups); ++g) {
    const auto& group = r.Groups[static_cast<size_t>(g)];
    const int16_t count = std::min(group[0], command::kMaxRangeGroups);
    if (std::find(group.begin() + 1, group.begin() + 1 + count, piece) == group.begin() + 1 + count) continue;
    MarkerSelection& sel = p.selection;
    sel.Count = count;
    for (int16_t i = 1; i <= count; ++i) sel.Pieces[static_cast<size_t>(i)] = group[static_cast<size_t>(i)];
    return;
  }
}

void SlideToContact(Program& p) {
  // A drop the matching moved keeps its match.
  if (p.matched.MatchApplied != 1) BumpPiece(p, 0);
  p.matched.MoveDeltaX = p.matched.MoveDeltaY = 0;
}

void MoveAssortPartners(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  const int16_t k = m.CurrentMarkerPiece;
  const float dx = p.matched.MoveDeltaX, dy = p.matched.MoveDeltaY;
  if (k < 1 || k > m.MarkerPieceCount || (dx == 0 && dy == 0)) return;
  int16_t line = 0, garment = 0;
  LineAndGarment(m, k, line, garment);
  if (line == 0) return;
  for (int16_t n = 1; n <= m.GarmentPieceCount && n <= m.MarkerPieceCount; ++n) {
    files::MarkerPiece& mp = m.Piece(n);
    if (n == k || mp.LaidFlag == 0 || mp.PosX == 0) continue;
    int16_t l = 0, g = 0;
    LineAndGarment(m, n, l, g);
    if (l != line || g != garment) continue;
    if (Drawing().Piece) Drawing().Piece(p, n, 0);
    mp.PosX += dx, mp.PosY += dy;
    PlacePieceGeometry(p, n);
    if (Drawing().Piece) Drawing().Piece(p, n, 1);
  }
}

void ResumePieceDrag(Program& p) {
  const files::MarkerPieceSet& m = p.pieces;
  const int16_t k = m.CurrentMarkerPiece;
  if (k < 1 || k > m.MarkerPieceCount) return;
  command::MarkerStepTable& s = p.steps;
  if (s.CarryState == 1) {
    // The redraw drew the carried piece where it lay; it is carried, not there.
    if (Drawing().Piece) Drawing().Piece(p, k, 0);
    LoadPieceOutlineBuffer(p);
  } else if (s.CarryState == 2) {
    s.SlideAnchorX = m.MarkerPieceTable[static_cast<size_t>(k)].PosX;
    s.SlideAnchorY = m.MarkerPieceTable[static_cast<size_t>(k)].PosY;
  }
}

}  // namespace marker::placement
