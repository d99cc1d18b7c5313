// cad/grading: the formula window's list kept up to date while commands
// and their formula records are journaled.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::grading {

// Adds one entry, "<number>:<text>", to the formula list (and to the list
// of the formula window when it is loaded). Kinds 2, 4, 10 and 12: the
// CurrentLayer's LayerCommandCount and the typed text of `step`; kind 3:
// that count and the step's journaled value; kind -34: the count + 1 (the
// record comes before its command's record) and the DefaultSeamFormula. Any
// other kind, or a step outside 1..12 for the step kinds, adds nothing.
void AddFormulaEntry(Program& p, int16_t kind, int16_t step);

}  // namespace tamsu::grading
