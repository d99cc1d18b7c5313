// marker/command: a click on the fabric view or the overview as the input of
// the current step. The mouse handlers set MarkerPickPoint first.
//   kinds 0, 1  a point, snapped by MarkerSnapMode: 1 and 2 to a piece
//               vertex (the current piece left out), 9 to the lattice (the
//               nearest of each axis's line and its extra offsets), 0 free;
//               a carried piece's grab shift is applied where due. Kind 0
//               only follows the mouse; kind 1 stores the point and advances.
//   kind 6      the piece under the click is picked up and carried.
//   kind 106    the piece under the click is picked for the command; with
//               the rule "<= kMarkNum" a copied piece is refused.
//   kind 7      the carried piece is dropped at the click.
//   kind 8      the notch of the current piece nearest to the click.
// A click that finds no piece or no notch ends the command without a word.
#pragma once

namespace marker {
struct Program;
}

namespace marker::command {

void HandleMarkerStepPick(Program& p);

// The lattice snap of one axis: v moved to the nearest of base (the line of
// the repeat at or below v) and base + each offset, the first of equals.
float SnapToLatticeAxis(float v, float pitch, float origin, const float* offsets, int count);

}  // namespace marker::command
