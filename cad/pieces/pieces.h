// cad/pieces: the piece construction commands. Not built yet, but for the
// crossing search of the rule "Ino > 1": the procedures its neighbours call
// answer with message 135 until they are. At start-up it
// registers with the lower subsystems what they reach by a code or a name:
// the crossing computations of the check rule "Ino > 1", the selection of
// the piece under the cursor and the trace checks' preview.
#pragma once

#include <cstdint>

#include "cad/pieces/cut_crossings.h"

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

// Registers the crossing search and the crossing computations of the rule
// "Ino > 1" with the keyboard entry's check rules and the pick validation.
void RegisterCheckRuleTests(Program& p);

// Registers SelectPieceUnderCursor with the pick validation, MapTraceCurve
// with the command engine's trace checks, the compare-size view's entry
// operations and SetPointAngleAndCross with the store's grain line.
void RegisterEngineCalls(Program& p);

// For a command that wants a selected piece (PreselectKind 6), with "Auto
// Sel. Pcs" on: the piece of the current layer under the cursor becomes the
// current piece, its control points loaded and drawn. On a journaled layer
// the release of the old one ("UsPcs=0"), then the selection's record
// "Pcs_SelPcs" and its step line are journaled. The piece already selected
// only raises PreselectKind; no piece there and none selected cancels the
// pre-selection (message 14). A per-size command ("UsCo") shows the piece in
// the compare size, or ends with message 110 when it has none there.
// (piece_select.cpp)
void SelectPieceUnderCursor(Program& p);

// Draws the current trace curve carried so that its first point lies on
// (x1, y1) and its last on (x2, y2), as the preview of a trace check.
void MapTraceCurve(Program& p, float x1, float y1, float x2, float y2);

}  // namespace tamsu::pieces
