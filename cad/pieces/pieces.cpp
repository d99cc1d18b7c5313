// cad/pieces: the piece family's registrations, and the procedures its
// neighbours call that are not built yet (pieces.h).
#include "cad/pieces/pieces.h"

#include "cad/command/command.h"
#include "cad/pieces/compare_size.h"
#include "cad/pieces/preview_piece_curves.h"
#include "cad/pieces/preview_chains.h"
#include "cad/pieces/preview_outlines.h"
#include "cad/pieces/preview_anchors.h"
#include "cad/pieces/preview_seams.h"
#include "cad/pieces/trace_store.h"
#include "cad/geomutil/check_rules.h"
#include "cad/geomutil/picking/pick_validation.h"
#include "cad/store/draw_objects.h"

namespace tamsu::pieces {

void RegisterCheckRuleTests(Program& p) {
  geomutil::RegisterCrossingSearch(p, IntersectOffsetLineWithOutline);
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
