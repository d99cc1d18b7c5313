// cad/pieces: the crossings of a line with the current piece's chain
// (pieces.h), by the drafting family's scan-line engine.
#include "cad/drafting/outline_buffer.h"
#include "cad/pieces/pieces.h"
#include "cad/program.h"
#include "geometry/tools.h"

namespace tamsu::pieces {

int16_t IntersectOffsetLineWithOutline(Program& p, int16_t mode, float x1, float y1, float x2, float y2, float x3,
                                       float y3, float offset) {
  const int16_t piece = p.store.CurrentObject;
  if (piece == 0) {  // no piece: nothing to cross (the buffer holds another's points)
    p.crossings.Count = 0;
    return 0;
  }
  float c = 1, s = 0;
  p.tools->CosSin(x1, y1, x2, y2, c, s);
  drafting::LoadOutlineBuffer(p, piece, mode);
  drafting::RotateOutlineBuffer(p, c, s);
  const float level = -x3 * s + y3 * c;
  float y = level + offset;  // the left side of P1 -> P2 first
  drafting::IntersectScanLine(p, y);
  if (offset != 0 && p.crossings.Count < 2) {
    y = level - offset;
    drafting::IntersectScanLine(p, y);
  }
  if (p.crossings.Count > 1) drafting::SortCrossings(p, 1, x3, y3, y, c, s);
  return p.crossings.Count;
}

}  // namespace tamsu::pieces
