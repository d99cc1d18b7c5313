// marker/view: the information window's contents (marker_info.h).
#include "marker/view/marker_info.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/inch_eighths.h"
#include "common/vb_number.h"
#include "common/vb_value.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/view/numeric.h"
#include "platform/services.h"

namespace marker::view {

namespace {

namespace ui = platform::ui;

constexpr float kTw = ui::kTwipsPerPixel;
constexpr float kHeaderColumn = 690;     // twips
constexpr float kOverlapColumn = 1080;   // twips
constexpr int32_t kOverlapsShown = 20;

std::string Number(float v) { return vb::CStr(v); }
std::string Shown(Program& p, float v) { return Number(MkRoundForDisplay(p, v)); }

ui::Form* Window(Program& p) { return p.os ? ui::FindForm(p.os->windows, kInfoWindow) : nullptr; }

void SetCaption(ui::Form& f, const char* name, std::string text) {
  if (ui::Control* c = f.Find(name)) c->caption = std::move(text);
}

void SetBoxText(Program& p, ui::Form& f, const char* name, std::string text) {
  if (ui::Control* c = f.Find(name)) ui::SetText(p.os->windows, *c, std::move(text));
}

// The column unit of a table: the angles need wider columns.
float ColumnUnit(int16_t mode) { return mode == 1 ? 26.0f : 20.0f; }

int32_t WidestLine(const files::MarkerPieceSet& m) {
  int32_t widest = 0;
  for (int16_t c = 1; c <= std::min<int16_t>(m.AssortLineCount, files::kMaxAssortLines); ++c)
    widest = std::max<int32_t>(widest, m.AssortLines[static_cast<size_t>(c)].LinePieceCount);
  return std::clamp<int32_t>(widest, 0, files::kMaxKinds);
}

int32_t GarmentTotal(const files::MarkerPieceSet& m) {
  int32_t total = 0;
  for (int16_t c = 1; c <= std::min<int16_t>(m.AssortLineCount, files::kMaxAssortLines); ++c)
    total += std::max<int16_t>(m.AssortLines[static_cast<size_t>(c)].LineGarmentCount, 0);
  return total;
}

int16_t LineCount(const files::MarkerPieceSet& m) {
  return std::clamp<int16_t>(m.AssortLineCount, 0, files::kMaxAssortLines);
}

// Rows and columns, emptied, with the header row of column numbers.
void FrameGrid(Program& p, ui::Control& g, int16_t mode, int32_t rows, int32_t cols, const std::string& corner) {
  ui::Grid& grid = g.grid;
  grid.redraw = false;
  grid.Resize(1, 1);
  grid.SetTextMatrix(0, 0, "");
  grid.Resize(rows, cols);
  grid.colWidth.assign(static_cast<size_t>(cols), (ColumnUnit(mode) + 4) * kTw);
  grid.colWidth[0] = kHeaderColumn;
  grid.SetTextMatrix(0, 0, corner);
  for (int32_t c = 1; c < cols; ++c) grid.SetTextMatrix(0, c, std::to_string(c));
  SizeInfoGrid(p, mode);
  grid.redraw = true;
  ++grid.revision;
}

void RemainderGrid(Program& p, ui::Control& g) {
  const files::MarkerPieceSet& m = p.pieces;
  const int16_t lines = LineCount(m);
  FrameGrid(p, g, 0, lines + 1, WidestLine(m) + 1, p.words.InfoGridWords[0]);
  for (int16_t c = 1; c <= lines; ++c) {
    const files::AssortLine& line = m.AssortLines[static_cast<size_t>(c)];
    g.grid.SetTextMatrix(c, 0, line.LineCodeName);
    for (int16_t n = 1; n <= std::min<int16_t>(line.LinePieceCount, files::kMaxKinds); ++n) {
      const int16_t slot = m.StockSlotOrder(n, c);
      const int16_t stock = slot >= 1 && slot <= files::kMaxKinds ? m.SlotStock(slot, c) : int16_t{0};
      g.grid.SetTextMatrix(c, n, std::to_string(stock));
    }
  }
}

// One row a garment; every piece built from the garments, laid or not.
void PieceGrid(Program& p, ui::Control& g, int16_t mode) {
  const files::MarkerPieceSet& m = p.pieces;
  const int16_t lines = LineCount(m);
  FrameGrid(p, g, mode, GarmentTotal(m) + 1, WidestLine(m) + 1, p.words.InfoGridWords[static_cast<size_t>(mode)]);
  int32_t row = 0, piece = 0;
  for (int16_t c = 1; c <= lines; ++c) {
    const files::AssortLine& line = m.AssortLines[static_cast<size_t>(c)];
    for (int16_t garment = 1; garment <= line.LineGarmentCount; ++garment) {
      ++row;
      g.grid.SetTextMatrix(row, 0, line.LineCodeName + "-" + std::to_string(garment));
      for (int16_t n = 1; n <= std::min<int16_t>(line.LinePieceCount, files::kMaxKinds); ++n) {
        ++piece;
        if (piece > files::kMaxMarkerPieces) continue;
        const files::MarkerPiece& mp = m.MarkerPieceTable[static_cast<size_t>(piece)];
        std::string text;
        if (mode == 1) text = Number(mp.PieceAngle);
        else if (mp.MirrorFlags == 1) text = "\xEF\xBC\x8D";  // full-width hyphen
        else if (mp.MirrorFlags == 2) text = "\xEF\xBD\x9C";  // full-width vertical bar
        g.grid.SetTextMatrix(row, n, text);
      }
    }
  }
}

void OverlapGrid(Program& p, ui::Control& g) {
  int16_t all = 0, drawn = 1;
  placement::FindPieceOverlaps(p, all, drawn);
  ui::Grid& grid = g.grid;
  grid.redraw = false;
  grid.Resize(1, 1);
  grid.SetTextMatrix(0, 0, "");
  grid.Resize(5, 11);
  grid.colWidth.assign(11, kOverlapColumn);
  grid.colWidth[0] = kHeaderColumn;
  const auto& words = p.words.InfoGridWords;
  grid.SetTextMatrix(0, 0, words[3]);
  for (int32_t c = 1; c <= 10; ++c) grid.SetTextMatrix(0, c, c % 2 == 1 ? " " + words[4] : words[5]);
  const placement::PieceOverlapList& o = p.overlaps;
  const int32_t count = std::clamp<int32_t>(o.Count, 0, placement::kMaxOverlaps);
  for (int32_t i = 1; i <= std::min(count, kOverlapsShown); ++i) {
    const int32_t row = (i - 1) % 4 + 1, col = (i - 1) / 4 * 2 + 1;
    const size_t e = static_cast<size_t>(i - 1);
    grid.SetTextMatrix(row, col, std::to_string(o.First[e]) + "," + std::to_string(o.Second[e]));
    grid.SetTextMatrix(row, col + 1, Number(MkRoundThousandths(o.Area[e])));
  }
  if (p.os) ui::Move(p.os->windows, g, g.left, g.top, 774 * kTw, 103 * kTw);
  grid.redraw = true;
  ++grid.revision;
}

void Summary(Program& p, ui::Form& f) {
  files::MarkerPieceSet& m = p.pieces;
  const files::AssortLine& first = m.AssortLines[1];
  std::string files = first.LineGarmentBase + ".Gar", styles = first.LineStyleName;
  std::string pieces = std::to_string(first.LinePieceCount);
  for (int16_t c = 2; c <= LineCount(m); ++c) {
    const files::AssortLine& line = m.AssortLines[static_cast<size_t>(c)];
    if (line.LineGarmentBase == m.AssortLines[static_cast<size_t>(c - 1)].LineGarmentBase) continue;
    files += " or " + line.LineGarmentBase + ".Gar";
    if (!line.LineStyleName.empty()) styles += " or " + line.LineStyleName;
    pieces += " or " + std::to_string(line.LinePieceCount);
  }
  SetCaption(f, "iPatFile", files);
  SetCaption(f, "iStyle", styles);
  SetCaption(f, "iGarPcs", pieces);
  SetCaption(f, "iMarkFile", m.MarkerFileName);
  SetCaption(f, "iLabel", m.MarkerLabel);

  const int32_t total = GarmentTotal(m);
  const int16_t built = std::clamp<int16_t>(m.GarmentPieceCount, 0, files::kMaxMarkerPieces);
  int32_t laid = 0;
  for (int16_t k = 1; k <= built; ++k)
    if (m.MarkerPieceTable[static_cast<size_t>(k)].LaidFlag != 0) ++laid;
  SetCaption(f, "iAssort", std::to_string(total));
  SetCaption(f, "iTotalPcs", std::to_string(m.GarmentPieceCount));
  SetCaption(f, "iPlacements", std::to_string(laid));
  SetCaption(f, "iRemainder", std::to_string(m.GarmentPieceCount - laid));

  const bool eighths = p.shell.settings.MkInchEighthsFlag != 0;
  auto pitch = [eighths](float v) { return Number(eighths ? common::ToEighthsNotation(v) : v); };
  SetCaption(f, "iMatchV", pitch(p.lattice.YPitch));
  SetCaption(f, "iMatchH", pitch(p.lattice.XPitch));

  command::MarkerFabric& fab = p.fabric;
  if (fab.ShrinkFactorX == 0) fab.ShrinkFactorX = 1;
  if (fab.ShrinkFactorY == 0) fab.ShrinkFactorY = 1;
  SetBoxText(p, f, "iShrinkLength", Number(fab.ShrinkFactorX));
  SetBoxText(p, f, "iShrinkWidth", Number(fab.ShrinkFactorY));
  SetCaption(f, "iWidth", Shown(p, fab.FabricWidth));
  SetCaption(f, "iNetLeng", NetLengthText(p));

  float top = 0, bottom = p.view.MarkerFrameRect.YMax;
  for (int16_t k = 1; k <= std::clamp<int16_t>(m.MarkerPieceCount, 0, files::kMaxMarkerPieces); ++k) {
    const files::MarkerPiece& mp = m.MarkerPieceTable[static_cast<size_t>(k)];
    if (mp.LaidFlag <= 0) continue;
    top = std::max(top, mp.PlacedYMax);
    bottom = std::min(bottom, mp.PlacedYMin);
  }
  SetCaption(f, "iNetWid", top > bottom ? Shown(p, top - bottom) : " ");
  SetCaption(f, "iUpOver", top > fab.FabricWidth ? Shown(p, top - fab.FabricWidth) : " ");
  SetCaption(f, "iDownOver", bottom < 0 ? Shown(p, -bottom) : " ");

  int16_t& off = p.view.MkEighthsDisplayOff;
  off = 1;
  SetCaption(f, "iAverage", total != 0 ? Shown(p, fab.UsedLength / static_cast<float>(total)) : " ");
  SetCaption(f, "iPatArea", Shown(p, fab.PatternArea));
  SetCaption(f, "iCircumference", Shown(p, fab.PatternPerimeter));
  SetCaption(f, "iFabricArea", Shown(p, fab.UsedLength * fab.FabricWidth));
  SetBoxText(p, f, "iEfficiency", Shown(p, fab.Efficiency));
  off = 0;

  std::string codes = m.MarkerCodeTable[1].CodeName + ":" + std::to_string(m.MarkerCodeTable[1].CodeLaidGarments);
  for (int16_t k = 2; k <= std::min<int16_t>(m.GarmentCodeCount, files::kMaxMarkerCodes); ++k) {
    const files::MarkerCode& code = m.MarkerCodeTable[static_cast<size_t>(k)];
    codes += ", " + code.CodeName + ":" + std::to_string(code.CodeLaidGarments);
  }
  SetCaption(f, "iSelCode", codes);
}

}  // namespace

std::string NetLengthText(Program& p) {
  const float factor = p.shell.settings.MarkerUnitFactor;
  const float used = p.fabric.UsedLength;
  std::string text = Shown(p, used) + p.shell.settings.MarkerUnitLabel;
  if (factor != 25.4f && factor != 10.0f) return text;
  const float inches = factor == 10.0f ? used / 2.54f : used;
  const int16_t mode = p.shell.LengthDisplayMode;
  if (mode == 1) {
    int16_t& off = p.view.MkEighthsDisplayOff;
    const int16_t was = off;
    off = 1;
    text += " = " + Shown(p, inches / 36) + "ya";
    off = was;
  } else if (mode == 2 && std::isfinite(inches)) {
    auto yards = static_cast<int64_t>(std::llround(inches)) / 36;
    if (inches - 36.0f * static_cast<float>(yards) < 0) --yards;
    text += " = " + std::to_string(yards) + "ya" + Shown(p, inches - 36.0f * static_cast<float>(yards)) + "in";
  }
  return text;
}

void SizeInfoGrid(Program& p, int16_t mode) {
  ui::Form* f = Window(p);
  ui::Control* g = f ? f->Find("Grid1") : nullptr;
  if (!g || mode < 0 || mode > 2) return;
  const float frame = p.shell.WindowFrameHeight * kTw + kInfoDesignHeight;
  const double room = std::floor((f->height - frame) / kTw + 0.5) + 99;
  const double height = std::min<double>(g->grid.rows * 19.0 + 23, room);
  double width = (ColumnUnit(mode) + 4) * (g->grid.cols - 1) + 69;
  if (f->width < (width + 8) * kTw) width = f->width / kTw - 8;
  ui::Move(p.os->windows, *g, g->left, g->top, static_cast<float>(std::max(width, 0.0) * kTw),
           static_cast<float>(std::max(height, 0.0) * kTw));
}

void RefreshMarkerInfo(Program& p) {
  const ui::Form* f = Window(p);
  if (!f || !f->visible) return;
  int16_t summary = 0;
  FillMarkerInfo(p, summary);
}

void FillMarkerInfo(Program& p, int16_t& mode) {
  p.view.MarkerInfoMode = mode;
  ui::Form* f = Window(p);
  ui::Control* g = f ? f->Find("Grid1") : nullptr;
  if (!g) return;
  if (mode == 1 || mode == 2) {
    PieceGrid(p, *g, mode);
  } else if (mode == 3) {
    OverlapGrid(p, *g);
  } else {
    Summary(p, *f);
    g->fontSize = p.shell.settings.MarkerEnglishFlag != 0 ? 10.0f : 12.0f;
    RemainderGrid(p, *g);
  }
}

}  // namespace marker::view
