// cad/pieces: the entry operations of grade-data entry. Under a grade method
// other than "Rule Table" step 2 (code -98) shows the grade-data grid and
// the calculator; with "Rule Table" step 1 (-96) offers the rule names
// beside the command line and step 2 (-97) loads the rule named at step 1
// and shows its values in the grid. The rule-table codes do nothing without
// a rule table file, without rules in it, or under another method; -98 does
// nothing under "Rule Table". They refuse nothing and show no message of
// their own.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

inline constexpr int16_t kGradeMethodRuleTable = 5;  // GradeMethod "Rule Table"

// Registers -98, -97 and -96 with the command engine.
void RegisterGradeEntryOperations(Program& p);

}  // namespace tamsu::pieces
