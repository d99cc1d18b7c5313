// marker/files: the marker's piece set as the file routines keep it. Only
// the totals the shell tests so far; the tables follow with their readers.
#pragma once

#include <cstdint>
#include <string>

namespace marker::files {

struct MarkerPieceSet {
  int16_t AssortLineCount = 0;   // assortment lines, 0..80
  int16_t MarkerPieceCount = 0;  // pieces in use, 0..4000
  int16_t MarkerModified = 0;    // 1 once a placement changed the marker since it was loaded or saved
};

}  // namespace marker::files
