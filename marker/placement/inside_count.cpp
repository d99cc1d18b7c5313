// marker/placement: the inside count over an outline (placement.h).
#include <cmath>
#include <vector>

#include "marker/placement/placement.h"

namespace marker::placement {

namespace {

constexpr int16_t kMostCounted = 512;
constexpr double kOnOutline = 0.00001;

// 1 inside, 0 outside, -1 on the outline.
int InsideOutline(const float* ox, const float* oy, int32_t n, double x, double y) {
  int crossings = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t j = i + 1 < n ? i + 1 : 0;  // an open outline closes back to its first point
    const double x1 = ox[i], y1 = oy[i], x2 = ox[j], y2 = oy[j];
    if ((y1 > y) == (y2 > y)) continue;
    const double xc = x1 + (y - y1) * (x2 - x1) / (y2 - y1);
    if (std::fabs(xc - x) <= kOnOutline) return -1;
    if (xc > x) ++crossings;
  }
  return crossings % 2;
}

}  // namespace

int16_t CountPointsInsideOutline(const float* ox, const float* oy, int32_t n, const InsideBox& box,
                                 const float* px, const float* py, int32_t m, std::vector<int32_t>* inside) {
  if (n <= 2) return 0;
  int16_t count = 0;
  for (int32_t k = 0; k < m && count < kMostCounted; ++k) {
    const float x = px[k], y = py[k];
    if (!(x > box.XMin && x < box.XMax && y > box.YMin && y < box.YMax)) continue;
    if (InsideOutline(ox, oy, n, x, y) != 1) continue;
    ++count;
    if (inside) inside->push_back(k);
  }
  return count;
}

}  // namespace marker::placement
