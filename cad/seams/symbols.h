// cad/seams: the "Sym" block of RunSeamNotchSymbolCommand, the symbols a
// piece carries inside its outline.
//
// The bundle: "SymDblLin" sets SymbolLineSpacing and "SymDblQnt" the
// SymbolLineCount of a multi-line symbol (never journaled); every drawing
// command normalises them (count 2 at least with a spacing, 1 without) and
// journals them before itself:
//   -46, SymbolLineSpacing     -47, SymbolLineCount
// A bundle of n lines at spacing s lies centred on its base line: three at
// -s, 0, +s; two at -s/2, +s/2.
//
// The verbs built here:
//   "Curve"             the curve of the curve window as a symbol (or a
//                       bundle around it); -21, -102 and the curve's own
//                       lines precede -46, -47
//   "ParallelCrv"(-1), "ParallelIntCrv1"(-1), "ParallelCrvToSti"
//                       the line parallel to the outline between two
//                       control points at a distance (the last ending on
//                       the seam line)
//   "IncParallelCrv"(-1) the same with a distance that changes from one end
//                       to the other
//   "ParallelIntCrv"    the stretch of the parallel line between two picks;
//                       its point count is journaled (-76) and a replay
//                       fits every size's stretch to it
//   "PallLnDist", "SeamPallLnDist"
//                       a line across the piece (or its seam line) parallel
//                       to a direction at a distance from a point
//   "Hatch1", "SeamHatch1" (and without the 1)
//                       hatching of the piece or its seam area, once or
//                       crossed; each pass journals its line count (-76,
//                       -75) and keeps that many vertex numbers and 30 more
//                       in every size, so later symbols keep their numbers
//   "Hole"              a circle of 16 chords
//   "Shrink", "Shrink01", "Shrink1", "Shrink11", "Elastic", "ParallelCling"
//                       a wave (a zigzag) along a parallel stretch or
//                       between two points; the division count is journaled
//                       (-76) and every size draws as many
//   "Symbol4", "Symbol5", "PressLining", "Symbol7" to "Symbol90"
//                       a corner arrow, double and triple lines, boxes
//                       standing on the outline, hatched
// The parallel builds run with the loop elimination level 3 (journaled as
// -62 by the first line of a bundle) and give the user's level back after.
//
// A command that cannot draw (an answer other than "Y", no parallel line,
// a base line of fewer than two points or with an end segment too short
// to have a side) adds nothing and journals nothing; a bundle that fails at
// a later line takes back the lines it added. A "Sym" verb of no command at
// all ("MergeSymbol" among them) is done and changes nothing.
//
// The replay reads -26 (the arc chords of a pattern turned into a symbol),
// -46, -47, and -76 and -75 into the recorded counts of
// steps 1 and 2 of the StepInputBuffer (and into MacroParameters 1 and 2,
// where the molds read them).
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::seams {

inline constexpr int16_t kSymbolSpacingRecord = -46;
inline constexpr int16_t kSymbolCountRecord = -47;
inline constexpr int16_t kFirstCountRecord = -76;
inline constexpr int16_t kSecondCountRecord = -75;
// A wave or zigzag mark of more divisions than one mark holds.
inline constexpr int16_t kMsgTooManyDivisions = 235;
// A text of more strokes than one symbol capture holds, left a text.
inline constexpr int16_t kMsgTextTooLongForSymbol = 263;

// Registers the replay readers of -26, -46, -47, -75 and -76 (after grading's).
void RegisterSymbolRecords(Program& p);

// Runs the "Sym" verb of the finished command.
void RunSymbolBlock(Program& p);

// The AuxPointBuffer's polyline moved sideways by d (positive: to the left
// of its direction) into the first points of the OutlineBuffer. False, and
// nothing written, for fewer than two points or an end segment too short
// to have a side.
bool OffsetPolyline(Program& p, float d);

}  // namespace tamsu::seams
