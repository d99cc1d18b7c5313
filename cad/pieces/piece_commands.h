// cad/pieces: RunPcsCommand, the executor of the piece prefixes "Pcs",
// "EsPcs", "Tra", "Cut" and "Fac", and the verbs that build a piece from
// control points picked one by one (the TempPointList is the piece under
// construction, slot 1 first, its order the outline's direction) or at
// once as a rectangle or an ellipse.
//
// The "Pcs"/"EsPcs" block is one table of verbs (piece_commands.cpp), each
// accepted name a row, compared whole, the first match run; a verb returns
// whether it took effect, and only then is CommandDone set and the command
// journaled. A name in no row is refused with a message (146) and journals
// nothing. Other verbs of the family add their rows to that table.
//
// The verbs on finished pieces (piece_marks.h): "SelPcs", "ChnNotchToPcs"
// and "ChnSymbolToPcs" (the run becomes a new piece and leaves its piece; a
// run that cannot is refused with message 163 and nothing changes),
// "ScrAllPcs", "DelSeam", "DelNotch", "DelSymbol", "DelSymbol1". The
// conversions into digitized pieces: "PcsAltPdg" and "AllAltPdg" load the
// piece's outline, delete the piece, journal the outline as -14 (the piece's
// number) and -15 (X, Y, point kind, moved flag per point) and hand it to
// the digitizer; forms 1 and 2 ("PcsAltPdg1", "AllAltPdg2", ...) hand the
// piece itself over, and the digitizer journals each conversion as a block.
// A piece of under three outline points is not converted (message 303).
//
// Journal records of the construction (16-bit fields):
//   -10, ClickShiftState   a control point marked by Shift or Ctrl (1..4),
//                          to the side journal Layer0.Mac
//   -10, 0                 finish, to the layer journal
//   -22, 0, CurveSectionCount   finish, rectangle and ellipse, to the layer journal
// While a piece is under construction its commands go to the side journal;
// finish copies it into the layer journal under finish's own sequence
// number. The replay restores both records and the control-point step
// lines (7, position, number) of the editing verbs (RegisterPieceCommands).
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

inline constexpr int16_t kMsgSamePoint = 41;           // a control point where one already stands
inline constexpr int16_t kMsgUnknownPieceVerb = 146;  // a piece command this program does not know
inline constexpr int16_t kMsgControlPointsFull = 148;  // no control point can be inserted
inline constexpr int16_t kMaxControlPoints = 2558;     // points a piece under construction may hold
inline constexpr int16_t kMsgMarkNotAPiece = 163;      // a notch or symbol run that cannot become a piece

// Registers RunPcsCommand with the command engine and the replay's
// restoring of the records -10 and -22 and of the step lines 7 (a control
// point), 106 (a piece selected at a step) and 9, 10 (a notch or symbol
// vertex of it), after grading's own records.
void RegisterPieceCommands(Program& p);

// Runs the finished command of a piece prefix (see above).
void RunPcsCommand(Program& p);

// The block of the trace prefix (trace_commands.cpp): "SetLength", "MirrTra"
// and "DelTra"; the tracing and laying verbs refuse with message 135.
void RunTraceBlock(Program& p);
// The blocks of the cut and facing prefixes (piece_cut.h).
void RunCutBlock(Program& p);
void RunFacingBlock(Program& p);

}  // namespace tamsu::pieces
