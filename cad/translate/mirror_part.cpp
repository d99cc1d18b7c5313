// cad/translate: a straight line laid across a piece: its two ends marked
// as outline vertices ("LinePcsVtx"), and the part of the outline on one
// side of it turned over it ("MirrorPartPcs"); and one half of a piece
// shaped on its mirror image ("ModifyMirrPcs").
#include <cmath>
#include <cstdint>

#include "cad/pieces/cut_crossings.h"
#include "cad/pieces/piece_modify.h"
#include "cad/pieces/preview_mirrors.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/journal_file.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/redraw.h"
#include "cad/store/output_device.h"
#include "cad/store/traces.h"
#include "cad/translate/translate_internal.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "geometry/tools.h"

namespace tamsu::translate {

namespace {

using store::ElementStore;
constexpr float kLineMark = 2;  // an outline vertex that ends a line laid across the piece

bool IsPiece(const Program& p, int16_t h) {
  if (h == 0) return false;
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

namespace {

struct Pt {
  float x, y;
};

// The -79 preview's figures off the screen and its buffers emptied; the
// curve it regenerated goes back into the AuxPointBuffer, from where the
// preview kept it (PolylineBufferB from its third point).
void EndMirrorPreview(Program& p) {
  store::AuxPointBuffer& aux = p.work.Aux;
  drafting::OutlineBuffer& guide = p.redraw.PolylineBufferA;
  drafting::OutlineBuffer& axis = p.redraw.PolylineBufferB;
  for (int i = 1; i <= aux.Count && i + 2 <= axis.Count; ++i) aux.X[i] = axis.X[i + 2], aux.Y[i] = axis.Y[i + 2];
  store::RedrawBuffers(p);
  int16_t erase = 0, eraseB = 0;
  store::DrawBufferChain(p, guide.Count, erase, axis.Count, eraseB);
  guide.Count = 0;
  axis.Count = 0;
}

// The similarity that carries the journaled neighbours (b1, b2) onto their
// present places, applied to q.
Pt FollowNeighbours(Program& p, Pt b1, Pt b2, Pt t1, Pt t2, Pt q) {
  p.tools->Depend(0, b1.x, b1.y, b2.x, b2.y);
  p.tools->Depend(1, t1.x, t1.y, t2.x, t2.y);
  Pt out{q.x, q.y};
  p.tools->Depend(2, q.x, q.y, out.x, out.y);
  return out;
}

}  // namespace

bool ModifyMirrPcsVerb(Program& p, TransformState&) {
  ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  store::TempPointList& tp = p.drawing.TempPoints;
  auto& in = p.command.input;
  grading::GradingState& g = p.grading;
  const bool replaying = Replaying(p);
  if (!replaying) EndMirrorPreview(p);
  const int16_t journaledMode = g.ReplayTransformMode;
  g.ReplayTransformMode = 0;  // a record serves the command that follows it only
  if (!IsPiece(p, h)) return false;
  int16_t a = StepElement(p, 1), b = StepElement(p, 2);
  const int16_t c = StepElement(p, 3), pick = StepElement(p, 4);
  const auto listed = [&](int16_t k) { return k >= 1 && k <= tp.Count; };
  if (!listed(a) || !listed(b) || !listed(c)) return false;
  if (a > b) p.tools->SwapI(a, b);
  float ax = tp.X[a], ay = tp.Y[a], bx = tp.X[b], by = tp.Y[b];
  if (ax == bx && ay == by) return false;  // no axis
  pieces::MirrorHalf half;
  if (!pieces::WalkMirrorHalf(s, h, tp.VertexElement[a], tp.VertexElement[b], tp.VertexElement[c], half)) return false;
  // The picked point of the preview: its start is point 1, then each
  // numbered vertex; both ends lie on the axis and are not moved.
  std::vector<int16_t> numbered{half.vertices.front()};
  for (size_t i = 1; i < half.vertices.size(); ++i)
    if (s.ElemNumber[half.vertices[i]] != 0) numbered.push_back(half.vertices[i]);
  if (pick <= 1 || static_cast<size_t>(pick) >= numbered.size()) return false;
  const int16_t m = numbered[static_cast<size_t>(pick - 1)];
  int16_t k = 0;
  for (int16_t i = 1; i < tp.Count && k == 0; ++i)
    if (tp.VertexElement[i] == m) k = i;
  if (k == 0) return false;
  const int16_t prev = k == 1 ? static_cast<int16_t>(tp.Count - 1) : static_cast<int16_t>(k - 1);
  const int16_t next = static_cast<int16_t>(k + 1);
  if (!listed(prev) || !listed(next)) return false;
  const bool curvePoint = (tp.PenCode[k] & 1) != 0;
  p.tools->Mirror(1, ax, ay, bx, by);

  Pt target{StepX(p, 5), StepY(p, 5)};
  if (!replaying) {
    float qx = target.x, qy = target.y, rx = qx, ry = qy;
    p.tools->Mirror(3, qx, qy, rx, ry);
    target = {rx, ry};
    if (!std::isfinite(target.x + target.y)) return false;
    // The journal keeps the reflected point, as it was placed.
    in.StepX[4] = in.StepJournalX[4] = target.x;
    in.StepY[4] = in.StepJournalY[4] = target.y;
    in.StepSnapKind[4] = 0;
    in.StepOffsetX[4] = in.StepOffsetY[4] = 0;
    in.StepPickElement[4] = in.StepPickElement2[4] = in.StepPickObject[4] = in.StepPickObject2[4] = 0;
    if (p.command.MacroLayer >= store::kFirstJournaledLayer) {
      store::JournalLine line;
      if (!curvePoint) {
        g.ReplayOffsetX = target.x - tp.X[k];
        g.ReplayOffsetY = target.y - tp.Y[k];
        line.Int(-2).Single(g.ReplayOffsetX).Single(g.ReplayOffsetY);
      } else {
        line.Int(-3).Single(tp.X[prev]).Single(tp.Y[prev]).Single(tp.X[next]).Single(tp.Y[next]);
      }
      try {
        store::AppendJournalLines(p, store::kLayerJournalFile, {line.text()});
      } catch (const vb::Error& e) {
        // Without its record the move could not be made again in another size.
        words::ShowMessage(p, words::kMsgPreparedError, e.description);
        return false;
      }
    }
  } else if (journaledMode == -2) {
    target = {tp.X[k] + g.ReplayOffsetX, tp.Y[k] + g.ReplayOffsetY};
  } else if (journaledMode == -3) {
    target = FollowNeighbours(p, {g.ReplayPoints[0], g.ReplayPoints[1]}, {g.ReplayPoints[2], g.ReplayPoints[3]},
                              {tp.X[prev], tp.Y[prev]}, {tp.X[next], tp.Y[next]}, {in.StepJournalX[4], in.StepJournalY[4]});
  }
  if (!std::isfinite(target.x + target.y)) return false;

  store::DrawTempPoints(p, 2);
  store::DrawObject(p, h, 0);
  tp.X[k] = target.x, tp.Y[k] = target.y;
  pieces::RegenerateAroundPoint(p, k);
  Redraw(p, h);
  return true;
}

}  // namespace tamsu::translate
