// bench: libnest2d beside the automatic lay (libnest2d_lay.h). Built with
// C++17, the language libnest2d's headers are written in.
#include "bench/libnest2d_lay.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#ifdef PROTAMSU_LIBNEST2D
#include <libnest2d/libnest2d.hpp>
#endif

namespace benchmarker {

Nest2dResult Nest2dLay(const std::vector<std::vector<std::pair<double, double>>>& outlines,
                       const std::vector<bool>& turnable, double width) {
  Nest2dResult r;
#ifdef PROTAMSU_LIBNEST2D
  using namespace libnest2d;
  const auto t0 = std::chrono::steady_clock::now();
  // Integer coordinates: the width becomes a million units.
  const double scale = width > 0 ? 1e6 / width : 1;
  std::vector<Item> items;
  double area = 0;
  for (size_t i = 0; i < outlines.size(); ++i) {
    const auto& o = outlines[i];
    double twice = 0;
    for (size_t k = 0; k < o.size(); ++k) twice += o[k].first * o[(k + 1) % o.size()].second - o[(k + 1) % o.size()].first * o[k].second;
    area += std::fabs(twice) / 2;
    // libnest2d's clipper backend takes outlines clockwise, closed.
    std::vector<std::pair<double, double>> pts = o;
    if (twice > 0) std::reverse(pts.begin(), pts.end());
    ClipperLib::Path path;
    for (const auto& [x, y] : pts) path.push_back({static_cast<ClipperLib::cInt>(std::llround(x * scale)), static_cast<ClipperLib::cInt>(std::llround(y * scale))});
    path.push_back(path.front());
    items.emplace_back(Item(path));
    (void)turnable;
  }
  NestConfig<NfpPlacer, FirstFitSelection> cfg;
  cfg.placer_config.rotations = {0.0};
  if (std::any_of(turnable.begin(), turnable.end(), [](bool t) { return t; })) cfg.placer_config.rotations.push_back(Pi);
  cfg.placer_config.alignment = NfpPlacer::Config::Alignment::BOTTOM_LEFT;
  cfg.placer_config.starting_point = NfpPlacer::Config::Alignment::BOTTOM_LEFT;
  // libnest2d packs bins: the strip is the shortest bin, tried from a
  // length the area would fill at 95 % and made 4 % longer until every
  // outline fits into the one bin (within a minute).
  double length = area / width / 0.95;
  std::vector<Item> laid;
  for (int tries = 0; tries < 40; ++tries, length *= 1.04) {
    laid = items;
    const Box bin(Point(0, 0), Point(static_cast<ClipperLib::cInt>(std::llround(length * scale)), static_cast<ClipperLib::cInt>(1e6)));
    nest(laid, bin, 0, cfg);
    r.left = static_cast<int>(std::count_if(laid.begin(), laid.end(), [](const Item& it) { return it.binId() != 0; }));
    if (r.left == 0 || std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() > 60) break;
  }
  double x1 = 0;
  for (const Item& it : laid)
    if (it.binId() == 0) x1 = std::max(x1, static_cast<double>(getX(it.boundingBox().maxCorner())) / scale);
  length = x1;
  r.built = true;
  r.length = length;
  r.efficiency = length > 0 ? area / (width * length) * 100 : 0;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
#else
  (void)outlines, (void)turnable, (void)width;
#endif
  return r;
}

}  // namespace benchmarker
