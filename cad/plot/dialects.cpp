// cad/plot: the plot stream dialects (dialects.h).
#include "cad/plot/dialects.h"

#include <cmath>
#include <string>

#include "cad/plot/paper.h"
#include "cad/program.h"
#include "cad/words/messages.h"
#include "common/vb_number.h"
#include "common/vb_value.h"

namespace tamsu::plot {

namespace {

int16_t Type(const Program& p) { return p.settings.CurrentPlotterType; }

// Radians of an angle in degrees, in single precision as the pass computes.
float Rad(float deg) { return deg * 3.14159265358979f / 180.0f; }

// The file name part of a Windows path: after its last backslash.
std::string NamePart(const std::string& path) {
  const size_t k = path.find_last_of('\\');
  return k == std::string::npos ? path : path.substr(k + 1);
}

// The paper's steps in X and Y, for the size lines of HP-GL/2 and the feeds.
float PaperStepsX(const Program& p) {
  const auto& e = p.plot.PaperExtent;
  return (e[2] - e[0]) * p.plot.StepTransform.StepsPerUnit;
}
float PaperStepsY(const Program& p) {
  const auto& e = p.plot.PaperExtent;
  return (e[3] - e[1]) * p.plot.StepTransform.StepsPerUnit;
}

// The HP-GL/2 paper size: swapped when turned, each side at least 4000.
void Hpgl2PaperSize(const Program& p, float& w, float& h) {
  w = PaperStepsX(p);
  h = PaperStepsY(p);
  if (p.plot.PaperRotation != 0) std::swap(w, h);
  if (w < 4000) w = 4000;
  if (h < 4000) h = 4000;
}

constexpr char kEsc = 27;

}  // namespace

bool PlotStreamWriter::Gerber() const { return Type(p_) == 0 && p_.plot.PlotNcCutFlag != 0; }

float PlotStreamWriter::StepX(float x) const { return platform::plot::StepX(p_.plot.StepTransform, x); }
float PlotStreamWriter::StepY(float y) const { return platform::plot::StepY(p_.plot.StepTransform, y); }

void PlotStreamWriter::RaiseGerberMax(float x) {
  if (x > p_.plot.GerberMaxStepX) p_.plot.GerberMaxStepX = x;
}

void PlotStreamWriter::RelativeSteps(float x, float y, float& sx, float& sy) {
  const PlotStepTransform& t = p_.plot.StepTransform;
  const auto& v = p_.drawing.ViewWindow;
  platform::plot::RelativeSteps(p_.plot.RelativeMove, t.ScaleX, t.ScaleY, x - v.XMin, y - v.YMin, sx, sy);
}

void PlotStreamWriter::WritePlotLine(std::string_view line) { platform::plot::AppendLine(text_, line); }

void PlotStreamWriter::PlotSegment(float x1, float y1, float x2, float y2) {
  PlotPenState& pen = p_.plot.Pen;
  const int16_t type = Type(p_);
  if (type == 6) {
    float sx = 0, sy = 0;
    RelativeSteps(x1, y1, sx, sy);
    if (sx != 0 || sy != 0 || pen.PositionKnown == 0)
      WritePlotLine(";:U" + PaddedNumber(sx) + "," + PaddedNumber(sy) + " ");
    RelativeSteps(x2, y2, sx, sy);
    WritePlotLine(";:D" + PaddedNumber(sx) + "," + PaddedNumber(sy) + " ");
    pen.PositionKnown = 1;
    return;
  }
  const bool move = x1 != pen.LastX || y1 != pen.LastY || pen.PositionKnown == 0;
  const float X1 = StepX(x1), Y1 = StepY(y1), X2 = StepX(x2), Y2 = StepY(y2);
  if (type == 7) {
    if (move) WritePlotLine("U" + PaddedNumber(X1) + "," + PaddedNumber(Y1) + " ");
    WritePlotLine("D" + PaddedNumber(X2) + "," + PaddedNumber(Y2) + " ");
  } else if (Gerber()) {
    if (move) {
      WritePlotLine("M15*X" + PlainNumber(X1) + "Y" + PlainNumber(Y1) + "*M14*");
      RaiseGerberMax(X1);
    }
    WritePlotLine("X" + PlainNumber(X2) + "Y" + PlainNumber(Y2) + "*");
    RaiseGerberMax(X2);
  } else {
    if (move) platform::plot::AppendHpglPenUpMove(text_, X1, Y1);
    WritePlotLine(platform::plot::HpglAbsolute(X2, Y2));
  }
  pen.LastX = x2;
  pen.LastY = y2;
  pen.PositionKnown = 1;
}

void PlotStreamWriter::ArcPenUp(float x, float y) {
  const int16_t type = Type(p_);
  if (type == 7) {
    WritePlotLine("U" + PaddedNumber(x) + "," + PaddedNumber(y) + " ");
  } else if (Gerber()) {
    WritePlotLine("M15*X" + PlainNumber(x) + "Y" + PlainNumber(y) + "*M14*");
    RaiseGerberMax(x);
  } else if (type == 1) {
    WritePlotLine("PU" + PlainNumber(x) + "," + PlainNumber(y) + ";");
  } else {
    platform::plot::AppendHpglPenUpMove(text_, x, y);
  }
}

void PlotStreamWriter::ArcPenDown(float x, float y) {
  const int16_t type = Type(p_);
  if (type == 7) {
    WritePlotLine("D" + PaddedNumber(x) + "," + PaddedNumber(y) + " ");
  } else if (Gerber()) {
    WritePlotLine("X" + PlainNumber(x) + "Y" + PlainNumber(y) + "*");
    RaiseGerberMax(x);
  } else if (type == 1) {
    WritePlotLine("PD" + PlainNumber(x) + "," + PlainNumber(y) + ";");
  } else {
    WritePlotLine(platform::plot::HpglAbsolute(x, y));
  }
}

void PlotStreamWriter::PlotArc(float cx, float cy, float r, float a1, float a2) {
  if (vb::Fix(r * 1000.0f) == 0) return;
  const PlotStepTransform& t = p_.plot.StepTransform;
  const float sx = cx + r * std::cos(Rad(a1)), sy = cy + r * std::sin(Rad(a1));
  if (Type(p_) == 6) {
    float ux = 0, uy = 0;
    RelativeSteps(sx, sy, ux, uy);
    WritePlotLine(";:U" + PaddedNumber(ux) + "," + PaddedNumber(uy) + " ");
    WritePlotLine(";:D");
    const auto& v = p_.drawing.ViewWindow;
    const RelativeMoveState& m = p_.plot.RelativeMove;
    const float ccx = vb::Fix((cx - v.XMin - m.PrevX) * t.ScaleX);
    const float ccy = vb::Fix((cy - v.YMin - m.PrevY) * t.ScaleY);
    WritePlotLine(";:CA" + PaddedNumber(ccx) + "," + PaddedNumber(ccy) + "," + PaddedNumber(a1 - a2) + " ");
    p_.plot.Pen.PositionKnown = 0;
    return;
  }
  ArcPenUp(StepX(sx), StepY(sy));
  const int32_t n = platform::plot::ArcChordCount(r, t.ScaleX, t.ScaleY, a1, a2);
  for (int32_t i = 1; i <= n; ++i) {
    const float a = platform::plot::ArcChordAngle(a1, a2, n, i);
    ArcPenDown(StepX(cx + r * std::cos(Rad(a))), StepY(cy + r * std::sin(Rad(a))));
  }
  p_.plot.Pen.PositionKnown = 0;
}

void PlotStreamWriter::SelectPlotPen(int32_t pen) {
  const PlotState& s = p_.plot;
  const int16_t type = Type(p_);
  if (s.PlotNcCutFlag != 0 || type == 0 || type == 6 || type == 7) return;
  const bool colour = s.PlotColourPenFlag != 0, relative = s.PlotRelativePenFlag != 0;
  if (s.PlotFixPenFlag != 0 || !(colour || relative)) return;
  if (pen == 0 || pen == s.Pen.CurrentPen) return;
  p_.plot.Pen.CurrentPen = pen;
  if (colour) {
    const int32_t r = pen % 256, g = (pen / 256) % 256, b = pen / 65536;
    WritePlotLine("PC1," + vb::CStr(r) + "," + vb::CStr(g) + "," + vb::CStr(b) + ";");
  } else {
    WritePlotLine("PU;SP" + vb::CStr(pen) + ";");
  }
}

void PlotStreamWriter::SetPlotLineType(int16_t mode, int16_t lineType) {
  PlotState& s = p_.plot;
  const int16_t type = Type(p_);
  if (s.PlotNcCutFlag != 0 || type == 6 || type == 7 || s.MoldPlotMode == 1) return;
  if (mode == 0) {
    if (lineType == s.Pen.CurrentLineType) return;
    s.Pen.CurrentLineType = lineType;
    if (type == 0) {
      WritePlotLine(lineType == 0 ? "LT 0;" : "LT 1,100;");
      return;
    }
    const bool coarse = type == 1 || type == 2;
    switch (lineType) {
      case 1: WritePlotLine(coarse ? "LT-3,5;" : "LT-3,1;"); break;
      case 2: WritePlotLine(coarse ? "LT-2,1;" : "LT-2,0.2;"); break;
      case 3: WritePlotLine(coarse ? "LT-5,5;" : "LT-5,1;"); break;
      case 4: WritePlotLine(coarse ? "LT-6,5;" : "LT-6,1;"); break;
      default: WritePlotLine("LT;"); break;
    }
    return;
  }
  // The cut line of the second pass; the element line type stays.
  switch (type) {
    case 2:
      if (s.CutLineDash > 0) {
        // 40 plotter units to the millimetre, whatever the slot's resolution.
        const float f = p_.settings.UnitFactor * 40;
        WritePlotLine("UL 7," + PlainNumber(s.CutLineDash * f) + "," + PlainNumber(s.CutLineGap * f));
        WritePlotLine("LT-7,4");
      } else if (s.CutLineDash == 0) {
        WritePlotLine("UL 7,400,5");
        WritePlotLine("LT-7,4");
      }
      break;
    case 4:
    case 5:
    case 8:
      WritePlotLine("LT;");
      WritePlotLine("UL 7,400,5");
      WritePlotLine("LT-7,4");
      break;
    case 9:
      WritePlotLine("LT;");
      WritePlotLine("LT-7,1,40,0.5");
      break;
    default:
      break;
  }
}

void PlotStreamWriter::WritePlotHeader() {
  const int16_t type = Type(p_);
  const PlotState& s = p_.plot;
  if (Gerber()) {
    WritePlotLine("H1*M70*D2*M15*M20*" + NamePart(p_.files.GraphFileName) + "*");
  } else if (type == 4) {
    WritePlotLine(std::string(1, kEsc) + "%-1BBPIN");
    WritePlotLine("IN;");
    WritePlotLine("CR255,255;");
  } else if (type == 6) {
    for (const char* l : {";:Z", ";:ECN", ";:H", ";:R"}) WritePlotLine(l);
    return;
  } else if (type == 7) {
    WritePlotLine(";:H A L0 EC1 U");
    return;
  } else if (type != 5) {
    WritePlotLine("IN;");
  }
  if (type != 0) {
    if (s.PaperRotation == 90) WritePlotLine("RO90;");
    if (s.PaperRotation == 270) WritePlotLine("RO270;");
  }
  if (type == 4) {
    float w = 0, h = 0;
    Hpgl2PaperSize(p_, w, h);
    if (w < h) w = h + 400;
    WritePlotLine("PS" + PlainNumber(w) + "," + PlainNumber(h) + ";");
  }
  if (s.PlotNcCutFlag == 0) WritePlotLine("SP1;");
}

void PlotStreamWriter::WritePageAdvance() {
  const int16_t type = Type(p_);
  p_.plot.Pen.PositionKnown = 0;
  if (Gerber()) {
    WritePlotLine("D2*M15*");
    return;
  }
  switch (type) {
    case 1:
      break;
    case 4:
      WritePlotLine("PU;");
      WritePlotLine("PG;");
      WritePlotLine(std::string(1, kEsc) + "%-1BBPIN");
      WritePlotLine("IN;");
      WritePlotLine("CR255,255;");
      break;
    case 5:
      WritePlotLine("PU;");
      WritePlotLine("FL" + PlainNumber(PaperStepsX(p_)) + ";");
      WritePlotLine("FF;");
      break;
    case 6:
      WritePlotLine(";:U");
      WritePlotLine(";:F" + PlainNumber(PaperStepsX(p_)));
      for (const char* l : {";:H", ";:Z", ";:ECN", ";:H", ";:R"}) WritePlotLine(l);
      break;
    case 7:
      WritePlotLine("U F @");
      break;
    default:  // 0 without the cutter code, 2, 3, 8, 9
      WritePlotLine("PU;");
      WritePlotLine("PG;");
      WritePlotLine("IN;");
      break;
  }
}

void PlotStreamWriter::WritePlotTrailer() {
  const int16_t type = Type(p_);
  if (Gerber()) {
    WritePlotLine("M15*");
    WritePlotLine("QX" + PlainNumber(p_.plot.GerberMaxStepX) + "Y0*");
    WritePlotLine("M0*");
    WritePlotLine("N,0001");
    WritePlotLine("L0*");
    return;
  }
  switch (type) {
    case 0:
      WritePlotLine("PU;");
      WritePlotLine("PG;");
      WritePlotLine("EF;");
      break;
    case 4: {
      float w = 0, h = 0;
      Hpgl2PaperSize(p_, w, h);
      WritePlotLine("PS" + PlainNumber(w) + "," + PlainNumber(h) + ";");
      WritePlotLine("PG;");
      break;
    }
    case 6:
      WritePlotLine(";:U");
      break;
    case 7:
      WritePlotLine("U F @");
      break;
    case 8:
    case 9: {
      float w = p_.plot.PaperRotation != 0 ? PaperStepsY(p_) : PaperStepsX(p_);
      if (w < 4000) w = 4000;
      WritePlotLine("PS" + PlainNumber(w) + ";");
      WritePlotLine("PU;");
      WritePlotLine("SP0;");
      WritePlotLine("PG;");
      break;
    }
    default:  // 1, 2, 3, 5
      WritePlotLine("PU;");
      WritePlotLine("SP0;");
      WritePlotLine("PG;");
      break;
  }
}

void ComputePlotStepTransform(Program& p) {
  PlotStepTransform& t = p.plot.StepTransform;
  const auto& e = p.plot.PaperExtent;
  const auto& v = p.drawing.ViewWindow;
  if (Type(p) == 6) {
    p.plot.RelativeMove = RelativeMoveState{};
  } else {
    t.OffsetX = e[0] * t.StepsPerUnit;
    t.OffsetY = e[1] * t.StepsPerUnit;
    t.OriginX = v.XMin;
    t.OriginY = v.YMin;
  }
  const float viewX = v.XMax - v.XMin;
  t.BaseScale = viewX != 0 ? (e[2] - e[0]) / viewX * t.StepsPerUnit : 0;
  const float rl = p.settings.PaperRatioLength != 0 ? p.settings.PaperRatioLength : 1;
  const float rw = p.settings.PaperRatioWidth != 0 ? p.settings.PaperRatioWidth : 1;
  t.ScaleX = t.BaseScale * rl;
  t.ScaleY = t.BaseScale * rw;
  // Pick-size marks keep their proportion on paper.
  const auto& vs = p.viewScale;
  float px = 0;
  if (p.plot.PaperAspectQuotient > 1) {
    if (vs.DrawingAreaPixelHeight > 0) px = (v.YMax - v.YMin) / vs.DrawingAreaPixelHeight;
  } else if (vs.DrawingAreaPixelWidth > 0) {
    px = viewX / vs.DrawingAreaPixelWidth;
  }
  if (px > 0) {
    p.drawing.PickSize = px;
    p.geomutil.UnitsPerPixel = px;
  }
}

void BeginPlotStream(Program& p) {
  PlotState& s = p.plot;
  s.PlotJobActive = 1;
  p.redraw.objects.GerberPieceCounter = 0;
  s.GerberMaxStepX = 0;
  s.Pen.PositionKnown = 0;
  s.Pen.CurrentPen = kNoPlotPen;
  s.Pen.CurrentLineType = kNoPlotLineType;
}

void ReportMissingPaperSize(Program& p) { words::ShowMessage(p, 26); }

}  // namespace tamsu::plot
