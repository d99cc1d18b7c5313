// cad/grading: the value-entry window EnterFrm ("Enter") for the typed-value
// steps of a command, opened by the step operations -206 to -201 through the
// command engine's showValueEntry slot. The window's own controls and
// handlers belong to the shell; this lays it out for one or two values and
// fills its grid Grid1 with the size table's code names (the grade-point
// codes, five characters or more beginning with x, X, y or Y, left out),
// ten names a row. Its first box takes the keys. While the window is not
// there it refuses visibly.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::grading {

void ShowValueEntryForm(Program& p, int16_t boxes);
// Centres the window, as large as it stands, on the point picked last, within
// the drawing area; its Resize calls it once the window's frame is known.
void PlaceValueEntryForm(Program& p);

}  // namespace tamsu::grading
