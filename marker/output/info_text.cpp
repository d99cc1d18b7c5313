// marker/output: the information lines and the paper corners (info_text.h).
#include "marker/output/info_text.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/vb_number.h"
#include "common/vb_value.h"
#include "marker/program.h"
#include "marker/view/marker_info.h"
#include "marker/view/numeric.h"
#include "marker/view/redraw.h"
#include "platform/plot_dialect.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace marker::output {

namespace {

// R: rounded for display (inch eighths when they are shown); R': decimal.
std::string R(const Program& p, float v) { return vb::CStr(view::MkRoundForDisplay(p, v)); }
std::string Decimal(Program& p, float v) {
  int16_t& off = p.view.MkEighthsDisplayOff;
  const int16_t keep = off;
  off = 1;
  std::string s = R(p, v);
  off = keep;
  return s;
}

// ",3ya15.4in" or ",3.43ya" of a length in inches or centimetres; nothing
// for other units or LengthDisplayMode 0.
std::string YardsText(Program& p, float v) {
  const float f = p.shell.settings.MarkerUnitFactor;
  if (f != 25.4f && f != 10) return "";
  const int16_t mode = p.shell.LengthDisplayMode;
  if (mode != 1 && mode != 2) return "";
  if (f == 10) v = v / 2.54f;
  if (!std::isfinite(v)) return "";
  if (mode == 1) return "," + Decimal(p, v / 36) + "ya";
  const double rounded = std::nearbyint(std::clamp(static_cast<double>(v), -2e9, 2e9));
  int32_t y = static_cast<int32_t>(rounded) / 36;
  if (v - 36.0f * static_cast<float>(y) < 0) --y;
  return "," + vb::CStr(y) + "ya" + R(p, v - 36.0f * static_cast<float>(y)) + "in";
}

// The efficiency the label gives: what the information window's box holds
// while that window is shown (the user may have typed another), else the
// marker's own.
std::string EfficiencyText(Program& p) {
  if (p.os) {
    platform::ui::Form* info = platform::ui::FindForm(p.os->windows, view::kInfoWindow);
    if (info && info->visible)
      if (const platform::ui::Control* box = info->Find("iEfficiency")) return box->text;
  }
  return Decimal(p, p.fabric.Efficiency);
}

}  // namespace

float BedStart(const Program& p, int16_t bed) {
  float start = 0;
  for (int16_t b = 1; b < bed && b <= command::kMaxBeds; ++b) start += p.fabric.BedLength[static_cast<size_t>(b)];
  return start;
}

void BedMeasures(const Program& p, int16_t bed, float& usedLength, float& efficiency) {
  usedLength = efficiency = 0;
  if (bed < 1 || bed > command::kMaxBeds) return;
  const float start = BedStart(p, bed), length = p.fabric.BedLength[static_cast<size_t>(bed)];
  const float width = p.fabric.BedWidth[static_cast<size_t>(bed)];
  float far = start, area = 0;
  const auto& m = p.pieces;
  for (int16_t n = 1; n <= std::min(m.MarkerPieceCount, files::kMaxMarkerPieces); ++n) {
    const files::MarkerPiece& piece = m.MarkerPieceTable[static_cast<size_t>(n)];
    if (piece.LaidFlag <= 0 || piece.PlacedXMin < start || piece.PlacedXMin >= start + length) continue;
    far = std::max(far, piece.PlacedXMax);
    area += piece.PieceArea;
  }
  usedLength = std::min(far - start, length);
  if (usedLength > 0 && width > 0) efficiency = area / (usedLength * width) * 100;
}

void BuildMarkerInfoText(Program& p, int16_t oneBed) {
  const files::MarkerPieceSet& m = p.pieces;
  const command::MarkerFabric& f = p.fabric;
  const OutputState& o = p.output;
  const std::string& unit = p.shell.settings.MarkerUnitLabel;
  std::string a = m.MarkerLabel.empty() ? "M=" : "N=" + m.MarkerLabel + " ,M=";
  a += o.PrintPathOption != 0 ? m.MarkerFileName : view::FileNameOfPath(m.MarkerFileName);
  a += " ,G=" + view::FileNameOfPath(m.GarmentFilePath);
  int32_t garments = 0;
  for (int16_t c = 1; c <= std::min(m.AssortLineCount, files::kMaxAssortLines); ++c) {
    const files::AssortLine& line = m.AssortLines[static_cast<size_t>(c)];
    a += " ," + line.LineCodeName + ":" + vb::CStr(line.LineGarmentCount);
    garments += line.LineGarmentCount;
  }
  p.output.MarkerInfoNamesText = a;
  if (f.BedCount > 0) {
    const int16_t beds = std::min(f.BedCount, command::kMaxBeds);
    std::string b;
    if (p.steps.MarkerCommandKeyword.find("BedPlot") != std::string::npos || oneBed == 1) {
      const int16_t bed = std::clamp<int16_t>(f.CurrentBed, 1, beds);
      float used = 0, efficiency = 0;
      BedMeasures(p, bed, used, efficiency);
      b = "B:" + vb::CStr(f.CurrentBed) + " ,L=" + R(p, used) + unit + YardsText(p, used) + " ,W=" +
          R(p, f.BedWidth[static_cast<size_t>(bed)]) + unit + " ,R=" + Decimal(p, efficiency) + "%";
    } else {
      for (int16_t bed = 1; bed <= beds; ++bed) {
        float used = 0, efficiency = 0;
        BedMeasures(p, bed, used, efficiency);
        b += " ,B:" + vb::CStr(bed) + " ,L:" + R(p, used) + unit + YardsText(p, used) + " ,W:" +
             R(p, f.BedWidth[static_cast<size_t>(bed)]) + unit + " ,R:" + Decimal(p, efficiency) + "%";
      }
      b.erase(0, 2);
    }
    p.output.MarkerInfoFiguresText = b;
    return;
  }
  std::string b = "L=" + R(p, f.UsedLength) + unit + YardsText(p, f.UsedLength);
  b += ",W=" + R(p, f.FabricWidth);
  if (o.NetWidthOption != 0) {
    float top = 0, bottom = p.view.MarkerFrameRect.YMax;
    for (int16_t n = 1; n <= std::min(m.MarkerPieceCount, files::kMaxMarkerPieces); ++n) {
      const files::MarkerPiece& piece = m.MarkerPieceTable[static_cast<size_t>(n)];
      if (piece.LaidFlag <= 0) continue;
      top = std::max(top, piece.PlacedYMax);
      bottom = std::min(bottom, piece.PlacedYMin);
    }
    if (R(p, f.FabricWidth) != R(p, top - bottom) && top > bottom) b += "(" + R(p, top - bottom) + ")";
  }
  b += unit;
  b += ",R=" + EfficiencyText(p) + "%";
  if (garments != 0) {
    if (o.PlacementLabelOption != 0) {
      int32_t laid = 0;
      for (int16_t n = 1; n <= std::min(m.GarmentPieceCount, files::kMaxMarkerPieces); ++n)
        if (m.MarkerPieceTable[static_cast<size_t>(n)].LaidFlag != 0) ++laid;
      b += "  ,Pcs:" + vb::CStr(laid);
    }
    if (o.AvgLabelOption != 0) b += "  ,Avg:" + R(p, f.UsedLength / static_cast<float>(garments));
  }
  p.output.MarkerInfoFiguresText = b;
}

void SetPlotPaperExtent(Program& p) {
  const auto [minX, maxX] = platform::plot::PaperSpan(p.shell.settings.PlotPaperLength);
  const auto [minY, maxY] = platform::plot::PaperSpan(p.shell.settings.PlotPaperWidth);
  p.output.PaperCorners = {minX, minY, maxX, maxY};
}

void RegisterMarkerInfoText() { view::Hooks().BuildMarkerInfoText = BuildMarkerInfoText; }

}  // namespace marker::output
