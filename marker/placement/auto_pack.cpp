// marker/placement: the rows of the automatic lay (auto_pack.h).
#include "marker/placement/auto_pack.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace marker::placement {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Spans this close count as touching, not overlapping: a relative tolerance
// keeps a move past a span from landing on it again by rounding.
constexpr double kTouch = 1e-6;
constexpr int32_t kMaxMoves = 1 << 20;  // a fit gives up past this many moves

// The x extent of each edge of `o` (moved by dx, dy) within the rows
// first..first+count-1 of height h from `base` into l, r.
void CutIntoRows(const AutoOutline& o, float dx, float dy, double base, double h, int32_t count, std::vector<float>& l,
                 std::vector<float>& r) {
  const size_t n = std::min(o.X.size(), o.Y.size());
  for (size_t i = 0; i < n; ++i) {
    const size_t k = i + 1 == n ? 0 : i + 1;
    const double x1 = double{o.X[i]} + dx, y1 = double{o.Y[i]} + dy;
    const double x2 = double{o.X[k]} + dx, y2 = double{o.Y[k]} + dy;
    const double ylo = std::min(y1, y2), yhi = std::max(y1, y2);
    // An edge on a row boundary belongs to both rows.
    const int32_t j0 = std::max<int32_t>(0, static_cast<int32_t>(std::floor((ylo - base) / h - 1e-6)));
    const int32_t j1 = std::min<int32_t>(count - 1, static_cast<int32_t>(std::floor((yhi - base) / h + 1e-6)));
    for (int32_t j = j0; j <= j1; ++j) {
      const double rb = base + j * h, rt = rb + h;
      double xa = x1, xb = x2;
      if (yhi > ylo) {
        const double ya = std::max(ylo, rb), yb = std::min(yhi, rt);
        if (ya > yb) {
          // Within the boundary tolerance only: the end nearest the row.
          xa = xb = std::fabs(y1 - (ya + yb) / 2) < std::fabs(y2 - (ya + yb) / 2) ? x1 : x2;
        } else {
          xa = x1 + (x2 - x1) * (ya - y1) / (y2 - y1);
          xb = x1 + (x2 - x1) * (yb - y1) / (y2 - y1);
        }
      }
      const size_t at = static_cast<size_t>(j);
      l[at] = std::min(l[at], static_cast<float>(std::min(xa, xb)));
      r[at] = std::max(r[at], static_cast<float>(std::max(xa, xb)));
    }
  }
}

void Narrow(std::vector<float>& l, std::vector<float>& r, float allowance) {
  if (allowance <= 0) return;
  for (size_t j = 0; j < l.size(); ++j) {
    if (l[j] > r[j]) continue;
    if (r[j] - l[j] <= 2 * allowance) l[j] = r[j] = (l[j] + r[j]) / 2;
    else l[j] += allowance, r[j] -= allowance;
  }
}

float GapAfter(const std::vector<float>& l, const std::vector<float>& r, size_t k) {
  return k + 1 < l.size() ? l[k + 1] - r[k] : kInf;
}

void RebuildGaps(AutoRows& rows, size_t row) {
  const std::vector<float>& l = rows.L[row];
  const std::vector<float>& r = rows.R[row];
  std::vector<float>& g = rows.BlockGap[row];
  g.assign((l.size() + kAutoGapBlock - 1) / kAutoGapBlock, 0);
  for (size_t k = 0; k < l.size(); ++k) g[k / kAutoGapBlock] = std::max(g[k / kAutoGapBlock], GapAfter(l, r, k));
}

// The first span k2 >= k of the row with a gap of at least w after it.
size_t FirstGap(const AutoRows& rows, size_t row, size_t k, float w) {
  const std::vector<float>& l = rows.L[row];
  const std::vector<float>& r = rows.R[row];
  const std::vector<float>& g = rows.BlockGap[row];
  const size_t n = l.size();
  while (k < n) {
    if (k % kAutoGapBlock == 0 && g[k / kAutoGapBlock] < w) {
      k += kAutoGapBlock;
      continue;
    }
    if (GapAfter(l, r, k) >= w) return k;
    ++k;
  }
  return n - 1;  // the last span has room after it
}

}  // namespace

AutoProfile MakeAutoProfile(const std::vector<AutoOutline>& outlines, float rowHeight, float allowance) {
  AutoProfile pr;
  pr.RowHeight = rowHeight > 0 ? rowHeight : 1;
  bool any = false;
  for (const AutoOutline& o : outlines)
    for (size_t i = 0; i < std::min(o.X.size(), o.Y.size()); ++i) {
      if (!std::isfinite(o.X[i]) || !std::isfinite(o.Y[i])) {
        pr.Left = std::numeric_limits<float>::quiet_NaN();
        return pr;
      }
      if (!any) pr.Left = pr.Right = o.X[i], pr.Bottom = pr.Top = o.Y[i];
      pr.Left = std::min(pr.Left, o.X[i]), pr.Right = std::max(pr.Right, o.X[i]);
      pr.Bottom = std::min(pr.Bottom, o.Y[i]), pr.Top = std::max(pr.Top, o.Y[i]);
      any = true;
    }
  // An outline that is no shape, or far taller than any fabric cut, has no
  // rows: it fits nowhere.
  constexpr double kMaxRows = 1 << 20;
  if (!any || !std::isfinite(pr.Left) || !std::isfinite(pr.Right) || !std::isfinite(pr.Bottom) || !std::isfinite(pr.Top) ||
      (double{pr.Top} - pr.Bottom) / pr.RowHeight > kMaxRows)
    return pr;
  const double h = pr.RowHeight;
  const int32_t count = std::max<int32_t>(1, static_cast<int32_t>(std::ceil((double{pr.Top} - pr.Bottom) / h - 1e-6)));
  pr.L.assign(static_cast<size_t>(count), kInf);
  pr.R.assign(static_cast<size_t>(count), -kInf);
  for (const AutoOutline& o : outlines) CutIntoRows(o, 0, 0, pr.Bottom, h, count, pr.L, pr.R);
  Narrow(pr.L, pr.R, allowance);
  return pr;
}

void AutoRowsInit(AutoRows& rows, float base, float top, float h) {
  rows.RowHeight = h > 0 ? h : 1;
  rows.Base = base;
  rows.Rows = std::max<int32_t>(0, static_cast<int32_t>(std::floor((double{top} - base) / rows.RowHeight + 1e-6)));
  const size_t n = static_cast<size_t>(rows.Rows);
  rows.L.assign(n, {});
  rows.R.assign(n, {});
  rows.BlockGap.assign(n, {});
}

void AutoRowsOccupy(AutoRows& rows, const AutoOutline& placed, float allowance) {
  const size_t n = static_cast<size_t>(rows.Rows);
  if (n == 0) return;
  std::vector<float> l(n, kInf), r(n, -kInf);
  CutIntoRows(placed, 0, 0, rows.Base, rows.RowHeight, rows.Rows, l, r);
  Narrow(l, r, allowance);
  for (size_t row = 0; row < n; ++row) {
    if (l[row] > r[row]) continue;
    std::vector<float>& rl = rows.L[row];
    std::vector<float>& rr = rows.R[row];
    float a = l[row], c = r[row];
    // The spans it reaches merge into one.
    const size_t first = static_cast<size_t>(std::lower_bound(rr.begin(), rr.end(), a) - rr.begin());
    size_t last = first;
    while (last < rl.size() && rl[last] <= c) {
      a = std::min(a, rl[last]), c = std::max(c, rr[last]);
      ++last;
    }
    rl.erase(rl.begin() + static_cast<std::ptrdiff_t>(first), rl.begin() + static_cast<std::ptrdiff_t>(last));
    rr.erase(rr.begin() + static_cast<std::ptrdiff_t>(first), rr.begin() + static_cast<std::ptrdiff_t>(last));
    rl.insert(rl.begin() + static_cast<std::ptrdiff_t>(first), a);
    rr.insert(rr.begin() + static_cast<std::ptrdiff_t>(first), c);
    RebuildGaps(rows, row);
  }
}

bool AutoRowsFit(const AutoRows& rows, const AutoProfile& profile, int32_t bottomRow, float xFrom, float xLimit,
                 float& x) {
  const size_t count = profile.L.size();
  if (bottomRow < 0 || bottomRow + static_cast<int32_t>(count) > rows.Rows) return false;
  double at = xFrom;
  const double tol = kTouch * std::max({1.0, std::fabs(double{xFrom}), std::fabs(double{xLimit})});
  int32_t moves = 0;
  bool moved = true;
  while (moved) {
    moved = false;
    for (size_t j = 0; j < count; ++j) {
      const float pl = profile.L[j], pr = profile.R[j];
      if (pl > pr) continue;
      const size_t row = static_cast<size_t>(bottomRow) + j;
      const std::vector<float>& rl = rows.L[row];
      const std::vector<float>& rr = rows.R[row];
      const double a = pl + at, c = pr + at;
      const size_t k = static_cast<size_t>(std::upper_bound(rr.begin(), rr.end(), static_cast<float>(a + tol)) - rr.begin());
      if (k >= rl.size() || rl[k] >= c - tol) continue;
      const size_t k2 = FirstGap(rows, row, k, pr - pl);
      at = std::max(at + tol, double{rr[k2]} - pl);
      if (at > xLimit || ++moves > kMaxMoves) return false;
      moved = true;
    }
  }
  if (at > xLimit) return false;
  x = static_cast<float>(at);
  return true;
}

bool AutoFindPlace(const AutoRows& rows, const AutoProfile& profile, const std::vector<AutoWindow>& windows,
                   float refXMin, float refYMin, float refYMax, AutoPlace& place) {
  const int32_t count = static_cast<int32_t>(profile.L.size());
  if (count == 0) return false;
  const double h = rows.RowHeight;
  bool found = false;
  AutoPlace best;
  for (const AutoWindow& w : windows) {
    // Every place here lies right of xFrom's rightmost x: a window that
    // starts past the best place found cannot better it.
    const float xFrom = std::max(w.XStart - profile.Left, refXMin);
    if (found && xFrom + profile.Right >= best.RightX) continue;
    for (int32_t b = 0; b + count <= rows.Rows; ++b) {
      const double bottom = rows.Base + b * h;
      const float dy = static_cast<float>(bottom - profile.Bottom);
      if (bottom + (double{profile.Top} - profile.Bottom) > double{w.YTop} + 1e-6 * std::max(1.0f, w.YTop)) break;
      if (dy < refYMin || dy > refYMax) continue;
      float xLimit = w.XEnd - profile.Right;
      if (found) xLimit = std::min(xLimit, best.RightX - profile.Right);
      float x = 0;
      if (!AutoRowsFit(rows, profile, b, xFrom, xLimit, x)) continue;
      const float right = x + profile.Right;
      if (!found || right < best.RightX || (right == best.RightX && dy < best.Y)) {
        best = {x, dy, right};
        found = true;
      }
    }
  }
  if (found) place = best;
  return found;
}

}  // namespace marker::placement
