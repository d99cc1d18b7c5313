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

inline constexpr int16_t kMsgCurveMissesCutLine = 204;  // the closing curve misses a cut line
inline constexpr int16_t kMsgDartOutOfOrder = 205;      // a dart's points not in order along the outline

// "Dat_ModifyCloseDarts" (mode 1: darts along the outline stretch between
// the control points of steps 2 and 3) and "Noc_CloseDarts" (mode 0: darts
// with the line between the points picked in steps 2 and 3). Steps 4, 5, 6
// are the dart's first leg end, tip and second leg end (control points).
// The dart becomes the next cut line: point 2 where the first leg would end
// were it as long as the second along the outline, point 1 back along that
// leg by the second leg's last segment, points 3 and 4 the second leg's
// last segment. The outline stretch (mode 1) or the line (mode 0) is shown
// with every dart closed (PolylineBufferA, magenta), the cut lines green.
// Once the command's asked number of darts is given (CutLineTarget[1]) and
// no journal is replayed, a curve is proposed in the ChainBuffer: in mode 0
// the straight line, in mode 1 with Auto Curve the curve through the
// closed stretch's control points, a third of a span off each dart leg.
// A dart whose tip is not between its leg ends, or (mode 1) whose first leg
// end is outside the stretch, empties the list (CutLineCount 0, message
// 205); so does a seventh (message 191).
void BuildCutLinePolyline(Program& p, int16_t mode);

// The curve in the AuxPointBuffer (drawn over the closed piece) cut at every
// cut line and each part opened back onto the open piece, into the
// OutlineBuffer as strokes: a point's pen is 0 at a stroke's start, 111 at
// the crossing that ends a stroke, else 1 + 10 x its section mark + 100 x
// (1 for a control point of the curve). False (message 204, the
// OutlineBuffer emptied) when the curve misses a cut line: the caller keeps
// the piece as it is.
bool IntersectCutLinesWithOutline(Program& p);

// Registers StoreCutLine and BuildCutLinePolyline as the curve interlude's
// set-ups.
void RegisterCutLineSetUps(Program& p);

}  // namespace tamsu::pieces
