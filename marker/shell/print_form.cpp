// marker/shell: the print window PrintFrm and its print commands
// (output_windows.h):
//
//   PrintAct     the mini marker: the whole marker on one page with rulers
//                and the label rows ("Full Paper(H)": the width fills the
//                page height and the length goes on over more pages)
//   PaperFrame   "PracPaperPrint": one full-scale page centred on a pick
//                (step code 76 shows the page at the cursor)
//   PracPrint    "PracPrint": the whole marker at full scale, page by page
//   InputPictLw  "InputPictLw": the picture's width and length
//   SavePict     the marker drawn at the picture's size, saved as a bitmap
//
// The page of the full-scale prints is measured in marker units: the unit's
// own page scale for millimetres, centimetres and inches, and a user scale
// of the page's millimetres / MarkerUnitFactor for the other units.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "common/vb_number.h"
#include "marker/command/engine.h"
#include "marker/files/marker_file.h"
#include "marker/output/info_text.h"
#include "marker/output/plot_piece.h"
#include "marker/program.h"
#include "marker/shell/main_window.h"
#include "marker/shell/output_windows.h"
#include "marker/shell/panels.h"
#include "marker/view/marker_report.h"
#include "marker/view/numeric.h"
#include "marker/view/views.h"
#include "marker/words/forms.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/canvas.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/services.h"

namespace marker::shell {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kWindow = "PrintFrm";
constexpr int16_t kFormNumber = 33;
constexpr float kTw = ui::kTwipsPerPixel;
constexpr float kWidth = 7800, kHeight = 1800;  // twips, without the caption
constexpr int16_t kPrintWords = 5;
constexpr int16_t kPageFrameCode = 76;
constexpr int32_t kFrameColour = 0xFF40FF;  // RGB(255, 64, 255)
constexpr int32_t kWindowColour = 0x808000;
constexpr int16_t kMsgSavePicture = 70;
constexpr std::string_view kPictureFilter = "Print File|*.bmp|All File|*.*|";
constexpr double kFullScaleMarginMm = 12;
constexpr int16_t kOnlyPdfPrinterRecord = 153;  // of MakMess: message 145

ui::Form* Window(Program& p) { return p.os ? ui::FindForm(p.os->windows, kWindow) : nullptr; }

OutputWindowState& State(Program& p) { return p.shell.outputWindows; }

void ShowStatus(Program& p, const std::string& text) {
  ui::Form* main = p.os ? ui::FindForm(p.os->windows, kMarkerWindow) : nullptr;
  ui::Control* op = main ? main->Find("OpMess") : nullptr;
  if (op && !op->panels.empty()) op->Panel(1).text = text;
}

// The page scale in marker units (see above).
void PageInMarkerUnits(Program& p) {
  platform::Printer& pr = p.os->printer;
  const float unit = p.shell.settings.MarkerUnitFactor;
  if (unit == 1) {
    pr.SetScaleMode(platform::kScaleMillimetres);
  } else if (unit == 10) {
    pr.SetScaleMode(platform::kScaleCentimetres);
  } else if (unit == 25.4f) {
    pr.SetScaleMode(platform::kScaleInches);
  } else if (unit > 0 && std::isfinite(unit)) {
    pr.SetScaleMode(platform::kScaleMillimetres);
    pr.Scale(0, 0, pr.ScaleWidth / unit, pr.ScaleHeight / unit);
  }
}

std::string Shortest(Program& p, double v) { return vb::CStr(view::MkRoundHundredths(p, static_cast<float>(v))); }

void ShowPageSize(Program& p) {
  ui::Form* f = Window(p);
  if (!f) return;
  const platform::Printer& pr = p.os->printer;
  f->Get("PrintLWLab").caption =
      "L" + Shortest(p, std::fabs(pr.ScaleWidth)) + ",W" + Shortest(p, std::fabs(pr.ScaleHeight));
}

// The device of entry i of the printer list: the list holds the printers
// in their order, the one that writes a PDF file by its name in the user's
// language.
std::string DeviceOfEntry(Program& p, const ui::Control& list, size_t i) {
  const std::vector<platform::PrinterInfo> printers = p.os->printer.Printers();
  if (list.items.size() == printers.size() && i < printers.size()) return printers[i].DeviceName;
  return i < list.items.size() ? list.items[i] : std::string();
}

void ChoosePrinter(Program& p, ui::Form& f, ui::Control& list) {
  if (list.listIndex < 0 || list.listIndex >= static_cast<int32_t>(list.items.size())) return;
  platform::Printer& pr = p.os->printer;
  if (!pr.ChoosePrinter(DeviceOfEntry(p, list, static_cast<size_t>(list.listIndex)))) return;
  ShowStatus(p, list.items[static_cast<size_t>(list.listIndex)]);
  PageInMarkerUnits(p);
  ShowPageSize(p);
  const ui::Control& widths = f.Get("DrawWidthCmb");
  if (widths.listIndex >= 0) pr.DrawWidth = static_cast<int16_t>(widths.listIndex + 1);
}

void LoadPrinters(Program& p, ui::Form& f) {
  command::CancelMarkerCommand(p);
  platform::Printer& pr = p.os->printer;
  ui::Control& list = f.Get("PrintCmb");
  ui::ClearList(list);
  const std::string current = pr.Device().DeviceName;
  int32_t found = -1;
  for (const platform::PrinterInfo& i : pr.Printers()) {
    if (i.DeviceName == current) found = static_cast<int32_t>(list.items.size());
    ui::AddItem(list, i.DeviceName);
  }
  words::LoadMarkerFileWords(p, 5, 11);
  if (found < 0) return;
  ui::SetListIndex(p.os->windows, list, found);
  State(p).PrinterFound = 1;
  ui::Control& widths = f.Get("DrawWidthCmb");
  for (int k = 1; k <= 9; ++k) ui::AddItem(widths, std::to_string(k));
  if (pr.DrawWidth >= 1 && pr.DrawWidth <= 9) ui::SetListIndex(p.os->windows, widths, pr.DrawWidth - 1);
}

// With only the PDF file printer on the list the computer has no printer
// of its own: the message field says so, and that prints go to a file.
void TellWhenOnlyPdf(Program& p, ui::Form& f) {
  const ui::Control& list = f.Get("PrintCmb");
  if (list.items.size() != 1 || DeviceOfEntry(p, list, 0) != platform::kPdfFilePrinter) return;
  std::string text;
  words::RunMarkerWordLoader(p, words::kDomainMakMess, [&] { text = words::ReadMarkerWord(p, kOnlyPdfPrinterRecord); });
  if (!text.empty()) ShowStatus(p, text);
}

void ShowSettings(Program& p, ui::Form& f) {
  ui::Ui& u = p.os->windows;
  const auto& s = p.shell.settings;
  const char* option = s.MkPrintMode == 0 ? "FormSizOpt" : s.MkPrintMode == 1 ? "PaperSizOpt"
                       : s.MkPrintMode == 3                        ? "FullPaperHOpt"
                                                                   : nullptr;
  if (option) {
    ui::SetValue(u, f.Get(option), 1);
  } else {
    for (const char* o : {"FormSizOpt", "PaperSizOpt", "FullPaperHOpt"}) ui::SetValue(u, f.Get(o), 0);
  }
  ui::SetValue(u, f.Get("ColorPrintChk"), s.MkColorPrintFlag != 0 ? 1 : 0);
  ui::SetValue(u, f.Get("InclInfoChk"), State(p).IncludeInfoFlag != 0 ? 1 : 0);
  ui::SetValue(u, f.Get("PathPrintChk"), p.output.PrintPathOption != 0 ? 1 : 0);
  ui::SetValue(u, f.Get("NetWidPrintChk"), p.output.NetWidthOption != 0 ? 1 : 0);
  f.Get("PictFileLab").caption = view::FileNameOfPath(s.MkPrintPictureFile);
}

// The printed view goes back to the screen, the page scale to twips.
void RestoreScreen(Program& p) {
  view::MarkerView& v = p.view;
  p.os->printer.SetScaleMode(platform::kScaleTwips);
  p.output.PrintCharsPerLine = 0;
  view::SetupMarkerViews(p);
  v.MarkerUnitsPerPixel = v.FabricUnitsPerPixel;
}

// A print needs a printer; with none set up on the computer it says so
// instead of doing nothing.
bool PrinterReady(Program& p) {
  if (!p.os) return false;
  if (State(p).PrinterFound != 0) return true;
  words::MarkerMessage(p, words::kMkMsgNoPrinter);
  return false;
}

void TellPrintFailed(Program& p, const std::string& why) {
  p.os->printer.KillDoc();
  RestoreScreen(p);
  words::MarkerMessage(p, words::kMkMsgPrintFailed, why);
}

// The page drawn by the marker's own drawing routines in `mode`, with the
// view window and the units of a printer pixel as given; the last page of
// a print sends the document. A print of many pages is one document, so
// that printing into a PDF file asks for one file, not one a page.
void DrawPage(Program& p, int16_t mode, const view::MarkerWindow& window, float unitsPerPixel, bool last = true) {
  view::MarkerView& v = p.view;
  v.MarkerOutputMode = mode;
  v.MarkerViewWindow = window;
  v.MarkerUnitsPerPixel = unitsPerPixel;
  v.FabricUnitsPerPixel = unitsPerPixel;
  view::FitMarkerView(p);
  if (last) p.os->printer.EndDoc();
  else p.os->printer.NewPage();
}

// A number as the rulers print it.
std::string RulerText(double v) { return vb::CStr(v); }

// A print or picture of a marker with nothing laid is refused with its
// message before any printer, dialog or file.
bool AnythingLaid(Program& p, std::string_view file = {}) {
  files::MarkerPieceSet& m = p.pieces;
  for (int16_t k = 1; k <= m.MarkerPieceCount; ++k)
    if (m.Piece(k).LaidFlag != 0) return true;
  words::MarkerMessage(p, words::kMkMsgNothingLaid, file);
  return false;
}

void MiniMarker(Program& p) {
  command::CancelMarkerCommand(p);
  if (!AnythingLaid(p)) return;
  p.steps.PanelActionFlag = 1;
  command::RefreshMarkerPrompt(p);
  if (!PrinterReady(p)) return;
  platform::Printer& pr = p.os->printer;
  view::MarkerView& v = p.view;
  const auto& s = p.shell.settings;
  const int16_t mode = s.MkPrintMode;
  const bool info = State(p).IncludeInfoFlag != 0;
  const float W = v.FrameBase.YMax;
  const float F = v.MarkerFrameRect.XMax, start = v.MarkerFrameRect.XMin;
  const float Pw = v.FabricPictWidthPx, Ph = v.FabricPictHeightPx;
  if (!(Ph > 0) || !(Pw > 0) || !(W > 0)) return;
  const double r = Pw / Ph / 5;
  try {
    pr.SetOrientation(mode != 0 || info ? platform::kLandscape : platform::kPortrait);
    pr.SetScaleMode(platform::kScaleTwips);
    pr.ForeColor = 0;
    if (info && mode != 3 && !view::PrintMarkerReport(p)) {
      RestoreScreen(p);
      return;
    }
    if (p.output.ModifyLabelOption == 0) output::BuildMarkerInfoText(p, 0);
    const double pw = pr.PrintableWidth(), ph = pr.PrintableHeight();
    const int32_t n = std::max<int32_t>(1, static_cast<int32_t>(std::nearbyint(pw)) / 144);
    const int32_t rows = static_cast<int32_t>(p.output.MarkerInfoFiguresText.size()) / n + 1 +
                         static_cast<int32_t>(p.output.MarkerInfoNamesText.size()) / n + 1;
    State(p).PrintLabelLayout = {static_cast<int16_t>(std::min(n, 32767)), static_cast<int16_t>(std::min(rows, 32767))};
    p.output.PrintCharsPerLine = static_cast<int16_t>(std::min(n, 32767));
    const double R = std::max(rows, 3);
    const double A = pw / ph;
    const double m0 = 18.0 * W / Ph;
    double x0 = start, y0 = 0, x1 = 0, y1 = 0;
    if (mode == 3) {
      y1 = R * m0 + W;
      x1 = y1 * r;
    } else {
      double used = p.fabric.UsedLength;
      if (p.fabric.SlantValue != 0 && v.ViewSlantOption != 0) used += std::fabs(p.fabric.SlantOffset);
      x1 = F / 5 >= used ? F / 5 : used;
      y1 = x1 / r;
    }
    for (int16_t k = 1; k <= p.pieces.MarkerPieceCount; ++k) {
      const files::MarkerPiece& piece = p.pieces.MarkerPieceTable[static_cast<size_t>(k)];
      if (piece.LaidFlag <= 0) continue;
      if (piece.PlacedYMax > y1) y1 = piece.PlacedYMax, x1 = (y1 - y0) * r;
      if (piece.PlacedYMin < y0) y0 = piece.PlacedYMin, x1 = (y1 - y0) * r;
    }
    if (R * m0 > y1 - W) {
      const double d = R * m0 - (y1 - W);
      y1 += d;
      x1 += d * r;
    }
    const double p0 = (y1 - y0) / Ph;
    double m = 18 * p0;
    double left = x0, width = 0, height = 0;
    if (mode == 3) {
      x1 = (y1 - y0) * A;
      width = x1 - x0 + p0;
      height = y0 - y1 - p0;
    } else if (A > r) {
      left = x0 - A * m;
      width = (x1 - x0 + p0) * A / r + A * m;
      height = y0 - y1 - p0 - m;
    } else {
      left = x0 - r * m;
      width = x1 - x0 + p0 + r * m;
      height = (y0 - y1 - p0) * r / A - m;
    }
    const double pixel = -height / ph * 15;
    m = 18 * pixel;
    const double t = 3 * pixel;
    const double T = W + R * m;
    double top = T;
    if (info && mode != 3) {
      const double spare = std::fabs(height) - T - m;
      if (spare > 0) top = T + spare;
    }
    pr.Scale(left, top, left + width, top + height);
    const double c = W > 8000 ? 1000 : W > 800 ? 100 : 10;
    for (int32_t i = 0;; ++i) {
      const double x = i * c;
      if (x > x1) break;
      const int64_t k = std::llround(x);
      if (k % std::llround(5 * c) != 0) {
        pr.Line(x, y0 - t, x, y0 - m, 0);
      } else {
        pr.Line(x, y0 - t, x, y0 - 2 * t, 0);
        const std::string text = RulerText(x / c * 10);
        pr.CurrentX = x - t * static_cast<double>(text.size() - 1);
        pr.CurrentY = y0 - 2 * t;
        pr.Print(text);
      }
    }
    for (int32_t i = 0;; ++i) {
      const double y = i * c;
      if (y > W) break;
      const int64_t k = std::llround(y);
      if (k % std::llround(5 * c) != 0) {
        pr.Line(x0 - m, y, x0 - t, y, 0);
      } else {
        if (y < 10 * c) pr.Line(x0 - 2 * t, y, x0 - t, y, 0);
        pr.CurrentX = x0 - m;
        pr.CurrentY = y + 2 * t;
        pr.Print(RulerText(y / c * 10));
      }
    }
    const double L = x1 - x0;
    bool more = mode == 3 && L > 0 && x1 < p.fabric.UsedLength;
    DrawPage(p, 4, {static_cast<float>(x0), static_cast<float>(x1), static_cast<float>(y0), static_cast<float>(y1)},
             static_cast<float>(pixel), !more);
    while (more) {
      x0 = x1;
      x1 += L;
      more = x1 < p.fabric.UsedLength;
      pr.SetOrientation(platform::kLandscape);
      pr.Scale(x0, T, x0 + width, T + height);
      DrawPage(p, 4, {static_cast<float>(x0), static_cast<float>(x1), static_cast<float>(y0), static_cast<float>(y1)},
               static_cast<float>(pixel), !more);
    }
  } catch (const std::exception& e) {
    TellPrintFailed(p, e.what());
    return;
  }
  RestoreScreen(p);
}

// The printer set up for a full-scale print: black, its orientation, the
// line width chosen and the page in marker units. False with message 12
// when the page has no size.
bool FullScalePage(Program& p, int16_t orientation) {
  platform::Printer& pr = p.os->printer;
  pr.ForeColor = 0;
  pr.SetOrientation(orientation);
  if (ui::Form* f = Window(p)) {
    const ui::Control& widths = f->Get("DrawWidthCmb");
    if (widths.listIndex >= 0) pr.DrawWidth = static_cast<int16_t>(widths.listIndex + 1);
  }
  PageInMarkerUnits(p);
  if (pr.ScaleWidth == 0 || pr.ScaleHeight == 0) {
    output::ShowNoPaperSizeMessage(p);
    return false;
  }
  return true;
}

// One full-scale page whose marker window is (x, y) to (x + w, y + h), drawn
// turned by 180 degrees: its largest x at the page's left edge, y growing
// downwards.
void FullScalePrintPage(Program& p, double x, double y, double w, double h, bool last = true) {
  platform::Printer& pr = p.os->printer;
  pr.Scale(x + w, y, x, y + h);
  const double pixels = pr.PrintableHeight() / 15;
  DrawPage(p, 5, {static_cast<float>(x), static_cast<float>(x + w), static_cast<float>(y), static_cast<float>(y + h)},
           static_cast<float>(pixels > 0 ? h / pixels : 0), last);
}

void PaperFrameButton(Program& p) {
  command::CancelMarkerCommand(p);
  if (!PrinterReady(p)) return;
  command::MarkerStepTable& s = p.steps;
  if (s.StepFeedbackShown != 0) command::DrawMarkerStepFeedback(p, s.FeedbackX, s.FeedbackY);
  if (!FullScalePage(p, p.shell.settings.MkPrintMode != 0 ? platform::kLandscape : platform::kPortrait)) return;
  s.MarkerCommandKeyword = "PracPaperPrint";
  s.StepCount = 1;
  s.Kind[1] = command::kStepPoint;
  s.Code[1] = kPageFrameCode;
  s.RepeatStep = 0;
  s.FeedbackColour = kFrameColour;
  words::LoadMarkerFileWords(p, kPrintWords, 4);
  s.PanelActionFlag = 1;
  command::StartMarkerStep(p);
}

void PracticePrintButton(Program& p) {
  command::CancelMarkerCommand(p);
  if (!AnythingLaid(p)) return;
  if (!PrinterReady(p)) return;
  if (!FullScalePage(p, platform::kLandscape)) return;
  command::MarkerStepTable& s = p.steps;
  s.MarkerCommandKeyword = "PracPrint";
  s.StepCount = 0;
  s.PanelActionFlag = 1;
  command::RefreshMarkerPrompt(p);
  s.MarkerCommandKeyword = "PracPrint";
  command::ExecuteMarkerCommand(p);
  s.MarkerCommandKeyword.clear();
}

// "PracPaperPrint": the page centred on the pick, kept on the fabric.
void PracPaperPrint(Program& p) {
  if (!p.os) return;
  const platform::Printer& pr = p.os->printer;
  const double w = std::fabs(pr.ScaleWidth), h = std::fabs(pr.ScaleHeight);
  if (w == 0 || h == 0) return;
  const double W = p.view.FrameBase.YMax;
  double x = p.steps.PickX[1] - w / 2, y = p.steps.PickY[1] - h / 2;
  if (x < 0) x = 0;
  if (y + h > W) y = W - h;
  if (y < 0) y = 0;
  try {
    FullScalePrintPage(p, x, y, w, h);
  } catch (const std::exception& e) {
    TellPrintFailed(p, e.what());
    return;
  }
  RestoreScreen(p);
}

// "PracPrint": the marker from 12 mm before its start to 12 mm after its
// used length, row after row from the lower edge, one page each, sent as
// one document.
void PracPrint(Program& p) {
  if (!p.os) return;
  const platform::Printer& pr = p.os->printer;
  const double w = std::fabs(pr.ScaleWidth), h = std::fabs(pr.ScaleHeight);
  const float unit = p.shell.settings.MarkerUnitFactor;
  if (!(w > 0) || !(h > 0) || !(unit > 0)) return;
  const double d = kFullScaleMarginMm / unit;
  const double start = p.view.FrameBase.XMin - d, end = p.fabric.UsedLength + d, W = p.view.FrameBase.YMax;
  try {
    int32_t rows = 0, cols = 0;
    while (rows * h < W) ++rows;
    while (start + cols * w < end) ++cols;
    for (int32_t row = 0; row < rows; ++row)
      for (int32_t col = 0; col < cols; ++col)
        FullScalePrintPage(p, start + col * w, row * h, w, h, row == rows - 1 && col == cols - 1);
  } catch (const std::exception& e) {
    TellPrintFailed(p, e.what());
    return;
  }
  RestoreScreen(p);
}

// "InputPictLw": the picture's width and length, and its pixels at the
// scale of the screen view.
void InputPictureSize(Program& p) {
  OutputWindowState& o = State(p);
  const float width = p.steps.Value[1], length = p.steps.Value[2];
  if (!(width > 0) || !(length > 0)) return;
  o.PictureWidth = width;
  o.PictureLength = length;
  const float upp = p.view.MarkerUnitsPerPixel > 0 ? p.view.MarkerUnitsPerPixel : p.view.FabricUnitsPerPixel;
  if (!(upp > 0)) return;
  const double hpx = width / upp + 2, wpx = length / upp + 3;
  o.PicturePixelHeight = static_cast<int32_t>(std::min<double>(hpx, 16384));
  o.PicturePixelWidth = static_cast<int32_t>(std::min<double>(wpx, 16384));
}

void ChoosePictureFile(Program& p) {
  command::CancelMarkerCommand(p);
  std::string& name = p.shell.settings.MkPrintPictureFile;
  words::ShowMarkerForm(p, words::kHideAllForms);
  ui::FileDialogRequest request;
  request.save = true;
  request.filter = std::string(kPictureFilter);
  request.fileName = view::FileNameOfPath(name);
  request.initDir = name.empty() ? p.shell.settings.PictureFolder : view::FolderOfPath(name);
  const ui::FileDialogResult chosen = p.os ? p.os->dialogs.FileDialog(request) : ui::FileDialogResult{};
  // A cancelled dialog, or a No to replacing an existing picture, keeps the
  // file chosen before.
  if (chosen.ok && (chosen.fileName.empty() || files::MayWriteOver(p, chosen.fileName, ""))) {
    name = chosen.fileName;
    if (ui::Form* f = Window(p)) f->Get("PictFileLab").caption = view::FileNameOfPath(name);
  }
  words::ShowMarkerForm(p, words::kShowAllForms);
}

void SavePicture(Program& p) {
  command::CancelMarkerCommand(p);
  ui::Form* f = Window(p);
  if (!f || !p.os) return;
  if (f->Get("PictFileLab").caption.empty()) {
    p.words.messages.MarkerMessageText = "Please Input Picture File Name";
    words::MarkerMessage(p, words::kMkMsgPreparedError);
    return;
  }
  if (!AnythingLaid(p, p.shell.settings.MkPrintPictureFile)) return;
  platform::Canvas* canvas = p.canvases.FabricPict;
  view::MarkerView& v = p.view;
  const float Pw = v.FabricPictWidthPx, Ph = v.FabricPictHeightPx;
  if (!canvas || !(Pw > 0) || !(Ph > 0)) return;
  OutputWindowState& o = State(p);
  const float F = v.MarkerFrameRect.XMax;
  float x1 = F / 5 >= p.fabric.UsedLength ? F / 5 : p.fabric.UsedLength;
  if (o.PictureLength > 0) x1 = x1 * F / o.PictureLength;
  const float y1 = x1 / (Pw / Ph);
  v.MarkerViewWindow = {v.MarkerFrameRect.XMin, x1, 0, y1};
  v.MarkerUnitsPerPixel = y1 / Ph;
  const int32_t keptBack = canvas->BackColor;
  canvas->BackColor = 0xFFFFFF;
  canvas->Cls();
  v.MarkerOutputMode = 2;
  view::FitMarkerView(p);
  ui::DoEvents(p.os->windows);
  const int32_t w = std::min(o.PicturePixelWidth > 0 ? o.PicturePixelWidth : static_cast<int32_t>(Pw / 5), canvas->Width());
  const int32_t h = std::min(o.PicturePixelHeight > 0 ? o.PicturePixelHeight : static_cast<int32_t>(Ph), canvas->Height());
  platform::RasterImage image;
  image.width = std::max(w, 0);
  image.height = std::max(h, 0);
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  const int32_t top = canvas->Height() - image.height;
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x)
      image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)] =
          canvas->Pixels()[static_cast<size_t>(top + y) * static_cast<size_t>(canvas->Stride()) + static_cast<size_t>(x)];
  words::MarkerMessage(p, kMsgSavePicture);
  if (p.words.messages.MarkerMessageAnswer == ui::kAnswerYes) {
    const std::string& name = p.shell.settings.MkPrintPictureFile;
    std::string error;
    if (!platform::SaveBmp(image, platform::HostPath(name), &error)) {
      p.words.messages.MarkerMessageText = name + p.words.messages.LineBreak + error;
      words::MarkerMessage(p, words::kMkMsgPreparedError);
    }
  }
  canvas->BackColor = keptBack;
  view::SetupMarkerViews(p);
}

ui::Control& Add(ui::Form& f, ui::Kind kind, const char* name, const char* caption, float left, float top, float width,
                 float height, ui::Control* frame = nullptr) {
  ui::Control& c = f.Add(kind, name, frame);
  c.caption = caption;
  c.left = left, c.top = top, c.width = width, c.height = height;
  return c;
}

void Design(Program& p, ui::Form& f) {
  f.caption = "Printer";
  f.borderStyle = ui::BorderStyle::FixedToolWindow;
  ui::Control& printers = Add(f, ui::Kind::ComboBox, "PrintCmb", "", 90, 30, 1740, 345);
  printers.comboStyle = 2;
  printers.fontSize = 9.75f;
  printers.on.Click = [&p, &f](ui::Control& c) { ChoosePrinter(p, f, c); };
  ui::Control& size = Add(f, ui::Kind::Label, "PrintLWLab", "", 90, 405, 1740, 255);
  size.backColor = 0xFFFFFF;
  size.alignment = 2;
  Add(f, ui::Kind::CheckBox, "ColorPrintChk", "Color Print", 90, 960, 1725, 285).on.Click = [&p](ui::Control& c) {
    p.shell.settings.MkColorPrintFlag = static_cast<int16_t>(c.value != 0 ? 1 : 0);
  };
  Add(f, ui::Kind::Label, "DrawWidthLab", "DrawWidth", 60, 1380, 1100, 255);
  ui::Control& widths = Add(f, ui::Kind::ComboBox, "DrawWidthCmb", "", 1200, 1350, 645, 345);
  widths.comboStyle = 2;
  widths.fontSize = 9.75f;
  widths.on.Click = [&p](ui::Control& c) {
    if (c.listIndex >= 0 && p.os) p.os->printer.DrawWidth = static_cast<int16_t>(c.listIndex + 1);
  };
  ui::Control& mini = Add(f, ui::Kind::Frame, "Frame2", "Mini Marker", 1950, 30, 1860, 1740);
  ui::Control& practice = Add(f, ui::Kind::Frame, "Frame3", "Practic Marker", 3870, 30, 1860, 1035);
  ui::Control& picture = Add(f, ui::Kind::Frame, "Frame1", "Save Picture", 5790, 30, 1860, 1665);
  for (ui::Control* fr : {&mini, &practice, &picture}) fr->backColor = kWindowColour;
  ui::Control& info = Add(f, ui::Kind::CheckBox, "InclInfoChk", "Include Info.", 60, 270, 1700, 255, &mini);
  info.on.Click = [&p](ui::Control& c) { State(p).IncludeInfoFlag = static_cast<int16_t>(c.value != 0 ? 1 : 0); };
  const struct {
    const char* name;
    const char* caption;
    float top;
    int16_t mode;
  } kModes[] = {{"FormSizOpt", "Form Size", 540, 0}, {"PaperSizOpt", "Paper Size", 810, 1},
                {"FullPaperHOpt", "Full Paper(H)", 1090, 3}};
  for (const auto& m : kModes) {
    const int16_t mode = m.mode;
    Add(f, ui::Kind::OptionButton, m.name, m.caption, 60, m.top, 1700, 255, &mini).on.Click =
        [&p, mode](ui::Control& c) {
          if (c.value != 0) p.shell.settings.MkPrintMode = mode;
        };
  }
  Add(f, ui::Kind::CommandButton, "PrintAct", "Printer", 60, 1380, 1755, 315, &mini).on.Click =
      [&p](ui::Control&) { MiniMarker(p); };
  for (const char* name : {"InclInfoChk", "FormSizOpt", "PaperSizOpt", "FullPaperHOpt"})
    f.Get(name).backColor = kWindowColour;
  Add(f, ui::Kind::CommandButton, "PaperFrame", "Paper Frame", 60, 300, 1755, 315, &practice).on.Click =
      [&p](ui::Control&) { PaperFrameButton(p); };
  Add(f, ui::Kind::CommandButton, "PracPrint", "Print Practic", 60, 660, 1755, 315, &practice).on.Click =
      [&p](ui::Control&) { PracticePrintButton(p); };
  Add(f, ui::Kind::CheckBox, "PathPrintChk", "Print Path", 3900, 1200, 1860, 270).on.Click = [&p](ui::Control& c) {
    p.output.PrintPathOption = static_cast<int16_t>(c.value != 0 ? 1 : 0);
  };
  Add(f, ui::Kind::CheckBox, "NetWidPrintChk", "Net Width", 3900, 1470, 1860, 270).on.Click = [&p](ui::Control& c) {
    p.output.NetWidthOption = static_cast<int16_t>(c.value != 0 ? 1 : 0);
  };
  Add(f, ui::Kind::CommandButton, "InputPictLw", "Picture Size", 60, 300, 1755, 315, &picture).on.Click =
      [&p](ui::Control&) {
        command::CancelMarkerCommand(p);
        command::MarkerStepTable& s = p.steps;
        s.MarkerCommandKeyword = "InputPictLw";
        s.StepCount = 2;
        for (size_t k : {1u, 2u}) s.Kind[k] = command::kStepValue, s.Check[k] = "> 0";
        s.RepeatStep = 0;
        words::LoadMarkerFileWords(p, kPrintWords, 3);
        command::StartMarkerStep(p);
      };
  Add(f, ui::Kind::CommandButton, "PictFiNa", "Picture File", 60, 660, 1755, 315, &picture).on.Click =
      [&p](ui::Control&) { ChoosePictureFile(p); };
  ui::Control& file = Add(f, ui::Kind::Label, "PictFileLab", "", 120, 990, 1620, 255, &picture);
  file.backColor = 0xFFFFFF;
  file.alignment = 2;
  Add(f, ui::Kind::CommandButton, "SavePict", "Save Picture", 60, 1290, 1755, 315, &picture).on.Click =
      [&p](ui::Control&) { SavePicture(p); };
  for (auto& c : f.controls)
    if (c->kind != ui::Kind::ComboBox) c->fontName = "Times New Roman", c->fontSize = 12;
  // A frame's title stands in the margin above its first control (18
  // pixels): in 12 points it ran over the frame's edge and its controls.
  for (ui::Control* fr : {&mini, &practice, &picture}) fr->fontSize = 9;

  f.width = kWidth;
  f.height = kHeight + p.shell.WindowFrameHeight * kTw;
  f.on.Load = [&p](ui::Form& w) { LoadPrinters(p, w); };
  f.on.Activate = [&p](ui::Form& w) {
    ShowSettings(p, w);
    TellWhenOnlyPdf(p, w);
  };
  f.on.Resize = [&p](ui::Form& w) {
    const float h = kHeight + p.shell.WindowFrameHeight * kTw;
    if (w.width != kWidth || w.height != h) ui::Move(p.os->windows, w, w.left, w.top, kWidth, h);
  };
  f.on.Unload = [&p](ui::Form&, int16_t&) {
    ReleasePanelToolbarButton(p);
    words::ShowMarkerForm(p, -kFormNumber);
  };
}

}  // namespace

void RegisterPrintWindow(Program& p) {
  command::SetMarkerKeyword(p, "PracPaperPrint", PracPaperPrint);
  command::SetMarkerKeyword(p, "PracPrint", PracPrint);
  command::SetMarkerKeyword(p, "InputPictLw", InputPictureSize);
  // The page that follows the cursor is all step code 76 shows.
  command::SetMarkerStepCode(p, kPageFrameCode, [](Program&, int16_t) {});
  if (!p.os) return;
  ui::Register(p.os->windows, std::string(kWindow), [&p](ui::Form& f) { Design(p, f); });
}

}  // namespace marker::shell
