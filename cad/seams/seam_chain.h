// cad/seams: what the notch and seam-corner commands share about the
// current piece's closed chains and the seam's control points. Private to
// cad/seams.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::seams {

// The next (or previous) vertex of e's closed chain, the outline or the
// seam line of the current piece: past the closing vertex, which lies on
// the first, the walk goes on from the first (before the first, from the
// closing one).
int16_t StepOnChain(const Program& p, int16_t e, bool forward);

// The seam's control points collected again into the TempPointList; false
// when the piece has none. A replay reaches the command with the list its
// piece selection loaded, the outline's: the control-point steps are found
// again among the seam points by the numbers the journal kept.
bool SeamControlPoints(Program& p);

// The record (-71, 1) on a journaled layer: a replay picks the seam's
// control points for the command that follows, until ClearCommand's
// (-71, 0).
void JournalSeamPicks(Program& p);

// Before a seam command changes the current piece: the piece and its
// markers off the screen.
void EraseCurrentPiece(Program& p);
// After it: the control points rebuilt from the changed piece, its bounds,
// the piece drawn selected (and traced when the grade trace asks).
void RefreshCurrentPiece(Program& p);

}  // namespace tamsu::seams
