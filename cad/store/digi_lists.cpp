// cad/store: the lists of a stored digitized piece, not built yet (digi_lists.h).
#include "cad/store/digi_lists.h"

#include "cad/words/not_built.h"

namespace tamsu::store {

void CollectDigiPieceOutline(Program& p, int16_t) { words::RefuseNotBuilt(p, "store::CollectDigiPieceOutline"); }

}  // namespace tamsu::store
