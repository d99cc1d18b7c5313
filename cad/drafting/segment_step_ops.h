// cad/drafting: the entry operations that turn what the earlier steps of a
// segment copy or an easy-segment or easy-curve edit picked into a
// highlighted selection or a point chain for the next step's rubber band:
//   -10  "Sgm_EachSgm", "Sgm_CpyParaX", "Sgm_CpyParaY": the picked segment's ends
//   -11  "Sgm_ContiSeg": the ends of the curve run through the picked vertex
//   -12  "Sgm_PartSeg": the two picked vertices in run order
//   93   "EsSg_AlongEsSg", "EsSg_AlongDist": the easy segments at the point
//        (CurvePickElement: at most 23, then 0)
//   94   "EsCv_IsrCtrlPt1": the curve's chain with an entry opened after the
//        picked one (a full chain takes none)
//   95   "EsCv_MovePt1", 96 "EsCv_MovePts1": the curve's chain (96 keeps the
//        positions and fixes the picked point)
//   99   "EsCv_IsrCtrlPt2": a chain of three from P1 to P2
// No element of the store changes.
#pragma once

namespace tamsu {
struct Program;
}

namespace tamsu::drafting {

void RegisterSegmentStepOperations(Program& p);

}  // namespace tamsu::drafting
