// cad/grading: the grade-data window ModGrdData ("Modify Grading Data"):
// its design and buttons. The digitizer fills and shows it
// (digitizer::ShowGradeDataGrid); in its edit view "OK" applies the X and Y
// grade deltas of the grid with the command "Gda_ActModGrdDa".
#pragma once

namespace tamsu {
struct Program;
}

namespace tamsu::grading {

void RegisterGradeDataWindow(Program& p);

}  // namespace tamsu::grading
