// marker/view: two services of Marker's window: the capacity of the code
// chosen in the garment window and the rotate/mirror palette. (Taking every
// piece off the fabric is the shell's ReleaseAllPieces, hand_placing.h.)
#pragma once

#include <cstdint>

namespace marker {
struct Program;
}

namespace marker::view {

// The points and pieces in use over every code, and how many more garments
// of the chosen code fit into the stores (688000 points, 4000 pieces). A
// code with 0 points or 0 pieces per garment sets no limit from that store;
// with both 0 it takes none. At most 32767.
int16_t MarkerCodeCapacity(Program& p);

// Fills CodeCmb and AssortCmb of the garment window ("0", then 1 to the
// capacity) and shows the chosen code's quantity when it fits. Nothing while
// the codes are empty.
void FillMarkerCodeList(Program& p);

// 0 paints RtMr and then sets its images by FixDirection; 3 only sets the
// images; other values do nothing.
void DrawRotMirPalette(Program& p, int16_t what);

}  // namespace marker::view
