// marker/command: the view commands of the fabric view. Modes 0 to 10 start
// one; -1 finishes the pending one (MarkerViewState) with the click at
// MarkerPickPoint or the value typed in Kbd.
//   0  the frame view at zoom 1
//   1  a typed zoom factor, then a click for the centre
//   2  the window between two clicks
//   3  zoom in by 2 at a click        4  zoom out by 2 at a click
//   5  the rotate/mirror palette to a click, by the offset of the click
//      that took it (ViewOffsetX, ViewOffsetY, pixels)
//   6  centre on a click              7  the frame start at a typed length
//   9  zoom in by 2                   10 zoom out by 2
// The zoom stays within 1 to 64. A view command changes only what the
// fabric view shows, never the marker. Its prompts come from the main
// window's words (group 3) and stand in OpMess like a step's.
#pragma once

#include <cstdint>

namespace marker {
struct Program;
}

namespace marker::command {

inline constexpr float kMaxViewZoom = 64;

void MarkerViewCommand(Program& p, int16_t mode);

}  // namespace marker::command
