// cad/drafting: the pattern family "Pat": whole pattern objects. Pat_SelPat,
// which the palettes' "Select Pattern" buttons start, makes the picked
// pattern the CurrentObject that the pattern-line commands add to.
#pragma once

namespace tamsu {
struct Program;
}

namespace tamsu::drafting {

// The "Pat" branch of RunGeoPatCommand; true when the command took effect.
bool RunPatternBranch(Program& p);

}  // namespace tamsu::drafting
