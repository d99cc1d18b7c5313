// cad/pieces: the parallel (offset) curve builder, the one offset routine of
// the pattern program. It offsets the CurrentObject's outline, its seam
// chain, or a stretch of the outline into the AuxPointBuffer, with a width
// per control point (SegmentWidth), linear tapers between key widths
// (TaperWidth, TaperKey), hem corners and width steps (CornerKind), and
// removes the loops and reversed corners a wide offset makes, as far as the
// settings' PendingEliminateMode (the loop elimination level) asks.
//
// The caller loads the TempPointList with the chain's control points
// (LoadCurveToTempPoints for the outline, CollectPieceControlPoints for the
// seam), fills the four arrays of PiecesState for positions 1..count, and
// reads the AuxPointBuffer: per point X, Y, PointMark (the source vertex's
// number, or a new number for an inserted point), SectionMark (the pen flag:
// 1 for a vertex of even value and for inserted points, 0 for an odd value)
// and FixedMark (-1 where level 4 marked a reversed corner).
//
//   mode  chain                   first, last                positive width
//    1    whole outline, closed   first: out, points removed   outside
//    2    whole outline, closed   not used                     inside
//    6    whole seam, closed      not used                     outside
//    0    outline stretch         TempPointList positions      inside; ends on the
//                                                              neighbouring edges, trimmed
//   -1    outline stretch         element ids                  inside; ends on the edges
//   -2    outline stretch         TempPointList positions      inside; ends square
//   -3    outline stretch         element ids                  inside; ends square
//
// A stretch whose first end is a seam vertex runs on the seam chain, one
// whose first end is a symbol vertex on that symbol's own (open) run.
// A closed curve ends with a copy of its first point.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

// The most points a parallel curve holds; a build that needs more fails whole.
inline constexpr int16_t kParallelCurveCapacity = 5120;
// The journal record of the loop elimination level.
inline constexpr int16_t kEliminateLevelRecord = -62;

// Builds the parallel curve of the CurrentObject in `mode` into the
// AuxPointBuffer. Returns true when the buffer holds the curve. No current
// piece, no seam chain in mode 6, a broken chain or a stretch whose ends are
// not on it: false, and the buffer is left as it was. A curve that would
// pass kParallelCurveCapacity: false, the buffer emptied and message 150
// (words::kMsgParallelCurveFull)
// shown once; the caller refuses its command. In mode 1 with a level above
// 0, `first` comes back as the count of points the loop removal took out.
bool BuildParallelCurve(Program& p, int16_t& mode, int16_t& first, int16_t& last);

// The cut line of a piece's seam: BuildParallelCurve in mode 1 or 6, then,
// whatever the loop elimination level, a line that would cross or touch
// itself (the offset of a dart's legs or of a notch narrower than twice the
// width) has its loops cut out, so that it is one simple ring. A point that
// stays keeps its number and pen flag; a point where two sides now meet
// takes the number of the last numbered point it stands for.
bool BuildCutLine(Program& p, int16_t& mode, int16_t& first, int16_t& last);

// Registers the replay's reader of record -62, which sets the loop
// elimination level for the next command again.
void RegisterParallelCurveRecords(Program& p);

}  // namespace tamsu::pieces
