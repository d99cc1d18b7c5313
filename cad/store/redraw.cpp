// cad/store: selection highlights, the work-buffer drawing and the full
// redraw (see redraw.h).
#include "cad/store/redraw.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/digi_lists.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/words/not_built.h"
#include "cad/store/layers.h"
#include "cad/store/output_device.h"
#include "cad/store/piece_output.h"
#include "cad/store/redraw_access.h"
#include "platform/canvas.h"
#include "platform/plot_recorder.h"

namespace tamsu::store {

namespace ra = redraw_access;

namespace {

constexpr int kRingLength = 65536;  // no walk goes round the ring more than once

int32_t Own(const Program& p, int16_t e) { return p.store.ElemAttr[e] / 10; }

// Resolves a buffer's colour argument against its memory; true when the
// buffer is to be drawn (the memory then takes the colour).
bool Resolve(int16_t& c, int16_t& m, bool filled) {
  if (c < 0 && m > 0) c = m;
  if (c == 0 && m == 0) c = -1;
  if (c < 0 || !filled) return false;
  m = c;
  return true;
}

int Used(int16_t count, int size) { return std::clamp<int>(count, 0, size); }

void DrawPolyline(Program& p, const drafting::OutlineBuffer& b, int16_t count, int32_t rgb) {
  const int n = Used(count, drafting::kOutlineBufferSize);
  for (int i = 2; i <= n; ++i)
    if (b.Pen[i] != 0) DrawLine(p, b.X[i - 1], b.Y[i - 1], b.X[i], b.Y[i], rgb);
}

// The elements after `from` up to and including `to`, each in the colour
// `pick` gives; a run whose end is never met stops after one round.
template <class Pick>
void DrawRun(Program& p, int16_t from, int16_t to, Pick pick) {
  int16_t e = from;
  for (int n = 0; n < kRingLength && e != to; ++n) {
    e = p.store.ElemNext[e];
    if (e == 0) return;
    DrawElement(p, e, pick(e));
  }
}

// A selection entry with the mold window open: its mold text, then the
// elements up to its third value.
void DrawMoldRun(Program& p, int i, int32_t rgb) {
  const workspace::WorkspaceSelection& w = p.workspace.Selection;
  const int16_t e = w.SelNode[i];
  if (e == 0) return;
  if (p.store.ElemType[e] == ElemMoldText) DrawElement(p, e, rgb);
  DrawRun(p, e, w.SelTag[i], [rgb](int16_t) { return rgb; });
}

void Recolour(Program& p, int16_t e, int32_t rgb) {
  int32_t& a = p.store.ElemAttr[e];
  a = rgb * 10 + a % 10;
}

// Every element of object h after its fourth service element gets the
// screen colour of its kind, for mode 5 of the selection drawing.
void RecolourObject(Program& p, int16_t h) {
  ElementStore& s = p.store;
  const int16_t kind = s.ElemType[h];
  const int16_t end = ObjectEnd(s, h), s4 = ServiceElement(s, h, 4);
  if (kind == KindDimension) {
    for (int k = 2; k <= 4; ++k) Recolour(p, ServiceElement(s, h, k), p.shell.layout.DimensionColour);
    return;
  }
  if (kind == KindHatch) {
    Recolour(p, ServiceElement(s, h, 2), p.shell.layout.HatchColour);
    return;
  }
  int16_t code = 0;
  int16_t e = s4;
  for (int32_t n = 0; e != end && n < kRingLength; ++n) {
    e = s.ElemNext[e];
    int32_t c = p.shell.layout.PatternColour;
    if (kind == KindText) {
      c = p.shell.layout.TextColour;
    } else {
      switch (s.ElemType[e]) {
        case ElemSeamVertex: c = p.shell.layout.DimensionColour; break;
        case ElemNotchVertex: c = p.shell.layout.TextColour; break;
        case ElemSymbolVertex:
          if (PenDigit(s.ElemValue[e]) == 0) code = SymbolPenCode(p, e);
          c = code == 8 ? p.shell.layout.GeometryColour : p.shell.layout.HatchColour;
          break;
        default: break;
      }
    }
    Recolour(p, e, c);
  }
}

void DrawObjectByKind(Program& p, int16_t h, int16_t colour) { DrawObjectOfKind(p, h, colour); }

// Selection colours by mode: vertices, points (RGB, -1 = own colour) and the
// drawer colour of objects.
struct SelectionColours {
  int32_t vertex, point;
  int16_t object;
};
SelectionColours ColoursOf(const Program& p, int16_t mode) {
  const int32_t back = p.shell.layout.BackgroundColour, red = ra::Pen(p, 2);
  switch (mode) {
    case -1: return {back, back, 0};
    case 1: return {red, red, 2};
    case 2: return {red, -1, 2};
    case 3: return {-1, red, 2};
    case 4: return {red, red, -1};
    default: return {-1, -1, -1};  // 0 and 5
  }
}

// One vertex entry: the elements it stands for, recoloured first in mode 5.
void DrawVertexEntry(Program& p, int i, int16_t mode, int32_t colour, int16_t& figureCode) {
  ElementStore& s = p.store;
  const workspace::WorkspaceSelection& w = p.workspace.Selection;
  const int16_t v = w.SelNode[i];
  const int16_t t = s.ElemType[v];
  bool first = true;
  auto pick = [&](int16_t e) {
    if (mode == 5 && (first || (t != ElemSymbolVertex && t != ElemNotchVertex))) {
      int32_t c = p.shell.layout.PatternColour;
      if (t == ElemNotchVertex) c = p.shell.layout.TextColour;
      if (t == ElemSymbolVertex) c = figureCode == 8 ? p.shell.layout.GeometryColour : p.shell.layout.HatchColour;
      Recolour(p, e, c);
    }
    first = false;
    return colour < 0 ? Own(p, e) : colour;
  };
  switch (t) {
    case ElemOutlineVertex:
    case ElemCurveVertex:
      if (i < w.SelCount) DrawRun(p, v, w.SelNode[i + 1], pick);
      break;
    case ElemArcVertex: {
      const int16_t e = s.ElemNext[v];
      DrawElement(p, e, pick(e));
      break;
    }
    case ElemSymbolVertex:
    case ElemNotchVertex: {
      if (t == ElemSymbolVertex && PenDigit(s.ElemValue[v]) == 0) figureCode = SymbolPenCode(p, v);
      int16_t e = s.ElemNext[v];
      for (int n = 0; n < kRingLength && s.ElemType[e] == t && PenDigit(s.ElemValue[e]) != 0; ++n) {
        DrawElement(p, e, pick(e));
        e = s.ElemNext[e];
      }
      break;
    }
    default:
      DrawElement(p, v, pick(v));
      break;
  }
}

}  // namespace

// ---- Work buffers ------------------------------------------------------------------

void DrawHighlightMarkers(Program& p, int16_t chainCount, int16_t& chainColour, int16_t outlineCount,
                          int16_t& outlineColour, int16_t auxCount, int16_t& auxColour) {
  if (!DrawingAllowed(p)) return;
  std::array<int16_t, 5>& m = p.redraw.BufferColourMemory;
  const bool drawChain = Resolve(chainColour, m[kMemChain], chainCount > 0);
  const bool drawOutline = Resolve(outlineColour, m[kMemOutline], outlineCount > 1);
  const bool drawAux = Resolve(auxColour, m[kMemAux], auxCount > 0);
  const int32_t back = p.shell.layout.BackgroundColour;
  auto marks = [&](int16_t c, int16_t i) { return c == 0 ? back : ra::Pen(p, i); };

  if (drawAux) {
    const AuxPointBuffer& a = p.work.Aux;
    const int32_t line = ra::Pen(p, auxColour), yellow = marks(auxColour, 3), green = marks(auxColour, 4),
                  red = marks(auxColour, 2);
    const int n = Used(auxCount, kWorkBufferSize);
    for (int i = 1; i <= n; ++i) {
      if (i > 1 && a.PointMark[i] >= 0) DrawLine(p, a.X[i - 1], a.Y[i - 1], a.X[i], a.Y[i], line);
      if (a.PointMark[i] != 0) DrawPointMarker(p, kMarkCross, a.X[i], a.Y[i], yellow);
      // The first point's section mark is red, the later ones green.
      if (a.SectionMark[i] != 0) DrawPointMarker(p, kMarkSquare, a.X[i], a.Y[i], i == 1 ? red : green);
      if (a.FixedMark[i] != 0) DrawPointMarker(p, kMarkCircle, a.X[i], a.Y[i], red);
    }
  }
  if (drawChain) {
    const ChainBuffer& c = p.work.Chain;
    const int32_t line = ra::Pen(p, chainColour), green = marks(chainColour, 4), red = marks(chainColour, 2);
    const int n = Used(chainCount, kWorkBufferSize);
    for (int i = 1; i <= n; ++i) {
      if (i > 1 && c.PenFlag[i] != 0) DrawLine(p, c.X[i - 1], c.Y[i - 1], c.X[i], c.Y[i], line);
      if (c.SectionEnd[i] != 0) DrawPointMarker(p, kMarkSquare, c.X[i], c.Y[i], green);
      if (c.Fixed[i] != 0) DrawPointMarker(p, kMarkCircle, c.X[i], c.Y[i], red);
    }
  }
  if (drawOutline) DrawPolyline(p, p.outline, outlineCount, ra::Pen(p, outlineColour));
}

void DrawBufferChain(Program& p, int16_t countA, int16_t& colourA, int16_t countB, int16_t& colourB) {
  RedrawState& r = p.redraw;
  const bool a = Resolve(colourA, r.BufferColourMemory[kMemPolylineA], countA > 0);
  const bool b = Resolve(colourB, r.BufferColourMemory[kMemPolylineB], countB > 0);
  if (a) DrawPolyline(p, r.PolylineBufferA, countA, ra::Pen(p, colourA));
  if (b) DrawPolyline(p, r.PolylineBufferB, countB, ra::Pen(p, colourB));
}

// ---- Selection -----------------------------------------------------------------------

void DrawSelectedElements(Program& p, int16_t mode) {
  workspace::WorkspaceSelection& w = p.workspace.Selection;
  if (w.SelCount <= 0) {
    w.SelCount = 0;
    return;
  }
  w.SelCount = static_cast<int16_t>(std::min<int>(w.SelCount, workspace::kWorkspaceSelectionSize));
  if (DrawingAllowed(p) && p.drawing.output.PlotState <= 1 && p.shell.MoldWindowOpen >= 1) {
    for (int i = 1; i <= w.SelCount; ++i) DrawMoldRun(p, i, ra::Pen(p, 2));
    return;
  }
  if (mode == 5 || DrawingAllowed(p)) {
    geomutil::ToggleLastPointMarker(p, 0, 0, -1);
    const SelectionColours c = ColoursOf(p, mode);
    int16_t figureCode = 0;
    const int n = w.SelCount;
    for (int i = 1; i <= n; ++i) {
      const int16_t e = w.SelNode[i], owner = w.SelOwner[i];
      if (e != 0 && owner != 0) {
        DrawVertexEntry(p, i, mode, c.vertex, figureCode);
        const int16_t t = p.store.ElemType[e];
        if (t == ElemOutlineVertex || t == ElemCurveVertex) ++i;  // the run's last vertex
      } else if (e != 0) {
        if (mode == 5) Recolour(p, e, p.shell.layout.GeometryColour);
        DrawElement(p, e, c.point < 0 ? Own(p, e) : c.point);
      } else if (w.SelTag[i] >= 2) {
        if (mode == 5) RecolourObject(p, owner);
        DrawObjectByKind(p, owner, c.object);
      } else {
        const int16_t count = i < n ? w.SelOwner[i + 1] : int16_t{0};
        int16_t chain = mode <= 0 ? 0 : 3, none = -1, none2 = -1;
        DrawHighlightMarkers(p, count, chain, 0, none, 0, none2);
        ++i;
      }
    }
    geomutil::ToggleLastPointMarker(p, 0, 0, 0);
  }
  if (mode == 0 || mode == 5) {
    w.SelCount = 0;
    ClearChainBuffer(p);
    return;
  }
  if (mode < 2 || mode > 4) return;
  for (int i = 1; i <= w.SelCount;) {
    const bool point = w.SelNode[i] != 0 && w.SelOwner[i] == 0;
    const bool vertex = w.SelNode[i] != 0 && w.SelOwner[i] != 0;
    const bool object = w.SelNode[i] == 0 && w.SelOwner[i] != 0;
    if ((mode == 2 && point) || (mode == 3 && vertex) || (mode == 4 && object)) {
      for (int j = i; j < w.SelCount; ++j) {
        w.SelNode[j] = w.SelNode[j + 1];
        w.SelOwner[j] = w.SelOwner[j + 1];
        w.SelTag[j] = w.SelTag[j + 1];
        w.SelAux[j] = std::move(w.SelAux[j + 1]);
      }
      --w.SelCount;
    } else {
      ++i;
    }
  }
}

void DrawMarkedRanges(Program& p, int16_t index) {
  std::array<int16_t, 4>& r = p.redraw.MarkedRanges;
  const int32_t rgb = index != 0 ? ra::Pen(p, index) : 0;
  for (int k = 0; k < 4; k += 2)
    if (r[k] != 0 && r[k + 1] != 0 && r[k] != r[k + 1])
      DrawRun(p, r[k], r[k + 1], [&](int16_t e) { return index != 0 ? rgb : Own(p, e); });
  if (index == 0) r = {};
}

void DrawTemplate(Program& p, int16_t mode) {
  if (!DrawingAllowed(p)) return;
  const ElementStore& s = p.store;
  const LayerTable& lt = p.layers;
  const int16_t l = lt.CurrentLayer;
  const int32_t back = p.shell.layout.BackgroundColour;
  auto forEachPoint = [&](auto fn) {
    if (l < 1 || l > kLayerCount || lt.LayerPointFirst[l] == 0) return;
    int16_t e = lt.LayerPointFirst[l];
    for (int n = 0; n < kRingLength; ++n, e = s.ElemNext[e]) {
      fn(e);
      if (e == lt.LayerPointLast[l]) break;
    }
  };
  auto isMold = [&](int16_t e) { return s.ElemType[e] == ElemMoldVertex || s.ElemType[e] == ElemMoldText; };

  RedrawState& r = p.redraw;
  if (r.TemplateMarksMode == 2) {
    float sx = 0, sy = 0;  // start of the mold line
    forEachPoint([&](int16_t e) {
      const float x = s.ElemX[e], y = s.ElemY[e];
      if (s.ElemType[e] == ElemMoldVertex) {
        if (s.ElemValue[e] != 0) {
          if (s.ElemNumber[e] != 0) DrawPointMarker(p, kMarkCross, x, y, back);
          // The closing vertex's own mark goes too, not only the value-2 one.
          if (s.ElemValue[e] == 2 || (x == sx && y == sy)) DrawPointMarker(p, kMarkSmallCircle, x, y, back);
        } else {
          DrawPointMarker(p, kMarkCircle, x, y, back);
          sx = x;
          sy = y;
        }
      } else if (s.ElemType[e] == ElemMoldText) {
        DrawPointMarker(p, kMarkCircle, x, y, back);
      }
    });
  }
  r.TemplateMarksMode = mode;
  forEachPoint([&](int16_t e) {
    if (isMold(e)) DrawElement(p, e, mode == -1 ? back : Own(p, e));
  });
  const workspace::WorkspaceSelection& w = p.workspace.Selection;
  for (int i = 1; i <= std::min<int>(w.SelCount, workspace::kWorkspaceSelectionSize); ++i)
    DrawMoldRun(p, i, mode == -1 ? back : ra::Pen(p, 2));
  if (mode != 2) return;
  float rx = 0, ry = 0;
  const int32_t yellow = ra::Pen(p, 3), green = ra::Pen(p, 4), red = ra::Pen(p, 2);
  forEachPoint([&](int16_t e) {
    const float x = s.ElemX[e], y = s.ElemY[e];
    if (s.ElemType[e] == ElemMoldVertex) {
      if (s.ElemValue[e] != 0) {
        if (s.ElemNumber[e] != 0) DrawPointMarker(p, kMarkCross, x, y, yellow);
        if (s.ElemValue[e] == 2) DrawPointMarker(p, kMarkSmallCircle, x, y, green);
        if (x == rx && y == ry) {  // the mold line closes on its start
          DrawPointMarker(p, kMarkSmallCircle, x, y, red);
          DrawPointMarker(p, kMarkCircle, x, y, red);
        }
      } else {
        DrawPointMarker(p, kMarkCircle, x, y, red);
        rx = x;
        ry = y;
      }
    } else if (s.ElemType[e] == ElemMoldText) {
      DrawPointMarker(p, kMarkCircle, x, y, red);
    }
  });
}

// ---- The full redraw -----------------------------------------------------------------

namespace {

void DrawGrid(Program& p) {
  DrawingState& d = p.drawing;
  const geomutil::ViewScale& v = p.viewScale;
  const float gx = v.GridStepX, gy = v.GridStepY, q = 4 * d.PickSize;
  if (!(q < gx && q < gy && v.SnapMode == 1 && d.GridShown == 0)) return;
  d.GridShown = 1;
  platform::Canvas* c = d.devices.CadPict;
  if (!c) return;
  const ViewRect& w = d.ViewWindow;
  const int32_t white = ra::Pen(p, 1);
  for (float x = std::trunc(w.XMin / gx) * gx; x <= w.XMax; x += gx)
    for (float y = std::trunc(w.YMin / gy) * gy; y <= w.YMax; y += gy) c->PSet(x, y, white);
}

// Draws object h of the layer pass, and the second and drill passes of the
// plot stream when a pen above 8 was met.
void ObjectStep(Program& p, int16_t layer, int16_t h) {
  const int16_t colour = h == p.store.CurrentObject ? 5 : -1;
  if (p.plot.PlotNest.Count != 0) {
    if (!PlacedInPlotNest(p, layer, h)) DrawObject(p, h, colour);
    return;
  }
  DrawObject(p, h, colour);
  int16_t& pass = p.plot.PlotPass;
  if (pass != 1 || p.plot.PlotDraw1Cut1Flag == 0) return;
  pass = 2;
  PlotLineType(p, 1, 0);
  DrawObject(p, h, colour);
  if (p.plot.PlotNcCutFlag == 0 && p.drawing.devices.plot) p.drawing.devices.plot->WritePlotLine("LT;");
  pass = 3;
  DrawObject(p, h, colour);
  pass = 0;
}

void LayerPass(Program& p, int16_t l) {
  const ElementStore& s = p.store;
  const LayerTable& lt = p.layers;
  if (p.plot.MoldPlotMode == 1) {
    // The mold output pass lays out or writes the layer's molds (the plot
    // family's writer); without it nothing would be drawn.
    if (p.redraw.objects.WriteMoldLayer)
      p.redraw.objects.WriteMoldLayer(p, l);
    else
      words::RefuseNotBuilt(p, "plot::WritePatternPointTriples");
    return;
  }
  auto forEachPoint = [&](auto fn) {
    int16_t e = lt.LayerPointFirst[l];
    for (int n = 0; n < kRingLength; ++n, e = s.ElemNext[e]) {
      fn(e);
      if (e == lt.LayerPointLast[l]) break;
    }
  };
  const bool points = lt.LayerPointFirst[l] != 0 && p.shell.layout.switches.ShowLines != 0;
  if (points) forEachPoint([&](int16_t e) { DrawElement(p, e, Own(p, e)); });

  if (lt.LayerObjectFirst[l] != 0) {
    auto forEachObject = [&](auto fn) {
      int16_t h = lt.LayerObjectFirst[l];
      for (int n = 0; n < kRingLength; ++n) {
        const int32_t endRef = s.ElemAttr[h];
        if (endRef < kElemLo || endRef > kElemHi) return;  // a broken header ends the walk
        const int16_t next = s.ElemNext[static_cast<int16_t>(endRef)];
        const bool last = h == lt.LayerObjectLast[l];
        fn(h);
        if (last) return;
        h = next;
      }
    };
    // Hatches first, so that they lie under everything else of the layer.
    if (p.shell.layout.switches.ShowHatches != 0)
      forEachObject([&](int16_t h) {
        if (s.ElemType[h] == KindHatch) DrawObjectOfKind(p, h, -1);
      });
    forEachObject([&](int16_t h) {
      switch (s.ElemType[h]) {
        case KindDimension:
          if (p.shell.layout.switches.ShowDimensions != 0) DrawObjectOfKind(p, h, -1);
          break;
        case KindText:
          if (p.shell.layout.switches.ShowTexts != 0) DrawObjectOfKind(p, h, h == s.CurrentObject ? int16_t{4} : int16_t{-1});
          break;
        case KindHatch:
          break;
        default:
          if (p.shell.layout.switches.ShowPatterns != 0) ObjectStep(p, l, h);
          break;
      }
    });
  }
  const int16_t rs = p.shell.ShownGradedSize;
  if (p.drawing.output.PlotState < 2 && p.shell.MoldWindowOpen > 0 && (rs == 0 || rs == p.sizeTable.CurrentSize) &&
      points)
    forEachPoint([&](int16_t e) {
      if (s.ElemType[e] == ElemMoldVertex || s.ElemType[e] == ElemMoldText) DrawElement(p, e, Own(p, e));
    });
}

void DrawLayerChosen(Program& p, int16_t l, bool allSizes) {
  // Without a size table there is no size to draw but the drawing itself.
  if (allSizes && l >= kFirstJournaledLayer && p.sizeTable.SizeCount > 0)
    DrawLayerForAllSizes(p, l);
  else
    LayerPass(p, l);
}

void DrawGradePoints(Program& p) {
  for (const auto& g : p.digitizer.DigiGradePointList) DrawPointMarker(p, kMarkPlus, g.x, g.y, p.shell.layout.GeometryColour);
}

void DigitizeView(Program& p) {
  ElementStore& s = p.store;
  LayerTable& lt = p.layers;
  const int16_t l = lt.CurrentLayer;
  if (p.digitizer.SeeAllDigitizedPieces != 0 || p.digitizer.SelectPointAndPiece != 0) {
    DrawInfiniteLine(p, 0, 1, 0, ra::Pen(p, 12));
    DrawInfiniteLine(p, 1, 0, 0, ra::Pen(p, 12));
    if (lt.LayerPointFirst[l] != 0) {
      int16_t e = lt.LayerPointFirst[l];
      for (int n = 0; n < kRingLength; ++n, e = s.ElemNext[e]) {
        if (s.ElemType[e] == ElemPoint) DrawElement(p, e, Own(p, e));
        if (e == lt.LayerPointLast[l]) break;
      }
    }
    if (lt.LayerObjectFirst[l] != 0) {
      int16_t h = lt.LayerObjectFirst[l];
      for (int n = 0; n < kRingLength; ++n) {
        const int32_t endRef = s.ElemAttr[h];
        if (endRef < kElemLo || endRef > kElemHi) break;
        const bool last = h == lt.LayerObjectLast[l];
        if (s.ElemType[h] == KindDigitizedPiece) DrawObject(p, h, -1);
        if (last) break;
        h = s.ElemNext[static_cast<int16_t>(endRef)];
      }
    }
  }
  const int16_t other = p.digitizer.OtherGradePiece;
  if (other != 0) {
    CollectDigiPieceOutline(p, other);
    DrawGradePoints(p);
    DrawObject(p, other, -1);
    if (s.CurrentObject != 0) {
      LoadCurveToTempPoints(p, s.CurrentObject);
      CollectDigiPieceOutline(p, s.CurrentObject);
    }
  }
  if (s.CurrentObject != 0) {
    if (s.CurrentObject == p.digitizer.DigitizedPieceObject && (p.shell.layout.switches.ShowGrading != 0 || p.shell.ShownGradedSize != 0)) {
      lt.CurrentLayer = kLayerCount;  // what "GradePdg" built for this piece
      DrawLayerElements(p, -1);
      lt.CurrentLayer = l;
    }
    DrawGradePoints(p);
    DrawObject(p, s.CurrentObject, 5);
  }
  DrawTempPoints(p, 1);
}

void DrawPlotNest(Program& p) {
  const plot::PlotNestList& nest = p.plot.PlotNest;
  if (p.drawing.output.PlotState < 2) {
    const plot::PlotState& f = p.plot;
    const int32_t blue = ra::Pen(p, 6);
    auto rect = [&](float x0, float y0, float x1, float y1) {
      DrawLine(p, x0, y0, x1, y0, blue);
      DrawLine(p, x1, y0, x1, y1, blue);
      DrawLine(p, x1, y1, x0, y1, blue);
      DrawLine(p, x0, y1, x0, y0, blue);
    };
    const auto& c = f.PlotFrameCorners;
    rect(c[0], c[1], c[2], c[3]);
    if (f.PlotDrawingSize[0] > 0 || f.PlotDrawingSize[1] > 0)
      rect(c[0], c[1], std::max(c[0] + f.PlotDrawingSizeUnits[0], c[2]), std::max(c[1] + f.PlotDrawingSizeUnits[1], c[3]));
  }
  const int n = std::min<int>(nest.Count, plot::kPlotNestSize);
  for (int i = 0; i < n; ++i) {
    const plot::PlotNestEntry e = nest.Entries[static_cast<size_t>(i)];
    PlotObject(p, e.PatternNumber, 1, e.Layer, e.Size, e.OffsetX, e.OffsetY, e.NestRotation);
  }
}

}  // namespace

void RedrawAll(Program& p) {
  const LayerTable& lt = p.layers;
  if (p.command.ReplayState[0] != 0 || p.shell.PaletteActivating != 0 || lt.CurrentLayer == 0) return;
  DrawingState& d = p.drawing;
  int16_t& plotState = d.output.PlotState;
  DrawGrid(p);
  geomutil::ToggleLastPointMarker(p, 0, 0, -1);
  if (plotState == 0) plotState = 1;

  if (ra::ArrDigiVisible(p)) {
    DigitizeView(p);
    if (plotState == 1) plotState = 0;
    geomutil::ToggleLastPointMarker(p, 0, 0, 0);
    return;
  }

  ElementStore& s = p.store;
  if (p.shell.layout.switches.ShowLines != 0) s.ClearedLastPoint = 0;
  if (p.shell.layout.switches.ShowPatterns != 0) s.ClearedObject = s.ClearedObjectEnd = 0;
  const bool allSizes = p.shell.layout.switches.ShowGrading != 0 || p.shell.ShownGradedSize != 0;
  if (p.shell.layout.switches.ShowAllLayers != 0)
    for (int16_t l = 1; l <= kLastJournaledLayer; ++l) DrawLayerChosen(p, l, allSizes);
  else
    DrawLayerChosen(p, lt.CurrentLayer, allSizes);

  DrawTempPoints(p, 1);
  if (p.command.record.CommandName.find("MoveUsCo") != std::string::npos && p.sizeTable.CompareSize > 0 &&
      p.sizeTable.CompareSize != p.sizeTable.BaseSize && s.CurrentObject != 0)
    DrawObject(p, s.CurrentObject, 5);
  DrawSelectedElements(p, 1);
  RedrawState& r = p.redraw;
  int16_t a = -1, b = -1;
  DrawBufferChain(p, r.PolylineBufferA.Count, a, r.PolylineBufferB.Count, b);
  int16_t chain = -1, outline = -1, aux = -1;
  DrawHighlightMarkers(p, p.work.Chain.Count, chain, p.outline.Count, outline, p.work.Aux.Count, aux);
  if (plotState == 1) plotState = 0;
  if (p.plot.PlotNest.Count != 0) DrawPlotNest(p);
  geomutil::ToggleLastPointMarker(p, 0, 0, 0);
}

}  // namespace tamsu::store
