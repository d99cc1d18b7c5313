// marker/shell: the command panels docked beside the fabric view (panels.h):
// the context, lattice, copy, partition, group and measure panels. Each
// button cancels the running command, sets up its own in the step table,
// asks the command words for its prompts and starts it; a command of no
// steps runs at once. The boxes and options keep their values in the
// state of the drawing, the settings or the placement that owns them.
#include <algorithm>
#include <string>
#include <string_view>

#include "common/vb_number.h"
#include "marker/command/engine.h"
#include "marker/files/assort_flags.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/shell/command_panels.h"
#include "marker/shell/hand_placing.h"
#include "marker/shell/main_window.h"
#include "marker/shell/panels.h"
#include "marker/view/redraw.h"
#include "marker/view/views.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/services.h"

namespace marker::shell {

namespace {

namespace ui = platform::ui;
using command::MarkerStepTable;

constexpr float kTw = ui::kTwipsPerPixel;
constexpr float kControlWidth = 130, kControlHeight = 22, kPitch = 25;

// A guard that keeps the boxes' clicks quiet while a window shows values.
struct Filling {
  explicit Filling(Program& p) : flag(p.shell.FormLoadingFlag), was(flag) { flag = 1; }
  ~Filling() { flag = was; }
  int16_t& flag;
  int16_t was;
};

void Show(Program& p, ui::Form& f, std::string_view name, int32_t value, int16_t index = -1) {
  if (ui::Control* c = f.Find(name, index)) {
    Filling quiet(p);
    ui::SetValue(p.os->windows, *c, value);
  }
}

void Redraw(Program& p) {
  if (p.shell.FormLoadingFlag != 0) return;
  view::ClearMarkerViews(p);
  view::RedrawMarker(p);
}

bool Quiet(const Program& p) { return p.shell.FormLoadingFlag != 0; }
int16_t Ticked(const ui::Control& c) { return c.value == 1 ? int16_t{1} : int16_t{0}; }

}  // namespace

void StartPanelCommand(Program& p, const PanelCommand& c) {
  command::CancelMarkerCommand(p);
  MarkerStepTable& s = p.steps;
  s.MarkerCommandKeyword = c.keyword;
  s.StepCount = c.stepCount;
  s.RepeatStep = c.repeat;
  for (int16_t k = 1; k <= c.stepCount; ++k) {
    const size_t at = static_cast<size_t>(k);
    s.Kind[at] = c.kinds[at - 1];
    s.Check[at] = c.checks[at - 1] ? c.checks[at - 1] : "";
    if (c.plainNumbers) s.Mode[at] = "NoDcAv";
    else s.Mode[at].clear();
    s.Code[at] = 0;
    s.Prompt[at].clear();
  }
  if (c.stepCount >= 1) s.Code[1] = c.code;
  if (c.item >= 0) words::LoadMarkerCommandWords(p, c.group, c.item);
  if (c.stepCount == 0) {
    // A command of no steps runs now; its status message stays shown.
    command::ExecuteMarkerCommand(p);
    s.MarkerCommandKeyword.clear();
    return;
  }
  command::StartMarkerStep(p);
}

namespace {

// ---- The layout: a column of controls; a frame holds the controls that
// name it, one under the other.

struct Item {
  ui::Kind kind;
  const char* name;
  const char* caption;
  const char* frame = nullptr;  // the container
  const PanelCommand* start = nullptr;
  void (*click)(Program&, ui::Control&) = nullptr;
  int16_t index = -1;
};

// A control whose command is not designed: message 83 names it by the
// caption the user clicked; a box shows its old value again.
void Refuse(Program& p, ui::Control& c) {
  if (Quiet(p)) return;
  if (c.kind == ui::Kind::CheckBox) Show(p, *c.form, c.name, c.value == 1 ? 0 : 1, c.index);
  words::RefuseNotBuilt(p, c.caption.empty() ? c.name : c.caption);
}

void Lay(Program& p, ui::Form& f, const char* caption, std::initializer_list<Item> items) {
  f.caption = caption;
  f.borderStyle = ui::BorderStyle::FixedToolWindow;
  float top = 6;
  ui::Control* frame = nullptr;
  float inner = 0;
  auto closeFrame = [&] {
    if (!frame) return;
    frame->height = (inner + 4) * kTw;
    top += inner + 10;
    frame = nullptr;
  };
  for (const Item& it : items) {
    if (it.kind == ui::Kind::Frame) {
      closeFrame();
      frame = &f.Add(ui::Kind::Frame, it.name);
      frame->caption = it.caption;
      frame->left = 4 * kTw, frame->top = top * kTw, frame->width = (kControlWidth + 12) * kTw;
      inner = 18;
      continue;
    }
    ui::Control* in = it.frame ? f.Find(it.frame) : nullptr;
    if (!in) closeFrame();
    ui::Control& c = f.Add(it.kind, it.name, in, it.index);
    c.caption = it.caption;
    c.width = kControlWidth * kTw, c.height = kControlHeight * kTw;
    if (in) {
      c.left = 6 * kTw, c.top = inner * kTw;
      inner += kPitch;
    } else {
      c.left = 8 * kTw, c.top = top * kTw;
      top += kPitch;
    }
    if (it.kind == ui::Kind::ComboBox) c.comboStyle = 2;
    if (const PanelCommand* start = it.start) {
      c.on.Click = [&p, start](ui::Control&) { StartPanelCommand(p, *start); };
    } else if (auto* click = it.click) {
      c.on.Click = [&p, click](ui::Control& ctl) { click(p, ctl); };
    }
  }
  closeFrame();
  f.width = (kControlWidth + 24) * kTw;
  f.height = p.shell.WindowFrameHeight * kTw + (top + 6) * kTw;
}

using K = ui::Kind;
constexpr int16_t kPoint = command::kStepPoint, kValue = command::kStepValue, kText = command::kStepText;
constexpr int16_t kPiece = command::kStepPiece, kPickUp = command::kStepPickUp, kDrop = command::kStepDrop;
constexpr int16_t kNotch = command::kStepNotch;

// ---- ContextFrm

constexpr PanelCommand kStyle{"Style", 1, 1, 1, {kText}};
constexpr PanelCommand kPcsName{"PcsName", 1, 2, 2, {kPiece, kText}};
constexpr PanelCommand kPcsSubName{"PcsSubName", 1, 3, 2, {kPiece, kText}};
constexpr PanelCommand kPcsAnnotation{"PcsAnnotation", 1, 4, 2, {kPiece, kText}};
constexpr PanelCommand kLabel{"Label", 1, 6, 1, {kText}};
constexpr PanelCommand kDspStock{"DspStock", 1, 10, 2, {kValue, kValue}, {"Integer 1~3", "Integer >= 0"}};
constexpr PanelCommand kDspCodeArr{"DspCodeArr", 1, 11, 1, {kValue}, {"Integer 1~3"}};
constexpr PanelCommand kDspNumArr{"DspNumArr", 1, 12, 1, {kValue}, {"Integer 1~3"}};

// A display box: its option on or off, the marker drawn again.
template <int16_t command::MarkerDisplayOptions::*Option>
void DisplayBox(Program& p, ui::Control& box) {
  if (Quiet(p)) return;
  p.display.*Option = Ticked(box);
  Redraw(p);
}

// A box that starts its command when ticked and clears its option when not.
template <const PanelCommand* Start, void (*Clear)(Program&)>
void CommandBox(Program& p, ui::Control& box) {
  if (Quiet(p)) return;
  if (box.value == 1) {
    StartPanelCommand(p, *Start);
    return;
  }
  Clear(p);
  Redraw(p);
}
void ClearCodeLine(Program& p) { p.display.DspCodeLine = 0; }
void ClearNumberLine(Program& p) { p.display.DspNumberLine = 0; }
void ClearStockLabel(Program& p) { p.shell.settings.StockLabelOption = 0; }

void TextTwice(Program& p, ui::Control& box) {
  if (Quiet(p)) return;
  p.display.LabelTextScale = box.value == 1 ? 2.0f : 1.0f;
  Redraw(p);
}

// "Free", "All Fix", "Fix 180", "Fix 90", "Fix Mirror": the turns a laid
// piece may take.
void FixOption(Program& p, ui::Control& option) {
  if (Quiet(p) || option.value != 1) return;
  const std::string_view n = option.name;
  p.shell.settings.FixDirection = n == "FixAll"   ? int16_t{360}
                                  : n == "Fix180" ? int16_t{180}
                                  : n == "Fix90"  ? int16_t{90}
                                  : n == "FixMir" ? int16_t{-180}
                                                  : int16_t{0};
}

void FixAssort(Program& p, ui::Control& box) {
  if (!Quiet(p)) p.shell.settings.FixAssortFlag = Ticked(box);
}

void GrainBox(Program& p, ui::Control& box) {
  if (Quiet(p)) return;
  int16_t& mode = p.display.LabelLayoutMode;
  mode = static_cast<int16_t>(box.value == 1 ? mode | 1 : mode & ~1);
  Redraw(p);
}

void DependentOption(Program& p, ui::Control& option) {
  if (Quiet(p) || option.value != 1) return;
  int16_t& mode = p.display.LabelLayoutMode;
  mode = static_cast<int16_t>(std::string_view(option.name) == "DepPcs" ? mode | 2 : mode & ~2);
  Redraw(p);
}

void TailBox(Program& p, ui::Control& box) {
  if (Quiet(p)) return;
  p.shell.settings.TailLineFlag = Ticked(box);
  Redraw(p);
}

void CheckNotchBox(Program& p, ui::Control& box) {
  if (!Quiet(p)) p.shell.settings.ContextCheckNotch = Ticked(box);
}

// The marker's label under "Label". A marker without one gives the label's
// row to the controls below it, so the panel shows no empty slot.
void ShowMarkerLabel(Program& p, ui::Form& f) {
  ui::Control* label = f.Find("LabLen");
  if (!label) return;
  label->caption = p.pieces.MarkerLabel;
  const bool shown = !p.pieces.MarkerLabel.empty();
  if (label->visible == shown) return;
  const float shift = (shown ? kPitch : -kPitch) * kTw;
  for (auto& c : f.controls)
    if (c.get() != label && !c->container && c->top > label->top) c->top += shift;
  label->visible = shown;
}

void ContextLoad(Program& p, ui::Form& f) {
  const command::MarkerDisplayOptions& d = p.display;
  const MarkerSettings& s = p.shell.settings;
  Show(p, f, "DspDubSizBox", d.LabelTextScale == 2 ? 1 : 0);
  const int16_t fix = s.FixDirection;
  const char* option = fix == 360 ? "FixAll" : fix == 180 ? "Fix180" : fix == 90 ? "Fix90" : fix == -180 ? "FixMir" : "FixFree";
  Show(p, f, option, 1);
  Show(p, f, "FixAssortChk", s.FixAssortFlag != 0 ? 1 : 0);
  Show(p, f, "DspStyleBox", d.DspStyleOption != 0);
  Show(p, f, "DspNameBox", d.DspNameOption != 0);
  Show(p, f, "DspCodeBox", d.DspCodeLine != 0);
  Show(p, f, "DspNumBox", d.DspNumberLine != 0);
  Show(p, f, "DspPracBox", d.DspPracticeOption != 0);
  Show(p, f, "DspNocBox", d.DspNotchOption != 0);
  Show(p, f, "DspSymBox", d.DspSymbolOption != 0);
  Show(p, f, "DspPaintBox", d.DspPaintOption != 0);
  Show(p, f, "DspTail", s.TailLineFlag != 0);
  Show(p, f, "DspStockBox", s.StockLabelOption != 0);
  Show(p, f, "NotchChk", s.ContextCheckNotch != 0);
  ShowMarkerLabel(p, f);
  SyncContextOptions(p);
}

void DesignContext(Program& p, ui::Form& f) {
  Lay(p, f, "Context",
      {{K::CommandButton, "LabelNa", "Label", nullptr, &kLabel},
       {K::Label, "LabLen", ""},
       {K::CommandButton, "StyleNo", "Style", nullptr, &kStyle},
       {K::CommandButton, "PcsNa", "Pcs Name", nullptr, &kPcsName},
       {K::CommandButton, "PcsSubNa", "Sub Name", nullptr, &kPcsSubName},
       {K::CommandButton, "PcsAnnotation", "Annotation", nullptr, &kPcsAnnotation},
       {K::CheckBox, "DspDubSizBox", "Text 2 Times", nullptr, nullptr, TextTwice},
       {K::Frame, "Frame2", "Direction"},
       {K::OptionButton, "FixFree", "Free", "Frame2", nullptr, FixOption},
       {K::OptionButton, "FixAll", "All Fix", "Frame2", nullptr, FixOption},
       {K::OptionButton, "Fix180", "Fix 180", "Frame2", nullptr, FixOption},
       {K::OptionButton, "Fix90", "Fix 90", "Frame2", nullptr, FixOption},
       {K::OptionButton, "FixMir", "Fix Mirror", "Frame2", nullptr, FixOption},
       {K::CheckBox, "FixAssortChk", "Fix Assort", nullptr, nullptr, FixAssort},
       {K::Frame, "Frame1", "Display"},
       {K::CheckBox, "DspStyleBox", "Dsp Style", "Frame1", nullptr, DisplayBox<&command::MarkerDisplayOptions::DspStyleOption>},
       {K::CheckBox, "DspNameBox", "Dsp Name", "Frame1", nullptr, DisplayBox<&command::MarkerDisplayOptions::DspNameOption>},
       {K::CheckBox, "DspCodeBox", "Dsp Code", "Frame1", nullptr, CommandBox<&kDspCodeArr, ClearCodeLine>},
       {K::CheckBox, "DspNumBox", "Dsp Pcs No.", "Frame1", nullptr, CommandBox<&kDspNumArr, ClearNumberLine>},
       {K::CheckBox, "DspGrainBox", "Dsp Grain", "Frame1", nullptr, GrainBox},
       {K::OptionButton, "DepNorl", "Normal", "Frame1", nullptr, DependentOption},
       {K::OptionButton, "DepPcs", "Dep. Pcs", "Frame1", nullptr, DependentOption},
       {K::CheckBox, "DspPracBox", "Dsp Practic", "Frame1", nullptr, DisplayBox<&command::MarkerDisplayOptions::DspPracticeOption>},
       {K::CheckBox, "DspNocBox", "Dsp Notch", "Frame1", nullptr, DisplayBox<&command::MarkerDisplayOptions::DspNotchOption>},
       {K::CheckBox, "DspSymBox", "Dsp Symbox", "Frame1", nullptr, DisplayBox<&command::MarkerDisplayOptions::DspSymbolOption>},
       {K::CheckBox, "DspTail", "Tail Line", "Frame1", nullptr, TailBox},
       {K::CheckBox, "DspPaintBox", "Paint", "Frame1", nullptr, DisplayBox<&command::MarkerDisplayOptions::DspPaintOption>},
       {K::CheckBox, "DspStockBox", "Stock PcsNa", "Frame1", nullptr, CommandBox<&kDspStock, ClearStockLabel>},
       {K::CheckBox, "NotchChk", "Notch Match", nullptr, nullptr, CheckNotchBox}});
  f.on.Load = [&p](ui::Form& form) { ContextLoad(p, form); };
}

// ---- LatticeFrm

constexpr PanelCommand kLatticeX{"LatticeX", 3, 1, 2, {kValue, kValue}};
constexpr PanelCommand kLatticeY{"LatticeY", 3, 2, 2, {kValue, kValue}};
constexpr PanelCommand kFixMatch{"FixMatch", 3, kNoWords, 0, {}};
constexpr PanelCommand kClearMatch{"ClearMatch", 3, kNoWords, 0, {}};
constexpr PanelCommand kInfoMatch{"InfoMatch", 3, kNoWords, 0, {}};
constexpr PanelCommand kReMatch{"ReMatch", 3, kNoWords, 0, {}};

// "Start Match": every piece off the fabric first; then a stock piece is
// taken, dropped and, with "Notch Match", its notch picked, over again.
void StartMatch(Program& p, ui::Control&) {
  command::CancelMarkerCommand(p);
  ReleaseAllPieces(p);
  const bool notch = p.shell.settings.LatticeOptions[0] != 0;
  static constexpr PanelCommand kTwo{"StartMatch", 3, 3, 2, {kPickUp, kDrop}, {}, 1};
  static constexpr PanelCommand kThree{"StartMatch", 3, 3, 3, {kPickUp, kDrop, kNotch}, {}, 1};
  StartPanelCommand(p, notch ? kThree : kTwo);
}

template <size_t Option>
void LatticeBox(Program& p, ui::Control& box) {
  if (Quiet(p)) return;
  p.shell.settings.LatticeOptions[Option] = Ticked(box);
  if (Option != 0) {
    view::ResetMarkerFrame(p);
    Redraw(p);
  }
}

void LatticeLoad(Program& p, ui::Form& f) {
  words::LoadMarkerCommandWords(p, 3, 0);
  const auto& o = p.shell.settings.LatticeOptions;
  Show(p, f, "NotchMatch", o[0] != 0);
  Show(p, f, "ViewLatticeChk", o[1] != 0);
  Show(p, f, "ViewSlantChk", o[2] != 0);
  // The lists open on "Free" and on both directions.
  for (auto [name, entry] : {std::pair{"FirstCmb", 0}, std::pair{"OtherCmb", 2}}) {
    ui::Control& c = f.Get(name);
    if (entry < static_cast<int32_t>(c.items.size())) c.listIndex = entry, c.text = c.items[static_cast<size_t>(entry)];
  }
}

void DesignLattice(Program& p, ui::Form& f) {
  Lay(p, f, "Lattice",
      {{K::CommandButton, "LatticeX", "Lattice X", nullptr, &kLatticeX},
       {K::CommandButton, "LatticeY", "Lattice Y", nullptr, &kLatticeY},
       {K::CheckBox, "ViewLatticeChk", "View Lattice", nullptr, nullptr, LatticeBox<1>},
       {K::CheckBox, "ViewSlantChk", "View Slant", nullptr, nullptr, LatticeBox<2>},
       {K::Frame, "Frame2", "Match"},
       {K::Label, "Fix1Lb", "First Pcs", "Frame2"},
       {K::ComboBox, "FirstCmb", "", "Frame2"},
       {K::Label, "OtherLb", "Other Pcs", "Frame2"},
       {K::ComboBox, "OtherCmb", "", "Frame2"},
       {K::CheckBox, "NotchMatch", "Notch Match", "Frame2", nullptr, LatticeBox<0>},
       {K::CommandButton, "StartMatch", "Start Match", "Frame2", nullptr, StartMatch},
       {K::CommandButton, "FixMatch", "Fix Match", "Frame2", &kFixMatch},
       {K::CommandButton, "ClearMatch", "Clear Match", "Frame2", &kClearMatch},
       {K::CommandButton, "InfoMatch", "Info Match", "Frame2", &kInfoMatch},
       {K::CommandButton, "ReMatch", "Re-Match", "Frame2", &kReMatch}});
  f.on.Load = [&p](ui::Form& form) { LatticeLoad(p, form); };
}

// ---- CpyPcsFrm

constexpr PanelCommand kCpyPcs{"CpyPcs", 4, kNoWords, 0, {}};
constexpr PanelCommand kNocDepth{"NocDepth", 4, 2, 1, {kValue}, {"> 0"}};
constexpr PanelCommand kNocWidth{"NocWidth", 4, 4, 1, {kValue}, {"> 0"}};

// "Rot180 Copy" and "Mirror Copy": copies of that turn, then the choices
// of the garment window and this one start again.
template <int16_t Type>
void TypedCopy(Program& p, ui::Control& button) {
  Show(p, *button.form, "CpyTp", 1, Type);
  StartPanelCommand(p, kCpyPcs);
  files::ResetAssortFlags(p);
}

void AllCode(Program& p, ui::Control& box) {
  if (!Quiet(p)) p.pieces.AllCodeOption = Ticked(box);
}

void CopyActivate(Program& p) {
  words::LoadMarkerCommandWords(p, 4, 1);
  words::LoadMarkerCommandWords(p, 4, 3);
}

void DesignCopy(Program& p, ui::Form& f) {
  Lay(p, f, "Copy Pieces",
      {{K::Frame, "Frame2", "Copy"},
       {K::CheckBox, "AllCode", "All Code", "Frame2", nullptr, AllCode},
       {K::Label, "CodeLb", "Code", "Frame2"},
       {K::ComboBox, "CodeCmb", "", "Frame2"},
       {K::Label, "PatIdLb", "Pat Id", "Frame2"},
       {K::ComboBox, "PatIdCmb", "", "Frame2"},
       {K::OptionButton, "CpyTp", "Rot180 Copy", "Frame2", nullptr, nullptr, 0},
       {K::OptionButton, "CpyTp", "Mirror Copy", "Frame2", nullptr, nullptr, 1},
       {K::Label, "CpyNoLb", "Cpy No", "Frame2"},
       {K::ComboBox, "CpyNoCmb", "", "Frame2"},
       {K::CommandButton, "CpyPcs", "Copy Pcs", "Frame2", &kCpyPcs},
       {K::CommandButton, "Rot180Copy", "Rot180 Copy", nullptr, nullptr, TypedCopy<0>},
       {K::CommandButton, "MirrorCopy", "Mirror Copy", nullptr, nullptr, TypedCopy<1>},
       {K::CommandButton, "Rot180", "Turn 180", nullptr, nullptr, Refuse},
       {K::CommandButton, "RelSame", "Release Same", nullptr, nullptr, Refuse},
       {K::CommandButton, "DelOneNotch", "Delete Notch", nullptr, nullptr, Refuse},
       {K::CommandButton, "NocDepth", "Notch Depth", nullptr, &kNocDepth},
       {K::CommandButton, "NocWidth", "Notch Width", nullptr, &kNocWidth},
       {K::CommandButton, "AddMarkNoc", "Add Notch", nullptr, nullptr, Refuse}});
  f.on.Load = [&p](ui::Form&) { files::FillCopyCodeList(p); };
  f.on.Activate = [&p](ui::Form&) { CopyActivate(p); };
}

// ---- PartFrm

constexpr PanelCommand kRedoAllow{"RedoAllow", 5, kNoWords, 0, {}};
constexpr PanelCommand kAllAllowOver{"AllAllowOver", 5, 1, 1, {kValue}};
constexpr PanelCommand kPcsAllowOver{"PcsAllowOver", 5, 2, 2, {kPiece, kValue}};
constexpr PanelCommand kGridVal{"GridVal", 5, 8, 1, {kValue}, {"> 0"}};

template <int16_t MarkerSettings::*Option>
void PartBox(Program& p, ui::Control& box) {
  if (Quiet(p)) return;
  p.shell.settings.*Option = Ticked(box);
  Redraw(p);
}

void PartLoad(Program& p, ui::Form& f) {
  const MarkerSettings& s = p.shell.settings;
  Show(p, f, "ViewGrid", s.PartViewGrid != 0);
  Show(p, f, "DrawGrid", s.PartDrawGrid != 0);
  // The setting file keeps View Mirror; the box shows it though its
  // command is not designed, and a click gives it back unchanged.
  Show(p, f, "ViewMirror", s.PartViewMirror != 0);
  if (ui::Control* c = f.Find("GridValLab")) c->caption = vb::CStr(s.PartGridSize);
}

void DesignPart(Program& p, ui::Form& f) {
  Lay(p, f, "Parts",
      {{K::Frame, "Frame1", "Allowance"},
       {K::CommandButton, "RedoAllow", "No Allowance", "Frame1", &kRedoAllow},
       {K::CommandButton, "AllAllowOver", "All Over", "Frame1", &kAllAllowOver},
       {K::CommandButton, "PcsAllowOver", "Pcs Over", "Frame1", &kPcsAllowOver},
       {K::Frame, "Frame3", "Grid"},
       {K::CommandButton, "GridVal", "Grid Size", "Frame3", &kGridVal},
       {K::Label, "GridValLab", "", "Frame3"},
       {K::CheckBox, "ViewGrid", "View Grid", "Frame3", nullptr, PartBox<&MarkerSettings::PartViewGrid>},
       {K::CheckBox, "DrawGrid", "Draw Grid", "Frame3", nullptr, PartBox<&MarkerSettings::PartDrawGrid>},
       {K::Frame, "Frame2", "Partition"},
       {K::CheckBox, "ViewMirror", "View Mirror", "Frame2", nullptr, Refuse},
       {K::CommandButton, "PartAnyPos", "Any Pos", "Frame2", nullptr, Refuse},
       {K::CommandButton, "Part2Pos", "2 Pos", "Frame2", nullptr, Refuse},
       {K::CommandButton, "PartMidPos", "Mid Pos", "Frame2", nullptr, Refuse},
       {K::CommandButton, "PartQuarPos", "1/4 Pos", "Frame2", nullptr, Refuse},
       {K::CommandButton, "TrimLeng", "Trim Length", "Frame2", nullptr, Refuse},
       {K::CommandButton, "PartMark", "Part Mark", "Frame2", nullptr, Refuse}});
  f.on.Load = [&p](ui::Form& form) { PartLoad(p, form); };
}

// ---- GroupFrm

constexpr PanelCommand kStartRangeGp{"StartRangeGp", 6, 1, 1, {kPiece}, {}, 1};
constexpr PanelCommand kEndRangeGp{"EndRangeGp", 6, kNoWords, 0, {}};
constexpr PanelCommand kReleaseGp{"ReleaseGp", 6, kNoWords, 0, {}};
constexpr PanelCommand kOutGp{"OutGp", 6, kNoWords, 0, {}};
constexpr PanelCommand kRepeatGp{"RepeatGp", 6, kNoWords, 0, {}};

// "Move Group" and "Slide Group" move the selection, shown highlighted.
template <bool Slide>
void GroupMove(Program& p, ui::Control&) {
  static constexpr PanelCommand kMove{"MoveGp", 6, 5, 1, {kPoint}, {}, 0, kMoveGroupCode};
  static constexpr PanelCommand kSlide{"SlideGp", 6, 6, 1, {kPoint}, {}, 0, kSlideGroupCode};
  StartPanelCommand(p, Slide ? kSlide : kMove);
  placement::DrawSelection(p, 1);
}

void DesignGroup(Program& p, ui::Form& f) {
  Lay(p, f, "Groups",
      {{K::Frame, "Frame0", "Range Group"},
       {K::CommandButton, "StartRangeGp", "Start Range", "Frame0", &kStartRangeGp},
       {K::CommandButton, "EndRangeGp", "End Range", "Frame0", &kEndRangeGp},
       {K::CommandButton, "ReleaseGp", "Release", "Frame0", &kReleaseGp},
       {K::CommandButton, "OutGp", "Out Group", "Frame0", &kOutGp},
       {K::CommandButton, "MoveGp", "Move Group", "Frame0", nullptr, GroupMove<false>},
       {K::CommandButton, "SlideGp", "Slide Group", "Frame0", nullptr, GroupMove<true>},
       {K::CommandButton, "RepeatGp", "Repeat", "Frame0", &kRepeatGp},
       {K::Frame, "Frame1", "Line Group"},
       {K::CommandButton, "StartLineGp", "Start Line", "Frame1", nullptr, Refuse},
       {K::CommandButton, "EndLineGp", "End Line", "Frame1", nullptr, Refuse},
       {K::CommandButton, "DelLineGp", "Delete Line", "Frame1", nullptr, Refuse},
       {K::CommandButton, "GpShrinkWidth", "Shrink Width", "Frame1", nullptr, Refuse},
       {K::CommandButton, "GpShrinkLength", "Shrink Length", "Frame1", nullptr, Refuse}});
}

// ---- MeasureFrm

constexpr PanelCommand kHorizontal{"MeaHorizontal", 8, 1, 3, {kPoint, kPoint, kPoint}};
constexpr PanelCommand kVertical{"MeaVertical", 8, 2, 3, {kPoint, kPoint, kPoint}};
constexpr PanelCommand kSlant{"MeaSlant", 8, 3, 3, {kPoint, kPoint, kPoint}};
constexpr PanelCommand kScratch{"ScrAllMeas", 8, 4, 0, {}};
constexpr PanelCommand kMeaItv{"MeaItv", 8, 5, 2, {kPoint, kPoint}};
constexpr PanelCommand kMeaAddItv{"MeaAddItv", 8, 6, 2, {kPoint, kPoint}};

// "Angle": three picks, the second the vertex; the third asks as the second.
void MeasureAngle(Program& p, ui::Control&) {
  static constexpr PanelCommand kAngle{"MeaAng", 8, 7, 3, {kPoint, kPoint, kPoint}};
  StartPanelCommand(p, kAngle);
  p.steps.Prompt[3] = p.steps.Prompt[2];
}

void SnapOption(Program& p, ui::Control& option) {
  if (Quiet(p) || option.value != 1) return;
  const std::string_view n = option.name;
  const int16_t mode = n == "SnapVtxOpt" ? int16_t{1} : n == "SnapAllVtxOpt" ? int16_t{2} : int16_t{0};
  p.shell.settings.MeasureSnapMode = mode;
  p.steps.MarkerSnapMode = mode;
}

void MeasureLoad(Program& p, ui::Form& f) {
  const int16_t mode = p.steps.MarkerSnapMode;
  Show(p, f, mode == 1 ? "SnapVtxOpt" : mode == 2 ? "SnapAllVtxOpt" : "SnapFreeOpt", 1);
}

void DesignMeasure(Program& p, ui::Form& f) {
  Lay(p, f, "Measure",
      {{K::OptionButton, "SnapFreeOpt", "Free", nullptr, nullptr, SnapOption},
       {K::OptionButton, "SnapVtxOpt", "Pcs Vertex", nullptr, nullptr, SnapOption},
       {K::OptionButton, "SnapAllVtxOpt", "All Vertex", nullptr, nullptr, SnapOption},
       {K::PictureBox, "Horizontal", "", nullptr, &kHorizontal},
       {K::PictureBox, "Vertical", "", nullptr, &kVertical},
       {K::PictureBox, "Slant", "", nullptr, &kSlant},
       {K::CommandButton, "ScratchMeasure", "Scratch", nullptr, &kScratch},
       {K::Frame, "Frame1", "Interval"},
       {K::CommandButton, "MeasItv", "Interval", "Frame1", &kMeaItv},
       {K::CommandButton, "AddMeasItv", "Add Interval", "Frame1", &kMeaAddItv},
       {K::CommandButton, "MeasAng", "Angle", "Frame1", nullptr, MeasureAngle},
       {K::Label, "DspMeasure", "", "Frame1"}});
  // The three measure boxes show which way each measures.
  int16_t k = 1;
  for (const char* box : {"Horizontal", "Vertical", "Slant"}) f.Get(box).picture = ListPicture("MkMeaList", k++);
  f.on.Load = [&p](ui::Form& form) { MeasureLoad(p, form); };
}

}  // namespace

void SyncContextOptions(Program& p) {
  int16_t& mode = p.display.LabelLayoutMode;
  if (p.pieces.DependentDataFlag != 1) mode = static_cast<int16_t>(mode & ~2);
  ui::Form* f = p.os ? ui::FindForm(p.os->windows, "ContextFrm") : nullptr;
  if (!f) return;
  Filling quiet(p);
  ui::Control& dep = f->Get("DepPcs");
  dep.enabled = p.pieces.DependentDataFlag == 1;
  ui::SetValue(p.os->windows, f->Get("DspGrainBox"), (mode & 1) != 0 ? 1 : 0);
  ui::SetValue(p.os->windows, (mode & 2) != 0 ? dep : f->Get("DepNorl"), 1);
}

void ShowMeasureResult(Program& p, float value, std::string_view unit) {
  ui::Form* f = p.os ? ui::FindForm(p.os->windows, "MeasureFrm") : nullptr;
  if (ui::Control* c = f ? f->Find("DspMeasure") : nullptr) c->caption = vb::CStr(value);
  ui::Form* main = p.os ? ui::FindForm(p.os->windows, kMarkerWindow) : nullptr;
  ui::Control* row = main ? main->Find("OpMess") : nullptr;
  if (row && !row->panels.empty()) row->Panel(1).text = vb::CStr(value) + std::string(unit);
}

void ShowMarkerLabel(Program& p) {
  if (ui::Form* f = p.os ? ui::FindForm(p.os->windows, "ContextFrm") : nullptr) ShowMarkerLabel(p, *f);
}

void RegisterCommandPanels(Program& p) {
  ui::Ui& u = p.os->windows;
  ui::Register(u, "ContextFrm", [&p](ui::Form& f) { DesignContext(p, f); });
  ui::Register(u, "LatticeFrm", [&p](ui::Form& f) { DesignLattice(p, f); });
  ui::Register(u, "CpyPcsFrm", [&p](ui::Form& f) { DesignCopy(p, f); });
  ui::Register(u, "PartFrm", [&p](ui::Form& f) { DesignPart(p, f); });
  ui::Register(u, "GroupFrm", [&p](ui::Form& f) { DesignGroup(p, f); });
  ui::Register(u, "MeasureFrm", [&p](ui::Form& f) { DesignMeasure(p, f); });
}

}  // namespace marker::shell
