// cad/pieces: the control-point drags of the piece commands. When the step
// that places a moved or inserted control point becomes current, the stretch
// of outline the edit reshapes is copied into the ChainBuffer (from the
// TempPointList of the piece being edited, or from a digitized piece's
// vertices), and the chain position of the entry that follows the cursor is
// written into the StepElement of the step the drag figure reads. The
// figures themselves are the engine's (cad/command/preview/curve_figures.cpp).
// Nothing of the drawing changes; a second run rebuilds the chain from
// scratch, so a run after a redraw gives the same chain.
//
// A chain takes at most kChainPreviewLimit entries: a point past it is left
// out and the walk goes on, so the end markers sit on the first and the last
// entry that fit. A dragged entry that did not fit is position 0 (nothing
// follows the cursor). A walk over curve points stops at the list's ends,
// and a pick that is no entry of the list loads nothing.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

inline constexpr int16_t kChainPreviewLimit = 2558;

// 141 and 143: the control point of step 1 (141) or step 3 (143) with the
// curve runs on both sides up to the next control points; its position into
// the StepElement of step 2 (141) or 4 (143). 143 also puts into line 1 of
// RubberBandLine the line through the point parallel to steps 1 to 2.
void LoadMovePointChain(Program& p, int16_t code);
// 142: the range of points moved together (steps 1, 2 and the moving point
// 3; "Mod_DirectMoves" steps 3, 4, 5 and line 1 from steps 1, 2), its
// positions kept in OldX/OldY; the moving point's position into step 12.
void LoadMovePointsChain(Program& p);
// 144: the stretch between the neighbours of steps 1 and 2 with an entry for
// the new point between them; that entry's position into step 4.
void LoadInsertPointChain(Program& p);
// 151: the digitized curve run around the vertex of step 1; the position
// nearest to it into step 2 (the digitizer's services).
void LoadDigiMovePointChain(Program& p);

// Registers with the command engine the control-point chain loads (141 to
// 144, 151) and the notch walk (181: its operation and its figure).
void RegisterChainPreviews(Program& p);

}  // namespace tamsu::pieces
