// cad/seams: the chains and the seam's control points (seam_chain.h).
#include "cad/seams/seam_chain.h"

#include "cad/command/command.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/lookups.h"
#include "cad/pieces/piece_select.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/output_device.h"
#include "cad/store/traces.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"

namespace tamsu::seams {

namespace {
constexpr int16_t kFirstJournaledLayer = 7;
constexpr int16_t kSeamPickRecord = -71;
}  // namespace

int16_t StepOnChain(const Program& p, int16_t e, bool forward) {
  const store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  int16_t first = 0, last = 0;
  if (s.ElemType[e] == store::ElemSeamVertex) {
    first = s.ElemNext[store::SectionEnd(s, h, 1)], last = store::SectionEnd(s, h, 2);
  } else {
    first = s.ElemNext[store::ServiceElement(s, h, 4)], last = store::SectionEnd(s, h, 1);
  }
  if (forward) return e == last ? s.ElemNext[first] : s.ElemNext[e];
  return e == first ? s.ElemPrev[last] : s.ElemPrev[e];
}

bool SeamControlPoints(Program& p) {
  int16_t last = 0;
  pieces::CollectPieceControlPoints(p, last, 0);
  if (last == 0) return false;
  if (p.command.ReplayState[1] == 0) return true;
  auto& r = p.command.record;
  auto& in = p.command.input;
  for (size_t i = 0; i < command::kMaxSteps && static_cast<int>(i) < r.StepCount; ++i) {
    if (r.StepKinds[i] != command::kStepControlPoint || in.StepElementNumber[i] == 0) continue;
    const int16_t k = geomutil::FindTempPoint(p, in.StepElementNumber[i]);
    if (k != 0) in.StepElement[i] = k;
  }
  return true;
}

void JournalSeamPicks(Program& p) {
  if (p.command.MacroLayer < kFirstJournaledLayer) return;
  try {
    store::AppendJournalLines(p, store::kLayerJournalFile, {store::JournalLine().Int(kSeamPickRecord).Int(1).text()});
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
  p.command.AutoCurveJournaled = 2;
}

void EraseCurrentPiece(Program& p) {
  store::DrawTempPoints(p, 2);
  store::DrawObject(p, p.store.CurrentObject, 0);
}

void RefreshCurrentPiece(Program& p) {
  constexpr int16_t kSelectedColour = 5;
  const int16_t h = p.store.CurrentObject;
  store::LoadCurveToTempPoints(p, h);
  p.store.InsertAnchors[1] = 0;
  geomutil::UpdateObjectBounds(p, h);
  store::DrawObject(p, h, kSelectedColour);
  store::DrawTempPoints(p, 1);
  if (p.traces.GradeTraceMode >= 2) store::TraceObjectVertices(p, h);
}

}  // namespace tamsu::seams
