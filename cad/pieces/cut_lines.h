// cad/pieces: the cut-line list of the edge and dart closing commands. Each
// cut line is four points: 1 and 2 on the first side (a dart leg or an
// edge), 3 and 4 on the second; closing it is the turn and move (no
// scaling) that carries point 3 onto 1 and the direction 3 -> 4 onto 1 -> 2.
// The list holds at most six (the commands ask for 1 to 6), in the pieces'
// CutLines; the count is the curve interlude's CutLineCount, emptied when a
// command starts its first pass.
//
// The cut-line polyline (the redraw's PolylineBufferB, drawn green) holds
// points 1 and 2 of each cut line as they lie with every earlier cut line
// closed, so the user draws the curve over the closed piece.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

inline constexpr int16_t kMaxCutLines = 6;
inline constexpr int16_t kMsgTooManyCutLines = 191;  // a seventh cut line

// "Noc_CloseEdge": the picks of steps 2..5 as the next cut line, the
// polyline rebuilt and closed cumulatively and drawn. A seventh cut line is
// refused with message 191 and the list emptied (CutLineCount 0, which ends
// the command).
void StoreCutLine(Program& p);

// The finished curve (the AuxPointBuffer) cut at every stored cut line and
// laid back onto the open piece, into the OutlineBuffer. Not built yet: it
// refuses with message 135.
void IntersectCutLinesWithOutline(Program& p);

// Registers StoreCutLine as the curve interlude's set-up.
void RegisterCutLineSetUps(Program& p);

}  // namespace tamsu::pieces
