// cad/pieces: the grade-data entry operations (grade_entry_ops.h). The grid
// and the rule file are the digitizer's; the word picker and the calculator
// are the shell's, reached through the slot it fills.
#include "cad/pieces/grade_entry_ops.h"

#include "cad/command/stepops/step_ops.h"
#include "cad/digitizer/digitizer.h"
#include "cad/digitizer/rule_table.h"
#include "cad/program.h"
#include "cad/words/not_built.h"

namespace tamsu::pieces {

namespace {

constexpr int16_t kHelperRuleNames = 3, kHelperCalculator = 4;

void ShowInputHelper(Program& p, int16_t kind) {
  if (p.pieces.InputHelper) p.pieces.InputHelper(p, kind);
  else words::RefuseNotBuilt(p, "shell::ShowInputHelper");
}

// A rule table file with rules, chosen as the grade method.
bool RuleTableReady(const Program& p) {
  const digitizer::DigitizerState& d = p.digitizer;
  return !d.RuleTableFileName.empty() && d.GradeMethod == kGradeMethodRuleTable && d.RuleNameCount != 0;
}

// -98: the grid with its piece and point labels and OK and Cancel, and the
// calculator beside the command line.
void ShowGradeEntryAids(Program& p, int16_t) {
  if (p.digitizer.GradeMethod >= kGradeMethodRuleTable) return;
  digitizer::ShowGradeDataGrid(p, 1);
  ShowInputHelper(p, kHelperCalculator);
}

// -97: the rule typed or picked at step 1, as it stands, in the grid
// without OK and Cancel; a file that cannot be read shows none.
void ShowNamedRule(Program& p, int16_t) {
  if (!RuleTableReady(p)) return;
  if (!digitizer::ReadGradeRuleFromFile(p, p.command.input.StepText[0])) return;
  digitizer::ShowGradeDataGrid(p, 0);
}

// -96: the list of rule names beside the command line.
void OfferRuleNames(Program& p, int16_t) {
  if (RuleTableReady(p)) ShowInputHelper(p, kHelperRuleNames);
}

}  // namespace

void RegisterGradeEntryOperations(Program& p) {
  command::RegisterStepOperation(p, -98, ShowGradeEntryAids);
  command::RegisterStepOperation(p, -97, ShowNamedRule);
  command::RegisterStepOperation(p, -96, OfferRuleNames);
}

}  // namespace tamsu::pieces
