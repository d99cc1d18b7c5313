// cad/seams: the seam corner and side trims and the seam-width check, verbs
// of the "Sem" block of RunSeamNotchSymbolCommand. Private to cad/seams.
//
// "TrimCnr1" ("TrimCnr"), "AngTrimCnr1" ("AngTrimCnr") and "LengTrimCnr"
// cut a corner of the seam line picked among the seam's control points:
// along a line through a picked point square to the corner's bisector, at a
// typed angle, or between the seam points at two typed distances. The first
// two journal (-72, TrimDistance), the line's distance from the outline
// corner, so that each size is cut at its own corner; all three journal
// (-71, 1) after the cut. "TrimSide" and "CutSide" cut the seam along the
// two outline sides of an outline corner, prolonged (moved out by a typed
// distance for "CutSide"). A cut whose line finds fewer than two seam
// segments changes nothing and is not done.
//
// "CheckStiVal" shows in the seam palette how far the seam side parallel to
// a picked side of the outline lies from it; never journaled.
#pragma once

namespace tamsu {
struct Program;
}

namespace tamsu::seams {

bool TrimCorner(Program& p);
bool CheckStiVal(Program& p);

}  // namespace tamsu::seams
