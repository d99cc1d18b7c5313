// marker/view: the whole-marker redraw (redraw.h).
#include "marker/view/redraw.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "common/vb_value.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/view/draw.h"
#include "marker/view/match.h"
#include "marker/view/numeric.h"
#include "marker/view/piece_drawing.h"
#include "marker/view/texts.h"
#include "marker/words/messages.h"
#include "platform/services.h"

namespace marker::view {

namespace {

constexpr int16_t kStyleSolid = 0, kStyleDot = 2;
constexpr int16_t kPenBack = 0, kPenWhite = 1, kPenBeds = 7, kPenEndLine = 10, kPenTicks = 11, kPenLastLattice = 13;

// The picture's or the printer's own line: neither clipped nor echoed.
struct Target {
  Program& p;
  bool printer;
  void Line(float x1, float y1, float x2, float y2, int16_t pen) const {
    const int32_t colour = MkPenColour(p, pen);
    if (printer) {
      if (p.os) p.os->printer.Line(x1, y1, x2, y2, colour);
    } else if (p.canvases.FabricPict) {
      p.canvases.FabricPict->Line(x1, y1, x2, y2, colour);
    }
  }
  void Style(int16_t style) const {
    if (printer) {
      if (p.os) p.os->printer.DrawStyle = style;
    } else if (p.canvases.FabricPict) {
      p.canvases.FabricPict->DrawStyle = style;
    }
  }
};

int16_t LatticePen(int16_t i, int16_t count) {
  return i == count ? kPenLastLattice : static_cast<int16_t>(std::max(1, 13 - i));
}

void DrawLattice(Program& p, const Target& t, int16_t mode) {
  const command::MarkerLattice& l = p.lattice;
  const MarkerView& v = p.view;
  const MarkerWindow& w = v.MarkerViewWindow;
  const command::MarkerFabric& f = p.fabric;
  const float px = v.MarkerUnitsPerPixel;
  const float top = std::min(v.FrameBase.YMax, w.YMax);
  // A pitch under one pixel would draw the view solid, or never end.
  const bool dotted = t.printer || mode == 2;
  auto line = [&](float x1, float y1, float x2, float y2, int16_t pen) {
    t.Style(dotted ? kStyleDot : kStyleSolid);
    t.Line(x1, y1, x2, y2, pen);
    t.Style(kStyleSolid);
  };
  if (l.XPitch != 0 && std::fabs(l.XPitch) >= px && l.XPitch > 0) {
    const float start =
        (static_cast<float>(std::floor((w.XMin - std::fabs(f.SlantOffset)) / l.XPitch)) - 1) * l.XPitch + l.XOrigin;
    const float height = v.FrameBase.YMax - v.FrameBase.YMin;
    for (float x = start; x <= w.XMax; x += l.XPitch) {
      for (int16_t i = 1; i <= std::min<int16_t>(l.XOffsetCount, 16); ++i) {
        float b = x + l.XOffsets[static_cast<size_t>(i)], tx = b;
        if (f.SlantOffset != 0 && height != 0) {
          if (f.SlantValue > 0) tx += f.SlantOffset;
          else b -= f.SlantOffset;
          const float k = (tx - b) / height;
          tx = (top - v.FrameBase.YMin) * k + b;
          b = (w.YMin - v.FrameBase.YMin) * k + b;
        }
        if ((w.XMin <= b && b <= w.XMax) || (w.XMin <= tx && tx <= w.XMax))
          line(b, w.YMin, tx, top, LatticePen(i, l.XOffsetCount));
      }
    }
  }
  if (l.YPitch != 0 && std::fabs(l.YPitch) >= px && l.YPitch > 0) {
    const float start = (static_cast<float>(std::floor(w.YMin / l.YPitch)) - 1) * l.YPitch + l.YOrigin;
    for (float y = start; y <= top; y += l.YPitch)
      for (int16_t i = 1; i <= std::min<int16_t>(l.YOffsetCount, 16); ++i) {
        const float yy = y + l.YOffsets[static_cast<size_t>(i)];
        if (w.YMin <= yy && yy <= top) line(w.XMin, yy, w.XMax, yy, LatticePen(i, l.YOffsetCount));
      }
  }
}

void DrawRulerTicks(Program& p, const Target& t) {
  const MarkerView& v = p.view;
  const MarkerWindow& w = v.MarkerViewWindow;
  const float px = v.MarkerUnitsPerPixel;
  const float base = std::max(v.MarkerFrameRect.YMin, w.YMin);
  const float height = w.YMax - w.YMin;
  const float step = height > 2000 ? 1000.0f : height > 200 ? 100.0f : 10.0f;
  if (px <= 0 || step < px) return;
  for (float x = static_cast<float>(std::floor(w.XMin / step)) * step; x <= w.XMax; x += step) {
    if (w.XMin <= x && x <= w.XMax) t.Line(x, base, x, base + 8 * px, kPenTicks);
    const float half = x + step / 2;
    if (w.XMin <= half && half <= w.XMax) t.Line(half, base, half, base + 5 * px, kPenTicks);
  }
}

void DrawPartGrid(Program& p, const Target& t) {
  const MarkerWindow& w = p.view.MarkerViewWindow;
  const float g = p.shell.settings.PartGridSize;
  if (!(3 * p.view.MarkerUnitsPerPixel < g)) return;
  for (float x = w.XMin + g; x <= w.XMax; x += g) t.Line(x, w.YMin, x, w.YMax, kPenTicks);
  for (float y = w.YMin + g; y <= w.YMax; y += g) t.Line(w.XMin, y, w.XMax, y, kPenTicks);
}

void DrawBeds(Program& p, const Target& t) {
  const MarkerView& v = p.view;
  const MarkerWindow& w = v.MarkerViewWindow;
  const command::MarkerFabric& f = p.fabric;
  const float px = v.MarkerUnitsPerPixel;
  const float top = std::min(v.FrameBase.YMax, w.YMax);
  float s = 0;
  for (int16_t i = 1; i <= std::min(f.BedCount, command::kMaxBeds); ++i) {
    const float a = s;
    s += f.BedLength[static_cast<size_t>(i)];
    const float xe = s - px;
    if (w.XMin < xe && xe < w.XMax) t.Line(xe, w.YMin, xe, top, kPenBeds);
    const float yw = f.BedWidth[static_cast<size_t>(i)] + px;
    if (a <= w.XMax && w.XMin <= s && yw <= w.YMax && w.YMin <= yw)
      t.Line(std::max(a, w.XMin), yw, std::min(s, w.XMax), yw, kPenBeds);
  }
}

void DrawOverviewBeds(Program& p) {
  platform::Canvas* c = p.canvases.oView;
  if (!c) return;
  const MarkerView& v = p.view;
  const MarkerWindow& w = v.OverviewWindow;
  const command::MarkerFabric& f = p.fabric;
  const float q = 5 * v.FabricUnitsPerPixel;
  const int32_t colour = MkPenColour(p, kPenBeds);
  float s = 0;
  for (int16_t i = 1; i <= std::min(f.BedCount, command::kMaxBeds); ++i) {
    const float a = s;
    s += f.BedLength[static_cast<size_t>(i)];
    const float xe = s - q;
    if (w.XMin < xe && xe < w.XMax) c->Line(xe, w.YMin, xe, w.YMax, colour);
    const float yw = f.BedWidth[static_cast<size_t>(i)] + q;
    if (a <= w.XMax && w.XMin <= s && yw <= w.YMax && w.YMin <= yw)
      c->Line(std::max(a, w.XMin), yw, std::min(s, w.XMax), yw, colour);
  }
}

void DrawStartAndEndLines(Program& p, const Target& t) {
  const MarkerView& v = p.view;
  const MarkerWindow& w = v.MarkerViewWindow;
  const command::MarkerFabric& f = p.fabric;
  const float px = v.MarkerUnitsPerPixel;
  if (f.SlantValue != 0 && v.ViewSlantOption != 0) {
    const float topX = f.SlantValue > 0 ? f.SlantOffset : 0;
    const float bottomX = f.SlantValue > 0 ? 0 : -f.SlantOffset;
    MkDrawLine(p, topX - px, v.FrameBase.YMax, bottomX - px, v.FrameBase.YMin, MkPenColour(p, kPenWhite));
    if (p.shell.settings.TailLineFlag != 0) placement::DrawMarkerEndLine(p);
    return;
  }
  const float x = f.EndLineX + px;
  if (w.XMin < x && x < w.XMax && p.shell.settings.TailLineFlag != 0)
    t.Line(x, w.YMin, x, std::min(v.FrameBase.YMax, w.YMax), kPenEndLine);
}

// The information texts above the fabric on the first column of printed
// pages, `PrintCharsPerLine` characters a line, running down to the fabric.
void PrintInformationLines(Program& p) {
  output::OutputState& o = p.output;
  const MarkerView& v = p.view;
  if (!p.os || o.PrintCharsPerLine <= 0) return;
  platform::Printer& pr = p.os->printer;
  const int per = o.PrintCharsPerLine;
  const int a = static_cast<int>(o.MarkerInfoFiguresText.size()) / per + 1;
  auto lines = [&](std::string& text, int k) {
    while (!text.empty()) {
      pr.CurrentX = 0;
      pr.CurrentY = k * 18 * v.FabricUnitsPerPixel + v.FrameBase.YMax;
      const size_t n = std::min(text.size(), static_cast<size_t>(per));
      pr.Print(text.substr(0, n));
      text.erase(0, n);
      --k;
    }
  };
  lines(o.MarkerInfoFiguresText, a);
  const int b = static_cast<int>(o.MarkerInfoNamesText.size()) / per + 1;
  lines(o.MarkerInfoNamesText, a + b);
}

void RebuildInformation(Program& p) {
  if (p.output.ModifyLabelOption == 0 && Hooks().BuildMarkerInfoText) Hooks().BuildMarkerInfoText(p, 0);
}

// A label of the print command along a page edge, from (x, y) in direction
// (c, s): stroke characters for ANSI, outlines for the others.
void WritePageLabel(Program& p, const std::string& label, float x, float y, float c, float s) {
  const MarkerWindow& w = p.view.MarkerViewWindow;
  const float unit = p.shell.settings.MarkerUnitFactor;
  float n = 0;
  for (unsigned char ch : label) n += ch >= 128 ? 1.0f : 0.5f;
  if (n == 0) return;
  float h = (w.YMax - w.YMin) / n;
  if (unit != 0) h = std::min(h, 10 / unit);
  const int32_t black = MkPenColour(p, kPenWhite);
  for (unsigned char ch : label) {
    if (ch < 128) {
      MkDrawStrokeChar(p, ch, x, y, c, s, h, h, black);
      x += 0.5f * h * c, y += 0.5f * h * s;
    } else {
      MkDrawTrueTypeText(p, ch, x, y, c, s, h, h, black);
      x += h * c, y += h * s;
    }
  }
}

void DrawPageFrame(Program& p, const Target& t) {
  const MarkerView& v = p.view;
  const MarkerWindow& w = v.MarkerViewWindow;
  const MarkerWindow& r = v.MarkerFrameRect;
  const command::MarkerFabric& f = p.fabric;
  const float unit = p.shell.settings.MarkerUnitFactor;
  const float d = unit != 0 ? 12 / unit : 0;
  float L = w.XMin, R = w.XMax, T = w.YMax;
  if (r.XMin + d >= w.XMin) L = r.XMin + d;
  if (r.XMax - d <= w.XMax) R = r.XMax - d;
  if (r.YMax <= w.YMax) T = r.YMax;
  if (L < R && r.YMin <= w.YMin) {
    t.Style(r.YMin < w.YMin ? kStyleDot : kStyleSolid);
    t.Line(L, w.YMin, R, w.YMin, kPenBack);
    t.Style(kStyleSolid);
  }
  const bool slant = f.SlantValue != 0 && v.ViewSlantOption != 0;
  if (slant) t.Line(f.TailLineTopX, v.FrameBase.YMax, f.TailLineBottomX, v.FrameBase.YMin, kPenWhite);
  else if (r.XMax - d <= w.XMax && w.XMin < R) t.Line(R, w.YMin, R, T, kPenBack);
  if (L < R && r.YMax <= w.YMax) t.Line(R, T, L, T, kPenBack);
  RebuildInformation(p);
  const std::string label = p.output.MarkerInfoNamesText + " ," + p.output.MarkerInfoFiguresText;
  if (r.XMax <= w.XMax && r.YMax <= w.YMax && p.output.OneLabelOption == 0)
    WritePageLabel(p, label, r.XMax, w.YMin, 0, 1);
  if (r.YMin == w.YMin && r.XMin == w.XMin) WritePageLabel(p, label, r.XMin, std::min(r.YMax, w.YMax), 0, -1);
  if (slant) {
    const files::PointStore& s = p.pieces.MarkerPointStore;
    const int32_t first = p.pieces.MarkerPieceTable[0].FirstPoint;
    t.Line(s.PlacedX[files::PointStore::At(first + 3)], v.FrameBase.YMax, s.PlacedX[files::PointStore::At(first + 4)],
           v.FrameBase.YMin, kPenWhite);
  } else if (r.XMin + d >= w.XMin && L < w.XMax) {
    t.Line(L, T, L, w.YMin, kPenBack);
  }
}

bool InRangeGroup(const Program& p, int16_t piece) {
  const command::PieceRangeGroups& g = p.ranges;
  for (int16_t k = 1; k <= std::min(g.Count, command::kMaxRangeGroups); ++k) {
    const auto& group = g.Groups[static_cast<size_t>(k)];
    for (int16_t i = 1; i <= std::min(group[0], command::kMaxRangeGroups); ++i)
      if (group[static_cast<size_t>(i)] == piece) return true;
  }
  return false;
}

bool Selected(const Program& p, int16_t piece) {
  const placement::MarkerSelection& s = p.selection;
  for (int16_t i = 1; i <= std::min(s.Count, placement::kMaxSelection); ++i)
    if (s.Pieces[static_cast<size_t>(i)] == piece) return true;
  return false;
}

void PlacementLine(Program& p, float x1, float y1, float x2, float y2, int16_t pen, bool direct) {
  if (!direct) {
    MkDrawLine(p, x1, y1, x2, y2, MkPenColour(p, pen));
    return;
  }
  if (p.canvases.FabricPict) p.canvases.FabricPict->Line(x1, y1, x2, y2, MkPenColour(p, pen));
}

}  // namespace

RedrawHooks& Hooks() {
  static RedrawHooks hooks;
  return hooks;
}

// The pieces picked since the automatic panel's "Start Range": a redraw
// draws them once more over all the others.
bool ShownOverAll(const Program& p, int16_t k) {
  const placement::MarkerSelection& picks = p.selection;
  if (p.autoLay.RangePickCount <= 0 || picks.Count != p.autoLay.RangePickCount || InRangeGroup(p, k)) return false;
  for (int16_t i = 1; i <= std::min(picks.Count, placement::kMaxSelection); ++i)
    if (picks.Pieces[static_cast<size_t>(i)] == k) return true;
  return false;
}

int16_t RedrawMode(const Program& p, int16_t k) {
  // The selection (the picks of Start Range, a group being moved) shows
  // highlighted whether or not it is a range group yet.
  return Selected(p, k) ? -1 : InRangeGroup(p, k) ? -2 : 1;
}

namespace {

// Where a redraw leaves a piece's strokes: the laid pieces in turn, the
// picks shown over all after them.
int32_t DrawOrder(const Program& p, int16_t k) { return k + (ShownOverAll(p, k) ? 32768 : 0); }

// The laid pieces whose box meets `box` (within a pixel of either view) and
// that a redraw draws after `after`, drawn again as it draws them; each one
// drawn may cover the edges it shares with pieces drawn later still, so
// those follow in turn. The piece carried and the selection,
// which their own move erases and draws, and `skip` are left alone.
void DrawOverlapping(Program& p, const files::MarkerPiece& box, int32_t after, int16_t skip) {
  files::MarkerPieceSet& m = p.pieces;
  const float e = std::max({p.view.MarkerUnitsPerPixel, p.view.FabricUnitsPerPixel, 0.0f});
  const int16_t carried = p.steps.CarryState == 1 ? m.CurrentMarkerPiece : int16_t{0};
  std::set<std::pair<int32_t, int16_t>> todo;
  auto meeting = [&](const files::MarkerPiece& b, int32_t from) {
    for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) {
      const files::MarkerPiece& o = m.Piece(n);
      if (n == skip || n == carried || o.LaidFlag < 1 || (o.PosX == 0 && o.PosY == 0) || Selected(p, n)) continue;
      if (o.PlacedXMax + e < b.PlacedXMin || b.PlacedXMax + e < o.PlacedXMin || o.PlacedYMax + e < b.PlacedYMin ||
          b.PlacedYMax + e < o.PlacedYMin)
        continue;
      const int32_t order = DrawOrder(p, n);
      if (order > from) todo.emplace(order, n);
    }
  };
  meeting(box, after);
  while (!todo.empty()) {
    const auto [order, n] = *todo.begin();
    todo.erase(todo.begin());
    DrawMarkerPiece(p, n, ShownOverAll(p, n) ? int16_t{-1} : RedrawMode(p, n));
    meeting(m.Piece(n), order);
  }
}

}  // namespace

void EraseMarkerPiece(Program& p, int16_t k) {
  files::MarkerPieceSet& m = p.pieces;
  if (k < 1 || k > m.MarkerPieceCount) return;
  DrawMarkerPiece(p, k, 0);
  DrawOverlapping(p, m.Piece(k), 0, k);
}

void DrawMarkerPieceInPlace(Program& p, int16_t k, int16_t mode) {
  files::MarkerPieceSet& m = p.pieces;
  if (k < 1 || k > m.MarkerPieceCount) return;
  if (mode == 0) return EraseMarkerPiece(p, k);
  // Laid again in its own look: a member of a range group shows greyed.
  if (mode == 1 && InRangeGroup(p, k)) mode = -2;
  DrawMarkerPiece(p, k, mode);
  DrawOverlapping(p, m.Piece(k), DrawOrder(p, k), k);
}

void RegisterPlacementDrawing() {
  placement::PlacementDrawing& d = placement::Drawing();
  d.Line = PlacementLine;
  d.FillBuffer = [](Program& p, int16_t pen) { DrawRotatedPoints(p, 0, pen, 0); };
  d.Piece = [](Program& p, int16_t k, int16_t mode) { DrawMarkerPieceInPlace(p, k, mode); };
}

void ClearMarkerViews(Program& p) {
  if (p.shell.FormLoadingFlag == 1) return;
  for (platform::Canvas* c : {p.canvases.FabricPict, p.view.OverviewEcho != 0 ? p.canvases.oView : nullptr}) {
    if (!c) continue;
    c->BackColor = p.shell.layout.BackgroundColour;
    c->Cls();
  }
  if (p.steps.CurrentStep != 0 && p.steps.StepFeedbackShown != 0) p.steps.StepFeedbackShown = 0;
}

void RedrawMarker(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  if (m.MarkerPieceCount >= 1 && m.MarkerPieceTable[1].LaidFlag >= 1 && m.MarkerDrawingFlag == 1) {
    RedrawImportedDrawing(p);
    return;
  }
  if (p.output.ViewNcOption != 0) {
    const output::NcCutPathTable& nc = p.output.NcCutPath;
    const bool editing = p.work.Count != 0;
    for (int16_t n = 1; n <= nc.PieceCount; ++n) DrawNcCutPath(p, n, editing ? 2 : 1, 2, 7);
    if (!editing) DrawNcCutPath(p, nc.SelectedPiece, 3, 4, 5);
    return;
  }
  if (p.shell.FormLoadingFlag == 1) return;
  MarkerView& v = p.view;
  const int16_t mode = v.MarkerOutputMode;
  const Target target{p, mode >= 4};
  const Target fabricView{p, false};
  const MarkerWindow w = v.MarkerViewWindow;
  const float px = v.MarkerUnitsPerPixel;
  const float top = std::min(v.FrameBase.YMax, w.YMax);
  if (mode == 0) {
    const MarkerWindow& r = v.MarkerFrameRect;
    if (w.XMin < r.XMin) fabricView.Line(r.XMin - px, w.YMin, r.XMin - px, top, kPenWhite);
    if (w.YMin < r.YMin) fabricView.Line(w.XMin, r.YMin - px, w.XMax, r.YMin - px, kPenWhite);
    if (r.YMax < w.YMax) fabricView.Line(w.XMin, r.YMax + px, w.XMax, r.YMax + px, kPenWhite);
  } else if (mode == 1) {
    const MarkerWindow& b = v.FrameBase;
    if (w.XMin < b.XMin) fabricView.Line(b.XMin - px, w.YMin, b.XMin - px, w.YMax, kPenWhite);
    if (w.YMin < b.YMin) fabricView.Line(w.XMin, b.YMin - px, w.XMax, b.YMin - px, kPenWhite);
    if (b.YMax < w.YMax) fabricView.Line(w.XMin, b.YMax + px, w.XMax, b.YMax + px, kPenWhite);
  } else if (mode == 2) {
    const float T = v.FrameBase.YMax + v.FabricUnitsPerPixel;
    fabricView.Line(w.XMin, w.YMin, w.XMin, T, kPenBack);
    fabricView.Line(w.XMin, T, w.XMax, T, kPenBack);
    fabricView.Line(w.XMax, T, w.XMax, w.YMin, kPenBack);
    fabricView.Line(w.XMax, w.YMin, w.XMin, w.YMin, kPenBack);
    RebuildInformation(p);
  } else if (mode == 4) {
    const float used = p.fabric.UsedLength;
    const float R = std::min(used, w.XMax);
    if (w.XMin <= v.FrameBase.XMin) target.Line(w.XMin, w.YMin, w.XMin, top, kPenBack);
    if (v.FrameBase.YMax <= w.YMax) target.Line(w.XMin, top, R, top, kPenBack);
    if (used <= w.XMax) target.Line(R, top, R, w.YMin, kPenBack);
    if (w.YMin <= v.FrameBase.YMin) target.Line(R, w.YMin, w.XMin, w.YMin, kPenBack);
    RebuildInformation(p);
    if (w.XMin == v.FrameBase.XMin) PrintInformationLines(p);
  } else if (mode == 5) {
    DrawPageFrame(p, target);
  }
  if (p.shell.settings.LatticeOptions[1] != 0) DrawLattice(p, target, mode);
  const bool latticeShown =
      p.shell.settings.LatticeOptions[1] != 0 && (p.lattice.XPitch != 0 || p.lattice.YPitch != 0);
  if (mode == 0 && !latticeShown) DrawRulerTicks(p, fabricView);
  if (mode == 0 && p.shell.settings.PartDrawGrid != 0) DrawPartGrid(p, fabricView);
  DrawStartAndEndLines(p, target);
  DrawBeds(p, target);
  if (mode < 4 && v.OverviewEcho != 0) DrawOverviewBeds(p);
  for (int16_t i = 1; i <= m.MarkerPieceCount; ++i) {
    if (m.Piece(i).LaidFlag < 1) continue;
    DrawMarkerPiece(p, i, RedrawMode(p, i));
  }
  // The pieces picked since "Start Range" stay shown as picked, over their
  // neighbours as each pick draws them, until "End Range" makes them a group.
  const placement::MarkerSelection& picks = p.selection;
  if (p.autoLay.RangePickCount > 0 && picks.Count == p.autoLay.RangePickCount)
    for (int16_t i = 1; i <= std::min(picks.Count, placement::kMaxSelection); ++i) {
      const int16_t k = picks.Pieces[static_cast<size_t>(i)];
      if (k >= 1 && k <= m.MarkerPieceCount && m.Piece(k).LaidFlag >= 1 && !InRangeGroup(p, k)) DrawMarkerPiece(p, k, -1);
    }
  if (mode >= 4) return;
  command::MatchGroupTable& g = p.match;
  for (int16_t k = 1; k <= std::min(g.PickCount, command::kMaxMatchPicks); ++k) {
    int16_t piece = g.PickPiece[static_cast<size_t>(k)], notch = g.PickNotch[static_cast<size_t>(k)];
    if (notch != 0) DrawMatchPickMark(p, piece, notch, 1);
  }
  command::StoredMeasures& sm = p.measures;
  for (int16_t k = 1; k <= command::kStoredMeasures; ++k) {
    const size_t e = static_cast<size_t>(k);
    if (sm.Mode[e] == 0) continue;
    for (size_t j = 1; j <= 3; ++j) p.steps.PickX[j] = sm.X[e][j], p.steps.PickY[j] = sm.Y[e][j];
    DrawMarkerMeasures(p, sm.Mode[e]);
  }
  DrawWorkPolyline(p, 1);
  placement::ResumePieceDrag(p);
}

void DrawWorkPolyline(Program& p, int16_t pen) {
  const int32_t colour = MkPenColour(p, pen);
  const command::WorkPolyline& w = p.work;
  float x = 0, y = 0;
  for (int16_t i = 1; i <= w.Count; ++i) {
    const size_t k = static_cast<size_t>(i);
    if (w.Pen[k] != 0) MkDrawLine(p, x, y, w.X[k], w.Y[k], colour);
    x = w.X[k], y = w.Y[k];
  }
}

}  // namespace marker::view
