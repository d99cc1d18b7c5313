// cad/drafting: the entry operations of the segment copies and the easy
// segment and curve edits (segment_step_ops.h).
#include "cad/drafting/segment_step_ops.h"

#include <cmath>
#include <string>

#include "cad/command/stepops/step_ops.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/redraw.h"
#include "cad/words/messages.h"
#include "cad/workspace/curve_runs.h"

namespace tamsu::drafting {

namespace {

// The selection becomes the two ends of one run of the step-1 object.
void SelectEnds(Program& p, int16_t first, int16_t last) {
  workspace::WorkspaceSelection& w = p.workspace.Selection;
  const int16_t owner = p.command.input.StepPickObject[0];
  w.SelCount = 2;
  w.SelNode[1] = first;
  w.SelNode[2] = last;
  w.SelOwner[1] = w.SelOwner[2] = owner;
  w.SelTag[1] = w.SelTag[2] = 0;
  w.SelAux[1] = w.SelAux[2] = 0.0;
  store::DrawSelectedElements(p, 1);
}

// -10: the two ends of the picked segment.
void PickedSegmentEnds(Program& p, int16_t) {
  const int16_t e = p.command.input.StepPickElement[0];
  if (e == 0) return;
  SelectEnds(p, e, p.store.ElemNext[e]);
}

// -11: the run through the picked vertex; -12: the part of it between the
// two picked vertices. Nothing when the ends are not found.
void RunEnds(Program& p, int16_t code) {
  const auto& in = p.command.input;
  int16_t first = 0, last = 0;
  if (code == -11) workspace::FindCurveRunEnds(p, in.StepPickElement[0], first, last);
  else workspace::MatchCurveRunEnds(p, in.StepPickElement[0], in.StepPickElement[1], first, last);
  if (first != 0 && last != 0) SelectEnds(p, first, last);
}

// 93: the easy segments meeting at the step-1 point, each named by its
// start vertex, ended by 0. The list holds 23 segments; more are left out.
void SegmentsAtPoint(Program& p, int16_t) {
  const store::ElementStore& s = p.store;
  auto& list = p.command.rubber.CurvePickElement;
  const float x = p.command.input.StepX[0], y = p.command.input.StepY[0];
  const size_t room = list.size() - 1;  // the closing 0 always fits
  size_t n = 0;
  const auto add = [&](int16_t e) {
    if (n < room) list[n++] = e;
  };
  const int16_t l = p.layers.CurrentLayer;
  const int16_t firstPoint = p.layers.LayerPointFirst[l], lastPoint = p.layers.LayerPointLast[l];
  if (firstPoint != 0) {
    for (int16_t e = firstPoint, guard = 0; guard < store::kElemHi; e = s.ElemNext[e], ++guard) {
      if (s.ElemType[e] == store::ElemEasySegmentVertex && s.ElemX[e] == x && s.ElemY[e] == y) {
        if (s.ElemValue[e] != 0) {
          add(s.ElemPrev[e]);
          const int16_t f = s.ElemNext[e];
          if (e != lastPoint && s.ElemType[f] == store::ElemEasySegmentVertex &&
              static_cast<int>(std::nearbyint(s.ElemValue[f])) != 0)
            add(e);
        } else {
          add(e);
        }
      }
      if (e == lastPoint) break;
    }
  }
  list[n] = 0;
}

// 94: the picked curve with a new entry opened after the picked position,
// at the position it had; a full chain takes no new entry.
void ChainWithOpenedEntry(Program& p, int16_t) {
  store::LoadEasySegmentChain(p);
  store::ChainBuffer& c = p.work.Chain;
  if (c.Count == 0) return;
  if (c.Count >= store::kWorkBufferSize) {
    words::ShowMessage(p, store::kMsgCurveTooLong);
    return;
  }
  const int k = c.ChainPickPosition;
  if (k < 1 || k > c.Count) return;
  for (int i = c.Count; i > k; --i) {
    c.X[i + 1] = c.X[i];
    c.Y[i + 1] = c.Y[i];
    c.SectionEnd[i + 1] = c.SectionEnd[i];
    c.Fixed[i + 1] = c.Fixed[i];
  }
  c.SectionEnd[k + 1] = 0;
  c.Fixed[k + 1] = 0;
  ++c.Count;
}

// 95: the picked curve.
void PickedChain(Program& p, int16_t) { store::LoadEasySegmentChain(p); }

// 96: the picked curve, its picked point fixed, the positions kept for the drag.
void PickedChainToDrag(Program& p, int16_t) {
  store::LoadEasySegmentChain(p);
  store::ChainBuffer& c = p.work.Chain;
  if (c.ChainPickPosition >= 1 && c.ChainPickPosition <= c.Count) c.Fixed[c.ChainPickPosition] = 1;
  for (int i = 1; i <= c.Count; ++i) c.OldX[i] = c.X[i], c.OldY[i] = c.Y[i];
}

// 99: a chain of three from P1 to P2; the middle entry keeps its position.
void ThreePointChain(Program& p, int16_t) {
  store::ChainBuffer& c = p.work.Chain;
  const auto& in = p.command.input;
  c.Count = 3;
  c.X[1] = in.StepX[0], c.Y[1] = in.StepY[0];
  c.X[3] = in.StepX[1], c.Y[3] = in.StepY[1];
  const int16_t flags[] = {1, 0, 1};
  for (int i = 1; i <= 3; ++i) c.SectionEnd[i] = c.Fixed[i] = flags[i - 1];
  c.ChainPickPosition = 1;
}

}  // namespace

void RegisterSegmentStepOperations(Program& p) {
  command::RegisterStepOperation(p, -10, PickedSegmentEnds);
  command::RegisterStepOperation(p, -12, RunEnds);  // with -11
  command::RegisterStepOperation(p, 93, SegmentsAtPoint);
  command::RegisterStepOperation(p, 94, ChainWithOpenedEntry);
  command::RegisterStepOperation(p, 95, PickedChain);
  command::RegisterStepOperation(p, 96, PickedChainToDrag);
  command::RegisterStepOperation(p, 99, ThreePointChain);
}

}  // namespace tamsu::drafting
