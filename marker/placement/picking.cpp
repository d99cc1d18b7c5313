// marker/placement: the piece picks of the running command (placement.h).
#include <algorithm>
#include <cmath>

#include "marker/placement/placement.h"
#include "marker/program.h"

namespace marker::placement {

namespace {

constexpr int16_t kTextAnchor = 50, kTextRecord = 51;

bool Laid(const files::MarkerPiece& mp) { return mp.LaidFlag > 0; }

}  // namespace

bool PointInPlacedOutline(const Program& p, int16_t piece, float x, float y) {
  const files::MarkerPiece& mp = p.pieces.MarkerPieceTable[static_cast<size_t>(piece)];
  if (mp.OutlineCount < 3) return false;
  if (x < mp.PlacedXMin || x > mp.PlacedXMax || y < mp.PlacedYMin || y > mp.PlacedYMax) return false;
  const files::PointStore& s = p.pieces.MarkerPointStore;
  bool inside = false;
  const int32_t first = mp.FirstPoint, n = mp.OutlineCount;
  for (int32_t k = 0, j = n - 1; k < n; j = k++) {
    const size_t a = files::PointStore::At(first + k), b = files::PointStore::At(first + j);
    const float ax = s.PlacedX[a], ay = s.PlacedY[a], bx = s.PlacedX[b], by = s.PlacedY[b];
    if ((ay > y) != (by > y) && x < (bx - ax) * (y - ay) / (by - ay) + ax) inside = !inside;
  }
  return inside;
}

void PickMarkerPiece(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  const float x = p.steps.MarkerPickPoint[0], y = p.steps.MarkerPickPoint[1];
  m.CurrentMarkerPiece = 0;
  for (int16_t k = m.MarkerPieceCount; k >= 1; --k) {
    if (!Laid(m.MarkerPieceTable[static_cast<size_t>(k)])) continue;
    if (PointInPlacedOutline(p, k, x, y)) {
      m.CurrentMarkerPiece = k;
      return;
    }
  }
}

void SnapToPieceVertex(Program& p, int16_t mode) {
  command::MarkerStepTable& st = p.steps;
  const size_t step = static_cast<size_t>(std::clamp<int16_t>(st.CurrentStep, 0, command::kMaxMarkerSteps));
  st.StepVertices[step] = 0;
  const files::MarkerPieceSet& m = p.pieces;
  const files::PointStore& s = m.MarkerPointStore;
  const float x = st.MarkerPickPoint[0], y = st.MarkerPickPoint[1];
  const bool allPoints = st.MarkerSnapMode == 2;
  float best = p.fabric.FabricWidth;
  int32_t found = 0;
  const int16_t from = mode == 0 ? int16_t{1} : m.CurrentMarkerPiece;
  const int16_t to = mode == 0 ? m.MarkerPieceCount : m.CurrentMarkerPiece;
  for (int16_t k = std::max<int16_t>(from, 1); k <= to; ++k) {
    const files::MarkerPiece& mp = m.MarkerPieceTable[static_cast<size_t>(k)];
    if (!Laid(mp)) continue;
    if (x < mp.PlacedXMin - best || x > mp.PlacedXMax + best || y < mp.PlacedYMin - best || y > mp.PlacedYMax + best)
      continue;
    const int32_t count = mp.OutlineCount + (allPoints ? mp.InnerCount : 0);
    for (int32_t i = 0; i < count; ++i) {
      const int32_t slot = mp.FirstPoint + i;
      const size_t at = files::PointStore::At(slot);
      if (i >= mp.OutlineCount) {
        // The entries after a text anchor or record are its data, no points.
        const int16_t kind = s.PlacedKind[at];
        if (kind == kTextAnchor) i += 2;
        else if (kind == kTextRecord) i += 3;
      }
      const float d = std::hypot(s.PlacedX[at] - x, s.PlacedY[at] - y);
      if (d < best) best = d, found = slot;
    }
  }
  st.StepVertices[step] = found;
}

void MoveSelectionBy(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  const float dx = p.matched.MoveDeltaX, dy = p.matched.MoveDeltaY;
  auto move = [&](int16_t k) {
    if (k < 1 || k > m.MarkerPieceCount) return;
    files::MarkerPiece& mp = m.MarkerPieceTable[static_cast<size_t>(k)];
    mp.PosX += dx, mp.PosY += dy;
    PlacePieceGeometry(p, k);
  };
  const MarkerSelection& sel = p.selection;
  if (sel.Count > 0) {
    for (int16_t i = 1; i <= sel.Count; ++i) move(sel.Pieces[static_cast<size_t>(i)]);
  } else {
    move(m.CurrentMarkerPiece);
  }
}

void LoadPieceOutlineBuffer(Program& p) {
  PieceOutlineBuffer& b = p.outline;
  b.Count = 0;
  const files::MarkerPieceSet& m = p.pieces;
  const int16_t k = m.CurrentMarkerPiece;
  if (k < 1 || k > m.MarkerPieceCount) return;
  const files::MarkerPiece& mp = m.MarkerPieceTable[static_cast<size_t>(k)];
  const files::PointStore& s = m.MarkerPointStore;
  const int32_t n = std::min<int32_t>(mp.OutlineCount, kOffsetSlots - 1);
  for (int32_t i = 0; i < n; ++i) {
    const size_t at = files::PointStore::At(mp.FirstPoint + i);
    b.X[static_cast<size_t>(i + 1)] = s.PlacedX[at];
    b.Y[static_cast<size_t>(i + 1)] = s.PlacedY[at];
  }
  b.Count = n;
  if (n > 1 && (b.X[1] != b.X[static_cast<size_t>(n)] || b.Y[1] != b.Y[static_cast<size_t>(n)])) {
    b.X[static_cast<size_t>(n + 1)] = b.X[1];
    b.Y[static_cast<size_t>(n + 1)] = b.Y[1];
    b.Count = n + 1;
  }
}

}  // namespace marker::placement
