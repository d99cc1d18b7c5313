// marker/view: an imported drawing redrawn (redraw.h): its strokes in their
// pens and line styles, its labels, and in a plot with a cutting pass the
// pen-5 strokes withheld and plotted last with the cut line type.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "marker/program.h"
#include "marker/view/draw.h"
#include "marker/view/numeric.h"
#include "marker/view/redraw.h"
#include "marker/view/texts.h"
#include "platform/canvas.h"
#include "platform/plot_recorder.h"
#include "platform/ttf.h"

namespace marker::view {

namespace {

using files::PointStore;

constexpr int16_t kStroke = 2, kLabel = 51, kCutPen = 5;
constexpr float kEmPixels = 16;  // 12 points at 96 dpi

void SetStyle(Program& p, int16_t style) {
  if (p.canvases.FabricPict) p.canvases.FabricPict->DrawStyle = style >= 0 && style <= 4 ? style : 0;
}

void SelectPen(Program& p, int16_t pen) {
  if (p.canvases.Plot) p.canvases.Plot->SelectPlotPen(pen);
}

void CutLineType(Program& p, int16_t on) {
  if (p.canvases.Plot) p.canvases.Plot->SetPlotLineType(1, on);
}

// The label at (x, y) whose data are the three points after `k`; the pen
// position becomes its moved anchor.
void DrawLabel(Program& p, int32_t k, float& x, float& y, int32_t colour) {
  const PointStore& st = p.pieces.MarkerPointStore;
  const float w = st.SourceX[PointStore::At(k + 1)], h = st.SourceY[PointStore::At(k + 1)];
  const float origin = st.SourceX[PointStore::At(k + 2)], angle = st.SourceY[PointStore::At(k + 2)];
  const float record = st.SourceX[PointStore::At(k + 3)];
  p.texts.MkCurrentText.clear();
  if (std::isfinite(record) && std::nearbyint(record) >= 1) MkTextRecord(p, record);
  const std::string text = p.texts.MkCurrentText;
  const float a = angle * 3.14159265f / 180;
  const float c = std::cos(a), s = std::sin(a);
  const shell::MarkerFont& font = p.shell.settings.PieceTextFont;
  shell::MarkerFontRecord& rec = p.shell.settings.FontRecord;
  rec.Height = -2000;
  rec.Weight = font.Weight;
  rec.Italic = static_cast<uint8_t>(font.Italic);
  rec.CharSet = static_cast<uint8_t>(font.Charset);
  rec.Quality = static_cast<uint8_t>(font.Quality);
  rec.PitchAndFamily = static_cast<uint8_t>(font.PitchAndFamily);
  MkSetTrueTypeFontName(p, font.FaceName);
  const float L = static_cast<float>(text.size());
  const int32_t J = std::isfinite(origin) ? static_cast<int32_t>(std::clamp(origin, -1e6f, 1e6f)) : 0;
  if (J != 0) {
    const int32_t r = J % 3, q = (J - 1) / 3;
    if (r == 2) y -= h * s * 0.25f * L;
    else if (r == 0) y -= h * s * 0.5f * L;
    if (q == 1) x -= w * c * 0.25f * L;
    else if (q == 2) x -= w * c * 0.5f * L;
  }
  float cx = x, cy = y;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    float f = 1;
    if (ch > 127) {
      int16_t code = ch;
      if (i + 1 < text.size()) code = static_cast<int16_t>((ch << 8) | static_cast<unsigned char>(text[++i]));
      MkDrawTrueTypeText(p, code, cx, cy, c, s, w, h, colour);
    } else if (p.shell.settings.PieceTextType != 1) {
      if (!p.texts.Fonts) p.texts.Fonts = std::make_shared<platform::OutlineFonts>();
      f = p.texts.Fonts->AdvanceWidth(rec, ch, kEmPixels) / 16;
      MkDrawTrueTypeText(p, ch, cx, cy, c, s, w, h, colour);
    } else {
      f = 0.5f;
      MkDrawStrokeChar(p, ch, cx, cy, c, s, w, h, colour);
    }
    cx += w * c * f;
    cy += h * s * f;
  }
}

}  // namespace

void RedrawImportedDrawing(Program& p) {
  const PointStore& st = p.pieces.MarkerPointStore;
  const int32_t first = files::kFirstGarmentSlot + 1;
  const int32_t last = std::min(p.pieces.Piece(1).FirstPoint, files::kLastPointSlot);
  MarkerView& v = p.view;
  const bool plotting = v.PlotPassState == 2;
  const auto& pens = p.shell.settings.MkPlotPenTable;
  int16_t style = 0;
  SetStyle(p, 0);
  if (plotting) SelectPen(p, pens[1]);
  float px = st.SourceX[PointStore::At(first - 1)], py = st.SourceY[PointStore::At(first - 1)];
  int32_t colour = 0;
  for (int32_t k = first; k <= last; ++k) {
    const size_t at = PointStore::At(k);
    colour = MkPenColour(p, st.PlacedKind[at]);
    const float x = st.SourceX[at], y = st.SourceY[at];
    if (st.PointStyle[at] != style) {
      style = st.PointStyle[at];
      SetStyle(p, style);
    }
    const int16_t code = st.PointKind[at];
    if (plotting && st.PlacedKind[at] == kCutPen && (v.PlotCutPassState == 1 || v.PlotCutPassState == 2)) {
      v.PlotCutPassState = 2;
    } else if (code == kStroke) {
      MkDrawLine(p, px, py, x, y, colour);
    }
    px = x, py = y;
    if (code == kLabel && k + 3 <= last) {
      DrawLabel(p, k, px, py, colour);
      k += 3;
    }
  }
  SetStyle(p, 0);
  if (!plotting || v.PlotCutPassState != 2) return;
  CutLineType(p, 1);
  SelectPen(p, pens[2]);
  px = st.SourceX[PointStore::At(first - 1)], py = st.SourceY[PointStore::At(first - 1)];
  for (int32_t k = first; k <= last; ++k) {
    const size_t at = PointStore::At(k);
    const float x = st.SourceX[at], y = st.SourceY[at];
    if (st.PlacedKind[at] == kCutPen && st.PointKind[at] == kStroke) MkDrawLine(p, px, py, x, y, colour);
    px = x, py = y;
  }
  CutLineType(p, 0);
}

}  // namespace marker::view
