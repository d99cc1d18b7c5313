// cad/store: the work buffers, their loaders, the closed regeneration and the
// reversal of a chain, and the drawing of a layer in every size (see chains.h).
#include "cad/store/chains.h"

#include <cmath>
#include <utility>
#include <vector>

#include "cad/drafting/drafting_state.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/spline.h"
#include "cad/geomutil/text_util.h"
#include "cad/program.h"
#include "cad/words/messages.h"
#include "cad/store/curves.h"
#include "cad/store/draw_elements.h"
#include "cad/store/element_store.h"
#include "cad/store/formula_lists.h"
#include "cad/store/journal_file.h"
#include "cad/store/layers.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/store/size_cache.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "platform/services.h"

namespace tamsu::store {

namespace {

// ElemValue rounded half to even, without overflow for any stored value.
bool RoundsToZero(float v) { return std::nearbyint(v) == 0.0f; }

bool InRun(const ElementStore& s, int16_t e, int16_t type) {
  return e != 0 && s.ElemType[e] == type && !RoundsToZero(s.ElemValue[e]);
}

void Highlight(Program& p, int16_t e) {
  DrawElement(p, e, geomutil::PenColour(2, p.shell.layout.BackgroundColour));
}

// The picked element of step 1 and its companion.
int16_t& PickedVertex(Program& p) { return p.command.input.StepPickElement[0]; }
int16_t PickedOwner(Program& p) { return p.command.input.StepPickObject[0]; }

void SelectRun(Program& p, int16_t first) {
  workspace::WorkspaceSelection& ws = p.workspace.Selection;
  ws.SelCount = 2;
  ws.SelNode[1] = first;
  ws.SelOwner[1] = PickedOwner(p);
  ws.SelNode[2] = first;
}

void AppendChainPoint(ChainBuffer& c, float x, float y) {
  ++c.Count;
  c.X[c.Count] = x;
  c.Y[c.Count] = y;
  c.Fixed[c.Count] = 0;
}

void RefuseLongChain(Program& p) {
  ClearChainBuffer(p);
  words::ShowMessage(p, kMsgCurveTooLong);
}

}  // namespace

// ---- Emptying --------------------------------------------------------------------

void ClearChainBuffer(Program& p) {
  ChainBuffer& c = p.work.Chain;
  for (int i = 1; i <= c.Count; ++i) {
    c.PenFlag[i] = 0;
    c.SectionEnd[i] = 0;
    c.Fixed[i] = 0;
  }
  c.Count = 0;
  c.ChainMarks = {};
}

void ClearOutlineBuffer(Program& p) {
  drafting::OutlineBuffer& o = p.outline;
  for (int i = 1; i <= o.Count; ++i) o.Pen[i] = 0;
  o.Count = 0;
}

void ClearAuxPointBuffer(Program& p) {
  AuxPointBuffer& a = p.work.Aux;
  for (int i = 1; i <= a.Count; ++i) {
    a.PointMark[i] = 0;
    a.SectionMark[i] = 0;
    a.FixedMark[i] = 0;
  }
  a.Count = 0;
}

void ClearWorkBuffers(Program& p, int16_t chain, int16_t outline, int16_t aux) {
  if (chain > 0) ClearChainBuffer(p);
  if (outline > 1) ClearOutlineBuffer(p);
  if (aux > 0) ClearAuxPointBuffer(p);
}

// ---- Loaders ---------------------------------------------------------------------

int16_t RunFirstVertex(const Program& p, int16_t v, int16_t type) {
  const ElementStore& s = p.store;
  int16_t e = v;
  // A full ring of run elements cannot occur; the bound only keeps a broken
  // store from hanging the program.
  for (int guard = 0; InRun(s, e, type) && guard < 65536; ++guard) e = s.ElemPrev[e];
  if (s.ElemType[e] != type) e = s.ElemNext[e];
  return e;
}

void LoadCurveToTempPoints(Program& p, int16_t h) {
  ClearTempPoints(p);
  const ElementStore& s = p.store;
  if (h == 0) return;
  const int16_t kind = s.ElemType[h];
  if (kind != KindPiece && kind != KindDigitizedPiece) return;

  if (p.command.ReplayState[1] <= 0) {
    const int16_t sections = static_cast<int16_t>(static_cast<int32_t>(std::nearbyint(s.ElemValue[h])) / 10);
    if (sections != p.settings.CurveSectionCount) {
      p.settings.CurveSectionCount = sections;
      // Only into a layer journal that is open: file 3 of layer 0 would be the side journal.
      if (p.store.NumberingLayer > 6 && p.command.JournalLayer >= kFirstJournaledLayer) {
        const std::string line =
            JournalLine().Int(-22).Int(0).Int(sections).text();  // -22, 0, count, as the piece commands write it
        try {
          AppendJournalLines(p, kLayerJournalFile, {line});
        } catch (const vb::Error& e) {
          words::ShowMessage(p, words::kMsgPreparedError, e.description);
        }
      }
      ShowSectionCount(p);
    }
  }

  TempPointList& t = p.drawing.TempPoints;
  TempPointMoves& m = p.work.TempMoves;
  const int16_t end = SectionEnd(s, h, 1);
  if (end != 0) {
    const int16_t objectEnd = ObjectEnd(s, h);
    for (int16_t e = s.ElemNext[ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == ElemOutlineVertex && s.ElemNumber[e] != 0) {
        if (t.Count >= kTempPointListSize) {  // the whole outline or none of it
          ClearTempPoints(p);
          words::ShowMessage(p, kMsgCurveTooLong);
          break;
        }
        const int i = ++t.Count;
        t.VertexElement[i] = e;
        t.Fixed[i] = 1;
        t.VertexNumber[i] = s.ElemNumber[e];
        t.X[i] = m.OldX[i] = s.ElemX[e];
        t.Y[i] = m.OldY[i] = s.ElemY[e];
        t.PenCode[i] = PenDigit(s.ElemValue[e]);
      }
      if (e == end || e == objectEnd) break;
    }
  }
  p.seams.SeamWidthsReady = 0;
}

void LoadOutlineChain(Program& p) {
  const ElementStore& s = p.store;
  const int16_t first = RunFirstVertex(p, PickedVertex(p), ElemOutlineVertex);
  PickedVertex(p) = first;
  SelectRun(p, first);
  geomutil::ControlPointList& ctrl = p.curve.CurveControlPoints;
  ctrl.Count = 0;
  geomutil::AppendControlPoint(ctrl, s.ElemX[first], s.ElemY[first]);
  for (int16_t e = s.ElemNext[first]; InRun(s, e, ElemOutlineVertex); e = s.ElemNext[e]) {
    if (!geomutil::AppendControlPoint(ctrl, s.ElemX[e], s.ElemY[e])) break;
    p.workspace.Selection.SelNode[2] = e;
    Highlight(p, e);
  }
  if (ctrl.Count < 3) return;
  geomutil::GenerateCurvePoints(p);
  const drafting::OutlineBuffer& o = p.outline;
  AuxPointBuffer& a = p.work.Aux;
  a.Count = o.Count;
  for (int i = 1; i <= o.Count; ++i) {
    a.X[i] = o.X[i];
    a.Y[i] = o.Y[i];
    a.PointMark[i] = o.Pen[i];
    a.SectionMark[i] = (i == 1 || i == o.Count) ? 1 : 0;
  }
  ClearOutlineBuffer(p);
}

void LoadCurveVertexChain(Program& p) {
  const ElementStore& s = p.store;
  ChainBuffer& c = p.work.Chain;
  const int16_t first = RunFirstVertex(p, PickedVertex(p), ElemCurveVertex);
  PickedVertex(p) = first;
  SelectRun(p, first);
  c.Count = 0;
  AppendChainPoint(c, s.ElemX[first], s.ElemY[first]);
  Highlight(p, first);
  for (int16_t e = s.ElemNext[first]; InRun(s, e, ElemCurveVertex); e = s.ElemNext[e]) {
    Highlight(p, e);
    p.workspace.Selection.SelNode[2] = e;
    if (s.ElemValue[e] == 1.0f) continue;  // a generated point
    if (c.Count >= kWorkBufferSize) {
      RefuseLongChain(p);
      return;
    }
    AppendChainPoint(c, s.ElemX[e], s.ElemY[e]);
  }
  c.SectionEnd[1] = c.Fixed[1] = 1;
  c.SectionEnd[c.Count] = 1;
  c.Fixed[c.Count] = 1;
}

void LoadEasySegmentChain(Program& p) {
  const ElementStore& s = p.store;
  ChainBuffer& c = p.work.Chain;
  const int16_t picked = PickedVertex(p);
  c.Count = 0;
  if (s.ElemType[picked] == ElemEasySegmentVertex) {
    const int16_t next = s.ElemNext[picked];
    AppendChainPoint(c, s.ElemX[picked], s.ElemY[picked]);
    AppendChainPoint(c, s.ElemX[next], s.ElemY[next]);
    c.SectionEnd[1] = c.SectionEnd[2] = 1;
    c.Fixed[1] = c.Fixed[2] = 1;
    c.ChainPickPosition = 1;
    return;
  }
  const int16_t first = RunFirstVertex(p, picked, ElemEasyCurveVertex);
  AppendChainPoint(c, s.ElemX[first], s.ElemY[first]);
  c.SectionEnd[1] = 1;
  c.Fixed[1] = 1;
  c.ChainFirstElement = first;
  if (first == picked) c.ChainPickPosition = 1;
  for (int16_t e = s.ElemNext[first]; InRun(s, e, ElemEasyCurveVertex); e = s.ElemNext[e]) {
    if (s.ElemValue[e] != 1.0f) {
      if (c.Count >= kWorkBufferSize) {
        RefuseLongChain(p);
        return;
      }
      AppendChainPoint(c, s.ElemX[e], s.ElemY[e]);
      c.SectionEnd[c.Count] = 0;
    }
    if (e == picked) c.ChainPickPosition = c.Count;
    Highlight(p, e);
    c.ChainLastElement = e;
  }
  c.SectionEnd[c.Count] = 1;
  c.Fixed[c.Count] = 1;
}

// ---- Chains ----------------------------------------------------------------------

void RegenerateClosedCurve(Program& p) {
  ChainBuffer& c = p.work.Chain;
  const int n = c.Count;
  if (n < 3) {
    RegenerateCurve(p, 1);
    return;
  }
  if (n > kMaxClosedChain) return;

  struct Saved {
    float x, y, ox, oy;
    int16_t sectionEnd;
    int32_t fixed;
  };
  std::vector<Saved> saved(static_cast<size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) saved[static_cast<size_t>(i)] = {c.X[i], c.Y[i], c.OldX[i], c.OldY[i], c.SectionEnd[i], c.Fixed[i]};

  c.Fixed[1] = c.Fixed[n] = 1;
  int m = n;
  if (c.X[n] != c.X[1] || c.Y[n] != c.Y[1]) {
    ++m;
    c.X[m] = c.X[1];
    c.Y[m] = c.Y[1];
    c.OldX[m] = c.OldX[1];
    c.OldY[m] = c.OldY[1];
    c.Fixed[m] = c.Fixed[1];
  }
  // P(m-1), P1, P2, ..., Pm = P1, P2: one span of run-in at each end, so the
  // closed curve is smooth through its first point.
  for (int i = m; i >= 1; --i) {
    c.X[i + 1] = c.X[i];
    c.Y[i + 1] = c.Y[i];
    c.OldX[i + 1] = c.OldX[i];
    c.OldY[i + 1] = c.OldY[i];
    c.Fixed[i + 1] = c.Fixed[i];
  }
  auto copyPoint = [&c](int to, int from) {
    c.X[to] = c.X[from];
    c.Y[to] = c.Y[from];
    c.OldX[to] = c.OldX[from];
    c.OldY[to] = c.OldY[from];
    c.Fixed[to] = c.Fixed[from];
  };
  copyPoint(1, m);      // P(m-1), now at place m
  copyPoint(m + 2, 3);  // P2, now at place 3
  c.Count = static_cast<int16_t>(m + 2);
  for (int i = 1; i <= c.Count; ++i) c.SectionEnd[i] = 0;
  c.SectionEnd[1] = c.SectionEnd[c.Count] = 1;

  RegenerateCurve(p, 1);

  AuxPointBuffer& a = p.work.Aux;
  const int s = p.settings.CurveSectionCount;
  if (s >= 1 && a.Count > 2 * s) {
    for (int i = s + 1; i <= a.Count; ++i) {
      a.X[i - s] = a.X[i];
      a.Y[i - s] = a.Y[i];
      a.PointMark[i - s] = a.PointMark[i];
      a.SectionMark[i - s] = a.SectionMark[i];
      a.FixedMark[i - s] = a.FixedMark[i];
    }
    a.Count = static_cast<int16_t>(a.Count - 2 * s);
  } else {
    ClearAuxPointBuffer(p);
  }

  ClearChainBuffer(p);
  c.Count = static_cast<int16_t>(n);
  for (int i = 1; i <= n; ++i) {
    const Saved& v = saved[static_cast<size_t>(i)];
    c.X[i] = v.x;
    c.Y[i] = v.y;
    c.OldX[i] = v.ox;
    c.OldY[i] = v.oy;
    c.SectionEnd[i] = v.sectionEnd;
    c.Fixed[i] = v.fixed;
  }
}

void ReverseChainBuffer(Program& p) {
  ChainBuffer& c = p.work.Chain;
  const int n = c.Count;
  for (int i = 1; i <= n / 2; ++i) {
    const int j = n + 1 - i;
    std::swap(c.X[i], c.X[j]);
    std::swap(c.Y[i], c.Y[j]);
    std::swap(c.OldX[i], c.OldX[j]);
    std::swap(c.OldY[i], c.OldY[j]);
    if (i == 1) continue;  // the ends keep their flags in place
    std::swap(c.PenFlag[i], c.PenFlag[j]);
    std::swap(c.SectionEnd[i], c.SectionEnd[j]);
    std::swap(c.Fixed[i], c.Fixed[j]);
  }
  for (int i = 2; i <= n - 1; ++i) {
    if (c.PenFlag[i] != 0) continue;
    c.PenFlag[i] = 1;
    c.PenFlag[i + 1] = 0;
    ++i;  // go on after the point that now lacks the line
  }
}

void RedrawBuffers(Program& p) {
  int16_t chain = 0, outline = 0, aux = 0;
  DrawHighlightMarkers(p, p.work.Chain.Count, chain, p.outline.Count, outline, p.work.Aux.Count, aux);
  ClearWorkBuffers(p, 1, 2, 1);
  DrawSelectedElements(p, 0);
}

void DrawLayerForAllSizes(Program& p, int16_t layer) {
  if (layer < kFirstJournaledLayer) return;
  ElementStore& s = p.store;
  // Ids do not survive a restore from the pool: keep numbers and find the
  // elements again afterwards.
  const int16_t currentNumber = s.CurrentObject != 0 ? s.ElemNumber[s.CurrentObject] : int16_t{0};

  SwapSizeGeometry(p, 1);
  const int16_t previous = p.layers.CurrentLayer;
  p.layers.CurrentLayer = layer;
  for (int16_t i = 1; i <= p.sizeTable.SizeCount; ++i) {
    if (p.shell.ShownGradedSize != 0 && p.shell.ShownGradedSize != i) continue;
    p.sizeTable.CurrentSize = i;
    SwapSizeGeometry(p, 0);
    DrawLayerElements(p, static_cast<int16_t>(i + 1));
  }
  p.sizeTable.CurrentSize = p.sizeTable.BaseSize;
  SwapSizeGeometry(p, 0);
  p.layers.CurrentLayer = previous;
  SwapSizeGeometry(p, 0);
  if (p.pieces.CompareSizeShown != 0) {
    p.sizeTable.CurrentSize = p.sizeTable.CompareSize;
    SwapSizeGeometry(p, 0);
  }

  if (p.sizeCache.VirtualData == 0 || previous < kFirstJournaledLayer) return;  // the ids stayed
  s.CurrentObject = currentNumber != 0 ? geomutil::FindObjectByNumber(p, currentNumber) : int16_t{0};
  TempPointList& t = p.drawing.TempPoints;
  for (int i = 1; i <= t.Count; ++i)
    t.VertexElement[i] = s.CurrentObject != 0 ? geomutil::FindObjectVertex(p, s.CurrentObject, t.VertexNumber[i])
                                              : int16_t{0};
}

// ---- Section labels ---------------------------------------------------------------

void ShowSectionCount(Program& p) {
  settings::Settings& c = p.settings;
  if (c.CurveSectionCount <= 0) c.CurveSectionCount = c.DefaultSectionCount;
  if (!p.os) return;
  for (std::string_view palette : {"CrvFrm", "PieceFrm", "ArrangeFrm"}) {
    platform::ui::Form* f = platform::ui::FindForm(p.os->windows, palette);
    if (!f || !f->visible) continue;
    if (platform::ui::Control* label = f->Find("ScnLab")) label->caption = vb::CStr(c.CurveSectionCount);
  }
}

}  // namespace tamsu::store
