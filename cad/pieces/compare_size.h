// cad/pieces: the compare-size view. The store holds one size's geometry at
// a time; these switch it between the BaseSize and the CompareSize picked in
// the Modify palette, so that the per-size point moves work on that size
// while the base size stays the reference. Nothing switches during a journal
// replay, or while CompareSize is 0 or the BaseSize. The state is
// PiecesState's CompareSizeShown and CompareView.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

// which 1 shows the CompareSize, 0 the BaseSize; unless SinglePieceRedraw is
// set the drawing area is cleared and redrawn in the size now held.
void SwitchCompareSize(Program& p, int16_t& which);

// which 1 shows the CompareSize with the current piece (found there by its
// object number), 0 goes back to the BaseSize and its piece, -1 goes to the
// BaseSize for a moment: the next call returns to the CompareSize. On return
// `which` is 0 when the piece does not exist in the compare size; the view
// then stays at the base size. The piece is drawn selected with its markers.
void MoveCompareSizePoint(Program& p, int16_t& which);

// Registers with the command engine the entry operations -55 and -54 (the
// per-size moves' first step shows the compare size) and what clearing
// their command undoes (back to the base size).
void RegisterCompareSizeOps(Program& p);

}  // namespace tamsu::pieces
