// marker/placement: the used length, the end line and the overlap test
// (placement.h).
#include <algorithm>
#include <cmath>

#include "marker/placement/placement.h"
#include "marker/program.h"

namespace marker::placement {

namespace {

constexpr int16_t kEndLinePen = 10, kSlantLinePen = 1, kErasePen = 0;

void Line(Program& p, float x1, float y1, float x2, float y2, int16_t pen, bool direct) {
  if (Drawing().Line) Drawing().Line(p, x1, y1, x2, y2, pen, direct);
}

}  // namespace

PlacementDrawing& Drawing() {
  static PlacementDrawing table;
  return table;
}

PlacementStatus& Status() {
  static PlacementStatus table;
  return table;
}

void UpdateMarkerLength(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  const files::PointStore& s = m.MarkerPointStore;
  command::MarkerFabric& f = p.fabric;
  const bool slanted = f.SlantValue != 0 && p.view.ViewSlantOption != 0 && f.FabricWidth != 0;
  const double so = f.SlantOffset, w = f.FabricWidth;
  float used = 0, area = 0, perimeter = 0;
  for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) {
    const files::MarkerPiece& piece = m.Piece(n);
    if (piece.LaidFlag <= 0) continue;
    area += piece.PieceArea;
    perimeter += piece.PiecePerimeter;
    if (!slanted) {
      used = std::max(used, piece.PlacedXMax);
      continue;
    }
    for (int32_t k = 0; k < piece.OutlineCount; ++k) {
      const size_t at = files::PointStore::At(piece.FirstPoint + k);
      const double x = s.PlacedX[at], y = s.PlacedY[at];
      const double along = so > 0 ? x - so * y / w : x + so * (1 - y / w);
      used = std::max(used, static_cast<float>(along));
    }
  }
  f.UsedLength = used;
  f.PatternArea = area;
  f.PatternPerimeter = perimeter;
  f.Efficiency = used != 0 && f.FabricWidth != 0 ? area / f.FabricWidth / used * 100 : 0;
  if (Status().ShowLength) Status().ShowLength(p);
}

void DrawMarkerEndLine(Program& p) {
  command::MarkerFabric& f = p.fabric;
  const view::MarkerWindow& v = p.view.MarkerViewWindow;
  const float px = p.view.MarkerUnitsPerPixel;
  const bool tail = p.shell.settings.TailLineFlag != 0;
  if (f.SlantValue != 0 && p.view.ViewSlantOption != 0) {
    if (tail) Line(p, f.TailLineTopX + px, f.FabricWidth, f.TailLineBottomX + px, 0, kErasePen, false);
    if (f.SlantValue > 0) {
      f.TailLineTopX = f.UsedLength + f.SlantOffset;
      f.TailLineBottomX = f.UsedLength;
    } else {
      f.TailLineTopX = f.UsedLength;
      f.TailLineBottomX = f.UsedLength - f.SlantOffset;
    }
    if (tail) Line(p, f.TailLineTopX + px, f.FabricWidth, f.TailLineBottomX + px, 0, kSlantLinePen, false);
    return;
  }
  auto inside = [&](float x) { return v.XMin < x && x < v.XMax; };
  if (f.EndLineX > 0 && tail && inside(f.EndLineX + px))
    Line(p, f.EndLineX + px, v.YMin, f.EndLineX + px, v.YMax, kErasePen, true);
  f.EndLineX = f.UsedLength;
  if (f.BedCount > 0) {
    float end = 0;
    for (int16_t i = 1; i <= std::min(f.BedCount, command::kMaxBeds); ++i) {
      end += f.BedLength[static_cast<size_t>(i)];
      if (f.UsedLength <= end) {
        f.EndLineX = end;
        break;
      }
    }
  }
  if (f.EndLineX > 0 && tail && inside(f.EndLineX + px))
    Line(p, f.EndLineX + px, v.YMin, f.EndLineX + px, v.YMax, kEndLinePen, true);
}

}  // namespace marker::placement
