// cad/pieces: the piece family's registrations, and the procedures its
// neighbours call that are not built yet (pieces.h).
#include "cad/pieces/pieces.h"

#include <string>

#include "cad/command/command.h"
#include "cad/pieces/compare_size.h"
#include "cad/pieces/preview_piece_curves.h"
#include "cad/pieces/preview_chains.h"
#include "cad/pieces/preview_outlines.h"
#include "cad/pieces/preview_anchors.h"
#include "cad/pieces/preview_seams.h"
#include "cad/pieces/trace_store.h"
#include "cad/program.h"
#include "cad/geomutil/check_rules.h"
#include "cad/geomutil/picking/pick_validation.h"
#include "cad/store/draw_objects.h"

namespace tamsu::pieces {

namespace {

// The typed distance of the cut and facing lines is measured from the edge
// on the side the third point names; the other commands' lines pass
// through that point.
int16_t DistanceLineCrossings(Program& p, int16_t mode, float x1, float y1, float x2, float y2, float x3, float y3,
                              float offset) {
  const std::string& name = p.command.record.CommandName;
  if (name == "Cut_PallLnDist" || name == "Fac_PallLnDist")
    return IntersectSideLineWithOutline(p, mode, x1, y1, x2, y2, x3, y3, offset);
  return IntersectOffsetLineWithOutline(p, mode, x1, y1, x2, y2, x3, y3, offset);
}

}  // namespace

void RegisterCheckRuleTests(Program& p) {
  geomutil::RegisterCrossingSearch(p, DistanceLineCrossings);
  geomutil::RegisterInoCrossings(p, {IntersectLineWithPiece, IntersectAngleLineWithOutline, TrimPieceCorner});
}

void RegisterEngineCalls(Program& p) {
  geomutil::RegisterCursorSelection(p, SelectPieceUnderCursor);
  command::RegisterTraceCurveMap(p, MapTraceCurve);
  RegisterCompareSizeOps(p);
  RegisterPieceCurvePreviews(p);
  RegisterChainPreviews(p);
  RegisterAnchorPreviews(p);
  RegisterSeamPreviews(p);
  RegisterOutlinePreviews(p);
}

}  // namespace tamsu::pieces
