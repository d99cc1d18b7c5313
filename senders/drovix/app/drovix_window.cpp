// senders/drovix: Drovix's window (drovix_window.h).
#include "senders/drovix/app/drovix_window.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "platform/plot_serial.h"
#include "platform/printer.h"
#include "platform/qt/qt_windows.h"
#include "platform/ui_dialogs.h"
#include "platform/ui_model.h"
#include "senders/tolvane/app/display_boxes.h"
#include "senders/tolvane/tolvane.h"

namespace drovix {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kPlotFilter = "Plot File|*.Plt|All File|*.*|";
constexpr int32_t kWindowBackground = 0xFFFFFF;  // the label's ground: the window colour

// The window the running batch shows; Batch's events reach it here.
DrovixProgram* gShown = nullptr;
bool gEnding = false;         // the program is ending: the window may go
bool gEndAfterBatch = false;  // "End Plot" during a batch: end once it has stopped

ui::Control& Put(ui::Form& f, ui::Kind kind, std::string name, std::string caption, float left, float top,
                 float width, float height, ui::Control* frame = nullptr, int16_t index = -1) {
  ui::Control& c = f.Add(kind, std::move(name), frame, index);
  c.caption = std::move(caption);
  c.left = left, c.top = top, c.width = width, c.height = height;
  c.fontName = "Times New Roman";
  c.fontSize = 12;
  return c;
}

ui::Form* Window(DrovixProgram& d) { return ui::FindForm(d.ui, kDrovixWindow); }

void ShowCurrent(DrovixProgram& d, const std::string& text) {
  if (ui::Form* f = Window(d)) f->Get("DspCurrent", 0).caption = text;
}

void EndProgram(DrovixProgram& d) {
  if (d.batch.Running()) {
    // Asked from the events of a send: the batch stops at its next wait and
    // frees the plotter; the files it did not send are named before the
    // program ends.
    gEndAfterBatch = true;
    d.batch.Stop();
    return;
  }
  gEnding = true;
  if (ui::Form* f = Window(d)) ui::Unload(d.ui, *f);
  d.ui.backend.Quit(0);
}

// One file a dialog, until the dialog is cancelled.
void ChooseFiles(DrovixProgram& d) {
  d.batch.Clear();
  for (;;) {
    ui::FileDialogRequest r;
    r.filter = std::string(kPlotFilter);
    r.fileName = tolvane::FileNamePart(d.SendPath);
    r.initDir = d.SendPath.empty() ? std::string(kPlotFolder) : tolvane::FolderPart(d.SendPath);
    r.fileMustExist = true;
    ui::FileDialogResult got;
    try {
      got = d.dialogs.FileDialog(r);
    } catch (const std::exception&) {
      break;
    }
    if (!got.ok) break;
    d.SendPath = got.fileName;
    if (!d.SendPath.empty()) d.batch.Add(d.SendPath);  // past the 512th the dialog still comes
  }
  ui::Form* f = Window(d);
  if (!f) return;
  ui::Control& list = f->Get("DspFilName");
  ui::ClearList(list);
  for (const std::string& t : d.batch.ListTexts()) ui::AddItem(list, t);
  if (!list.items.empty()) ui::SetListIndex(d.ui, list, 0);
}

void PlotAll(DrovixProgram& d) {
  if (d.batch.Files().empty()) {
    EndProgram(d);
    return;
  }
  if (d.batch.Running()) return;  // "Plotting" pressed again while the files go
  gEndAfterBatch = false;
  const std::vector<std::string> notSent = d.batch.Plot();
  ShowCurrent(d, "");
  std::string text;
  for (const std::string& s : d.batch.Notices()) text += (text.empty() ? "" : "\r\n") + s;
  if (!notSent.empty()) {
    text += std::string(text.empty() ? "" : "\r\n\r\n") + "These plot files were not sent:";
    for (const std::string& s : notSent) text += "\r\n" + s;
  }
  if (StopSignalled()) {
    // Ended from outside: nobody may be there to answer a box.
    if (!text.empty()) std::fprintf(stderr, "Drovix: %s\n", text.c_str());
    RaiseStopSignal();
  }
  if (!text.empty()) d.dialogs.MessageBox(text, ui::kOkOnly + ui::kExclamation, "Drovix");
  if (gEndAfterBatch) {
    gEndAfterBatch = false;
    EndProgram(d);
  }
}

void Design(DrovixProgram& d, ui::Form& f) {
  f.caption = "Plotter";
  f.borderStyle = ui::BorderStyle::FixedDialog;
  f.startUp = ui::StartUp::Manual;
  f.width = 6405;
  f.height = 4170;
  Put(f, ui::Kind::CommandButton, "PltFilName", "Plot File Name", 150, 120, 1725, 315).on.Click =
      [&d](ui::Control&) { ChooseFiles(d); };
  ui::Control& all = Put(f, ui::Kind::Frame, "Frame1", "Display All File Name", 150, 510, 5985, 855);
  Put(f, ui::Kind::ComboBox, "DspFilName", "", 120, 330, 5745, 405, &all).comboStyle = 2;
  Put(f, ui::Kind::CommandButton, "Plotting", "Plotting", 150, 1710, 1725, 315).on.Click =
      [&d](ui::Control&) { PlotAll(d); };
  ui::Control& now = Put(f, ui::Kind::Frame, "Frame2", "Display Current Plotting File Name", 150, 2100, 5985, 855);
  ui::Control& current = Put(f, ui::Kind::Label, "DspCurrent", "", 120, 360, 5730, 345, &now, 0);
  current.borderStyle = 1;
  current.backColor = kWindowBackground;
  current.foreColor = 0;
  Put(f, ui::Kind::CommandButton, "EndPlot", "End Plot", 150, 3300, 1725, 315).on.Click =
      [&d](ui::Control&) { EndProgram(d); };
  f.on.Load = [](ui::Form& w) { w.left = 2610, w.top = 2160; };
  // No close box: "End Plot" and "Plotting" with no files are the ways out.
  f.on.Unload = [](ui::Form&, int16_t& cancel) {
    if (!gEnding) cancel = 1;
  };
}

}  // namespace

void DrovixWindowEvents() {
  if (!gShown) return;
  ShowCurrent(*gShown, gShown->batch.Current());
  ui::DoEvents(gShown->ui);
}

void RegisterDrovixWindow(DrovixProgram& d) {
  gShown = &d;
  gEnding = false;
  ui::Register(d.ui, std::string(kDrovixWindow), [&d](ui::Form& f) { Design(d, f); });
}

int DrovixMain(Build build, int argc, char** argv) {
  if (argc > 1) {
    // A sender tells its user in boxes on the display (on standard error
    // where there is none).
    tolvane::UseDisplayBoxes(argc, argv);
    const int code = RunDrovix(build, argc, argv, tolvane::TellOnDisplay);
    tolvane::EndDisplayBoxes();
    return code;
  }
  platform::qt::QtWindows qt(argc, argv);
  qt.title = "Drovix";
  ui::Ui windows(qt);
  qt.Attach(windows);
  platform::CupsQueue queue;
  platform::RawSpooler spooler(queue);
  SerialPlotterLine line;
  Batch batch(build, line, spooler, queue.DefaultPrinter(), DrovixWindowEvents);
  DrovixProgram d{windows, qt, batch, {}};
  RegisterDrovixWindow(d);
  ui::Show(windows, ui::Load(windows, kDrovixWindow));
  const int code = qt.Exec();
  gShown = nullptr;
  return code;
}

}  // namespace drovix
