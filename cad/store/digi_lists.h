// cad/store: the lists of a stored digitized piece. CollectDigiPieceOutline
// turns a digitized piece (an object of kind 7) back into the lists the
// digitizer works on: its outline and mark points and its grade points
// (DigiMarkList, DigiGradePointList), its numbered seam vertices (AuxPointBuffer) and symbol
// vertices (ChainBuffer). It reads only the store, and the redraw, the
// digitizer's picks and its edits all need it, so it lives beside the store.
// Not built yet: it answers with message 135 until it is.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::store {

// Fills the lists from digitized piece `header`; 0 only empties them.
void CollectDigiPieceOutline(Program& p, int16_t header);

}  // namespace tamsu::store
