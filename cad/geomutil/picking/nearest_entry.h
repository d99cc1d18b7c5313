// cad/geomutil: the nearest entry of a prepared point list (the
// TempPointList, the ChainBuffer, the AuxPointBuffer, the digitizer's
// lists) around a cursor. The control-point picks (this folder) and the
// digitizer's grade-point pick share it.
#pragma once

#include <cmath>
#include <cstdint>

#include "cad/geomutil/numeric.h"

namespace tamsu::geomutil {

// The nearest of the `count` 1-based entries to (cx, cy) within the running
// tolerance t: its number goes to `index` and t shrinks to its distance;
// `index` is left as it is when no entry is nearer than t. pointAt(j, x, y)
// gives entry j; false passes it over. Of equal distances the entry met
// first wins.
template <class PointAt>
void NearestEntry(float cx, float cy, int16_t count, float& t, int16_t& index, PointAt pointAt) {
  for (int16_t j = 1; j <= count && j > 0; ++j) {
    float x = 0, y = 0;
    if (!pointAt(j, x, y)) continue;
    if (std::fabs(x - cx) < t && std::fabs(y - cy) < t) {
      const float d = VectorLength(x - cx, y - cy);
      if (d < t) {
        index = j;
        t = d;
      }
    }
  }
}

// The same over a list kept as two 1-based coordinate arrays X, Y.
template <class Coords>
void NearestListEntry(float cx, float cy, const Coords& X, const Coords& Y, int16_t count, float& t,
                      int16_t& index) {
  NearestEntry(cx, cy, count, t, index, [&](int16_t j, float& x, float& y) {
    x = X[j];
    y = Y[j];
    return true;
  });
}

}  // namespace tamsu::geomutil
