// cad/plot: the print window PrintFrm (print_form.h).
#include "cad/plot/print_form.h"

#include <array>
#include <cmath>
#include <exception>
#include <string>

#include "cad/command/command.h"
#include "cad/command/executors.h"
#include "cad/command/help.h"
#include "cad/command/router.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/command/view.h"
#include "cad/geomutil/text_util.h"
#include "cad/geomutil/view_scale.h"
#include "cad/plot/dialects.h"
#include "cad/plot/plot_job.h"
#include "cad/plot/window_column.h"
#include "cad/program.h"
#include "cad/store/draw_elements.h"
#include "cad/store/redraw.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/popups.h"
#include "cad/words/words.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "common/vb_value.h"
#include "platform/canvas.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::plot {

namespace {

// The text of message 123, "No printer was found", in the user's language.
constexpr int16_t kNoPrinterRecord = 374;


namespace ui = platform::ui;

constexpr int16_t kMsgNoPrinter = 123, kMsgNoPictureFile = 102, kMsgPrintFailed = 176, kMsgSavePicture = 101;
constexpr int16_t kTitlePictureFile = 13;  // the title of the picture file dialog
constexpr std::string_view kPictureFolder = "C:\\ProTamsu\\DazEdev\\Example\\";
constexpr std::string_view kPictureFilter = "Print File|*.bmp|All File|*.*|";

ui::Form* Window(Program& p) { return p.os ? ui::FindForm(p.os->windows, kPrintWindow) : nullptr; }

bool ShowsHelp(Program& p, int16_t help) {
  if (help == 0 || !p.command.HelpWindowVisible) return false;
  command::ShowMenuCodeHelp(p, help);
  return true;
}

void ShowStatus(Program& p, const std::string& text) {
  if (ui::Control* op = geomutil::MainWindowControl(p, "OpMess")) op->Panel(1).text = text;
}

// The printer's unit follows the drawing's; metres and feet keep its own.
void FollowDrawingUnit(Program& p) {
  platform::Printer& pr = p.os->printer;
  const float uf = p.settings.UnitFactor;
  if (uf == 1) pr.SetScaleMode(platform::kScaleMillimetres);
  if (uf == 10) pr.SetScaleMode(platform::kScaleCentimetres);
  if (uf == 25.4f) pr.SetScaleMode(platform::kScaleInches);
}

double TwoDecimals(double v) { return std::floor(v * 100 + 0.5) / 100; }

void ChoosePrinter(Program& p, ui::Control& list) {
  if (list.listIndex < 0 || list.listIndex >= static_cast<int32_t>(list.items.size())) return;
  platform::Printer& pr = p.os->printer;
  const std::string& name = list.items[static_cast<size_t>(list.listIndex)];
  if (!pr.ChoosePrinter(name)) return;
  ShowStatus(p, pr.Device().DeviceName);
  FollowDrawingUnit(p);
  if (ui::Form* f = Window(p))
    f->Get("PrintLWLab").caption = "L" + vb::CStr(TwoDecimals(pr.ScaleWidth)) + ",W" +
                                   vb::CStr(TwoDecimals(std::fabs(pr.ScaleHeight)));
}

// A one- or two-step command of the window, after the command in progress.
struct Steps {
  std::string_view command;
  int16_t steps, kind, op;
  std::string_view check;
  int16_t promptItem;
};

void StartWindowCommand(Program& p, const Steps& s) {
  auto& r = p.command.record;
  r.CommandName = std::string(s.command);
  r.StepCount = s.steps;
  r.RepeatStep = 0;
  for (size_t k = 0; k < r.StepKinds.size(); ++k) {
    const bool used = k < static_cast<size_t>(s.steps);
    r.StepKinds[k] = used ? s.kind : int16_t{0};
    r.StepOps[k] = used ? s.op : int16_t{0};
    r.StepPickModes[k].clear();
    r.StepChecks[k] = used ? std::string(s.check) : std::string();
    r.StepPrompts[k].clear();
  }
  words::LoadFileFormWords(p, 7, s.promptItem);
  command::StartCommand(p);
}

constexpr Steps kPracticePrint = {"Plt_PracPrint", 1, command::kStepPoint, 194, "", 4};
constexpr Steps kSavePicture = {"Lpt_SavePict", 1, command::kStepPoint, 78, "", 2};

void PracticePrintButton(Program& p) {
  command::CancelCommand(p);
  // In help mode the command explains itself, whatever printer is chosen.
  if (p.command.HelpWindowVisible) {
    StartWindowCommand(p, kPracticePrint);
    return;
  }
  if (p.command.BusyMode != command::kBusyNone) return;
  if (p.plot.PrinterChosen == 0) {
    words::ShowMessage(p, kMsgNoPrinter);
    return;
  }
  platform::Printer& pr = p.os->printer;
  // The page is oriented first, so that its size in the drawing unit is the
  // size of the page the practice print goes on.
  pr.SetOrientation(static_cast<int16_t>(p.plot.PrintOrientation + 1));
  pr.ForeColor = 0;
  FollowDrawingUnit(p);
  if (pr.ScaleWidth == 0 || pr.ScaleHeight == 0) {
    ReportMissingPaperSize(p);
    return;
  }
  StartWindowCommand(p, kPracticePrint);
}

void ChoosePictureFile(Program& p) {
  command::CancelCommand(p);
  if (ShowsHelp(p, 1720)) return;
  std::string& name = p.plot.PictureFileName;
  try {
    platform::ui::FileDialogRequest r;
    r.save = true;
    r.title = words::FileDialogTitle(p, kTitlePictureFile);
    r.filter = std::string(kPictureFilter);
    const std::string folder = FolderPart(name);
    r.initDir = name.empty() ? std::string(kPictureFolder) : folder;
    r.fileName = name.substr(folder.size());
    words::ShowPopupWindow(p, words::kPopupHideAll);
    const platform::ui::FileDialogResult got = p.os->dialogs.FileDialog(r);
    words::ShowPopupWindow(p, words::kPopupShowAll);
    // The picture file written later replaces another file only after a Yes.
    if (got.ok && !got.fileName.empty() && words::MayReplaceFile(p, got.fileName, name)) {
      name = got.fileName;
      if (ui::Form* f = Window(p)) f->Get("PictFileLab").caption = geomutil::FileNameOfPath(name);
    }
  } catch (const std::exception&) {
    // The name stays; the pop-up windows come back below.
  }
  words::ShowPopupWindow(p, words::kPopupShowAll);
}

constexpr int32_t kWhite = 0xFFFFFF;

// The size of PrintPict in pixels, as "Picture Size" gave it; false when it
// has none a picture file can hold.
bool PrintPictureSize(const Program& p, int32_t& w, int32_t& h) {
  const float pw = p.command.PrintPictPixelWidth, ph = p.command.PrintPictPixelHeight;
  constexpr float kMax = static_cast<float>(platform::kMaxPictureSide);
  if (!(pw >= 0.5f && ph >= 0.5f && pw < kMax + 0.5f && ph < kMax + 0.5f)) return false;
  w = vb::CLng(pw);
  h = vb::CLng(ph);
  return w >= 1 && h >= 1;
}

void SavePictureButton(Program& p) {
  command::CancelCommand(p);
  if (p.command.HelpWindowVisible) {
    StartWindowCommand(p, kSavePicture);
    return;
  }
  ui::Form* f = Window(p);
  const ui::Control* label = f ? f->Find("PictFileLab") : nullptr;
  if (!label || label->caption.empty()) {
    words::ShowMessage(p, kMsgNoPictureFile);
    return;
  }
  // Without a size the rectangle to place would be a point, and nothing
  // could be cut out of the drawing.
  int32_t w = 0, h = 0;
  if (!PrintPictureSize(p, w, h)) {
    words::ShowMessage(p, words::kMsgNoPictureSize);
    return;
  }
  StartWindowCommand(p, kSavePicture);
}

// Writes the picture as a bitmap; a failure is told with the file's name and
// leaves any file of that name as it was.
void WritePictureFile(Program& p, const platform::Canvas& picture, const std::string& name) {
  platform::RasterImage image;
  image.width = picture.Width();
  image.height = picture.Height();
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x)
      image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)] =
          picture.Pixels()[static_cast<size_t>(y) * static_cast<size_t>(picture.Stride()) + static_cast<size_t>(x)];
  std::string error;
  bool saved = false;
  try {
    saved = !name.empty() && platform::SaveBmp(image, platform::HostPath(name), &error);
  } catch (const std::exception&) {
    saved = false;
  }
  if (!saved) words::ShowMessage(p, words::kMsgPictureNotSaved, name);
}

// Gives the drawing area the background colour `colour` and draws it again.
void RedrawOn(Program& p, ui::Control& cad, int32_t colour, int16_t printMode) {
  cad.backColor = colour;
  p.os->drawing.BackColor = colour;
  store::ClearDrawingArea(p);
  p.drawing.output.PrintMode = printMode;
  store::RedrawAll(p);
  p.drawing.output.PrintMode = 0;
}

// "Lpt_SavePict": the drawing around the picked point, the size of
// PrintPict, is shown in PrintPict in place of the drawing area (drawn on
// white) and, when the user says Yes, saved to the picture file.
void SavePrintPicture(Program& p) {
  if (!p.os) return;
  ui::Control* cad = geomutil::MainWindowControl(p, "CadPict");
  ui::Control* print = geomutil::MainWindowControl(p, "PrintPict");
  int32_t w = 0, h = 0;
  if (!cad || !print) return;
  if (!PrintPictureSize(p, w, h)) {
    words::ShowMessage(p, words::kMsgNoPictureSize);
    return;
  }
  ui::Ui& u = p.os->windows;
  const int32_t back = p.shell.layout.BackgroundColour;
  const bool onWhite = (back & kWhite) == kWhite;
  if (!onWhite) RedrawOn(p, *cad, kWhite, p.plot.ColourPrintFlag != 0 ? store::kPreviewColour : store::kPreviewBlack);

  std::unique_ptr<platform::Canvas>& picture = p.shell.PrintPicture;
  picture = std::make_unique<platform::Canvas>(w, h);
  picture->BackColor = kWhite;
  picture->Cls();
  command::PaintDrawingClip(p, *picture, p.command.input.StepX[0], p.command.input.StepY[0]);
  ui::Move(u, *print, cad->left, cad->top, static_cast<float>(w) * ui::kTwipsPerPixel,
           static_cast<float>(h) * ui::kTwipsPerPixel);
  print->raster = &picture->View();
  print->visible = print->enabled = true;
  cad->visible = cad->enabled = false;

  words::ShowMessage(p, kMsgSavePicture);
  if (p.messages.MessageAnswer == ui::kAnswerYes) WritePictureFile(p, *picture, p.plot.PictureFileName);

  print->raster = nullptr;
  print->visible = print->enabled = false;
  picture.reset();
  cad->visible = cad->enabled = true;
  if (!onWhite) {
    RedrawOn(p, *cad, back, 0);
    command::SetDrawingCursor(p);
  }
}

void ShowSettings(Program& p, ui::Form& f) {
  ui::Ui& u = p.os->windows;
  const PlotState& s = p.plot;
  ui::SetValue(u, f.Get(s.PrintOrientation == 0 ? "FormSizOpt" : "PaperSizOpt"), 1);
  ui::SetValue(u, f.Get("ColorPrintChk"), s.ColourPrintFlag != 0);
  f.Get("PictFileLab").caption = geomutil::FileNameOfPath(s.PictureFileName);
  ui::SetValue(u, f.Get("KeepClipChk"), s.KeepClipFlag != 0);
}

void DesignPrintWindow(Program& p, ui::Form& f) {
  f.caption = "Printer";
  f.borderStyle = ui::BorderStyle::None;
  float top = 60;
  auto add = [&f, &top](ui::Kind kind, std::string_view name, std::string_view caption,
                        ui::Control* frame = nullptr) -> ui::Control& {
    return AddColumnControl(f, top, kind, name, caption, frame);
  };
  ui::Control& list = add(ui::Kind::ComboBox, "PrintCmb", "");
  list.comboStyle = 2;
  list.on.Click = [&p](ui::Control& c) { ChoosePrinter(p, c); };
  add(ui::Kind::Label, "PrintLWLab", "");

  struct Option {
    std::string_view name, caption;
    int16_t orientation, help;
  };
  for (const Option o : {Option{"FormSizOpt", "Form Size", 0, 1701}, Option{"PaperSizOpt", "Paper Size", 1, 1702}})
    add(ui::Kind::OptionButton, o.name, o.caption).on.Click = [&p, o](ui::Control& c) {
      if (c.value != 1 || ShowsHelp(p, o.help)) return;
      p.plot.PrintOrientation = o.orientation;
    };
  add(ui::Kind::CheckBox, "ColorPrintChk", "Color Print").on.Click = [&p](ui::Control& c) {
    if (ShowsHelp(p, 1704)) return;
    p.plot.ColourPrintFlag = static_cast<int16_t>(c.value);
  };
  add(ui::Kind::CommandButton, "PrintAct", "Printer").on.Click = [&p](ui::Control&) {
    command::CancelCommand(p);
    if (ShowsHelp(p, 1710)) return;
    PrintVisibleDrawing(p);
  };
  add(ui::Kind::CommandButton, "PracPrint", "Print Practic").on.Click = [&p](ui::Control&) { PracticePrintButton(p); };
  add(ui::Kind::CommandButton, "SizeTable", "Size Table").on.Click = [&p](ui::Control&) {
    command::CancelCommand(p);
    if (ShowsHelp(p, 1711) || p.plot.PrinterChosen == 0 || p.command.BusyMode != command::kBusyNone) return;
    PrintSizeTable(p);
  };
  add(ui::Kind::CommandButton, "SaveSizeTable", "Save Size Table").on.Click = [&p](ui::Control&) {
    command::CancelCommand(p);
    if (ShowsHelp(p, 1712)) return;
    ExportSizeTable(p);
  };

  ui::Control& help = add(ui::Kind::Frame, "Frame0", "Help");
  help.height = 2 * 330 + 300;
  add(ui::Kind::CheckBox, "KeepClipChk", "Keep Clip", &help).on.Click = [&p](ui::Control& c) {
    p.plot.KeepClipFlag = static_cast<int16_t>(c.value);
  };
  add(ui::Kind::CommandButton, "ClipExample", "Clip Example", &help).on.Click = [&p](ui::Control&) {
    command::CancelCommand(p);
    StartWindowCommand(p, {command::kClipExampleCommand, 1, command::kStepPoint, 76, "", 1});
  };
  top += 300;

  ui::Control& picture = add(ui::Kind::Frame, "Frame1", "Picture");
  picture.height = 4 * 330 + 300;
  add(ui::Kind::CommandButton, "InputPictLw", "Picture Size", &picture).on.Click = [&p](ui::Control&) {
    command::CancelCommand(p);
    StartWindowCommand(p, {"Lpt_InputPictLw", 2, command::kStepValue, 0, "> 0", 3});
  };
  add(ui::Kind::CommandButton, "PictFiNa", "Picture File", &picture).on.Click = [&p](ui::Control&) {
    ChoosePictureFile(p);
  };
  add(ui::Kind::Label, "PictFileLab", "", &picture);
  add(ui::Kind::CommandButton, "SavePict", "Save Picture", &picture).on.Click = [&p](ui::Control&) {
    SavePictureButton(p);
  };

  f.on.Load = [&p](ui::Form& w) {
    command::CancelCommand(p);
    ui::Control& printers = w.Get("PrintCmb");
    ui::ClearList(printers);
    platform::Printer& pr = p.os->printer;
    const std::string current = pr.Device().DeviceName;
    int32_t chosen = -1;
    for (const platform::PrinterInfo& i : pr.Printers()) {
      if (i.DeviceName == current) chosen = static_cast<int32_t>(printers.items.size());
      ui::AddItem(printers, i.DeviceName);
    }
    if (chosen >= 0) {
      ui::SetListIndex(p.os->windows, printers, chosen);
      p.plot.PrinterChosen = 1;
    }
    // Only the PDF file printer: the machine has no printer queue, and the
    // message field says so rather than leaving the user to guess.
    if (printers.items.size() == 1 && printers.items[0] == platform::kPdfFilePrinter) {
      p.command.display.StatusPrompt = words::ReadOneCaption(p, words::kDomainMess, kNoPrinterRecord);
      command::ShowPromptDisplay(p);
    }
  };
  f.on.Activate = [&p](ui::Form& w) { ShowSettings(p, w); };
  f.on.Unload = [&p](ui::Form&, int16_t&) { command::CancelCommand(p); };
}

// Step operation 194 of Plt_PracPrint: the printer page, in the unit the
// window set, with the cursor at its corner of greatest x and y.
void SetPrintPageFrame(Program& p, int16_t) {
  if (!p.os) return;
  const double w = p.os->printer.ScaleWidth, h = std::fabs(p.os->printer.ScaleHeight);
  auto& r = p.command.rubber;
  r.RubberBandAnchorX = {0, static_cast<float>(-w), static_cast<float>(-w), 0};
  r.RubberBandAnchorY = {0, 0, static_cast<float>(-h), static_cast<float>(-h)};
}

}  // namespace

void PrintVisibleDrawing(Program& p) {
  if (!p.os || p.plot.PrinterChosen == 0 || p.command.BusyMode != command::kBusyNone) return;
  platform::Printer& pr = p.os->printer;
  const store::ViewRect v = p.drawing.ViewWindow;
  platform::Printer* savedPrinter = p.drawing.devices.printer;
  pr.CodePage = p.os->windows.codePage;  // the drawing's texts are in the windows' code page
  try {
    // The page is oriented before its size is read: the drawing is fitted
    // to the page it goes on.
    pr.SetOrientation(static_cast<int16_t>(p.plot.PrintOrientation + 1));
    pr.SetScaleMode(platform::kScalePixels);
    pr.ForeColor = 0;
    const double wp = pr.ScaleWidth, hp = pr.ScaleHeight;
    pr.SetScaleMode(platform::kScaleUser);
    double left = v.XMin, top = v.YMax;
    if (p.shell.layout.DrawAreaOption != 0) {
      const ui::Control* cad = geomutil::MainWindowControl(p, "CadPict");
      const ui::Control* hs = geomutil::MainWindowControl(p, "CadPictHScroll");
      const ui::Control* vs = geomutil::MainWindowControl(p, "CadPictVScroll");
      if (cad && hs && vs && cad->width > 0 && cad->height > 0) {
        left = v.XMin + (v.XMax - v.XMin) * hs->value / (cad->width / ui::kTwipsPerPixel);
        top = v.YMax - (v.YMax - v.YMin) * vs->value / (cad->height / ui::kTwipsPerPixel);
      }
    }
    const double pageRatio = wp / hp;
    const auto& g = p.viewScale;
    const double areaRatio = g.DrawingAreaPixelHeight > 0 && g.DrawingAreaPixelWidth > 0
                                 ? static_cast<double>(g.DrawingAreaPixelWidth) / g.DrawingAreaPixelHeight
                                 : pageRatio;
    double width = v.XMax - v.XMin, height = v.YMin - v.YMax;
    if (pageRatio > areaRatio) width = pageRatio * width / areaRatio;
    else height = areaRatio * height / pageRatio;
    pr.Scale(left, top, left + width, top + height);
    p.drawing.devices.printer = &pr;
    p.drawing.output.PrintMode = p.plot.ColourPrintFlag != 0 ? store::kPrintColour : store::kPrintBlack;
    store::RedrawAll(p);
    p.drawing.output.PrintMode = 0;
    p.drawing.devices.printer = savedPrinter;
    pr.EndDoc();
  } catch (const std::exception& e) {
    // The screen takes the drawing again; the user is told the page did not
    // go, rather than waiting at the printer for it.
    p.drawing.output.PrintMode = 0;
    p.drawing.devices.printer = savedPrinter;
    pr.KillDoc();
    words::ShowMessage(p, kMsgPrintFailed, e.what());
  }
  p.drawing.output.PrintMode = 0;
  p.drawing.devices.printer = savedPrinter;
}


void RegisterPrintWindow(Program& p) {
  command::RegisterStepOperation(p, 194, SetPrintPageFrame);
  command::RegisterExecutor(p, command::ExecutorId::SavePrintPicture, SavePrintPicture);
  if (!p.os) return;
  ui::Register(p.os->windows, std::string(kPrintWindow), [&p](ui::Form& f) { DesignPrintWindow(p, f); });
}

}  // namespace tamsu::plot
