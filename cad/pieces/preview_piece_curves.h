// cad/pieces: the previews of the piece commands that build a new curve on
// the current piece (cut lines, facings, symbol curves, a changed part of an
// outline) or mirror a part of it. Each is the entry operation of the
// command's confirming step: from what the earlier steps picked and typed it
// computes the curve the command is about to make and shows it, red in the
// AuxPointBuffer (yellow for a changed outline part) or as a red line.
//
//   -24  a notch or symbol run (step 1 its vertex), ends snapped to the outline
//   -23  a tapering parallel curve between two control points (values 3, 4)
//   -22  a parallel curve at the distance of step 3; a typed 0 becomes 0.0001
//        in the step input itself, so the command executes with it
//   -21  crossings 1 and 2 of the cut or facing line
//   -20  the curve-creation chain fitted between two control points
//    77  the mirror line through points 1 and 2 across the piece
//    79  the mirror line between two control points
//
// The buffers stay for the executor; ClearCommand erases what was drawn. An
// operation runs again after a scroll and gives the same picture. Nothing is
// reported: a preview that cannot be made (a snap or a crossing missing, a
// position off the TempPointList) draws nothing.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

// The distance that stands for a typed 0: an offset of exactly 0 builds no curve.
inline constexpr float kLeastOffset = 0.0001f;

// Registers -24 .. -20, 77 and 79 in the command engine's step operations.
void RegisterPieceCurvePreviews(Program& p);

}  // namespace tamsu::pieces
