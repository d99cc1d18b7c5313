// cad/pieces: the seam-line previews (preview_seams.h).
#include "cad/pieces/preview_seams.h"

#include <algorithm>
#include <string>

#include "cad/command/command.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/pieces/parallel_curve.h"
#include "cad/pieces/preview_mirrors.h"
#include "cad/program.h"
#include "cad/store/layers.h"
#include "cad/store/redraw.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "geometry/tools.h"

namespace tamsu::pieces {

namespace {

constexpr int16_t kSeamColour = 2;  // red
// The strictest loop removal, which the trial of -51 counts the dropped points at.
constexpr int16_t kTrialLevel = 4;

// The control points the width arrays hold.
int16_t WidthCount(const Program& p) {
  return static_cast<int16_t>(std::clamp<int>(p.drawing.TempPoints.Count, 0, kParallelPoints));
}

void ShowCurve(Program& p) {
  int16_t none = 0, red = kSeamColour;
  store::DrawHighlightMarkers(p, 0, none, 0, none, p.work.Aux.Count, red);
}

bool HasSeamChain(const Program& p) {
  const store::ElementStore& s = p.store;
  return s.CurrentObject != 0 && s.ElemAttr[store::ServiceElement(s, s.CurrentObject, 2)] != 0;
}

// Builds the curve, as the finished seam's cut line unless `trial`; false
// when the command was ended for want of it. Only the seam chain of a piece
// without one goes on: it shows what the buffer holds. A curve past the
// builder's capacity was told by the builder.
bool Build(Program& p, int16_t mode, int16_t& first, int16_t last, bool trial = false) {
  int16_t m = mode;
  if (trial ? BuildParallelCurve(p, m, first, last) : BuildCutLine(p, m, first, last)) return true;
  if (mode == 6 && p.store.CurrentObject != 0 && !HasSeamChain(p)) return true;
  command::ClearCommand(p);
  return false;
}

// -56 and -52.
void SeamLine(Program& p, int16_t code) {
  SetUpSeamWidths(p);
  int16_t first = 0;
  if (!Build(p, code == -56 ? int16_t{6} : int16_t{2}, first, 0)) return;
  ShowCurve(p);
}

// The warning of -51: its first word, then one numbered item, or two when
// the trial curve kept fewer points than the piece has control points.
std::string DroppedPointsWarning(Program& p) {
  auto& extra = p.command.record.ExtraPrompts;
  for (int k = 0; k < 3; ++k) extra[static_cast<size_t>(k)].clear();
  words::LoadPieceFormWords(p, 8, 20);
  const std::string& br = p.shell.LineBreak;
  if (p.work.Aux.Count >= p.drawing.TempPoints.Count) return extra[0] + br + "1. " + extra[2];
  return extra[0] + br + "1. " + extra[1] + br + "2. " + extra[2];
}

// -51: the seam line outside the piece. Unless the user chose a loop
// removal level for the command, a trial at the strictest level counts the
// points a seam this wide has to lose, and the user is warned of them.
void FinishSeamLine(Program& p, int16_t) {
  SetUpSeamWidths(p);
  std::string warning;
  int16_t& level = p.settings.PendingEliminateMode;
  if (level == 0) {
    level = kTrialLevel;
    int16_t dropped = 0;
    const bool built = Build(p, 1, dropped, 0, true);
    level = 0;
    if (!built) return;
    if (dropped != 0) warning = DroppedPointsWarning(p);
  }
  int16_t first = 0;
  if (!Build(p, 1, first, 0)) return;
  ShowCurve(p);
  if (!warning.empty()) words::ShowMessage(p, kMsgSeamPointsDropped, warning);
}

// -36: the inner parallel curve of a symbol between the control points of
// steps 1 and 2, at the distance typed at step 3.
void SymbolParallelRun(Program& p, int16_t) {
  if (!p.tools) return command::ClearCommand(p);
  const auto& in = p.command.input;
  int16_t a = in.StepElement[0], b = in.StepElement[1];
  const int16_t count = p.drawing.TempPoints.Count;
  if (p.command.record.CommandVerb != "ParallelIntCrv1-1") {
    p.tools->SwapPt(count, a, b);
  } else if (b < a) {
    if (b == 1) b = count;  // on to the last point of the closed chain
    else p.tools->SwapI(a, b);
  }
  SetSeamWidths(p, in.StepValue[2]);
  if (!Build(p, -2, a, b)) return;
  ShowCurve(p);
}

}  // namespace

void SetSeamWidths(Program& p, float w) {
  PiecesState& ps = p.pieces;
  for (int16_t k = 1; k <= WidthCount(p); ++k) {
    ps.SegmentWidth[k] = w;
    ps.TaperWidth[k] = 0;
    ps.CornerKind[k] = 0;
    ps.TaperKey[k] = 0;
  }
}

void SetUpSeamWidths(Program& p) {
  if (p.seams.SeamWidthsReady != 0) return;
  SetSeamWidths(p, p.seams.DefaultSeamWidth);
  try {
    store::ReopenSideJournal(p);
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
  p.command.SideJournalLayer = 0;
  p.seams.SeamWidthsReady = 1;
}

void RegisterSeamPreviews(Program& p) {
  command::RegisterStepOperation(p, -56, SeamLine);
  command::RegisterStepOperation(p, -52, SeamLine);
  command::RegisterStepOperation(p, -51, FinishSeamLine);
  command::RegisterStepOperation(p, -36, SymbolParallelRun);
  RegisterMirrorPreviews(p);
}

}  // namespace tamsu::pieces
