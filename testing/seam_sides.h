// testing: a piece's seam measured side by side against its outline. The
// seam has a corner for each outline vertex, in order (one for a vertex
// doubled on the next), numbered as its vertex + 10000; both ends of the
// seam side beside each outline side lie at the side's width from the line
// of that side, outside the piece. So each seam side runs at its width all
// along its side and consecutive seam sides meet on both their offsets: no
// gap and no step. This holds for a seam of plain corners (no hem corners,
// width steps or loop removal, which add or move corners).
//
//   EXPECT_EQ(SeamSidesOffTheirWidth(p, h, {wide, 2, 1}), "");
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cad/program.h"
#include "cad/store/element_store.h"

namespace protamsu::testing {

// "" when every seam side of piece h lies at its width; else a line for
// each seam vertex that does not, and for a seam whose corners are not the
// outline's. `widths` gives the width of the side that starts at each
// control point of that number; a side that starts at an unnumbered vertex
// is as wide as the side before it.
struct SeamWidths {
  int16_t wide;  // the control point whose side is wide
  float wideWidth, width;  // that side's width, and every other side's
  float operator()(int16_t number) const { return number == wide ? wideWidth : width; }
};
inline std::string SeamSidesOffTheirWidth(const tamsu::Program& p, int16_t h, SeamWidths width,
                                          double tolerance = 2e-4) {
  namespace store = tamsu::store;
  const store::ElementStore& s = p.store;
  struct V {
    double x, y;
    int16_t number;
  };
  const auto run = [&](int k) {
    std::vector<V> out;
    const int16_t last = h == 0 ? 0 : store::SectionEnd(s, h, k);
    if (last == 0) return out;
    int16_t e = k == 1 ? store::ServiceElement(s, h, 4) : store::SectionEnd(s, h, k - 1);
    do {
      e = s.ElemNext[e];
      out.push_back({s.ElemX[e], s.ElemY[e], s.ElemNumber[e]});
    } while (e != last && e != 0 && out.size() < 5000);
    return out;
  };
  std::vector<V> o = run(1), seam = run(2);
  if (o.size() < 4 || seam.size() < 4) return "no outline or no seam";
  o.pop_back();  // the closing vertices, on the first ones
  seam.pop_back();
  const size_t n = o.size();
  double area = 0;
  for (size_t i = 0; i < n; ++i) area += o[i].x * o[(i + 1) % n].y - o[(i + 1) % n].x * o[i].y;
  const double outside = area > 0 ? 1 : -1;  // the seam on the right of an anticlockwise outline
  // The seam corner built at each outline vertex, in order; a vertex
  // doubled on the next one has the next one's.
  const auto same = [](const V& a, const V& b) { return a.x == b.x && a.y == b.y; };
  std::vector<size_t> at(n);
  size_t corners = 0;
  for (size_t i = 0; i < n; ++i)
    if (i + 1 == n || !same(o[i], o[i + 1])) at[i] = corners++;
  for (size_t i = n - 1; i-- > 0;)
    if (same(o[i], o[i + 1])) at[i] = at[i + 1];
  std::ostringstream off;
  if (corners != seam.size()) {
    off << "the seam has " << seam.size() << " corners for the outline's " << corners << "\n";
    return off.str();
  }
  for (size_t i = 0; i < n; ++i)
    if (o[i].number != 0 && (i + 1 == n || !same(o[i], o[i + 1])) && seam[at[i]].number != o[i].number + 10000)
      off << "the seam corner beside " << o[i].x << "," << o[i].y << " is numbered " << seam[at[i]].number << "\n";
  double w = 0;  // a first vertex without a number goes on with the last side's width
  for (const V& v : o)
    if (v.number != 0) w = width(v.number);
  for (size_t i = 0; i < n; ++i) {
    const V a = o[i], b = o[(i + 1) % n];
    if (a.number != 0) w = width(a.number);
    if (same(a, b)) continue;  // a doubled vertex: no side of its own
    const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
    for (const V& q : {seam[at[i]], seam[at[(i + 1) % n]]}) {
      const double d = outside * ((q.x - a.x) * dy - (q.y - a.y) * dx) / l;
      if (std::fabs(d - w) > tolerance)
        off << "the seam at " << q.x << "," << q.y << " is " << d << " from the side " << a.x << "," << a.y << " - "
            << b.x << "," << b.y << ", not " << w << "\n";
    }
  }
  return off.str();
}

// Where two sides of a closed ring of points that do not follow one
// another meet (crossing or touching), or a side turns straight back over
// the one before it; "" when the ring is simple. A cut line must be.
struct RingXY {
  double x, y;
};
inline std::string RingCrossings(std::vector<RingXY> r) {
  std::vector<RingXY> k;
  for (const RingXY& q : r)
    if (k.empty() || q.x != k.back().x || q.y != k.back().y) k.push_back(q);
  if (k.size() > 1 && k.front().x == k.back().x && k.front().y == k.back().y) k.pop_back();
  const size_t n = k.size();
  std::ostringstream out;
  const auto cross = [](RingXY a, RingXY b, RingXY c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      const RingXY a = k[i], b = k[(i + 1) % n], c = k[j], d = k[(j + 1) % n];
      const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
      const bool apart = (d1 > 0 && d2 > 0) || (d1 < 0 && d2 < 0) || (d3 > 0 && d4 > 0) || (d3 < 0 && d4 < 0);
      const bool boxesApart = std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
                              std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y);
      if (!apart && !boxesApart)
        out << "sides " << i << " and " << j << " meet near " << a.x << "," << a.y << "\n";
    }
  for (size_t i = 0; i < n; ++i) {
    const RingXY a = k[i], b = k[(i + 1) % n], c = k[(i + 2) % n];
    const double l = std::hypot(b.x - a.x, b.y - a.y);
    if (std::fabs(cross(a, b, c)) < 1e-6 * l && (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y) < 0)
      out << "the line turns back at " << b.x << "," << b.y << "\n";
  }
  return out.str();
}

// RingCrossings of the seam (cut line) of piece h.
inline std::string CutLineCrossings(const tamsu::Program& p, int16_t h) {
  namespace store = tamsu::store;
  const store::ElementStore& s = p.store;
  const int16_t last = h == 0 ? 0 : store::SectionEnd(s, h, 2), from = h == 0 ? 0 : store::SectionEnd(s, h, 1);
  if (last == 0 || from == 0 || last == from) return "no seam";
  std::vector<RingXY> ring;
  int16_t e = from;
  do {
    e = s.ElemNext[e];
    ring.push_back({s.ElemX[e], s.ElemY[e]});
  } while (e != last && e != 0 && ring.size() < 5000);
  return RingCrossings(ring);
}

}  // namespace protamsu::testing
