// marker/output: the checked edits of the NC cut path (nc_cut.h).
#include <algorithm>
#include <cstddef>
#include <vector>

#include "marker/output/nc_cut.h"

namespace marker::output {

namespace {

size_t U(int32_t k) { return static_cast<size_t>(k); }

int32_t EndEntry(const NcCutPathTable& t) { return t.Start[U(t.PieceCount) + 1]; }

}  // namespace

void ClearNcCutPath(NcCutPathTable& t) {
  t.PieceCount = 0;
  t.SelectedPiece = 0;
  t.CurrentPoint = 0;
  std::fill(t.Start.begin(), t.Start.end(), 1);
  t.X.assign(2, 0.0f);
  t.Y.assign(2, 0.0f);
  t.Code.assign(2, 0);
}

std::vector<NcPoint> NcPiecePoints(const NcCutPathTable& t, int16_t n) {
  std::vector<NcPoint> out;
  if (n < 1 || n > t.PieceCount) return out;
  for (int32_t k = t.Start[U(n)]; k < t.Start[U(n) + 1]; ++k) out.push_back({t.X[U(k)], t.Y[U(k)], t.Code[U(k)]});
  return out;
}

void NcUpdatePieceBox(NcCutPathTable& t, int16_t n) {
  if (n < 1 || n > t.PieceCount) return;
  const size_t j = U(n);
  const int32_t from = t.Start[j], to = t.Start[j + 1];
  if (from >= to) {
    t.MinX[j] = t.MaxX[j] = t.MinY[j] = t.MaxY[j] = t.LabelX[j] = t.LabelY[j] = 0;
    return;
  }
  float x0 = t.X[U(from)], x1 = x0, y0 = t.Y[U(from)], y1 = y0;
  for (int32_t k = from + 1; k < to; ++k) {
    x0 = std::min(x0, t.X[U(k)]), x1 = std::max(x1, t.X[U(k)]);
    y0 = std::min(y0, t.Y[U(k)]), y1 = std::max(y1, t.Y[U(k)]);
  }
  t.MinX[j] = x0, t.MaxX[j] = x1, t.MinY[j] = y0, t.MaxY[j] = y1;
  t.LabelX[j] = (x0 + x1) / 2, t.LabelY[j] = (y0 + y1) / 2;
}

bool NcReplacePiecePoints(NcCutPathTable& t, int16_t n, const std::vector<NcPoint>& points) {
  if (n < 1 || n > t.PieceCount) return false;
  if (points.size() > U(kMaxNcPiecePoints)) return false;
  const int32_t from = t.Start[U(n)], to = t.Start[U(n) + 1];
  const int32_t delta = static_cast<int32_t>(points.size()) - (to - from);
  if (EndEntry(t) + delta > kMaxNcPathPoints) return false;
  const auto at = [&](auto& v) { return v.begin() + from; };
  if (delta > 0) {
    t.X.insert(at(t.X) + (to - from), U(delta), 0.0f);
    t.Y.insert(at(t.Y) + (to - from), U(delta), 0.0f);
    t.Code.insert(at(t.Code) + (to - from), U(delta), int16_t{0});
  } else if (delta < 0) {
    t.X.erase(at(t.X), at(t.X) - delta);
    t.Y.erase(at(t.Y), at(t.Y) - delta);
    t.Code.erase(at(t.Code), at(t.Code) - delta);
  }
  for (size_t i = 0; i < points.size(); ++i) {
    t.X[U(from) + i] = points[i].X, t.Y[U(from) + i] = points[i].Y, t.Code[U(from) + i] = points[i].Code;
  }
  for (int32_t j = n + 1; j <= t.PieceCount + 1; ++j) t.Start[U(j)] += delta;
  NcUpdatePieceBox(t, n);
  return true;
}

void NcCleanUpPass(NcCutPathTable& t) {
  // Each piece's removals depend only on its own points, so the whole table
  // is compacted in one walk instead of shifting it once a removed point.
  std::vector<float> x(1), y(1);
  std::vector<int16_t> code(1);
  x.reserve(t.X.size()), y.reserve(t.Y.size()), code.reserve(t.Code.size());
  std::vector<int32_t> start(U(t.PieceCount) + 2, 1);
  std::vector<NcPoint> kept;
  for (int16_t n = 1; n <= t.PieceCount; ++n) {
    const int32_t from = t.Start[U(n)], to = t.Start[U(n) + 1];
    kept.clear();
    // A point equal to its predecessor: its predecessor is not removed by
    // this rule, so the test reads the points as they stand.
    for (int32_t m = from; m < to; ++m) {
      if (m > from && t.X[U(m - 1)] == t.X[U(m)] && t.Y[U(m - 1)] == t.Y[U(m)] &&
          (t.Code[U(m - 1)] == kNcMove || t.Code[U(m)] == kNcCut))
        continue;
      kept.push_back({t.X[U(m)], t.Y[U(m)], t.Code[U(m)]});
    }
    // Of knife-up points in a row the last one stays.
    start[U(n)] = static_cast<int32_t>(x.size());
    for (size_t i = 0; i < kept.size(); ++i) {
      if (i + 1 < kept.size() && kept[i].Code == kNcMove && kept[i + 1].Code == kNcMove) continue;
      x.push_back(kept[i].X), y.push_back(kept[i].Y), code.push_back(kept[i].Code);
    }
  }
  start[U(t.PieceCount) + 1] = static_cast<int32_t>(x.size());
  x.push_back(0), y.push_back(0), code.push_back(0);
  t.X = std::move(x), t.Y = std::move(y), t.Code = std::move(code);
  for (int32_t j = 1; j <= t.PieceCount + 1; ++j) t.Start[U(j)] = start[U(j)];
  t.SelectedPiece = 0;
  t.CurrentPoint = 0;
}

bool NcTableConsistent(const NcCutPathTable& t) {
  if (t.PieceCount < 0 || t.PieceCount > kMaxNcPieces) return false;
  if (t.Start[1] != 1) return false;
  for (int32_t j = 1; j <= t.PieceCount; ++j)
    if (t.Start[U(j + 1)] < t.Start[U(j)]) return false;
  const int32_t end = EndEntry(t);
  if (end > kMaxNcPathPoints) return false;
  if (t.X.size() != U(end) + 1 || t.Y.size() != t.X.size() || t.Code.size() != t.X.size()) return false;
  return t.X[U(end)] == 0 && t.Y[U(end)] == 0 && t.Code[U(end)] == 0;
}

}  // namespace marker::output
