// cad/shell: the grade window (grade_form.h).
#include "cad/shell/grade_form.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/grading/grade_measure.h"
#include "cad/grading/grading.h"
#include "cad/grading/size_switch.h"
#include "cad/grading/size_table.h"
#include "cad/program.h"
#include "cad/shell/startup.h"
#include "cad/shell/tool_forms.h"
#include "cad/store/layers.h"
#include "cad/store/size_cache.h"
#include "cad/store/traces.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/words.h"
#include "common/vb_error.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"
#include "platform/ui_model.h"

namespace tamsu::shell {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kGradeForm = "GradeFrm";
constexpr int16_t kWordGroup = 5;
constexpr int16_t kWordsOneSizeAllLayers = 15, kWordsExtraTables = 16;  // the label words' items
constexpr int16_t kWordClearingLayer = 4, kWordLayerCleared = 5;  // the status items of the deletion
constexpr int16_t kUndoFormCode = 9000, kFormulaFormCode = 9100;
constexpr int16_t kKeyS = 83;
constexpr float kTwipsPerPixel = 15;

// The tops (pixels) of the controls under the size lists with an extra
// table holding sizes; 42 lower with the list of one size in all layers.
struct Place {
  const char* control;
  float top;
};
constexpr Place kPlaces[] = {
    {"GradeOneLay", 46}, {"GradeAllLay", 46},  {"TimeChk", 59},       {"GrdDataFrm", 86},
    {"ClsGraph", 278},   {"DelOneLay", 304},   {"DelAllLay", 330},    {"ViewProcess", 356},
    {"ProcessConti", 378}, {"ProcessStep", 398}, {"ProcessStop", 418}, {"DeBugChk", 440},
    {"ReComposeChk", 460}, {"VirtualDataChk", 480},
};
constexpr float kOneSizeAllLayersRoom = 42;

ui::Ui& Windows(Program& p) { return p.os->windows; }

// The help-mode test of a control: shows its help and tells the handler to
// stop.
bool ShowsHelp(Program& p, int16_t code) {
  if (!p.command.HelpWindowVisible) return false;
  command::ShowMenuCodeHelp(p, code);
  return true;
}

bool Busy(const Program& p) { return p.command.BusyMode != command::kBusyNone; }

void Status(Program& p, int16_t item) { words::LoadFileFormWords(p, kWordGroup, item); }

// A stepping replay shows its progress in the command and formula lists.
void ShowStepLists(Program& p, ui::Form& f) {
  if (p.drawing.output.ViewProcessMode <= 0 || f.Get("ProcessStep").value == 0) return;
  if (p.shell.UndoWindowOpen == 0) ShowToolForm(p, kUndoFormCode);
  if (p.shell.FormulaWindowOpen == 0) ShowToolForm(p, kFormulaFormCode);
}

void FillSizeList(Program& p, ui::Control& list) {
  const auto& t = p.sizeTable;
  list.items.clear();
  list.itemData.clear();
  list.listIndex = -1;
  for (int16_t k = 1; k <= t.UsedSizeCount; ++k) {
    const int16_t s = t.UsedSizeList[static_cast<size_t>(k - 1)];
    list.items.push_back(grading::SizeName(p, s));
    list.itemData.push_back(s);
  }
}

// Regenerates GradeFormSize in the current layer, holding BusyMode.
void RegenerateFormSize(Program& p) {
  struct Idle {
    Program& p;
    ~Idle() { p.command.BusyMode = command::kBusyNone; }
  } idle{p};
  p.command.BusyMode = command::kBusyReplay;
  grading::RegenerateSize(p, p.grading.GradeFormSize);
}

void Activate(Program& p, ui::Form& f) {
  grading::SwitchSizeTable(p, 0);
  if (ui::Form* sizes = ui::FindForm(Windows(p), "SizeFrm"))
    if (ui::Control* co = sizes->Find("Co")) co->value = 1;
  grading::BuildUsedSizeList(p);
  FillSizeList(p, f.Get("GradeCode"));
  f.Get("Label3").visible = f.Get("GradeTpy").visible = false;
  const auto& extra = p.grading.ExtraSizeTables;
  const bool extraSizes = extra[0].ExtraSizeCount > 0 || extra[1].ExtraSizeCount > 0;
  f.Get("Label2").visible = f.Get("GradeNum").visible = !extraSizes;
  if (!extraSizes) FillSizeList(p, f.Get("GradeNum"));
  words::LoadFileFormWords(p, kWordGroup, extraSizes ? kWordsExtraTables : kWordsOneSizeAllLayers);
  if (!extraSizes) f.Get("Label3").caption.clear();
  const float room = extraSizes ? 0 : kOneSizeAllLayersRoom;
  for (const Place& c : kPlaces) f.Get(c.control).top = (c.top + room) * kTwipsPerPixel;
  auto& t = p.sizeTable;
  if (t.SizeCount == 0) t.CurrentSize = t.BaseSize = 1;
  const auto& g = p.grading;
  f.Get("PlusGD").value = g.PlusGD;
  f.Get("MinusGD").value = g.MinusGD;
  f.Get("DspLS").value = g.GradeShowIncrements;
  f.Get("ViewProcess").value = p.drawing.output.ViewProcessMode != 0;
  f.Get("VirtualDataChk").value = p.sizeCache.VirtualData;
  if (p.traces.GradeTraceMode <= 1) f.Get("DeBugChk").value = p.traces.GradeTraceMode;
  if (p.traces.RecomposeMode <= 1) f.Get("ReComposeChk").value = p.traces.RecomposeMode;
}

void ChooseOneLayerSize(Program& p, ui::Form& f, ui::Control& list) {
  command::CancelCommand(p);
  if (ShowsHelp(p, 1502) || Busy(p) || list.listIndex < 0) return;
  ShowStepLists(p, f);
  auto& g = p.grading;
  g.GradeMeasureCount = 0;
  g.GradeFormSize = p.sizeTable.UsedSizeList[static_cast<size_t>(list.listIndex)];
  const bool tracing = p.traces.GradeTraceMode != 0;
  if (!StartDebugCompare(p)) return;
  RegenerateFormSize(p);
  if (tracing) store::EndDebugCompare(p);
}

void ChooseAllLayersSize(Program& p, ui::Form& f, ui::Control& list) {
  command::CancelCommand(p);
  if (Busy(p) || ShowsHelp(p, 1504) || list.listIndex < 0) return;
  ShowStepLists(p, f);
  ui::DoEvents(Windows(p));
  auto& g = p.grading;
  auto& l = p.layers;
  const int16_t remembered = l.CurrentLayer;
  g.GradeMeasureCount = 0;
  grading::SaveRestoreUndoCounters(p, 0);
  const int16_t k = static_cast<int16_t>(list.listIndex + 1);
  g.GradeFormSize = g.ExtraSizeTables[1].ExtraSizeCount > 0 ? k : p.sizeTable.UsedSizeList[static_cast<size_t>(k - 1)];
  for (int16_t n = store::kFirstJournaledLayer; n <= store::kLastJournaledLayer; ++n) {
    if (l.LayerInUse[n] != 1 && l.LayerPointFirst[n] == 0 && l.LayerObjectFirst[n] == 0) continue;
    command::SelectLayer(p, n, 1);
    RegenerateFormSize(p);
  }
  if (l.CurrentLayer != remembered) command::SelectLayer(p, remembered, 0);
  grading::SaveRestoreUndoCounters(p, 1);
}

// "Plus" and "Minus" exclude each other.
void TickPlusMinus(Program& p, ui::Form& f, bool plus) {
  auto& g = p.grading;
  ui::Control& box = f.Get(plus ? "PlusGD" : "MinusGD");
  ui::Control& other = f.Get(plus ? "MinusGD" : "PlusGD");
  (plus ? g.PlusGD : g.MinusGD) = static_cast<int16_t>(box.value);
  if (box.value == 0) return;
  other.value = 0;
  (plus ? g.MinusGD : g.PlusGD) = 0;
}

void ClearWithQuestion(Program& p, int16_t help, int16_t message, int16_t mode) {
  command::CancelCommand(p);
  if (ShowsHelp(p, help) || Busy(p)) return;
  words::ShowMessage(p, message);
  if (p.messages.MessageAnswer == ui::kAnswerYes) ResetDrawingData(p, mode);
}

// "DeleteOneLayer": the current layer emptied in every size; the switch
// back onto it then starts its journal afresh.
void DeleteOneLayer(Program& p) {
  command::CancelCommand(p);
  if (ShowsHelp(p, 1521) || Busy(p)) return;
  words::ShowMessage(p, 61);
  if (p.messages.MessageAnswer != ui::kAnswerYes) return;
  Status(p, kWordClearingLayer);
  ui::DoEvents(Windows(p));
  auto& t = p.sizeTable;
  auto& l = p.layers;
  const int16_t remembered = l.CurrentLayer;
  store::SwapSizeGeometry(p, 1);
  for (int16_t s = 1; s <= t.SizeCount; ++s) {
    t.CurrentSize = s;
    store::SwapSizeGeometry(p, 0);
    store::DrawLayerElements(p, 0);
    store::SwapSizeGeometry(p, 1);
  }
  t.CurrentSize = t.BaseSize;
  store::SwapSizeGeometry(p, 0);
  l.CurrentLayer = 0;
  command::SelectLayer(p, remembered, 0);
  Status(p, kWordLayerCleared);
}

void GiveStepFocus(Program& p, ui::Form& f) {
  auto& g = p.grading;
  g.StepCounter[1] = 0;
  f.Get("ProcessStep").value = 1;
  if (p.drawing.output.ViewProcessMode == 0) return;
  if (p.shell.UndoWindowOpen == 0 || p.shell.FormulaWindowOpen == 0) {
    command::CancelCommand(p);
    const auto& t = p.sizeTable;
    if (Busy(p) || p.command.MacroLayer < 7 || t.SizeCount == 0 || t.CurrentSize == 0) return;
  }
  ShowStepLists(p, f);
}

// DeBug and ReCompose: ticking one records the current size's regeneration.
template <typename Begin, typename End>
void TickTrace(Program& p, ui::Control& box, int16_t& state, Begin begin, End end) {
  command::CancelCommand(p);
  if (Busy(p)) return;
  if (box.value != 0) {
    p.grading.GradeMeasureCount = 0;
    p.grading.GradeFormSize = p.sizeTable.CurrentSize;
    try {
      begin(p);
      RegenerateFormSize(p);
    } catch (const vb::Error& e) {
      words::ShowMessage(p, words::kMsgPreparedError, e.description);
    }
    end(p, static_cast<int16_t>(box.value));
  }
  state = static_cast<int16_t>(box.value);
  ui::DoEvents(Windows(p));
}

void TickVirtualData(Program& p, ui::Control& box) {
  command::CancelCommand(p);
  if (Busy(p)) {
    box.value = p.sizeCache.VirtualData;
    return;
  }
  // The switch rebuilds the drawing, which drops every size's geometry: the
  // layers graded into other sizes are graded again, so no size is lost.
  const auto& t = p.sizeTable;
  std::vector<int16_t> graded;
  for (int16_t l = store::kFirstJournaledLayer; l <= store::kLastJournaledLayer; ++l)
    for (int16_t s = 1; s <= t.SizeCount; ++s)
      if (s != t.CurrentSize && store::SlotHoldsGeometry(p, s, l)) {
        graded.push_back(l);
        break;
      }
  p.sizeCache.VirtualData = static_cast<int16_t>(box.value);
  const std::string style = p.files.StyleName;
  ResetDrawingData(p, 2);
  p.files.StyleName = style;
  p.grading.GradeMeasureCount = 0;
  p.grading.GradeFormSize = p.sizeTable.CurrentSize;
  auto& l = p.layers;
  const int16_t remembered = l.CurrentLayer;
  if (std::find(graded.begin(), graded.end(), remembered) == graded.end()) RegenerateFormSize(p);
  if (graded.empty()) return;
  grading::SaveRestoreUndoCounters(p, 0);
  for (int16_t n : graded) {
    command::SelectLayer(p, n, 1);
    p.command.BusyMode = command::kBusyReplay;
    grading::RegradeAllSizes(p);
    p.command.BusyMode = command::kBusyNone;
  }
  if (l.CurrentLayer != remembered) command::SelectLayer(p, remembered, 0);
  grading::SaveRestoreUndoCounters(p, 1);
}

// The palette's layout in pixels, across the 116 of the command area: the
// size lists beside their labels, a row each; the grade pictures and the
// time box; the grading-data frame with its options and five pictures; the
// clearing buttons and the replay's rows. Activation sets the tops of all
// below the lists.
struct Box {
  const char* control;
  int left, top, width, height;
};
constexpr Box kBoxes[] = {
    {"Label1", 2, 6, 46, 25},      {"GradeCode", 50, 4, 64, 24},     {"Label2", 2, 48, 46, 25},
    {"GradeNum", 50, 46, 64, 24},  {"Label3", 2, 48, 46, 25},        {"GradeTpy", 50, 46, 64, 24},
    {"GradeOneLay", 4, 46, 36, 36}, {"GradeAllLay", 42, 46, 36, 36}, {"TimeChk", 80, 59, 34, 20},
    {"GrdDataFrm", 0, 86, 116, 186}, {"PlusGD", 6, 18, 50, 20},      {"MinusGD", 58, 18, 54, 20},
    {"DspLS", 6, 40, 104, 20},     {"PositionGD", 4, 70, 36, 36},    {"PosPosGD", 40, 70, 36, 36},
    {"HorizontGD", 76, 70, 36, 36}, {"VerticalGD", 4, 114, 36, 36},  {"IntervalGD", 40, 114, 36, 36},
    {"ClsGraph", 2, 278, 112, 24}, {"DelOneLay", 2, 304, 112, 24},   {"DelAllLay", 2, 330, 112, 24},
    {"ViewProcess", 2, 356, 112, 20}, {"ProcessConti", 2, 378, 112, 20}, {"ProcessStep", 2, 398, 112, 20},
    {"ProcessStop", 2, 418, 112, 20}, {"DeBugChk", 2, 440, 112, 20}, {"ReComposeChk", 2, 460, 112, 20},
    {"VirtualDataChk", 2, 480, 112, 20},
};

// A picture of the palette, drawn by the data's picture tool.
std::string Picture(std::string_view control) { return "C:\\ProTamsu\\DazEdev\\Picture\\Btn" + std::string(control) + ".png"; }

void Design(Program& p, ui::Form& f) {
  f.caption = "Grade";
  f.borderStyle = ui::BorderStyle::None;
  f.width = kToolFormWidth;
  f.Add(ui::Kind::Label, "Label1").caption = "1 C 1 L";
  ui::Control& oneLayer = f.Add(ui::Kind::ComboBox, "GradeCode");
  f.Add(ui::Kind::Label, "Label2").caption = "1 C Lys";
  ui::Control& allLayers = f.Add(ui::Kind::ComboBox, "GradeNum");
  f.Add(ui::Kind::Label, "Label3").visible = false;
  f.Add(ui::Kind::ComboBox, "GradeTpy").visible = false;
  oneLayer.comboStyle = allLayers.comboStyle = 2;
  f.Add(ui::Kind::PictureBox, "GradeOneLay");
  f.Add(ui::Kind::PictureBox, "GradeAllLay");
  f.Add(ui::Kind::CheckBox, "TimeChk").picture = Picture("TimeChk");
  ui::Control& frame = f.Add(ui::Kind::Frame, "GrdDataFrm");
  frame.caption = "Grading Data";
  f.Add(ui::Kind::CheckBox, "PlusGD", &frame).caption = "Plus";
  f.Add(ui::Kind::CheckBox, "MinusGD", &frame).caption = "Minus";
  f.Add(ui::Kind::CheckBox, "DspLS", &frame).caption = "Dsp L-S";
  for (const char* name : {"PositionGD", "PosPosGD", "HorizontGD", "VerticalGD", "IntervalGD"})
    f.Add(ui::Kind::PictureBox, name, &frame);
  f.Add(ui::Kind::CommandButton, "ClsGraph").caption = "Clear Graphy";
  f.Add(ui::Kind::CommandButton, "DelOneLay").caption = "DeleteOneLayer";
  f.Add(ui::Kind::CommandButton, "DelAllLay").caption = "Delete All Layer";
  f.Add(ui::Kind::CheckBox, "ViewProcess").caption = "View Process";
  ui::Control& conti = f.Add(ui::Kind::OptionButton, "ProcessConti");
  conti.caption = "Continue";
  conti.value = 1;
  ui::Control& step = f.Add(ui::Kind::OptionButton, "ProcessStep");
  step.caption = "Step by Step";
  step.toolTip = "Or Press S Key";
  f.Add(ui::Kind::OptionButton, "ProcessStop").caption = "Stop";
  f.Add(ui::Kind::CheckBox, "DeBugChk").caption = "DeBug";
  f.Add(ui::Kind::CheckBox, "ReComposeChk").caption = "ReCompose";
  f.Add(ui::Kind::CheckBox, "VirtualDataChk").caption = "Virtual Data";
  for (const Box& b : kBoxes) {
    ui::Control& c = f.Get(b.control);
    c.left = static_cast<float>(b.left) * kTwipsPerPixel, c.top = static_cast<float>(b.top) * kTwipsPerPixel;
    c.width = static_cast<float>(b.width) * kTwipsPerPixel, c.height = static_cast<float>(b.height) * kTwipsPerPixel;
    if (c.kind == ui::Kind::PictureBox) {
      c.picture = Picture(b.control);
      c.borderStyle = 1;
    }
  }
  f.on.Load = [&p](ui::Form&) { command::CancelCommand(p); };
  f.on.Activate = [&p](ui::Form& form) { Activate(p, form); };
  f.on.Unload = [&p](ui::Form& form, int16_t&) {
    command::CancelCommand(p);
    form.Get("ProcessConti").value = 1;
    form.Get("ProcessStep").value = form.Get("ProcessStop").value = 0;
    p.traces.GradeTraceMode = p.traces.RecomposeMode = 0;
  };
  auto help = [&p](int16_t code) {
    return [&p, code](ui::Control&) {
      if (p.command.HelpWindowVisible) command::ShowMenuCodeHelp(p, code);
    };
  };
  f.Get("Label1").on.Click = help(1501);
  f.Get("Label2").on.Click = help(1503);
  f.Get("Label3").on.Click = help(1505);
  f.Get("ProcessConti").on.Click = help(1531);
  f.Get("ProcessStop").on.Click = help(1533);
  oneLayer.on.Click = [&p, &f](ui::Control& c) { ChooseOneLayerSize(p, f, c); };
  allLayers.on.Click = [&p, &f](ui::Control& c) { ChooseAllLayersSize(p, f, c); };
  auto grade = [&p](void (*run)(Program&)) {
    return [&p, run](ui::Control&) {
      command::CancelCommand(p);
      p.command.CommandIconSet = 1;
      run(p);
    };
  };
  f.Get("GradeOneLay").on.Click = grade(grading::GradeCurrentLayer);
  f.Get("GradeAllLay").on.Click = grade(grading::GradeAllLayers);
  f.Get("PlusGD").on.Click = [&p, &f](ui::Control&) {
    if (!ShowsHelp(p, 1510)) TickPlusMinus(p, f, true);
  };
  f.Get("MinusGD").on.Click = [&p, &f](ui::Control&) {
    if (!ShowsHelp(p, 1511)) TickPlusMinus(p, f, false);
  };
  f.Get("DspLS").on.Click = [&p](ui::Control& c) { p.grading.GradeShowIncrements = static_cast<int16_t>(c.value); };
  const char* const kMeasurePictures[] = {"PositionGD", "PosPosGD", "HorizontGD", "VerticalGD", "IntervalGD"};
  for (int16_t verb = grading::kMeasurePosition; verb <= grading::kMeasureInterval; ++verb)
    f.Get(kMeasurePictures[verb]).on.Click = [&p, verb](ui::Control&) { grading::StartGradeMeasure(p, verb); };
  f.Get("ClsGraph").on.Click = [&p](ui::Control&) { ClearWithQuestion(p, 1520, 67, 2); };
  f.Get("DelAllLay").on.Click = [&p](ui::Control&) { ClearWithQuestion(p, 1522, 62, 1); };
  f.Get("DelOneLay").on.Click = [&p](ui::Control&) { DeleteOneLayer(p); };
  f.Get("ViewProcess").on.Click = [&p, &f](ui::Control& c) {
    if (ShowsHelp(p, 1530)) return;
    p.drawing.output.ViewProcessMode = p.grading.ViewProcessMode = static_cast<int16_t>(c.value);
    ShowStepLists(p, f);
  };
  step.on.MouseDown = [&p](ui::Control&, ui::MouseEvent&) {
    if (!ShowsHelp(p, 1532)) ++p.grading.StepCounter[0];
  };
  step.on.KeyDown = [&p](ui::Control&, ui::KeyEvent& e) {
    if (e.keyCode == kKeyS) ++p.grading.StepCounter[0];
  };
  step.on.GotFocus = [&p, &f](ui::Control&) { GiveStepFocus(p, f); };
  step.on.LostFocus = [&p](ui::Control&) { p.grading.StepCounter[1] = 1; };
  f.Get("DeBugChk").on.Click = [&p](ui::Control& c) {
    TickTrace(p, c, p.traces.GradeTraceMode, store::BeginDebugRecording, store::EndDebugRecording);
  };
  f.Get("ReComposeChk").on.Click = [&p](ui::Control& c) {
    TickTrace(p, c, p.traces.RecomposeMode, store::BeginRecomposeRecording, store::EndRecomposeRecording);
  };
  f.Get("VirtualDataChk").on.Click = [&p](ui::Control& c) { TickVirtualData(p, c); };
}

}  // namespace

bool StartDebugCompare(Program& p) {
  if (p.traces.GradeTraceMode == 0) return true;
  try {
    store::BeginDebugCompare(p);
  } catch (const vb::Error& e) {
    p.traces.GradeTraceMode = 1;
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    return false;
  }
  return true;
}

void RegisterGradeForm(Program& p) {
  ui::Ui& u = Windows(p);
  if (u.designs.contains(kGradeForm)) return;
  ui::Register(u, std::string(kGradeForm), [&p](ui::Form& f) { Design(p, f); });
}

}  // namespace tamsu::shell
