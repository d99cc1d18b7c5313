// cad/shell: the arrow keys of the command line while a grid is being
// filled. With the size data command and a clicked size-grid cell they walk
// the size window's grid; with the grade-data command the grade-data grid.
// A key they take becomes the Shift key, so the line's caret stays put.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::shell {

// Kbd's key-down after the shortcut keys; `keyCode` may become 16.
void WalkGridByArrowKey(Program& p, int16_t& keyCode);

}  // namespace tamsu::shell
