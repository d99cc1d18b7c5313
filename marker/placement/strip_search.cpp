// marker/placement: the search that makes a lay shorter (strip_search.h).
#include "marker/placement/strip_search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <thread>

namespace marker::placement {

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int32_t kMaxPoles = 12;
constexpr double kTouch = 1e-6;  // a depth this share of the numbers at hand is a touch
constexpr double kInset = 1e-4;  // the corner points inside, a share of the outline's size
constexpr int32_t kPoleGrid = 24;          // probe points a side when finding the circles
constexpr double kFloorShare = 0.02;       // the floor of a colliding pair, of its smaller circle squared
constexpr int32_t kWideSamples = 40;       // places tried over the whole strip, a turn
constexpr int32_t kNearSamples = 24;       // and about where the piece lies
constexpr int32_t kSeparateIterations = 300;  // moves of every overlapping piece, per length tried
constexpr int32_t kStrikeIterations = 50;  // without a smaller overlap: a strike
constexpr int32_t kStrikes = 3;
constexpr double kGrow = 1.6;  // the weight of a pair still overlapped, times this each pass
constexpr double kFirstCut = 0.01, kLeastCut = 0.004;  // the length cut, a share of the length

struct Circle {
  double x, y, r;
};

// A turn prepared: the outline, its box, its circles and a point inside.
struct Shape {
  std::vector<double> X, Y;
  std::vector<double> InX, InY;  // a point just inside each corner
  double minX = 0, maxX = 0, minY = 0, maxY = 0, size = 1;
  std::vector<Circle> poles;
};

double Cross(double ax, double ay, double bx, double by, double cx, double cy) {
  return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

// Whether (px, py) lies inside the outline (even-odd).
bool Inside(const std::vector<double>& X, const std::vector<double>& Y, double px, double py) {
  bool in = false;
  const size_t n = X.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    if ((Y[i] > py) != (Y[j] > py) && px < (X[j] - X[i]) * (py - Y[i]) / (Y[j] - Y[i]) + X[i]) in = !in;
  }
  return in;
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

// The outline and its box, without circles.
Shape Outline(const SearchShape& s) {
  Shape sh;
  sh.X = s.X, sh.Y = s.Y;
  if (sh.X.empty()) return sh;
  sh.minX = *std::min_element(sh.X.begin(), sh.X.end()), sh.maxX = *std::max_element(sh.X.begin(), sh.X.end());
  sh.minY = *std::min_element(sh.Y.begin(), sh.Y.end()), sh.maxY = *std::max_element(sh.Y.begin(), sh.Y.end());
  sh.size = std::max({sh.maxX - sh.minX, sh.maxY - sh.minY, 1e-12});
  // Points a little inside each corner: two outlines that meet only at
  // corners and along edges in line (two boxes side by side, overlapping)
  // cross no edge, but a corner of one then lies inside the other.
  const size_t n = sh.X.size();
  double area = 0;
  for (size_t i = 0, j = n - 1; i < n; j = i++) area += sh.X[j] * sh.Y[i] - sh.X[i] * sh.Y[j];
  const double turn = area >= 0 ? 1 : -1, inset = kInset * sh.size;
  for (size_t i = 0; i < n; ++i) {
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
  return sh;
}

Shape Prepare(const SearchShape& s) {
  Shape sh = Outline(s);
  if (sh.X.empty()) return sh;
  // The circles: probe points inside, each with its distance to the edges;
  // the widest circle first, then the widest centred where none lies yet.
  struct Probe {
    double x, y, d;
  };
  std::vector<Probe> probes;
  for (int32_t i = 0; i < kPoleGrid; ++i)
    for (int32_t j = 0; j < kPoleGrid; ++j) {
      const double x = sh.minX + (sh.maxX - sh.minX) * (i + 0.5) / kPoleGrid;
      const double y = sh.minY + (sh.maxY - sh.minY) * (j + 0.5) / kPoleGrid;
      if (Inside(sh.X, sh.Y, x, y)) probes.push_back({x, y, EdgeDistance(sh.X, sh.Y, x, y)});
    }
  while (static_cast<int32_t>(sh.poles.size()) < kMaxPoles) {
    const Probe* best = nullptr;
    for (const Probe& p : probes) {
      bool covered = false;
      for (const Circle& c : sh.poles) covered = covered || std::hypot(p.x - c.x, p.y - c.y) < c.r;
      if (!covered && (!best || p.d > best->d)) best = &p;
    }
    if (!best || (!sh.poles.empty() && best->d < 0.1 * sh.poles.front().r)) break;
    sh.poles.push_back({best->x, best->y, best->d});
  }
  if (sh.poles.empty()) {
    // Too thin for the probes: one small circle at the middle of its first edge.
    const double x = (sh.X[0] + sh.X[1 % sh.X.size()]) / 2, y = (sh.Y[0] + sh.Y[1 % sh.Y.size()]) / 2;
    sh.poles.push_back({x, y, sh.size * 1e-3});
  }
  return sh;
}

// Whether a at (ax, ay) and b at (bx, by) overlap: two edges cross, or a
// point of one's inside (a vertex off the other's edges, or its first
// circle's centre) lies inside the other.
bool Collide(const Shape& a, double ax, double ay, const Shape& b, double bx, double by, double touch = 0) {
  const double scale = std::max(a.size, b.size);
  if (a.maxX + ax <= b.minX + bx + 1e-9 * scale || b.maxX + bx <= a.minX + ax + 1e-9 * scale ||
      a.maxY + ay <= b.minY + by + 1e-9 * scale || b.maxY + by <= a.minY + ay + 1e-9 * scale)
    return false;
  // b in a's frame. A depth within the rounding of single-precision places
  // (the program keeps them so) is a touch.
  const double ox = bx - ax, oy = by - ay;
  const double tol = std::max(touch, kTouch * std::max({scale, std::fabs(ax) + a.size, std::fabs(ay) + a.size,
                                                        std::fabs(bx) + b.size, std::fabs(by) + b.size}));
  const size_t n = a.X.size(), m = b.X.size();
  for (size_t i = 0, pi = n - 1; i < n; pi = i++) {
    const double p1x = a.X[pi], p1y = a.Y[pi], p2x = a.X[i], p2y = a.Y[i];
    const double eminX = std::min(p1x, p2x), emaxX = std::max(p1x, p2x), eminY = std::min(p1y, p2y), emaxY = std::max(p1y, p2y);
    if (emaxX < b.minX + ox || eminX > b.maxX + ox || emaxY < b.minY + oy || eminY > b.maxY + oy) continue;
    for (size_t j = 0, pj = m - 1; j < m; pj = j++) {
      const double q1x = b.X[pj] + ox, q1y = b.Y[pj] + oy, q2x = b.X[j] + ox, q2y = b.Y[j] + oy;
      if (std::max(q1x, q2x) < eminX || std::min(q1x, q2x) > emaxX || std::max(q1y, q2y) < eminY || std::min(q1y, q2y) > emaxY)
        continue;
      const double lp = std::hypot(p2x - p1x, p2y - p1y) * tol, lq = std::hypot(q2x - q1x, q2y - q1y) * tol;
      const double d1 = Cross(p1x, p1y, p2x, p2y, q1x, q1y), d2 = Cross(p1x, p1y, p2x, p2y, q2x, q2y);
      const double d3 = Cross(q1x, q1y, q2x, q2y, p1x, p1y), d4 = Cross(q1x, q1y, q2x, q2y, p2x, p2y);
      if (((d1 > lp && d2 < -lp) || (d1 < -lp && d2 > lp)) && ((d3 > lq && d4 < -lq) || (d3 < -lq && d4 > lq)))
        return true;
    }
  }
  auto pokes = [&](const Shape& s, double sx, double sy, const Shape& t) {
    // Points of s, moved by (sx, sy), inside t.
    for (size_t i = 0; i < s.X.size(); ++i) {
      const double px = s.X[i] + sx, py = s.Y[i] + sy;
      if (px <= t.minX || px >= t.maxX || py <= t.minY || py >= t.maxY) continue;
      if (Inside(t.X, t.Y, px, py) && EdgeDistance(t.X, t.Y, px, py) > tol) return true;
    }
    for (size_t i = 0; i < s.InX.size(); ++i) {
      const double px = s.InX[i] + sx, py = s.InY[i] + sy;
      if (px <= t.minX || px >= t.maxX || py <= t.minY || py >= t.maxY) continue;
      if (Inside(t.X, t.Y, px, py) && EdgeDistance(t.X, t.Y, px, py) > tol) return true;
    }
    if (s.poles.empty()) return false;
    const Circle& c = s.poles.front();
    return Inside(t.X, t.Y, c.x + sx, c.y + sy) && EdgeDistance(t.X, t.Y, c.x + sx, c.y + sy) > tol;
  };
  return pokes(b, ox, oy, a) || pokes(a, -ox, -oy, b);
}

// How much a colliding pair overlaps: the depth of their circles in each
// other, and a floor.
double Depth(const Shape& a, double ax, double ay, const Shape& b, double bx, double by) {
  double q = 0;
  for (const Circle& ca : a.poles)
    for (const Circle& cb : b.poles) {
      const double dx = ca.x + ax - cb.x - bx, dy = ca.y + ay - cb.y - by;
      const double reach = ca.r + cb.r;
      const double d2 = dx * dx + dy * dy;
      if (d2 >= reach * reach) continue;
      q += (reach - std::sqrt(d2)) * std::min(ca.r, cb.r);
    }
  const double r = std::min(a.poles.front().r, b.poles.front().r);
  return q + kFloorShare * r * r;
}

struct Piece {
  std::vector<Shape> turns;
  int32_t turn = 0;
  double x = 0, y = 0;
  bool fixed = false;
  const Shape& shape() const { return turns[static_cast<size_t>(turn)]; }
};

struct Range {
  double xlo, xhi, ylo, yhi;
  bool ok() const { return xlo <= xhi && ylo <= yhi; }
};

// One trial: its own pieces, weights and numbers.
class Trial {
 public:
  Trial(std::vector<Piece> pieces, const SearchStrip& strip, uint32_t seed, Clock::time_point end,
        const std::atomic<bool>* stop)
      : pieces_(std::move(pieces)), strip_(strip), random_(seed), end_(end), stop_(stop) {
    const size_t n = pieces_.size();
    weights_.assign(n * n, 1.0);
  }

  double Length() const {
    double len = strip_.XStart;
    for (const Piece& p : pieces_) len = std::max(len, p.x + p.shape().maxX);
    return len;
  }
  const std::vector<Piece>& Pieces() const { return pieces_; }

  bool OutOfTime() {
    if ((++ticks_ & 15) != 0) return out_;
    out_ = out_ || Clock::now() >= end_ || (stop_ && stop_->load(std::memory_order_relaxed));
    return out_;
  }

  // The search: cuts the length while the separation clears the overlaps.
  void Run(int32_t rounds, SearchBest* shared) {
    std::vector<Piece> best = pieces_;
    double bestLength = Length();
    double cut = kFirstCut;
    for (int32_t round = 0; (rounds <= 0 || round < rounds) && !OutOfTime(); ++round) {
      pieces_ = best;
      length_ = strip_.XStart + (bestLength - strip_.XStart) * (1 - cut);
      if (!MoveInside()) {
        cut = std::max(cut / 2, kLeastCut);
        continue;
      }
      if (Separate()) {
        best = pieces_;
        bestLength = Length();
        if (shared) {
          std::vector<SearchPlace> places;
          for (const Piece& p : best) places.push_back({p.turn, p.x, p.y});
          OfferSearchBest(*shared, bestLength, std::move(places));
        }
      } else {
        cut = std::max(cut * 0.6, kLeastCut);
      }
    }
    pieces_ = std::move(best);
  }

 private:
  Range RangeOf(const Piece& p, int32_t turn) const {
    const Shape& s = p.turns[static_cast<size_t>(turn)];
    // A reference point keeps off its bounds by a hair: the program wants it
    // strictly inside.
    const double hair = kTouch * s.size;
    return {std::max(strip_.XStart - s.minX, strip_.RefXMin + hair), length_ - s.maxX,
            std::max(strip_.YMin - s.minY, strip_.RefYMin + hair), std::min(strip_.YMax - s.maxY, strip_.RefYMax - hair)};
  }

  // Every piece that passes the end moves to its best place inside.
  bool MoveInside() {
    for (size_t i = 0; i < pieces_.size(); ++i) {
      Piece& p = pieces_[i];
      if (p.x + p.shape().maxX <= length_) continue;
      if (p.fixed) return false;
      bool any = false;
      for (int32_t t = 0; t < static_cast<int32_t>(p.turns.size()); ++t) any = any || RangeOf(p, t).ok();
      if (!any) return false;
      Range r = RangeOf(p, p.turn);
      if (!r.ok())
        for (int32_t t = 0; t < static_cast<int32_t>(p.turns.size()); ++t)
          if (RangeOf(p, t).ok()) p.turn = t, r = RangeOf(p, t);
      p.x = r.xhi;
      MovePiece(i);
    }
    return true;
  }

  double& W(size_t i, size_t j) { return weights_[i * pieces_.size() + j]; }

  // The weighted overlap of piece i in turn t at (x, y) with the others;
  // stops counting past `bound`.
  double Cost(size_t i, int32_t t, double x, double y, double bound) {
    const Shape& s = pieces_[i].turns[static_cast<size_t>(t)];
    double sum = 0;
    for (size_t j = 0; j < pieces_.size(); ++j) {
      if (j == i) continue;
      const Piece& o = pieces_[j];
      const Shape& os = o.shape();
      if (s.maxX + x <= os.minX + o.x || os.maxX + o.x <= s.minX + x || s.maxY + y <= os.minY + o.y || os.maxY + o.y <= s.minY + y)
        continue;
      if (!Collide(s, x, y, os, o.x, o.y)) continue;
      sum += W(i, j) * Depth(s, x, y, os, o.x, o.y);
      if (sum >= bound) return sum;
    }
    return sum;
  }

  // Piece i to the place and turn of least weighted overlap.
  void MovePiece(size_t i) {
    Piece& p = pieces_[i];
    if (p.fixed) return;
    int32_t bestT = p.turn;
    double bestX = p.x, bestY = p.y;
    double best = RangeOf(p, p.turn).ok() ? Cost(i, p.turn, p.x, p.y, kInf) : kInf;
    if (best == 0) return;
    std::uniform_real_distribution<double> unit(0, 1);
    std::normal_distribution<double> near(0, 1);
    for (int32_t t = 0; t < static_cast<int32_t>(p.turns.size()); ++t) {
      const Range r = RangeOf(p, t);
      if (!r.ok()) continue;
      const Shape& s = p.turns[static_cast<size_t>(t)];
      auto tryAt = [&](double x, double y) {
        x = std::clamp(x, r.xlo, r.xhi), y = std::clamp(y, r.ylo, r.yhi);
        const double c = Cost(i, t, x, y, best);
        if (c < best) best = c, bestT = t, bestX = x, bestY = y;
      };
      for (int32_t k = 0; k < kWideSamples && best > 0; ++k)
        tryAt(r.xlo + unit(random_) * (r.xhi - r.xlo), r.ylo + unit(random_) * (r.yhi - r.ylo));
      for (int32_t k = 0; k < kNearSamples && best > 0; ++k)
        tryAt(p.x + near(random_) * 0.25 * (s.maxX - s.minX), p.y + near(random_) * 0.25 * (s.maxY - s.minY));
    }
    // Ever shorter steps from the best sample.
    const Shape& s = p.turns[static_cast<size_t>(bestT)];
    const Range r = RangeOf(p, bestT);
    double step = 0.1 * s.size;
    while (step > 1e-4 * s.size && best > 0) {
      bool moved = false;
      for (const auto& [dx, dy] : {std::pair{1.0, 0.0}, {-1.0, 0.0}, {0.0, 1.0}, {0.0, -1.0}}) {
        const double x = std::clamp(bestX + dx * step, r.xlo, r.xhi), y = std::clamp(bestY + dy * step, r.ylo, r.yhi);
        const double c = Cost(i, bestT, x, y, best);
        if (c < best) best = c, bestX = x, bestY = y, moved = true;
      }
      if (!moved) step /= 2;
    }
    p.turn = bestT, p.x = bestX, p.y = bestY;
  }

  // The colliding pairs and their plain overlap.
  double Overlaps(std::vector<std::pair<size_t, size_t>>& pairs) {
    pairs.clear();
    double total = 0;
    for (size_t i = 0; i < pieces_.size(); ++i)
      for (size_t j = i + 1; j < pieces_.size(); ++j) {
        const Piece &a = pieces_[i], &b = pieces_[j];
        if (Collide(a.shape(), a.x, a.y, b.shape(), b.x, b.y)) {
          pairs.emplace_back(i, j);
          total += Depth(a.shape(), a.x, a.y, b.shape(), b.x, b.y);
        }
      }
    return total;
  }

  // The guided local search at length_: true when no pair overlaps.
  bool Separate() {
    std::fill(weights_.begin(), weights_.end(), 1.0);
    std::vector<std::pair<size_t, size_t>> pairs;
    double least = Overlaps(pairs);
    int32_t strikes = 0, since = 0;
    std::vector<size_t> moving;
    for (int32_t it = 0; it < kSeparateIterations && !pairs.empty(); ++it) {
      if (OutOfTime()) return false;
      moving.clear();
      for (const auto& [i, j] : pairs) moving.push_back(i), moving.push_back(j);
      std::sort(moving.begin(), moving.end());
      moving.erase(std::unique(moving.begin(), moving.end()), moving.end());
      std::shuffle(moving.begin(), moving.end(), random_);
      for (size_t i : moving) MovePiece(i);
      const double total = Overlaps(pairs);
      if (pairs.empty()) return true;
      // Pairs that stay overlapped weigh more, the others drift back.
      std::vector<char> hit(pieces_.size() * pieces_.size(), 0);
      for (const auto& [i, j] : pairs) hit[i * pieces_.size() + j] = hit[j * pieces_.size() + i] = 1;
      for (size_t k = 0; k < weights_.size(); ++k) weights_[k] = hit[k] ? weights_[k] * kGrow : std::max(1.0, weights_[k] * 0.95);
      if (total < least * 0.98) {
        least = total, since = 0;
      } else if (++since >= kStrikeIterations) {
        if (++strikes >= kStrikes) return false;
        since = 0;
      }
    }
    return pairs.empty();
  }

  std::vector<Piece> pieces_;
  SearchStrip strip_;
  std::mt19937 random_;
  Clock::time_point end_;
  const std::atomic<bool>* stop_;
  std::vector<double> weights_;
  double length_ = 0;
  uint32_t ticks_ = 0;
  bool out_ = false;
};

// The outline grown by `grow` at every corner (along its corner's outward
// bisector), so that pieces the search lays apart keep a hair between them.
SearchShape Grown(const SearchShape& s, double grow) {
  if (grow <= 0 || s.X.size() < 3) return s;
  const size_t n = s.X.size();
  double area = 0;
  for (size_t i = 0, j = n - 1; i < n; j = i++) area += s.X[j] * s.Y[i] - s.X[i] * s.Y[j];
  const double turn = area >= 0 ? 1 : -1;
  SearchShape g = s;
  for (size_t i = 0; i < n; ++i) {
    const size_t pv = (i + n - 1) % n, nx = (i + 1) % n;
    double ax = s.X[i] - s.X[pv], ay = s.Y[i] - s.Y[pv], bx = s.X[nx] - s.X[i], by = s.Y[nx] - s.Y[i];
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    if (la == 0 || lb == 0) continue;
    ax /= la, ay /= la, bx /= lb, by /= lb;
    const double nxv = (ay + by) * turn, nyv = -(ax + bx) * turn;  // outward
    const double ln = std::hypot(nxv, nyv);
    if (ln < 1e-3) continue;
    g.X[i] += nxv / ln * grow, g.Y[i] += nyv / ln * grow;
  }
  return g;
}

std::vector<Piece> Pieces(const std::vector<SearchItem>& items, double grow = 0) {
  std::vector<Piece> out;
  for (const SearchItem& it : items) {
    Piece p;
    for (const SearchShape& s : it.turns) p.turns.push_back(Prepare(Grown(s, grow)));
    p.turn = std::clamp<int32_t>(it.turn, 0, static_cast<int32_t>(p.turns.size()) - 1);
    p.x = it.x, p.y = it.y, p.fixed = it.fixed;
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace

double SearchLength(const std::vector<SearchItem>& items, const SearchStrip& strip) {
  double len = strip.XStart;
  for (const SearchItem& it : items) {
    if (it.turns.empty()) continue;
    const SearchShape& s = it.turns[static_cast<size_t>(std::clamp<int32_t>(it.turn, 0, static_cast<int32_t>(it.turns.size()) - 1))];
    for (double x : s.X) len = std::max(len, x + it.x);
  }
  return len;
}

bool SearchShapesCollide(const SearchShape& a, double ax, double ay, const SearchShape& b, double bx, double by) {
  if (a.X.size() < 3 || b.X.size() < 3) return false;
  return Collide(Prepare(a), ax, ay, Prepare(b), bx, by);
}

bool OutlinesCross(const SearchShape& a, const SearchShape& b, double touch) {
  if (a.X.size() < 3 || b.X.size() < 3) return false;
  return Collide(Outline(a), 0, 0, Outline(b), 0, 0, touch);
}

bool SearchLayFree(const std::vector<SearchItem>& items, const SearchStrip& strip, double length) {
  const std::vector<Piece> pieces = Pieces(items);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& a = pieces[i];
    const Shape& s = a.shape();
    const double tol = kTouch * std::max({std::fabs(length), std::fabs(strip.YMin), std::fabs(strip.YMax), s.size});
    if (s.minX + a.x < strip.XStart - tol || s.maxX + a.x > length + tol || s.minY + a.y < strip.YMin - tol ||
        s.maxY + a.y > strip.YMax + tol ||
        a.x < strip.RefXMin || a.y < strip.RefYMin || a.y > strip.RefYMax)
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
  for (const SearchItem& it : items)
    if (it.turns.empty() || it.turns.front().X.size() < 3) return;
  const std::vector<Piece> start = Pieces(items, options.clearance / 2);
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, options.seconds)));
  const int32_t threads = std::max<int32_t>(1, options.threads);
  std::vector<std::vector<Piece>> results(static_cast<size_t>(threads));
  std::vector<double> lengths(static_cast<size_t>(threads), kInf);
  auto work = [&](int32_t t) {
    Trial trial(start, strip, options.seed + static_cast<uint32_t>(t), end, options.stop);
    trial.Run(options.rounds, options.best);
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
