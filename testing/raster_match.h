// Test support: a plot as a peer renders it, laid over a program's own
// drawing of the same figures. The peer (hp2xx) writes a PBM raster; the
// program draws on a canvas at the same scale; every lit pixel of either
// must lie within a pixel of one of the other's, at the small shift that
// fits best (the peer puts a border of its own round the plot).
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace protamsu::testing {

using Pixels = std::vector<std::pair<int32_t, int32_t>>;

// The lit pixels of a PBM raster (P4), as (x, y).
inline Pixels PbmPixels(const std::string& bytes, int32_t& w, int32_t& h) {
  Pixels out;
  std::istringstream in(bytes);
  std::string magic;
  in >> magic >> w >> h;
  in.get();
  if (magic != "P4" || w <= 0 || h <= 0) return out;
  const size_t row = static_cast<size_t>(w + 7) / 8, at = static_cast<size_t>(in.tellg());
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const size_t i = at + static_cast<size_t>(y) * row + static_cast<size_t>(x / 8);
      if (i < bytes.size() && (static_cast<unsigned char>(bytes[i]) & (0x80 >> (x % 8))) != 0) out.emplace_back(x, y);
    }
  return out;
}

// How far the plotted pixels lie from the drawn ones at the best shift of
// the plot (within `reach` pixels each way, after `start`): `away` plotted
// pixels more than a pixel from every drawn one, `back` drawn pixels more
// than a pixel from every plotted one. The drawing's lines leave out their
// last pixel, as the picture box's Line does, where the peer draws it: the
// end pixel of a plotted stroke (one lit neighbour) may lie two pixels off.
struct RasterFit {
  int32_t away = INT32_MAX, back = INT32_MAX, dx = 0, dy = 0;
};

inline RasterFit FitRasters(const Pixels& plotted, const Pixels& drawn, int32_t width, int32_t height,
                            std::pair<int32_t, int32_t> start = {0, 0}, int32_t reach = 3) {
  const int32_t kPad = 8, W = width + 2 * kPad + 2 * std::abs(start.first) + 2 * reach,
                H = height + 2 * kPad + 2 * std::abs(start.second) + 2 * reach;
  const auto grid = [&](const Pixels& v, int32_t ox, int32_t oy) {
    std::vector<char> g(static_cast<size_t>(W) * static_cast<size_t>(H));
    for (const auto& q : v) {
      const int32_t x = q.first + ox + kPad, y = q.second + oy + kPad;
      if (x >= 0 && y >= 0 && x < W && y < H) g[static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)] = 1;
    }
    return g;
  };
  const auto at = [&](const std::vector<char>& g, int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < W && y < H && g[static_cast<size_t>(y) * static_cast<size_t>(W) + static_cast<size_t>(x)] != 0;
  };
  const auto nearTo = [&](const std::vector<char>& g, int32_t x, int32_t y, int32_t d) {
    for (int32_t dy = -d; dy <= d; ++dy)
      for (int32_t dx = -d; dx <= d; ++dx)
        if (at(g, x + dx, y + dy)) return true;
    return false;
  };
  const auto far = [&](const Pixels& from, int32_t ox, int32_t oy, const std::vector<char>& self,
                       const std::vector<char>& to, bool ends) {
    int32_t n = 0;
    for (const auto& q : from) {
      const int32_t x = q.first + ox + kPad, y = q.second + oy + kPad;
      if (nearTo(to, x, y, 1)) continue;
      int32_t neighbours = 0;
      for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx) neighbours += (dx != 0 || dy != 0) && at(self, x + dx, y + dy);
      if (ends && neighbours == 1 && nearTo(to, x, y, 2)) continue;
      ++n;
    }
    return n;
  };
  const auto gd = grid(drawn, 0, 0);
  RasterFit best;
  int64_t bestSum = INT64_MAX;
  for (int32_t oy = start.second - reach; oy <= start.second + reach; ++oy)
    for (int32_t ox = start.first - reach; ox <= start.first + reach; ++ox) {
      const auto gp = grid(plotted, ox, oy);
      const int32_t there = far(plotted, ox, oy, gp, gd, true), here = far(drawn, 0, 0, gd, gp, false);
      if (static_cast<int64_t>(there) + here < bestSum) bestSum = static_cast<int64_t>(there) + here, best = {there, here, ox, oy};
    }
  return best;
}

// The shift that lays the lowest-left lit pixel of `plotted` on that of
// `drawn`: where a search by FitRasters starts when the two rasters are
// framed differently.
inline std::pair<int32_t, int32_t> CornerShift(const Pixels& plotted, const Pixels& drawn) {
  const auto corner = [](const Pixels& v) {
    int32_t minX = INT32_MAX, maxY = INT32_MIN;
    for (const auto& q : v) minX = std::min(minX, q.first), maxY = std::max(maxY, q.second);
    return std::make_pair(minX, maxY);
  };
  const auto a = corner(plotted), b = corner(drawn);
  return {b.first - a.first, b.second - a.second};
}

}  // namespace protamsu::testing
