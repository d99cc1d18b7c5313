// marker/view: match marks and matching after a drop (match.h).
#include "marker/view/match.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "marker/files/files_state.h"
#include "marker/words/piece_set_messages.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/view/draw.h"
#include "marker/view/numeric.h"

namespace marker::view {

namespace {

constexpr size_t kMaxPieceGroups = 10;
constexpr float kCrossMm = 20;

size_t Ref(int16_t entry, int16_t line) {
  if (entry < 0 || entry > command::kMaxMatchEntries || line < 0 || line >= command::kMatchLines)
    files::OutOfRange("match entry");
  return static_cast<size_t>(entry) * command::kMatchLines + static_cast<size_t>(line);
}

void Cross(Program& p, float x, float y, int16_t direction, int16_t pen) {
  const float factor = p.shell.settings.MarkerUnitFactor != 0 ? p.shell.settings.MarkerUnitFactor : 1;
  const float h = kCrossMm / factor;
  const int16_t keep = p.view.PlotPassState;
  if (keep < 2) p.view.PlotPassState = -1;
  const int32_t colour = MkPenColour(p, pen);
  if (direction == 1 || direction == 3) MkDrawLine(p, x - h, y, x + h, y, colour);
  if (direction == 2 || direction == 3) MkDrawLine(p, x, y - h, x, y + h, colour);
  p.view.PlotPassState = keep;
}

// Entries first..last of group g.
void Entries(const command::MatchGroupTable& t, int16_t g, int16_t& first, int16_t& last) {
  first = static_cast<int16_t>(t.CodeValue[static_cast<size_t>(g - 1)] % 100 + 1);
  last = static_cast<int16_t>(t.CodeValue[static_cast<size_t>(g)] % 100);
}

int16_t GroupLine(const command::MatchGroupTable& t, int16_t g) { return static_cast<int16_t>(t.CodeValue[static_cast<size_t>(g)] / 100); }

bool SameGarment(Program& p, int16_t groupLine, int16_t line) {
  files::MarkerPieceSet& m = p.pieces;
  if (groupLine < 0 || groupLine > files::kMaxAssortLines || line < 1) return false;
  return m.Line(groupLine).LineGarmentBase == m.Line(line).LineGarmentBase;
}

// The entry's offset for `line`, negated for a piece turned half round from
// its reference with "Fix Assort", and again with "Fix 180".
void Offset(Program& p, int16_t entry, int16_t line, float angle, float& dx, float& dy) {
  const command::MatchGroupTable& t = p.match;
  const size_t r = Ref(entry, line);
  dx = t.RefDx[r], dy = t.RefDy[r];
  const double n = std::nearbyint(static_cast<double>(angle) - t.RefAngle[r]);
  const bool half = std::fmod(n, 360.0) == 180;
  if (p.shell.settings.FixAssortFlag != 0 && half) dx = -dx, dy = -dy;
  if (p.shell.settings.FixDirection == 180 && half) dx = -dx, dy = -dy;
}

float SlantShift(Program& p, float yy) {
  const float offset = p.fabric.SlantOffset;
  if (offset == 0) return 0;
  const MarkerWindow& frame = p.view.FrameBase;
  const float height = frame.YMax - frame.YMin;
  float z = height != 0 ? (yy - frame.YMin) * offset / height : 0;
  if (z < 0) z -= offset;
  const float pitch = p.lattice.XPitch;
  if (pitch != 0) z -= std::floor(z / pitch) * pitch;
  return z;
}

}  // namespace

float LatticeSnap(float v, float t, float P) {
  if (P == 0) return v;
  const float r = t - std::floor((P / 2 + t) / P) * P;
  return std::floor((P / 2 + v) / P) * P + r;
}

void DrawMatchPickMark(Program& p, int16_t& piece, int16_t& notch, int16_t pen) {
  if (piece == 0) return;
  const command::MatchGroupTable& t = p.match;
  if (notch == 0)
    for (int16_t i = 1; i <= std::min(t.PickCount, command::kMaxMatchPicks); ++i)
      if (t.PickPiece[static_cast<size_t>(i)] == piece) notch = t.PickNotch[static_cast<size_t>(i)];
  if (notch == 0) {
    piece = 0;
    return;
  }
  const files::MarkerPiece& pc = p.pieces.Piece(piece);
  const files::PointStore& st = p.pieces.MarkerPointStore;
  const int32_t first = pc.FirstPoint + pc.OutlineCount, last = first + pc.InnerCount;
  float px = 0, py = 0;
  int16_t count = 0;
  bool found = false;
  for (int32_t k = first; k < last && !found; ++k) {
    const size_t at = files::PointStore::At(k);
    const int16_t kind = st.PlacedKind[at];
    if (kind >= 20 && kind <= 29 && ++count == notch) {
      found = true;
      break;
    }
    if (kind == 50) k += 2;
    if (kind == 51) k += 3;
    px = st.PlacedX[at], py = st.PlacedY[at];
  }
  if (!found) {
    piece = 0;
    return;
  }
  p.matched.MoveDeltaX = px, p.matched.MoveDeltaY = py;
  if (pen >= 0) Cross(p, px, py, p.display.MatchPickMode, pen);
}

void DrawMatchGroupMark(Program& p, int16_t n, int16_t pen) {
  const command::MatchGroupTable& t = p.match;
  if (t.GroupCount == 0) return;
  const files::MarkerPiece& piece = p.pieces.Piece(n);
  const MarkerWindow& w = p.view.MarkerViewWindow;
  if (!(piece.PlacedXMax >= w.XMin && w.XMax >= piece.PlacedXMin && piece.PlacedYMax >= w.YMin && w.YMax >= piece.PlacedYMin))
    return;
  placement::DecodePieceNumber(p, n);
  const int16_t line = p.pieces.CurrentPieceLine, slot = p.pieces.CurrentPieceSlot;
  for (int16_t g = 1; g <= std::min(t.GroupCount, command::kMaxMatchGroups); ++g) {
    if (!SameGarment(p, GroupLine(t, g), line)) continue;
    int16_t first = 0, last = 0;
    Entries(t, g, first, last);
    for (int16_t e = first; e <= std::min(last, command::kMaxMatchEntries); ++e) {
      if (t.EntrySlot[static_cast<size_t>(e)] != slot) continue;
      float dx = 0, dy = 0;
      Offset(p, e, line, piece.PieceAngle, dx, dy);
      Cross(p, piece.PosX - dx, piece.PosY - dy, static_cast<int16_t>((t.Mode[static_cast<size_t>(g)] - 1) % 3 + 1), pen);
    }
  }
}

void ApplyMatchAfterDrop(Program& p, float& x, float& y) {
  files::MarkerPieceSet& m = p.pieces;
  p.matched.MatchApplied = 0;
  const int16_t current = m.CurrentMarkerPiece;
  if (current > 0) {
    const files::MarkerPiece& piece = m.Piece(current);
    if (piece.PlacedYMax - piece.PlacedYMin > p.fabric.FabricWidth)
      words::ShowPieceSetMessage(p, words::kWordOverFabricWidth);
  }
  const command::MatchGroupTable& t = p.match;
  if (t.GroupCount == 0 || current <= 0) return;
  placement::DecodePieceNumber(p, current);
  const int16_t line = m.CurrentPieceLine, garment = m.CurrentPieceGarment, slot = m.CurrentPieceSlot;
  if (line <= 0) return;
  int32_t base = 0;
  for (int16_t j = 1; j < line; ++j) base += int32_t{m.Line(j).LineGarmentCount} * m.Line(j).LinePieceCount;
  base += int32_t{garment - 1} * m.Line(line).LinePieceCount;
  std::vector<int16_t> groups;
  for (int16_t g = 1; g <= std::min(t.GroupCount, command::kMaxMatchGroups); ++g) {
    if (!SameGarment(p, GroupLine(t, g), line)) continue;
    int16_t first = 0, last = 0;
    Entries(t, g, first, last);
    for (int16_t e = first; e <= std::min(last, command::kMaxMatchEntries); ++e)
      if (t.EntrySlot[static_cast<size_t>(e)] == slot && groups.size() < kMaxPieceGroups) groups.push_back(g);
  }
  const files::MarkerPiece& self = m.Piece(current);
  const command::MarkerLattice& lat = p.lattice;
  for (int16_t g : groups) {
    int16_t first = 0, last = 0;
    Entries(t, g, first, last);
    last = std::min(last, command::kMaxMatchEntries);
    float dx0 = 0, dy0 = 0;
    bool own = false;
    for (int16_t e = first; e <= last; ++e)
      if (base + t.EntrySlot[static_cast<size_t>(e)] == current) Offset(p, e, line, self.PieceAngle, dx0, dy0), own = true;
    int16_t mode = 0;
    for (int16_t e = first; e <= last && mode == 0; ++e) {
      const int32_t partner = base + t.EntrySlot[static_cast<size_t>(e)];
      if (partner == current || partner < 1 || partner > m.MarkerPieceCount) continue;
      const files::MarkerPiece& pp = m.Piece(partner);
      if (pp.LaidFlag < 1) continue;
      float dxp = 0, dyp = 0;
      Offset(p, e, line, pp.PieceAngle, dxp, dyp);
      mode = static_cast<int16_t>((t.Mode[static_cast<size_t>(g)] - 1) % 3 + 1);
      if (mode == 2 || mode == 3) x = LatticeSnap(x, pp.PosX - dxp - SlantShift(p, pp.PosY - dyp) + dx0, lat.XPitch);
      if (mode == 1 || mode == 3) y = LatticeSnap(y, pp.PosY - dyp + dy0, lat.YPitch);
    }
    if (mode == 0 && t.Mode[static_cast<size_t>(g)] > 3 && own) {
      mode = static_cast<int16_t>((t.Mode[static_cast<size_t>(g)] - 1) / 3);
      if (mode == 2 || mode == 3) x = LatticeSnap(x, dx0 + lat.XOrigin, lat.XPitch);
      if (mode == 1 || mode == 3) y = LatticeSnap(y, dy0 + lat.YOrigin, lat.YPitch);
    }
    if (mode == 0) continue;
    if (p.fabric.SlantOffset != 0 && (mode == 2 || mode == 3)) x += SlantShift(p, y - dy0);
    p.matched.MatchApplied = 1;
    p.matched.CurrentMatchMode = mode;
    return;
  }
}

namespace {

// Every match entry of the groups of CurrentMarkerPiece's garment that
// holds its slot, with the piece's line and garment copy.
template <class Visit>
void PartnerEntries(Program& p, Visit visit) {
  files::MarkerPieceSet& m = p.pieces;
  const command::MatchGroupTable& t = p.match;
  const int16_t current = m.CurrentMarkerPiece;
  if (t.GroupCount == 0 || current < 1 || current > m.MarkerPieceCount) return;
  placement::DecodePieceNumber(p, current);
  const int16_t line = m.CurrentPieceLine, garment = m.CurrentPieceGarment, slot = m.CurrentPieceSlot;
  if (line <= 0 || line >= command::kMatchLines) return;
  for (int16_t g = 1; g <= std::min(t.GroupCount, command::kMaxMatchGroups); ++g) {
    if (!SameGarment(p, GroupLine(t, g), line)) continue;
    int16_t first = 0, last = 0;
    Entries(t, g, first, last);
    for (int16_t e = std::max<int16_t>(first, 1); e <= std::min(last, command::kMaxMatchEntries); ++e)
      if (t.EntrySlot[static_cast<size_t>(e)] == slot) visit(Ref(e, line), garment);
  }
}

}  // namespace

std::vector<MatchTie> MatchTies(Program& p, int16_t piece) {
  std::vector<MatchTie> ties;
  files::MarkerPieceSet& m = p.pieces;
  const command::MatchGroupTable& t = p.match;
  if (t.GroupCount == 0 || piece < 1 || piece > m.MarkerPieceCount) return ties;
  placement::DecodePieceNumber(p, piece);
  const int16_t line = m.CurrentPieceLine, garment = m.CurrentPieceGarment, slot = m.CurrentPieceSlot;
  if (line <= 0 || line > files::kMaxAssortLines) return ties;
  int32_t base = 0;
  for (int16_t j = 1; j < line; ++j) base += int32_t{m.Line(j).LineGarmentCount} * m.Line(j).LinePieceCount;
  base += int32_t{garment - 1} * m.Line(line).LinePieceCount;
  for (int16_t g = 1; g <= std::min(t.GroupCount, command::kMaxMatchGroups); ++g) {
    if (!SameGarment(p, GroupLine(t, g), line)) continue;
    int16_t first = 0, last = 0;
    Entries(t, g, first, last);
    last = std::min(last, command::kMaxMatchEntries);
    bool holds = false;
    for (int16_t e = std::max<int16_t>(first, 1); e <= last; ++e) holds = holds || t.EntrySlot[static_cast<size_t>(e)] == slot;
    if (!holds) continue;
    MatchTie tie;
    tie.mode = t.Mode[static_cast<size_t>(g)];
    for (int16_t e = std::max<int16_t>(first, 1); e <= last; ++e) {
      const int32_t partner = base + t.EntrySlot[static_cast<size_t>(e)];
      if (partner != piece && partner >= 1 && partner <= m.MarkerPieceCount) tie.pieces.push_back(static_cast<int16_t>(partner));
    }
    ties.push_back(std::move(tie));
  }
  return ties;
}

void TakeMatchTurn(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  PartnerEntries(p, [&](size_t r, int16_t) {
    files::MarkerPiece& piece = m.Piece(m.CurrentMarkerPiece);
    piece.PieceAngle = p.match.RefAngle[r];
    piece.MirrorFlags = p.match.RefMirror[r];
  });
}

void ApplyMatchTurnRule(Program& p) {
  if (p.shell.settings.FixDirection == 180) return;
  files::MarkerPieceSet& m = p.pieces;
  command::MatchGroupTable& t = p.match;
  PartnerEntries(p, [&](size_t r, int16_t garment) {
    files::MarkerPiece& piece = m.Piece(m.CurrentMarkerPiece);
    const double turn = std::fmod(std::nearbyint(static_cast<double>(piece.PieceAngle) - t.RefAngle[r]), 180.0);
    if (turn == 0 && garment == 1) {
      // The first garment's piece sets the match: a half turn flips its offsets.
      if (t.RefAngle[r] != piece.PieceAngle) {
        t.RefAngle[r] = piece.PieceAngle;
        t.RefMirror[r] = piece.MirrorFlags;
        t.RefDx[r] = -t.RefDx[r];
        t.RefDy[r] = -t.RefDy[r];
      }
    } else {
      piece.PieceAngle = t.RefAngle[r];
      piece.MirrorFlags = t.RefMirror[r];
    }
  });
}

}  // namespace marker::view
