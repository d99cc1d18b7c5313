// cad/pieces: the mirror, grain-line and closing-curve previews
// (preview_mirrors.h).
#include "cad/pieces/preview_mirrors.h"

#include <cmath>
#include <cstdint>

#include "cad/command/command.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/geomutil/numeric.h"
#include "cad/pieces/cut_lines.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/draw_objects.h"
#include "cad/store/redraw.h"
#include "common/vb_value.h"
#include "geometry/tools.h"

namespace tamsu::pieces {

namespace {

constexpr int16_t kErase = 0, kRed = 2, kGreen = 4, kCyan = 5, kBlue = 6;

// ---- -79, the mirrored section --------------------------------------------------

// The ChainBuffer's new last point; false when it is full.
bool AddChainPoint(store::ChainBuffer& c, float x, float y, int16_t pen, int16_t sectionEnd) {
  if (c.Count >= store::kWorkBufferSize) return false;
  const int16_t i = ++c.Count;
  c.X[i] = x, c.Y[i] = y;
  c.PenFlag[i] = pen, c.SectionEnd[i] = sectionEnd, c.Fixed[i] = 0;
  return true;
}

bool AddGuidePoint(drafting::OutlineBuffer& g, float x, float y, int16_t pen) {
  if (g.Count >= drafting::kOutlineBufferSize) return false;
  const int16_t i = ++g.Count;
  g.X[i] = x, g.Y[i] = y, g.Pen[i] = pen;
  return true;
}

// A mirrored control point ends a curve section where the original does
// not: its vertex value + 1, rounded half to even, modulo 2 (a wild value
// reads as code 0, a corner, as the store reads it).
int16_t MirroredSectionEnd(float value) {
  const float v = value + 1;
  if (!(std::fabs(v) < 2.0e9f)) return 1;
  return static_cast<int16_t>(vb::Mod(v, 2));
}

// Whether `to` follows `from` on the outline before `mark` does: false also
// when `to` is not met before the piece's last vertex.
bool MeetsBefore(const store::ElementStore& s, int16_t from, int16_t to, int16_t mark, int16_t last, bool& found) {
  found = false;
  int16_t e = from;
  for (int n = 0; n < 65536 && e != 0; ++n) {
    if (e == to) {
      found = true;
      return false;
    }
    if (e == mark) break;
    if (e == last) return false;
    e = s.ElemNext[e];
  }
  for (int n = 0; n < 65536 && e != 0; ++n) {
    if (e == to) {
      found = true;
      return true;
    }
    if (e == last) return false;
    e = s.ElemNext[e];
  }
  return false;
}

}  // namespace

bool WalkMirrorHalf(const store::ElementStore& s, int16_t h, int16_t ea, int16_t eb, int16_t ec, MirrorHalf& half) {
  half.vertices.clear();
  const int16_t last = store::SectionEnd(s, h, 1);
  if (last == 0 || ea == 0 || eb == 0) return false;
  const int16_t firstVertex = s.ElemNext[store::ServiceElement(s, h, 4)];
  bool found = false;
  half.inside = MeetsBefore(s, ea, eb, ec, last, found);
  if (!found) return false;
  // Each walk is bounded by the outline's length, so a damaged ring cannot
  // hold it.
  const auto walk = [&](int16_t from, int16_t to) {
    for (int16_t e = from, n = 0; e != to && n < 32767; ++n) {
      e = s.ElemNext[e];
      if (e == 0) return;
      half.vertices.push_back(e);
      if (e == last) return;
    }
  };
  if (half.inside) {
    half.vertices.push_back(ea);
    walk(ea, eb);
  } else {
    // The closing vertex stands on the first one: it is not counted twice.
    half.vertices.push_back(eb);
    for (int16_t e = eb, n = 0; e != last && n < 32767; ++n) {
      e = s.ElemNext[e];
      if (e == 0 || e == last) break;
      half.vertices.push_back(e);
    }
    if (eb != last && firstVertex != eb) half.vertices.push_back(firstVertex);
    if (firstVertex != ea) walk(firstVertex, ea);
  }
  return true;
}

namespace {

void MirrorSection(Program& p, int16_t) {
  const auto& in = p.command.input;
  const store::TempPointList& t = p.drawing.TempPoints;
  const store::ElementStore& s = p.store;
  int16_t a = in.StepElement[0], b = in.StepElement[1];
  const int16_t c = in.StepElement[2];
  const int16_t h = s.CurrentObject;
  const auto listed = [&](int16_t k) { return k >= 1 && k <= t.Count; };
  if (!p.tools || h == 0 || !listed(a) || !listed(b) || !listed(c)) return command::ClearCommand(p);
  if (b < a) p.tools->SwapI(a, b);
  float ax = t.X[a], ay = t.Y[a], bx = t.X[b], by = t.Y[b];
  p.tools->Mirror(1, ax, ay, bx, by);

  const int16_t ea = t.VertexElement[a], eb = t.VertexElement[b], ec = t.VertexElement[c];
  MirrorHalf half;
  if (!WalkMirrorHalf(s, h, ea, eb, ec, half)) return command::ClearCommand(p);

  store::ChainBuffer& chain = p.work.Chain;
  drafting::OutlineBuffer& guide = p.redraw.PolylineBufferA;
  drafting::OutlineBuffer& axis = p.redraw.PolylineBufferB;
  chain.Count = 0;  // each point is written whole, flags and all
  guide.Count = 0;
  const float sx = half.inside ? ax : bx, sy = half.inside ? ay : by;
  AddChainPoint(chain, sx, sy, 0, 1);
  AddGuidePoint(guide, sx, sy, 0);
  // Every vertex of the half goes into the guide as it is; a numbered one
  // also into the chain, mirrored. A full buffer ends the figure there.
  for (size_t i = 1; i < half.vertices.size(); ++i) {
    const int16_t e = half.vertices[i];
    float x = s.ElemX[e], y = s.ElemY[e];
    if (s.ElemNumber[e] != 0) {
      float mx = x, my = y;
      p.tools->Mirror(3, x, y, mx, my);
      if (!AddChainPoint(chain, mx, my, 1, MirroredSectionEnd(s.ElemValue[e]))) break;
    }
    if (!AddGuidePoint(guide, x, y, 1)) break;
  }

  axis.Count = 2;
  axis.X[1] = ax, axis.Y[1] = ay, axis.Pen[1] = 0;
  axis.X[2] = bx, axis.Y[2] = by, axis.Pen[2] = 1;
  int16_t blue = kBlue, red = kRed;
  store::DrawBufferChain(p, guide.Count, blue, axis.Count, red);

  store::RegenerateCurve(p, 0);
  const store::AuxPointBuffer& aux = p.work.Aux;
  for (int i = 1; i <= aux.Count && i + 2 <= drafting::kOutlineBufferSize; ++i) {
    axis.X[i + 2] = aux.X[i];
    axis.Y[i + 2] = aux.Y[i];
  }
  int16_t none = 0, cyan = kCyan;
  store::DrawHighlightMarkers(p, 0, none, 0, none, aux.Count, cyan);
}

// ---- -49, -42, -41, the grain line --------------------------------------------------

void GrainLine(Program& p, int16_t code) {
  const auto& in = p.command.input;
  const drafting::OutlineBuffer& o = p.outline;
  float x1, y1, x2, y2;
  if (code == -41) {
    x1 = in.StepX[1], y1 = in.StepY[1];
    x2 = in.StepX[0], y2 = in.StepY[0];
  } else {
    // The grain line's ends, which step 2 put there.
    if (o.Count < 2) return command::ClearCommand(p);
    float dx, dy;
    if (code == -49) {
      const float v = in.StepValue[0];
      dx = in.StepX[1] - ((o.X[2] - o.X[1]) / 2 * v + o.X[1]);
      dy = in.StepY[1] - ((o.Y[2] - o.Y[1]) / 2 * v + o.Y[1]);
    } else {
      dx = in.StepX[1] - in.StepX[0];
      dy = in.StepY[1] - in.StepY[0];
    }
    x1 = o.X[1] + dx, y1 = o.Y[1] + dy;
    x2 = o.X[2] + dx, y2 = o.Y[2] + dy;
  }
  store::ChainBuffer& c = p.work.Chain;
  c.Count = 0;
  AddChainPoint(c, x1, y1, 0, 0);
  AddChainPoint(c, x2, y2, 1, 0);
  int16_t red = kRed, none = 0;
  store::DrawHighlightMarkers(p, c.Count, red, 0, none, 0, none);
}

// ---- -35, -34, -33, the closing curve ------------------------------------------------

// The guides and the three buffers go off the screen; they keep their points.
void EraseWorkFigures(Program& p) {
  int16_t a = kErase, b = kErase;
  store::DrawBufferChain(p, p.redraw.PolylineBufferA.Count, a, p.redraw.PolylineBufferB.Count, b);
  int16_t c = kErase, o = kErase, x = kErase;
  store::DrawHighlightMarkers(p, p.work.Chain.Count, c, p.outline.Count, o, p.work.Aux.Count, x);
}

// The curve follows its moved ends, is cut at the cut lines and is shown
// in green on the piece in cyan.
void ShowClosedCurve(Program& p) {
  store::RegenerateCurve(p, 1);
  IntersectCutLinesWithOutline(p);
  store::DrawObjectOfKind(p, p.store.CurrentObject, kCyan);
  int16_t none = 0, green = kGreen;
  store::DrawHighlightMarkers(p, 0, none, p.outline.Count, green, 0, none);
}

void ClosingCurve(Program& p, int16_t) {
  EraseWorkFigures(p);
  ShowClosedCurve(p);
}

// -33: the user's curve is fitted to the ends of the stretch the darts lie
// on (A and B as the passes stored them, B where the closed darts carry
// it), from whichever end it was drawn; the fitted chain, in the user's
// order, is the position the next regeneration starts from.
void ClosingDartsCurve(Program& p, int16_t) {
  EraseWorkFigures(p);
  store::ChainBuffer& c = p.work.Chain;
  if (c.Count < 1) return ShowClosedCurve(p);
  const CutLineList& cut = p.pieces.CutLines;
  const CutLinePick& a = cut.Pick[1];
  const CutLinePick& b = cut.Pick[2];
  const float d1 = geomutil::VectorLength(c.X[1] - a.BaseX, c.Y[1] - a.BaseY);
  const float d2 = geomutil::VectorLength(c.X[1] - b.BaseX, c.Y[1] - b.BaseY);
  const bool turned = d1 > d2;
  if (turned) store::ReverseChainBuffer(p);
  c.X[1] = a.BaseX, c.Y[1] = a.BaseY;
  c.X[c.Count] = b.BaseX, c.Y[c.Count] = b.BaseY;
  ShowClosedCurve(p);
  if (turned) store::ReverseChainBuffer(p);
  for (int16_t i = 1; i <= c.Count; ++i) c.OldX[i] = c.X[i], c.OldY[i] = c.Y[i];
}

}  // namespace

void RegisterMirrorPreviews(Program& p) {
  command::RegisterStepOperation(p, -79, MirrorSection);
  for (int16_t code : {int16_t{-49}, int16_t{-42}, int16_t{-41}}) command::RegisterStepOperation(p, code, GrainLine);
  command::RegisterStepOperation(p, -35, ClosingCurve);  // with -34
  command::RegisterStepOperation(p, -33, ClosingDartsCurve);
}

}  // namespace tamsu::pieces
