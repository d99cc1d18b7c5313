// cad/pieces: the previews of what a piece command will make before its
// last inputs are given, drawn at once when their step becomes current:
//
//   code  command, step                     figure
//   -79   "Tan_ModifyMirrPcs" 4             the outline section between the control points of
//                                           steps 1 and 2 that holds the one of step 3 (blue),
//                                           the axis through them (red) and the section
//                                           mirrored about it, as a curve (cyan)
//   -49   "Tan_SnapGrain" 3                 the grain line moved so that its first end (value 0
//                                           at step 1), middle (1) or second end (2) lies on
//                                           the point of step 2 (red)
//   -42   "Tan_MoveGrain" 3                 the grain line moved by step 1 -> step 2 (red)
//   -41   "Tan_Grain2Pos" 3                 the new grain line from step 2 to step 1 (red)
//   -35   "Noc_CloseDarts", -34 "Noc_CloseEdge": the one string step after the curve window:
//                                           the curve regenerated, cut at the cut lines and
//                                           shown on the piece (green on cyan)
//   -33   "Dat_ModifyCloseDarts", likewise, with the curve first fitted to the ends of the
//                                           stretch, A and B (turned round for the fitting when
//                                           the user drew it from the far end, and back)
//
// Buffers: -79 fills the ChainBuffer (the mirrored control points), the
// PolylineBufferA (the section), the PolylineBufferB (the axis, and from its
// third point the curve for ClearCommand to take back) and the
// AuxPointBuffer; the grain previews the ChainBuffer from the grain line's
// ends that step 2 left in the OutlineBuffer. Each fill stops at its
// buffer's 10,240 points. What clearing the command undoes is the engine's.
#pragma once

#include <cstdint>
#include <vector>

namespace tamsu {
struct Program;
}
namespace tamsu::store {
struct ElementStore;
}

namespace tamsu::pieces {

// The half of piece h's outline cut off by the control vertices ea and eb
// (ea before eb along the outline) that holds the vertex ec, in walking
// order from the half's start vertex: from ea up to eb when ec lies between
// them (inside), else from eb up to the vertex before the closing one and
// on from the first vertex up to ea. The -79 preview shows the mirror
// images of its numbered vertices, the start being point 1, and
// "ModifyMirrPcs" finds the picked point by the same count. False when eb
// does not follow ea on the outline.
struct MirrorHalf {
  bool inside = false;
  std::vector<int16_t> vertices;  // the start vertex first
};
bool WalkMirrorHalf(const store::ElementStore& s, int16_t h, int16_t ea, int16_t eb, int16_t ec, MirrorHalf& half);

// Registers the previews above with the command engine (from
// RegisterSeamPreviews).
void RegisterMirrorPreviews(Program& p);

}  // namespace tamsu::pieces
