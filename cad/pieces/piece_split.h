// cad/pieces: the split of a piece along a cut line, the worker of the cut
// and facing executions, and the carrying of the source piece's marks into
// the part just built.
//
// The cut line runs from crossing 1 to crossing 2 (CrossingList entries 1
// and 2), both on the source piece's outline after the vertices named by
// CrossingVertex, which the caller orders along the outline; the
// AuxPointBuffer holds its inner points (PointMark: a numbered point,
// SectionMark: pen code 2 instead of 1), none for a straight cut.
// DirectionFlag -1: the buffer's order is the order the present call inserts
// (crossing 1 to 2 in mode 1, 2 to 1 in mode 2); every insertion inverts it.
//
//   mode 1  the wrap-around part: the outline's first vertex to crossing 1,
//           the cut line, crossing 2 to the outline's end
//   mode 2  the in-between part: crossing 1, the outline to crossing 2, the
//           cut line back; set 20 mm apart from the cut when SetApart is on
//
// The cut options are the palettes' (pieces_state.h): SetApart is
// SetApartOption, KeepSeam KeepSeamOn with KeepSeamWidth, KeepNotch
// KeepNotchUnits and KeepNotchKind KeepNotchTens.
//
// The source piece is not changed. The new piece is the CurrentObject on
// return, its vertices undrawn; the caller updates its extent, lays its grain
// line and draws it. Copied vertices keep their numbers, crossings and
// numbered cut-line points get new ones.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

// The most inner points a cut line may have: the split keeps a copy of it
// while the seam build reuses the AuxPointBuffer.
inline constexpr int16_t kCutLineCapacity = 512;
// The most marks one split carries, and the most points of the boundary
// they are tested against.
inline constexpr int kCarriedMarkCapacity = 5120;
inline constexpr int kSplitClipCapacity = 10240;

// The outcome of a split: Built, or why nothing could be made. The caller
// shows the message and, for a carried-mark refusal, deletes what it built.
enum class SplitResult : uint8_t {
  Built,
  CutLineTooLong,  // more than kCutLineCapacity inner points: no piece begun
  MarksTooMany,    // the marks or the boundary would pass their lists: the new piece stands, unfinished
  NoPiece,         // the store could not begin the new piece
};

// Builds the part of `mode` (1 or 2) of `source` as a new piece (see above).
// On return CrossingList entries 1 and 2, CrossingVertex and the
// AuxPointBuffer hold their entry values, DirectionFlag the value the
// outline build left.
SplitResult SplitPieceAlongCurve(Program& p, int16_t mode, int16_t source);

// Carries the notches, symbols, mold lines and piece texts of `source` that
// lie on the CurrentObject (its seam line, else its outline) into it, moved
// by (dx, dy), the shift the CurrentObject was built with; a figure crossing
// the boundary is cut there. Each carried piece text gets a new TextStore
// record. `mode` is the split's. False when the marks or the boundary pass
// their lists: nothing carried. The boundary is held in SplitClipPolygon,
// the redraw state's PolylineBufferB, emptied when the step ends.
bool CarryPieceMarks(Program& p, int16_t mode, int16_t source, float dx, float dy);

}  // namespace tamsu::pieces
