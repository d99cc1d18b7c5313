// cad/geomutil: crossing test and non-zero union of a ring (ring_union.h).
#include "cad/geomutil/ring_union.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

namespace tamsu::geomutil {

namespace {

// The ring without its closing copy and without points within `hair` of
// the one kept before.
std::vector<int> DistinctPoints(const std::vector<RingPoint>& r, double hair = 0) {
  auto same = [hair](const RingPoint& a, const RingPoint& b) {
    return (a.x == b.x && a.y == b.y) || std::hypot(a.x - b.x, a.y - b.y) <= hair;
  };
  std::vector<int> out;
  for (int i = 0; i < static_cast<int>(r.size()); ++i) {
    if (!out.empty() && same(r[static_cast<size_t>(i)], r[static_cast<size_t>(out.back())])) continue;
    out.push_back(i);
  }
  while (out.size() > 1 && same(r[static_cast<size_t>(out.front())], r[static_cast<size_t>(out.back())])) out.pop_back();
  return out;
}

double Orient(const RingPoint& a, const RingPoint& b, const RingPoint& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Within a hair of the ring's size: float coordinates of one size's cut
// line are no closer than that.
bool Near(double v, double tol) { return std::fabs(v) <= tol; }

bool OnSegment(const RingPoint& a, const RingPoint& b, const RingPoint& q, double tol) {
  return std::min(a.x, b.x) - tol <= q.x && q.x <= std::max(a.x, b.x) + tol && std::min(a.y, b.y) - tol <= q.y &&
         q.y <= std::max(a.y, b.y) + tol;
}

// Whether segments a-b and c-d meet (ends included), within tol.
bool Meet(const RingPoint& a, const RingPoint& b, const RingPoint& c, const RingPoint& d, double tol) {
  const double lab = std::hypot(b.x - a.x, b.y - a.y), lcd = std::hypot(d.x - c.x, d.y - c.y);
  const double d1 = Orient(c, d, a) / lcd, d2 = Orient(c, d, b) / lcd;
  const double d3 = Orient(a, b, c) / lab, d4 = Orient(a, b, d) / lab;
  if (((d1 > tol && d2 < -tol) || (d1 < -tol && d2 > tol)) && ((d3 > tol && d4 < -tol) || (d3 < -tol && d4 > tol)))
    return true;
  return (Near(d1, tol) && OnSegment(c, d, a, tol)) || (Near(d2, tol) && OnSegment(c, d, b, tol)) ||
         (Near(d3, tol) && OnSegment(a, b, c, tol)) || (Near(d4, tol) && OnSegment(a, b, d, tol));
}

}  // namespace

bool RingCrossesItself(const std::vector<RingPoint>& ring) {
  double span = 0;
  for (const RingPoint& q : ring) span = std::max({span, std::fabs(q.x), std::fabs(q.y)});
  const double tol = 1e-6 * std::max(span, 1.0);
  // A step shorter than the tolerance is no side: its ends would count as
  // touching the sides on either side of it.
  const std::vector<int> k = DistinctPoints(ring, tol);
  const int n = static_cast<int>(k.size());
  if (n < 3) return false;
  auto at = [&](int i) -> const RingPoint& { return ring[static_cast<size_t>(k[static_cast<size_t>(i % n)])]; };
  // A side that turns straight back over the one before it.
  for (int i = 0; i < n; ++i) {
    const RingPoint &a = at(i), &b = at(i + 1), &c = at(i + 2);
    const double lab = std::hypot(b.x - a.x, b.y - a.y);
    if (Near(Orient(a, b, c) / lab, tol) && (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y) < 0) return true;
  }
  // Sides that do not follow one another, by the left ends of their x ranges.
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  auto lo = [&](int i) { return std::min(at(i).x, at(i + 1).x); };
  auto hi = [&](int i) { return std::max(at(i).x, at(i + 1).x); };
  std::sort(order.begin(), order.end(), [&](int a, int b) { return lo(a) < lo(b); });
  for (size_t a = 0; a < order.size(); ++a) {
    const int i = order[a];
    for (size_t b = a + 1; b < order.size() && lo(order[b]) <= hi(i) + tol; ++b) {
      const int j = order[b];
      const int gap = std::abs(i - j);
      if (gap <= 1 || gap == n - 1) continue;
      if (Meet(at(i), at(i + 1), at(j), at(j + 1), tol)) return true;
    }
  }
  return false;
}

namespace {

// How many times the ring winds round q, anticlockwise counted positive.
int Winding(const std::vector<RingPoint>& ring, const RingPoint& q) {
  int winding = 0;
  const size_t n = ring.size();
  for (size_t i = 0; i < n; ++i) {
    const RingPoint &a = ring[i], &b = ring[(i + 1) % n];
    if (a.y <= q.y) {
      if (b.y > q.y && Orient(a, b, q) > 0) ++winding;
    } else if (b.y <= q.y && Orient(a, b, q) < 0) {
      --winding;
    }
  }
  return winding;
}

}  // namespace

bool RingWindsRound(const std::vector<RingPoint>& ring, const RingPoint& q) { return Winding(ring, q) != 0; }

bool UnionOuterRing(const std::vector<RingPoint>& ring, std::vector<RingPoint>& out, std::vector<int>& from,
                    const std::vector<RingPoint>& keep) {
  out.clear();
  from.clear();
  const std::vector<int> k = DistinctPoints(ring);
  if (k.size() < 3) return false;
  double span = 0;
  for (int i : k) span = std::max({span, std::fabs(ring[static_cast<size_t>(i)].x), std::fabs(ring[static_cast<size_t>(i)].y)});
  if (!std::isfinite(span)) return false;
  // A thousand-millionth of the ring's size a unit: below a float's step,
  // and inside the range Clipper takes in 64-bit arithmetic.
  const double scale = 1e9 / std::max(span, 1.0);
  ClipperLib::Path path;
  std::map<std::pair<ClipperLib::cInt, ClipperLib::cInt>, int> given;
  double area = 0;
  for (size_t a = 0; a < k.size(); ++a) {
    const RingPoint& q = ring[static_cast<size_t>(k[a])];
    const RingPoint& r = ring[static_cast<size_t>(k[(a + 1) % k.size()])];
    area += q.x * r.y - r.x * q.y;
    const ClipperLib::IntPoint ip(static_cast<ClipperLib::cInt>(std::llround(q.x * scale)),
                                  static_cast<ClipperLib::cInt>(std::llround(q.y * scale)));
    path.push_back(ip);
    given.emplace(std::make_pair(ip.X, ip.Y), k[a]);
  }
  ClipperLib::Clipper c;
  c.PreserveCollinear(true);
  c.StrictlySimple(true);
  ClipperLib::Paths solution;
  c.AddPath(path, ClipperLib::ptSubject, true);
  if (!c.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero)) return false;
  const ClipperLib::Path* best = nullptr;
  double bestArea = 0;
  int bestHeld = -1, way = 0;
  for (const ClipperLib::Path& s : solution) {
    if (!ClipperLib::Orientation(s)) continue;  // a hole
    std::vector<RingPoint> outline;
    for (const ClipperLib::IntPoint& ip : s)
      outline.push_back({static_cast<double>(ip.X) / scale, static_cast<double>(ip.Y) / scale});
    int held = 0, round = 0;
    for (const RingPoint& q : keep)
      if (RingWindsRound(outline, q)) {
        ++held;
        if (round == 0) round = Winding(ring, q);
      }
    const double a = std::fabs(ClipperLib::Area(s));
    if (held > bestHeld || (held == bestHeld && a > bestArea)) bestHeld = held, bestArea = a, best = &s, way = round;
  }
  if (best == nullptr || best->size() < 3) return false;
  ClipperLib::Path r = *best;
  // Clipper's outer rings run anticlockwise; the ring keeps its own way
  // round the outline, which a spike winding the other way may outweigh
  // in the area of the whole.
  if ((way != 0 ? way : area) < 0) std::reverse(r.begin(), r.end());
  for (const ClipperLib::IntPoint& ip : r) {
    const auto it = given.find({ip.X, ip.Y});
    if (it != given.end()) {
      out.push_back(ring[static_cast<size_t>(it->second)]);
      from.push_back(it->second);
    } else {
      out.push_back({static_cast<double>(ip.X) / scale, static_cast<double>(ip.Y) / scale});
      from.push_back(-1);
    }
  }
  return true;
}

}  // namespace tamsu::geomutil
