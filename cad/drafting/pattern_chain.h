// cad/drafting: pattern to piece. A pattern is a loose collection of stretch
// runs and arcs drawn in any order and direction; a piece needs one closed
// outline. BuildPatternChain chains the runs and arcs end to end, always
// going on with the nearest free end (a straight joint bridges a gap),
// turning them round where needed and cutting arcs into chords; the
// conversion closes the chain and builds the piece from it with the
// pattern's notches and piece texts, then deletes the pattern.
//
// Results of BuildPatternChain:
//   AuxPointBuffer  the outline: X, Y, PointMark = point code (1 a point of
//                   the pattern, 0 a point generated between them),
//                   SectionMark = run-end flag (1 a corner the piece keeps)
//   OutlineBuffer   the notch vertices (64): X, Y, Pen = rounded value
//   TextPointBuffer the piece-text vertices (65) with a value above 0
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::drafting {

// Fills the three buffers from pattern h. False, with a message and the
// buffers emptied, when the chain would pass a buffer's points, when no
// free end lies within 10,000 drawing units of the chain's end, or when the
// pattern holds no run or arc at all.
bool BuildPatternChain(Program& p, int16_t h);

// Turns pattern h into a piece, which becomes the CurrentObject, and deletes
// the pattern; a pattern with fewer than two elements is deleted without a
// piece. False when the chain is refused: the pattern stays as it was.
bool ConvertPatternToPiece(Program& p, int16_t h);

}  // namespace tamsu::drafting
