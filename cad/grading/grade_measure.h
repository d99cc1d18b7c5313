// cad/grading: the grade measurement commands "Grd_Position", "Grd_PosPos",
// "Grd_Horizont", "Grd_Vertical" and "Grd_Interval", which measure picked
// points in every size into GradeMeasureTable. Not built yet: the grade
// window's measurement pictures answer with message 135.
#pragma once

namespace tamsu {
struct Program;
}

namespace tamsu::grading {

void RunGrdCommand(Program& p);

}  // namespace tamsu::grading
