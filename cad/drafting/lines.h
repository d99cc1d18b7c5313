// cad/drafting: the two tangent constructions of the construction lines,
// which the segment family uses too. Both read the current command's steps
// 1 and 2 and decide (live) or take (replay) their sides in MacroParameters.
#pragma once

namespace tamsu {
struct Program;
}

namespace tamsu::drafting {

// The tangent from the point of step 1 to the circle picked at step 2, on
// the side of its click (-11); false when there is none.
bool TangentLineFromPoint(Program& p, float& a, float& b, float& c);
// A common tangent of the circles picked at steps 1 and 2, chosen by their
// clicks (-12); false when there is none.
bool TangentLineToTwoCircles(Program& p, float& a, float& b, float& c);

}  // namespace tamsu::drafting
