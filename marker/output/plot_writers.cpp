// marker/output: Vudo's plot stream writers (plot_writers.h).
#include "marker/output/plot_writers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "common/vb_number.h"
#include "common/vb_value.h"
#include "marker/output/plot_stream.h"
#include "marker/program.h"
#include "marker/view/numeric.h"
#include "platform/plot_dialect.h"

namespace marker::output {

namespace core = platform::plot;

namespace {

constexpr double kDegToRad = 0.017453292519943278;

int16_t Type(const Program& p) { return p.shell.settings.MkPlotterType; }
bool Hpgl(int16_t type) { return type != 6 && type != 7; }

float Distance(float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1, dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

// The resolution of the current plotter set-up, lines per inch.
float Resolution(const Program& p) {
  const auto& s = p.shell.settings;
  const int slot = s.CurrentPlotterSlot >= 1 && s.CurrentPlotterSlot < static_cast<int>(s.PlotterSetupTable.size())
                       ? s.CurrentPlotterSlot
                       : 1;
  return s.PlotterSetupTable[static_cast<size_t>(slot)].Resolution;
}

// The value as a whole number of the dialects' range, truncated.
int64_t Whole(double v) {
  if (!std::isfinite(v) || std::fabs(v) > kMostPlotCoordinate)
    throw PlotError{"a plot coordinate lies past what the plotter holds: " + std::to_string(v)};
  return static_cast<int64_t>(std::trunc(v));
}

}  // namespace

std::string PlotNumber(double v) { return std::to_string(Whole(v)); }

std::string PlotListNumber(double v) {
  const int64_t w = Whole(v);
  return (w < 0 ? "-" : " ") + std::to_string(w < 0 ? -w : w) + " ";
}

std::string PlotDecimal(double v) {
  if (!std::isfinite(v) || std::fabs(v) > kMostPlotCoordinate)
    throw PlotError{"a plot value lies past what the plotter holds: " + std::to_string(v)};
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string t = buf;
  while (t.back() == '0') t.pop_back();
  if (t.back() == '.') t.pop_back();
  if (t == "-0") t = "0";
  return t;
}

float MkPlotStreamWriter::StepX(float x) const {
  const MkPlotStreamState& s = p_.output.PlotStream;
  return core::StepX({p_.output.PlotStepX, p_.output.PlotStepY, s.OriginX, s.OriginY, s.OffsetX, s.OffsetY}, x);
}
float MkPlotStreamWriter::StepY(float y) const {
  const MkPlotStreamState& s = p_.output.PlotStream;
  return core::StepY({p_.output.PlotStepX, p_.output.PlotStepY, s.OriginX, s.OriginY, s.OffsetX, s.OffsetY}, y);
}

float MkPlotStreamWriter::PageShift() const {
  const MkPlotStreamState& s = p_.output.PlotStream;
  return s.PageCount * s.PageLength;
}

void MkPlotStreamWriter::RelativeStep(float x, float y, float& dx, float& dy) {
  const auto& v = p_.view.MarkerViewWindow;
  core::RelativeSteps(p_.output.PlotStream.Relative, p_.output.PlotStepX, p_.output.PlotStepY, x - v.XMin, y - v.YMin,
                      dx, dy);
}

void MkPlotStreamWriter::WritePlotLine(std::string_view line) { core::AppendLine(text_, line); }

void MkPlotStreamWriter::PenUpTo(int16_t type, float x, float y) {
  if (type == 7) {
    WritePlotLine("U" + PlotListNumber(x) + "," + PlotListNumber(y) + " ");
  } else if (type == 1) {
    WritePlotLine("PU" + PlotNumber(x + PageShift()) + "," + PlotNumber(y) + ";");
  } else {
    WritePlotLine("PU;");
    WritePlotLine("PA" + PlotNumber(x) + "," + PlotNumber(y) + ";");
    WritePlotLine("PD;");
  }
}

void MkPlotStreamWriter::DrawTo(int16_t type, float x, float y) {
  if (type == 7) {
    WritePlotLine("D" + PlotListNumber(x) + "," + PlotListNumber(y) + " ");
  } else if (type == 1) {
    WritePlotLine("PD" + PlotNumber(x + PageShift()) + "," + PlotNumber(y) + ";");
  } else {
    WritePlotLine("PA" + PlotNumber(x) + "," + PlotNumber(y) + ";");
  }
}

void MkPlotStreamWriter::EmitPenMove(float x1, float y1, float x2, float y2) {
  ++strokes_;
  MkPlotStreamState& s = p_.output.PlotStream;
  const int16_t type = Type(p_);
  if (type == 6) {
    float dx = 0, dy = 0;
    RelativeStep(x1, y1, dx, dy);
    if (dx != 0 || dy != 0 || s.PenContinues != 1)
      WritePlotLine(";:U" + PlotListNumber(dx) + "," + PlotListNumber(dy) + " ");
    RelativeStep(x2, y2, dx, dy);
    WritePlotLine(";:D" + PlotListNumber(dx) + "," + PlotListNumber(dy) + " ");
    s.PenContinues = 1;
    return;
  }
  if (s.LastX != x1 || s.LastY != y1) {
    // The pen is elsewhere: start at the nearer end to shorten the pen-up
    // travel. The letter dialect always does.
    if (p_.output.PlotOptions.MkKeepSegmentDirection != 1 || type == 7) {
      if (Distance(s.LastX, s.LastY, x2, y2) < Distance(s.LastX, s.LastY, x1, y1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
      }
    }
    s.PenContinues = 0;
  }
  const float X1 = StepX(x1), Y1 = StepY(y1), X2 = StepX(x2), Y2 = StepY(y2);
  if (type == 7) {
    if (s.PenContinues == 0) PenUpTo(type, X1, Y1);
    DrawTo(type, X2, Y2);
    s.PenContinues = 1;
  } else if (p_.output.PlotOptions.MkSelfDrawLineTypes == 2) {
    // Dashes and gaps of equal pieces of at most 200 units, a dash first.
    const float shift = type == 1 ? PageShift() : 0;
    const float length = Distance(X1, Y1, X2, Y2);
    const double whole = std::isfinite(length) ? vb::CLng(std::fmin(length, 2e9f)) : 0;
    // A segment of absurd length (a damaged marker) is not cut into more
    // dashes than a plotter could ever draw.
    const int32_t n = std::min<int32_t>(static_cast<int32_t>(whole) / 200 + 1, 100001);
    const float sx = (X2 - X1) / static_cast<float>(n), sy = (Y2 - Y1) / static_cast<float>(n);
    for (int32_t i = 1; i <= n; i += 2) {
      const float fi = static_cast<float>(i);
      WritePlotLine("PU;");
      WritePlotLine("PA" + PlotNumber(X1 + vb::Fix((fi - 1) * sx) + shift) + "," +
                    PlotNumber(Y1 + vb::Fix((fi - 1) * sy)) + ";");
      WritePlotLine("PD;");
      WritePlotLine("PA" + PlotNumber(X1 + vb::Fix(fi * sx) + shift) + "," + PlotNumber(Y1 + vb::Fix(fi * sy)) + ";");
    }
  } else {
    if (s.PenContinues == 0) PenUpTo(type, X1, Y1);
    DrawTo(type, X2, Y2);
    s.PenContinues = 1;
  }
  s.LastX = x2;
  s.LastY = y2;
}

void MkPlotStreamWriter::PlotArc(float cx, float cy, float r, float a1, float a2) {
  if (vb::Fix(r * 1000.0f) == 0) return;
  ++strokes_;
  MkPlotStreamState& s = p_.output.PlotStream;
  const int16_t type = Type(p_);
  const auto at = [&](float a, float& x, float& y) {
    x = cx + r * static_cast<float>(std::cos(a * kDegToRad));
    y = cy + r * static_cast<float>(std::sin(a * kDegToRad));
  };
  float sx = 0, sy = 0;
  at(a1, sx, sy);
  if (type == 6) {
    float dx = 0, dy = 0;
    RelativeStep(sx, sy, dx, dy);
    WritePlotLine(";:U" + PlotListNumber(dx) + "," + PlotListNumber(dy) + " ");
    WritePlotLine(";:D");
    const auto& v = p_.view.MarkerViewWindow;
    const core::RelativeStepState& rel = s.Relative;
    const float ccx = vb::Fix((cx - v.XMin - rel.PrevX) * p_.output.PlotStepX);
    const float ccy = vb::Fix((cy - v.YMin - rel.PrevY) * p_.output.PlotStepY);
    // The turn in the list form of the dialect: a sign or blank, no "0"
    // before the point, a blank after.
    const float turn = a1 - a2;
    std::string degrees = PlotDecimal(std::fabs(turn));
    if (degrees.rfind("0.", 0) == 0) degrees.erase(0, 1);
    WritePlotLine(";:CA" + PlotListNumber(ccx) + "," + PlotListNumber(ccy) + "," + (turn < 0 ? "-" : " ") + degrees +
                  "  ");
    s.PenContinues = 0;
    return;
  }
  PenUpTo(type, StepX(sx), StepY(sy));
  const int32_t n = core::ArcChordCount(r, p_.output.PlotStepX, p_.output.PlotStepY, a1, a2);
  for (int32_t i = 1; i <= n; ++i) {
    float x = 0, y = 0;
    at(core::ArcChordAngle(a1, a2, n, i), x, y);
    DrawTo(type, StepX(x), StepY(y));
  }
  s.PenContinues = 0;
}

void MkPlotStreamWriter::PageAdvance(float pageLength) {
  MkPlotStreamState& s = p_.output.PlotStream;
  // A new page: the plotter's pen is no longer where the last segment ended.
  s.PenContinues = 0;
  switch (Type(p_)) {
    case 0:
      WritePlotLine("PG;");
      break;
    case 1:
      s.PageCount += 1;
      break;
    case 2:
    case 3:
      WritePlotLine("PG;");
      WritePlotLine("IN;");
      break;
    case 4:
      if (p_.output.PlotOptions.MkPlotSizeValue != 0)
        WritePlotLine("PS" + PlotNumber(p_.output.PlotOptions.MkPlotSizeValue) + ";");
      WritePlotLine("PG;");
      break;
    case 5:
      if (pageLength > 0) {
        WritePlotLine("FL" + PlotNumber(pageLength) + ";");
        WritePlotLine("FF;");
      }
      break;
    case 6:
      if (pageLength > 0) {
        WritePlotLine(";:F" + PlotNumber(pageLength));
        WritePlotLine(";:H");
      }
      break;
    case 7:
      WritePlotLine("U F @");
      break;
    case 8:
    case 9: {
      const auto& f = p_.view.MarkerFrameRect;
      float n = vb::Fix((f.XMax - f.XMin) * p_.shell.settings.MarkerUnitFactor * Resolution(p_) / 25.4f) + 1;
      const float ratio = p_.shell.settings.PlotPaperRatioL;
      if (ratio > 1) n = n * ratio;
      WritePlotLine("PS" + PlotNumber(n) + ";");
      WritePlotLine("PG;");
      break;
    }
    default:
      break;
  }
}

int16_t MkPlotStreamWriter::SelectPen(int16_t pen) {
  MkPlotStreamState& s = p_.output.PlotStream;
  const auto& set = p_.shell.settings;
  const MkPlotOptions& o = p_.output.PlotOptions;
  const int16_t type = Type(p_);
  if (type == 6 || type == 7 || set.MkFixPenFlag != 0) return pen;
  if (pen == 0) {
    s.CurrentPen = 0;
    return pen;
  }
  if (pen == s.CurrentPen) return s.WrittenPen == -1 ? int16_t{-1} : (s.WrittenPen > 0 ? s.WrittenPen : pen);
  s.CurrentPen = pen;
  s.WrittenPen = 0;
  if (set.MkColorPenFlag != 0 || o.MkSetColorFlag != 0) {
    int32_t colour = 0;
    if (pen == 1) {
      colour = 0;
    } else if (o.MkSetColorFlag != 0 && (pen == 2 || pen == 3)) {
      colour = o.MkUserPenColours[static_cast<size_t>(pen)];
    } else {
      colour = view::MkPenColour(p_, pen);
    }
    const int32_t red = colour & 255, green = (colour / 256) & 255, blue = (colour / 65536) & 255;
    WritePlotLine("PC1," + vb::CStr(red) + "," + vb::CStr(green) + "," + vb::CStr(blue) + ";");
    return pen;
  }
  if (set.MkRelativePenFlag != 0) {
    // Pens 1 to 8 draw in passes 0, 1 and 3; pens above 8 are the cutting
    // tools of passes 2 and 3, folded onto their holders 1 to 8.
    const int16_t pass = o.MkPlotPass;
    int16_t written = pen;
    if (pen > 8) {
      written = pass >= 2 ? static_cast<int16_t>((pen - 1) % 8 + 1) : int16_t{-1};
    } else if (pass == 2) {
      written = -1;
    }
    s.WrittenPen = written;
    if (written > 0) {
      WritePlotLine("PU;SP" + vb::CStr(written) + ";");
      LiftedPen(p_);
    }
    return written;
  }
  return pen;
}

void MkPlotStreamWriter::SelectLineType(int16_t state) {
  MkPlotStreamState& s = p_.output.PlotStream;
  const int16_t type = Type(p_);
  if (!Hpgl(type) || state == s.CurrentLineType) return;
  s.CurrentLineType = state;
  if (state == 0) {
    WritePlotLine("LT;");
    return;
  }
  const MkPlotOptions& o = p_.output.PlotOptions;
  switch (type) {
    case 2:
      if (o.MkCutLineDash > 0) {
        // 40 plotter units to the millimetre.
        const float f = p_.shell.settings.MarkerUnitFactor * 40;
        WritePlotLine("UL7," + PlotNumber(std::round(o.MkCutLineDash * f)) + "," + PlotNumber(std::round(o.MkCutLineGap * f)));
        WritePlotLine("LT7,4");
      } else if (o.MkCutLineDash == 0) {
        WritePlotLine("UL 7,400,5");
        WritePlotLine("LT7,4");
      }
      break;
    case 4:
    case 5:
    case 8:
      WritePlotLine("UL 7,400,5");
      WritePlotLine("LT7,4");
      break;
    case 9:
      WritePlotLine("LT7,1,40,0.5");
      break;
    default:
      break;
  }
}

void MkPlotStreamWriter::SetLineClass(int16_t lineClass) {
  const int16_t type = Type(p_);
  MkPlotOptions& o = p_.output.PlotOptions;
  if (type >= 1 && type <= 9 && Hpgl(type) && o.MkSelfDrawLineTypes != 0) {
    o.MkSelfDrawLineTypes = lineClass != 0 ? 2 : 1;
    return;
  }
  const float len = o.MkLineTypeLength;
  if (type == 6 || type == 7) {
    const char* code = lineClass == 1 ? ":" : lineClass == 2 ? "3" : "0";
    WritePlotLine(std::string(type == 6 ? ";:L" : "L") + code);
    return;
  }
  if (type == 0) {
    if (lineClass == 0)
      WritePlotLine("LT 0;");
    else
      WritePlotLine(len == 0 ? std::string("LT 1,100;") : "LT 1," + PlotDecimal(len) + ";");
    return;
  }
  if (type < 0 || type > 9) return;
  // The pattern of each class: 1 and 11 dashes, 2 and 12 dots, 3 and 4 dash-dots.
  int16_t pattern = 0;
  switch (lineClass) {
    case 1: case 11: pattern = 3; break;
    case 2: case 12: pattern = 2; break;
    case 3: pattern = 5; break;
    case 4: pattern = 6; break;
    default: break;
  }
  if (pattern == 0) {
    WritePlotLine("LT;");
    return;
  }
  if (type == 1 || type == 2) {
    WritePlotLine("LT" + vb::CStr(pattern) + "," + (len == 0 ? std::string("1;") : PlotDecimal(len) + ";"));
    return;
  }
  if (type == 4 && lineClass == 11) {
    const float mm = std::fabs(p_.shell.settings.PlotPaperWidth) * p_.shell.settings.MarkerUnitFactor;
    WritePlotLine(mm <= 250 ? "LT1,0.5;" : mm < 500 ? "LT1,0.3;" : "LT1,0.1;");
    return;
  }
  WritePlotLine("LT" + vb::CStr(pattern) + (pattern == 2 ? ",0.2;" : ",1;"));
}

void MkPlotStreamWriter::SelectPlotPen(int32_t pen) {
  SelectPen(static_cast<int16_t>(std::clamp<int32_t>(pen, -32768, 32767)));
}

void MkPlotStreamWriter::SetPlotLineType(int16_t mode, int16_t lineType) {
  if (mode == 0)
    SetLineClass(lineType);
  else
    SelectLineType(lineType);
}

void LiftedPen(Program& p) {
  // "PA" moves the lifted pen without drawing, so the next segment has to
  // put it down again; type 1's "PD" with coordinates draws from where the
  // pen stands, lifted or not.
  if (Type(p) != 1) p.output.PlotStream.PenContinues = 0;
}

void ForgetPlotPen(Program& p) {
  LiftedPen(p);
  p.output.PlotStream.CurrentPen = 0;
  p.output.PlotStream.WrittenPen = 0;
  p.output.PlotStream.CurrentLineType = kLineTypeUnknown;
}

}  // namespace marker::output
