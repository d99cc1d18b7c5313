// testing: a piece's seam measured side by side against its outline. Each
// side of the outline (a vertex to the next vertex at another place) has
// its seam side between the seam vertices numbered as its ends + 10000;
// both ends of that seam side lie at the side's width from the line of the
// outline side, outside the piece. So each seam side runs at its width all
// along its side and consecutive seam sides meet on both their offsets: no
// gap and no step. This holds for a seam of plain corners (no hem corners,
// width steps or loop removal, which add or move corners).
//
//   const auto width = [&](int16_t number) { return number == wide ? 2.0f
//   : 1.0f; }; EXPECT_EQ(SeamSidesOffTheirWidth(p, h, width), "");
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cad/program.h"
#include "cad/store/element_store.h"

namespace protamsu::testing {

// "" when every seam side of piece h lies at its width; else a line for
// each seam vertex that does not (and for an outline corner without its
// seam vertex). `width` gives the width of the side that starts at the
// control point of that number; a side that starts at an unnumbered vertex
// is as wide as the side before it.
inline std::string SeamSidesOffTheirWidth(const tamsu::Program& p, int16_t h,
                                          const std::function<float(int16_t number)>& width, double tolerance = 2e-4) {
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
  std::vector<V> o = run(1);
  const std::vector<V> seam = run(2);
  if (o.size() < 4 || seam.size() < 4) return "no outline or no seam";
  o.pop_back();  // the closing vertex, on the first
  const size_t n = o.size();
  double area = 0;
  for (size_t i = 0; i < n; ++i) area += o[i].x * o[(i + 1) % n].y - o[(i + 1) % n].x * o[i].y;
  const double outside = area > 0 ? 1 : -1;  // the seam on the right of an anticlockwise outline
  const auto seamOf = [&](const V& v, V& out) {
    for (const V& q : seam)
      if (v.number != 0 && q.number == v.number + 10000) return out = q, true;
    return false;
  };
  const auto same = [](const V& a, const V& b) { return std::fabs(a.x - b.x) < 1e-3 && std::fabs(a.y - b.y) < 1e-3; };
  std::ostringstream off;
  double w = 0;  // a first vertex without a number goes on with the last side's width
  for (const V& v : o)
    if (v.number != 0) w = width(v.number);
  for (size_t i = 0; i < n; ++i) {
    const V a = o[i], b = o[(i + 1) % n];
    if (a.number != 0) w = width(a.number);
    if (same(a, b)) continue;  // a doubled vertex: no side of its own
    V sa{}, sb{};
    if (!seamOf(a, sa) || !seamOf(b, sb)) {
      off << "no seam vertex beside " << a.x << "," << a.y << " or " << b.x << "," << b.y << "\n";
      continue;
    }
    const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
    for (const V& q : {sa, sb}) {
      const double d = outside * ((q.x - a.x) * dy - (q.y - a.y) * dx) / l;
      if (std::fabs(d - w) > tolerance)
        off << "the seam at " << q.x << "," << q.y << " is " << d << " from the side " << a.x << "," << a.y << " - "
            << b.x << "," << b.y << ", not " << w << "\n";
    }
  }
  return off.str();
}

}  // namespace protamsu::testing
