// cad/pieces: the registration of the piece family's check-rule tests (pieces.h).
#include "cad/pieces/pieces.h"

#include "cad/geomutil/check_rules.h"

namespace tamsu::pieces {

void RegisterCheckRuleTests(Program& p) {
  geomutil::RegisterCrossingSearch(p, IntersectOffsetLineWithOutline);
}

}  // namespace tamsu::pieces
