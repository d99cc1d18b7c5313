// cad/pieces: the loaders and figures of the dragged outlines
// (preview_outlines.h).
#include "cad/pieces/preview_outlines.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cad/command/preview/rubber_band.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/drafting/outline_buffer.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/text_store.h"
#include "cad/plot/plot_form.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_texts.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/store/size_cache.h"
#include "cad/words/messages.h"
#include "cad/workspace/curve_runs.h"
#include "common/vb_error.h"
#include "geometry/tools.h"

namespace tamsu::pieces {

namespace {

constexpr double kDegree = 0.017453292519943278;  // pi / 180
constexpr int kRingLength = 65536;  // no walk along the ring goes round more than once

const auto& In(const Program& p) { return p.command.input; }
size_t StepIndex(int step) { return static_cast<size_t>(step - 1); }

// A vertex's integer value: its ElemValue to the nearest whole number, halves
// to even. Values are small pen codes; a wild one reads as 0.
int16_t VertexCode(float value) {
  if (!(std::fabs(value) < 32767.0f)) return 0;
  return static_cast<int16_t>(std::lrint(value));
}

// Appends a point; false (nothing appended) once the buffer is full.
bool Append(Program& p, float x, float y, int16_t pen) {
  drafting::OutlineBuffer& o = p.outline;
  if (o.Count >= drafting::kOutlineBufferSize) return false;
  ++o.Count;
  o.X[o.Count] = x;
  o.Y[o.Count] = y;
  o.Pen[o.Count] = pen;
  return true;
}

bool AppendElement(Program& p, int16_t e, int16_t pen) { return Append(p, p.store.ElemX[e], p.store.ElemY[e], pen); }

// From `from` to `to` along ElemNext, both appended; a walk that never meets
// `to` stops after one turn of the ring, at an empty link or a full buffer.
void AppendRun(Program& p, int16_t from, int16_t to) {
  const store::ElementStore& s = p.store;
  int16_t e = from;
  for (int n = 0; n < kRingLength && e != 0; ++n) {
    if (!AppendElement(p, e, 1) || e == to || to == 0) return;
    e = s.ElemNext[e];
  }
}

// A selection left from before goes back to its own colours and is emptied.
void PutSelectionAway(Program& p) {
  if (p.workspace.Selection.SelCount > 0) store::DrawSelectedElements(p, 0);
}

// ---- Symbols -------------------------------------------------------------------

bool IsSymbolPart(const store::ElementStore& s, int16_t e) {
  return e != 0 && s.ElemType[e] == store::ElemSymbolVertex && VertexCode(s.ElemValue[e]) % 10 != 0;
}

// The first vertex of the symbol that e belongs to: back from e while the
// element is a symbol vertex that continues a symbol.
int16_t SymbolStart(const Program& p, int16_t e) {
  const store::ElementStore& s = p.store;
  for (int n = 0; n < kRingLength && IsSymbolPart(s, e); ++n) e = s.ElemPrev[e];
  return e;
}

// ---- Nesting -------------------------------------------------------------------

// The centre of the extent of object h (header: least and greatest x; the
// element after it: least and greatest y).
void ExtentCentre(const Program& p, int16_t h, float& x, float& y) {
  const store::ElementStore& s = p.store;
  const int16_t s1 = s.ElemNext[h];
  x = (s.ElemX[h] + s.ElemY[h]) / 2;
  y = (s.ElemX[s1] + s.ElemY[s1]) / 2;
}

// Turns the buffer about (cx, cy) by `quarters` quarter turns counter-
// clockwise; any value outside 1..3 turns nothing.
void TurnByQuarters(Program& p, int quarters, float cx, float cy) {
  static constexpr float kCos[] = {1, 0, -1, 0}, kSin[] = {0, 1, 0, -1};
  if (quarters < 1 || quarters > 3) return;
  const float c = kCos[quarters], sn = kSin[quarters];
  drafting::OutlineBuffer& o = p.outline;
  for (int i = 1; i <= o.Count; ++i) {
    const float dx = o.X[i] - cx, dy = o.Y[i] - cy;
    o.X[i] = cx + dx * c - dy * sn;
    o.Y[i] = cy + dx * sn + dy * c;
  }
}

// The outline of `piece` about its centre, which becomes the point of step 1.
void LoadAboutCentre(Program& p, int16_t piece, int quarters) {
  auto& in = p.command.input;
  drafting::LoadOutlineBuffer(p, piece, 0);
  float cx = 0, cy = 0;
  ExtentCentre(p, piece, cx, cy);
  in.StepX[0] = cx;
  in.StepY[0] = cy;
  TurnByQuarters(p, quarters, cx, cy);
}

// The piece a nest pick names: the picked object itself in the current layer
// and size, else the object of its number in the pick's layer and the shown
// size, with the layer and the size put back afterwards.
int16_t NestPickedPiece(Program& p) {
  const auto& in = In(p);
  const int16_t picked = in.StepPickObject[0], layer = in.StepPickLayer[0];
  const int16_t shown = p.shell.ShownGradedSize;
  auto& sizes = p.sizeTable;
  if (layer == p.layers.CurrentLayer && (shown == 0 || shown == sizes.BaseSize)) return picked;
  const int16_t number = p.store.ElemNumber[picked];
  store::SwapSizeGeometry(p, 1);
  const int16_t current = p.layers.CurrentLayer;
  p.layers.CurrentLayer = layer;
  sizes.CurrentSize = shown;
  store::SwapSizeGeometry(p, 0);
  const int16_t piece = geomutil::FindObjectByNumber(p, number);
  p.layers.CurrentLayer = current;
  sizes.CurrentSize = sizes.BaseSize;
  store::SwapSizeGeometry(p, 0);
  return piece;
}

// ---- Figures -------------------------------------------------------------------

// 171, 172, 174 to 178, 180, 195: the buffer shifted by the cursor's offset
// from the point of the step before.
void MovedOutline(Program& p, float x, float y) {
  const drafting::OutlineBuffer& o = p.outline;
  const int16_t step = p.command.record.CurrentStep;
  if (o.Count < 2 || step < 2) return;
  const float dx = x - In(p).StepX[StepIndex(step - 1)], dy = y - In(p).StepY[StepIndex(step - 1)];
  const int32_t colour = p.shell.RubberBandColour;
  const int n = std::min<int>(o.Count, drafting::kOutlineBufferSize);
  store::DrawLine(p, o.X[1] + dx, o.Y[1] + dy, o.X[2] + dx, o.Y[2] + dy, colour);
  for (int i = 3; i <= n; ++i)
    if (o.Pen[i] != kPenNoLine) store::DrawLine(p, o.X[i - 1] + dx, o.Y[i - 1] + dy, o.X[i] + dx, o.Y[i] + dy, colour);
}

// 179: the grain line held at the fraction t of step 1 (0 its start, 1 its
// middle, 2 its end).
void GrainAtFraction(Program& p, float x, float y) {
  const drafting::OutlineBuffer& o = p.outline;
  if (o.Count < 2) return;
  const float t = In(p).StepValue[0];
  const float ax = o.X[1] + (o.X[2] - o.X[1]) / 2 * t, ay = o.Y[1] + (o.Y[2] - o.Y[1]) / 2 * t;
  const float dx = x - ax, dy = y - ay;
  store::DrawLine(p, o.X[1] + dx, o.Y[1] + dy, o.X[2] + dx, o.Y[2] + dy, p.shell.RubberBandColour);
}

// 183: the buffer turned about the point of step 1 by the angle from the
// direction of step 2 to that of the cursor.
void TurnedOutline(Program& p, float x, float y) {
  const drafting::OutlineBuffer& o = p.outline;
  if (o.Count < 2) return;
  const auto& in = In(p);
  const float sx = in.StepX[0], sy = in.StepY[0];
  float q1 = 0, q2 = 0;
  p.tools->Angles(sx, sy, in.StepX[1], in.StepY[1], q1);
  p.tools->Angles(sx, sy, x, y, q2);
  const double theta = (static_cast<double>(q2) - q1) * kDegree;
  const float c = static_cast<float>(std::cos(theta)), sn = static_cast<float>(std::sin(theta));
  const auto turned = [&](int i, float& tx, float& ty) {
    const float dx = o.X[i] - sx, dy = o.Y[i] - sy;
    tx = sx + dx * c - dy * sn;
    ty = sy + dx * sn + dy * c;
  };
  const int32_t colour = p.shell.RubberBandColour;
  const int n = std::min<int>(o.Count, drafting::kOutlineBufferSize);
  float px = 0, py = 0;
  turned(1, px, py);
  for (int i = 2; i <= n; ++i) {
    float tx = 0, ty = 0;
    turned(i, tx, ty);
    store::DrawLine(p, px, py, tx, ty, colour);
    px = tx, py = ty;
  }
}

}  // namespace

void LoadCurrentPieceOutline(Program& p, int16_t) {
  const int16_t h = p.store.CurrentObject;
  if (h == 0) {
    store::ClearOutlineBuffer(p);  // no piece: nothing of an earlier command is dragged
    return;
  }
  drafting::LoadOutlineBuffer(p, h, 0);
}

void LoadGrainLine(Program& p, int16_t) {
  const store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  store::ClearOutlineBuffer(p);
  if (h == 0) return;
  const int16_t a = s.ElemNext[s.ElemNext[h]];
  AppendElement(p, a, 1);
  AppendElement(p, s.ElemNext[a], 1);
}

void LoadSegmentPreview(Program& p, int16_t) {
  PutSelectionAway(p);
  const int16_t v = In(p).StepPickElement[0];
  store::ClearOutlineBuffer(p);
  if (v == 0) return;
  AppendElement(p, v, 1);
  AppendElement(p, p.store.ElemNext[v], 1);
}

void LoadSegmentRunPreview(Program& p, int16_t) {
  PutSelectionAway(p);
  const int16_t v = In(p).StepPickElement[0];
  store::ClearOutlineBuffer(p);
  if (v == 0) return;
  int16_t first = 0, last = 0;
  workspace::FindCurveRunEnds(p, v, first, last);
  if (first == 0) return;
  if (last == 0) {
    AppendElement(p, first, 1);  // a run that stops at its start: the start alone
    return;
  }
  AppendRun(p, first, last);
}

void LoadPartSegmentPreview(Program& p, int16_t) {
  PutSelectionAway(p);
  const auto& in = In(p);
  const int16_t a = in.StepPickElement[0], b = in.StepPickElement[1];
  if (a == 0 || b == 0 || a == b || in.StepPickObject[0] != in.StepPickObject[1]) return;
  int16_t first = 0, last = 0;
  workspace::MatchCurveRunEnds(p, a, b, first, last);
  if (first == 0 || last == 0) return;
  store::ClearOutlineBuffer(p);
  AppendRun(p, first, last);
}

void LoadNestPiecePreview(Program& p, int16_t) {
  if (In(p).StepPickObject[0] == 0) {
    store::ClearOutlineBuffer(p);
    return;
  }
  const int16_t piece = NestPickedPiece(p);
  if (piece == 0) {
    store::ClearOutlineBuffer(p);
    return;
  }
  store::DrawObject(p, piece, 0);
  LoadAboutCentre(p, piece, plot::NestRotationChosen(p));
}

void LoadNestedPiecePreview(Program& p, int16_t) {
  const auto& in = In(p);
  const int16_t piece = in.StepPickObject[0], slot = in.StepPickElement[0];
  if (piece == 0) {
    store::ClearOutlineBuffer(p);
    return;
  }
  int quarters = 0;
  if (slot >= 1 && slot <= plot::kPlotNestSize) quarters = p.plot.PlotNest.Entries[StepIndex(slot)].NestRotation;
  LoadAboutCentre(p, piece, quarters);
}

void LoadSymbolPreview(Program& p, int16_t) {
  const store::ElementStore& s = p.store;
  store::ClearOutlineBuffer(p);
  int16_t e = SymbolStart(p, In(p).StepElement[0]);
  if (e == 0 || s.ElemType[e] != store::ElemSymbolVertex) return;
  AppendElement(p, e, VertexCode(s.ElemValue[e]));
  e = s.ElemNext[e];
  for (int n = 0; n < kRingLength && IsSymbolPart(s, e); ++n, e = s.ElemNext[e])
    if (!AppendElement(p, e, VertexCode(s.ElemValue[e]))) return;
}

void LoadSymbolEditChain(Program& p, int16_t) {
  const store::ElementStore& s = p.store;
  auto& in = p.command.input;
  store::ChainBuffer& c = p.work.Chain;
  const int16_t picked = in.StepElement[0];
  const bool insert = p.command.record.CommandVerb == "InsertSymbol";
  store::ClearChainBuffer(p);
  in.StepElement[1] = 0;  // no stale position: a picked point left out of the chain drags nothing
  const auto add = [&](float x, float y, int16_t sectionEnd) {
    if (c.Count >= store::kWorkBufferSize) return false;
    ++c.Count;
    c.X[c.Count] = c.OldX[c.Count] = x;
    c.Y[c.Count] = c.OldY[c.Count] = y;
    c.SectionEnd[c.Count] = sectionEnd;
    return true;
  };
  // The picked point's position; for an insert, the new point after it.
  const auto notePicked = [&](int16_t e) {
    if (e != picked) return;
    if (insert) add(s.ElemX[e], s.ElemY[e], 0);
    in.StepElement[1] = c.Count;
  };
  int16_t e = SymbolStart(p, picked);
  if (e == 0 || s.ElemType[e] != store::ElemSymbolVertex) return;
  add(s.ElemX[e], s.ElemY[e], 1);
  notePicked(e);
  e = s.ElemNext[e];
  for (int n = 0; n < kRingLength && IsSymbolPart(s, e); ++n, e = s.ElemNext[e]) {
    const float value = s.ElemValue[e];
    if (value == 1) continue;  // a plain line point is not edited
    const int16_t code = VertexCode(value);
    if (!add(s.ElemX[e], s.ElemY[e], value == 9 ? int16_t{9} : static_cast<int16_t>(code % 2 != 0 ? 0 : 1))) break;
    notePicked(e);
  }
  c.Fixed[1] = 1;
  c.Fixed[c.Count] = 1;
}

void LoadMoldSelectionPreview(Program& p, int16_t) {
  const store::ElementStore& s = p.store;
  const workspace::WorkspaceSelection& w = p.workspace.Selection;
  store::ClearOutlineBuffer(p);
  const int n = std::clamp<int>(w.SelCount, 0, workspace::kWorkspaceSelectionSize);
  // A run never passes the end of the layer's point list, where the molds
  // are: an end that does not come after its first element stops there.
  const int16_t listEnd = p.layers.LayerPointLast[p.layers.CurrentLayer];
  for (int i = 1; i <= n; ++i) {
    int16_t e = w.SelNode[i];
    const int16_t last = w.SelTag[i];
    if (e == 0) continue;
    if (s.ElemType[e] != store::ElemMoldText) {
      if (!AppendElement(p, e, kPenNoLine)) return;
    } else {
      std::string text;
      bool read = true;
      try {
        text = geomutil::ReadTextRecord(p, s.ElemValue[e]);
      } catch (const vb::Error& err) {
        words::ShowMessage(p, words::kMsgPreparedError, err.description);  // no frame: its anchor stands for it
        read = false;
      }
      float size = 0, angle = 0, x = s.ElemX[e], y = s.ElemY[e];
      int32_t colour = 0;
      // Measuring no text would take its place from the empty fields too.
      if (read) store::DrawElementText(p, store::kTextMeasure, text, size, angle, x, y, colour);
      if (size > 0) {
        const auto& box = p.elementTexts;
        if (!Append(p, box.TextBoxX[0], box.TextBoxY[0], kPenNoLine)) return;
        for (size_t k : {1, 2, 3, 0})
          if (!Append(p, box.TextBoxX[k], box.TextBoxY[k], 1)) return;
      } else if (!Append(p, x, y, kPenNoLine)) {  // no height, no frame: its anchor alone
        return;
      }
    }
    for (int k = 0; k < kRingLength && e != last && last != 0 && e != listEnd; ++k) {
      e = s.ElemNext[e];
      if (e == 0) break;
      const float value = s.ElemValue[e];
      if (!AppendElement(p, e, value != 0 ? VertexCode(value) : kPenNoLine)) return;
    }
  }
}

void RegisterOutlinePreviews(Program& p) {
  command::RegisterStepOperation(p, 171, LoadCurrentPieceOutline);  // with 183
  command::RegisterStepOperation(p, 172, LoadGrainLine);            // with 179
  command::RegisterStepOperation(p, 174, LoadSegmentPreview);
  command::RegisterStepOperation(p, 175, LoadSegmentRunPreview);
  command::RegisterStepOperation(p, 176, LoadPartSegmentPreview);
  command::RegisterStepOperation(p, 177, LoadNestPiecePreview);
  command::RegisterStepOperation(p, 178, LoadNestedPiecePreview);
  command::RegisterStepOperation(p, 180, LoadSymbolPreview);
  command::RegisterStepOperation(p, 182, LoadSymbolEditChain);
  command::RegisterStepOperation(p, 195, LoadMoldSelectionPreview);
  for (int16_t code : {171, 172, 174, 175, 176, 177, 178, 180, 195}) command::RegisterStepFigure(p, code, MovedOutline);
  command::RegisterStepFigure(p, 179, GrainAtFraction);
  command::RegisterStepFigure(p, 183, TurnedOutline);
}

}  // namespace tamsu::pieces
