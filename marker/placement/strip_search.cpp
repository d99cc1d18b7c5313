// marker/placement: the search that makes a lay shorter (strip_search.h).
#include "marker/placement/strip_search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <thread>
#include <tuple>

namespace marker::placement {

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kMaxPoles = 8;  // more measure better but cost more: within a minute eight do best
constexpr size_t kPoleLanes = kMaxPoles;  // the circles' arrays, padded to the most
constexpr size_t kQuickPoles = 4;         // of one outline's circles, those the quick collision test tries
constexpr double kTouch = 1e-6;  // a depth this share of the numbers at hand is a touch
constexpr double kInset = 1e-4;  // the corner points inside, a share of the outline's size
constexpr size_t kRun = 8;        // edges a box covers, for tests that reach only part of an outline
constexpr int32_t kOutGrid = 48;   // cells along each side of the grid that tells points certainly outside
constexpr int32_t kPoleGrid = 32;  // probe points along the longer side when finding the circles
constexpr double kEpsilonShare = 0.01;  // circles nearer than this share of the wider outline count
constexpr int32_t kWideSamples = 50;    // places tried over the whole strip, in any allowed turn
constexpr int32_t kNearSamples = 25;    // and within a piece's size of where it lies
constexpr size_t kKeptSamples = 3;      // the best places refined
constexpr double kUniqueShare = 0.05;   // places nearer than this share of the piece are one
constexpr std::pair<double, double> kFirstRefine{0.25, 0.02}, kLastRefine{0.01, 0.001};  // steps, of the piece's size
constexpr double kStepGrow = 1.1, kStepShrink = 0.5;
constexpr int32_t kExploreMoves = 100, kCompressMoves = 50;  // passes without a clear gain: a strike
constexpr int32_t kExploreMost = 400, kCompressMost = 200;   // passes a length is given in all
constexpr int32_t kRoundPasses = 25;  // a round of the search's work: passes of every overlapping piece
constexpr double kGain = 0.98;  // a clear gain: the overlap falls below this share
constexpr double kGrowLeast = 1.2, kGrowMost = 2.0, kDecay = 0.95, kMaxWeight = 1e10;  // the pair weights
constexpr double kFirstCut = 0.01, kLeastCut = 0.0005;  // the explored length cut, a share of the length
constexpr int32_t kFailsPerStep = 2;                   // failures at a length before a fresh cut
constexpr double kCompressFirst = 0.0005, kCompressLast = 0.00001;  // the compressing cut, first and last
constexpr double kExploreShare = 0.8;  // of the run
constexpr size_t kPoolSize = 16;       // overlapping lays kept to start again from
constexpr double kPoolSpread = 0.25;   // which of them: |N(0, this)| of the pool's length
constexpr double kLargeShare = 0.75;   // the large pieces' share of the hulls' area
constexpr double kSimplifyShare = 0.001;  // the area the search's outlines may add, a share of the outline's
constexpr double kSimplifyReach = 0.01;   // and how far a corner they fill may reach, of its size

struct Circle {
  double x, y, r;
};

// A turn prepared: the outline, its box, its circles and a point inside.
struct Shape {
  std::vector<double> X, Y;
  std::vector<double> InX, InY;  // a point just inside each corner
  std::vector<uint32_t> InRun;   // where each run's corners' points begin among them, and their end
  std::vector<double> EL;        // the length of each edge, from the corner before
  std::vector<double> ELoX, EHiX, ELoY, EHiY;  // and its box
  std::vector<double> RLoX, RHiX, RLoY, RHiY;  // the box of each run of kRun edges
  // A grid over the box: a cell set lies wholly outside, clear of every
  // edge, so a point in it is outside without counting crossings (most
  // points tried against a neighbour are near it but outside).
  std::vector<uint8_t> out;
  double perW = 1, perH = 1;  // cells a unit of x, of y
  double minX = 0, maxX = 0, minY = 0, maxY = 0, size = 1;
  double hull = 0, diameter = 0;  // the convex hull's area, the widest span
  double weight = 1;              // the hull's area to the power 1/4: the size a pair's overlap is scaled by
  std::vector<Circle> poles;
  std::vector<float> PX, PY, PR;  // the circles again, as arrays of kPoleLanes
  std::vector<double> CX, CY, CR;  // and in double, padded with circles that reach nothing
};

double Cross(double ax, double ay, double bx, double by, double cx, double cy) {
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// The distance of (px, py) to the outline's edges.
double EdgeDistance(const std::vector<double>& X, const std::vector<double>& Y, double px, double py) {
  double best = kInf;
  const size_t n = X.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const double ex = X[i] - X[j], ey = Y[i] - Y[j];
    const double len = ex * ex + ey * ey;
    double t = len > 0 ? ((px - X[j]) * ex + (py - Y[j]) * ey) / len : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double dx = X[j] + t * ex - px, dy = Y[j] + t * ey - py;
    best = std::min(best, dx * dx + dy * dy);
  }
  return std::sqrt(best);
}

void MarkOutside(Shape& s);

// The outline and its box, without circles.
Shape Outline(const SearchShape& s) {
  Shape sh;
  sh.X = s.X, sh.Y = s.Y;
  if (sh.X.empty()) return sh;
  sh.minX = *std::min_element(sh.X.begin(), sh.X.end()), sh.maxX = *std::max_element(sh.X.begin(), sh.X.end());
  sh.minY = *std::min_element(sh.Y.begin(), sh.Y.end()), sh.maxY = *std::max_element(sh.Y.begin(), sh.Y.end());
  sh.size = std::max({sh.maxX - sh.minX, sh.maxY - sh.minY, 1e-12});
  for (size_t i = 0, pi = sh.X.size() - 1; i < sh.X.size(); pi = i++) {
    sh.EL.push_back(std::hypot(sh.X[i] - sh.X[pi], sh.Y[i] - sh.Y[pi]));
    sh.ELoX.push_back(std::min(sh.X[i], sh.X[pi])), sh.EHiX.push_back(std::max(sh.X[i], sh.X[pi]));
    sh.ELoY.push_back(std::min(sh.Y[i], sh.Y[pi])), sh.EHiY.push_back(std::max(sh.Y[i], sh.Y[pi]));
  }
  for (size_t r = 0; r < sh.X.size(); r += kRun) {
    double lx = kInf, hx = -kInf, ly = kInf, hy = -kInf;
    for (size_t i = r; i < std::min(sh.X.size(), r + kRun); ++i)
      lx = std::min(lx, sh.ELoX[i]), hx = std::max(hx, sh.EHiX[i]), ly = std::min(ly, sh.ELoY[i]), hy = std::max(hy, sh.EHiY[i]);
    sh.RLoX.push_back(lx), sh.RHiX.push_back(hx), sh.RLoY.push_back(ly), sh.RHiY.push_back(hy);
  }
  // Points a little inside each corner: two outlines that meet only at
  // corners and along edges in line (two boxes side by side, overlapping)
  // cross no edge, but a corner of one then lies inside the other.
  const size_t n = sh.X.size();
  double area = 0;
  for (size_t i = 0, j = n - 1; i < n; j = i++) area += sh.X[j] * sh.Y[i] - sh.X[i] * sh.Y[j];
  const double turn = area >= 0 ? 1 : -1, inset = kInset * sh.size;
  for (size_t i = 0; i < n; ++i) {
    if (i % kRun == 0) sh.InRun.push_back(static_cast<uint32_t>(sh.InX.size()));
    const size_t pv = (i + n - 1) % n, nx = (i + 1) % n;
    double ax = sh.X[i] - sh.X[pv], ay = sh.Y[i] - sh.Y[pv], bx = sh.X[nx] - sh.X[i], by = sh.Y[nx] - sh.Y[i];
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    if (la == 0 || lb == 0) continue;
    ax /= la, ay /= la, bx /= lb, by /= lb;
    double nxv = -(ay + by) * turn, nyv = (ax + bx) * turn;  // the inward normals' sum
    const double ln = std::hypot(nxv, nyv);
    if (ln < 1e-3) continue;
    sh.InX.push_back(sh.X[i] + nxv / ln * inset), sh.InY.push_back(sh.Y[i] + nyv / ln * inset);
  }
  sh.InRun.push_back(static_cast<uint32_t>(sh.InX.size()));
  return sh;
}

// Whether (px, py) lies inside the outline (even-odd), a run of edges at a
// time: a run that does not reach across py cannot change the count.
bool Inside(const Shape& s, double px, double py) {
  if (!s.out.empty() && px > s.minX && px < s.maxX && py > s.minY && py < s.maxY) {
    const auto cx = std::min(static_cast<size_t>((px - s.minX) * s.perW), static_cast<size_t>(kOutGrid - 1));
    const auto cy = std::min(static_cast<size_t>((py - s.minY) * s.perH), static_cast<size_t>(kOutGrid - 1));
    if (s.out[cy * kOutGrid + cx]) return false;
  }
  bool in = false;
  const size_t n = s.X.size();
  for (size_t r = 0, run = 0; r < n; r += kRun, ++run) {
    if (s.RHiY[run] <= py || s.RLoY[run] > py) continue;
    for (size_t i = r, end = std::min(n, r + kRun); i < end; ++i) {
      const size_t j = i == 0 ? n - 1 : i - 1;
      if ((s.Y[i] > py) != (s.Y[j] > py) && px < (s.X[j] - s.X[i]) * (py - s.Y[i]) / (s.Y[j] - s.Y[i]) + s.X[i]) in = !in;
    }
  }
  return in;
}

// Whether (px, py) lies farther than `tol` from every edge of s (as
// EdgeDistance(s.X, s.Y, px, py) > tol); a run whose box lies clearly
// farther is passed whole.
bool FartherThan(const Shape& s, double px, double py, double tol) {
  const size_t n = s.X.size();
  const double clear = tol + 1e-9 * (tol + s.size);
  for (size_t r = 0, run = 0; r < n; r += kRun, ++run) {
    const double gx = std::max({s.RLoX[run] - px, px - s.RHiX[run], 0.0}), gy = std::max({s.RLoY[run] - py, py - s.RHiY[run], 0.0});
    if (gx > clear || gy > clear || gx * gx + gy * gy > clear * clear) continue;
    for (size_t i = r, end = std::min(n, r + kRun); i < end; ++i) {
      const size_t j = i == 0 ? n - 1 : i - 1;
      const double ex = s.X[i] - s.X[j], ey = s.Y[i] - s.Y[j];
      const double len = ex * ex + ey * ey;
      double t = len > 0 ? ((px - s.X[j]) * ex + (py - s.Y[j]) * ey) / len : 0;
      t = std::clamp(t, 0.0, 1.0);
      const double dx = s.X[j] + t * ex - px, dy = s.Y[j] + t * ey - py;
      if (!(std::sqrt(dx * dx + dy * dy) > tol)) return false;
    }
  }
  return true;
}

// The grid of cells certainly outside: a cell no edge comes near (within a
// margin far above the rounding of the crossing count) whose middle is
// outside. The middles are judged a row at a time, by the crossings of the
// row's line, as Inside counts them.
void MarkOutside(Shape& s) {
  const size_t n = s.X.size();
  if (n < 3) return;
  const double w = (s.maxX - s.minX) / kOutGrid, h = (s.maxY - s.minY) / kOutGrid;
  if (!(w > 0) || !(h > 0)) return;
  s.perW = 1 / w, s.perH = 1 / h;
  const double margin = 1e-9 * (s.size + std::max({std::fabs(s.minX), std::fabs(s.maxX), std::fabs(s.minY), std::fabs(s.maxY)}));
  std::vector<uint8_t> near(static_cast<size_t>(kOutGrid) * kOutGrid, 0);
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const double x1 = s.X[j], y1 = s.Y[j], x2 = s.X[i], y2 = s.Y[i];
    auto cell = [&](double v, double lo, double step) {
      return std::clamp(static_cast<int32_t>(std::floor((v - lo) / step)), 0, kOutGrid - 1);
    };
    const int32_t ix0 = cell(std::min(x1, x2) - margin, s.minX, w), ix1 = cell(std::max(x1, x2) + margin, s.minX, w);
    const int32_t iy0 = cell(std::min(y1, y2) - margin, s.minY, h), iy1 = cell(std::max(y1, y2) + margin, s.minY, h);
    const double ex = x2 - x1, ey = y2 - y1, len = std::hypot(ex, ey);
    for (int32_t cy = iy0; cy <= iy1; ++cy)
      for (int32_t cx = ix0; cx <= ix1; ++cx) {
        // The edge's line passes within the margin of the cell, or the
        // edge is a point: the cell is near it.
        const double lx = s.minX + cx * w - margin, hx = s.minX + (cx + 1) * w + margin;
        const double ly = s.minY + cy * h - margin, hy = s.minY + (cy + 1) * h + margin;
        bool meets = len == 0;
        if (!meets) {
          double lo = kInf, hi = -kInf;
          for (const auto& [qx, qy] : {std::pair{lx, ly}, std::pair{hx, ly}, std::pair{lx, hy}, std::pair{hx, hy}}) {
            const double d = ex * (qy - y1) - ey * (qx - x1);
            lo = std::min(lo, d), hi = std::max(hi, d);
          }
          meets = lo <= 0 && hi >= 0;
        }
        if (meets) near[static_cast<size_t>(cy) * kOutGrid + static_cast<size_t>(cx)] = 1;
      }
  }
  s.out.assign(near.size(), 0);
  std::vector<double> xs;
  for (int32_t cy = 0; cy < kOutGrid; ++cy) {
    const double py = s.minY + (cy + 0.5) * h;
    xs.clear();
    for (size_t i = 0, j = n - 1; i < n; j = i++)
      if ((s.Y[i] > py) != (s.Y[j] > py)) xs.push_back((s.X[j] - s.X[i]) * (py - s.Y[i]) / (s.Y[j] - s.Y[i]) + s.X[i]);
    for (int32_t cx = 0; cx < kOutGrid; ++cx) {
      const size_t k = static_cast<size_t>(cy) * kOutGrid + static_cast<size_t>(cx);
      if (near[k]) continue;
      const double px = s.minX + (cx + 0.5) * w;
      bool in = false;
      for (double x : xs)
        if (px < x) in = !in;
      s.out[k] = in ? 0 : 1;
    }
  }
}

// The convex hull's area and the widest span of the outline.
void HullMeasures(const std::vector<double>& X, const std::vector<double>& Y, double& area, double& diameter) {
  std::vector<std::pair<double, double>> pts;
  for (size_t i = 0; i < X.size(); ++i) pts.emplace_back(X[i], Y[i]);
  std::sort(pts.begin(), pts.end());
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  area = 0, diameter = 0;
  if (pts.size() < 3) return;
  std::vector<std::pair<double, double>> hull(2 * pts.size());
  size_t k = 0;
  auto turn = [](const std::pair<double, double>& o, const std::pair<double, double>& a, const std::pair<double, double>& b) {
    return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
  };
  for (size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && turn(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  hull.resize(k - 1);
  for (size_t i = 0, j = hull.size() - 1; i < hull.size(); j = i++) {
    area += hull[j].first * hull[i].second - hull[i].first * hull[j].second;
    for (size_t m = i + 1; m < hull.size(); ++m)
      diameter = std::max(diameter, std::hypot(hull[i].first - hull[m].first, hull[i].second - hull[m].second));
  }
  area = std::fabs(area) / 2;
}

Shape Prepare(const SearchShape& s) {
  Shape sh = Outline(s);
  if (sh.X.empty()) return sh;
  double hull = 0;
  HullMeasures(sh.X, sh.Y, hull, sh.diameter);
  sh.hull = hull;
  sh.weight = std::sqrt(std::sqrt(std::max(hull, 1e-300)));
  // The circles: probe points inside, on square cells; each new circle is
  // centred at the probe farthest from the edges and from the circles
  // already taken, and as wide as that distance, so the circles fill the
  // outline without overlapping one another.
  struct Probe {
    double x, y, d;
  };
  std::vector<Probe> probes;
  const double cell = std::max(sh.maxX - sh.minX, sh.maxY - sh.minY) / kPoleGrid;
  const int32_t nx = std::max(1, static_cast<int32_t>(std::ceil((sh.maxX - sh.minX) / cell)));
  const int32_t ny = std::max(1, static_cast<int32_t>(std::ceil((sh.maxY - sh.minY) / cell)));
  for (int32_t i = 0; i < nx; ++i)
    for (int32_t j = 0; j < ny; ++j) {
      const double x = sh.minX + (sh.maxX - sh.minX) * (i + 0.5) / nx;
      const double y = sh.minY + (sh.maxY - sh.minY) * (j + 0.5) / ny;
      if (Inside(sh, x, y)) probes.push_back({x, y, EdgeDistance(sh.X, sh.Y, x, y)});
    }
  std::vector<double> room(probes.size());
  for (size_t k = 0; k < probes.size(); ++k) room[k] = probes[k].d;
  std::vector<char> in(probes.size(), 0);
  while (static_cast<int32_t>(sh.poles.size()) < kMaxPoles) {
    size_t best = probes.size();
    for (size_t k = 0; k < probes.size(); ++k)
      if (!in[k] && room[k] > 0 && (best == probes.size() || room[k] > room[best])) best = k;
    if (best == probes.size() || (!sh.poles.empty() && room[best] < 0.02 * sh.poles.front().r)) break;
    const Circle c{probes[best].x, probes[best].y, room[best]};
    sh.poles.push_back(c);
    for (size_t k = 0; k < probes.size(); ++k) {
      const double d = std::hypot(probes[k].x - c.x, probes[k].y - c.y);
      if (d <= c.r) in[k] = 1;
      room[k] = std::min(room[k], d - c.r);
    }
  }
  if (sh.poles.empty()) {
    // Too thin for the probes: one small circle at the middle of its first edge.
    const double x = (sh.X[0] + sh.X[1 % sh.X.size()]) / 2, y = (sh.Y[0] + sh.Y[1 % sh.Y.size()]) / 2;
    sh.poles.push_back({x, y, sh.size * 1e-3});
  }
  for (const Circle& c : sh.poles) {
    sh.PX.push_back(static_cast<float>(c.x)), sh.PY.push_back(static_cast<float>(c.y)), sh.PR.push_back(static_cast<float>(c.r));
    sh.CX.push_back(c.x), sh.CY.push_back(c.y), sh.CR.push_back(c.r);
  }
  sh.CX.resize(kPoleLanes, sh.CX.front()), sh.CY.resize(kPoleLanes, sh.CY.front()), sh.CR.resize(kPoleLanes, -kInf);
  // Padded to the most circles with circles of no width, which measure
  // nothing: the measure then runs on whole vectors.
  while (sh.PR.size() < kPoleLanes) sh.PX.push_back(sh.PX.front()), sh.PY.push_back(sh.PY.front()), sh.PR.push_back(0);
  return sh;
}

// Whether a at (ax, ay) and b at (bx, by) overlap: two edges cross, or a
// point of one's inside (a vertex off the other's edges, or its first
// circle's centre) lies inside the other. Only the edges that reach the
// common part of the two boxes can cross or touch there, so the tests run
// on those alone: a pair whose boxes just meet is cheap. kNoSlivers leaves
// out the rare overlap no corner shows (see below), for the search's many
// trial places: the lay it keeps is judged with them; kSliversOnly looks
// for those alone, where a test without them found none.
enum class Look { kAll, kNoSlivers, kSliversOnly };

// Whether one of a's largest circles goes into one of b's (moved by ox, oy)
// deeper than two touches; each against all of b's at once. Only a quick
// yes: the edges and corners find every overlap, and trying a's smaller
// circles too costs more than the tests it spares.
__attribute__((target_clones("avx2", "default"))) bool CirclesMeet(const Shape& a, const Shape& b, double ox, double oy, double tol) {
  if (b.CR.size() != kPoleLanes) return false;  // an outline without circles (the one-off tests')
  const double* BX = b.CX.data();
  const double* BY = b.CY.data();
  const double* BR = b.CR.data();
  for (size_t q = 0; q < std::min(kQuickPoles, a.poles.size()); ++q) {
    const Circle& ca = a.poles[q];
    const double cx = ca.x - ox, cy = ca.y - oy;
    int32_t hit = 0;  // without branches, so that the lanes run as one
#pragma omp simd reduction(| : hit)
    for (size_t j = 0; j < kPoleLanes; ++j) {
      const double dx = cx - BX[j], dy = cy - BY[j], reach = ca.r + BR[j] - 2 * tol;
      hit |= static_cast<int32_t>(reach > 0) & static_cast<int32_t>(dx * dx + dy * dy < reach * reach);
    }
    if (hit) return true;
  }
  return false;
}

bool Collide(const Shape& a, double ax, double ay, const Shape& b, double bx, double by, double touch = 0, Look look = Look::kAll) {
  const double scale = std::max(a.size, b.size);
  if (a.maxX + ax <= b.minX + bx + 1e-9 * scale || b.maxX + bx <= a.minX + ax + 1e-9 * scale ||
      a.maxY + ay <= b.minY + by + 1e-9 * scale || b.maxY + by <= a.minY + ay + 1e-9 * scale)
    return false;
  // b in a's frame. A depth within the rounding of single-precision places
  // (the program keeps them so) is a touch.
  const double ox = bx - ax, oy = by - ay;
  const double tol = std::max(touch, kTouch * std::max({scale, std::fabs(ax) + a.size, std::fabs(ay) + a.size,
                                                        std::fabs(bx) + b.size, std::fabs(by) + b.size}));
  // Two circles that go into each other deeper than a touch: they lie
  // inside their outlines, so those overlap.
  if (look != Look::kSliversOnly && CirclesMeet(a, b, ox, oy, tol)) return true;
  // The boxes' common part (in a's frame), widened by the touch.
  const double clx = std::max(a.minX, b.minX + ox) - tol, chx = std::min(a.maxX, b.maxX + ox) + tol;
  const double cly = std::max(a.minY, b.minY + oy) - tol, chy = std::min(a.maxY, b.maxY + oy) + tol;
  thread_local std::vector<uint32_t> nearA, nearB;
  auto reaching = [&](const Shape& s, double sx, double sy, std::vector<uint32_t>& out) {
    // Each edge of a run is written and counted only where it reaches: no
    // branch to mispredict, as an edge there reaches about as often as not.
    const size_t n = s.X.size();
    out.resize(n);
    uint32_t* at = out.data();
    const double *loX = s.ELoX.data(), *hiX = s.EHiX.data(), *loY = s.ELoY.data(), *hiY = s.EHiY.data();
    size_t k = 0;
    for (size_t r = 0, run = 0; r < n; r += kRun, ++run) {
      if (s.RHiX[run] + sx < clx || s.RLoX[run] + sx > chx || s.RHiY[run] + sy < cly || s.RLoY[run] + sy > chy) continue;
      for (size_t i = r, end = std::min(n, r + kRun); i < end; ++i) {
        at[k] = static_cast<uint32_t>(i);
        k += static_cast<size_t>(!(hiX[i] + sx < clx) & !(loX[i] + sx > chx) & !(hiY[i] + sy < cly) & !(loY[i] + sy > chy));
      }
    }
    out.resize(k);
  };
  // With none of a's edges there, b's are wanted only for the slivers.
  reaching(a, 0, 0, nearA);
  if (nearA.empty() && look == Look::kNoSlivers) nearB.clear();
  else reaching(b, ox, oy, nearB);
  const size_t n = a.X.size(), m = b.X.size();
  if (look != Look::kSliversOnly) {
    for (uint32_t i : nearA) {
      const size_t pi = i == 0 ? n - 1 : i - 1;
      const double p1x = a.X[pi], p1y = a.Y[pi], p2x = a.X[i], p2y = a.Y[i];
      const double eminX = std::min(p1x, p2x), emaxX = std::max(p1x, p2x), eminY = std::min(p1y, p2y), emaxY = std::max(p1y, p2y);
      const double lp = a.EL[i] * tol;
      for (uint32_t j : nearB) {
        const size_t pj = j == 0 ? m - 1 : j - 1;
        const double q1x = b.X[pj] + ox, q1y = b.Y[pj] + oy, q2x = b.X[j] + ox, q2y = b.Y[j] + oy;
        if (std::max(q1x, q2x) < eminX || std::min(q1x, q2x) > emaxX || std::max(q1y, q2y) < eminY || std::min(q1y, q2y) > emaxY)
          continue;
        const double d1 = Cross(p1x, p1y, p2x, p2y, q1x, q1y), d2 = Cross(p1x, p1y, p2x, p2y, q2x, q2y);
        if (!((d1 > lp && d2 < -lp) || (d1 < -lp && d2 > lp))) continue;
        const double lq = b.EL[j] * tol;
        const double d3 = Cross(q1x, q1y, q2x, q2y, p1x, p1y), d4 = Cross(q1x, q1y, q2x, q2y, p2x, p2y);
        if ((d3 > lq && d4 < -lq) || (d3 < -lq && d4 > lq)) return true;
      }
    }
  }
  auto pokes = [&](const Shape& s, double sx, double sy, const Shape& t) {
    // Points of s, moved by (sx, sy), inside t: its corners and the points
    // just inside them. A run of corners whose box (widened by the inset)
    // misses t's is passed whole.
    const size_t ns = s.X.size();
    const double pad = 2 * kInset * s.size;
    for (size_t r = 0, run = 0; r < ns; r += kRun, ++run) {
      if (s.RHiX[run] + sx + pad <= t.minX || s.RLoX[run] + sx - pad >= t.maxX || s.RHiY[run] + sy + pad <= t.minY ||
          s.RLoY[run] + sy - pad >= t.maxY)
        continue;
      // The run's corners and inner points within t's box, gathered
      // without a branch a point, then tried.
      double qx[2 * kRun], qy[2 * kRun];
      size_t c = 0;
      auto gather = [&](const double* X, const double* Y, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
          const double px = X[i] + sx, py = Y[i] + sy;
          qx[c] = px, qy[c] = py;
          c += static_cast<size_t>((px > t.minX) & (px < t.maxX) & (py > t.minY) & (py < t.maxY));
        }
      };
      gather(s.X.data(), s.Y.data(), r, std::min(ns, r + kRun));
      gather(s.InX.data(), s.InY.data(), s.InRun[run], s.InRun[run + 1]);
      for (size_t k = 0; k < c; ++k)
        if (Inside(t, qx[k], qy[k]) && FartherThan(t, qx[k], qy[k], tol)) return true;
    }
    if (s.poles.empty()) return false;
    const Circle& c = s.poles.front();
    const double px = c.x + sx, py = c.y + sy;
    if (px <= t.minX || px >= t.maxX || py <= t.minY || py >= t.maxY) return false;
    return Inside(t, px, py) && FartherThan(t, px, py, tol);
  };
  if (look != Look::kSliversOnly && (pokes(b, ox, oy, a) || pokes(a, -ox, -oy, b))) return true;
  if (look == Look::kNoSlivers) return false;
  // What is left: a sliver whose corners all lie on the other's outline
  // (two slanted edges side by side between two edges in line, as two
  // pieces flush with the strip's edge make). Each edge is cut where the
  // other outline meets it, and the middle of each part is tested.
  auto partInside = [&](const Shape& s, double sx, double sy, const std::vector<uint32_t>& nearS, const Shape& t, double tx,
                        double ty, const std::vector<uint32_t>& nearT) {
    // s moved by (sx, sy) and t by (tx, ty) into a's frame.
    thread_local std::vector<double> cuts;
    const size_t ns = s.X.size(), nt = t.X.size();
    for (uint32_t i : nearS) {
      const size_t pi = i == 0 ? ns - 1 : i - 1;
      const double p1x = s.X[pi] + sx, p1y = s.Y[pi] + sy, p2x = s.X[i] + sx, p2y = s.Y[i] + sy;
      const double ex = p2x - p1x, ey = p2y - p1y, len2 = ex * ex + ey * ey;
      if (len2 == 0 || std::max(p1x, p2x) <= t.minX + tx || std::min(p1x, p2x) >= t.maxX + tx || std::max(p1y, p2y) <= t.minY + ty ||
          std::min(p1y, p2y) >= t.maxY + ty)
        continue;
      cuts.assign({0.0, 1.0});
      for (uint32_t j : nearT) {
        const size_t pj = j == 0 ? nt - 1 : j - 1;
        const double q1x = t.X[pj] + tx, q1y = t.Y[pj] + ty, q2x = t.X[j] + tx, q2y = t.Y[j] + ty;
        if (std::max(q1x, q2x) < std::min(p1x, p2x) - tol || std::min(q1x, q2x) > std::max(p1x, p2x) + tol ||
            std::max(q1y, q2y) < std::min(p1y, p2y) - tol || std::min(q1y, q2y) > std::max(p1y, p2y) + tol)
          continue;
        const double fx = q2x - q1x, fy = q2y - q1y, d = ex * fy - ey * fx;
        if (d != 0) {
          const double u = ((q1x - p1x) * fy - (q1y - p1y) * fx) / d, v = ((q1x - p1x) * ey - (q1y - p1y) * ex) / d;
          if (u > 0 && u < 1 && v >= 0 && v <= 1) cuts.push_back(u);
        }
        for (const auto& [qx, qy] : {std::pair{q1x, q1y}, std::pair{q2x, q2y}}) {
          const double u = ((qx - p1x) * ex + (qy - p1y) * ey) / len2;
          if (u > 0 && u < 1 && std::hypot(p1x + u * ex - qx, p1y + u * ey - qy) <= tol) cuts.push_back(u);
        }
      }
      std::sort(cuts.begin(), cuts.end());
      for (size_t k = 1; k < cuts.size(); ++k) {
        if (cuts[k] - cuts[k - 1] < 1e-12) continue;
        const double mid = (cuts[k] + cuts[k - 1]) / 2, mx = p1x + mid * ex - tx, my = p1y + mid * ey - ty;
        if (mx <= t.minX || mx >= t.maxX || my <= t.minY || my >= t.maxY) continue;
        if (Inside(t, mx, my) && FartherThan(t, mx, my, tol)) return true;
      }
    }
    return false;
  };
  return partInside(b, ox, oy, nearB, a, 0, 0, nearA) || partInside(a, 0, 0, nearA, b, ox, oy, nearB);
}

// How much a colliding pair overlaps, from their circles: how deep each
// pair of circles goes into the other (circles apart count a little, less
// the farther they are, so the measure still leads a pair apart), times the
// smaller radius, as an area; its root then times the geometric mean of
// the two outlines' sizes (the roots of their hulls' areas), so that a
// small piece deep in a large one weighs about as much as two large ones
// touching.
__attribute__((target_clones("avx2", "default"))) double Loss(const Shape& a, double ax, double ay, const Shape& b, double bx, double by) {
  const double eps = kEpsilonShare * std::max(a.diameter, b.diameter);
  // In single precision about the pair's own offset: the measure only
  // guides; the exact test decides whether a pair overlaps.
  const float e = static_cast<float>(eps), e2 = e * e;
  const float* BX = b.PX.data();
  const float* BY = b.PY.data();
  const float* BR = b.PR.data();
  // Each of a's circles against all of b's at once (b's padded to the most),
  // a sum a lane.
  float sums[kPoleLanes] = {};
  const size_t n = std::min(a.poles.size(), kPoleLanes);
  for (size_t i = 0; i < n; ++i) {
    const float cx = static_cast<float>(a.PX[i] + (ax - bx)), cy = static_cast<float>(a.PY[i] + (ay - by)), cr = a.PR[i];
#pragma omp simd
    for (size_t j = 0; j < kPoleLanes; ++j) {
      const float dx = cx - BX[j], dy = cy - BY[j];
      const float pd = cr + BR[j] - std::sqrt(dx * dx + dy * dy);
      const float near = e2 / (2 * e - std::min(pd, e));
      sums[j] += (pd >= e ? pd : near) * std::min(cr, BR[j]);
    }
  }
  double q = 0;
  for (float v : sums) q += v;
  return std::sqrt(q * kPi + eps * eps) * a.weight * b.weight;
}

// An item's turn prepared: the shapes of its outlines (several for pieces
// that move as one), their common box, the box of its pieces' reference
// points about its own, and its footprint (the convex hull of them all).
struct Body {
  std::vector<Shape> parts;
  double minX = 0, maxX = 0, minY = 0, maxY = 0, size = 1;
  double refLoX = 0, refHiX = 0, refLoY = 0, refHiY = 0;
  double hull = 0, diameter = 0;
  std::vector<Circle> poles;  // the first outline's
};

bool Collide(const Body& a, double ax, double ay, const Body& b, double bx, double by, double touch = 0,
             Look look = Look::kAll) {
  if (a.parts.size() == 1 && b.parts.size() == 1) return Collide(a.parts[0], ax, ay, b.parts[0], bx, by, touch, look);
  for (const Shape& s : a.parts)
    for (const Shape& t : b.parts)
      if (Collide(s, ax, ay, t, bx, by, touch, look)) return true;
  return false;
}

// The loss of two bodies that collide: of each pair of their outlines that does.
double Loss(const Body& a, double ax, double ay, const Body& b, double bx, double by) {
  if (a.parts.size() == 1 && b.parts.size() == 1) return Loss(a.parts[0], ax, ay, b.parts[0], bx, by);
  double sum = 0;
  for (const Shape& s : a.parts)
    for (const Shape& t : b.parts)
      if (Collide(s, ax, ay, t, bx, by)) sum += Loss(s, ax, ay, t, bx, by);
  return sum;
}

bool Inside(const Body& b, double px, double py) {
  for (const Shape& s : b.parts)
    if (Inside(s, px, py)) return true;
  return false;
}

// A piece as it lies; its turns' shapes are shared (the search copies lays
// often).
struct Piece {
  const std::vector<Body>* turns = nullptr;
  int32_t turn = 0;
  double x = 0, y = 0;
  bool fixed = false;
  const Body& shape() const { return In(turn); }
  const Body& In(int32_t t) const { return (*turns)[static_cast<size_t>(t)]; }
  int32_t Turns() const { return static_cast<int32_t>(turns->size()); }
};

struct Range {
  double xlo, xhi, ylo, yhi;
  bool ok() const { return xlo <= xhi && ylo <= yhi; }
};

// How long the separation goes on: moves of every overlapping piece
// without a clear gain before a strike, and strikes before it gives up.
struct Patience {
  int32_t moves, strikes, most;  // most: passes in all
};
constexpr Patience kExplorePatience{kExploreMoves, 3, kExploreMost}, kCompressPatience{kCompressMoves, 5, kCompressMost};

// One trial: its own pieces, weights and numbers.
class Trial {
 public:
  Trial(std::vector<Piece> pieces, const SearchStrip& strip, uint32_t seed, Clock::time_point start, Clock::time_point end,
        const std::atomic<bool>* stop)
      : pieces_(std::move(pieces)), strip_(strip), random_(seed), start_(start), end_(end), stop_(stop) {
    const size_t n = pieces_.size();
    weights_.assign(n * n, 1.0);
    loss_.assign(n * n, 0.0);
  }

  double Length() const {
    double len = strip_.XStart;
    for (const Piece& p : pieces_) len = std::max(len, p.x + p.shape().maxX);
    return len;
  }
  const std::vector<Piece>& Pieces() const { return pieces_; }
  int32_t Passes() const { return passes_; }

  // Read at every pass and between the moves of one: a pass over a lay of
  // thousands of pieces takes a good share of a second.
  bool OutOfTime() {
    out_ = out_ || Clock::now() >= end_ || (stop_ && stop_->load(std::memory_order_relaxed));
    return out_;
  }

  // The search. It explores first: a free lay is cut by a step and the
  // separation clears what overlaps; a length it cannot clear is tried
  // again from one of the overlapping lays it left (the better ones more
  // often), two large pieces swapped. After a few such failures the step
  // halves, down to its least, and the trial cuts its best lay again at a
  // fresh seam: a trial that only retries one length from its overlapping
  // lays finds nothing for most of a minute. The last share of the run
  // compresses: from the best lay, ever finer cuts, each from a fresh seam.
  void Run(int32_t rounds, SearchBest* shared, SearchBest* common) {
    std::vector<Piece> best = pieces_;
    double bestLength = Length();
    // When only the clock ends the run, a trial that falls behind
    // compresses the best lay of all trials (a bound on rounds keeps every
    // trial to itself, so that the run repeats). It explores on its own:
    // trials exploring from the best of all lose the variety that makes
    // several worth running.
    auto adopt = [&] {
      if (rounds > 0 || !common) return;
      std::lock_guard<std::mutex> lock(common->guard);
      if (!(common->length < bestLength) || common->places.size() != best.size()) return;
      for (size_t i = 0; i < best.size(); ++i) {
        const SearchPlace& at = common->places[i];
        best[i].turn = at.turn, best[i].x = at.x, best[i].y = at.y;
      }
      bestLength = common->length;
    };
    double step = kFirstCut;
    int32_t fails = 0;
    bool fresh = true, compressing = false;
    std::vector<std::pair<double, std::vector<Piece>>> pool;  // overlapping lays by their loss
    const double seconds = std::max(1e-9, std::chrono::duration<double>(end_ - start_).count());
    auto keep = [&] {
      best = pieces_;
      bestLength = Length();
      if (shared) {
        std::vector<SearchPlace> places;
        for (const Piece& p : best) places.push_back({p.turn, p.x, p.y});
        if (common) OfferSearchBest(*common, bestLength, places);
        OfferSearchBest(*shared, bestLength, std::move(places));
      } else if (common) {
        std::vector<SearchPlace> places;
        for (const Piece& p : best) places.push_back({p.turn, p.x, p.y});
        OfferSearchBest(*common, bestLength, std::move(places));
      }
    };
    budget_ = rounds > 0 ? rounds * kRoundPasses : 0;
    for (int32_t round = 0; (budget_ <= 0 || passes_ < budget_) && !OutOfTime(); ++round) {
      const double done = budget_ > 0 ? static_cast<double>(passes_) / budget_
                                      : std::chrono::duration<double>(Clock::now() - start_).count() / seconds;
      ++passes_;  // every round counts, so that a bound on them ends the run
      if (done >= kExploreShare) compressing = true;
      if (compressing) {
        const double at = std::clamp((done - kExploreShare) / (1 - kExploreShare), 0.0, 1.0);
        const double cut = kCompressFirst + (kCompressLast - kCompressFirst) * at;
        adopt();
        pieces_ = best;
        const bool ok = Shrink(strip_.XStart + (bestLength - strip_.XStart) * (1 - cut)) && Separate(kCompressPatience);
        if (ok) keep();
        continue;
      }
      if (fresh) {
        pieces_ = best;
        pool.clear(), fails = 0;
        if (!Shrink(strip_.XStart + (bestLength - strip_.XStart) * (1 - step))) {
          if (step <= kLeastCut) compressing = true;
          step = std::max(step / 2, kLeastCut);
          continue;
        }
        fresh = false;
      }
      const bool ok = Separate(kExplorePatience);
      if (ok) {
        keep();
        fresh = true;
        continue;
      }
      ++fails;
      const double loss = TotalLoss();
      auto at = std::lower_bound(pool.begin(), pool.end(), loss, [](const auto& e, double l) { return e.first < l; });
      pool.insert(at, {loss, pieces_});
      if (pool.size() > kPoolSize) pool.pop_back();
      if (fails >= kFailsPerStep) {
        step = std::max(step / 2, kLeastCut);
        fresh = true;
        continue;
      }
      std::normal_distribution<double> spread(0, kPoolSpread);
      const double pick = std::min(std::fabs(spread(random_)), 0.999);
      pieces_ = pool[static_cast<size_t>(pick * static_cast<double>(pool.size()))].second;
      Disrupt();
    }
    pieces_ = std::move(best);
  }

 private:
  Range RangeOf(const Piece& p, int32_t turn) const {
    const Body& s = p.In(turn);
    // A reference point keeps off its bounds by a hair: the program wants it
    // strictly inside.
    const double hair = kTouch * s.size;
    return {std::max(strip_.XStart - s.minX, strip_.RefXMin + hair - s.refLoX), length_ - s.maxX,
            std::max(strip_.YMin - s.minY, strip_.RefYMin + hair - s.refLoY),
            std::min(strip_.YMax - s.maxY, strip_.RefYMax - hair - s.refHiY)};
  }

  // Piece i into the strip, in its turn or else one that fits; false when
  // none fits.
  bool Clamp(size_t i) {
    Piece& p = pieces_[i];
    Range r = RangeOf(p, p.turn);
    if (!r.ok()) {
      if (p.fixed) return false;
      for (int32_t t = 0; t < p.Turns() && !r.ok(); ++t)
        if (RangeOf(p, t).ok()) p.turn = t, r = RangeOf(p, t);
      if (!r.ok()) return false;
    }
    const double x = std::clamp(p.x, r.xlo, r.xhi), y = std::clamp(p.y, r.ylo, r.yhi);
    if (p.fixed && (x != p.x || y != p.y)) return false;
    p.x = x, p.y = y;
    return true;
  }

  // The strip cut to `length` at a seam: the pieces right of a random x
  // move left by the cut, so the overlaps gather along the seam; those
  // still past the end move inside.
  bool Shrink(double length) {
    const double now = Length();
    length_ = length;
    std::uniform_real_distribution<double> unit(0, 1);
    const double seam = strip_.XStart + unit(random_) * (now - strip_.XStart), delta = length - now;
    for (size_t i = 0; i < pieces_.size(); ++i) {
      Piece& p = pieces_[i];
      if (!p.fixed && p.x + (p.shape().minX + p.shape().maxX) / 2 > seam) p.x += delta;
      if (!Clamp(i)) return false;
    }
    return true;
  }

  // Two large pieces change places (those of the largest hulls that make
  // up three quarters of the hulls' area); the pieces one of them now
  // covers move to where it came from.
  void Disrupt() {
    std::vector<size_t> order;
    double total = 0;
    for (size_t i = 0; i < pieces_.size(); ++i)
      if (!pieces_[i].fixed) order.push_back(i), total += pieces_[i].shape().hull;
    if (order.size() < 2) return;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pieces_[a].shape().hull > pieces_[b].shape().hull; });
    double sum = 0, cutoff = 0;
    for (size_t i : order) {
      sum += pieces_[i].shape().hull;
      if (sum > kLargeShare * total) {
        cutoff = pieces_[i].shape().hull;
        break;
      }
    }
    std::vector<size_t> large;
    for (size_t i : order)
      if (pieces_[i].shape().hull >= cutoff) large.push_back(i);
    std::uniform_int_distribution<size_t> anyLarge(0, large.size() - 1);
    const size_t a = large[anyLarge(random_)];
    std::vector<size_t> others;
    const Body& sa = pieces_[a].shape();
    for (size_t i : large) {
      const Body& s = pieces_[i].shape();
      if (std::fabs(s.hull - sa.hull) > 0.01 * sa.hull && std::fabs(s.diameter - sa.diameter) > 0.01 * sa.diameter) others.push_back(i);
    }
    if (others.empty())
      for (size_t i : order)
        if (i != a) others.push_back(i);
    std::uniform_int_distribution<size_t> anyOther(0, others.size() - 1);
    const size_t b = others[anyOther(random_)];
    auto centre = [&](size_t i, double& cx, double& cy) {
      const Body& s = pieces_[i].shape();
      cx = pieces_[i].x + (s.minX + s.maxX) / 2, cy = pieces_[i].y + (s.minY + s.maxY) / 2;
    };
    double ax, ay, bx, by;
    centre(a, ax, ay), centre(b, bx, by);
    const double oldAx = pieces_[a].x, oldAy = pieces_[a].y, oldBx = pieces_[b].x, oldBy = pieces_[b].y;
    pieces_[a].x += bx - ax, pieces_[a].y += by - ay;
    pieces_[b].x += ax - bx, pieces_[b].y += ay - by;
    Clamp(a), Clamp(b);
    for (const auto& [m, oldX, oldY] : {std::tuple{a, oldAx, oldAy}, std::tuple{b, oldBx, oldBy}}) {
      const Piece& moved = pieces_[m];
      const double dx = oldX - moved.x, dy = oldY - moved.y;
      for (size_t k = 0; k < pieces_.size(); ++k) {
        Piece& o = pieces_[k];
        if (k == a || k == b || o.fixed) continue;
        const Circle& c = o.shape().poles.front();
        if (Inside(moved.shape(), c.x + o.x - moved.x, c.y + o.y - moved.y)) {
          o.x += dx, o.y += dy;
          Clamp(k);
        }
      }
    }
  }

  double& W(size_t i, size_t j) { return weights_[i * pieces_.size() + j]; }
  double& L(size_t i, size_t j) { return loss_[i * pieces_.size() + j]; }

  // The others' boxes where they lie, for Cost while piece i alone moves.
  void Boxes() {
    const size_t n = pieces_.size();
    boxLoX_.resize(n), boxHiX_.resize(n), boxLoY_.resize(n), boxHiY_.resize(n);
    for (size_t j = 0; j < n; ++j) {
      const Piece& o = pieces_[j];
      const Body& os = o.shape();
      boxLoX_[j] = os.minX + o.x, boxHiX_[j] = os.maxX + o.x, boxLoY_[j] = os.minY + o.y, boxHiY_[j] = os.maxY + o.y;
    }
  }

  // The overlap of piece i in turn t at (x, y) with the others, each pair
  // by its weight (or plain); stops counting past `bound`.
  // A place that overlaps only by the rare slivers no corner shows is
  // first measured free; those are looked for only then, as the lay is
  // judged by them.
  double Cost(size_t i, int32_t t, double x, double y, double bound, bool weighted = true) {
    const Body& s = pieces_[i].In(t);
    const double loX = s.minX + x, hiX = s.maxX + x, loY = s.minY + y, hiY = s.maxY + y;
    double sum = 0;
    for (Look look : {Look::kNoSlivers, Look::kSliversOnly}) {
      for (size_t j = 0; j < pieces_.size(); ++j) {
        if (hiX <= boxLoX_[j] || boxHiX_[j] <= loX || hiY <= boxLoY_[j] || boxHiY_[j] <= loY || j == i) continue;
        const Piece& o = pieces_[j];
        const Body& os = o.shape();
        if (!Collide(s, x, y, os, o.x, o.y, 0, look)) continue;
        sum += (weighted ? W(i, j) : 1.0) * Loss(s, x, y, os, o.x, o.y);
        if (sum >= bound) return sum;
      }
      if (sum > 0) break;
    }
    return sum;
  }

  // The pair losses of piece i as it lies.
  void Refresh(size_t i) {
    const Piece& a = pieces_[i];
    for (size_t j = 0; j < pieces_.size(); ++j) {
      if (j == i) continue;
      const Piece& b = pieces_[j];
      const double l = Collide(a.shape(), a.x, a.y, b.shape(), b.x, b.y) ? Loss(a.shape(), a.x, a.y, b.shape(), b.x, b.y) : 0;
      L(i, j) = L(j, i) = l;
    }
  }
  void RefreshAll() {
    std::fill(loss_.begin(), loss_.end(), 0.0);
    for (size_t i = 0; i < pieces_.size(); ++i)
      for (size_t j = i + 1; j < pieces_.size(); ++j) {
        const Piece &a = pieces_[i], &b = pieces_[j];
        if (Collide(a.shape(), a.x, a.y, b.shape(), b.x, b.y)) L(i, j) = L(j, i) = Loss(a.shape(), a.x, a.y, b.shape(), b.x, b.y);
      }
  }
  double TotalLoss() const {
    double sum = 0;
    for (double l : loss_) sum += l;
    return sum / 2;
  }
  bool Overlapping(size_t i) {
    for (size_t j = 0; j < pieces_.size(); ++j)
      if (L(i, j) > 0) return true;
    return false;
  }

  // From (x, y) in turn t, steps along an axis (x, y or either diagonal,
  // which frees a piece wedged between two others): of the two steps either
  // way, the one that lowers the cost more is taken, its step grows and the
  // axis stays; when neither lowers it, the step shrinks and the next axis
  // is tried, until every step is below `least`.
  void Descend(size_t i, int32_t t, double& x, double& y, double& cost, double first, double least) {
    static constexpr int32_t kAxes[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    const Range r = RangeOf(pieces_[i], t);
    double sx = first, sy = first;
    const double grow = std::sqrt(kStepGrow), shrink = std::sqrt(kStepShrink);  // a diagonal's, on both
    std::uniform_int_distribution<int32_t> anyAxis(0, 3);
    for (int32_t axis = anyAxis(random_); (sx >= least || sy >= least) && cost > 0;) {
      const double dx = kAxes[axis][0] * sx, dy = kAxes[axis][1] * sy;
      double bx = x, by = y, bc = cost;
      for (double dir : {1.0, -1.0}) {
        const double nx = std::clamp(x + dir * dx, r.xlo, r.xhi), ny = std::clamp(y + dir * dy, r.ylo, r.yhi);
        if (nx == x && ny == y) continue;
        const double c = Cost(i, t, nx, ny, bc);
        if (c < bc) bc = c, bx = nx, by = ny;
      }
      const bool gained = bc < cost;
      if (gained) cost = bc, x = bx, y = by;
      if (axis == 0) sx *= gained ? kStepGrow : kStepShrink;
      else if (axis == 1) sy *= gained ? kStepGrow : kStepShrink;
      else sx *= gained ? grow : shrink, sy *= gained ? grow : shrink;
      if (!gained) axis = (axis + 1) % 4;
    }
  }

  // Piece i to the place and turn of least weighted overlap: samples over
  // the whole strip and about where it lies; the best few are refined.
  void MovePiece(size_t i) {
    Piece& p = pieces_[i];
    if (p.fixed) return;
    struct Sample {
      double cost;
      int32_t t;
      double x, y;
    };
    std::vector<Sample> kept;
    Boxes();
    const double now = RangeOf(p, p.turn).ok() ? Cost(i, p.turn, p.x, p.y, kInf) : kInf;
    if (now == 0) return;
    if (now < kInf) kept.push_back({now, p.turn, p.x, p.y});
    std::vector<int32_t> turns;
    for (int32_t t = 0; t < p.Turns(); ++t)
      if (RangeOf(p, t).ok()) turns.push_back(t);
    if (turns.empty()) return;
    const Body& s0 = p.shape();
    const double dim = std::max(1e-12, std::min(s0.maxX - s0.minX, s0.maxY - s0.minY));
    auto offer = [&](int32_t t, double x, double y) {
      const Range r = RangeOf(p, t);
      x = std::clamp(x, r.xlo, r.xhi), y = std::clamp(y, r.ylo, r.yhi);
      const double bound = kept.size() < kKeptSamples ? kInf : kept.back().cost;
      const double c = Cost(i, t, x, y, bound);
      if (c >= bound) return;
      for (size_t k = 0; k < kept.size(); ++k)
        if (kept[k].t == t && std::fabs(kept[k].x - x) < kUniqueShare * dim && std::fabs(kept[k].y - y) < kUniqueShare * dim) {
          if (c < kept[k].cost) kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(k));
          else return;
          break;
        }
      auto at = std::lower_bound(kept.begin(), kept.end(), c, [](const Sample& e, double v) { return e.cost < v; });
      kept.insert(at, {c, t, x, y});
      if (kept.size() > kKeptSamples) kept.pop_back();
    };
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<size_t> anyTurn(0, turns.size() - 1);
    for (int32_t k = 0; k < kWideSamples && (kept.empty() || kept.front().cost > 0); ++k) {
      const int32_t t = turns[anyTurn(random_)];
      const Range r = RangeOf(p, t);
      offer(t, r.xlo + unit(random_) * (r.xhi - r.xlo), r.ylo + unit(random_) * (r.yhi - r.ylo));
    }
    const double w = s0.maxX - s0.minX, h = s0.maxY - s0.minY;
    for (int32_t k = 0; k < kNearSamples && (kept.empty() || kept.front().cost > 0); ++k)
      offer(turns[anyTurn(random_)], p.x + (unit(random_) - 0.5) * w, p.y + (unit(random_) - 0.5) * h);
    if (kept.empty()) return;
    Sample best = kept.front();
    for (Sample s : kept) {
      if (best.cost == 0) break;
      Descend(i, s.t, s.x, s.y, s.cost, kFirstRefine.first * dim, kFirstRefine.second * dim);
      if (s.cost < best.cost) best = s;
    }
    Descend(i, best.t, best.x, best.y, best.cost, kLastRefine.first * dim, kLastRefine.second * dim);
    if (best.cost < now) p.turn = best.t, p.x = best.x, p.y = best.y;
  }

  // Pair weights: a pair still overlapped weighs more, the more the deeper
  // it is of the deepest; the others drift back to 1.
  void Reweigh() {
    double most = 0;
    for (double l : loss_) most = std::max(most, l);
    for (size_t k = 0; k < weights_.size(); ++k) {
      const double m = loss_[k] > 0 ? kGrowLeast + (kGrowMost - kGrowLeast) * loss_[k] / most : kDecay;
      weights_[k] = std::clamp(weights_[k] * m, 1.0, kMaxWeight);
    }
  }

  // The guided local search at length_: true when no pair overlaps; else
  // it leaves the lay of least overlap it met.
  bool Separate(const Patience& patience) {
    std::fill(weights_.begin(), weights_.end(), 1.0);
    RefreshAll();
    double least = TotalLoss();
    if (least == 0) return true;
    std::vector<Piece> leastLay = pieces_;
    std::vector<size_t> moving;
    const int32_t last = passes_ + patience.most;
    for (int32_t strikes = 0; strikes < patience.strikes;) {
      const double first = TotalLoss();
      for (int32_t idle = 0; idle < patience.moves;) {
        if (OutOfTime() || passes_ >= last || (budget_ > 0 && passes_ >= budget_)) {
          pieces_ = std::move(leastLay);
          RefreshAll();
          return false;
        }
        moving.clear();
        for (size_t i = 0; i < pieces_.size(); ++i)
          if (Overlapping(i)) moving.push_back(i);
        std::shuffle(moving.begin(), moving.end(), random_);
        for (size_t i : moving) {
          if (OutOfTime()) break;
          if (Overlapping(i)) MovePiece(i), Refresh(i);
        }
        const double total = TotalLoss();
        if (total == 0) return true;
        if (total < least) {
          if (total < least * kGain) idle = 0;
          least = total, leastLay = pieces_;
        } else {
          ++idle;
        }
        Reweigh();
        ++passes_;
      }
      strikes = first * kGain <= least ? strikes + 1 : 0;
      pieces_ = leastLay;
      RefreshAll();
    }
    return false;
  }

  std::vector<Piece> pieces_;
  SearchStrip strip_;
  std::mt19937 random_;
  Clock::time_point start_, end_;
  const std::atomic<bool>* stop_;
  std::vector<double> weights_, loss_;
  std::vector<double> boxLoX_, boxHiX_, boxLoY_, boxHiY_;  // see Boxes
  double length_ = 0;
  int32_t passes_ = 0, budget_ = 0;  // passes made, and allowed (0: no bound but the time)
  bool out_ = false;
};

// The outline grown by `grow` (each edge moved out by it, a corner moved
// along its bisector as far as that takes, ten times `grow` at most at a
// spike), so that pieces the search lays apart keep a gap between them; a
// negative `grow` shrinks it so (an allowance). A point repeated (the
// closing one) moves with its twin.
SearchShape Grown(const SearchShape& s, double grow) {
  if (grow == 0 || s.X.size() < 3) return s;
  const size_t n = s.X.size();
  double area = 0;
  for (size_t i = 0, j = n - 1; i < n; j = i++) area += s.X[j] * s.Y[i] - s.X[i] * s.Y[j];
  const double turn = area >= 0 ? 1 : -1;
  auto same = [&](size_t i, size_t j) { return s.X[i] == s.X[j] && s.Y[i] == s.Y[j]; };
  SearchShape g = s;
  for (size_t i = 0; i < n; ++i) {
    size_t pv = (i + n - 1) % n, nx = (i + 1) % n;
    for (size_t k = 0; k < n && same(pv, i); ++k) pv = (pv + n - 1) % n;
    for (size_t k = 0; k < n && same(nx, i); ++k) nx = (nx + 1) % n;
    double ax = s.X[i] - s.X[pv], ay = s.Y[i] - s.Y[pv], bx = s.X[nx] - s.X[i], by = s.Y[nx] - s.Y[i];
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    if (la == 0 || lb == 0) continue;
    ax /= la, ay /= la, bx /= lb, by /= lb;
    const double nxv = (ay + by) * turn, nyv = -(ax + bx) * turn;  // outward, twice the half-angle's sine long
    const double ln = std::hypot(nxv, nyv);
    if (ln < 1e-3) continue;
    const double reach = 2 * grow / std::max(ln, 0.2);
    g.X[i] += nxv / ln * reach, g.Y[i] += nyv / ln * reach;
  }
  return g;
}

// Whether segments p1-p2 and q1-q2 meet (touching counts).
bool SegmentsMeet(double p1x, double p1y, double p2x, double p2y, double q1x, double q1y, double q2x, double q2y) {
  if (std::max(p1x, p2x) < std::min(q1x, q2x) || std::max(q1x, q2x) < std::min(p1x, p2x) || std::max(p1y, p2y) < std::min(q1y, q2y) ||
      std::max(q1y, q2y) < std::min(p1y, p2y))
    return false;
  const double d1 = Cross(p1x, p1y, p2x, p2y, q1x, q1y), d2 = Cross(p1x, p1y, p2x, p2y, q2x, q2y);
  const double d3 = Cross(q1x, q1y, q2x, q2y, p1x, p1y), d4 = Cross(q1x, q1y, q2x, q2y, p2x, p2y);
  return !((d1 > 0 && d2 > 0) || (d1 < 0 && d2 < 0) || (d3 > 0 && d4 > 0) || (d3 < 0 && d4 < 0));
}

// The outline with fewer corners for the search, never smaller, so that a
// lay free with it is free with the outline itself (the measure and the
// crossing test cost by the corners, and curved outlines have many): a
// corner turning in goes, its notch filled, or two corners turning out
// give way to where the edges either side of them meet. The cheapest
// first, while the area added stays within `share` of the outline's and
// no filled corner reaches farther than `reach` of its size, and none that
// would touch the rest of the outline.
SearchShape Simplified(const SearchShape& s, double share, double reach) {
  std::vector<double> X, Y;
  for (size_t i = 0; i < s.X.size(); ++i)
    if (X.empty() || s.X[i] != X.back() || s.Y[i] != Y.back()) X.push_back(s.X[i]), Y.push_back(s.Y[i]);
  while (X.size() > 1 && X.front() == X.back() && Y.front() == Y.back()) X.pop_back(), Y.pop_back();
  if (X.size() < 5 || !(share > 0)) return s;
  double area = 0;
  for (size_t i = 0, j = X.size() - 1; i < X.size(); j = i++) area += X[j] * Y[i] - X[i] * Y[j];
  const double turn = area >= 0 ? 1 : -1;
  const double size = std::max(*std::max_element(X.begin(), X.end()) - *std::min_element(X.begin(), X.end()),
                               *std::max_element(Y.begin(), Y.end()) - *std::min_element(Y.begin(), Y.end()));
  double budget = share * std::fabs(area) / 2;
  const double far = reach * size;
  struct Change {
    double cost;
    size_t at;
    bool pair;  // at and the next give way to (qx, qy); else at goes
    double qx, qy;
  };
  std::vector<Change> changes;
  // Corners whose change was refused, until a neighbour changes: each is
  // tried once meanwhile, so that the outline takes O(n^2) at most.
  std::vector<char> refused(X.size(), 0);
  while (X.size() > 4) {
    const size_t n = X.size();
    auto px = [&](size_t i) { return X[i % n]; };
    auto py = [&](size_t i) { return Y[i % n]; };
    changes.clear();
    for (size_t i = 0; i < n; ++i) {
      if (refused[i]) continue;
      const size_t a = i + n - 1, b = i, c = i + 1, d = i + 2;
      const double bend = turn * Cross(px(a), py(a), px(b), py(b), px(c), py(c));
      if (bend <= 0) {
        const double cost = -bend / 2;
        if (cost <= budget) changes.push_back({cost, i, false, 0, 0});
        continue;
      }
      const double next = turn * Cross(px(b), py(b), px(c), py(c), px(d), py(d));
      if (next <= 0) continue;
      // The lines a-b and d-c, met beyond b and c.
      const double ex = px(b) - px(a), ey = py(b) - py(a), fx = px(c) - px(d), fy = py(c) - py(d);
      const double den = ex * fy - ey * fx;
      if (den == 0) continue;
      const double t = ((px(d) - px(a)) * fy - (py(d) - py(a)) * fx) / den, u = ((px(d) - px(a)) * ey - (py(d) - py(a)) * ex) / den;
      if (!(t >= 1 && u >= 1)) continue;
      const double qx = px(a) + t * ex, qy = py(a) + t * ey;
      const double cost = std::fabs(Cross(px(b), py(b), qx, qy, px(c), py(c))) / 2;
      const double len = std::hypot(px(c) - px(b), py(c) - py(b));
      if (cost <= budget && len > 0 && 2 * cost / len <= far) changes.push_back({cost, i, true, qx, qy});
    }
    std::sort(changes.begin(), changes.end(), [](const Change& l, const Change& r) { return l.cost < r.cost; });
    bool made = false;
    for (const Change& ch : changes) {
      // The triangle added, and the new edges; nothing else of the outline
      // may touch them.
      const size_t i = ch.at;
      double tx[3], ty[3];
      std::vector<size_t> involved;
      if (ch.pair) {
        tx[0] = px(i), ty[0] = py(i), tx[1] = ch.qx, ty[1] = ch.qy, tx[2] = px(i + 1), ty[2] = py(i + 1);
        involved = {(i + n - 1) % n, i % n, (i + 1) % n, (i + 2) % n};
      } else {
        tx[0] = px(i + n - 1), ty[0] = py(i + n - 1), tx[1] = px(i), ty[1] = py(i), tx[2] = px(i + 1), ty[2] = py(i + 1);
        involved = {(i + n - 1) % n, i % n, (i + 1) % n};
      }
      auto isInvolved = [&](size_t k) { return std::find(involved.begin(), involved.end(), k) != involved.end(); };
      bool clear = true;
      for (size_t k = 0; k < n && clear; ++k) {
        if (isInvolved(k)) continue;
        // A corner inside or on the triangle.
        const double c0 = Cross(tx[0], ty[0], tx[1], ty[1], X[k], Y[k]), c1 = Cross(tx[1], ty[1], tx[2], ty[2], X[k], Y[k]);
        const double c2 = Cross(tx[2], ty[2], tx[0], ty[0], X[k], Y[k]);
        if ((c0 >= 0 && c1 >= 0 && c2 >= 0) || (c0 <= 0 && c1 <= 0 && c2 <= 0)) clear = false;
      }
      for (size_t k = 0; k < n && clear; ++k) {
        const size_t l = (k + 1) % n;
        if (isInvolved(k) && isInvolved(l)) continue;
        // An edge touching the new edges: for a corner gone the one from
        // its neighbours (edges that share a neighbour meet it there only);
        // for a pair the two through q.
        if (ch.pair) {
          for (int e = 0; e < 2 && clear; ++e) {
            const int from = e == 0 ? 0 : 1, to = e == 0 ? 1 : 2;
            const bool shares = (e == 0 && (k == i % n || l == i % n)) || (e == 1 && (k == (i + 1) % n || l == (i + 1) % n));
            if (shares) continue;
            if (SegmentsMeet(tx[from], ty[from], tx[to], ty[to], X[k], Y[k], X[l], Y[l])) clear = false;
          }
        } else {
          if (isInvolved(k) || isInvolved(l)) continue;
          if (SegmentsMeet(tx[0], ty[0], tx[2], ty[2], X[k], Y[k], X[l], Y[l])) clear = false;
        }
      }
      if (!clear) {
        refused[i] = 1;
        continue;
      }
      const size_t at = i % n;
      for (size_t k = n - 2; k <= n + 2; ++k) refused[(at + k) % n] = 0;
      if (ch.pair) {
        X[at] = ch.qx, Y[at] = ch.qy;
        const size_t gone = (i + 1) % n;
        X.erase(X.begin() + static_cast<std::ptrdiff_t>(gone)), Y.erase(Y.begin() + static_cast<std::ptrdiff_t>(gone));
        refused.erase(refused.begin() + static_cast<std::ptrdiff_t>(gone));
      } else {
        X.erase(X.begin() + static_cast<std::ptrdiff_t>(at)), Y.erase(Y.begin() + static_cast<std::ptrdiff_t>(at));
        refused.erase(refused.begin() + static_cast<std::ptrdiff_t>(at));
      }
      budget -= ch.cost;
      made = true;
      break;
    }
    if (!made) break;
  }
  SearchShape out;
  out.X = std::move(X), out.Y = std::move(Y);
  return out;
}

// One turn of an item prepared: each of its outlines grown by `grow`, and
// against the others shrunk by the allowance; `simplify`: by the simpler
// outline that holds it (Simplified).
Body Embody(const SearchShape& s, double grow, double allowance, bool simplify) {
  Body b;
  std::vector<double> allX, allY;
  auto add = [&](const SearchShape& o) {
    SearchShape outline;
    outline.X = o.X, outline.Y = o.Y;
    const SearchShape whole = Grown(outline, grow);
    const SearchShape part = allowance > 0 ? Grown(outline, grow - allowance) : whole;
    b.parts.push_back(Prepare(simplify ? Simplified(part, kSimplifyShare, kSimplifyReach) : part));
    MarkOutside(b.parts.back());
    const Shape& sh = b.parts.back();
    double minX = sh.minX, maxX = sh.maxX, minY = sh.minY, maxY = sh.maxY;
    // The whole outline lies in the fabric, not only what the others may not overlap.
    if (allowance > 0 && !whole.X.empty()) {
      minX = std::min(minX, *std::min_element(whole.X.begin(), whole.X.end()));
      maxX = std::max(maxX, *std::max_element(whole.X.begin(), whole.X.end()));
      minY = std::min(minY, *std::min_element(whole.Y.begin(), whole.Y.end()));
      maxY = std::max(maxY, *std::max_element(whole.Y.begin(), whole.Y.end()));
    }
    if (b.parts.size() == 1) {
      b.minX = minX, b.maxX = maxX, b.minY = minY, b.maxY = maxY;
    } else {
      b.minX = std::min(b.minX, minX), b.maxX = std::max(b.maxX, maxX);
      b.minY = std::min(b.minY, minY), b.maxY = std::max(b.maxY, maxY);
      b.refLoX = std::min(b.refLoX, o.RefX), b.refHiX = std::max(b.refHiX, o.RefX);
      b.refLoY = std::min(b.refLoY, o.RefY), b.refHiY = std::max(b.refHiY, o.RefY);
    }
    allX.insert(allX.end(), sh.X.begin(), sh.X.end()), allY.insert(allY.end(), sh.Y.begin(), sh.Y.end());
  };
  add(s);
  for (const SearchShape& o : s.joined) add(o);
  b.size = std::max({b.maxX - b.minX, b.maxY - b.minY, 1e-12});
  if (b.parts.size() == 1) b.hull = b.parts[0].hull, b.diameter = b.parts[0].diameter;
  else HullMeasures(allX, allY, b.hull, b.diameter);
  b.poles = b.parts[0].poles;
  return b;
}

// The items prepared: their bodies, and the pieces that point to them.
struct Prepared {
  std::vector<std::vector<Body>> shapes;
  std::vector<Piece> pieces;
  // `simplify`: the search's outlines (Simplified), else the outlines themselves.
  Prepared(const std::vector<SearchItem>& items, double grow, bool simplify) : shapes(items.size()) {
    for (size_t i = 0; i < items.size(); ++i) {
      const SearchItem& it = items[i];
      for (const SearchShape& s : it.turns) shapes[i].push_back(Embody(s, grow, std::max(0.0, it.allowance), simplify));
      Piece p;
      p.turns = &shapes[i];
      p.turn = std::clamp<int32_t>(it.turn, 0, p.Turns() - 1);
      p.x = it.x, p.y = it.y, p.fixed = it.fixed;
      pieces.push_back(p);
    }
  }
  Prepared(const Prepared&) = delete;
  Prepared& operator=(const Prepared&) = delete;
};

}  // namespace

double SearchLength(const std::vector<SearchItem>& items, const SearchStrip& strip) {
  double len = strip.XStart;
  for (const SearchItem& it : items) {
    if (it.turns.empty()) continue;
    const SearchShape& s = it.turns[static_cast<size_t>(std::clamp<int32_t>(it.turn, 0, static_cast<int32_t>(it.turns.size()) - 1))];
    for (double x : s.X) len = std::max(len, x + it.x);
    for (const SearchShape& o : s.joined)
      for (double x : o.X) len = std::max(len, x + it.x);
  }
  return len;
}

SearchShape SimplifiedOutline(const SearchShape& s, double share) { return Simplified(s, share, kSimplifyReach); }

bool SearchShapesCollide(const SearchShape& a, double ax, double ay, const SearchShape& b, double bx, double by) {
  if (a.X.size() < 3 || b.X.size() < 3) return false;
  return Collide(Prepare(a), ax, ay, Prepare(b), bx, by);
}

bool OutlinesCross(const SearchShape& a, const SearchShape& b, double touch) {
  if (a.X.size() < 3 || b.X.size() < 3) return false;
  return Collide(Outline(a), 0, 0, Outline(b), 0, 0, touch);
}

struct CrossOutline {
  Shape shape;
};

std::shared_ptr<const CrossOutline> PrepareCrossOutline(const SearchShape& s) {
  auto ready = std::make_shared<CrossOutline>();
  if (s.X.size() >= 3) ready->shape = Outline(s);
  return ready;
}

bool OutlinesCross(const CrossOutline& a, const CrossOutline& b, double touch) {
  if (a.shape.X.size() < 3 || b.shape.X.size() < 3) return false;
  return Collide(a.shape, 0, 0, b.shape, 0, 0, touch);
}

bool SearchLayFree(const std::vector<SearchItem>& items, const SearchStrip& strip, double length) {
  const Prepared prepared(items, 0, false);
  const std::vector<Piece>& pieces = prepared.pieces;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& a = pieces[i];
    const Body& s = a.shape();
    const double tol = kTouch * std::max({std::fabs(length), std::fabs(strip.YMin), std::fabs(strip.YMax), s.size});
    if (s.minX + a.x < strip.XStart - tol || s.maxX + a.x > length + tol || s.minY + a.y < strip.YMin - tol ||
        s.maxY + a.y > strip.YMax + tol ||
        a.x + s.refLoX < strip.RefXMin || a.y + s.refLoY < strip.RefYMin || a.y + s.refHiY > strip.RefYMax)
      return false;
    for (size_t j = i + 1; j < pieces.size(); ++j)
      if (Collide(s, a.x, a.y, pieces[j].shape(), pieces[j].x, pieces[j].y)) return false;
  }
  return true;
}

void OfferSearchBest(SearchBest& best, double length, std::vector<SearchPlace> places) {
  std::lock_guard<std::mutex> lock(best.guard);
  if (length >= best.length) return;
  best.length = length, best.places = std::move(places), best.fresh = true;
}

std::vector<SearchPlace> TakeFreshSearchBest(SearchBest& best) {
  std::lock_guard<std::mutex> lock(best.guard);
  if (!best.fresh) return {};
  best.fresh = false;
  return best.places;
}

void ShortenLay(std::vector<SearchItem>& items, const SearchStrip& strip, const SearchOptions& options) {
  for (const SearchItem& it : items) {
    if (it.turns.empty()) return;
    for (const SearchShape& t : it.turns) {
      if (t.X.size() < 3) return;
      for (const SearchShape& o : t.joined)
        if (o.X.size() < 3) return;
    }
  }
  // The outlines' preparation takes its share of the time too: for a lay
  // of thousands of pieces, a good part of a second.
  const Clock::time_point begin = Clock::now();
  const Prepared prepared(items, options.clearance / 2, true);
  const std::vector<Piece>& start = prepared.pieces;
  const Clock::time_point end = begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, options.seconds)));
  const int32_t threads = std::max<int32_t>(1, options.threads);
  SearchBest common;  // the trials' best, which each may compress
  common.length = SearchLength(items, strip);
  std::vector<std::vector<Piece>> results(static_cast<size_t>(threads));
  std::vector<double> lengths(static_cast<size_t>(threads), kInf);
  auto work = [&](int32_t t) {
    Trial trial(start, strip, options.seed + static_cast<uint32_t>(t), begin, end, options.stop);
    trial.Run(options.rounds, options.best, threads > 1 ? &common : nullptr);
    if (options.passes) *options.passes += trial.Passes();
    results[static_cast<size_t>(t)] = trial.Pieces();
    lengths[static_cast<size_t>(t)] = trial.Length();
  };
  if (threads == 1) {
    work(0);
  } else {
    std::vector<std::thread> pool;
    for (int32_t t = 0; t < threads; ++t) pool.emplace_back(work, t);
    for (std::thread& th : pool) th.join();
  }
  size_t best = 0;
  for (size_t t = 1; t < lengths.size(); ++t)
    if (lengths[t] < lengths[best]) best = t;
  if (!(lengths[best] < SearchLength(items, strip))) return;
  for (size_t i = 0; i < items.size(); ++i) {
    const Piece& p = results[best][i];
    items[i].turn = p.turn, items[i].x = p.x, items[i].y = p.y;
  }
}

}  // namespace marker::placement
