// cad/pieces: the piece construction commands' registrations. At start-up it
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
// (trace_store.h) with the command engine's trace checks, the compare-size view's entry
// operations, SetPointAngleAndCross with the store's grain line, and the
// previews' step operations and figures (preview_*.h, notch_walk.h).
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

}  // namespace tamsu::pieces
