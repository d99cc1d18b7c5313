// cad/pieces: the procedures of the piece commands, not built yet (pieces.h).
#include "cad/pieces/pieces.h"

#include "cad/geomutil/check_rules.h"
#include "cad/words/not_built.h"

namespace tamsu::pieces {

void RegisterCheckRuleTests(Program& p) {
  geomutil::RegisterCrossingSearch(p, IntersectOffsetLineWithOutline);
}

int16_t IntersectOffsetLineWithOutline(Program& p, int16_t, float, float, float, float, float, float, float) {
  words::RefuseNotBuilt(p, "pieces::IntersectOffsetLineWithOutline");
  return 0;
}

}  // namespace tamsu::pieces
