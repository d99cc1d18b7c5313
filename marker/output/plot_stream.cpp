// marker/output: the plot stream of a marker and its pages (plot_stream.h).
#include "marker/output/plot_stream.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/vb_value.h"
#include "marker/output/info_text.h"
#include "marker/output/plot_piece.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/view/draw.h"
#include "marker/view/numeric.h"
#include "marker/view/redraw.h"
#include "marker/view/texts.h"
#include "marker/files/marker_file.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/paths.h"
#include "platform/plot_dialect.h"
#include "platform/plot_port.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace marker::output {

namespace core = platform::plot;

namespace {

constexpr int16_t kMsgToolShared = 17, kMsgChangeCutTool = 18, kMsgChangeDrillTool = 19;
constexpr float kMarginMm = 16;
constexpr float kLabelHeightMm = 15;
// The longest page a type 4 plotter takes, plotter units.
constexpr float kLongestHpgl2Page = 608000;
constexpr float kShortestRollPage = 8000;
// A plot of more pages than this is a paper set-up gone wrong, not a marker.
constexpr int32_t kMostPages = 100000;

int16_t Type(const Program& p) { return p.shell.settings.MkPlotterType; }
const std::string& Keyword(const Program& p) { return p.steps.MarkerCommandKeyword; }
bool Mini(const Program& p) { return Keyword(p).find("Mini") != std::string::npos; }
float UnitFactor(const Program& p) {
  const float f = p.shell.settings.MarkerUnitFactor;
  return f != 0 ? f : 1;
}
int16_t WholeStep(const Program& p, int step) {
  const float v = p.steps.Value[static_cast<size_t>(step)];
  if (!std::isfinite(v)) return 0;
  return static_cast<int16_t>(std::clamp<double>(std::nearbyint(v), -32768, 32767));
}
float BedUsedLength(const Program& p, int16_t bed) {
  float used = 0, efficiency = 0;
  BedMeasures(p, bed, used, efficiency);
  return used;
}
void Events(Program& p) {
  if (p.os) platform::ui::DoEvents(p.os->windows);
}

struct Plot {
  Program& p;
  MarkerPlotFile& file;
  MkPlotStreamWriter& w = file.writer;
  MkPlotRun& run = p.output.PlotRun;
  view::MarkerWindow& v = p.view.MarkerViewWindow;
  view::MarkerWindow& frame = p.view.MarkerFrameRect;
  int32_t pages = 0;

  void Line(std::string_view l) { w.WritePlotLine(l); }
  void PenOne() {
    Line("PU;SP1;");
    ForgetPlotPen(p);
  }

  void Header();
  void SetUpPage();
  void MarkerPage();
  void NextRow();
  void SkipPage();
  void Lift();
  void FinishCopy();
  void PageLoop();
  void WholeMarker();
  void BedPlot();
  void MiniPlot();
  void FramePlot();
  void OneMarker();
  void SetPage() {
    v.XMax = v.XMin + run.PlotPageSpanX;
    v.YMax = v.YMin + run.PlotPageSpanY;
    if (!(v.XMax > v.XMin) || !(v.YMax > v.YMin) || ++pages > kMostPages)
      throw PlotError{"the paper is too small for the marker"};
  }
};

void Plot::Header() {
  const auto& b = run.PlotBox;
  const int16_t type = Type(p);
  const bool first = run.HeaderFirstFlag == 1;
  switch (type) {
    case 0: case 8: case 9:
      if (first) Line("IN;");
      break;
    case 1:
      // Only a copy's first header starts the count: the plotter has no
      // page feed, so every later page of the copy lies one page length on.
      if (first) Line("IN;"), Line("LT;"), Line("PA;"), p.output.PlotStream.PageCount = 0;
      p.output.PlotStream.PageLength = b[2] - b[0];
      break;
    case 2:
      if (first) Line("IN;"), Line("LT;");
      break;
    case 3:
      Line("IN;");
      Line("IP" + PlotNumber(b[2]) + "," + PlotNumber(b[3]) + "," + PlotNumber(b[0]) + "," + PlotNumber(b[1]) + ";");
      Line("SC" + PlotNumber(b[0]) + "," + PlotNumber(b[2]) + "," + PlotNumber(b[1]) + "," + PlotNumber(b[3]) + ";");
      break;
    case 4:
      Line(std::string(1, '\x1b') + "%-1BBPIN");
      Line("IN;");
      Line("CR255,255;");
      break;
    case 6:
      for (const char* l : {";:Z", ";:ECN", ";:H", ";:R"}) Line(l);
      break;
    case 7:
      Line(";:H A L0 EC1 U");
      break;
    default:
      break;
  }
  run.HeaderFirstFlag = 0;
  if ((type >= 1 && type <= 5) || type == 8 || type == 9) {
    if (p.shell.settings.PlotPaperRotation == 90) Line("RO90;");
    if (p.shell.settings.PlotPaperRotation == 270) Line("RO270;");
  }
}

void Plot::SetUpPage() {
  const int16_t type = Type(p);
  const auto& s = p.shell.settings;
  auto& b = run.PlotBox;
  const float steps = run.PlotStepsPerUnit;
  auto corners = [&] {
    auto& c = p.output.PaperCorners;
    for (int i = 0; i < 4; ++i) c[static_cast<size_t>(i)] = steps != 0 ? b[static_cast<size_t>(i)] / steps : 0;
    if (Keyword(p) == "ScalePlot" && p.output.PlotOptions.PlotScale != 0 && type != 4)
      for (float& x : c) x /= p.output.PlotOptions.PlotScale;
    run.PlotPageSpanX = c[2] - c[0];
    run.PlotPageSpanY = c[3] - c[1];
  };
  if (type == 4 && Keyword(p) != "ScalePlot") {
    const float rl = s.PlotPaperRatioL, rw = s.PlotPaperRatioW;
    const float longest = rl > 1 ? vb::Fix(kLongestHpgl2Page / rl) : kLongestHpgl2Page;
    const bool turned = s.PlotPaperRotation != 0;
    const size_t la = turned ? 3 : 2, wa = turned ? 2 : 3;
    const float along = turned ? frame.YMax - v.YMin : frame.XMax - v.XMin;
    float length = std::min(vb::Fix(along * steps) + 1, longest);
    float& lv = b[la];
    float& wv = b[wa];
    lv = length;
    if (rl != 0) lv *= rl;
    if (rw != 0) wv *= rw;
    lv = std::max(lv, kShortestRollPage);
    wv = std::max(wv, kShortestRollPage);
    if (lv < wv) {
      p.output.PlotOptions.MkPlotSizeValue = lv;
      lv = wv + 400;
    } else {
      p.output.PlotOptions.MkPlotSizeValue = 0;
    }
    Line("PS" + PlotNumber(lv) + "," + PlotNumber(wv) + ";");
    if (rl != 0) lv /= rl;
    if (rw != 0) wv /= rw;
    corners();
  } else if (type == 7 || type == 8 || type == 9) {
    // A roll page holds the rest of the marker as the plot draws it: scaled
    // for ScalePlot (else each page held a scale's share of what was left).
    const bool alongY = type != 7 && s.PlotPaperRotation != 0;
    const float along = alongY ? frame.YMax - v.YMin : frame.XMax - v.XMin;
    const float scale = p.output.PlotOptions.PlotScale;
    const float drawn = Keyword(p) == "ScalePlot" && scale != 0 ? steps * scale : steps;
    const float length = std::max(vb::Fix(along * drawn) + 1, kShortestRollPage);
    const size_t lo = alongY ? 1 : 0, hi = alongY ? 3 : 2;
    if (s.PlotPaperLength < 0) {
      b[hi] = length / 2, b[lo] = -length / 2;
    } else {
      b[hi] = length, b[lo] = 0;
    }
    corners();
  }
  if (type != 6 && type != 7) PenOne();
}

void Plot::Lift() {
  switch (Type(p)) {
    case 0: case 1: Line("PU;"); break;
    case 2: case 3: case 5: case 8: case 9: Line("PU;"), Line("SP0;"), ForgetPlotPen(p); break;
    case 6: Line(";:U"); break;
    case 7: Line("U"); break;
    default: break;
  }
}

void Plot::FinishCopy() {
  v.XMin = v.XMax - run.PlotPageSpanX;
  if (run.PlotPageSpanX != 0) run.UsedFraction = (frame.XMax - v.XMin) / run.PlotPageSpanX;
  // The used part of the last page, of a whole page: a row change may have
  // left the feed of a part already.
  if (run.PageFeedLength > 0) {
    const float page = run.PlotBox[2] - run.PlotBox[0];
    run.PageFeedLength = run.UsedFraction < 1 ? vb::Fix(page * run.UsedFraction) + 1 : page;
  }
  const auto& s = p.shell.settings;
  switch (Type(p)) {
    case 0: Line("PG;"), Line("EF;"); break;
    case 1: case 8: case 9: {
      float n = vb::Fix((frame.XMax - frame.XMin) * run.PlotStepsPerUnit) + 1;
      if (s.PlotPaperRatioL > 1) n *= s.PlotPaperRatioL;
      Line("PS" + PlotNumber(n) + ";");
      Line("PG;");
      break;
    }
    case 2: case 3: Line("PG;"); break;
    case 4:
      if (p.output.PlotOptions.MkPlotSizeValue != 0)
        Line("PS" + PlotNumber(p.output.PlotOptions.MkPlotSizeValue) + ";");
      Line("PG;");
      break;
    case 5: Line("FL" + PlotNumber(run.PageFeedLength) + ";"), Line("FF;"); break;
    case 6: Line(";:F" + PlotNumber(run.PageFeedLength)), Line(";:H"); break;
    case 7: Line("U F @"); break;
    default: break;
  }
  file.Flush();
}

void Plot::SkipPage() {
  SetPage();
  if (!(v.XMax >= frame.XMax && v.YMax < frame.YMax)) return;
  const int16_t type = Type(p);
  if (type == 1 || type == 4 || type == 7 || type == 8 || type == 9) {
    v.XMax = frame.XMin;
    v.YMin = v.YMax;
  } else {
    v.XMin = v.XMin - frame.XMax + frame.XMin;
    v.YMin = v.YMax;
    SetPage();
  }
}

void Plot::NextRow() {
  const int16_t type = Type(p);
  if (type == 1) {
    v.XMax = frame.XMin;
    v.YMin = v.YMax;
    return;
  }
  if (type == 4 || type == 7 || type == 8 || type == 9) return;
  if (v.XMax != v.XMin) run.UsedFraction = (frame.XMax - v.XMin) / (v.XMax - v.XMin);
  if (type == 6) {
    // The colon plotter feeds the row's used part and starts the next row
    // on fresh paper; the sheet plotters go on on the same sheet, whose
    // feed stays a whole page.
    if (run.UsedFraction < 1 && run.PageFeedLength > 0)
      run.PageFeedLength = vb::Fix(run.PageFeedLength * run.UsedFraction) + 1;
    w.PageAdvance(run.PageFeedLength);
    v.XMin = frame.XMin;
  } else {
    // The next row begins on the same sheet, right behind the used part.
    v.XMin = v.XMin - frame.XMax + frame.XMin;
  }
  v.YMin = v.YMax;
  SetPage();
  if (v.XMax > 0) DrawPlotPage(p, file);
}

void Plot::MarkerPage() {
  ++run.PlotPageNumber;
  if (run.PlotPageNumber < run.FirstPlotPage) {
    SkipPage();
    return;
  }
  p.output.PlotStream.PenContinues = 0;
  run.UsedFraction = 1;
  SetPage();
  if (v.XMax > 0) DrawPlotPage(p, file);
  if (frame.XMax <= v.XMax && v.YMax < frame.YMax) NextRow();
  if (frame.XMax - v.XMax <= 0.00001f && frame.YMax - v.YMax <= 0.00001f) return;
  const int16_t type = Type(p);
  if (type == 4 || type == 7 || type == 8 || type == 9) {
    if (frame.XMax > v.XMax) {
      SetUpPlotPaper(p);
    } else if (v.YMax < frame.YMax) {
      v.XMax = frame.XMin;
      v.YMin = v.YMax;
    } else {
      SetUpPlotPaper(p);
    }
  }
  Lift();
  w.PageAdvance(run.PageFeedLength);
  Header();
  file.Flush();
}

void Plot::PageLoop() {
  while (v.XMin < frame.XMax && v.YMin < frame.YMax) {
    SetUpPage();
    MarkerPage();
    v.XMin = v.XMax;
  }
}

void Plot::WholeMarker() {
  const auto& f = p.fabric;
  while (run.PlotCopiesLeft > 0) {
    run.PlotPageNumber = 0;
    run.PlotMargin = p.output.PlotOptions.PlotNoFrameFlag != 0 || p.pieces.MarkerDrawingFlag != 0 ? 0 : kMarginMm / UnitFactor(p);
    v = {-run.PlotMargin, f.UsedLength + run.PlotMargin, 0, f.FabricWidth};
    if (f.BedCount > 0 && run.BedSelection == 0) {
      float top = 0;
      for (int16_t b = 1; b <= std::min(f.BedCount, command::kMaxBeds); ++b) top = std::max(top, f.BedWidth[static_cast<size_t>(b)]);
      v.YMax = top;
    }
    if (f.SlantOffset != 0) v.XMax += std::fabs(f.SlantOffset);
    frame = v;
    if (Type(p) == 1) run.HeaderFirstFlag = 1;
    Header();
    PageLoop();
    Lift();
    FinishCopy();
    --run.PlotCopiesLeft;
  }
}

void Plot::BedPlot() {
  auto& f = p.fabric;
  const int16_t bed = WholeStep(p, 1);
  if (bed < 1 || bed > f.BedCount || bed > command::kMaxBeds || f.BedLength[static_cast<size_t>(bed)] == 0) return;
  run.PlotCopiesLeft = WholeStep(p, 2);
  const int16_t kept = f.CurrentBed;
  f.CurrentBed = bed;
  placement::UpdateMarkerLength(p);
  const float aspect = p.view.FabricPictHeightPx > 0 ? p.view.FabricPictWidthPx / p.view.FabricPictHeightPx : 1;
  p.view.FrameBase = {0, f.FabricWidth * aspect, 0, f.FabricWidth};
  frame = v = p.view.FrameBase;
  const float start = BedStart(p, bed), used = BedUsedLength(p, bed);
  while (run.PlotCopiesLeft > 0) {
    run.PlotPageNumber = 0;
    run.PlotMargin = kMarginMm / UnitFactor(p);
    v = {start - run.PlotMargin, start + used + run.PlotMargin, 0, f.BedWidth[static_cast<size_t>(bed)]};
    frame = v;
    Header();
    PageLoop();
    Lift();
    FinishCopy();
    --run.PlotCopiesLeft;
  }
  f.CurrentBed = kept;
  placement::UpdateMarkerLength(p);
}

void Plot::MiniPlot() {
  auto& f = p.fabric;
  run.PlotMargin = 0;
  int16_t kept = f.CurrentBed;
  const bool bedPlot = Keyword(p) == "MiniBedPlot";
  if (!bedPlot) {
    v = {0, f.UsedLength, 0, f.FabricWidth};
    run.BedSelection = f.BedCount;
  } else {
    const int16_t bed = WholeStep(p, 1);
    if (bed < 1 || bed > f.BedCount || bed > command::kMaxBeds || f.BedLength[static_cast<size_t>(bed)] == 0) return;
    f.CurrentBed = bed;
    placement::UpdateMarkerLength(p);
    const float start = BedStart(p, bed);
    v = {start, start + BedUsedLength(p, bed), 0, f.BedWidth[static_cast<size_t>(bed)]};
    run.BedSelection = bed;
  }
  if (f.SlantOffset != 0) v.XMax += std::fabs(f.SlantOffset);
  frame = v;
  Header();
  if (Type(p) != 6 && Type(p) != 7) PenOne();
  p.output.PlotStream.PenContinues = 0;
  run.PlotPageSpanX = v.XMax - v.XMin;
  run.PlotPageSpanY = v.YMax - v.YMin;
  if (!(run.PlotPageSpanX > 0) || !(run.PlotPageSpanY > 0)) throw PlotError{"the marker has no length to plot"};
  auto& b = run.PlotBox;
  b[3] = b[1] + (b[3] - b[1]) * 0.8f;
  const float paperRatio = (b[2] - b[0]) / (b[3] - b[1]);
  const float viewRatio = run.PlotPageSpanX / run.PlotPageSpanY;
  if (viewRatio <= paperRatio)
    b[2] = vb::Fix((b[3] - b[1]) * viewRatio + b[0]);
  else
    b[3] = vb::Fix((b[2] - b[0]) / viewRatio + b[1]);
  DrawPlotPage(p, file);
  Lift();
  FinishCopy();
  if (bedPlot) {
    f.CurrentBed = kept;
    placement::UpdateMarkerLength(p);
  }
}

void Plot::FramePlot() {
  const auto& c = p.output.PaperCorners;
  const float cx = p.steps.PickX[1], cy = p.steps.PickY[1];
  const float hw = (c[2] - c[0]) / 2, hh = (c[3] - c[1]) / 2;
  const view::MarkerWindow window{cx - hw, cx + hw, cy - hh, cy + hh};
  // The window's outline on the fabric view, then back to the stream.
  p.view.PlotPassState = 0;
  const int32_t colour = view::MkPenColour(p, 6);
  view::MkDrawLine(p, window.XMin, window.YMin, window.XMax, window.YMin, colour);
  view::MkDrawLine(p, window.XMax, window.YMin, window.XMax, window.YMax, colour);
  view::MkDrawLine(p, window.XMax, window.YMax, window.XMin, window.YMax, colour);
  view::MkDrawLine(p, window.XMin, window.YMax, window.XMin, window.YMin, colour);
  p.view.PlotPassState = 2;
  run.PlotMargin = 0;
  v = frame = window;
  run.PlotPageSpanX = window.XMax - window.XMin;
  run.PlotPageSpanY = window.YMax - window.YMin;
  Header();
  SetUpPage();
  p.output.PlotStream.PenContinues = 0;
  DrawPlotPage(p, file);
  Lift();
  FinishCopy();
}

void Plot::OneMarker() {
  run.PlotPageNumber = 0;
  run.FirstPlotPage = 0;
  // Type 4's page length belongs to the page set-up of this plot: a mini
  // plot, which sets up no page, must not end on the length of the last one.
  p.output.PlotOptions.MkPlotSizeValue = 0;
  p.view.PlotPassState = 2;
  // The drawing's lines go to this plot's writer.
  platform::PlotStream* const keptStream = p.canvases.Plot;
  p.canvases.Plot = &w;
  const int16_t keptEcho = p.view.OverviewEcho;
  p.view.OverviewEcho = 0;
  const view::MarkerWindow keptView = v, keptFrame = frame;
  const std::string& k = Keyword(p);
  try {
    if (k == "PlotRolling") {
      run.PageFeedLength = run.PlotBox[2] - run.PlotBox[0];
      w.PageAdvance(run.PageFeedLength);
      if (Type(p) == 0) Line("EF;");
    } else if (k == "MiniPlot" || k == "MiniBedPlot") {
      MiniPlot();
    } else if (k == "ScalePlot" || k == "PlotMold" || k == "Drovix" || k == "DrovixAll") {
      run.PlotCopiesLeft = 1;
      WholeMarker();
    } else if (k == "PracPlot") {
      run.PlotCopiesLeft = WholeStep(p, 1);
      WholeMarker();
    } else if (k == "ContiPlot") {
      run.FirstPlotPage = WholeStep(p, 1);
      run.PlotCopiesLeft = 1;
      WholeMarker();
    } else if (k == "SetPlotFrame") {
      FramePlot();
    } else if (k == "BedPlot") {
      BedPlot();
    }
  } catch (...) {
    p.view.PlotPassState = 0;
    p.canvases.Plot = keptStream;
    p.view.OverviewEcho = keptEcho;
    v = keptView, frame = keptFrame;
    throw;
  }
  p.view.PlotPassState = 0;
  p.canvases.Plot = keptStream;
  p.view.OverviewEcho = keptEcho;
  v = keptView, frame = keptFrame;
  if (p.view.FabricPictHeightPx > 0) {
    p.view.FabricUnitsPerPixel = (p.view.FrameBase.YMax - p.view.FrameBase.YMin) / p.view.FabricPictHeightPx;
    p.view.MarkerUnitsPerPixel = (frame.YMax - frame.YMin) / p.view.FabricPictHeightPx;
  }
  file.Flush();
}

// The information label: glyphs along (dx, dy) from (x, y).
void LabelText(Program& p, float x, float y, float dx, float dy) {
  const MkPlotRun& run = p.output.PlotRun;
  const std::string text = p.output.MarkerInfoNamesText + " ," + p.output.MarkerInfoFiguresText;
  float units = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) > 127 && i + 1 < text.size()) {
      units += 1;
      ++i;
    } else {
      units += 0.5f;
    }
  }
  if (units == 0) return;
  const bool mini = Mini(p);
  const auto& s = p.shell.settings;
  float h = (mini ? run.PlotPageSpanX : run.PlotPageSpanY) / units;
  float most = kLabelHeightMm;
  if (mini) {
    const float side = std::fabs(s.PlotPaperRotation != 0 ? s.PlotPaperWidth : s.PlotPaperLength);
    most = side != 0 ? 10 * run.PlotPageSpanX / side : kLabelHeightMm;
  }
  h = std::min(h, most / UnitFactor(p));
  if (p.view.MarkerFrameRect.XMax - p.view.MarkerViewWindow.XMin < h) x = p.view.MarkerViewWindow.XMin + h;
  const int32_t colour = view::MkPenColour(p, 1);
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    if (ch > 127 && i + 1 < text.size()) {
      const int16_t code = static_cast<int16_t>((ch << 8) | static_cast<unsigned char>(text[++i]));
      view::MkDrawTrueTypeText(p, code, x, y, dx, dy, h, h, colour);
      x += h * dx, y += h * dy;
    } else {
      view::MkDrawStrokeChar(p, ch, x, y, dx, dy, h, h, colour);
      x += 0.5f * h * dx, y += 0.5f * h * dy;
    }
  }
}

void Rebuild(Program& p, int16_t oneBed) {
  if (p.output.ModifyLabelOption == 0) BuildMarkerInfoText(p, oneBed);
}

void PlotStartLabel(Program& p) {
  if (Keyword(p) == "SetPlotFrame" || Mini(p)) return;
  Rebuild(p, 0);
  const auto& f = p.view.MarkerFrameRect;
  LabelText(p, f.XMin, std::min(f.YMax, p.view.MarkerViewWindow.YMax), 0, -1);
}

void PlotMiniBedLines(Program& p, MkPlotStreamWriter& w) {
  auto& f = p.fabric;
  const int16_t kept = f.CurrentBed;
  float start = 0;
  for (int16_t b = 1; b <= std::min(f.BedCount, command::kMaxBeds); ++b) {
    f.CurrentBed = b;
    placement::UpdateMarkerLength(p);
    const float end = start + f.BedLength[static_cast<size_t>(b)], width = f.BedWidth[static_cast<size_t>(b)];
    if (start < f.UsedLength) {
      const float x = std::min(end, f.UsedLength);
      w.EmitPenMove(x, 0, x, f.FabricWidth);
      w.EmitPenMove(start, width, x, width);
    }
    start = end;
  }
  f.CurrentBed = kept;
  placement::UpdateMarkerLength(p);
}

void PlotEndLabel(Program& p, MkPlotStreamWriter& w) {
  if (p.output.OneLabelOption != 0 || Keyword(p) == "SetPlotFrame") return;
  auto& v = p.view.MarkerViewWindow;
  if (Mini(p)) {
    if (Keyword(p) == "MiniPlot") PlotMiniBedLines(p, w);
    Rebuild(p, 0);
    const float keep = v.YMax;
    v.YMax = v.YMax / 0.8f;
    LabelText(p, v.XMin, keep, 1, 0);
    v.YMax = keep;
    return;
  }
  if (Keyword(p) == "BedPlot" || p.fabric.BedCount == 0) {
    Rebuild(p, Keyword(p) == "BedPlot" ? 1 : 0);
    LabelText(p, p.view.MarkerFrameRect.XMax, v.YMin, 0, 1);
  }
}

void PlotBedLines(Program& p) {
  auto& f = p.fabric;
  const auto& v = p.view.MarkerViewWindow;
  const auto& frame = p.view.MarkerFrameRect;
  const int16_t kept = f.CurrentBed;
  const float margin = p.output.PlotRun.PlotMargin;
  const int32_t colour = view::MkPenColour(p, 1);
  float start = 0;
  for (int16_t b = 1; b <= std::min(f.BedCount, command::kMaxBeds); ++b) {
    f.CurrentBed = b;
    placement::UpdateMarkerLength(p);
    const float end = start + f.BedLength[static_cast<size_t>(b)], width = f.BedWidth[static_cast<size_t>(b)];
    view::MkDrawLine(p, start, 0, start, width, colour);
    view::MkDrawLine(p, start, width, std::min(end, f.UsedLength), width, colour);
    if (start - margin < v.XMax && v.XMin < end && frame.YMin == v.YMin) {
      Rebuild(p, 1);
      LabelText(p, start - margin, std::min(frame.YMax, v.YMax), 0, -1);
    }
    start = end;
  }
  f.CurrentBed = kept;
  placement::UpdateMarkerLength(p);
}

// A tool shares its holder with a drawing pen: the part drawn so far goes to
// the sender, the operator changes the tool, the plot goes on anew.
void ToolChange(Program& p, MarkerPlotFile& file, int16_t message) {
  const std::string path = file.Path();
  ClosePlotPart(p, file);
  StartPlotSender(p, path, p.output.PlotRun.PlotPortCode);
  words::MarkerMessage(p, message);
  file.Open(path);
}

}  // namespace

void MarkerPlotFile::Open(const std::string& windowsPath) {
  path_ = windowsPath;
  const std::filesystem::path host = platform::HostPath(windowsPath);
  std::error_code ec;
  std::filesystem::create_directories(host.parent_path(), ec);
  out_.close();
  out_.clear();
  out_.open(host, std::ios::binary | std::ios::trunc);
  if (!out_) throw PlotError{"cannot open " + windowsPath};
  writer.Clear();
}

void MarkerPlotFile::Flush() {
  if (!out_.is_open()) return;
  const std::string& t = writer.Text();
  out_.write(t.data(), static_cast<std::streamsize>(t.size()));
  writer.Clear();
  if (!out_) throw PlotError{"cannot write " + path_};
}

void MarkerPlotFile::Close() {
  if (!out_.is_open()) return;
  Flush();
  out_.close();
  if (!out_) throw PlotError{"cannot write " + path_};
}

void SetUpPlotPaper(Program& p) {
  SetPlotPaperExtent(p);
  auto& c = p.output.PaperCorners;
  if (p.shell.settings.PlotPaperRotation != 0) {
    std::swap(c[0], c[1]);
    std::swap(c[2], c[3]);
  }
  MkPlotRun& run = p.output.PlotRun;
  for (size_t i = 0; i < 4; ++i) run.PlotBox[i] = c[i] * run.PlotStepsPerUnit;
  const float scale = p.output.PlotOptions.PlotScale;
  if (Keyword(p) == "ScalePlot" && scale != 0)
    for (float& x : c) x /= scale;
  run.PlotPageSpanX = c[2] - c[0];
  run.PlotPageSpanY = c[3] - c[1];
}

void WriteMarkerPlotFile(Program& p, MarkerPlotFile& file, const std::string& fileName) {
  file.Open(fileName);
  // Every plot file starts from the pen at the origin, as the first plot of
  // the program did: where the last plot left the pen would turn the first
  // lines end for end and make the same marker a different file.
  MkPlotStreamState& st = p.output.PlotStream;
  st.LastX = st.LastY = 0;
  st.PenContinues = 0;
  if (Keyword(p) == "DrovixAll") {
    const auto list = p.output.BatchMarkerFiles;
    for (size_t i = 0; i < list.size() && i < 32; ++i) {
      p.pieces.MarkerFileName = list[i];
      if (!files::ReadMarkerFile(p)) throw PlotError{"cannot read " + list[i]};
      Events(p);
      p.steps.MarkerCommandKeyword = "DrovixAll";
      Plot{p, file}.OneMarker();
      Events(p);
      SetUpPlotPaper(p);
    }
    words::LoadMarkerFileWords(p, 3, 10);
  } else {
    Plot{p, file}.OneMarker();
    Events(p);
  }
  file.Close();
}

void StartPlotSender(Program& p, const std::string& fileName, int16_t port) {
  const auto& s = p.shell.settings;
  const int16_t slot = std::clamp<int16_t>(s.CurrentPlotterSlot, 1, 3);
  platform::PlotPortJob job;
  job.PortCode = port;
  job.PlotterType = s.MkPlotterType;
  job.RawSpool = s.MkPlotRawSpoolFlag == 1;
  // Every part of a marker plot goes to Tolvane on a serial port.
  job.OutsidePlotter = false;
  job.Folder = p.output.PlotRun.PlotFileFolder;
  job.DevicePath = s.PlotterSetupTable[static_cast<size_t>(slot)].DevicePath;
  job.DocumentName = "Vudo:" + view::FileNameOfPath(fileName);
  if (port >= 4) Events(p);
  std::string error;
  if (!platform::StartPlotFileSender(p.os, job, fileName, &error)) throw PlotError{error};
}

void ClosePlotPart(Program& p, MarkerPlotFile& file) {
  MkPlotStreamWriter& w = file.writer;
  switch (Type(p)) {
    case 0: w.WritePlotLine("PU;"); break;
    case 2: case 3: case 5: case 8: case 9: w.WritePlotLine("PU;"), w.WritePlotLine("SP0;"), ForgetPlotPen(p); break;
    case 6: w.WritePlotLine(";:U"); break;
    case 7: w.WritePlotLine("U"); break;
    default: break;
  }
  file.Close();
}

void DrawPlotPage(Program& p, MarkerPlotFile& file) {
  MkPlotStreamWriter& w = file.writer;
  MkPlotRun& run = p.output.PlotRun;
  auto& v = p.view.MarkerViewWindow;
  const auto& frame = p.view.MarkerFrameRect;
  const auto& s = p.shell.settings;
  const auto& f = p.fabric;
  MkPlotOptions& o = p.output.PlotOptions;
  const int16_t type = Type(p);
  const auto& b = run.PlotBox;
  // 1. The page transform and units per pixel of the page.
  MkPlotStreamState& st = p.output.PlotStream;
  if (type == 6) {
    st.Relative = {};
  } else {
    st.OffsetX = b[0], st.OffsetY = b[1];
    st.OriginX = v.XMin, st.OriginY = v.YMin;
  }
  if (p.view.FabricPictWidthPx > 0)
    p.view.FabricUnitsPerPixel = p.view.MarkerUnitsPerPixel = (v.XMax - v.XMin) / p.view.FabricPictWidthPx;
  if (!(run.UsedFraction > 0 && run.UsedFraction < 1)) run.PageFeedLength = b[2] - b[0];
  const float base = run.PlotPageSpanX != 0 ? (b[2] - b[0]) / run.PlotPageSpanX : 0;
  p.output.PlotStepX = base * (s.PlotPaperRatioL != 0 ? s.PlotPaperRatioL : 1);
  p.output.PlotStepY = base * (s.PlotPaperRatioW != 0 ? s.PlotPaperRatioW : 1);
  // 4. The marker on the page.
  const float margin = run.PlotMargin;
  float left = v.XMin, right = v.XMax, top = v.YMax;
  if (frame.XMin + margin >= v.XMin) left = frame.XMin + margin;
  if (frame.XMax - margin <= v.XMax) right = frame.XMax - margin;
  if (frame.YMax <= v.YMax) top = frame.YMax;
  const bool holdsEnd = frame.XMax <= v.XMax && frame.YMax <= v.YMax;
  const bool beds = f.BedCount > 0;
  if (holdsEnd && beds && run.BedSelection == 0) top = f.BedWidth[static_cast<size_t>(std::min(f.BedCount, command::kMaxBeds))];
  const bool framed = o.PlotNoFrameFlag == 0 && p.pieces.MarkerDrawingFlag == 0;
  const int32_t one = view::MkPenColour(p, 1);
  const auto line = [&](float x1, float y1, float x2, float y2) { view::MkDrawLine(p, x1, y1, x2, y2, one); };
  const bool straight = f.SlantValue == 0 || f.SlantMode == 0;
  const bool endLine = frame.XMax - margin <= v.XMax && v.XMin < right;
  const bool labelsHere = !beds || run.BedSelection != 0;
  // 5. Frame, labels and lattice.
  if (framed) {
    if (type <= 4 || type == 6) {
      if (frame.YMin <= v.YMin && left < right) {
        if (frame.YMin < v.YMin) w.SetLineClass(12);
        line(left, v.YMin, right, v.YMin);
        w.SetLineClass(0);
      }
      if (s.PlotPaperRotation != 0 && frame.XMin < v.XMin && v.YMin < v.YMax) {
        w.SetLineClass(12);
        line(v.XMin, v.YMin, v.XMin, v.YMax);
        w.SetLineClass(0);
      }
      if (straight) {
        if (endLine) line(right, v.YMin, right, top);
      } else {
        line(f.TailLineTopX, f.FabricWidth, f.TailLineBottomX, 0);
      }
      if (labelsHere) {
        if (left < right && frame.YMax <= v.YMax) line(right, top, left, top);
        if (holdsEnd) PlotEndLabel(p, w);
      }
    }
    if (labelsHere) {
      if (run.PlotPageNumber == 1 && frame.XMin == v.XMin) PlotStartLabel(p);
      if (straight) {
        if (frame.XMin + margin >= v.XMin && left < v.XMax) line(left, top, left, v.YMin);
      } else if (p.pieces.Piece(0).FirstPoint + 4 <= files::kLastPointSlot && p.pieces.Piece(0).FirstPoint + 3 >= files::kFirstPointSlot) {
        const auto& ps = p.pieces.MarkerPointStore;
        const int32_t k4 = p.pieces.Piece(0).FirstPoint + 3;
        line(ps.PlacedX[files::PointStore::At(k4)], frame.YMax, ps.PlacedX[files::PointStore::At(k4 + 1)], frame.YMin);
      }
    } else {
      PlotBedLines(p);
    }
    const auto& lat = p.lattice;
    if (s.LatticeOptions[1] != 0) {
      if (lat.XPitch > 0) {
        w.SetLineClass(11);
        const float first = (std::floor(left / lat.XPitch) - 1) * lat.XPitch + lat.XOrigin;
        int32_t guard = 0;
        for (float x = first; x <= right && ++guard < 100000; x += lat.XPitch)
          for (int16_t k = 1; k <= std::min<int16_t>(lat.XOffsetCount, 16); ++k) {
            float xb = x + lat.XOffsets[static_cast<size_t>(k)], xt = xb;
            if (f.SlantValue > 0) xt += f.SlantOffset; else xb -= f.SlantOffset;
            if ((left <= xb && xb <= right) || (left <= xt && xt <= right)) line(xb, frame.YMin, xt, frame.YMax);
          }
        w.SetLineClass(0);
      }
      if (lat.YPitch > 0) {
        w.SetLineClass(11);
        const float first = (std::floor(v.YMin / lat.YPitch) - 1) * lat.YPitch + lat.YOrigin;
        int32_t guard = 0;
        for (float y = first; y <= top && ++guard < 100000; y += lat.YPitch)
          for (int16_t k = 1; k <= std::min<int16_t>(lat.YOffsetCount, 16); ++k) {
            const float yy = y + lat.YOffsets[static_cast<size_t>(k)];
            if (v.YMin <= yy && yy <= top) line(left, yy, right, yy);
          }
        w.SetLineClass(0);
      }
    }
  }
  // 6. The pieces are drawn within the marker's own extent.
  const float keptXMin = v.XMin, keptXMax = v.XMax;
  v.XMin = std::max(v.XMin, frame.XMin);
  v.XMax = std::min(v.XMax, frame.XMax);
  // 7. Tools sharing a holder with a drawing pen.
  const auto& pens = s.MkPlotPenTable;
  const bool relative = s.MkRelativePenFlag != 0;
  bool conflict = false;
  if (relative)
    for (int c = 1; c <= 5; ++c) {
      if (pens[static_cast<size_t>(c)] <= 8) continue;
      o.MkPlotPass = 1;
      if (s.MkPlotOnlySaveFlag != 0) continue;
      for (int d = 1; d <= 5; ++d)
        if (pens[static_cast<size_t>(c)] % 8 == pens[static_cast<size_t>(d)]) conflict = true;
    }
  if (conflict) words::MarkerMessage(p, kMsgToolShared);
  auto& m = p.pieces;
  if (m.MarkerDrawingFlag == 1 && m.Piece(1).LaidFlag != 0) {
    // A plot with tool pens cuts the drawing's pen-5 strokes last.
    bool tools = false;
    for (int c = 1; c <= 5; ++c) tools = tools || (relative && pens[static_cast<size_t>(c)] > 8);
    p.view.PlotCutPassState = tools ? 1 : 0;
    view::RedrawMarker(p);
    p.view.PlotCutPassState = 0;
    v.XMin = keptXMin, v.XMax = keptXMax;
    return;
  }
  // 9. Left ends in ascending order, among the laid pieces' places.
  const int16_t count = std::min(m.MarkerPieceCount, files::kMaxMarkerPieces);
  std::vector<int16_t> order(static_cast<size_t>(count) + 1);
  std::vector<float> key(static_cast<size_t>(count) + 1);
  std::vector<char> laid(static_cast<size_t>(count) + 1);
  for (int16_t i = 1; i <= count; ++i) {
    order[static_cast<size_t>(i)] = i;
    laid[static_cast<size_t>(i)] = m.MarkerPieceTable[static_cast<size_t>(i)].LaidFlag > 0;
    if (laid[static_cast<size_t>(i)]) key[static_cast<size_t>(i)] = m.MarkerPieceTable[static_cast<size_t>(i)].PlacedXMin;
  }
  for (int16_t i = 1; i < count; ++i) {
    if (!laid[static_cast<size_t>(i)]) continue;
    for (int16_t j = static_cast<int16_t>(i + 1); j <= count; ++j)
      if (laid[static_cast<size_t>(j)] && key[static_cast<size_t>(j)] < key[static_cast<size_t>(i)]) {
        std::swap(key[static_cast<size_t>(i)], key[static_cast<size_t>(j)]);
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
      }
  }
  const auto each = [&](auto&& body) {
    for (int16_t i = 1; i <= count; ++i) {
      const int16_t n = order[static_cast<size_t>(i)];
      if (m.MarkerPieceTable[static_cast<size_t>(n)].LaidFlag > 0) body(n);
    }
  };
  const auto cutAtOnce = [&](int16_t n) {
    if (o.MkPlotPass != 1 || o.PlotDraw1Cut1Flag == 0) return;
    o.MkPlotPass = 2;
    w.SelectLineType(1);
    PlotMarkerPiece(p, w, n);
    w.SelectLineType(0);
    o.MkPlotPass = 1;
  };
  // 10. The pieces.
  if ((type >= 1 && type <= 4) || type == 6) {
    each([&](int16_t n) {
      PlotMarkerPiece(p, w, n);
      cutAtOnce(n);
    });
    if (o.MkPlotPass == 1 && o.PlotDraw1Cut1Flag != 0) {
      w.WritePlotLine("PU;SP1;");
      ForgetPlotPen(p);
    }
    view::DrawWorkPolyline(p, 1);
  } else {
    float lastX = left;
    const float gap = 0.025f / UnitFactor(p);
    each([&](int16_t n) {
      PlotMarkerPiece(p, w, n);
      const float far = m.MarkerPieceTable[static_cast<size_t>(n)].PlacedXMax;
      if (lastX < far && framed) {
        if (frame.YMin <= v.YMin) {
          const bool dashed = frame.YMin < v.YMin;
          if (dashed) w.SetLineClass(12);
          line(lastX, v.YMin + gap, far, v.YMin + gap);
          if (dashed) w.SetLineClass(0);
        }
        if (frame.YMax <= v.YMax) line(lastX, top - gap, far, top - gap);
        lastX = far;
      }
      cutAtOnce(n);
    });
    if (framed) {
      view::DrawWorkPolyline(p, 1);
      if (endLine) line(right, v.YMin, right, top);
      if (holdsEnd && labelsHere) PlotEndLabel(p, w);
    }
  }
  file.Flush();
  // 11. The cutting pass.
  if (o.MkPlotPass == 1 && o.PlotDraw1Cut1Flag == 0) {
    if (conflict) ToolChange(p, file, kMsgChangeCutTool);
    if (type != 6) {
      o.MkPlotPass = 2;
      w.SelectLineType(1);
      each([&](int16_t n) { PlotMarkerPiece(p, w, n); });
      w.SelectLineType(0);
    }
  }
  // 12. The drilling pass.
  if (pens[5] >= 1 && relative) {
    bool drill = false;
    for (int c = 2; c <= 4; ++c)
      if (pens[static_cast<size_t>(c)] % 8 == pens[5]) drill = true;
    if (s.MkPlotOnlySaveFlag != 0) drill = false;
    if (drill) ToolChange(p, file, kMsgChangeDrillTool);
    if (type != 6) {
      o.MkPlotPass = 3;
      each([&](int16_t n) { PlotMarkerPiece(p, w, n); });
    }
  }
  // 13. Back to an ordinary pass.
  if (o.MkPlotPass != 0) {
    o.MkPlotPass = 0;
    if (type == 1) {
      w.WritePlotLine("PU;");
    } else if ((type >= 2 && type <= 4) || type == 6) {
      w.WritePlotLine("PU;SP0;");
      ForgetPlotPen(p);
    }
  }
  v.XMin = keptXMin, v.XMax = keptXMax;
  file.Flush();
}

}  // namespace marker::output
