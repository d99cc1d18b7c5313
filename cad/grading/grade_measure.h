// cad/grading: the grade measurement commands "Grd_Position", "Grd_PosPos",
// "Grd_Horizont", "Grd_Vertical" and "Grd_Interval". They measure the picked
// points again in every size's kept geometry, by their numbers, and show
// the results in the grade-data window ModGrdData; they are never journaled.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::grading {

// The executor of the family "Grd", by verb ("Position", "PosPos",
// "Horizont", "Vertical", "Interval"; any other does nothing). "Position"
// writes the size-to-size X and Y changes of its point into the grade
// deltas and shows them ("(L) - (S)"); the others add a row to
// GradeMeasureTable (then a "Plus"/"Minus" row and an "L-S" row when those
// switches are on) and show the newest six ("Length"). Missing picks,
// unnumbered points and "Interval" picks in two objects or of two vertex
// types do nothing. A size in which a pick is not found gets an empty cell
// (kNoMeasure). The store ends holding the BaseSize.
void RunGrdCommand(Program& p);

// The grade window's measurement pictures: the command of `verb` set up as
// the table of the measurements gives it (steps, pick modes, prompts) and
// started, repeating at step 1.
void StartGradeMeasure(Program& p, int16_t verb);
inline constexpr int16_t kMeasurePosition = 0, kMeasurePosPos = 1, kMeasureHorizont = 2,
                         kMeasureVertical = 3, kMeasureInterval = 4;

}  // namespace tamsu::grading
