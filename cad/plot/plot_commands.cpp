// cad/plot: the "Plt" commands (plot_commands.h).
#include "cad/plot/plot_commands.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "cad/command/executors.h"
#include "cad/geomutil/text_util.h"
#include "cad/plot/dialects.h"
#include "cad/plot/mold_triples.h"
#include "cad/plot/paper.h"
#include "cad/plot/plot_form.h"
#include "cad/program.h"
#include "cad/store/draw_elements.h"
#include "cad/store/output_device.h"
#include "cad/store/piece_output.h"
#include "cad/store/redraw.h"
#include "platform/printer.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "common/vb_number.h"
#include "common/vb_value.h"
#include "platform/plot_paper.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::plot {

namespace {

constexpr int16_t kMsgPlotFailed = 25;
constexpr int16_t kMsgEmptyPracticePage = 377;  // a 1:1 page that holds nothing of the drawing

float Value(const Program& p, int k) { return p.command.input.StepValue[static_cast<size_t>(k)]; }

// Step 10 of the query: a draw size the paper covers is one page.
void AdaptDrawSize(Program& p) {
  auto& d = p.plot.PlotDrawingSize;
  if (std::fabs(p.settings.PaperLength) > d[0]) d[0] = 0;
  if (std::fabs(p.settings.PaperWidth) > d[1]) d[1] = 0;
}

void Events(Program& p) {
  if (p.os) platform::ui::DoEvents(p.os->windows);
}

void QueryPaperSize(Program& p) {
  const int16_t type = p.settings.CurrentPlotterType;
  if (type == 0 || type == 6 || type == 7) return;
  const auto& slot = p.settings.PlotterSetupTable[static_cast<size_t>(std::clamp<int16_t>(p.settings.CurrentPlotterSlot, 1, 3))];
  const float steps = p.settings.UnitFactor * static_cast<float>(slot.Resolution) / 25.4f;
  float v[4];
  std::string error;
  if (!platform::plot::QueryPaperCorners(slot.DeviceCode / 10, slot.CommSettings, type, [&p] { Events(p); }, v, &error)) {
    words::ShowMessage(p, kMsgPlotFailed, error);
    return;
  }
  if (steps == 0) {
    words::ShowMessage(p, kMsgPlotFailed, "the plotter gave no paper size");
    return;
  }
  auto& e = p.plot.PaperExtent;
  for (int k = 0; k < 4; ++k) e[static_cast<size_t>(k)] = v[k] / steps;
  p.settings.PaperLength = e[2] - e[0];
  p.settings.PaperWidth = e[3] - e[1];
  words::LoadFileFormWords(p, 6, 10);
  if (e[0] < 0) p.settings.PaperLength = -p.settings.PaperLength;
  if (e[1] < 0) p.settings.PaperWidth = -p.settings.PaperWidth;
  AdaptDrawSize(p);
}

// The frame and the region it covers in pages, in `colour`.
void DrawFrame(Program& p, int32_t colour) {
  const auto& r = p.plot.PlotFrameCorners;
  store::DrawLine(p, r[0], r[1], r[2], r[1], colour);
  store::DrawLine(p, r[2], r[1], r[2], r[3], colour);
  store::DrawLine(p, r[2], r[3], r[0], r[3], colour);
  store::DrawLine(p, r[0], r[3], r[0], r[1], colour);
  const auto& d = p.plot.PlotDrawingSize;
  if (d[0] > 0 || d[1] > 0) {
    const auto& f = p.plot.PlotDrawingSizeUnits;
    const float x1 = std::max(r[2], r[0] + f[0]), y1 = std::max(r[3], r[1] + f[1]);
    store::DrawLine(p, r[0], r[1], x1, r[1], colour);
    store::DrawLine(p, x1, r[1], x1, y1, colour);
    store::DrawLine(p, x1, y1, r[0], y1, colour);
    store::DrawLine(p, r[0], y1, r[0], r[1], colour);
  }
}

void SetFrame(Program& p, bool scaled) {
  const float f = scaled ? p.settings.DrawingScale : 1;
  if (!(f > 0)) return;
  const auto& d = p.plot.PlotDrawingSize;
  p.plot.PlotDrawingSizeUnits = {d[0] / f, d[1] / f};
  const int32_t back = p.shell.layout.BackgroundColour;
  DrawFrame(p, geomutil::PenColour(0, back));
  const float cx = p.command.input.StepX[0], cy = p.command.input.StepY[0];
  p.plot.ScaleFrameCentre = {cx, cy};
  SetPlotPaperExtent(p);
  auto e = p.plot.PaperExtent;
  if (p.plot.PaperRotation != 0) {
    std::swap(e[0], e[1]);
    std::swap(e[2], e[3]);
  }
  const float hw = (e[2] - e[0]) / 2 / f, hh = (e[3] - e[1]) / 2 / f;
  p.plot.PlotFrameCorners = {cx - hw, cy - hh, cx + hw, cy + hh};
  DrawFrame(p, geomutil::PenColour(6, back));
}

int16_t ObjectNumber(const Program& p, int16_t object) {
  return object != 0 ? p.store.ElemNumber[object] : int16_t{0};
}

void NestPiece(Program& p) {
  PlotNestList& n = p.plot.PlotNest;
  if (n.Count >= kPlotNestSize) return;
  const auto& in = p.command.input;
  const int16_t number = ObjectNumber(p, in.StepPickObject[0]);
  if (number == 0) return;
  PlotNestEntry& e = n.Entries[static_cast<size_t>(n.Count)];
  e.PatternNumber = number;
  e.Layer = in.StepPickLayer[0];
  e.Size = p.sizeTable.CurrentSize > 0 ? p.sizeTable.CurrentSize : p.sizeTable.BaseSize;
  e.OffsetX = in.StepX[1] - in.StepX[0];
  e.OffsetY = in.StepY[1] - in.StepY[0];
  // The angle chosen in the plot window; none chosen keeps the slot's.
  if (const int rot = NestRotationChosen(p); rot >= 0 && rot <= 3) e.NestRotation = static_cast<int16_t>(rot);
  ++n.Count;
  store::PlotObject(p, e.PatternNumber, 1, e.Layer, e.Size, e.OffsetX, e.OffsetY, e.NestRotation);
}

void MovePiece(Program& p) {
  PlotNestList& n = p.plot.PlotNest;
  const auto& in = p.command.input;
  // The nest pick leaves the entry's number (1-based) where an element pick
  // leaves its element.
  const int16_t k = in.StepPickElement[0];
  if (k < 1 || k > n.Count) return;
  PlotNestEntry& e = n.Entries[static_cast<size_t>(k - 1)];
  store::PlotObject(p, e.PatternNumber, 0, e.Layer, e.Size, e.OffsetX, e.OffsetY, e.NestRotation);
  e.OffsetX = in.StepX[1] - in.StepX[0];
  e.OffsetY = in.StepY[1] - in.StepY[0];
  store::PlotObject(p, e.PatternNumber, 1, e.Layer, e.Size, e.OffsetX, e.OffsetY, e.NestRotation);
}

// Whether the segment (x1, y1)-(x2, y2) passes through the box [0, w] x [0, h]
// (clipped against each side in turn).
bool SegmentMeetsBox(double x1, double y1, double x2, double y2, double w, double h) {
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double pq[4][2] = {{-dx, x1}, {dx, w - x1}, {-dy, y1}, {dy, h - y1}};
  for (const auto& [q, r] : pq) {
    if (q == 0) {
      if (r < 0) return false;
      continue;
    }
    const double t = r / q;
    if (q < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

// Whether any shape of the pages in progress reaches the printable area.
bool PagesHoldDrawing(const platform::Printer& pr) {
  const double w = pr.PrintableWidth(), h = pr.PrintableHeight();
  auto boxMeets = [w, h](double x0, double y0, double x1, double y1) {
    return x1 >= 0 && y1 >= 0 && x0 <= w && y0 <= h;
  };
  for (const platform::PrintedPage& page : pr.Pages())
    for (const platform::PrintedShape& shape : page.shapes) {
      bool meets = false;
      if (const auto* l = std::get_if<platform::PrintedLine>(&shape)) {
        meets = SegmentMeetsBox(l->x1, l->y1, l->x2, l->y2, w, h);
      } else if (const auto* a = std::get_if<platform::PrintedArc>(&shape)) {
        meets = boxMeets(a->x - a->r, a->y - a->r, a->x + a->r, a->y + a->r);
      } else if (const auto* d = std::get_if<platform::PrintedPoint>(&shape)) {
        meets = boxMeets(d->x - d->width, d->y - d->width, d->x + d->width, d->y + d->width);
      } else if (const auto* t = std::get_if<platform::PrintedText>(&shape)) {
        const double cell = t->fontSize * 20;  // points to twips
        meets = boxMeets(t->x, t->y, t->x + cell * static_cast<double>(t->text.size()), t->y + cell);
      }
      if (meets) return true;
    }
  return false;
}

// A practice print at 1:1: the page whose upper right corner was picked, on
// the printer in the drawing unit. A page that would hold nothing of the
// drawing is not sent; the user is told and may pick again.
void PracticePrint(Program& p) {
  if (!p.os) return;
  platform::Printer& pr = p.os->printer;
  pr.CodePage = p.os->windows.codePage;  // the drawing's texts are in the windows' code page
  const float uf = p.settings.UnitFactor;
  if (uf == 1) pr.SetScaleMode(platform::kScaleMillimetres);
  if (uf == 10) pr.SetScaleMode(platform::kScaleCentimetres);
  if (uf == 25.4f) pr.SetScaleMode(platform::kScaleInches);
  const store::ViewRect saved = p.drawing.ViewWindow;
  const float savedPick = p.drawing.PickSize, savedDot = p.geomutil.UnitsPerPixel;
  platform::Printer* savedPrinter = p.drawing.devices.printer;
  const float x = p.command.input.StepX[0], y = p.command.input.StepY[0];
  const float w = static_cast<float>(pr.ScaleWidth), h = static_cast<float>(std::fabs(pr.ScaleHeight));
  bool empty = false;
  try {
    p.drawing.ViewWindow = {x - w, x, y - h, y};
    if (p.viewScale.DrawingAreaPixelHeight > 0) {
      p.drawing.PickSize = h / p.viewScale.DrawingAreaPixelHeight;
      p.geomutil.UnitsPerPixel = p.drawing.PickSize;
    }
    pr.SetScaleMode(platform::kScaleUser);
    pr.Scale(x - w, y, x, y - h);
    p.drawing.devices.printer = &pr;
    p.drawing.output.PrintMode = p.plot.ColourPrintFlag != 0 ? store::kPrintColour : store::kPrintBlack;
    p.drawing.output.TrueSizeOutput = 1;
    store::RedrawAll(p);
    p.drawing.output.TrueSizeOutput = 0;
    p.drawing.output.PrintMode = 0;
    if (PagesHoldDrawing(pr)) {
      pr.EndDoc();
    } else {
      pr.KillDoc();
      empty = true;
    }
  } catch (const std::exception& f) {
    pr.KillDoc();
    words::ShowMessage(p, kMsgPlotFailed, f.what());
  }
  p.drawing.output.TrueSizeOutput = 0;
  p.drawing.output.PrintMode = 0;
  pr.SetScaleMode(platform::kScaleTwips);
  p.drawing.devices.printer = savedPrinter;
  p.drawing.ViewWindow = saved;
  p.drawing.PickSize = savedPick;
  p.geomutil.UnitsPerPixel = savedDot;
  if (empty) words::ShowMessage(p, kMsgEmptyPracticePage);
}

}  // namespace

void RunPlotWorkspaceCommand(Program& p) {
  p.command.MacroLayer = 0;  // the plot commands are never journaled
  const std::string& verb = p.command.record.CommandVerb;
  PlotState& s = p.plot;
  if (verb == "PaperRotateChk") {
    const float v = Value(p, 0);
    if (v == 0) s.PaperRotation = 0;
    if (v == 1) s.PaperRotation = 90;
    if (v == 2) s.PaperRotation = 270;
  } else if (verb == "GetPaperLw") {
    QueryPaperSize(p);
  } else if (verb == "InputPaperLw") {
    if (Value(p, 0) != 0 && Value(p, 1) != 0) {
      p.settings.PaperLength = Value(p, 0);
      p.settings.PaperWidth = Value(p, 1);
      SetPlotPaperExtent(p);
      words::LoadFileFormWords(p, 6, 10);
    }
    AdaptDrawSize(p);
  } else if (verb == "InputDrawLw") {
    s.PlotDrawingSize = {0, 0};
    const float l = Value(p, 0), w = Value(p, 1);
    if (l <= 0 && w <= 0) return;
    if (std::fabs(p.settings.PaperLength) > l && std::fabs(p.settings.PaperWidth) > w) return;
    s.PlotDrawingSize = {l, w};
  } else if (verb == "SetScaleFrame" || verb == "SetPlotFrame") {
    SetFrame(p, verb == "SetScaleFrame");
  } else if (verb == "SetCutLT") {
    s.CutLineDash = Value(p, 0);
    s.CutLineGap = Value(p, 1);
  } else if (verb == "NestPcs") {
    NestPiece(p);
  } else if (verb == "MovePcs") {
    MovePiece(p);
  } else if (verb == "ClearNest") {
    for (PlotNestEntry& e : s.PlotNest.Entries) e = PlotNestEntry{};
    s.PlotNest.Count = 1;  // ClearPlotNest clears and redraws only a nest that held entries
    store::ClearPlotNest(p);
    s.PlotNest.Count = 0;
  } else if (verb == "PracPrint") {
    PracticePrint(p);
  }
}

void RegisterPlotCommands(Program& p) {
  command::RegisterExecutor(p, command::ExecutorId::RunPlotWorkspaceCommand, RunPlotWorkspaceCommand);
  p.redraw.objects.WriteMoldLayer = WritePatternPointTriples;
}

}  // namespace tamsu::plot
