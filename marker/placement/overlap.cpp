// marker/placement: the overlap test of laid pieces (placement.h).
//
// The area two outlines share is measured by its boundary: the parts of A's
// outline inside B and of B's outline inside A, both taken counter-clockwise,
// bound the shared region, and the shoelace sum over them is its area. Each
// edge is cut where the other outline crosses or touches it and each cut's
// middle is tested against the other outline. A stretch the two outlines
// share counts once, from A, when both pieces lie on the same side of it.
// This needs no polygon building, whichever way the outlines run, and a
// piece wholly inside the other gives its whole area.
//
// Chosen on purpose over assembling each shared region as a closed polygon
// from the outline runs between cleaned crossings (the older program's
// way): the assembly depends on pairing the crossings right and loses or
// doubles a region where outlines touch or share a stretch; the boundary
// sum gives the same area for simple crossings and a sound one for those.
// The table differs in two kept ways: every pair is measured before the
// largest 100 are kept (a 101st pair is not added into record 100), and the
// total and a "partial" flag tell what the table leaves out.
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "marker/placement/placement.h"
#include "marker/program.h"

namespace marker::placement {

namespace {

constexpr int kMaxCrossings = 512;   // past this a pair counts its boxes' common area
constexpr double kSamePoint = 0.001;  // display units: the same point when chaining
constexpr float kSmallestArea = 0.001f;

struct Pt {
  double x, y;
};

struct Outline {
  std::vector<Pt> pts;  // closed: the last repeats the first; no zero-length edge
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool ccw = true;
};

struct Edge {
  Pt a, b;
};

// A piece's placed outline without repeated points, closed, with its box and
// the way it runs.
void LoadOutline(const Program& p, int16_t n, Outline& o) {
  const files::MarkerPiece& mp = p.pieces.MarkerPieceTable[static_cast<size_t>(n)];
  const files::PointStore& s = p.pieces.MarkerPointStore;
  o.pts.clear();
  for (int32_t k = 0; k < mp.OutlineCount; ++k) {
    const size_t at = files::PointStore::At(mp.FirstPoint + k);
    const Pt q{s.PlacedX[at], s.PlacedY[at]};
    if (!o.pts.empty() && o.pts.back().x == q.x && o.pts.back().y == q.y) continue;
    o.pts.push_back(q);
  }
  if (o.pts.size() > 1 && (o.pts.front().x != o.pts.back().x || o.pts.front().y != o.pts.back().y))
    o.pts.push_back(o.pts.front());
  double twice = 0;
  o.minX = o.maxX = o.pts.empty() ? 0 : o.pts[0].x;
  o.minY = o.maxY = o.pts.empty() ? 0 : o.pts[0].y;
  for (size_t k = 1; k < o.pts.size(); ++k) {
    twice += (o.pts[k].x - o.pts[k - 1].x) * (o.pts[k].y + o.pts[k - 1].y);
    o.minX = std::min(o.minX, o.pts[k].x), o.maxX = std::max(o.maxX, o.pts[k].x);
    o.minY = std::min(o.minY, o.pts[k].y), o.maxY = std::max(o.maxY, o.pts[k].y);
  }
  o.ccw = twice <= 0;  // the sum of (x2 - x1)(y1 + y2) is negative counter-clockwise
}

// 0 outside, -1 inside, 1 within `tol` of the outline.
int PointInOutline(const Outline& o, Pt q, double tol) {
  if (q.x < o.minX - tol || q.x > o.maxX + tol || q.y < o.minY - tol || q.y > o.maxY + tol) return 0;
  bool inside = false;
  for (size_t k = 1; k < o.pts.size(); ++k) {
    const Pt a = o.pts[k - 1], b = o.pts[k];
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double fx = a.x + t * dx - q.x, fy = a.y + t * dy - q.y;
    if (fx * fx + fy * fy < tol * tol) return 1;
    if ((a.y > q.y) != (b.y > q.y) && q.x < dx * (q.y - a.y) / dy + a.x) inside = !inside;
  }
  return inside ? -1 : 0;
}

// The cuts of `a`'s edges where `b` crosses or touches them, as fractions
// strictly inside each edge; false past the crossing limit.
bool CutEdges(const Outline& a, const Outline& b, double tol, std::vector<std::vector<double>>& cuts) {
  cuts.assign(a.pts.size(), {});
  int found = 0;
  for (size_t i = 1; i < a.pts.size(); ++i) {
    const Pt p0 = a.pts[i - 1], p1 = a.pts[i];
    const double ex = p1.x - p0.x, ey = p1.y - p0.y, len2 = ex * ex + ey * ey;
    const double x0 = std::min(p0.x, p1.x) - tol, x1 = std::max(p0.x, p1.x) + tol;
    const double y0 = std::min(p0.y, p1.y) - tol, y1 = std::max(p0.y, p1.y) + tol;
    std::vector<double>& c = cuts[i];
    const double tTol = tol / std::sqrt(len2);
    auto add = [&](double t) {
      if (t > tTol && t < 1 - tTol) c.push_back(t), ++found;
    };
    for (size_t j = 1; j < b.pts.size(); ++j) {
      const Pt q0 = b.pts[j - 1], q1 = b.pts[j];
      if (std::max(q0.x, q1.x) < x0 || std::min(q0.x, q1.x) > x1 || std::max(q0.y, q1.y) < y0 ||
          std::min(q0.y, q1.y) > y1)
        continue;
      // B's vertex q0 on the edge: a touch or the end of a shared stretch.
      const double t0 = ((q0.x - p0.x) * ex + (q0.y - p0.y) * ey) / len2;
      if (t0 > 0 && t0 < 1) {
        const double fx = p0.x + t0 * ex - q0.x, fy = p0.y + t0 * ey - q0.y;
        if (fx * fx + fy * fy < tol * tol) {
          add(t0);
          continue;
        }
      }
      const double fx = q1.x - q0.x, fy = q1.y - q0.y;
      const double d = ex * fy - ey * fx;
      if (std::abs(d) < 1e-3 * std::sqrt(len2 * (fx * fx + fy * fy))) continue;  // parallel
      const double gx = q0.x - p0.x, gy = q0.y - p0.y;
      const double t = (gx * fy - gy * fx) / d, u = (gx * ey - gy * ex) / d;
      const double uTol = tol / std::sqrt(fx * fx + fy * fy);
      if (u <= uTol || u >= 1 - uTol) continue;  // B's ends are its vertices, handled above
      add(t);
    }
    std::sort(c.begin(), c.end());
    if (found > kMaxCrossings) return false;
  }
  return true;
}

// The parts of `a`'s outline that bound the region `a` and `b` share,
// counter-clockwise, appended to `edges`; with `withShared` also the
// stretches both outlines run along with both pieces on the same side.
// Returns twice the signed area they contribute.
double InsideParts(const Outline& a, const Outline& b, double tol, bool withShared,
                   const std::vector<std::vector<double>>& cuts, std::vector<Edge>* edges) {
  double twice = 0;
  for (size_t i = 1; i < a.pts.size(); ++i) {
    Pt p0 = a.pts[i - 1], p1 = a.pts[i];
    const double ex = p1.x - p0.x, ey = p1.y - p0.y, len = std::sqrt(ex * ex + ey * ey);
    const std::vector<double>& c = cuts[i];
    for (size_t k = 0; k <= c.size(); ++k) {
      const double t0 = k == 0 ? 0 : c[k - 1], t1 = k == c.size() ? 1 : c[k];
      if (t1 - t0 <= 0) continue;
      const Pt s{p0.x + t0 * ex, p0.y + t0 * ey}, e{p0.x + t1 * ex, p0.y + t1 * ey};
      const Pt mid{(s.x + e.x) / 2, (s.y + e.y) / 2};
      const int at = PointInOutline(b, mid, tol);
      bool take = at == -1;
      if (at == 1 && withShared) {
        // A's inside lies to the left of a counter-clockwise edge.
        const double side = (a.ccw ? 1 : -1) * std::min(10 * tol, len * (t1 - t0) / 4) / len;
        take = PointInOutline(b, Pt{mid.x - ey * side, mid.y + ex * side}, 0) == -1;
      }
      if (!take) continue;
      Edge g = a.ccw ? Edge{s, e} : Edge{e, s};
      twice += (g.b.x - g.a.x) * (g.a.y + g.b.y);
      if (edges) edges->push_back(g);
    }
  }
  return twice;
}

// Joins the boundary parts into closed regions and fills each in pen 2.
void FillRegions(Program& p, std::vector<Edge>& edges) {
  std::vector<bool> used(edges.size(), false);
  PieceOutlineBuffer& b = p.outline;
  auto same = [](Pt u, Pt v) { return std::abs(u.x - v.x) < kSamePoint && std::abs(u.y - v.y) < kSamePoint; };
  for (size_t start = 0; start < edges.size(); ++start) {
    if (used[start]) continue;
    used[start] = true;
    b.Count = 0;
    auto append = [&](Pt q) {
      if (b.Count >= kOutlineBufferSlots) return;
      ++b.Count;
      b.X[static_cast<size_t>(b.Count)] = static_cast<float>(q.x);
      b.Y[static_cast<size_t>(b.Count)] = static_cast<float>(q.y);
    };
    append(edges[start].a);
    Pt end = edges[start].b;
    append(end);
    for (bool more = true; more && !same(end, edges[start].a);) {
      more = false;
      for (size_t k = 0; k < edges.size(); ++k)
        if (!used[k] && same(edges[k].a, end)) {
          used[k] = true;
          end = edges[k].b;
          append(end);
          more = true;
          break;
        }
    }
    if (b.Count >= 4 && Drawing().FillBuffer) Drawing().FillBuffer(p, 2);
  }
}

struct Shared {
  int16_t a, b;
  float area;
};

// What one call measures with: the tolerances, and the work buffers its
// pairs share.
struct Measure {
  Program& p;
  double boxTol, segTol;
  bool draw;
  Outline oa, ob;
  std::vector<std::vector<double>> cutsA, cutsB;
  std::vector<Edge> edges;
  std::vector<Shared> pairs;

  Measure(Program& q, bool drawn) : p(q), draw(drawn) {
    const float factor = q.shell.settings.MarkerUnitFactor > 0 ? q.shell.settings.MarkerUnitFactor : 1.0f;
    boxTol = 0.01 / factor, segTol = 0.001 / factor;
  }

  const files::MarkerPiece& Box(int16_t n) const { return p.pieces.MarkerPieceTable[static_cast<size_t>(n)]; }

  // Whether the boxes of A and B overlap by more than the box tolerance:
  // each way round the same expressions, so the same floats.
  bool BoxesMeet(const files::MarkerPiece& A, const files::MarkerPiece& B) const {
    return !(B.PlacedXMin - A.PlacedXMax >= -boxTol || A.PlacedXMin - B.PlacedXMax >= -boxTol ||
             B.PlacedYMin - A.PlacedYMax >= -boxTol || A.PlacedYMin - B.PlacedYMax >= -boxTol);
  }

  // The area laid pieces u and v share, listed when it counts.
  void AddPair(int16_t u, int16_t v, PieceOverlapList& out) {
    const int16_t lo = std::min(u, v), hi = std::max(u, v);
    const files::MarkerPiece &A = Box(lo), &B = Box(hi);
    LoadOutline(p, lo, oa);
    LoadOutline(p, hi, ob);
    if (oa.pts.size() < 4 || ob.pts.size() < 4) return;
    double area = 0;
    if (!CutEdges(oa, ob, segTol, cutsA) || !CutEdges(ob, oa, segTol, cutsB)) {
      // Too many crossings to follow: the boxes' common part stands in.
      const double w = std::min(A.PlacedXMax, B.PlacedXMax) - std::max(A.PlacedXMin, B.PlacedXMin);
      const double h = std::min(A.PlacedYMax, B.PlacedYMax) - std::max(A.PlacedYMin, B.PlacedYMin);
      area = std::max(0.0, w) * std::max(0.0, h);
      out.Partial = 1;
    } else {
      edges.clear();
      std::vector<Edge>* keep = draw ? &edges : nullptr;
      const double twice = InsideParts(oa, ob, segTol, true, cutsA, keep) + InsideParts(ob, oa, segTol, false, cutsB, keep);
      area = std::abs(twice) / 2;
      if (draw && area > 0) FillRegions(p, edges);
    }
    if (static_cast<float>(area) >= kSmallestArea) pairs.push_back({lo, hi, static_cast<float>(area)});
  }

  // The pairs, largest first, into the table.
  void Write(PieceOverlapList& out) {
    std::sort(pairs.begin(), pairs.end(), [](const Shared& u, const Shared& v) {
      if (u.area != v.area) return u.area > v.area;
      return u.a != v.a ? u.a < v.a : u.b < v.b;
    });
    double total = 0;
    for (const Shared& q : pairs) total += q.area;
    out.TotalArea = static_cast<float>(total);
    if (pairs.size() > static_cast<size_t>(kMaxOverlaps)) out.Partial = 1;
    out.Count = static_cast<int16_t>(std::min(pairs.size(), static_cast<size_t>(kMaxOverlaps)));
    for (int16_t k = 0; k < out.Count; ++k) {
      const Shared& q = pairs[static_cast<size_t>(k)];
      out.First[static_cast<size_t>(k)] = q.a;
      out.Second[static_cast<size_t>(k)] = q.b;
      out.Area[static_cast<size_t>(k)] = q.area;
    }
  }
};

void ClearTable(PieceOverlapList& out) {
  out.Count = 0;
  out.Partial = 0;
  out.TotalArea = 0;
}

}  // namespace

void FindPieceOverlaps(Program& p, int16_t& piece, int16_t& mode) {
  const files::MarkerPieceSet& m = p.pieces;
  PieceOverlapList& out = p.overlaps;
  ClearTable(out);
  Measure measure(p, mode == 1);
  auto box = [&](int16_t n) -> const files::MarkerPiece& { return measure.Box(n); };

  // Laid pieces by the left of their box, so that a pair is looked at only
  // while the right piece starts before the left one ends.
  std::vector<int16_t> laid;
  for (int16_t n = 1; n <= m.MarkerPieceCount; ++n)
    if (m.MarkerPieceTable[static_cast<size_t>(n)].LaidFlag > 0) laid.push_back(n);
  std::sort(laid.begin(), laid.end(), [&](int16_t u, int16_t v) {
    return box(u).PlacedXMin != box(v).PlacedXMin ? box(u).PlacedXMin < box(v).PlacedXMin : u < v;
  });

  for (size_t i = 0; i < laid.size(); ++i) {
    const files::MarkerPiece& A = box(laid[i]);
    for (size_t j = i + 1; j < laid.size(); ++j) {
      const files::MarkerPiece& B = box(laid[j]);
      if (B.PlacedXMin - A.PlacedXMax >= -measure.boxTol) break;
      if (!measure.BoxesMeet(A, B)) continue;
      if (piece > 0 && laid[i] != piece && laid[j] != piece) continue;
      measure.AddPair(laid[i], laid[j], out);
    }
  }

  measure.Write(out);
  if (measure.draw && Drawing().Piece)
    for (int16_t k = 0; k < out.Count; ++k) {
      Drawing().Piece(p, out.First[static_cast<size_t>(k)], -1);
      Drawing().Piece(p, out.Second[static_cast<size_t>(k)], -1);
    }
}

void FindPieceOverlapsAmong(Program& p, int16_t piece, std::span<const int16_t> near) {
  const files::MarkerPieceSet& m = p.pieces;
  PieceOverlapList& out = p.overlaps;
  ClearTable(out);
  if (piece < 1 || piece > m.MarkerPieceCount || m.MarkerPieceTable[static_cast<size_t>(piece)].LaidFlag <= 0) return;
  Measure measure(p, false);
  const files::MarkerPiece& A = measure.Box(piece);
  for (const int16_t n : near) {
    if (n == piece || n < 1 || n > m.MarkerPieceCount) continue;
    const files::MarkerPiece& B = measure.Box(n);
    if (B.LaidFlag > 0 && measure.BoxesMeet(A, B)) measure.AddPair(piece, n, out);
  }
  measure.Write(out);
}

}  // namespace marker::placement
