// cad/store: object drawing (see draw_objects.h).
#include "cad/store/draw_objects.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "cad/geomutil/glyphs.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_store.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects_internal.h"
#include "cad/store/element_store.h"
#include "cad/store/element_texts.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/store/redraw_access.h"
#include "cad/words/not_built.h"
#include "common/vb_number.h"
#include "platform/plot_recorder.h"
#include "geometry/tools.h"

namespace tamsu::store {

namespace ra = redraw_access;

namespace {

constexpr int16_t kPieceSelectOpA = -54, kPieceSelectOpB = -55;  // the two piece-selection step operations
constexpr int16_t kDrillNotchDigit = 8;
constexpr int16_t kMoldLineFigureCode = 8;

// A vertex code taken to the nearest whole number; a wild value reads 0.
long WholeCode(float v) { return std::fabs(v) < 2147483647.0f ? std::lrint(v) : 0; }

int32_t OwnColour(const Program& p, int16_t e) { return p.store.ElemAttr[e] / 10; }


// Label widths in character cells: 1 for a code below 128, 2 for any other
// (a double-byte character counts 2 whatever its bytes).
int LabelWidth(const Program& p, const std::string& text) {
  const bool dbcs = p.shell.SystemLocale == 1028 || p.shell.SystemLocale == 2052;
  int w = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) < 128) {
      w += 1;
    } else {
      w += 2;
      if (dbcs && i + 1 < text.size()) ++i;  // lead and trail byte make one character
    }
  }
  return w;
}

struct Label {
  std::string text;
  float size = 0, angle = 0, x = 0, y = 0;
  int32_t colour = 0;
  int width = 0;
};

struct ObjectPainter {
  Program& p;
  int16_t h;
  int16_t colour;
  PiecePlacement at{};
  ElementStore& s = p.store;
  ObjectDrawingState& st = p.redraw.objects;
  int16_t end = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0;

  int32_t Fixed(int16_t i) const { return colour == 0 ? p.shell.layout.BackgroundColour : ra::Pen(p, i); }

  // Draws each element after v up to and including e in the colour given by
  // `pick` (called per element); never walks past the object's end.
  template <class Pick>
  int16_t Run(int16_t v, int16_t e, Pick pick) {
    if (e == 0) return v;
    while (v != e && v != end) {
      v = s.ElemNext[v];
      DrawElement(p, v, pick(v));
    }
    return v;
  }
  int16_t RunIn(int16_t v, int16_t e, int32_t rgb) {
    return Run(v, e, [rgb](int16_t) { return rgb; });
  }
  int16_t RunOwn(int16_t v, int16_t e) {
    return Run(v, e, [this](int16_t x) { return OwnColour(p, x); });
  }

  void Services() {
    end = ObjectEnd(s, h);
    s1 = s.ElemNext[h], s2 = s.ElemNext[s1], s3 = s.ElemNext[s2], s4 = s.ElemNext[s3];
  }
  void Ends(float& px, float& py, float& qx, float& qy) const {
    px = s.ElemX[s2], py = s.ElemY[s2], qx = s.ElemX[s3], qy = s.ElemY[s3];
    at.Apply(px, py);
    at.Apply(qx, qy);
  }

  void GrainLine() {
    const float a = s.ElemValue[s2] + at.Turn();
    float px, py, qx, qy;
    Ends(px, py, qx, qy);
    const int32_t c = Fixed(7);
    if (p.drawing.output.PlotState == 2)
      PlotPen(p, p.plot.PlotRelativePenFlag != 0 ? ra::ClassPen(p, plot::kPenGeo) : c);
    DrawLine(p, qx, qy, px, py, c);
    const float l = 10 / p.settings.UnitFactor;
    auto head = [&](float x, float y, float dir) {
      for (float turn : {-150.0f, 150.0f}) {
        const double r = (dir + turn) * vorlix::DegreeFactor;
        DrawLine(p, x, y, x + l * static_cast<float>(std::cos(r)), y + l * static_cast<float>(std::sin(r)), c);
      }
    };
    head(px, py, a);
    if (s.ElemValue[s2] < 0) head(qx, qy, a + 180);  // a double grain line
  }

  Label ReadLabel(float record, int32_t labelColour) {
    Label l;
    l.colour = labelColour;
    if (record != 0) {
      l.text = geomutil::ReadTextRecord(p, record);
      DrawElementText(p, kTextSplit, l.text, l.size, l.angle, l.x, l.y, l.colour);
      if (at.nest) {
        l.angle += at.Turn();
        at.Apply(l.x, l.y);
      }
    }
    return l;
  }

  // The three labels laid out along the grain line.
  void Labels() {
    const float rn = s.ElemX[s4], rc = s.ElemY[s4], ra_ = s.ElemValue[s4];
    const long quantity = WholeCode(s.ElemValue[s3]);
    const std::string& style = p.files.StyleName;
    if (rn + rc + ra_ <= 0 && style.empty() && p.translate.ShowSizeCode == 0 && quantity == 1) return;
    if (p.shell.layout.switches.ShowLabels == 0) return;
    const int32_t lc = Fixed(4);
    Label name = ReadLabel(rn, lc), category = ReadLabel(rc, lc), note = ReadLabel(ra_, lc);
    if (!style.empty() && !name.text.empty()) name.text = "-" + name.text;
    name.text = style + name.text;
    if (p.translate.ShowSizeCode != 0) {
      const int16_t cs = p.sizeTable.CurrentSize;
      const std::string sizeName =
          cs >= 1 && cs <= static_cast<int>(p.sizeTable.SizeNames.size()) ? p.sizeTable.SizeNames[static_cast<size_t>(cs - 1)] : "";
      name.text = name.text.empty() ? sizeName : name.text + "-" + sizeName;
    }
    const OutputDeviceState& out = p.drawing.output;
    float H = p.settings.PieceNameHeight > 0 ? p.settings.PieceNameHeight
              : (out.PlotState == 2 || out.TrueSizeOutput == 1) ? 10 / p.settings.UnitFactor
                                                                  : 50 / p.settings.UnitFactor;
    if (quantity != 1) {
      const std::string tail = "*" + vb::CStr(static_cast<int32_t>(quantity));
      if (category.text.empty()) {
        name.text += tail;
        if (name.size == 0 && category.size != 0) {
          name.size = category.size;
          name.angle = category.angle;
        }
      } else {
        category.text += tail;
      }
    }
    Label* labels[3] = {&name, &category, &note};
    if (p.translate.UseLabelParams == 0)
      for (Label* l : labels) l->size = 0;

    float px, py, qx, qy;
    Ends(px, py, qx, qy);
    float cx = (px + qx) / 2, cy = (py + qy) / 2;
    float a = s.ElemValue[s2] + at.Turn();
    if (!(name.size > 0 && category.size > 0 && note.size > 0)) {
      int m = 0;
      for (Label* l : labels) {
        l->width = LabelWidth(p, l->text);
        if (l->width > m) m = l->width;
      }
      const float g = 0.66f * geomutil::VectorLength(px - qx, py - qy);
      if (m > 0 && g < static_cast<float>(m) / 2 * H) H = g / static_cast<float>(m) * 2;
      geomutil::NormaliseAngle(a);
      if (a > 90 && a <= 270 && (p.translate.DependentGrainText == 0 || at.nest)) a += 180;
    }
    const double ar = a * vorlix::DegreeFactor;
    const auto c = static_cast<float>(std::cos(ar)), sn = static_cast<float>(std::sin(ar));

    float lastZ = H;
    for (int i = 0; i < 3; ++i) {
      Label& l = *labels[i];
      if (out.PlotState == 2) {
        if (i == 0)
          PlotPen(p, p.plot.PlotRelativePenFlag != 0 ? ra::ClassPen(p, plot::kPenGeo) : l.colour);
        else if (p.plot.PlotColourPenFlag != 0)
          PlotPen(p, l.colour);
      }
      if (i > 0) {
        const float lh = l.size == 0 ? H : (l.size < 0 ? std::fabs(l.size) : lastZ);
        cx += lh * sn;
        cy -= lh * c;
      }
      float z = l.size;
      if (z <= 0) z = z == 0 ? H : std::fabs(z);
      lastZ = z;
      const bool drawn =
          (at.nest || p.command.ReplayState[1] == 0 || st.LabelCaptureCount != 0) && H != 0 && !l.text.empty();
      if (!drawn) continue;
      if (l.size <= 0) {
        l.angle = a;
        l.x = cx - static_cast<float>(l.width) * z * c / 4;
        l.y = cy - static_cast<float>(l.width) * z * sn / 4;
      }
      l.size = z;
      DrawElementText(p, kTextDraw, l.text, l.size, l.angle, l.x, l.y, l.colour);
      if (!at.nest && st.LabelCaptureCount > 0 && st.LabelCaptureCount <= kCapturedLabelCount) {
        ++st.LabelCaptureCount;
        const std::string sep(kTextFieldSeparator);
        st.CapturedLabels[static_cast<size_t>(st.LabelCaptureCount - 2)] = l.text + sep + vb::CStr(l.size) + sep +
                                                                           vb::CStr(l.angle) + sep + vb::CStr(l.x) +
                                                                           sep + vb::CStr(l.y);
      }
    }
  }

  // The last-point box off the screen before lines are drawn here directly:
  // every element drawn shows it again when it ends, and a line drawn over
  // the exclusive-or box would be spoilt when the box is taken off.
  void HideBox() const {
    if (p.drawing.output.PlotState == 0) geomutil::ToggleLastPointMarker(p, 0, 0, -1);
  }

  void GrainAndLabels() {
    HideBox();
    if (p.drawing.output.PlotState == 2) {
      p.drawing.DrawnLineStyle = 0;
      PlotLineType(p, 0, 0);
    }
    const bool ends = s.ElemX[s2] - s.ElemX[s3] == 0 && s.ElemY[s2] - s.ElemY[s3] == 0;
    if (p.shell.layout.switches.ShowLabels != 0 && p.translate.ShowGrain != 0 && (at.nest || st.LabelCaptureCount == 0) &&
        !ends)
      GrainLine();
    Labels();
  }

  // The drill pass marks every notch of pen code 8 at its base.
  void DrillMarks() {
    PlotPen(p, ra::ClassPen(p, plot::kPenDrill));
    for (int16_t v = s4; v != end;) {
      v = s.ElemNext[v];
      if (s.ElemType[v] == ElemNotchVertex && PenDigit(s.ElemValue[v]) == kDrillNotchDigit) {
        const int16_t b = s.ElemPrev[v];
        DrawLine(p, s.ElemX[b], s.ElemY[b], s.ElemX[b], s.ElemY[b], Fixed(4));
      }
    }
  }

  void Sections() {
    int16_t v = s4;
    if (colour < 0) {
      RunOwn(v, end);
      return;
    }
    const int16_t e1 = s.ElemAttr[s1], e2 = s.ElemAttr[s2], e3 = s.ElemAttr[s3], e4 = s.ElemAttr[s4];
    if (e1 != 0) {
      // The first segment in blue marks where the outline starts and which
      // way it runs; a section of one vertex has none.
      if (colour != 0 && s.ElemNext[v] != e1) {
        v = s.ElemNext[s.ElemNext[v]];
        DrawElement(p, v, ra::Pen(p, 6));
        while (s.ElemNumber[v] == 0 && v != e1) {
          v = s.ElemNext[v];
          DrawElement(p, v, ra::Pen(p, 6));
        }
      }
      v = RunIn(v, e1, Fixed(colour));
    }
    if (e2 != 0) v = RunIn(v, e2, p.shell.layout.switches.PieceDisplayMode == 3 ? Fixed(colour) : Fixed(3));
    if (e3 != 0) v = RunIn(v, e3, Fixed(4));
    if (e4 != 0) {
      int16_t k = 0;
      Run(v, e4, [&](int16_t x) {
        if (PenDigit(s.ElemValue[x]) == 0) k = SymbolPenCode(p, x);
        if (colour == 0) return p.shell.layout.BackgroundColour;
        return s.ElemType[x] == ElemMoldLineVertex || k == kMoldLineFigureCode ? ra::Pen(p, 7) : OwnColour(p, x);
      });
    }
  }

  // The length of every stretch between corner points, written at its chord.
  void Lengths() {
    int16_t v = s4, e = s.ElemAttr[s1];
    if (p.pieces.MeasureSeam != 0 && s.ElemAttr[s2] != 0) {
      v = s.ElemAttr[s1];
      e = s.ElemAttr[s2];
    }
    if (e == 0 || v == e) return;
    v = s.ElemNext[v];
    float sx = s.ElemX[v], sy = s.ElemY[v], sum = 0;
    int k = 2;
    const float q = p.drawing.PickSize, gh = 22 * q, t = 11 * q;
    DeviceGlyphs device(p);
    geomutil::GlyphTarget target;
    target.out = &device;
    target.collect = p.drawing.output.ViewProcessMode == 2 ? &p.outline : nullptr;
    target.plotting = p.drawing.output.PlotState > 1;
    // On paper the chord is left out: a plotter draws it with the outline's
    // pen (and a 1:1 print in one more line), so a curved stretch would read
    // as its straight chord. The outline drawn above already is the stretch.
    const OutputDeviceState& out = p.drawing.output;
    const bool paper = out.PlotState == 2 || out.TrueSizeOutput == 1;
    while (v != e && v != end) {
      const int16_t b = v;
      v = s.ElemNext[v];
      sum += geomutil::VectorLength(s.ElemX[v] - s.ElemX[b], s.ElemY[v] - s.ElemY[b]);
      if (WholeCode(s.ElemValue[v]) % 2 != 0) continue;  // a smooth curve point
      k = (k + 1) % 3;
      const int32_t pen = Fixed(static_cast<int16_t>(8 + k));
      const float vx = s.ElemX[v], vy = s.ElemY[v];
      if (!paper) DrawLine(p, sx, sy, vx, vy, pen);
      geomutil::RoundByMagnitude(sum);
      const std::string text = vb::CStr(geomutil::ToDisplayUnits(p, sum));
      float x = (sx + vx) / 2 - static_cast<float>(text.size()) * t / 2;
      const float y = (sy + vy) / 2 - t / 2;
      for (char ch : text) {
        if (ch == '.') x -= 2 * q;
        if (ch == '1') x -= q;
        geomutil::DrawStrokeGlyph(p, target, static_cast<int16_t>(static_cast<unsigned char>(ch)), x, y, 1, 0, gh, gh,
                                  pen);
        x += t;
        if (ch == '.') x -= 3 * q;
        if (ch == '1') x -= 2 * q;
      }
      sx = vx;
      sy = vy;
      sum = 0;
    }
  }

  void Draw() {
    if (h == 0) return;
    int16_t& pass = p.plot.PlotPass;
    if (p.plot.MoldPlotMode == 1 && pass == 0) pass = 1;
    const int16_t kind = s.ElemType[h];
    if (kind == 0) return;
    const int32_t endRef = s.ElemAttr[h];
    if (endRef < kElemLo || endRef > kElemHi) return;
    Services();
    p.drawing.DrawnObjectArea = s.ElemValue[s1];
    if (s4 == end) return;
    if (st.LabelCaptureCount > 1) st.LabelCaptureCount = 0;
    const OutputDeviceState& out = p.drawing.output;
    if (p.command.ReplayState[0] != 0 && out.ViewProcessMode == 0 && st.LabelCaptureCount == 0) return;
    // The last-point box is off the screen while the object is drawn, and
    // afterwards as it was before: a box the call did not find shown is not
    // left shown, or drawing and then erasing the object would leave it (and,
    // drawn exclusive-or over the yellow seam, in blue).
    const bool boxShown = p.viewScale.LastPointShown != 0;
    if (out.PlotState != 0) {
      if (h != s.CurrentObject && !geomutil::ObjectInView(p, h)) return;
    } else {
      HideBox();
    }
    // Every way out from here puts back the box and the piece line mode.
    int16_t& lineMode = p.shell.layout.switches.PieceDisplayMode;
    struct Restore {
      Program& p;
      int16_t& mode;
      int16_t kept;
      bool box;
      ~Restore() {
        mode = kept;
        if (p.drawing.output.PlotState == 0) geomutil::ToggleLastPointMarker(p, 0, 0, box ? 0 : -1);
      }
    } restore{p, lineMode, lineMode, boxShown};

    if (p.plot.PlotJobActive == 1 && p.plot.PlotNcCutFlag != 0 && p.settings.CurrentPlotterType == 0) {
      ++st.GerberPieceCounter;
      if (p.drawing.devices.plot) p.drawing.devices.plot->WritePlotLine("N" + vb::CStr(st.GerberPieceCounter) + "*D2*");
      const int32_t c = colour < 0 ? -1 : Fixed(colour);
      auto pick = [&](int16_t x) { return c < 0 ? OwnColour(p, x) : c; };
      if (s.ElemAttr[s2] == 0)
        Run(s4, s.ElemAttr[s1], pick);
      else
        Run(s.ElemAttr[s1], s.ElemAttr[s2], pick);
      return;
    }

    if (kind == KindPattern) {
      if (colour < 0)
        RunOwn(s4, end);
      else
        RunIn(s4, end, ra::Pen(p, colour));
      return;
    }
    if (kind != KindPiece && kind != KindDigitizedPiece) return;

    const int16_t op = p.command.record.StepOps[0];
    const bool graded = op != kPieceSelectOpA && op != kPieceSelectOpB && p.sizeTable.BaseSize != 0 &&
                        p.sizeTable.CurrentSize != p.sizeTable.BaseSize && p.shell.ShownGradedSize == 0 &&
                        st.LabelCaptureCount <= 0;
    if (!(pass >= 2 || graded)) GrainAndLabels();
    if (st.LabelCaptureCount > 0) return;
    if (pass == 3) {
      HideBox();
      DrillMarks();
      return;
    }
    if (lineMode == 1) lineMode = s.ElemAttr[s2] != 0 ? 3 : 4;
    Sections();
    if (pass < 2 && p.pieces.ShowSegmentLengths != 0) {
      HideBox();
      Lengths();
    }
  }
};

}  // namespace

void DrawObject(Program& p, int16_t h, int16_t colour) { ObjectPainter{p, h, colour}.Draw(); }

void RegisterObjectDrawer(Program& p, int16_t kind, ObjectDrawer draw) {
  if (kind >= KindPattern && kind <= KindDigitizedPiece) p.redraw.objects.ObjectDrawers[kind - KindPattern] = draw;
}

void DrawObjectOfKind(Program& p, int16_t h, int16_t colour) {
  static constexpr std::string_view kDrawerNames[kObjectKinds] = {
      "store::DrawObject",  "drafting::DrawDimensionElement", "drafting::DrawTextElement",
      "drafting::DrawHatchElement", "store::DrawObject", "store::DrawObject"};
  const int16_t kind = h != 0 ? p.store.ElemType[h] : int16_t{0};
  if (kind < KindPattern || kind > KindDigitizedPiece) return;
  const size_t slot = static_cast<size_t>(kind - KindPattern);
  if (ObjectDrawer draw = p.redraw.objects.ObjectDrawers[slot]) draw(p, h, colour);
  else if (kind == KindPattern || kind == KindPiece || kind == KindDigitizedPiece) DrawObject(p, h, colour);
  else words::RefuseNotBuilt(p, kDrawerNames[slot]);
}

void DrawGrainAndLabels(Program& p, int16_t h, int16_t colour, const PiecePlacement& at) {
  ObjectPainter o{p, h, colour, at};
  o.Services();
  o.GrainAndLabels();
}

}  // namespace tamsu::store
