// cad/shell: the formula window FormulaFrm ("List All Formula"): the list
// Formula of every typed value of the current layer's journal with its
// formula, edited in place (an edited entry carries "@" until "Update"
// writes it back and regenerates the current size), "Calculate" showing the
// value of the chosen formula in CalCulLab, and "Cancel".
#pragma once

namespace tamsu {
struct Program;
}

namespace tamsu::shell {

void RegisterFormulaForm(Program& p);

}  // namespace tamsu::shell
