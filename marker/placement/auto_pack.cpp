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
constexpr double kTouch = 2.5e-7;  // about two steps of a float
constexpr int32_t kMaxMoves = 1 << 20;  // a fit gives up past this many moves

// The spans the inside of the outlines (moved by dx, dy) takes within each
// of the rows 0..count-1 of height h from `base`. A row is cut further at
// every vertex inside it; between two cuts no edge ends, so the edges that
// cross are in one order along x and each pair of them (even-odd) bounds a
// trapezoid of inside, whose x stretch is a span. The spans of a row are
// then merged. Exact up to the rounding of the crossings, and never less.
void CutIntoRows(const std::vector<const AutoOutline*>& outlines, float dx, float dy, double base, double h, int32_t count,
                 std::vector<std::vector<AutoSpan>>& spans) {
  struct Edge {
    double x1, y1, x2, y2;
  };
  std::vector<Edge> edges;
  std::vector<double> ys;
  for (const AutoOutline* o : outlines) {
    const size_t n = std::min(o->X.size(), o->Y.size());
    for (size_t i = 0; i < n; ++i) {
      const size_t k = i + 1 == n ? 0 : i + 1;
      Edge e{double{o->X[i]} + dx, double{o->Y[i]} + dy, double{o->X[k]} + dx, double{o->Y[k]} + dy};
      if (e.y1 > e.y2) std::swap(e.x1, e.x2), std::swap(e.y1, e.y2);
      if (e.y2 > e.y1) edges.push_back(e);
      ys.push_back(double{o->Y[i]} + dy);
    }
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y1 < b.y1; });
  std::sort(ys.begin(), ys.end());
  spans.assign(static_cast<size_t>(std::max<int32_t>(count, 0)), {});
  struct Cross {
    double mid, lo, hi;
  };
  std::vector<Cross> cross;
  std::vector<Edge> inRow;
  std::vector<double> cuts;
  std::vector<AutoSpan> found;
  for (int32_t j = 0; j < count; ++j) {
    const double rb = base + j * h, rt = rb + h;
    cuts.assign(1, rb);
    for (auto it = std::upper_bound(ys.begin(), ys.end(), rb); it != ys.end() && *it < rt; ++it)
      if (*it > cuts.back()) cuts.push_back(*it);
    cuts.push_back(rt);
    found.clear();
    const auto last = std::lower_bound(edges.begin(), edges.end(), rt, [](const Edge& e, double y) { return e.y1 < y; });
    inRow.clear();
    for (auto e = edges.begin(); e != last; ++e)
      if (e->y2 > rb) inRow.push_back(*e);
    for (size_t c = 0; c + 1 < cuts.size(); ++c) {
      const double ya = cuts[c], yb = cuts[c + 1];
      if (yb <= ya) continue;
      cross.clear();
      for (const Edge* e = inRow.data(); e != inRow.data() + inRow.size(); ++e) {
        if (e->y1 > ya || e->y2 < yb) continue;
        const double xa = e->x1 + (e->x2 - e->x1) * (ya - e->y1) / (e->y2 - e->y1);
        const double xb = e->x1 + (e->x2 - e->x1) * (yb - e->y1) / (e->y2 - e->y1);
        cross.push_back({(xa + xb) / 2, std::min(xa, xb), std::max(xa, xb)});
      }
      if (cross.empty()) continue;
      std::sort(cross.begin(), cross.end(), [](const Cross& a, const Cross& b) { return a.mid < b.mid; });
      if (cross.size() % 2 != 0) {
        // Rounding lost a crossing: the whole stretch counts.
        double lo = cross.front().lo, hi = cross.front().hi;
        for (const Cross& x : cross) lo = std::min(lo, x.lo), hi = std::max(hi, x.hi);
        found.push_back({static_cast<float>(lo), static_cast<float>(hi)});
        continue;
      }
      for (size_t k = 0; k + 1 < cross.size(); k += 2)
        found.push_back({static_cast<float>(std::min(cross[k].lo, cross[k + 1].lo)),
                         static_cast<float>(std::max(cross[k].hi, cross[k + 1].hi))});
    }
    std::sort(found.begin(), found.end(), [](const AutoSpan& a, const AutoSpan& b) { return a.L < b.L; });
    std::vector<AutoSpan>& row = spans[static_cast<size_t>(j)];
    for (const AutoSpan& sp : found) {
      if (!row.empty() && sp.L <= row.back().R) row.back().R = std::max(row.back().R, sp.R);
      else row.push_back(sp);
    }
  }
}

// Every span narrowed by the allowance at both ends.
void Narrow(std::vector<std::vector<AutoSpan>>& spans, float allowance) {
  if (allowance <= 0) return;
  for (std::vector<AutoSpan>& row : spans)
    for (AutoSpan& sp : row) {
      if (sp.R - sp.L <= 2 * allowance) sp.L = sp.R = (sp.L + sp.R) / 2;
      else sp.L += allowance, sp.R -= allowance;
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

// The mean width, over the rows the profile takes at (x, its row 0 on
// `bottomRow`), of the free gap between its left end there and the span
// before it, or the window's start when none lies in the window (the end
// of the bed before is no hole this place leaves).
double GapBehind(const AutoRows& rows, const AutoProfile& profile, int32_t bottomRow, float x, float xStart) {
  double gap = 0;
  int32_t counted = 0;
  for (size_t j = 0; j < profile.Spans.size(); ++j) {
    if (profile.Spans[j].empty()) continue;
    const double l = double{profile.Spans[j].front().L} + x;
    const std::vector<float>& rr = rows.R[static_cast<size_t>(bottomRow) + j];
    const auto it = std::upper_bound(rr.begin(), rr.end(), static_cast<float>(l));
    const double from = it == rr.begin() ? xStart : std::max<double>(xStart, *(it - 1));
    gap += std::max(0.0, l - from);
    ++counted;
  }
  return counted > 0 ? gap / counted : 0;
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
  std::vector<const AutoOutline*> all;
  for (const AutoOutline& o : outlines) all.push_back(&o);
  CutIntoRows(all, 0, 0, pr.Bottom, h, count, pr.Spans);
  Narrow(pr.Spans, allowance);
  return pr;
}

void AutoRowsInit(AutoRows& rows, float base, float top, float h) {
  rows.RowHeight = h > 0 ? h : 1;
  rows.Base = base;
  // A height cut into n rows in single precision gives n less a few
  // hundred-thousandths: the last row is no less a row for that.
  rows.Rows = std::max<int32_t>(0, static_cast<int32_t>(std::floor((double{top} - base) / rows.RowHeight + 1e-3)));
  const size_t n = static_cast<size_t>(rows.Rows);
  rows.L.assign(n, {});
  rows.R.assign(n, {});
  rows.BlockGap.assign(n, {});
  rows.Memos.clear();
}

void AutoRowsOccupy(AutoRows& rows, const AutoOutline& placed, float allowance) {
  const size_t n = static_cast<size_t>(rows.Rows);
  if (n == 0) return;
  std::vector<std::vector<AutoSpan>> spans;
  CutIntoRows({&placed}, 0, 0, rows.Base, rows.RowHeight, rows.Rows, spans);
  Narrow(spans, allowance);
  for (size_t row = 0; row < n; ++row) {
    if (spans[row].empty()) continue;
    std::vector<float>& rl = rows.L[row];
    std::vector<float>& rr = rows.R[row];
    for (const AutoSpan& sp : spans[row]) {
      float a = sp.L, c = sp.R;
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
    }
    RebuildGaps(rows, row);
  }
}

namespace {

// AutoRowsFit; `reached` is where `at` stood when it ended, found or past
// the limit: no place of the profile lies between xFrom and it.
bool FitFrom(const AutoRows& rows, const AutoProfile& profile, int32_t bottomRow, float xFrom, float xLimit, float& x,
             double& reached) {
  const size_t count = profile.Spans.size();
  reached = xFrom;
  if (bottomRow < 0 || bottomRow + static_cast<int32_t>(count) > rows.Rows) return false;
  double at = xFrom;
  int32_t moves = 0;
  // The profile's spans in order, each with its row. Where each last found
  // its place in its row: `at` only grows, and so does the bound each span
  // looks for, so the search walks on from there. And up to where `at` may
  // grow before the span can meet anything: a span passed over until then
  // costs a compare.
  thread_local std::vector<const AutoSpan*> spans;
  thread_local std::vector<uint32_t> rowOf, from;
  thread_local std::vector<double> clear;
  spans.clear(), rowOf.clear();
  for (size_t j = 0; j < count; ++j)
    for (const AutoSpan& sp : profile.Spans[j]) spans.push_back(&sp), rowOf.push_back(static_cast<uint32_t>(bottomRow + j));
  const size_t spanCount = spans.size();
  from.assign(spanCount, 0);
  clear.assign(spanCount, -std::numeric_limits<double>::infinity());
  // The first index from `start` on whose value exceeds v: the upper bound
  // of the whole row, as no value before `start` exceeds v.
  auto upper = [](const std::vector<float>& rr, uint32_t start, float v) {
    size_t lo = start, step = 1;
    const size_t n = rr.size();
    if (lo >= n || rr[lo] > v) return lo;
    // rr[lo] <= v: gallop to a bound above, then halve.
    size_t hi = lo + 1;
    while (hi < n && rr[hi] <= v) lo = hi, step *= 2, hi = lo + step;
    hi = std::min(hi, n);
    return static_cast<size_t>(std::upper_bound(rr.begin() + static_cast<std::ptrdiff_t>(lo) + 1,
                                                rr.begin() + static_cast<std::ptrdiff_t>(hi), v) - rr.begin());
  };
  // Moves `at` past the first span of `row` that the span sp meets there,
  // to the first gap wide enough for it; false when it meets none. Two
  // spans count as touching only within the rounding of the numbers
  // compared here, never within a share of some far limit.
  auto pass = [&](size_t row, const AutoSpan& sp, uint32_t& hint, double& until) {
    const std::vector<float>& rl = rows.L[row];
    const std::vector<float>& rr = rows.R[row];
    const double a = sp.L + at, c = sp.R + at;
    const double tol = kTouch * std::max({std::fabs(a), std::fabs(c), double{sp.R} - sp.L,
                                          double{std::numeric_limits<float>::min()}});
    const size_t k = upper(rr, hint, static_cast<float>(a + tol));
    hint = static_cast<uint32_t>(k);
    if (k >= rl.size()) {  // past every span of the row, and so for any `at` beyond
      until = std::numeric_limits<double>::infinity();
      return false;
    }
    if (rl[k] >= c - tol) {
      // Clear of span k, and so while its right end stays short of span k's
      // left: were a span past k the first right of it, that span's left
      // lies further still. The bound and the right end added up again
      // round by far less than the tolerance a meeting needs.
      until = double{rl[k]} - sp.R;
      return false;
    }
    const size_t k2 = FirstGap(rows, row, k, sp.R - sp.L);
    at = std::max(at + tol, double{rr[k2]} - sp.L);
    hint = static_cast<uint32_t>(k2 + 1);  // its left end now lies at or past span k2's right
    return true;
  };
  bool moved = true;
  while (moved) {
    moved = false;
    for (size_t i = 0; i < spanCount; ++i) {
      if (at <= clear[i]) continue;
      if (!pass(rowOf[i], *spans[i], from[i], clear[i])) continue;
      if (at > xLimit || ++moves > kMaxMoves) {
        reached = at;
        return false;
      }
      moved = true;
    }
  }
  reached = at;
  if (at > xLimit) return false;
  x = static_cast<float>(at);
  return true;
}

bool SameSpans(const std::vector<std::vector<AutoSpan>>& a, const std::vector<std::vector<AutoSpan>>& b) {
  if (a.size() != b.size()) return false;
  for (size_t j = 0; j < a.size(); ++j) {
    if (a[j].size() != b[j].size()) return false;
    for (size_t i = 0; i < a[j].size(); ++i)
      if (a[j][i].L != b[j][i].L || a[j][i].R != b[j][i].R) return false;
  }
  return true;
}

constexpr size_t kMaxMemos = 32;

// The memo of the profile's fits from xFrom, made when there is none (the
// one used least lately gives way).
AutoRows::FitMemo& MemoOf(const AutoRows& rows, const AutoProfile& profile, float xFrom) {
  std::vector<AutoRows::FitMemo>& memos = rows.Memos;
  AutoRows::FitMemo* memo = nullptr;
  for (AutoRows::FitMemo& m : memos)
    if (m.XFrom == xFrom && m.Reached.size() == static_cast<size_t>(rows.Rows) && SameSpans(m.Spans, profile.Spans)) {
      memo = &m;
      break;
    }
  if (!memo) {
    if (memos.size() < kMaxMemos) memo = &memos.emplace_back();
    else memo = &*std::min_element(memos.begin(), memos.end(), [](const auto& a, const auto& b) { return a.Used < b.Used; });
    memo->Spans = profile.Spans;
    memo->XFrom = xFrom;
    memo->Reached.assign(static_cast<size_t>(rows.Rows), -std::numeric_limits<double>::infinity());
  }
  memo->Used = ++rows.MemoClock;
  return *memo;
}

}  // namespace

bool AutoRowsFit(const AutoRows& rows, const AutoProfile& profile, int32_t bottomRow, float xFrom, float xLimit,
                 float& x) {
  double reached = 0;
  return FitFrom(rows, profile, bottomRow, xFrom, xLimit, x, reached);
}

double AutoGapBehind(const AutoRows& rows, const AutoProfile& profile, float dx, float dy, float xStart) {
  const int32_t count = static_cast<int32_t>(profile.Spans.size());
  if (count == 0 || count > rows.Rows) return 0;
  const double at = (double{dy} + profile.Bottom - rows.Base) / rows.RowHeight;
  if (!std::isfinite(at)) return 0;
  const int32_t bottom = static_cast<int32_t>(std::clamp(std::floor(at + 0.5), 0.0, static_cast<double>(rows.Rows - count)));
  return GapBehind(rows, profile, bottom, dx, xStart);
}

bool AutoFindPlace(const AutoRows& rows, const AutoProfile& profile, const std::vector<AutoWindow>& windows,
                   float refXMin, float refYMin, float refYMax, AutoPlace& place, float waste) {
  const int32_t count = static_cast<int32_t>(profile.Spans.size());
  if (count == 0) return false;
  const double h = rows.RowHeight;
  bool found = false;
  AutoPlace best;
  for (const AutoWindow& w : windows) {
    // Every place here lies right of xFrom's rightmost x: a window that
    // starts past the best place found cannot better it.
    const float xFrom = std::max(w.XStart - profile.Left, refXMin);
    if (found && xFrom + profile.Right >= best.RightX) continue;
    AutoRows::FitMemo& memo = MemoOf(rows, profile, xFrom);
    for (int32_t b = 0; b + count <= rows.Rows; ++b) {
      const double bottom = rows.Base + b * h;
      const float dy = static_cast<float>(bottom - profile.Bottom);
      if (bottom + (double{profile.Top} - profile.Bottom) > double{w.YTop} + 1e-6 * std::max(1.0f, w.YTop)) break;
      if (dy < refYMin || dy > refYMax) continue;
      float xLimit = w.XEnd - profile.Right;
      if (found) xLimit = std::min(xLimit, best.RightX - profile.Right);
      float x = 0;
      double& reached = memo.Reached[static_cast<size_t>(b)];
      if (reached > xLimit) continue;
      if (!FitFrom(rows, profile, b, xFrom, xLimit, x, reached)) continue;
      float right = x + profile.Right;
      if (waste > 0) right += static_cast<float>(waste * GapBehind(rows, profile, b, x, w.XStart));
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
