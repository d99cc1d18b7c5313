// bench: libnest2d's lay of the same outlines, for bench_auto_lay to print
// beside the automatic lay (the benchmark only: Vudo never links it).
#pragma once

#include <utility>
#include <vector>

namespace benchmarker {

struct Nest2dResult {
  bool built = false;   // libnest2d was there at build time
  double efficiency = 0, length = 0, seconds = 0;
  int left = 0;         // outlines it did not place
};

// Lays the outlines (each closed implicitly) on a strip `width` across,
// those marked turnable also at 180 degrees, each at the place with the
// smallest rightmost x; the efficiency is the outlines' area over width x
// the length used.
Nest2dResult Nest2dLay(const std::vector<std::vector<std::pair<double, double>>>& outlines,
                       const std::vector<bool>& turnable, double width);

}  // namespace benchmarker
