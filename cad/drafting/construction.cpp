// cad/drafting: the geometry the family branches share (construction.h).
#include "cad/drafting/construction.h"

#include "cad/geomutil/mouse_pick.h"
#include "cad/program.h"
#include "geometry/tools.h"

namespace tamsu::drafting {

float Direction(Program& p, Point2 a, Point2 b) {
  float q = 0;
  p.tools->Angles(a.x, a.y, b.x, b.y, q);
  return q;
}

Coefficients ElementCoefficients(const Program& p, int16_t e) {
  Coefficients k;
  geomutil::ElementLineCoefficients(p, e, k.a, k.b, k.c);
  return k;
}

bool LineLike(int16_t type) {
  switch (type) {
    case 22: case 24: case 25: case 26: case 31: case 34: case 62: return true;
    default: return false;
  }
}

}  // namespace tamsu::drafting
