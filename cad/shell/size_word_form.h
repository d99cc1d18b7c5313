// cad/shell: the word picker SzWdFrm ("Size Name", pop-up 13), a small
// topmost window beside the command line offering words to type: the code
// names of the size table (mode 1), the user's words (2), the grade-rule
// names (3), or the list as last filled (0). ShowInputHelper fills its grid
// Grid1, ten words a row (twenty narrow ones for the user's words without
// English words), the word of row r and column c being number r x 10 + c + 1.
// Hovering a code name shows its value in the current size in the caption;
// a click types the word into the command line.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::shell {

inline constexpr int16_t kSizeWordPopup = 13;

void RegisterSizeWordForm(Program& p);
// Mouse move and mouse down over the grid, twips from its top-left corner.
void SizeWordMouseMove(Program& p, float x, float y);
void SizeWordMouseDown(Program& p, float x, float y);

}  // namespace tamsu::shell
