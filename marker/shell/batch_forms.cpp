// marker/shell: the batch plot window DrovixFrm and the batch NC window
// BatchCutFrm over one list of marker files (output_windows.h).
#include <string>
#include <vector>

#include "marker/command/engine.h"
#include "marker/files/marker_file.h"
#include "marker/output/nc_cut.h"
#include "marker/output/plot_run.h"
#include "marker/program.h"
#include "marker/shell/output_windows.h"
#include "marker/view/numeric.h"
#include "marker/words/forms.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/services.h"
#include "platform/system.h"

namespace marker::shell {

namespace {

namespace ui = platform::ui;

constexpr float kTw = ui::kTwipsPerPixel;
constexpr float kWidth = 6375, kHeight = 3930;  // twips, without the caption
constexpr size_t kMostFiles = 32;
constexpr std::string_view kDoraFolder = "C:\\ProTamsu\\DazEdev\\Dora\\";
constexpr std::string_view kMarkerFilter = "Vudo File|*.Mak|All File|*.*|";
constexpr int32_t kShortPauseMs = 100, kLongPauseMs = 10000;

void (*gPause)(int32_t) = platform::Sleep;

void Events(Program& p) {
  if (p.os) ui::DoEvents(p.os->windows);
}

void ShowCurrent(ui::Form& f, const std::string& text) { f.Get("DspCurrent", 0).caption = text; }

// The marker's name: the file part of its path up to the first full stop.
std::string MarkerName(const std::string& path) {
  std::string name = view::FileNameOfPath(path);
  const size_t dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The open dialog again and again until it is cancelled; the first 32
// chosen form the list. Both windows show the list in their own box.
void ChooseMarkerFiles(Program& p, ui::Form& f) {
  std::vector<std::string>& list = p.output.BatchMarkerFiles;
  // Each dialog proposes the file chosen last; the open marker keeps its
  // name until a batch reads another marker over it.
  std::string current = p.pieces.MarkerFileName;
  words::ShowMarkerForm(p, words::kHideAllForms);
  list.clear();
  while (p.os) {
    ui::FileDialogRequest request;
    request.filter = std::string(kMarkerFilter);
    request.fileName = view::FileNameOfPath(current);
    request.initDir = current.empty() ? p.shell.settings.MarkerFolder : view::FolderOfPath(current);
    request.fileMustExist = true;
    const ui::FileDialogResult chosen = p.os->dialogs.FileDialog(request);
    if (!chosen.ok || chosen.fileName.empty()) break;
    current = chosen.fileName;
    if (list.size() < kMostFiles) list.push_back(current);
  }
  ui::Control& box = f.Get("DspFilName");
  ui::ClearList(box);
  for (size_t k = 0; k < list.size(); ++k) ui::AddItem(box, std::to_string(k + 1) + ":" + list[k]);
  if (!list.empty() && p.os) ui::SetListIndex(p.os->windows, box, 0);
  words::ShowMarkerForm(p, words::kShowAllForms);
  words::LoadMarkerFileWords(p, 3, 10);
}

// The one notice of a batch that skipped unreadable markers.
void TellSkipped(Program& p, const std::vector<std::string>& skipped) {
  if (skipped.empty()) return;
  std::string names;
  for (const std::string& s : skipped) names += (names.empty() ? "" : p.words.messages.LineBreak) + s;
  words::MarkerMessage(p, words::kMkMsgBatchSkipped, names);
}

// Reads entry i of the list as the current marker; false when it cannot be
// read, and the marker loaded before stays.
bool ReadEntry(Program& p, size_t i) {
  p.pieces.MarkerFileName = p.output.BatchMarkerFiles[i];
  const bool read = files::ReadMarkerFile(p);
  Events(p);
  return read;
}

void PlotEach(Program& p, ui::Form& f) {
  const std::vector<std::string> list = p.output.BatchMarkerFiles;
  // The batch reads its markers over the one in work.
  if (list.empty() || !files::AskBeforeDropping(p)) return;
  auto& s = p.shell.settings;
  const int16_t rotation = s.PlotPaperRotation;
  s.PlotPaperRotation = 0;
  std::vector<std::string> skipped;
  for (size_t i = 0; i < list.size(); ++i) {
    ShowCurrent(f, std::to_string(i + 1) + ":" + list[i]);
    if (!ReadEntry(p, i)) {
      skipped.push_back(list[i]);
      continue;
    }
    s.MkPlotFileName = std::string(kDoraFolder) + MarkerName(p.pieces.MarkerFileName) + ".Plt";
    p.steps.MarkerCommandKeyword = "Drovix";
    output::RunMarkerPlot(p);
    if (i + 1 < list.size()) {
      words::LoadMarkerFileWords(p, 4, 6);
      gPause(s.MkPlotOnlySaveFlag != 0 ? kShortPauseMs : kLongPauseMs);
      words::LoadMarkerFileWords(p, 4, 7);
    }
  }
  s.PlotPaperRotation = rotation;
  words::LoadMarkerFileWords(p, 3, 10);
  ShowCurrent(f, "");
  TellSkipped(p, skipped);
}

void PlotAll(Program& p, ui::Form& f) {
  std::vector<std::string>& list = p.output.BatchMarkerFiles;
  if (list.empty() || !files::AskBeforeDropping(p)) return;
  // The stream takes only the markers that can be read: each is read once
  // before, so that one that cannot be is left out, not the whole plot.
  const std::vector<std::string> chosen = list;
  std::vector<std::string> readable, skipped;
  for (size_t i = 0; i < chosen.size(); ++i) {
    ShowCurrent(f, std::to_string(i + 1) + ":" + chosen[i]);
    (ReadEntry(p, i) ? readable : skipped).push_back(chosen[i]);
  }
  auto& s = p.shell.settings;
  const int16_t rotation = s.PlotPaperRotation;
  s.PlotPaperRotation = 0;
  if (!readable.empty()) {
    list = readable;
    p.steps.MarkerCommandKeyword = "DrovixAll";
    output::RunMarkerPlot(p);
    list = chosen;
  }
  s.PlotPaperRotation = rotation;
  ShowCurrent(f, "");
  TellSkipped(p, skipped);
}

void TranslateToNc(Program& p, ui::Form& f) {
  const std::vector<std::string> list = p.output.BatchMarkerFiles;
  if (list.empty() || !files::AskBeforeDropping(p)) return;
  std::vector<std::string> skipped;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!ReadEntry(p, i)) {
      skipped.push_back(list[i]);
      continue;
    }
    std::string& nc = p.output.NcFilePath;
    nc = std::string(kDoraFolder) + MarkerName(p.pieces.MarkerFileName) + ".NC";
    ShowCurrent(f, std::to_string(i + 1) + ":" + nc);
    output::BuildNcCutData(p);
    Events(p);
  }
  words::LoadMarkerFileWords(p, 3, 10);
  // The last NC file written stays named, so that the user sees where the
  // batch wrote.
  TellSkipped(p, skipped);
}

ui::Control& Add(ui::Form& f, ui::Kind kind, const char* name, const char* caption, float left, float top, float width,
                 float height, ui::Control* frame = nullptr, int16_t index = -1) {
  ui::Control& c = f.Add(kind, name, frame, index);
  c.caption = caption;
  c.left = left * kTw, c.top = top * kTw, c.width = width * kTw, c.height = height * kTw;
  return c;
}

struct BatchWindow {
  const char* name;
  int16_t formNumber;
  const char* currentFrame;
  const char* runs[2];  // the buttons that run the batch, and their captions
  const char* runCaptions[2];
  const char* end;
  const char* endCaption;
};

constexpr BatchWindow kPlotWindow = {"DrovixFrm",
                                     21,
                                     "Display Current Plotting File Name",
                                     {"PlottingEach", "PlottingAll"},
                                     {"Plotting (Each)", "Plotting (All)"},
                                     "EndPlot",
                                     "End Batch Dora"};
constexpr BatchWindow kCutWindow = {"BatchCutFrm",     24,      "Display NC Cut File Name", {"TransToCut", nullptr},
                                    {"Translate to NC Cut", nullptr}, "EndTrans", "End Translate"};

void Design(Program& p, ui::Form& f, const BatchWindow& w) {
  f.caption = w.formNumber == 21 ? "Batch Dora" : "Batch into NC";
  f.borderStyle = ui::BorderStyle::FixedDialog;
  Add(f, ui::Kind::CommandButton, "MarkFilName", "Vudo File Name", 8, 8, 130, 26);
  ui::Control& all = Add(f, ui::Kind::Frame, "Frame1", "Display All File Name", 8, 42, 405, 50);
  ui::Control& list = Add(f, ui::Kind::ComboBox, "DspFilName", "", 8, 18, 388, 21, &all);
  list.comboStyle = 2;
  for (int k = 0; k < 2; ++k)
    if (w.runs[k]) Add(f, ui::Kind::CommandButton, w.runs[k], w.runCaptions[k], 146 + 134 * k, 8, 130, 26);
  ui::Control& current = Add(f, ui::Kind::Frame, "Frame2", w.currentFrame, 8, 100, 405, 50);
  ui::Control& shown = Add(f, ui::Kind::Label, "DspCurrent", "", 8, 18, 388, 21, &current, 0);
  shown.backColor = 0xFFFFFF;
  shown.borderStyle = 1;
  Add(f, ui::Kind::CommandButton, w.end, w.endCaption, 283, 160, 130, 26);
  f.Get("MarkFilName").on.Click = [&p, &f](ui::Control&) { ChooseMarkerFiles(p, f); };
  if (w.formNumber == 21) {
    f.Get("PlottingEach").on.Click = [&p, &f](ui::Control&) { PlotEach(p, f); };
    f.Get("PlottingAll").on.Click = [&p, &f](ui::Control&) { PlotAll(p, f); };
  } else {
    f.Get("TransToCut").on.Click = [&p, &f](ui::Control&) { TranslateToNc(p, f); };
  }
  f.Get(w.end).on.Click = [&p, &f](ui::Control&) { ui::Unload(p.os->windows, f); };
  f.width = kWidth;
  f.height = kHeight + p.shell.WindowFrameHeight * kTw;
  f.on.Activate = [&p](ui::Form& form) {
    ui::Control& box = form.Get("DspFilName");
    const auto& files = p.output.BatchMarkerFiles;
    // The list chosen in the other batch window is this one's too.
    ui::ClearList(box);
    for (size_t k = 0; k < files.size(); ++k) ui::AddItem(box, std::to_string(k + 1) + ":" + files[k]);
    if (!files.empty()) ui::SetListIndex(p.os->windows, box, 0);
  };
  f.on.Resize = [&p](ui::Form& form) {
    const float h = kHeight + p.shell.WindowFrameHeight * kTw;
    if (form.width != kWidth || form.height != h) ui::Move(p.os->windows, form, form.left, form.top, kWidth, h);
  };
  const int16_t number = w.formNumber;
  f.on.Load = [&p, number](ui::Form&) { words::LoadMarkerFileWords(p, 4, number == 21 ? 40 : 41); };
  f.on.Unload = [&p, number](ui::Form&, int16_t&) { words::ShowMarkerForm(p, static_cast<int16_t>(-number)); };
}

}  // namespace

void (*&BatchPlotPause())(int32_t) { return gPause; }

void RegisterBatchWindows(Program& p) {
  if (!p.os) return;
  for (const BatchWindow* w : {&kPlotWindow, &kCutWindow})
    ui::Register(p.os->windows, w->name, [&p, w](ui::Form& f) { Design(p, f, *w); });
}

}  // namespace marker::shell
