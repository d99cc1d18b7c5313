// cad/files: how the garment files for the marker program are divided into
// groups and files; set by "Fil_DiviGroup" and "Fil_DiviFile", read by the
// garment-file writer.
#pragma once

#include <cstdint>

namespace tamsu::files {

struct GarmentDivision {
  int16_t GroupDivideMode = 0;    // 0..3
  int16_t GroupDivideLength = 0;  // 0..40; 0 while the mode is 0
  int16_t FileDivideMode = 0;
  int16_t FileDivideLength = 0;
};

}  // namespace tamsu::files
