// cad/drafting: the delete family "Del": the elements of the current pattern
// one at a time. An element is named by its first vertex v:
//   a stretch  v of type 31 or 34, then w of the same type with a value not 0
//   an arc     v of type 32 (centre, radius), then its angle element (32)
//   a circle   v of type 33
//   Del_DivEle       both elements of a crossing divided at the crossing
//   Del_DelOneEle    the picked element deleted
//   Del_DelPrevious  the neighbour before the last deleted element deleted
//   Del_DelNext      the neighbour after it deleted
//   Del_DelLast      the pattern's last element deleted
//   Del_UndoDel      the last deleted element put back
// The family writes no parameter records: a replay rebuilds the
// DeletedElementRecord by deleting in the same order.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::drafting {

// The "Del" branch of RunGeoPatCommand; true when the command took effect.
bool RunDeleteBranch(Program& p);

// Empties the DeletedElementRecord when it refers to pattern h: the commands
// that delete a whole pattern call it before they do.
void ForgetDeletedElement(Program& p, int16_t h);

}  // namespace tamsu::drafting
