// marker/view: the marker's pictures and how they are drawn. Plain data.
#pragma once

#include <cstdint>

#include "platform/canvas.h"

namespace marker::view {

// The raster behind each picture box of the main window; set by the program
// that owns them (null in tests that show nothing).
struct MarkerCanvases {
  platform::Canvas* FabricPict = nullptr;  // the fabric view
  platform::Canvas* oView = nullptr;       // the overview of the whole marker
  platform::Canvas* RtMr = nullptr;        // the rotate/mirror palette
};

// xmin, xmax, ymin, ymax in marker units.
struct MarkerWindow {
  float XMin = 0, XMax = 0, YMin = 0, YMax = 0;
};

// The frame, the view window and the scales every marker drawing reads.
struct MarkerView {
  float FabricPictWidthPx = 0, FabricPictHeightPx = 0;
  float FabricViewAspect = 0;     // width / height of FabricPict
  MarkerWindow FrameBase;         // the frame at offset 0
  float FrameOffset = 0;          // where the frame starts along the marker
  MarkerWindow MarkerFrameRect;   // the part of the marker the fabric view shows
  MarkerWindow MarkerViewWindow;  // the current drawing target; drawing clips to it
  float FabricUnitsPerPixel = 0;
  float MarkerUnitsPerPixel = 0;  // of the current target
  MarkerWindow OverviewWindow;    // oView in marker units
  float RotMirLeft = 0, RotMirRight = 0, RotMirBottom = 0, RotMirTop = 0;  // RtMr on the fabric view
  float FabricScrollValue = 0;
  float MarkerZoomFactor = 1;
  int16_t MarkerOutputMode = 0;   // 0 frame, 1 whole marker, 2 picture save, 4 print form, 5 print command
  int16_t ViewSlantOption = 0;    // "View Slant" of the lattice window
  int16_t OverviewEcho = 1;       // drawing on the fabric view is repeated on the overview
  int16_t OverviewPass = 0;       // 1 while the repetition runs
  int16_t PlotPassState = 0;      // 2 while the plot stream is written, -1 for XOR feedback
};

}  // namespace marker::view
