// marker/output: the plot window's commands (output_commands.h).
#include "marker/output/output_commands.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "marker/command/engine.h"
#include "marker/output/info_text.h"
#include "marker/output/nc_commands.h"
#include "marker/output/plot_run.h"
#include "marker/output/plot_stream.h"
#include "marker/program.h"
#include "marker/view/draw.h"
#include "marker/view/numeric.h"
#include "marker/view/texts.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/plot_paper.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace marker::output {

namespace {

constexpr int16_t kMsgPlotFailed = 11;
// Type 3 answers with the limits inside the paper's margins.
constexpr float kInnerMarginSteps = 600;
constexpr int32_t kMostShownPages = 10000;

const shell::MarkerPlotterSetup& Slot(const Program& p) {
  const int16_t k = std::clamp<int16_t>(p.shell.settings.CurrentPlotterSlot, 1, 3);
  return p.shell.settings.PlotterSetupTable[static_cast<size_t>(k)];
}

void AskPlotter(Program& p) {
  auto& s = p.shell.settings;
  const int16_t type = s.MkPlotterType;
  if (type == 0 || type == 6 || type == 7) return;
  const float u = static_cast<float>(Slot(p).Resolution) * s.MarkerUnitFactor / 25.4f;
  float v[4];
  std::string error;
  if (!platform::plot::QueryPaperCorners(Slot(p).PackedCode / 10, Slot(p).CommSettings, type,
                                         [&p] {
                                           if (p.os) platform::ui::DoEvents(p.os->windows);
                                         },
                                         v, &error)) {
    words::MarkerMessage(p, kMsgPlotFailed, error);
    return;
  }
  if (!(u > 0) || !std::isfinite(u)) {
    words::MarkerMessage(p, kMsgPlotFailed, "the plotter set-up has no resolution");
    return;
  }
  auto& c = p.output.PaperCorners;
  for (size_t k = 0; k < 4; ++k) c[k] = v[k] / u;
  if (type == 3) {
    c[0] -= kInnerMarginSteps / u, c[1] -= kInnerMarginSteps / u;
    c[2] += kInnerMarginSteps / u, c[3] += kInnerMarginSteps / u;
  }
  s.PlotPaperLength = c[2] - c[0];
  s.PlotPaperWidth = c[3] - c[1];
  words::LoadMarkerFileWords(p, 4, 5);
  if (c[0] < 0) s.PlotPaperLength = -s.PlotPaperLength;
  if (c[1] < 0) s.PlotPaperWidth = -s.PlotPaperWidth;
}

void TypedPaper(Program& p) {
  const float length = p.steps.Value[1], width = p.steps.Value[2];
  if (length == 0 || width == 0 || !std::isfinite(length) || !std::isfinite(width)) return;
  p.shell.settings.PlotPaperLength = length;
  p.shell.settings.PlotPaperWidth = width;
  SetPlotPaperExtent(p);
  words::LoadMarkerFileWords(p, 4, 5);
}

void ScalePlot(Program& p) {
  p.output.PlotOptions.PlotScale = p.steps.Value[1];
  RunMarkerPlot(p);
}

void PlotMold(Program& p) {
  int16_t& noFrame = p.output.PlotOptions.PlotNoFrameFlag;
  const int16_t kept = noFrame;
  noFrame = 1;
  RunMarkerPlot(p);
  noFrame = kept;
}

void SetLineTypeLength(Program& p) { p.output.PlotOptions.MkLineTypeLength = p.steps.Value[1]; }

void SetCutLineType(Program& p) {
  p.output.PlotOptions.MkCutLineDash = p.steps.Value[1];
  p.output.PlotOptions.MkCutLineGap = p.steps.Value[2];
}

}  // namespace

void QueryPlotterPaper(Program& p) {
  const std::string& k = p.steps.MarkerCommandKeyword;
  if (k == "GetPaperLw") AskPlotter(p);
  if (k == "InputPaperLw") TypedPaper(p);
}

void DrawNumberedPlotPages(Program& p, int16_t) {
  const auto& s = p.shell.settings;
  const auto& f = p.fabric;
  if (s.PlotPaperLength == 0 || s.PlotPaperWidth == 0) return;
  SetPlotPaperExtent(p);
  auto c = p.output.PaperCorners;
  if (s.PlotPaperRotation != 0) std::swap(c[0], c[1]), std::swap(c[2], c[3]);
  const float w = c[2] - c[0], h = c[3] - c[1];
  if (!(w > 0) || !(h > 0)) return;
  const float margin = p.output.PlotOptions.PlotNoFrameFlag != 0 ? 0 : 16 / (s.MarkerUnitFactor != 0 ? s.MarkerUnitFactor : 1);
  const float x0 = -margin, x1 = f.UsedLength + margin, top = f.FabricWidth;
  const int32_t colour = view::MkPenColour(p, 6);
  int32_t page = 0;
  for (float y = 0; y < top; y += h)
    for (float x = x0; x < x1 && page < kMostShownPages; x += w) {
      ++page;
      view::MkDrawLine(p, x, y, x + w, y, colour);
      view::MkDrawLine(p, x + w, y, x + w, y + h, colour);
      view::MkDrawLine(p, x + w, y + h, x, y + h, colour);
      view::MkDrawLine(p, x, y + h, x, y, colour);
      // The page number in the middle of its page, a twentieth of it high.
      const std::string n = std::to_string(page);
      const float g = std::min(w, h) / 20;
      float at = x + w / 2 - g * 0.5f * static_cast<float>(n.size()) / 2;
      for (char ch : n) {
        view::MkDrawStrokeChar(p, ch, at, y + h / 2, 1, 0, g, g, colour);
        at += 0.5f * g;
      }
    }
}

void RegisterMarkerOutput(Program& p) {
  for (const char* k : {"PracPlot", "ContiPlot", "BedPlot", "MiniPlot", "MiniBedPlot", "SetPlotFrame", "PlotRolling",
                        "Drovix", "DrovixAll"})
    command::SetMarkerKeyword(p, k, RunMarkerPlot);
  command::SetMarkerKeyword(p, "ScalePlot", ScalePlot);
  command::SetMarkerKeyword(p, "PlotMold", PlotMold);
  command::SetMarkerKeyword(p, "GetPaperLw", QueryPlotterPaper);
  command::SetMarkerKeyword(p, "InputPaperLw", QueryPlotterPaper);
  command::SetMarkerKeyword(p, "SetLTLengChk", SetLineTypeLength);
  command::SetMarkerKeyword(p, "SetCutLT", SetCutLineType);
  command::SetMarkerStepCode(p, 20, DrawNumberedPlotPages);
  RegisterMarkerInfoText();
  RegisterNcCommands(p);
}

}  // namespace marker::output
