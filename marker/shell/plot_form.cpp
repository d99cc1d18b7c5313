// marker/shell: the plot window PlotFrm (output_windows.h).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "marker/command/engine.h"
#include "marker/files/marker_file.h"
#include "marker/output/info_text.h"
#include "marker/output/plot_piece.h"
#include "marker/program.h"
#include "marker/shell/main_window.h"
#include "marker/shell/output_windows.h"
#include "marker/shell/panels.h"
#include "marker/view/numeric.h"
#include "marker/words/forms.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/services.h"

namespace marker::shell {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kWindow = "PlotFrm";
constexpr int16_t kFormNumber = 32;
constexpr float kTw = ui::kTwipsPerPixel;
constexpr float kWidth = 7800, kHeight = 2850, kLabelHeight = 3405;  // twips, without the caption
constexpr int16_t kPlotWords = 4;
constexpr std::string_view kDoraFolder = "C:\\ProTamsu\\DazEdev\\Dora\\";
constexpr std::string_view kPlotFilter = "Dora File|*.Plt|All File|*.*|";
constexpr int32_t kFrameColour = 0xFF40FF;  // RGB(255, 64, 255)
constexpr int16_t kRotateCode = -93, kLineTypeCode = -94, kPageGridCode = 20, kPaperFrameCode = 74;
constexpr int32_t kRed = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0;

ui::Form* Window(Program& p) { return p.os ? ui::FindForm(p.os->windows, kWindow) : nullptr; }

int16_t& Filling(Program& p) { return p.shell.outputWindows.MkFormFilling; }

float WindowHeight(const Program& p) {
  return p.shell.WindowFrameHeight * kTw + (p.output.ModifyLabelOption != 0 ? kLabelHeight : kHeight);
}

// One step of a window command: its input kind, check rule and step code.
struct Step {
  int16_t kind;
  const char* check;
  int16_t code;
};

// What a plot button needs before it starts.
enum Needs : uint8_t { kNothing = 0, kPaper = 1, kBeds = 2 };

struct PlotButton {
  const char* control;
  const char* keyword;
  std::vector<Step> steps;  // none: executed at once
  int16_t promptItem;       // of the plot-window words, 0 none
  uint8_t needs;
  bool closesPanel;
};

const std::vector<PlotButton>& Buttons() {
  using command::kStepPoint, command::kStepValue;
  static const std::vector<PlotButton> kButtons = {
      {"GetPaperLw", "GetPaperLw", {}, 0, kNothing, false},
      {"InputPaperLw", "InputPaperLw", {{kStepValue, "", 0}, {kStepValue, "", 0}}, 1, kNothing, false},
      {"ScalePlot", "ScalePlot", {{kStepValue, "", 0}}, 0, kPaper, true},
      {"MiniMarker", "MiniPlot", {}, 0, kPaper, true},
      {"MiniBedPlot", "MiniBedPlot", {{kStepValue, "Integer 1~100", 0}}, 11, kPaper | kBeds, true},
      {"PaperFrame", "SetPlotFrame", {{kStepPoint, "", kPaperFrameCode}}, 2, kPaper, true},
      {"PracPlot", "PracPlot", {{kStepValue, "Integer > 0", 0}}, 3, kPaper, true},
      {"BedPlot", "BedPlot", {{kStepValue, "Integer 1~100", 0}, {kStepValue, "Integer > 0", 0}}, 4, kPaper | kBeds,
       true},
      {"ContiPlot", "ContiPlot", {{kStepValue, "Integer > 0", kPageGridCode}}, 8, kPaper, true},
      {"RollPaper", "PlotRolling", {}, 0, kPaper, true},
      {"PlotMold", "PlotMold", {}, 0, kPaper, true},
  };
  return kButtons;
}

bool HasPaper(const Program& p) { return p.shell.settings.PlotPaperLength != 0 && p.shell.settings.PlotPaperWidth != 0; }

// Fills MarkerStepTable as the button's row says and starts the command,
// or runs a command without steps at once.
void StartCommand(Program& p, std::string_view keyword, const std::vector<Step>& steps, int16_t promptItem,
                  bool closesPanel, const char* fixedPrompt = nullptr) {
  command::MarkerStepTable& s = p.steps;
  s.MarkerCommandKeyword = std::string(keyword);
  s.StepCount = static_cast<int16_t>(steps.size());
  s.RepeatStep = 0;
  for (size_t k = 0; k < steps.size(); ++k) {
    s.Kind[k + 1] = steps[k].kind;
    s.Check[k + 1] = steps[k].check;
    s.Code[k + 1] = steps[k].code;
  }
  if (fixedPrompt) s.Prompt[1] = fixedPrompt;
  if (promptItem != 0) words::LoadMarkerFileWords(p, kPlotWords, promptItem);
  if (closesPanel) s.PanelActionFlag = 1;
  if (!steps.empty()) {
    command::StartMarkerStep(p);
    return;
  }
  // Without steps the panel closes after the run unless pinned, and stays
  // open when the run had to tell why it did not go: the user puts it right
  // there, and a click meant for the window never lands on the fabric.
  const std::string kept(keyword);
  s.PanelActionFlag = 0;
  command::RefreshMarkerPrompt(p);
  s.MarkerCommandKeyword = kept;
  s.StepCount = 0;
  const int32_t told = p.words.messages.MessagesShown;
  command::ExecuteMarkerCommand(p);
  if (s.StepCount < 1) s.MarkerCommandKeyword.clear();
  if (closesPanel && s.StepCount < 1 && p.words.messages.MessagesShown == told) {
    s.PanelActionFlag = 1;
    command::RefreshMarkerPrompt(p);
  }
}

void Press(Program& p, const PlotButton& b) {
  if (std::string_view(b.keyword) == "InputPaperLw") command::EndMarkerCommand(p);
  else command::CancelMarkerCommand(p);
  if ((b.needs & kPaper) != 0 && !HasPaper(p)) {
    output::ShowNoPaperSizeMessage(p);
    return;
  }
  if ((b.needs & kBeds) != 0 && p.fabric.BedCount == 0) return;
  if (std::string_view(b.keyword) == "SetPlotFrame") {
    command::MarkerStepTable& s = p.steps;
    if (s.StepFeedbackShown != 0) command::DrawMarkerStepFeedback(p, s.FeedbackX, s.FeedbackY);
    s.FeedbackColour = kFrameColour;
  }
  StartCommand(p, b.keyword, b.steps, b.promptItem, b.closesPanel,
               std::string_view(b.keyword) == "ScalePlot" ? "Input Scale of Dora" : nullptr);
}

// The colours of the class labels in Relative Pen mode.
struct ClassLabel {
  const char* label;
  const char* list;
  int32_t back, fore;
};
constexpr ClassLabel kClassLabels[] = {
    {"OutRelPen", "SelOutPen", 0xAAAA00, kBlack},  // RGB(0, 170, 170)
    {"PatRelPen", "SelPatPen", 0xAA0000, kWhite},  // RGB(0, 0, 170)
    {"NocRelPen", "SelNocPen", 0x00AA00, kBlack},  // RGB(0, 170, 0)
    {"SymRelPen", "SelSymPen", 0xAA0000, kWhite},
    {"DrillRelPen", "SelDrillPen", -1, kBlack},  // pen 1's screen colour, set below
};

// The pen of each list's class: outline 2, pattern 1, notch 3, symbol 4,
// drill and mold 5 (its list index is the pen itself).
int16_t PenSlot(std::string_view list) {
  if (list == "SelOutPen") return 2;
  if (list == "SelPatPen") return 1;
  if (list == "SelNocPen") return 3;
  if (list == "SelSymPen") return 4;
  return 5;
}

void SetPenMode(Program& p, int16_t mode) {
  auto& s = p.shell.settings;
  s.MkFixPenFlag = mode == 0 ? 1 : 0;
  s.MkColorPenFlag = mode == 1 ? 1 : 0;
  p.output.PlotOptions.MkSetColorFlag = mode == 2 ? 1 : 0;
  s.MkRelativePenFlag = mode == 3 ? 1 : 0;
  ShowPenModeControls(p);
}

void ChooseColour(Program& p, ui::Control& box) {
  const int16_t k = box.index;
  if (k < 2 || k > 6 || !p.os) return;
  words::ShowMarkerForm(p, words::kHideAllForms);
  int32_t colour = p.output.PlotOptions.MkUserPenColours[static_cast<size_t>(k)];
  if (p.os->dialogs.ChooseColour(colour)) {
    p.output.PlotOptions.MkUserPenColours[static_cast<size_t>(k)] = colour;
    box.backColor = colour;
  }
  words::ShowMarkerForm(p, words::kShowAllForms);
}

// The marker's name: the file part of its path up to the first full stop.
std::string MarkerName(const Program& p) {
  std::string name = view::FileNameOfPath(p.pieces.MarkerFileName);
  const size_t dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

void ChoosePlotFile(Program& p) {
  auto& s = p.shell.settings;
  words::ShowMarkerForm(p, words::kHideAllForms);
  ui::FileDialogRequest request;
  request.save = true;
  request.filter = std::string(kPlotFilter);
  request.fileName = view::FileNameOfPath(s.MkPlotFileName);
  request.initDir = s.MkPlotFileName.empty() ? std::string(kDoraFolder) : view::FolderOfPath(s.MkPlotFileName);
  if (p.output.PlotOptions.PlotMarkNameFlag != 0) request.fileName = MarkerName(p) + ".Plt";
  const ui::FileDialogResult chosen = p.os ? p.os->dialogs.FileDialog(request) : ui::FileDialogResult{};
  // A plot file that exists already is taken only on a Yes: the next plot replaces it.
  if (chosen.ok && !chosen.fileName.empty() && files::MayWriteOver(p, chosen.fileName, "")) {
    s.MkPlotFileName = chosen.fileName;
    words::LoadMarkerFileWords(p, kPlotWords, 30);
  }
  words::ShowMarkerForm(p, words::kShowAllForms);
}

void ModifyLabelClicked(Program& p, ui::Form& f, ui::Control& box) {
  output::OutputState& o = p.output;
  o.ModifyLabelOption = static_cast<int16_t>(box.value != 0 ? 1 : 0);
  if (o.ModifyLabelOption != 0) {
    if (Filling(p) < 2) output::BuildMarkerInfoText(p, 0);
    Filling(p) = 1;
    ui::SetText(p.os->windows, f.Get("KbdLabel", 1), o.MarkerInfoNamesText);
    ui::SetText(p.os->windows, f.Get("KbdLabel", 2), o.MarkerInfoFiguresText);
  } else {
    ui::SetText(p.os->windows, f.Get("KbdLabel", 1), "");
    ui::SetText(p.os->windows, f.Get("KbdLabel", 2), "");
  }
  for (int16_t k : {1, 2}) f.Get("KbdLabel", k).visible = o.ModifyLabelOption != 0;
  ui::Move(p.os->windows, f, f.left, f.top, kWidth, WindowHeight(p));
  if (Filling(p) == 1) Filling(p) = 0;
}

void NcCutData(Program& p) {
  ui::Ui& u = p.os->windows;
  ui::DoEvents(u);
  int16_t none = 0;
  ShowSidePanel(p, none);
  ShowNcCutWindow(p);
}

void BatchDora(Program& p) {
  command::CancelMarkerCommand(p);
  if (!HasPaper(p)) {
    output::ShowNoPaperSizeMessage(p);
    return;
  }
  ShowToolWindow(p, "DrovixFrm", 21);
}

// The boxes that start a command when ticked and reset their value when
// cleared.
void PaperRotateClicked(Program& p, ui::Control& box) {
  if (Filling(p) != 0) return;
  command::CancelMarkerCommand(p);
  if (box.value != 0) {
    StartCommand(p, "PaperRotateChk", {{command::kStepValue, "Integer 0~2", kRotateCode}}, 21, false);
  } else {
    p.shell.settings.PlotPaperRotation = 0;
    words::LoadMarkerFileWords(p, kPlotWords, 20);
  }
}

void LineTypeLengthClicked(Program& p, ui::Control& box) {
  if (Filling(p) != 0) return;
  command::CancelMarkerCommand(p);
  if (box.value != 0) {
    StartCommand(p, "SetLTLengChk", {{command::kStepValue, "", kLineTypeCode}}, 23, false);
  } else {
    p.output.PlotOptions.MkLineTypeLength = 0;
    words::LoadMarkerFileWords(p, kPlotWords, 22);
  }
}

void CutLineTypeClicked(Program& p, ui::Control& box) {
  if (Filling(p) != 0) return;
  command::EndMarkerCommand(p);
  if (box.value != 0) {
    StartCommand(p, "SetCutLT", {{command::kStepValue, "", 0}, {command::kStepValue, "", 0}}, 13, false);
  } else {
    p.output.PlotOptions.MkCutLineDash = 0;
    p.output.PlotOptions.MkCutLineGap = 0;
  }
}

void Activate(Program& p, ui::Form& f) {
  if (p.steps.MarkerCommandKeyword == "Drovix") {
    Filling(p) = 0;  // the guard of the load ends; the controls stay
    return;
  }
  ui::Ui& u = p.os->windows;
  auto& s = p.shell.settings;
  output::MkPlotOptions& o = p.output.PlotOptions;
  Filling(p) = 1;
  words::LoadMarkerFileWords(p, kPlotWords, 5);
  words::LoadMarkerFileWords(p, kPlotWords, 20);
  // The line types the plot will use show as kept.
  words::LoadMarkerFileWords(p, kPlotWords, 22);
  if ((f.Get("SetCutLT").value != 0) != (o.MkCutLineDash != 0 || o.MkCutLineGap != 0))
    ui::SetValue(u, f.Get("SetCutLT"), f.Get("SetCutLT").value != 0 ? 0 : 1);
  if (s.MkFixPenFlag == 0 && s.MkColorPenFlag == 0 && o.MkSetColorFlag == 0 && s.MkRelativePenFlag == 0)
    s.MkFixPenFlag = 1;
  // Each option's click clears the other flags: the one set is read first.
  const char* option = s.MkRelativePenFlag != 0 ? "RelPenOpt"
                       : o.MkSetColorFlag != 0  ? "SetColorPenOpt"
                       : s.MkColorPenFlag != 0  ? "ColorPenOpt"
                                                : "FixPenOpt";
  ui::SetValue(u, f.Get(option), 1);
  for (int16_t k : {2, 3}) f.Get("PenColor", k).backColor = o.MkUserPenColours[static_cast<size_t>(k)];
  ShowPenModeControls(p);
  auto& pens = s.MkPlotPenTable;
  const int16_t defaults[] = {0, 2, 1, 4, 5};  // pattern, outline, notch, symbol
  for (size_t k = 1; k <= 4; ++k)
    if (pens[k] == 0) pens[k] = defaults[k];
  for (const ClassLabel& c : kClassLabels) {
    ui::Control& list = f.Get(c.list);
    const int16_t slot = PenSlot(c.list);
    const int32_t entry = slot == 5 ? pens[5] : pens[static_cast<size_t>(slot)] - 1;
    if (entry >= 0 && entry < static_cast<int32_t>(list.items.size())) ui::SetListIndex(u, list, entry);
  }
  const struct {
    const char* box;
    int16_t value;
  } kBoxes[] = {{"OnlySaveChk", s.MkPlotOnlySaveFlag},        {"Dw1Cut1Chk", o.PlotDraw1Cut1Flag},
                {"NoFrmChk", o.PlotNoFrameFlag},              {"PlotLptUsb", s.MkPlotRawSpoolFlag},
                {"MarkNameChk", o.PlotMarkNameFlag},          {"OneLabel", p.output.OneLabelOption},
                {"AvgLabel", p.output.AvgLabelOption},        {"PlacementLabel", p.output.PlacementLabelOption}};
  for (const auto& b : kBoxes) ui::SetValue(u, f.Get(b.box), b.value != 0 ? 1 : 0);
  if (o.MkSelfDrawLineTypes != 0) ui::SetValue(u, f.Get("SelfLTChk"), 1);
  Filling(p) = 2;
  ui::Control& modify = f.Get("ModifyLabel");
  if ((modify.value != 0) != (p.output.ModifyLabelOption != 0)) {
    ui::SetValue(u, modify, p.output.ModifyLabelOption != 0 ? 1 : 0);
  } else {
    ModifyLabelClicked(p, f, modify);
  }
  Filling(p) = 0;
}

// A check box that stores its value in a flag and does nothing else.
void FlagBox(Program& p, ui::Form& f, const char* name, const char* caption, float left, float top,
             int16_t& (*flag)(Program&)) {
  ui::Control& c = f.Add(ui::Kind::CheckBox, name);
  c.caption = caption;
  c.left = left * kTw, c.top = top * kTw, c.width = 100 * kTw, c.height = 16 * kTw;  // one under the other, 16 apart
  c.on.Click = [&p, flag](ui::Control& box) { flag(p) = static_cast<int16_t>(box.value != 0 ? 1 : 0); };
}

ui::Control& Add(ui::Form& f, ui::Kind kind, const char* name, const char* caption, float left, float top, float width,
                 float height, int16_t index = -1) {
  ui::Control& c = f.Add(kind, name, nullptr, index);
  c.caption = caption;
  c.left = left * kTw, c.top = top * kTw, c.width = width * kTw, c.height = height * kTw;
  return c;
}

void Design(Program& p, ui::Form& f) {
  f.caption = "Plotter";
  f.borderStyle = ui::BorderStyle::FixedToolWindow;
  // Left column: paper, file and output.
  Add(f, ui::Kind::CommandButton, "GetPaperLw", "Get LW of Paper", 4, 4, 110, 22);
  Add(f, ui::Kind::CommandButton, "InputPaperLw", "Input Paper Size", 4, 28, 110, 22);
  ui::Control& paper = Add(f, ui::Kind::Label, "PaperLWLab", "", 4, 52, 110, 17);
  paper.backColor = kWhite;
  Add(f, ui::Kind::CommandButton, "PltFilName", "Dora File Name", 4, 72, 110, 22);
  Add(f, ui::Kind::CommandButton, "ModifyNCCut", "NC Cut Data", 4, 96, 110, 22);
  Add(f, ui::Kind::CommandButton, "PlotMold", "Dora Mold", 4, 120, 110, 22);
  Add(f, ui::Kind::Timer, "PltCom", "", 0, 0, 0, 0).visible = false;  // the serial query opens its own port
  // Middle: the pen modes, class labels, pen lists and colour boxes, framed in red.
  const struct {
    const char* name;
    const char* caption;
    float top;
    int16_t mode;
  } kModes[] = {{"FixPenOpt", "Fix Pen", 4, 0},
                {"ColorPenOpt", "Color Pen", 20, 1},
                {"SetColorPenOpt", "Set Color", 36, 2},
                {"RelPenOpt", "Relative Pen", 56, 3}};
  for (const auto& m : kModes) {
    ui::Control& o = Add(f, ui::Kind::OptionButton, m.name, m.caption, 122, m.top, 90, 16);
    const int16_t mode = m.mode;
    o.on.Click = [&p, mode](ui::Control& c) {
      if (c.value != 0) SetPenMode(p, mode);
    };
  }
  const char* kLabels[] = {"OutLine", "Pat/Ctx", "Notch", "Sym", "Drill/Mol"};
  for (size_t k = 0; k < 5; ++k) {
    const float top = 76 + 20 * static_cast<float>(k);
    Add(f, ui::Kind::Label, kClassLabels[k].label, kLabels[k], 122, top, 64, 17);
    ui::Control& list = Add(f, ui::Kind::ComboBox, kClassLabels[k].list, "", 190, top, 70, 17);
    list.comboStyle = 2;
    const std::string name = kClassLabels[k].list;
    list.on.Click = [&p, name](ui::Control& c) {
      if (c.listIndex < 0) return;
      const int16_t slot = PenSlot(name);
      p.shell.settings.MkPlotPenTable[static_cast<size_t>(slot)] =
          static_cast<int16_t>(slot == 5 ? c.listIndex : c.listIndex + 1);
    };
  }
  for (int16_t k = 2; k <= 6; ++k) {
    ui::Control& box = Add(f, ui::Kind::Label, "PenColor", "", 190, 76 + 20 * static_cast<float>(k - 2), 70, 17, k);
    box.borderStyle = 1;
    box.visible = false;
    box.on.Click = [&p](ui::Control& c) { ChooseColour(p, c); };
  }
  const struct {
    const char* name;
    float left, top, width, height;
  } kFrame[] = {{"RedLine", 118, 2, 146, 1}, {"RedLine", 118, 176, 146, 1}, {"RedLine", 118, 2, 1, 175},
                {"RedLine", 264, 2, 1, 175}};
  int16_t line = 0;
  for (const auto& r : kFrame) {
    ui::Control& c = Add(f, ui::Kind::Label, r.name, "", r.left, r.top, r.width, r.height, line++);
    c.backColor = kRed;
  }
  // The option boxes, in a smaller font.
  const struct {
    const char* name;
    const char* caption;
    int16_t& (*flag)(Program&);
  } kFlags[] = {
      {"MarkNameChk", "Marker Name", [](Program& q) -> int16_t& { return q.output.PlotOptions.PlotMarkNameFlag; }},
      {"OnlySaveChk", "Only Save", [](Program& q) -> int16_t& { return q.shell.settings.MkPlotOnlySaveFlag; }},
      {"PlotLptUsb", "Dora Lpt/Usb", [](Program& q) -> int16_t& { return q.shell.settings.MkPlotRawSpoolFlag; }},
      {"SelfLTChk", "Self Draw LT", [](Program& q) -> int16_t& { return q.output.PlotOptions.MkSelfDrawLineTypes; }},
      {"Dw1Cut1Chk", "Draw 1 Cut 1", [](Program& q) -> int16_t& { return q.output.PlotOptions.PlotDraw1Cut1Flag; }},
      {"NoFrmChk", "No Frame", [](Program& q) -> int16_t& { return q.output.PlotOptions.PlotNoFrameFlag; }},
      {"OneLabel", "\xB5\x65\xB3\xE6\xC3\xE4\xBC\xD0\xC0\x59",  // "畫單邊標頭" in Big5
       [](Program& q) -> int16_t& { return q.output.OneLabelOption; }},
      {"AvgLabel", "\xB5\x65\xA5\xAD\xA7\xA1\xA8\x43\xA5\xF3\xA5\xCE\xB6\x71",  // "畫平均每件用量"
       [](Program& q) -> int16_t& { return q.output.AvgLabelOption; }},
      {"PlacementLabel", "\xB5\x65\xA4\x77\xB1\xC6\xA4\xF9\xBC\xC6",  // "畫已排片數"
       [](Program& q) -> int16_t& { return q.output.PlacementLabelOption; }},
  };
  float top = 4;
  for (const auto& b : kFlags) {
    FlagBox(p, f, b.name, b.caption, 270, top, b.flag);
    f.Get(b.name).fontSize = 8;
    top += 16;
  }
  for (const auto& b : {std::pair<const char*, const char*>{"PaperRotateChk", "Paper Rotate"},
                        {"SetLTLengChk", "Set LT Leng"}, {"SetCutLT", "Set Cut LT"}}) {
    ui::Control& c = Add(f, ui::Kind::CheckBox, b.first, b.second, 270, top, 100, 16);
    c.fontSize = 8;
    top += 16;
  }
  f.Get("PaperRotateChk").on.Click = [&p](ui::Control& c) { PaperRotateClicked(p, c); };
  f.Get("SetLTLengChk").on.Click = [&p](ui::Control& c) { LineTypeLengthClicked(p, c); };
  f.Get("SetCutLT").on.Click = [&p](ui::Control& c) { CutLineTypeClicked(p, c); };
  ui::Control& modify = Add(f, ui::Kind::CheckBox, "ModifyLabel", "\xAD\xD7\xA7\xEF\xBC\xD0\xC0\x59",  // "修改標頭"
                            270, top, 100, 16);
  modify.fontSize = 8;
  modify.on.Click = [&p, &f](ui::Control& c) { ModifyLabelClicked(p, f, c); };
  for (int16_t k : {1, 2}) {
    ui::Control& box = f.Add(ui::Kind::TextBox, "KbdLabel", nullptr, k);
    box.left = 4 * kTw, box.top = (184 + 18 * static_cast<float>(k - 1)) * kTw;
    box.width = 500 * kTw, box.height = 17 * kTw;
    box.backColor = 0xC0C0C0;
    box.visible = false;
    box.on.Change = [&p](ui::Control&) {
      if (Filling(p) != 0) return;
      ui::Form* w = Window(p);
      if (!w) return;
      p.output.MarkerInfoNamesText = w->Get("KbdLabel", 1).text;
      p.output.MarkerInfoFiguresText = w->Get("KbdLabel", 2).text;
    };
  }
  // Right column: the plot buttons.
  const char* kRight[] = {"RollPaper", "ScalePlot", "MiniMarker", "MiniBedPlot", "PaperFrame", "PracPlot", "BedPlot",
                          "ContiPlot", "Drovix"};
  const char* kRightCaptions[] = {"Rolling",     "Scale Dora", "Mini Marker", "Mini BedPlot", "Paper Frame",
                                  "Practic",     "Bed Dora",   "Continue",    "Batch Dora"};
  for (size_t k = 0; k < 9; ++k)
    Add(f, ui::Kind::CommandButton, kRight[k], kRightCaptions[k], 400, 4 + 20 * static_cast<float>(k), 110, 19);
  for (const PlotButton& b : Buttons())
    f.Get(b.control).on.Click = [&p, &b](ui::Control&) { Press(p, b); };
  f.Get("PltFilName").on.Click = [&p](ui::Control&) { ChoosePlotFile(p); };
  f.Get("ModifyNCCut").on.Click = [&p](ui::Control&) { NcCutData(p); };
  f.Get("Drovix").on.Click = [&p](ui::Control&) { BatchDora(p); };

  f.width = kWidth;
  f.height = WindowHeight(p);
  f.on.Load = [&p](ui::Form&) {
    command::CancelMarkerCommand(p);
    // The words the side panel loads before the window's activation set
    // boxes too: their clicks start nothing until the activation is done.
    Filling(p) = 1;
  };
  f.on.Activate = [&p](ui::Form& w) { Activate(p, w); };
  f.on.Resize = [&p](ui::Form& w) {
    const float h = WindowHeight(p);
    if (w.width != kWidth || w.height != h) ui::Move(p.os->windows, w, w.left, w.top, kWidth, h);
  };
  f.on.Unload = [&p](ui::Form&, int16_t&) {
    command::EndMarkerCommand(p);
    ReleasePanelToolbarButton(p);
    words::ShowMarkerForm(p, -kFormNumber);
  };
}

}  // namespace

void ShowPenModeControls(Program& p) {
  ui::Form* f = Window(p);
  if (!f) return;
  const auto& s = p.shell.settings;
  const bool relative = s.MkRelativePenFlag != 0;
  const bool setColour = p.output.PlotOptions.MkSetColorFlag != 0;
  for (const ClassLabel& c : kClassLabels) {
    ui::Control& label = f->Get(c.label);
    if (relative) {
      label.backColor = c.back >= 0 ? c.back : view::MkPenColour(p, 1);
      label.foreColor = c.fore;
    } else {
      label.backColor = -1;  // the button face
      label.foreColor = kBlack;
    }
  }
  if (setColour) {
    f->Get("RelPenOpt").top = 36 * kTw;
    f->Get("SetColorPenOpt").top = 56 * kTw;
    for (const ClassLabel& c : kClassLabels) f->Get(c.list).visible = false;
    for (int16_t k : {2, 3}) {
      ui::Control& box = f->Get("PenColor", k);
      box.left = 190 * kTw;
      box.visible = true;
    }
    for (const char* name : {"NocRelPen", "SymRelPen", "DrillRelPen"}) f->Get(name).visible = false;
    return;
  }
  f->Get("SetColorPenOpt").top = 36 * kTw;
  f->Get("RelPenOpt").top = 56 * kTw;
  for (const ClassLabel& c : kClassLabels) f->Get(c.list).visible = true;
  for (int16_t k : {2, 3}) f->Get("PenColor", k).visible = false;
  for (const char* name : {"NocRelPen", "SymRelPen", "DrillRelPen"}) f->Get(name).visible = true;
  for (const ClassLabel& c : kClassLabels) {
    f->Get(c.label).enabled = relative;
    f->Get(c.list).enabled = relative;
  }
}

void RegisterPlotWindow(Program& p) {
  if (!p.os) return;
  ui::Register(p.os->windows, std::string(kWindow), [&p](ui::Form& f) { Design(p, f); });
}

}  // namespace marker::shell
