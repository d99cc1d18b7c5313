// marker/output: one laid piece into the plot stream (plot_piece.h).
#include "marker/output/plot_piece.h"

#include <cmath>
#include <string>

#include "geometry/tools.h"
#include "marker/output/plot_writers.h"
#include "marker/program.h"
#include "marker/view/draw.h"
#include "marker/view/labels.h"
#include "marker/view/numeric.h"
#include "marker/view/piece_drawing.h"
#include "marker/view/texts.h"
#include "marker/words/messages.h"

namespace marker::output {

namespace {

using files::MarkerPiece;
using files::PointStore;

constexpr double kDegToRad = 0.017453292519943278;
constexpr float kHatchSpacingMm = 6;
constexpr float kCrossTickMm = 2;

int16_t Fold(int16_t pen) { return static_cast<int16_t>(((pen - 1) % 8 + 8) % 8 + 1); }

struct PiecePlot {
  Program& p;
  MkPlotStreamWriter& w;
  int16_t n;
  const MarkerPiece& piece;
  const PointStore& st;
  bool inside = false;
  int16_t lineClass = 0;
  int32_t colour = 0;
  int16_t pen = 0;

  float X(int32_t k) const { return st.PlacedX[PointStore::At(k)]; }
  float Y(int32_t k) const { return st.PlacedY[PointStore::At(k)]; }
  int16_t Kind(int32_t k) const { return st.PlacedKind[PointStore::At(k)]; }
  bool Notch(int32_t k) const { return st.PlacedDigit[PointStore::At(k)] != 0; }
  int16_t Class(int32_t k) const { return st.PointStyle[PointStore::At(k)]; }
  int16_t Entry(int e) const { return p.shell.settings.MkPlotPenTable[static_cast<size_t>(e)]; }
  bool Relative() const { return p.shell.settings.MkRelativePenFlag != 0; }
  bool SetColour() const { return p.output.PlotOptions.MkSetColorFlag != 0; }
  int16_t Pass() const { return p.output.PlotOptions.MkPlotPass; }

  int32_t ColourOf(int16_t k) const {
    if (SetColour() && k >= 1 && k <= 6) return p.output.PlotOptions.MkUserPenColours[static_cast<size_t>(k)];
    return view::MkPenColour(p, k);
  }
  // The pen asked for and what the pass makes of it.
  int16_t Select(int16_t k) {
    pen = k;
    colour = ColourOf(k);
    return w.SelectPen(k);
  }
  void ClassOf(int32_t k) {
    const int16_t c = Class(k);
    if (c == lineClass) return;
    lineClass = c;
    w.SetLineClass(c);
  }
  // A piece wholly in the view goes to the writer unclipped.
  void Line(float x1, float y1, float x2, float y2) {
    if (inside)
      w.EmitPenMove(x1, y1, x2, y2);
    else
      view::MkDrawLine(p, x1, y1, x2, y2, colour);
  }
  void Tick(int32_t k) {
    if (Notch(k)) view::DrawMarkerNotch(p, n, k, colour);
  }
  void Append(int32_t k) {
    placement::PieceOutlineBuffer& b = p.outline;
    if (b.Count >= placement::kOutlineBufferSlots) return;
    ++b.Count;
    b.X[static_cast<size_t>(b.Count)] = X(k);
    b.Y[static_cast<size_t>(b.Count)] = Y(k);
  }
  float Direction(int32_t k) const {
    float q = 0;
    if (p.tools) {
      int16_t clock = 0;
      float x1 = X(k - 1), y1 = Y(k - 1), x2 = X(k), y2 = Y(k);
      p.tools->AngleC(clock, x1, y1, x2, y2, q);
      return q;
    }
    double a = std::atan2(double{Y(k)} - Y(k - 1), double{X(k)} - X(k - 1)) / kDegToRad;
    return static_cast<float>(a < 0 ? a + 360 : a);
  }
  void Hatch(float a) {
    float& units = p.view.MarkerUnitsPerPixel;
    const float keep = units;
    const float f = p.shell.settings.MarkerUnitFactor;
    units = f != 0 ? kHatchSpacingMm / f : kHatchSpacingMm;
    view::DrawRotatedPoints(p, 0, pen, a);
    units = keep;
  }
  void Circle(int32_t k, bool diameters) {
    const float cx = X(k - 1), cy = Y(k - 1);
    const float r = std::hypot(X(k) - cx, Y(k) - cy);
    if (diameters && !(r > 0.001f)) return;
    view::MkDrawArc(p, cx, cy, r, 0, 360, colour);
    if (!diameters) return;
    view::MkDrawLine(p, cx + r, cy, cx - r, cy, colour);
    view::MkDrawLine(p, cx, cy + r, cx, cy - r, colour);
  }

  void Run();
  void ImportedDrawing();
  void Outline(int32_t o1, int32_t o2);
  void InnerPoint(int32_t& k, int32_t i2);
  void TextOfThree(int32_t k);
  void TextOfFour(int32_t k);
  void Text(const std::string& text, float x, float y, float c, float s, float h, float wdt);
};

void PiecePlot::ImportedDrawing() {
  const int32_t last = piece.FirstPoint;
  const int32_t first = files::kFirstGarmentSlot + 1;
  if (last < first || last > files::kLastPointSlot) return;
  const int32_t c = view::MkPenColour(p, piece.LaidFlag);
  for (int32_t k = first; k <= last; ++k)
    if (st.PlacedKind[PointStore::At(k)] != 0)
      view::MkDrawLine(p, st.SourceX[PointStore::At(k - 1)], st.SourceY[PointStore::At(k - 1)], st.SourceX[PointStore::At(k)],
                       st.SourceY[PointStore::At(k)], c);
}

void PiecePlot::Outline(int32_t o1, int32_t o2) {
  int16_t k = Relative() ? Entry(2) : static_cast<int16_t>(piece.LaidFlag % 8 + 1);
  if (SetColour()) {
    w.SelectPen(0);
    k = 2;
  }
  const int16_t got = Select(k);
  if (!(Pass() == 0 || got != -1)) return;
  Tick(o1);
  for (int32_t i = o1 + 1; i <= o2; ++i) {
    ClassOf(i);
    if (Kind(i) != 0) Line(X(i - 1), Y(i - 1), X(i), Y(i));
    Tick(i);
  }
}

void PiecePlot::Text(const std::string& text, float x, float y, float c, float s, float h, float wdt) {
  const auto& set = p.shell.settings;
  if (set.MkColorPenFlag != 0 || SetColour())
    w.WritePlotLine("PC1," + std::to_string(colour & 255) + "," + std::to_string((colour / 256) & 255) + "," +
                    std::to_string((colour / 65536) & 255) + ";");
  view::PiecePen textPen{pen, colour, colour};
  view::DrawPlacedTextLine(p, n, textPen, text, x, y, c, s, h, wdt, 3);
}

void PiecePlot::TextOfThree(int32_t k) {
  const view::PlacedTextAnchor t = view::ReadThreePointText(p, piece, k, X(k), Y(k));
  float x = t.x, y = t.y, h = t.height;
  const std::string text = p.texts.MkCurrentText;
  const double ra = t.angle * kDegToRad;
  const float c = static_cast<float>(std::cos(ra)), s = static_cast<float>(std::sin(ra));
  if (h < 0) {
    // Centred on the anchor: back by a quarter of the height a width unit.
    h = -h;
    float units = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      if (static_cast<unsigned char>(text[i]) > 127 && i + 1 < text.size()) {
        units += 2;
        ++i;
      } else {
        units += 1;
      }
    }
    x -= h / 4 * units * c;
    y -= h / 4 * units * s;
  }
  Text(text, x, y, c, s, h, h);
}

void PiecePlot::TextOfFour(int32_t k) {
  float x = X(k), y = Y(k);
  const size_t e1 = PointStore::At(k + 1), e2 = PointStore::At(k + 2), e3 = PointStore::At(k + 3);
  const float h = st.SourceX[e1], wdt = st.SourceY[e1];
  const float J = st.SourceX[e2], a = st.SourceY[e2] + piece.PieceAngle;
  const double ra = a * kDegToRad;
  const float c = static_cast<float>(std::cos(ra)), s = static_cast<float>(std::sin(ra));
  const float record = st.SourceX[e3];
  p.texts.MkCurrentText.clear();
  if (std::nearbyint(record) >= 1) view::MkTextRecord(p, record);
  const std::string text = p.texts.MkCurrentText;
  const float chars = static_cast<float>(text.size());
  const long j = std::lround(J);
  if (j != 0) {
    if (j % 3 == 2) y -= wdt * s * chars / 4;
    if (j % 3 == 0) y -= wdt * s * chars / 2;
    const long col = (j - 1) / 3;
    if (col == 1) x -= h * c * chars / 4;
    if (col == 2) x -= h * c * chars / 2;
  }
  Text(text, x, y, c, s, h, wdt);
}

void PiecePlot::InnerPoint(int32_t& k, int32_t i2) {
  int16_t kind = Kind(k);
  int16_t want = 12;
  if (Relative()) {
    want = kind >= 11 && kind <= 18 ? Entry(1) : kind >= 20 && kind <= 29 ? Entry(3) : kind >= 60 && kind <= 69 ? Entry(5) : Entry(4);
  }
  if (SetColour()) want = kind >= 11 && kind <= 18 ? 3 : 2;
  if (Select(want) == -1 && Pass() > 0) kind = 0;
  ClassOf(k);
  const auto& d = p.display;
  const MkPlotOptions& o = p.output.PlotOptions;
  const bool added = o.AddedPiece == n && k >= o.AddedFirstPoint;
  const bool practice = d.DspPracticeOption != 0, notch = d.DspNotchOption != 0;
  const bool symbol = d.DspSymbolOption != 0 || added;
  const auto line = [&] { Line(X(k - 1), Y(k - 1), X(k), Y(k)); };
  const auto viewLine = [&] { view::MkDrawLine(p, X(k - 1), Y(k - 1), X(k), Y(k), colour); };
  placement::PieceOutlineBuffer& b = p.outline;
  switch (kind) {
    case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 18:
      if (practice) line();
      break;
    case 21: case 25: case 26:
      if (notch) viewLine();
      break;
    case 23: case 24:
      if (notch) {
        const float dx = X(k - 1) - X(k), dy = Y(k - 1) - Y(k);
        const float r = std::hypot(dx, dy);
        if (view::FixThousandths(r) != 0) {
          viewLine();
          const float f = p.shell.settings.MarkerUnitFactor != 0 ? p.shell.settings.MarkerUnitFactor : 1;
          const float ux = dx * (kCrossTickMm / f / r), uy = dy * (kCrossTickMm / f / r);
          view::MkDrawLine(p, X(k) + uy, Y(k) - ux, X(k) - uy, Y(k) + ux, colour);
        }
      }
      break;
    case 27:
      if (notch) Circle(k, false);
      break;
    case 28:
      // The drill pass marks it when there is a drill.
      if (notch && !(Relative() && Entry(5) != 0) && std::hypot(X(k) - X(k - 1), Y(k) - Y(k - 1)) > 0.001f)
        view::MkDrawArc(p, X(k - 1), Y(k - 1), std::hypot(X(k) - X(k - 1), Y(k) - Y(k - 1)), 0, 360, colour);
      break;
    case 29:
      if (notch) Circle(k, true);
      break;
    case 30: case 40:
      if (symbol) {
        b.Count = 0;
        Append(k);
        Tick(k);
      }
      break;
    case 31: case 41: case 45: case 46: case 47: case 48:
      if (symbol) {
        viewLine();
        Tick(k);
        Append(k);
      }
      break;
    case 32: case 49:
      if (symbol) Append(k);
      break;
    case 33: case 42:
      if (symbol) Append(k), Hatch(Direction(k) - 45);
      break;
    case 34: case 43:
      if (symbol) Append(k), Hatch(Direction(k) + 45);
      break;
    case 35: case 44:
      if (symbol) {
        Append(k);
        const float a = Direction(k);
        if (b.Count >= 4) {
          // The quadrilateral in two halves, hatched crosswise.
          const float p4x = b.X[4], p4y = b.Y[4], p3x = b.X[3], p3y = b.Y[3];
          b.X[4] = (b.X[1] + b.X[4]) / 2, b.Y[4] = (b.Y[1] + b.Y[4]) / 2;
          b.X[3] = (b.X[2] + b.X[3]) / 2, b.Y[3] = (b.Y[2] + b.Y[3]) / 2;
          Hatch(a - 45);
          if (b.Count >= 5) b.X[5] = p4x, b.Y[5] = p4y;
          b.X[1] = p4x, b.Y[1] = p4y;
          b.X[2] = p3x, b.Y[2] = p3y;
        }
        Hatch(a + 45);
      }
      break;
    case 50:
      if (symbol && k + 2 <= i2) TextOfThree(k);
      break;
    case 51:
      if (symbol && k + 3 <= i2) TextOfFour(k);
      break;
    default:
      if (kind >= 61 && kind <= 69 && symbol) viewLine();
      break;
  }
}

void PiecePlot::Run() {
  const view::MarkerWindow& v = p.view.MarkerViewWindow;
  if (p.pieces.MarkerDrawingFlag == 1 && p.pieces.Piece(1).LaidFlag != 0) {
    if (n == 1) ImportedDrawing();
    return;
  }
  if (!(piece.PlacedXMax > v.XMin && v.XMax > piece.PlacedXMin && piece.PlacedYMax > v.YMin && v.YMax > piece.PlacedYMin))
    return;
  inside = piece.PlacedXMin >= v.XMin && piece.PlacedXMax <= v.XMax && piece.PlacedYMin >= v.YMin &&
           piece.PlacedYMax <= v.YMax;
  const int32_t o1 = piece.FirstPoint, o2 = piece.FirstPoint + piece.OutlineCount - 1;
  const int32_t i1 = o2 + 1, i2 = o2 + piece.InnerCount;
  if (o1 < files::kFirstPointSlot || i2 > files::kLastPointSlot) return;
  MkPlotOptions& o = p.output.PlotOptions;
  if (p.steps.MarkerCommandKeyword == "PlotMold") {
    if (o.MkPlotPass == 0) o.MkPlotPass = 1;
    if (o.MkPlotPass != 2 || p.display.DspSymbolOption == 0) return;
    for (int32_t k = i1; k <= i2; ++k) {
      int16_t want = Relative() ? Entry(5) : 12;
      if (SetColour()) want = 2;
      const bool skip = Select(want) == -1;
      ClassOf(k);
      if (!skip && Kind(k) >= 61 && Kind(k) <= 69) view::MkDrawLine(p, X(k - 1), Y(k - 1), X(k), Y(k), colour);
    }
    if (lineClass != 0) w.SetLineClass(0);
    return;
  }
  if (o.MkPlotPass == 3) {
    Select(Fold(Entry(5)));
    for (int32_t k = i1; k <= i2; ++k)
      if (Kind(k) == 28) view::MkDrawLine(p, X(k - 1), Y(k - 1), X(k - 1), Y(k - 1), colour);
    return;
  }
  if (piece.OutlineCount > 0) Outline(o1, o2);
  for (int32_t k = i1; k <= i2; ++k) {
    const int16_t kind = Kind(k);
    InnerPoint(k, i2);
    if (kind == 50) k += 2;
    if (kind == 51) k += 3;
  }
  if (lineClass != 0) w.SetLineClass(0);
  if (o.MkPlotPass == 0 || o.MkPlotPass == 1) {
    const int16_t k = Fold(Entry(1));
    w.SelectPen(k);
    view::PiecePen labelPen{k, view::MkPenColour(p, k), view::MkPenColour(p, k)};
    view::DrawPieceLabels(p, n, labelPen);
  }
}

}  // namespace

void PlotMarkerPiece(Program& p, MkPlotStreamWriter& w, int16_t piece) {
  if (piece < 1 || piece > p.pieces.MarkerPieceCount || piece > files::kMaxMarkerPieces) return;
  PiecePlot{p, w, piece, p.pieces.Piece(piece), p.pieces.MarkerPointStore}.Run();
}

void ShowNoPaperSizeMessage(Program& p) { words::MarkerMessage(p, 12); }

}  // namespace marker::output
