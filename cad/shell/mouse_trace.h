// cad/shell: the mouse trace and trace placing in the drawing area.
//
// Mouse trace (BusyMode 3 with MouseTraceActive, started by the trace
// palette): each left click adds PickPoint x TraceLengthRatio, in drawing
// units, as a new traced point (pieces/trace_record.h; Shift marks a
// corner); Alt discards the points traced so far; Ctrl ends the trace and,
// with three curve points or more, starts "Tra_TraCrv" to store it.
//
// Trace placing (step 1 of a trace command with entry operation 173): the
// arrow keys turn (Left +, Right -) by TracePlaceAngle and scale (Up, Down)
// by TracePlaceZoom the centred shape PrepareTraceCurve kept in the
// PreviewChain, into the AuxPointBuffer, by TracePlaceIncrement, which Home,
// Shift and Page Up move up the ladder 0.01, 0.05, 0.1, 0.5, 1, 5 (round
// from 5 to 0.01) and Page Down down it (the pieces' placement state).
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::shell {

inline constexpr int16_t kTracePlacingOperation = 173;

// A left click of the mouse trace; shift sums Shift 1, Ctrl 2, Alt 4.
void TakeMouseTracePoint(Program& p, int16_t shift);
// A key the shortcut keys left alone, while a trace curve is placed.
void TracePlacingKey(Program& p, int16_t keyCode);
// The placing values in InfoMess while its pick-details view is on.
void ShowTracePlacing(Program& p);
// True while step 1 places a stored trace curve (entry operation 173).
bool TracePlacing(const Program& p);

}  // namespace tamsu::shell
