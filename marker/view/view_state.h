// marker/view: the marker's pictures and how they are drawn. Plain data.
#pragma once

#include "platform/canvas.h"

namespace marker::view {

// The raster behind each picture box of the main window; set by the program
// that owns them (null in tests that show nothing).
struct MarkerCanvases {
  platform::Canvas* FabricPict = nullptr;  // the fabric view
  platform::Canvas* oView = nullptr;       // the overview of the whole marker
  platform::Canvas* RtMr = nullptr;        // the rotate/mirror palette
};

}  // namespace marker::view
