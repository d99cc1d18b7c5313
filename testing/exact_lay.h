// testing: a lay judged by exact polygon intersection (Clipper on integers
// of a millionth of a unit), not by the lay's own overlap test, for the
// tests that must not trust what they test.
#pragma once

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "marker/program.h"

namespace protamsu::testing {

// The faults of the laid pieces: a pair sharing more than `share` of the
// smaller one's area, or an outline more than `edge` off the fabric (before
// its start, or outside its width) or outside every bed. With `allowances`
// (by piece number) the pair is judged on its outlines with every edge
// moved in by half the piece's allowance (Clipper's offset), so that two
// may overlap by the allowance, the fabric and the beds on the whole
// outlines.
inline std::vector<std::string> ExactLayFaults(const marker::Program& p, double edge, double share,
                                               const std::vector<double>& allowances = {}) {
  namespace files = marker::files;
  const files::MarkerPieceSet& pc = p.pieces;
  const double w = p.fabric.FabricWidth;
  std::vector<std::pair<int16_t, ClipperLib::Paths>> laid;
  std::vector<std::string> faults;
  for (int16_t k = 1; k <= pc.MarkerPieceCount; ++k) {
    const files::MarkerPiece& mp = pc.MarkerPieceTable[static_cast<size_t>(k)];
    if (mp.LaidFlag == 0) continue;
    ClipperLib::Path path;
    bool off = false;
    double xMin = 1e300, xMax = -1e300, yMax = -1e300;
    for (int32_t i = 0; i + 1 < mp.OutlineCount; ++i) {
      const size_t at = files::PointStore::At(mp.FirstPoint + i);
      const double x = pc.MarkerPointStore.PlacedX[at], y = pc.MarkerPointStore.PlacedY[at];
      off = off || x < -edge || y < -edge || y > w + edge;
      xMin = std::min(xMin, x), xMax = std::max(xMax, x), yMax = std::max(yMax, y);
      path.push_back({static_cast<ClipperLib::cInt>(std::llround(x * 1e6)), static_cast<ClipperLib::cInt>(std::llround(y * 1e6))});
    }
    if (off) faults.push_back("piece " + std::to_string(k) + " off the fabric");
    // With beds the outline lies within one of them, as long and as wide
    // as it is (and no wider than the fabric).
    const marker::command::MarkerFabric& f = p.fabric;
    bool inBed = f.BedCount <= 0;
    double start = 0;
    for (int16_t j = 1; j <= std::min(f.BedCount, marker::command::kMaxBeds) && !inBed; ++j) {
      const double len = f.BedLength[static_cast<size_t>(j)], wide = std::min(f.BedWidth[static_cast<size_t>(j)], f.FabricWidth);
      if (len <= 0) break;
      inBed = xMin >= start - edge && xMax <= start + len + edge && yMax <= wide + edge;
      start += len;
    }
    if (!inBed) faults.push_back("piece " + std::to_string(k) + " outside its beds");
    // Every part the allowance leaves: one wider than a narrow waist cuts
    // the outline in two.
    ClipperLib::Paths parts{path};
    const double allowance = static_cast<size_t>(k) < allowances.size() ? allowances[static_cast<size_t>(k)] : 0;
    if (allowance > 0) {
      ClipperLib::ClipperOffset inward(10);
      inward.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
      inward.Execute(parts, -allowance * 0.5e6);
    }
    laid.emplace_back(k, std::move(parts));
  }
  auto areaOf = [](const ClipperLib::Paths& parts) {
    double area = 0;
    for (const ClipperLib::Path& q : parts) area += ClipperLib::Area(q);
    return std::fabs(area);
  };
  for (size_t i = 0; i < laid.size(); ++i)
    for (size_t j = i + 1; j < laid.size(); ++j) {
      ClipperLib::Clipper c;
      c.AddPaths(laid[i].second, ClipperLib::ptSubject, true);
      c.AddPaths(laid[j].second, ClipperLib::ptClip, true);
      ClipperLib::Paths shared;
      c.Execute(ClipperLib::ctIntersection, shared, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
      double area = 0;
      for (const ClipperLib::Path& q : shared) area += std::fabs(ClipperLib::Area(q));
      const double smaller = std::min(areaOf(laid[i].second), areaOf(laid[j].second));
      if (area > share * smaller)
        faults.push_back("pieces " + std::to_string(laid[i].first) + " and " + std::to_string(laid[j].first) + " overlap");
    }
  return faults;
}

}  // namespace protamsu::testing
