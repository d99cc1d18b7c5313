// cad/pieces: the piece-curve previews of the cut, facing, symbol and modify
// steps (preview_piece_curves.h).
#include "cad/pieces/preview_piece_curves.h"

#include <string>
#include <string_view>

#include "cad/command/stepops/step_ops.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_util.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/pieces/parallel_curve.h"
#include "cad/pieces/piece_geometry.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "geometry/tools.h"

namespace tamsu::pieces {

namespace {

constexpr int16_t kRed = 2, kYellow = 3;
constexpr int kStoreRing = 65536;  // a walk along the store never takes more steps

command::StepInputBuffer& In(Program& p) { return p.command.input; }
int16_t Picked(Program& p, int k) { return In(p).StepElement[static_cast<size_t>(k - 1)]; }
std::string_view Verb(const Program& p) { return p.command.record.CommandVerb; }

bool OnList(const Program& p, int16_t position) {
  return position >= 1 && position <= p.drawing.TempPoints.Count;
}

// The AuxPointBuffer as it was last drawn goes off the screen, then empty.
void EraseAux(Program& p) {
  int16_t none = 0, erase = 0;
  if (p.work.Aux.Count > 0) store::DrawHighlightMarkers(p, 0, none, 0, none, p.work.Aux.Count, erase);
  store::ClearAuxPointBuffer(p);
}

void DrawAux(Program& p, int16_t colour) {
  int16_t none = 0;
  store::DrawHighlightMarkers(p, 0, none, 0, none, p.work.Aux.Count, colour);
}

void DrawRedLine(Program& p, float x1, float y1, float x2, float y2) {
  store::DrawLine(p, x1, y1, x2, y2, geomutil::PenColour(kRed, p.shell.layout.BackgroundColour));
}

// Control points a and b of steps 1 and 2 in the order the curve takes them:
// the symbol commands keep a first unless b comes before it (b = 1 stands for
// the list's end); the others by SwapPt.
void Order(Program& p, bool symbolRule, int16_t& a, int16_t& b) {
  const int16_t n = p.drawing.TempPoints.Count;
  if (!symbolRule) {
    p.tools->SwapPt(n, a, b);
  } else if (b < a) {
    if (b == 1) b = n;
    else p.tools->SwapI(a, b);
  }
}

// Every position's widths: `base` as the constant width, no taper, plain corners.
void ResetWidths(Program& p, float base) {
  PiecesState& ps = p.pieces;
  for (int16_t k = 1; k <= p.drawing.TempPoints.Count && k <= kParallelPoints; ++k) {
    ps.SegmentWidth[k] = base;
    ps.TaperWidth[k] = 0, ps.CornerKind[k] = 0, ps.TaperKey[k] = 0;
  }
}

bool BuildStretch(Program& p, int16_t a, int16_t b) {
  int16_t mode = 0;
  return BuildParallelCurve(p, mode, a, b) && p.work.Aux.Count >= 2;
}

// "ParallelCrvToSti": an end of the curve onto the seam chain, along the line
// of its end segment (end `at`, the segment's other point `inner`).
bool CarryEndToSeam(Program& p, int16_t at, int16_t inner) {
  store::AuxPointBuffer& a = p.work.Aux;
  CrossOutlineNearEnds(p, p.store.CurrentObject, store::ElemSeamVertex, a.X[at], a.Y[at], a.X[inner], a.Y[inner]);
  if (p.crossings.Count < 2) return false;
  a.X[at] = p.crossings.X[1], a.Y[at] = p.crossings.Y[1];
  return true;
}

// -22: the parallel curve at the distance of step 3.
void ConstantParallelCurve(Program& p, int16_t) {
  const std::string_view verb = Verb(p);
  const bool toSeam = verb == "ParallelCrvToSti";
  int16_t a = Picked(p, 1), b = Picked(p, 2);
  Order(p, verb == "ParallelCrv-1" || toSeam, a, b);
  float& distance = In(p).StepValue[2];
  if (distance == 0) distance = kLeastOffset;
  EraseAux(p);
  if (!OnList(p, a) || !OnList(p, b)) return;
  ResetWidths(p, distance);
  if (!BuildStretch(p, a, b)) return;
  if (toSeam) {
    const int16_t n = p.work.Aux.Count;
    if (!CarryEndToSeam(p, 1, 2) || !CarryEndToSeam(p, n, static_cast<int16_t>(n - 1))) return;
  }
  DrawAux(p, kRed);
}

// -23: the parallel curve from the width of step 3 at the point of step 1 to
// the width of step 4 at the point of step 2.
void TaperedParallelCurve(Program& p, int16_t) {
  const int16_t s1 = Picked(p, 1), s2 = Picked(p, 2);
  int16_t a = s1, b = s2;
  Order(p, Verb(p) == "IncParallelCrv-1", a, b);
  EraseAux(p);
  if (!OnList(p, a) || !OnList(p, b) || a > kParallelPoints || b > kParallelPoints) return;
  ResetWidths(p, 0);
  const float v3 = In(p).StepValue[2], v4 = In(p).StepValue[3];
  const bool exchanged = s1 == b || s2 == a;
  PiecesState& ps = p.pieces;
  ps.TaperWidth[a] = exchanged ? v4 : v3;
  ps.TaperWidth[b] = exchanged ? v3 : v4;
  for (int16_t k : {a, b}) {
    if (ps.TaperWidth[k] == 0) ps.TaperWidth[k] = kLeastOffset;
    ps.TaperKey[k] = 1;
  }
  if (BuildStretch(p, a, b)) DrawAux(p, kRed);
}

// -24: the notch or symbol run that holds the vertex of step 1, its ends
// snapped onto the piece. A run longer than the buffer is shown as far as
// the buffer holds it.
void MarkRunCurve(Program& p, int16_t) {
  const store::ElementStore& s = p.store;
  store::AuxPointBuffer& aux = p.work.Aux;
  const int16_t type = Verb(p).find("Notch") != std::string_view::npos ? store::ElemNotchVertex : store::ElemSymbolVertex;
  EraseAux(p);
  int16_t e = Picked(p, 1);
  if (e == 0 || s.ElemType[e] != type) return;
  for (int n = 0; n < kStoreRing && e != 0 && s.ElemType[e] == type && store::PenDigit(s.ElemValue[e]) != 0; ++n)
    e = s.ElemPrev[e];
  if (e == 0 || s.ElemType[e] != type) return;  // a run without its first vertex
  aux.Count = 1;
  aux.X[1] = s.ElemX[e], aux.Y[1] = s.ElemY[e];
  aux.PointMark[1] = 1, aux.SectionMark[1] = 1;
  for (int n = 0; n < kStoreRing && aux.Count < store::kWorkBufferSize; ++n) {
    e = s.ElemNext[e];
    if (e == 0 || s.ElemType[e] != type) break;
    const int16_t pen = store::PenDigit(s.ElemValue[e]);
    if (pen == 0) break;
    const int16_t i = ++aux.Count;
    aux.X[i] = s.ElemX[e], aux.Y[i] = s.ElemY[e];
    aux.PointMark[i] = pen == 5 || pen == 6 ? 1 : 0;
    aux.SectionMark[i] = pen == 6 ? 1 : 0;
  }
  const int16_t last = aux.Count;
  aux.PointMark[last] = 1, aux.SectionMark[last] = 1;
  // Both ends onto the piece, or nothing is shown.
  for (int16_t end : {int16_t{1}, last}) {
    p.pick.PickCursorX = aux.X[end], p.pick.PickCursorY = aux.Y[end];
    if (PickPointNearCursor(p, 1) == 0) return;
    aux.X[end] = p.pick.PickFoundX, aux.Y[end] = p.pick.PickFoundY;
  }
  DrawAux(p, kRed);
}

// -21: the cut or facing line between crossings 1 and 2 of the earlier steps.
void CrossingLine(Program& p, int16_t) {
  const drafting::CrossingList& l = p.crossings;
  store::AuxPointBuffer& aux = p.work.Aux;
  EraseAux(p);
  if (l.Count < 2) return;
  aux.Count = 2;
  aux.X[1] = l.X[1], aux.Y[1] = l.Y[1];
  aux.X[2] = l.X[2], aux.Y[2] = l.Y[2];
  DrawAux(p, kRed);
}

// -20: the curve-creation chain between control points 1 and 2, its nearer
// end on the first of them, and the curve through it.
void FittedChain(Program& p, int16_t) {
  store::ChainBuffer& c = p.work.Chain;
  const store::TempPointList& t = p.drawing.TempPoints;
  int16_t erase[3] = {0, 0, 0};
  store::DrawHighlightMarkers(p, c.Count, erase[0], p.outline.Count, erase[1], p.work.Aux.Count, erase[2]);
  int16_t a = Picked(p, 1), b = Picked(p, 2);
  p.tools->SwapPt(t.Count, a, b);
  if (!OnList(p, a) || !OnList(p, b) || c.Count < 2) return;
  const float d1 = geomutil::VectorLength(t.X[a] - c.X[1], t.Y[a] - c.Y[1]);
  const float d2 = geomutil::VectorLength(t.X[b] - c.X[1], t.Y[b] - c.Y[1]);
  if (d1 > d2) store::ReverseChainBuffer(p);
  c.X[1] = t.X[a], c.Y[1] = t.Y[a];
  c.X[c.Count] = t.X[b], c.Y[c.Count] = t.Y[b];
  store::RegenerateCurve(p, 1);
  DrawAux(p, kYellow);
}

// 77: the line through points 1 and 2 between its crossings with the piece.
// Only the pair is kept, so that ClearCommand finds the line it erases.
void MirrorLineAcross(Program& p, int16_t) {
  const command::StepInputBuffer& in = In(p);
  drafting::CrossingList& l = p.crossings;
  IntersectLineWithPiece(p, in.StepX[0], in.StepY[0], in.StepX[1], in.StepY[1], in.StepX[0], in.StepY[0]);
  if (l.Count < 2) return;
  l.Count = 2;
  DrawRedLine(p, l.X[1], l.Y[1], l.X[2], l.Y[2]);
}

// 79: the line between control points 1 and 2.
void MirrorLineBetween(Program& p, int16_t) {
  const store::TempPointList& t = p.drawing.TempPoints;
  const int16_t a = Picked(p, 1), b = Picked(p, 2);
  if (OnList(p, a) && OnList(p, b)) DrawRedLine(p, t.X[a], t.Y[a], t.X[b], t.Y[b]);
}

}  // namespace

void RegisterPieceCurvePreviews(Program& p) {
  command::RegisterStepOperation(p, -24, MarkRunCurve);
  command::RegisterStepOperation(p, -23, TaperedParallelCurve);
  command::RegisterStepOperation(p, -22, ConstantParallelCurve);
  command::RegisterStepOperation(p, -21, CrossingLine);
  command::RegisterStepOperation(p, -20, FittedChain);
  command::RegisterStepOperation(p, 77, MirrorLineAcross);
  command::RegisterStepOperation(p, 79, MirrorLineBetween);
}

}  // namespace tamsu::pieces
