// cad/grading: the formula list's new entries (formula_entry.h).
#include "cad/grading/formula_entry.h"

#include <string>

#include "cad/command/command_state.h"
#include "cad/program.h"
#include "common/vb_number.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::grading {

void AddFormulaEntry(Program& p, int16_t kind, int16_t step) {
  const int16_t count = p.layers.LayerCommandCount[p.layers.CurrentLayer];
  const auto& in = p.command.input;
  const auto at = static_cast<size_t>(step - 1);
  const bool stepKind = kind == 2 || kind == 3 || kind == 4 || kind == 10 || kind == 12;
  if (stepKind && (step < 1 || step > command::kMaxSteps)) return;
  std::string entry;
  if (kind == 3) entry = vb::NumberText(count) + ":" + vb::NumberText(in.StepValue[at]);
  else if (stepKind) entry = vb::NumberText(count) + ":" + in.StepText[at];
  else if (kind == -34) entry = vb::NumberText(static_cast<int16_t>(count + 1)) + ":" + p.seams.DefaultSeamFormula;
  else return;
  p.formulas.FormulaEntries.push_back(entry);
  if (!p.os) return;
  if (platform::ui::Form* f = platform::ui::FindForm(p.os->windows, "FormulaFrm"))
    if (platform::ui::Control* list = f->Find("Formula")) list->items.push_back(entry);
}

}  // namespace tamsu::grading
