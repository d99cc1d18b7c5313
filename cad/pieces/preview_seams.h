// cad/pieces: the seam-line previews of the seam and symbol commands. Their
// entry operations give every control point of the current piece its seam
// width, build the parallel curve (parallel_curve.h) into the AuxPointBuffer
// and show it in red, so the user sees the seam line while the command's
// further steps are entered:
//
//   code  command, step                          width              curve
//   -56   "Sem_SeamExpand" 1                     DefaultSeamWidth   the seam chain, outside
//   -52   "Sem_SwapPatSeam1" 1, "Sem_InwardSymbol" 1   DefaultSeamWidth   the outline, inside
//   -51   "Sem_FinishSeam" 1                     DefaultSeamWidth   the outline, outside; a trial
//                                                                    at the strictest loop removal
//                                                                    warns when points were dropped
//   -36   "Sym_ParallelIntCrv1-1" 4              the value of step 3   the run between the
//                                                                    control points of steps 1, 2
//
// The seam widths are set up once per piece: while SeamWidthsReady is 1 the
// codes -56, -52 and -51 keep the widths as they stand (a seam command may
// have changed them point by point, or the replay restored them) and leave
// the side journal alone; loading a piece's control points clears it.
//
// A curve that cannot be built ends the command (ClearCommand), except the
// seam chain of a piece that has none, which shows what the buffer holds.
// What clearing the command undoes is the engine's (it redraws the buffers).
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

// The warning of -51 when the seam line had to drop points: a box with OK
// whose whole text the operation prepares from the piece words 685 to 687.
inline constexpr int16_t kMsgSeamPointsDropped = 217;

// Every control point of the current piece gets width w, no taper and a
// plain corner.
void SetSeamWidths(Program& p, float w);
// The seam widths of the piece, once (while SeamWidthsReady is 0): every
// point at DefaultSeamWidth, the side journal begun anew for the seam
// command's own records, SeamWidthsReady set. The seam edit opens here.
void SetUpSeamWidths(Program& p);

// Registers the seam-line previews above and the mirror, grain-line and
// closing-curve previews (preview_mirrors.h) with the command engine.
void RegisterSeamPreviews(Program& p);

}  // namespace tamsu::pieces
