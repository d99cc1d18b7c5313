// cad/store: element drawing, notch ticks and the clearing of the drawing
// area (see draw_elements.h).

#include "cad/store/draw_elements.h"

#include <cmath>
#include <string>

#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_store.h"
#include "cad/geomutil/text_util.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/element_store.h"
#include "cad/store/element_texts.h"
#include "cad/store/output_device.h"
#include "cad/words/not_built.h"
#include "platform/canvas.h"
#include "geometry/tools.h"

namespace tamsu::store {

namespace {

constexpr int16_t kCurveCreationOp = 121;  // the entry operation of a curve being created

// A vertex code read as a whole number, halves to even; a wild value reads as 0.
long Code(float value) { return std::fabs(value) < 2147483647.0f ? std::lrint(value) : 0; }
bool NotchCode(float value) { return Code(value) / 10 == 1; }

int16_t PenClassOf(const Program& p, int16_t e) {
  const int16_t t = p.store.ElemType[e];
  switch (t) {
    case 21: case 22: case 23: case 24: case 25: case ElemPieceTextVertex:
      return plot::kPenGeo;
    case ElemMoldVertex: case ElemMoldText: case ElemMoldLineVertex:
      return plot::kPenDrill;
    case 31: case 32: case 33: case 34:
      return plot::kPenPat;
    case 41: case 42: case 43: case 44: case 45: case 46: case 47: case 48: case 49: case ElemSeamVertex:
      return plot::kPenDim;
    case ElemTextAnchor: case ElemTextLine: case ElemNotchVertex:
      return plot::kPenText;
    case ElemHatchLine:
      return plot::kPenHatch;
    case ElemSymbolVertex:
      // A figure drawn with pen digit 8 is plotted with the dimension pen.
      return PenDigit(p.store.ElemValue[e]) == 0 && SymbolPenCode(p, e) == 8 ? plot::kPenDim : plot::kPenHatch;
    default:
      return -1;  // pen 1
  }
}

}  // namespace

// ---- Pens ------------------------------------------------------------------------

void SelectElementPen(Program& p, int16_t e, int32_t& colour) {
  DrawingState& d = p.drawing;
  d.DrawnLineStyle = static_cast<int16_t>(p.store.ElemAttr[e] % 10);
  if (d.output.PlotState > 1) {
    if (p.plot.PlotRelativePenFlag != 0) {
      const int16_t k = PenClassOf(p, e);
      int32_t pen = k < 0 ? 1 : p.plot.PlotClassPens[static_cast<size_t>(k)];
      // Pens 9 to 16 are plotted in the second pass as pens 1 to 8.
      if (pen > 8) {
        if (p.plot.PlotPass == 0) p.plot.PlotPass = 1;
        if (p.plot.PlotPass < 2) {
          colour = -1;
          return;
        }
        pen = (pen - 1) % 8 + 1;
      } else if (p.plot.PlotPass > 1) {
        colour = -1;
        return;
      }
      colour = pen;
    }
    if (p.plot.PlotPass < 2) PlotLineType(p, 0, d.DrawnLineStyle);
    PlotPen(p, colour);
    return;
  }
  platform::Canvas* c = d.devices.CadPict;
  if (!c) return;
  if (d.DrawnLineStyle > 4)
    c->DrawWidth = static_cast<int16_t>(d.DrawnLineStyle - 3);
  else if (d.DrawnLineStyle >= 0)  // a damaged attribute changes nothing
    c->DrawStyle = d.DrawnLineStyle;
}

// ---- Elements --------------------------------------------------------------------

namespace {

struct ElementPainter {
  Program& p;
  int16_t e;
  int32_t colour;
  const ElementStore& s = p.store;
  int16_t prev = s.ElemPrev[e];
  float x = s.ElemX[e], y = s.ElemY[e], value = s.ElemValue[e];
  int16_t digit = PenDigit(value);
  float q = p.drawing.PickSize;
  int32_t back = p.shell.layout.BackgroundColour;

  bool PrevIs(int16_t type) const { return s.ElemType[prev] == type; }
  void LineFromPrev() const { DrawLine(p, s.ElemX[prev], s.ElemY[prev], x, y, colour); }
  void Mark(int16_t style, float mx, float my, int32_t c) const { DrawPointMarker(p, style, mx, my, c); }
  int32_t Pen(int16_t i) const { return colour == back ? back : geomutil::PenColour(i, back); }
  int32_t Red() const { return Pen(2); }
  int32_t ColourOrRed(bool own) const { return own ? colour : Red(); }
  void Numbered(bool when, bool own) const {
    if (when && s.ElemNumber[e] != 0) Mark(kMarkSmallCircle, x, y, ColourOrRed(own));
  }

  // The text-store record the element names, drawn at its own placement.
  void Text() const {
    std::string text = geomutil::ReadTextRecord(p, value);
    float size = 0, angle = 0, tx = 0, ty = 0;
    int32_t c = colour;
    DrawElementText(p, kTextSplitAndDraw, text, size, angle, tx, ty, c);
    if (p.pieces.ViewAllControls) Mark(kMarkSmallCircle, tx, ty, colour);
  }

  void EasyVertex(int16_t markStyle, bool markVertex) const {
    if (value == 0 || !PrevIs(s.ElemType[e])) return;
    LineFromPrev();
    if (!p.pieces.ViewEasyVertices) return;
    if (markVertex) Mark(markStyle, x, y, Pen(markStyle == kMarkSquare ? 4 : 3));
    if (s.ElemValue[prev] == 0) Mark(markStyle, s.ElemX[prev], s.ElemY[prev], Red());
  }

  void Notch() const {
    if (!p.shell.layout.switches.ShowNotches) return;
    if (digit != 0) {
      if (!PrevIs(ElemNotchVertex)) return;
      const float px = s.ElemX[prev], py = s.ElemY[prev];
      const float dx = px - x, dy = py - y;
      const float len = geomutil::VectorLength(dx, dy);
      auto circle = [&] { DrawArc(p, px, py, len, 0, 360, colour); };
      switch (digit) {
        case 1: case 5: case 6:
          LineFromPrev();
          break;
        case 3: case 4:
          LineFromPrev();
          if (geomutil::FixThousandths(len) != 0) {  // a cross tick 4 mm long
            const float f = 2 / p.settings.UnitFactor / len;
            DrawLine(p, x + f * dy, y - f * dx, x - f * dy, y + f * dx, colour);
          }
          break;
        case 7:
          circle();
          break;
        case 8:
          if (!(p.drawing.output.PlotState > 1 && p.plot.PlotRelativePenFlag != 0 &&
                p.plot.PlotClassPens[plot::kPenDrill] != 0))
            circle();
          break;
        case 9:
          circle();
          DrawLine(p, px - len, py, px + len, py, colour);
          DrawLine(p, px, py - len, px, py + len, colour);
          break;
        default:
          break;
      }
    }
    Numbered(p.pieces.ViewAllControls != 0, digit != 0);
  }

  void Symbol() const {
    if (!p.shell.layout.switches.ShowSymbols) return;
    if (digit != 0) {
      if (!PrevIs(ElemSymbolVertex)) return;
      if (digit >= 2 && digit <= 4)
        Hatch();
      else if (digit != 9)
        LineFromPrev();
    }
    if (NotchCode(value)) DrawVertexNotch(p, e, colour);
    if (p.pieces.ViewAllControls && s.ElemNumber[e] != 0) {
      if (value != 0)
        Mark(kMarkSmallCircle, x, y, colour);
      else
        Mark(kMarkCircle, x, y, Red());
    }
  }

  // The figure closed by this symbol vertex, back to its pen-up start, is
  // hatched 6 mm apart; values 2 and 3 at -45 and +45 degrees to the closing
  // side, 4 in two halves across each other.
  void Hatch() const {
    if (!p.tools) return;
    constexpr int kMaxFigure = 512;
    HatchFigure f;
    f.X.push_back(x);
    f.Y.push_back(y);
    for (int16_t v = prev; static_cast<int>(f.X.size()) < kMaxFigure; v = s.ElemPrev[v]) {
      f.X.push_back(s.ElemX[v]);
      f.Y.push_back(s.ElemY[v]);
      if (s.ElemValue[v] == 0 || s.ElemType[v] != ElemSymbolVertex) break;
    }
    float angle = 0;
    p.tools->Angles(f.X[1], f.Y[1], f.X[0], f.Y[0], angle);
    const float spacing = 6 / p.settings.UnitFactor;
    auto hatch = [&](const HatchFigure& h, float a) { DrawHatchFigure(p, h, a, spacing, colour); };
    if (value == 2) {
      hatch(f, angle - 45);
    } else if (value == 3) {
      hatch(f, angle + 45);
    } else if (value == 4 && f.X.size() >= 5) {
      // The quadrilateral 1..4 (5 closes it), cut at the midpoints of its
      // sides 2-5 and 3-4: each half is hatched, the second across the first.
      const float m25x = (f.X[1] + f.X[4]) / 2, m25y = (f.Y[1] + f.Y[4]) / 2;
      const float m34x = (f.X[2] + f.X[3]) / 2, m34y = (f.Y[2] + f.Y[3]) / 2;
      HatchFigure a;
      a.X = {f.X[0], m25x, m34x, f.X[3], f.X[4]};
      a.Y = {f.Y[0], m25y, m34y, f.Y[3], f.Y[4]};
      hatch(a, angle - 45);
      HatchFigure b;
      b.X = {f.X[1], m25x, m34x, f.X[2], f.X[1]};
      b.Y = {f.Y[1], m25y, m34y, f.Y[2], f.Y[1]};
      hatch(b, angle + 45);
    } else {
      hatch(f, angle);
    }
  }

  void Draw() const {
    const int16_t mode = p.shell.layout.switches.PieceDisplayMode;
    switch (s.ElemType[e]) {
      case ElemPoint:
        Mark(kMarkPlus, x, y, colour);
        break;
      case ElemInfiniteLine:
        DrawInfiniteLine(p, x, y, value, colour);
        break;
      case ElemCircle:
        DrawArc(p, x, y, value, 0, 360, colour);
        break;
      case ElemEasySegmentVertex:
        EasyVertex(kMarkSquare, true);
        break;
      case ElemEasyCurveVertex:
        EasyVertex(kMarkSmallCircle, value != 1);
        break;
      case ElemMoldVertex:
        if (value != 0) {
          if (!PrevIs(ElemMoldVertex)) return;
          LineFromPrev();
        }
        if (p.pieces.ViewAllControls && s.ElemNumber[e] != 0) {
          if (digit != 0)
            Mark(kMarkSmallCircle, x, y, colour);
          else
            Mark(kMarkCircle, x, y, Red());
        }
        break;
      case ElemMoldText:
        Text();
        break;
      case ElemOutlineVertex:
        if (mode == 3) return;
        if (digit != 0 && PrevIs(ElemOutlineVertex)) LineFromPrev();
        if (NotchCode(value)) DrawVertexNotch(p, e, colour);
        Numbered(p.pieces.ViewPatternControls || p.pieces.ViewAllControls, true);
        break;
      case ElemArcVertex:
        // The first of the pair holds the centre and the radius, this one the angles.
        if (mode == 3 || !(value < 0) || !PrevIs(ElemArcVertex)) return;
        if (s.ElemValue[prev] != 0)
          DrawArc(p, s.ElemX[prev], s.ElemY[prev], s.ElemValue[prev], x, y, colour);
        else
          LineFromPrev();
        break;
      case ElemCircleVertex:
        if (mode != 3) DrawArc(p, x, y, value, 0, 360, colour);
        break;
      case ElemCurveVertex:
        if (mode == 3) return;
        if (Code(value) != 0 && PrevIs(ElemCurveVertex)) LineFromPrev();
        if ((p.pieces.ViewPatternControls || p.pieces.ViewAllControls) && value != 1) Mark(kMarkSmallCircle, x, y, colour);
        break;
      case ElemSeamVertex:
        if (mode == 4) return;
        if (digit != 0 && PrevIs(ElemSeamVertex)) LineFromPrev();
        if (NotchCode(value)) DrawVertexNotch(p, e, colour);
        Numbered(p.pieces.ViewSeamControls || p.pieces.ViewAllControls, true);
        break;
      case ElemSymbolVertex:
        Symbol();
        break;
      case ElemNotchVertex:
        Notch();
        break;
      case ElemPieceTextVertex:
        if (!p.shell.layout.switches.ShowLabels) return;
        if (value > 0) {
          Text();
        } else if (value < 0) {
          LineFromPrev();
          if (value == -2)
            DrawArrowHeadFigure(p, s.ElemX[prev], s.ElemY[prev], x, y, 5 / p.settings.UnitFactor, colour);
        }
        break;
      case ElemMoldLineVertex:
        if (p.shell.layout.switches.ShowSymbols && digit != 0 && PrevIs(ElemMoldLineVertex)) LineFromPrev();
        break;
      default:
        break;
    }
  }
};

}  // namespace

void DrawElement(Program& p, int16_t e, int32_t colour) {
  if (!DrawingAllowed(p)) return;
  DrawingState& d = p.drawing;
  if (d.output.PlotState < 1) geomutil::ToggleLastPointMarker(p, 0, 0, -1);
  SelectElementPen(p, e, colour);
  const bool otherPass = colour == -1 && p.plot.PlotPass > 0;
  const int16_t t = p.store.ElemType[e];
  const bool moldHidden =
      p.plot.MoldPlotMode == 1 && t != ElemMoldVertex && t != ElemMoldText && t != ElemMoldLineVertex;
  if (!otherPass && !moldHidden) ElementPainter{p, e, colour}.Draw();
  if (d.DrawnLineStyle != 0 && d.devices.CadPict) {
    d.devices.CadPict->DrawStyle = platform::kStyleSolid;
    d.devices.CadPict->DrawWidth = 1;
  }
  if (d.output.PlotState <= 0) geomutil::ToggleLastPointMarker(p, 0, 0, 0);
}

// ---- Notch ticks -----------------------------------------------------------------

void DrawVertexNotch(Program& p, int16_t v, int32_t colour) {
  const ElementStore& s = p.store;
  const int16_t t = s.ElemType[v];
  const float x = s.ElemX[v], y = s.ElemY[v];
  auto penDown = [&](int16_t e) { return s.ElemType[e] == t && PenDigit(s.ElemValue[e]) != 0; };
  auto onV = [&](int16_t e) { return s.ElemX[e] == x && s.ElemY[e] == y; };
  constexpr int kRingLength = 65536;  // a walk never goes round more than once

  int16_t before = 0;
  if (PenDigit(s.ElemValue[v]) != 0 && s.ElemType[s.ElemPrev[v]] == t) {
    before = s.ElemPrev[v];
  } else {  // v starts its run: a closed run ends on v
    int16_t last = v;
    for (int n = 0; n < kRingLength && penDown(s.ElemNext[last]); ++n) last = s.ElemNext[last];
    if (last != v && onV(last)) before = s.ElemPrev[last];
  }
  int16_t after = 0;
  if (penDown(s.ElemNext[v])) {
    after = s.ElemNext[v];
  } else {  // v ends its run: a closed run starts on v
    int16_t start = v;
    for (int n = 0; n < kRingLength && penDown(start); ++n) start = s.ElemPrev[start];
    if (start != v && onV(start)) after = s.ElemNext[start];
  }

  float direction = 0;
  if (before != 0 && after != 0 && p.tools) {
    float a1 = 0, a2 = 0;
    geomutil::ArcEndAngles(*p.tools, x, y, s.ElemX[before], s.ElemY[before], x, y, s.ElemX[after], s.ElemY[after],
                           a1, a2);
    direction = (a1 + a2) / 2;
    if (a1 > a2) direction += 180;
  } else if (after != 0 && p.tools) {
    p.tools->Angles(x, y, s.ElemX[after], s.ElemY[after], direction);
    direction -= 90;
  } else if (before != 0 && p.tools) {
    p.tools->Angles(x, y, s.ElemX[before], s.ElemY[before], direction);
    direction += 90;
  }
  const float length = p.seams.NotchLength != 0 ? p.seams.NotchLength : 5 / p.settings.UnitFactor;
  const float area = p.drawing.DrawnObjectArea;
  const float side = area > 0 ? 1.0f : (area < 0 ? -1.0f : 0.0f);
  const double r = direction * vorlix::DegreeFactor;
  DrawLine(p, x, y, x + side * length * static_cast<float>(std::cos(r)), y + side * length * static_cast<float>(std::sin(r)),
           colour);
}

// ---- The drafting family's figures -------------------------------------------------

void RegisterFigureDrawers(Program& p, FigureHatcher hatch, ArrowHeadDrawer arrow) {
  p.drawing.figures = {hatch, arrow};
}

void DrawHatchFigure(Program& p, const HatchFigure& f, float angle, float spacing, int32_t colour) {
  if (FigureHatcher hatch = p.drawing.figures.HatchFigureLines) hatch(p, f, angle, spacing, colour);
  else words::RefuseNotBuilt(p, "drafting::HatchFigureLines");
}

void DrawArrowHeadFigure(Program& p, float x1, float y1, float x2, float y2, float size, int32_t colour) {
  if (ArrowHeadDrawer arrow = p.drawing.figures.DrawArrowHead) arrow(p, x1, y1, x2, y2, size, colour);
  else words::RefuseNotBuilt(p, "drafting::DrawArrowHead");
}

// ---- Clearing ---------------------------------------------------------------------

namespace {

// A curve being created lost its rubber band with the clearing: the first
// step's working point goes back into the chain at the step's control entry
// (and into the entry's old position while the user has not fixed it), and
// the curve is generated again.
void RestoreCreatedCurve(Program& p) {
  const command::StepInputBuffer& in = p.command.input;
  ChainBuffer& c = p.work.Chain;
  const int16_t i = in.StepElement[0];
  if (i >= 1 && i <= c.Count) {
    c.X[i] = in.StepX[0];
    c.Y[i] = in.StepY[0];
    if (c.Fixed[i] == 0) {
      c.OldX[i] = c.X[i];
      c.OldY[i] = c.Y[i];
    }
  }
  if (p.command.record.CommandName == "Crv_CloseCrv") RegenerateClosedCurve(p);
  else RegenerateCurve(p, 1);
}

}  // namespace

void ClearDrawingArea(Program& p) {
  DrawingState& d = p.drawing;
  if (p.command.ReplayState[0] != 0 || p.shell.PaletteActivating != 0) return;
  geomutil::ToggleLastPointMarker(p, 0, 0, -1);
  d.GridShown = 0;
  if (d.devices.CadPict) d.devices.CadPict->Cls();

  ElementStore& s = p.store;
  const int16_t layer = p.layers.CurrentLayer;
  s.ClearedLastPoint = layer >= 1 && layer <= kLayerCount ? p.layers.LayerPointLast[layer] : 0;
  const int16_t h = s.CurrentObject;
  if (h != 0 && s.ElemType[h] == KindPattern) {
    s.ClearedObject = h;
    s.ClearedObjectEnd = ObjectEnd(s, h);
  } else {
    s.ClearedObject = 0;
    s.ClearedObjectEnd = 0;
  }

  command::CommandRecord& r = p.command.record;
  command::RubberBandState& band = p.command.rubber;
  const bool stepCurrent = r.StepCount >= 1 && r.CurrentStep >= 1 && r.CurrentStep <= r.StepCount;
  if (stepCurrent && band.RubberBandShown != 0) {
    band.RubberBandShown = 0;  // the clearing took it off
    const int16_t code = r.StepOps[static_cast<size_t>(r.CurrentStep - 1)];
    if (code == kCurveCreationOp) RestoreCreatedCurve(p);
    // The operation draws its figure again on the cleared area. The engine
    // registered it in its table by code; a code nobody registered has
    // nothing to draw again (the engine said so when the step began).
    if (p.command.ReplayState[0] == 0 && code >= command::kStepOpLowest && code <= command::kStepOpHighest)
      if (const command::StepOperation op = p.command.stepOps.ops[static_cast<size_t>(code - command::kStepOpLowest)])
        op(p, code);
  }
}

}  // namespace tamsu::store
