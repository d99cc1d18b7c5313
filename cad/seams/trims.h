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
// "TrimPleatCnr" shapes the seam at a corner where a pleat is folded: the
// two seam sides beside it are cut back to an apex and a fold mark (a
// three-point symbol) is added. "SeamFacing" replaces the seam between two
// seam control points by the mirror image, across the line between them, of
// the body-side seam up to the facing edge at the two typed depths; when
// the edge's crossings lie on no body-side seam segment the seam stays as
// it was. Both journal (-71, 1).
//
// "CheckStiVal" shows in the seam palette how far the seam side parallel to
// a picked side of the outline lies from it; never journaled.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::seams {

bool TrimCorner(Program& p);
bool TrimPleatCorner(Program& p);
bool SeamFacing(Program& p);
bool CheckStiVal(Program& p);

// The segments of the run after `before` up to `last` that hold the points
// (x1, y1) and (x2, y2): their first vertices in run order into found, with
// the two points put in the same order. Returns how many were found (0 to 2).
int FindSeamSegmentsOfCrossings(const Program& p, int16_t before, int16_t last, float& x1, float& y1, float& x2,
                                float& y2, int16_t (&found)[2]);

}  // namespace tamsu::seams
