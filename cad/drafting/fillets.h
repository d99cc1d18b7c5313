// cad/drafting: the fillet construction shared by Cr_RadTanLnCr/Cir_RadTanLnCr,
// Arc_Bend and the bends of the piece-modify and mold families ("Mod",
// "Mld"). It reads the radius at step 1, the two elements picked at steps 2
// and 3 (with their click positions) and, for the trim, the point near the
// wanted fillet at step 4. Line-like elements always come first.
#pragma once

#include <cstdint>

#include "cad/drafting/executor_frame.h"

namespace tamsu {
struct Program;
}

namespace tamsu::drafting {

struct FilletWork {
  float r = 0;                  // the fillet radius
  int16_t e1 = 0, e2 = 0;       // the two elements, a line-like one first
  int16_t object1 = 0, object2 = 0;  // their objects
  bool line1 = false, line2 = false;
  Point2 pick1, pick2;          // where e1 and e2 were picked
  Point2 centre;                // the fillet centre
  Point2 t1, t2;                // the tangent points on e1 and e2
  float theta1 = 0, theta2 = 0;  // the tangent points' angles on an arc element
  float start = 0, end = 0;     // the fillet arc's angles, from t1 to t2
};

// The centre of the circle of radius r touching both elements on the side
// of the picks (live: sides journaled as -13; replay: the journaled sides).
// The AuxPointBuffer count becomes 1 on success; false when there is none.
bool FindFilletCentre(Program& p, FilletWork& w);
// After FindFilletCentre: the tangent points and the arc that passes the
// direction of step 4's point. Prefixes "Mod" and "Mld": hands the result
// over in the AuxPointBuffer (count 5); otherwise trims the two elements and
// inserts the fillet arc. False, with nothing changed, when there is none
// or (for the trim) the store has no room for the edit.
bool TrimToFillet(Program& p, FilletWork& w);

}  // namespace tamsu::drafting
