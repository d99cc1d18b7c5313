// cad/store: the undo and formula lists read from the current layer's journal.
// The undo window ("List All Command") lists the recorded commands so that the
// user can undo part of them; the formula window ("List All Formula") lists
// every typed value with the formula that gave it, lets the user edit the
// formulas, and SaveFormulaList writes the edited ones back into the journal
// before the size is regenerated.
//
// Callers: the layer switch refreshes the open windows; the undo window's
// handlers and the main window's undo buttons; the formula window's focus and
// "Update" handlers and the journal replay.
//
// Journal lines read here (the first field is the record code):
//   code  fields after it                          listed as
//   0     name, step count, repeat step, sequence  (undo list) sequence ":" display name
//   2     value, formula text                      sequence ":" text
//   12    value, formula text (no inch eighths)    sequence ":" text
//   3     value                                    sequence ":" value
//   4     six values, text                         sequence ":" text
//   101   two values, text                         sequence ":" text
//   -34   text (precedes its command record)       (sequence + 1) ":" text
// A command record whose name holds "AltPdg2" or "Dgt_Begin" is followed by a
// block of lines up to the first line with "CE" at its first or second
// character; the block is listed nowhere and copied unchanged. An entry the
// user has changed carries "@" in front.
//
// The journal is opened for each routine and closed again, so it is ready
// for appending whatever happens. The rewrite goes to a new file renamed over
// the journal: an error on the way leaves the journal as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "cad/store/store_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::store {

// Refills the undo window's command list (the command engine's
// UndoCommandList) with one entry per recorded command of sequence number
// above 0. A read error ends the listing with what was read so far.
void LoadUndoList(Program& p);

// Refills FormulaEntries with one entry per typed value of the journal;
// FormulaIndex -1, FormulaChanged 0. A journal that cannot be read
// raises; a damaged line shows message 1000 and the entries before it stay.
void LoadFormulaList(Program& p);

// Rewrites the journal with the changed entries ("@") evaluated: a value
// line takes the new value and text (code 2 when the text uses a size-table
// code, 3 for a plain number, 12 stays 12), a list or coordinate line its new
// values. An entry that does not evaluate leaves its line as it was. File
// errors propagate; the journal is then unchanged. With no entry changed
// the journal is not rewritten.
void SaveFormulaList(Program& p);

}  // namespace tamsu::store
