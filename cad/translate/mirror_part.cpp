// cad/translate: a straight line laid across a piece: its two ends marked
// as outline vertices ("LinePcsVtx"), and the part of the outline on one
// side of it turned over it ("MirrorPartPcs").
#include <cmath>
#include <cstdint>

#include "cad/pieces/cut_crossings.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/output_device.h"
#include "cad/store/traces.h"
#include "cad/translate/translate_internal.h"
#include "geometry/tools.h"

namespace tamsu::translate {

namespace {

using store::ElementStore;
constexpr float kLineMark = 2;  // an outline vertex that ends a line laid across the piece

bool IsPiece(const Program& p, int16_t h) {
  if (h <= 0) return false;
  const int16_t kind = p.store.ElemType[h];
  return kind == store::KindPiece || kind == store::KindDigitizedPiece;
}

// The line's crossings with the piece's outline as two outline elements,
// ordered along it; false when either end has none.
bool CrossingVertices(Program& p, int16_t& v0, int16_t& v1) {
  pieces::SnapCutEndPoints(p);
  v0 = p.pieces.CrossingVertex[0], v1 = p.pieces.CrossingVertex[1];
  return v0 != 0 && v1 != 0 && p.crossings.Count >= 2;
}

// The two ends of the line on the outline, each an existing vertex marked
// or a new one after its element.
void MarkLine(Program& p, int16_t v0, int16_t v1) {
  ElementStore& s = p.store;
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  const int16_t ends[2] = {v0, v1};
  for (int k = 0; k < 2; ++k) {
    const int16_t v = ends[k];
    const float x = p.crossings.X[k + 1], y = p.crossings.Y[k + 1];
    s.InsertAnchors[1] = v;
    if (s.ElemX[v] == x && s.ElemY[v] == y) {
      s.ElemValue[v] = kLineMark;
    } else {
      float mark = kLineMark;
      store::AddObjectVertex(p, store::ElemOutlineVertex, x, y, mark, 0);
    }
  }
  s.InsertAnchors[1] = 0;
}

void Redraw(Program& p, int16_t h) {
  store::DrawObject(p, h, 5);
  store::LoadCurveToTempPoints(p, h);
  store::DrawTempPoints(p, 1);
  if (p.traces.GradeTraceMode > 1) store::TraceObjectVertices(p, h);
}

bool Distinct(const Program& p) {
  const float x1 = StepX(p, 1), y1 = StepY(p, 1), x2 = StepX(p, 2), y2 = StepY(p, 2);
  return std::isfinite(x1 + y1 + x2 + y2) && (x1 != x2 || y1 != y2);
}

}  // namespace

bool LinePcsVtxVerb(Program& p, TransformState&) {
  const int16_t h = p.store.CurrentObject;
  if (!IsPiece(p, h) || !Distinct(p)) return false;
  pieces::IntersectLineWithPiece(p, StepX(p, 1), StepY(p, 1), StepX(p, 2), StepY(p, 2), StepX(p, 1), StepY(p, 1));
  int16_t v0 = 0, v1 = 0;
  if (!CrossingVertices(p, v0, v1)) return false;
  store::DrawObject(p, h, 0);
  store::DrawTempPoints(p, 0);
  MarkLine(p, v0, v1);
  Redraw(p, h);
  return true;
}

bool MirrorPartPcsVerb(Program& p, TransformState&) {
  ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  if (!IsPiece(p, h) || !Distinct(p)) return false;
  const store::TempPointList& tp = p.drawing.TempPoints;
  const int16_t pick = StepElement(p, 3);
  if (pick < 1 || pick > tp.Count) return false;
  const int16_t c = tp.VertexElement[pick];
  pieces::IntersectLineWithPiece(p, StepX(p, 1), StepY(p, 1), StepX(p, 2), StepY(p, 2), StepX(p, 1), StepY(p, 1));
  if (p.crossings.Count < 2) return false;
  if (!Replaying(p))  // the preview line of step 3
    store::DrawLine(p, p.crossings.X[1], p.crossings.Y[1], p.crossings.X[2], p.crossings.Y[2], 0);
  {
    float x1 = p.crossings.X[1], y1 = p.crossings.Y[1], x2 = p.crossings.X[2], y2 = p.crossings.Y[2];
    if (x1 == x2 && y1 == y2) return false;  // no axis
    p.tools->Mirror(1, x1, y1, x2, y2);
  }
  int16_t v0 = 0, v1 = 0;
  if (!CrossingVertices(p, v0, v1)) return false;
  const int16_t last = store::SectionEnd(s, h, 1);
  bool inside = false;
  for (int16_t e = v0; e != v1 && e != last;) {
    e = s.ElemNext[e];
    if (e == c) inside = true;
  }
  store::DrawObject(p, h, 0);
  MarkLine(p, v0, v1);
  const auto reflect = [&](int16_t from, int16_t to) {  // the elements after `from` up to `to`
    for (int16_t e = from; e != to;) {
      e = s.ElemNext[e];
      float x = s.ElemX[e], y = s.ElemY[e], mx = x, my = y;
      p.tools->Mirror(3, x, y, mx, my);
      s.ElemX[e] = mx, s.ElemY[e] = my;
    }
  };
  if (inside) {
    reflect(v0, v1);
  } else {
    reflect(store::ServiceElement(s, h, 4), v0);
    reflect(v1, store::SectionEnd(s, h, 1));
  }
  store::DrawTempPoints(p, 0);
  Redraw(p, h);
  return true;
}

}  // namespace tamsu::translate
