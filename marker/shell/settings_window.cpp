// marker/shell: the settings window SetFrm and the button window ButtonFrm
// (settings_window.h). Every control edits p.shell.settings at once; the
// window keeps only the page last filled, the device chosen and the folder
// picker's target (SettingsWindowState).
#include "marker/shell/settings_window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "common/setup_lists.h"
#include "common/vb_number.h"
#include "common/vb_string.h"
#include "common/vb_value.h"
#include "marker/command/engine.h"
#include "marker/command/typed_values.h"
#include "marker/program.h"
#include "marker/shell/main_window.h"
#include "marker/shell/panels.h"
#include "marker/shell/settings_files.h"
#include "marker/view/numeric.h"
#include "marker/view/texts.h"
#include "marker/words/forms.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/setup_window.h"
#include "platform/ttf.h"

namespace marker::shell {

namespace {

namespace ui = platform::ui;
namespace fs = std::filesystem;
namespace setup = platform::setup;

constexpr std::string_view kSetupWindow = "SetFrm";
constexpr std::string_view kButtonWindow = "ButtonFrm";
constexpr int16_t kSetupForm = 11, kButtonForm = 2;
constexpr std::string_view kSetupFilter = "Setup File|*.SET|All File|*.*|";

struct UnitEntry {
  float factor;
  const char* name;
};
constexpr UnitEntry kUnits[] = {{1000, " m"}, {10, "cm"}, {1, "mm"}, {304.801f, "ft"}, {25.4f, "in"}};

// ---- Shared steps -------------------------------------------------------------------

ui::Ui& Windows(Program& p) { return p.os->windows; }
ui::Form* Window(Program& p, std::string_view name) { return p.os ? ui::FindForm(Windows(p), name) : nullptr; }
ui::Form* SetupForm(Program& p) { return Window(p, kSetupWindow); }
ui::Control* Find(Program& p, std::string_view name, int16_t index = -1) {
  ui::Form* f = SetupForm(p);
  return f ? f->Find(name, index) : nullptr;
}
SettingsWindowState& State(Program& p) { return p.shell.setupWindow; }
bool Filling(Program& p) { return State(p).Filling != 0; }

// Changes the program makes to its own controls raise no handler.
struct Quiet {
  SettingsWindowState& w;
  int16_t held;
  explicit Quiet(Program& p) : w(State(p)), held(w.Filling) { w.Filling = 1; }
  ~Quiet() { w.Filling = held; }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;
};

// Selects entry `index` of a list (its click runs); an index the list lacks
// leaves the list as it was.
void Select(Program& p, ui::Control* list, int32_t index) {
  if (index >= 0) setup::SelectEntry(Windows(p), list, index);
}
// The same, its click running also when the list shows that entry already.
void SelectAgain(Program& p, ui::Control* list, int32_t index) {
  if (!list || index < 0 || index >= static_cast<int32_t>(list->items.size())) return;
  if (list->listIndex == index) {
    const int16_t held = State(p).Filling;
    State(p).Filling = 1;
    ui::SetListIndex(Windows(p), *list, -1);
    State(p).Filling = held;
  }
  ui::SetListIndex(Windows(p), *list, index);
}
void Text(Program& p, ui::Control* box, std::string text) { setup::ShowText(Windows(p), box, std::move(text)); }
void Tick(Program& p, ui::Control* box, int32_t value) {
  if (box && box->value != value) ui::SetValue(Windows(p), *box, value);
}
int16_t Checked(Program& p, std::string_view name, int16_t held) {
  ui::Control* c = Find(p, name);
  return c ? static_cast<int16_t>(c->value != 0 ? 1 : 0) : held;
}
// A list's entry, -1 (none chosen) read as 0.
int16_t ListIndex(Program& p, std::string_view name) {
  ui::Control* c = Find(p, name);
  return c ? static_cast<int16_t>(std::max<int32_t>(c->listIndex, 0)) : int16_t{0};
}
std::string Display(const Program& p, float v) { return vb::CStr(view::MkRoundForDisplay(p, v)); }

// A typed box's value; false (the evaluator's message shown) when it does
// not evaluate, and the setting then stays. `plain` reads a decimal even
// where inch values are typed as whole.eighths.
bool Evaluate(Program& p, std::string_view name, float& value, bool plain = false) {
  ui::Control* box = Find(p, name);
  if (!box) return false;
  std::string text = box->text;
  int16_t& off = p.view.MkEighthsDisplayOff;
  const int16_t held = off;
  if (plain) off = 1;
  int16_t ok = 0;
  float v = 0;
  command::MkEvaluateExpression(p, text, ok, v);
  off = held;
  if (ok != 1) return false;
  value = v;
  return true;
}

MarkerDeviceSetup& InputDevice(Program& p) {
  MarkerSettings& s = p.shell.settings;
  return State(p).SelectedPeripheral == 1 ? s.DigitizerSetup : s.TraceInputSetup;
}
MarkerPlotterSetup& PlotterSlot(Program& p) {
  MarkerSettings& s = p.shell.settings;
  return s.PlotterSetupTable[static_cast<size_t>(std::clamp<int16_t>(s.CurrentPlotterSlot, 1, 3))];
}
bool PlotterChosen(Program& p) { return State(p).SelectedPeripheral >= 2 && State(p).SelectedPeripheral <= 4; }
// Slot 1's plotter type is the one the plot stream writes for.
void PlotterChanged(Program& p) {
  MarkerSettings& s = p.shell.settings;
  s.MkPlotterType = static_cast<int16_t>(s.PlotterSetupTable[1].PackedCode % 10);
}

// The button mode word and codes of the device chosen: the tracing device
// for 0 (and a negative choice), the digitizer for 1.
int16_t* ButtonWord(Program& p) {
  MarkerSettings& s = p.shell.settings;
  const int16_t k = std::max<int16_t>(State(p).SelectedPeripheral, 0);
  return k == 0 ? &s.TraceButtonWord : k == 1 ? &s.DigitizerButtonWord : nullptr;
}
std::array<std::string, kButtonEntries>* ButtonTable(Program& p) {
  MarkerSettings& s = p.shell.settings;
  const int16_t k = std::max<int16_t>(State(p).SelectedPeripheral, 0);
  return k == 0 ? &s.TraceButtonTable : k == 1 ? &s.DigitizerButtonTable : nullptr;
}

// The plot window's paper size, as its own words show it: "L…,W…" in its
// label PaperLWLab, while its button InputPaperLw keeps its caption "Input
// Paper Size". The settings dialog does not write the size onto that
// button: where the size stands is the plot window's own choice.
void ShowPlotPaper(Program& p) {
  ui::Form* plot = Window(p, "PlotFrm");
  if (plot && plot->visible) words::LoadMarkerFileWords(p, 4, 5);
}

// ---- Page 0: the peripherals --------------------------------------------------------

void ShowNetworkBoxes(Program& p, bool network) { setup::EnableNetworkBoxes(SetupForm(p), network); }
void EmptyNetworkBoxes(Program& p) { setup::EmptyNetworkBoxes(Windows(p), SetupForm(p)); }
bool ShowNetworkPath(Program& p) { return setup::ShowNetworkPath(Windows(p), SetupForm(p), PlotterSlot(p).DevicePath); }

void FillInputDevice(Program& p) {
  const MarkerDeviceSetup& d = InputDevice(p);
  setup::FillInputDevicePage(Windows(p), SetupForm(p),
                             {State(p).SelectedPeripheral == 0, d.PackedCode, d.CommSettings, d.SizeIndex, d.Resolution,
                              d.RecordFormat});
  words::LoadMarkerFileWords(p, 1, 11);
}

void FillPlotter(Program& p) {
  const MarkerPlotterSetup& s = PlotterSlot(p);
  setup::FillPlotterPage(Windows(p), SetupForm(p),
                         {s.PackedCode, s.CommSettings, s.PaperWidthIndex, s.Resolution, s.DevicePath});
}

void ClickPeri(Program& p, ui::Control& list) {
  if (Filling(p) || list.listIndex < 0) return;
  const int16_t k = static_cast<int16_t>(list.listIndex);
  State(p).SelectedPeripheral = k;
  if (k >= 2) p.shell.settings.CurrentPlotterSlot = static_cast<int16_t>(k - 1);
  FillPeripheralTab(p);
  // The button window belongs to the device that was chosen.
  if (ui::Form* b = Window(p, kButtonWindow)) ui::Unload(Windows(p), *b);
}

void ClickDevice(Program& p, ui::Control& list) {
  if (Filling(p) || list.listIndex < 0) return;
  const int16_t k = static_cast<int16_t>(list.listIndex);
  if (PlotterChosen(p)) {
    const int16_t type = k == 9 ? int16_t{0} : static_cast<int16_t>(k + 1);
    MarkerPlotterSetup& slot = PlotterSlot(p);
    slot.PackedCode = static_cast<int16_t>(slot.PackedCode / 10 * 10 + type);
    PlotterChanged(p);
    return;
  }
  MarkerDeviceSetup& d = InputDevice(p);
  d.PackedCode = static_cast<int16_t>(d.PackedCode / 10 * 10 + k + (State(p).SelectedPeripheral == 1 ? 1 : 0));
}

void ClickPort(Program& p, ui::Control& list) {
  if (Filling(p) || list.listIndex < 0) return;
  const int16_t k = static_cast<int16_t>(list.listIndex);
  if (!PlotterChosen(p)) {
    MarkerDeviceSetup& d = InputDevice(p);
    d.PackedCode = static_cast<int16_t>(k * 10 + d.PackedCode % 10 + 10);
    return;
  }
  MarkerPlotterSetup& slot = PlotterSlot(p);
  slot.PackedCode = static_cast<int16_t>(k * 10 + slot.PackedCode % 10 + 10);
  PlotterChanged(p);
  const bool network = k == vb::kSetupPortNetwork;
  ShowNetworkBoxes(p, network);
  if (!network) return EmptyNetworkBoxes(p);
  if (!ShowNetworkPath(p)) EmptyNetworkBoxes(p);
}

void ChangeCommSettings(Program& p, ui::Control& box) {
  if (Filling(p)) return;
  if (PlotterChosen(p)) PlotterSlot(p).CommSettings = box.text;
  else InputDevice(p).CommSettings = box.text;
}

void ClickSize(Program& p, ui::Control& list) {
  if (Filling(p) || list.listIndex < 0) return;
  const int16_t k = static_cast<int16_t>(list.listIndex);
  if (PlotterChosen(p)) PlotterSlot(p).PaperWidthIndex = k;
  else InputDevice(p).SizeIndex = k;
}

void ChangeResolution(Program& p, ui::Control& box) {
  int16_t n = 0;
  if (Filling(p) || !vb::ParseSetupResolution(box.text, n)) return;
  if (PlotterChosen(p)) PlotterSlot(p).Resolution = n;
  else InputDevice(p).Resolution = n;
}

void ChangeFormat(Program& p, ui::Control& box) {
  if (Filling(p) || PlotterChosen(p)) return;
  InputDevice(p).RecordFormat = box.text;
}

void ShowButtonWindow(Program& p, int16_t tens) {
  int16_t* word = ButtonWord(p);
  if (!word) return;
  *word = static_cast<int16_t>(*word % 10 + tens);
  words::ShowMarkerForm(p, kButtonForm);
  ui::Form& b = ui::Load(Windows(p), kButtonWindow);
  if (b.visible) ui::UserActivate(Windows(p), b);  // the new button count shows at once
  else ui::Show(Windows(p), b);
}

void ClickSetBatchFile(Program& p) {
  std::string path, refused;
  if (!setup::TypedNetworkPath(SetupForm(p), path, refused)) {
    words::MarkerMessage(p, words::kMkMsgSetupTextRefused, refused);
    return;
  }
  MarkerPlotterSetup& slot = PlotterSlot(p);
  const std::string held = slot.DevicePath;
  slot.DevicePath = path;
  std::string error;
  if (vb::WriteNetworkCopyBatchFile(slot.DevicePath, p.shell.settings.PlotFolder, &error)) return;
  slot.DevicePath = held;
  words::MarkerMessage(p, words::kMkMsgPreparedError, error);
}

// ---- Page 1: drawing count, scale, paper, origin, unit and fonts ----------------------

void ClickCount(Program& p, ui::Control& list) {
  if (!Filling(p) && list.listIndex >= 0)
    p.shell.settings.DrawingCount = vb::kSetupDrawingCounts[std::min<int32_t>(list.listIndex, 7)];
}
void ClickScale(Program& p, ui::Control& list) {
  if (!Filling(p) && list.listIndex >= 0)
    p.shell.settings.DrawingScale = vb::kSetupDrawingScales[std::min<int32_t>(list.listIndex, 7)];
}
void ClickPaper(Program& p, ui::Control& list) {
  if (!Filling(p) && list.listIndex >= 0) p.shell.settings.PaperSizeIndex = static_cast<int16_t>(std::min<int32_t>(list.listIndex, 4));
}
// The origin chosen is kept in the settings file; nothing else uses it.
void ClickOrigin(Program& p, ui::Control& list) {
  if (!Filling(p) && list.listIndex >= 0) p.shell.settings.OriginIndex = static_cast<int16_t>(list.listIndex);
}
void ClickAngle(Program& p, ui::Control& list) {
  if (Filling(p)) return;
  MarkerSettings& s = p.shell.settings;
  if (list.listIndex > 0) {
    s.AngleFactor = 1;
    s.AngleName = "Rad";
  } else {
    s.AngleFactor = static_cast<float>(3.14159265358979 / 180);
    s.AngleName = "Deg";
  }
}

void ClickUnit(Program& p, ui::Control& list) {
  if (Filling(p)) return;
  MarkerSettings& s = p.shell.settings;
  const int32_t k = list.listIndex;
  if (k >= 0 && k <= 4) {
    float& dxf = p.exchange.DxfScaleFactor;
    if (k == 1 && s.MarkerUnitFactor == 25.4f && dxf == 1) dxf = 10;
    if (k == 4 && s.MarkerUnitFactor == 10 && dxf == 10) dxf = 1;
    ChangeMarkerUnit(p, kUnits[k].factor);
    s.UnitName = kUnits[k].name;
  }
  SetMarkerUnit(p);
  // The paper's boxes show its size in the new unit.
  Quiet q(p);
  Text(p, Find(p, "PlotPaperL"), Display(p, s.PlotPaperLength));
  Text(p, Find(p, "PlotPaperW"), Display(p, s.PlotPaperWidth));
}

void ClickEighths(Program& p, ui::Control& box) {
  if (Filling(p)) return;
  MarkerSettings& s = p.shell.settings;
  s.MkInchEighthsFlag = static_cast<int16_t>(box.value != 0 ? 1 : 0);
  if (s.MarkerUnitFactor == 25.4f) return;
  s.MkInchEighthsFlag = 0;
  Quiet q(p);
  Tick(p, &box, 0);
}

void OkPlotPaper(Program& p) {
  MarkerSettings& s = p.shell.settings;
  float v = 0;
  if (Evaluate(p, "PlotPaperL", v)) s.PlotPaperLength = v;
  if (Evaluate(p, "PlotPaperW", v)) s.PlotPaperWidth = v;
  if (Evaluate(p, "PaperRatioL", v, true)) s.PlotPaperRatioL = v;
  if (Evaluate(p, "PaperRatioW", v, true)) s.PlotPaperRatioW = v;
  ShowPlotPaper(p);
}

void CancelPlotPaper(Program& p) {
  Quiet q(p);
  Text(p, Find(p, "PlotPaperL"), Display(p, p.shell.settings.PlotPaperLength));
  Text(p, Find(p, "PlotPaperW"), Display(p, p.shell.settings.PlotPaperWidth));
}

// The language of every window follows the box at once.
void ClickEnglish(Program& p, ui::Control& box) {
  if (Filling(p)) return;
  int16_t& flag = p.shell.settings.MarkerEnglishFlag;
  const int16_t now = static_cast<int16_t>(box.value != 0 ? 1 : 0);
  if ((flag != 0) == (now != 0)) return;
  flag = now;
  Windows(p).codePage = now != 0 ? 1252 : 950;
  ReloadMarkerWords(p);
}

// ---- Page 2: properties -------------------------------------------------------------------

struct Flag {
  std::string_view box;
  int16_t MarkerSettings::*value;
};

void FillLoadRotationCaption(Program& p) {
  ui::Control* box = Find(p, "LoadRotChk");
  if (!box) return;
  const std::string& was = box->caption;
  const std::string angle = vb::CStr(p.shell.settings.LoadRotation);
  if (was.find('L') != std::string::npos) {
    box->caption = was.substr(0, 7) + angle;
    return;
  }
  // Characters, not bytes: a Chinese character is two bytes of Big5, and
  // half of one would show a broken glyph.
  const vb::CodePage cp = p.shell.settings.MarkerEnglishFlag != 0 ? vb::CodePage::Windows1252 : vb::CodePage::Big5;
  size_t first = 0, last = 0;  // the first character's end, the last one's start
  for (size_t i = 0; i < was.size();) {
    const size_t n = vb::IsLeadByte(static_cast<unsigned char>(was[i]), cp) && i + 1 < was.size() ? 2 : 1;
    if (i == 0) first = n;
    last = i;
    i += n;
  }
  box->caption = was.empty() ? angle : was.substr(0, first) + angle + (last >= first ? was.substr(last) : std::string());
}

// The context window's "Dep. Pcs", when it is open and chosen.
bool DependentPiecesChosen(Program& p) {
  ui::Form* context = Window(p, "ContextFrm");
  ui::Control* dep = context ? context->Find("DepPcs") : nullptr;
  return dep && dep->value != 0;
}

// "OK" of the properties page reads it back; a value that does not
// evaluate keeps its setting. Nothing is drawn or written.
void OkProperty(Program& p) {
  MarkerSettings& s = p.shell.settings;
  float v = 0;
  if (Evaluate(p, "SectionTxt", v)) {
    const float n = std::nearbyint(v);  // halves to even
    if (n > 0 && n <= 32767) s.Section = static_cast<int16_t>(n);
  }
  if (Evaluate(p, "PcsNaTxt", v)) s.NameSize = v;
  s.PieceTextType = ListIndex(p, "PcsTxTpCbx");
  if (Evaluate(p, "StiValTxt", v)) s.SeamValue = v;
  s.NotchType = static_cast<int16_t>(ListIndex(p, "NocTpCbx") + 1);
  if (Evaluate(p, "NocValTxt", v)) s.NotchValue = v;
  if (Evaluate(p, "HaAngTxt", v, true)) s.HatchAngle = v;
  if (Evaluate(p, "HaWidTxt", v)) s.HatchWidth = v;
  s.HatchType = ListIndex(p, "HaTpCbm");
  s.ConnectFlag = Checked(p, "Conn", s.ConnectFlag);
  s.NearFlag = Checked(p, "Near", s.NearFlag);
  s.TextDirection = ListIndex(p, "TxDirCbx");
  if (Evaluate(p, "TxDstWordTxt", v)) s.CharDistance = v;
  if (Evaluate(p, "TxDstRowTxt", v)) s.RowDistance = v;
  if (Evaluate(p, "TxWidTxt", v)) s.TextWidth = v;
  if (Evaluate(p, "TxHigTxt", v)) s.TextHeight = v;
  if (Evaluate(p, "TxAngTxt", v, true)) s.TextAngle = v;
  s.TextType = ListIndex(p, "TxTpCbx");
  if (Evaluate(p, "DimSizTxt", v)) s.DimensionTextSize = v;
  s.DimensionDecimals = ListIndex(p, "DimDecCbx");
  if (Evaluate(p, "ClothWidTxt", v)) p.fabric.FabricWidth = v;
  s.LoadRotateFlag = Checked(p, "LoadRotChk", s.LoadRotateFlag);
  s.TailLineFlag = Checked(p, "TailLineChk", s.TailLineFlag);
  s.DspNameFlag = s.DspStyleFlag = Checked(p, "DspNameChk", s.DspNameFlag);
  const auto mode = [&p](std::string_view box, int16_t& m) {
    const ui::Control* c = Find(p, box);
    if (!c) return;
    if (m == 0 && c->value != 0) m = 1;
    else if (m > 0 && c->value == 0) m = 0;
  };
  mode("DspCodChk", s.DspCodeMode);
  mode("DspNumChk", s.DspNumMode);
  s.PaintPiecesFlag = Checked(p, "DspCorChk", s.PaintPiecesFlag);
  s.DspGrainMode = Checked(p, "DspGrainChk", static_cast<int16_t>(s.DspGrainMode & 1));
  const int16_t context = Checked(p, "DspCtxChk", s.DspContextFlags[0]);
  s.DspContextFlags.fill(context);
  if (ui::Form* f = Window(p, "ContextFrm"))
    for (std::string_view n : {"DspPracBox", "DspNocBox", "DspSymBox"}) Tick(p, f->Find(n), context);
  if (DependentPiecesChosen(p)) s.DspGrainMode = static_cast<int16_t>(s.DspGrainMode + 2);
}

// ---- Page 3: paths ---------------------------------------------------------------------

using setup::kPathBoxes;
std::string& FolderOf(MarkerSettings& s, int16_t target) {
  switch (target) {
    case 1: return s.SetupFolder;
    case 2: return s.SizeFolder;
    case 3: return s.PictureFolder;
    case 4: return s.GraphFolder;
    case 5: return s.GarmentFolder;
    case 6: return s.MarkerFolder;
    default: return s.PlotFolder;
  }
}

void PickFolder(Program& p, int16_t target) {
  SettingsWindowState& w = State(p);
  w.PathTarget = target;
  w.PickerFolder = setup::PickerStart(FolderOf(p.shell.settings, target));
  {
    Quiet q(p);
    setup::FillDriveList(Windows(p), SetupForm(p), w.PickerFolder);
  }
  setup::FillFolderList(SetupForm(p), w.PickerFolder);
  setup::ShowFolderPicker(SetupForm(p), true);
}

void ChangeDrive(Program& p, ui::Control& drives) {
  if (!Filling(p)) setup::OpenChosenDrive(SetupForm(p), drives, State(p).PickerFolder);
}

// A double click opens the folder of the entry.
void OpenFolder(Program& p, ui::Control& list) { setup::OpenPickerEntry(SetupForm(p), list, State(p).PickerFolder); }

// The folder taken ends in one backslash, a drive's root too.
void PathOk(Program& p) {
  SettingsWindowState& w = State(p);
  setup::ShowFolderPicker(SetupForm(p), false);
  if (w.PathTarget < 1 || w.PathTarget > 7) return;
  const std::string folder = setup::PickedFolder(w.PickerFolder);
  {
    Quiet q(p);
    Text(p, Find(p, kPathBoxes[w.PathTarget - 1]), folder);
  }
  FolderOf(p.shell.settings, w.PathTarget) = folder;
  w.PathTarget = 0;
}

// ---- The settings file buttons --------------------------------------------------------

// The file dialog of a file button; false when cancelled. The tool windows
// are hidden around it.
bool ChooseSetupFile(Program& p, bool save, std::string& chosen) {
  command::CancelMarkerCommand(p);
  words::ShowMarkerForm(p, words::kHideAllForms);
  ui::FileDialogRequest r;
  r.save = save;
  r.filter = std::string(kSetupFilter);
  r.initDir = p.shell.settings.SetupFolder;
  r.fileName = view::FileNameOfPath(p.shell.SetupFilePath);
  r.fileMustExist = !save;
  r.overwritePrompt = save;
  ui::FileDialogResult result;
  try {
    result = p.os->dialogs.FileDialog(r);
  } catch (const std::exception&) {
    result.ok = false;
  }
  words::ShowMarkerForm(p, words::kShowAllForms);
  if (!result.ok || result.fileName.empty()) return false;
  chosen = result.fileName;
  return true;
}

void LoadSetupFile(Program& p) {
  std::string chosen;
  if (!ChooseSetupFile(p, false, chosen)) return;
  p.shell.SetupFilePath = chosen;
  words::LoadMarkerFileWords(p, 1, 10);
  MkReadSettingsFile(p);
  ShowPlotPaper(p);
  State(p).SettingsTab = -1;
  FillSetupDialogTab(p);
}

void SaveSetupFile(Program& p) {
  std::string chosen;
  if (!ChooseSetupFile(p, true, chosen)) return;
  const std::string held = p.shell.SetupFilePath;
  p.shell.SetupFilePath = chosen;
  if (!MkWriteSettingsFile(p)) p.shell.SetupFilePath = held;  // the settings still come from the old file
  words::LoadMarkerFileWords(p, 1, 10);
}

// The file a Windows path names on this machine, resolved through links,
// for comparing without regard to case.
std::string Resolved(std::string_view windowsPath) {
  std::error_code ec;
  fs::path host = platform::HostPath(windowsPath);
  fs::path canonical = fs::weakly_canonical(host, ec);
  return vb::UCase((ec ? host : canonical).lexically_normal().string());
}

bool NamedSetupSet(const std::string& path) { return vb::UCase(fs::path(path).filename().string()) == "SETUP.SET"; }

// Delete keeps the settings file in use and every Setup.set, however the
// path names it; the settings go on naming the file they came from.
void DeleteSetupFile(Program& p) {
  std::string chosen;
  if (!ChooseSetupFile(p, false, chosen)) return;
  const std::string target = Resolved(chosen);
  if (NamedSetupSet(vb::UCase(view::FileNameOfPath(chosen))) || NamedSetupSet(target) ||
      target == Resolved(p.shell.SetupFilePath)) {
    words::MarkerMessage(p, words::kMkMsgSetupKept, chosen);
    return;
  }
  words::MarkerMessage(p, words::kMkMsgDeleteFile, chosen);
  if (p.words.messages.MarkerMessageAnswer != ui::kAnswerYes) return;
  std::error_code ec;
  if (!fs::remove(platform::HostPath(chosen), ec) || ec)
    words::MarkerMessage(p, words::kMkMsgPreparedError, chosen + ": " + (ec ? ec.message() : std::string("not found")));
  words::LoadMarkerFileWords(p, 1, 10);
}

// ---- The button window ------------------------------------------------------------------

bool FourButtons(Program& p) {
  ui::Control* four = Find(p, "PeriButt4");
  return four && four->value != 0;
}

void ShowMethodCodes(Program& p, int16_t m) { setup::ShowMethodCodes(Window(p, kButtonWindow), FourButtons(p), m); }

void ClickMethod(Program& p, ui::Control& option) {
  if (Filling(p) || option.value == 0) return;
  const int16_t m = option.index;
  if (int16_t* word = ButtonWord(p)) *word = static_cast<int16_t>(*word / 10 * 10 + m);
  ShowMethodCodes(p, m);
}

void ActivateButtons(Program& p, ui::Form& f) {
  setup::ShowButtonCount(f, FourButtons(p), false);
  if (State(p).SelectedPeripheral < 0) State(p).SelectedPeripheral = 0;
  const int16_t* word = ButtonWord(p);
  setup::ShowMethodChosen(f, word ? static_cast<int16_t>(*word % 10) : int16_t{0});
  // The device's own codes, all sixteen, so that OK keeps what the hidden
  // boxes hold.
  if (const auto* table = ButtonTable(p)) setup::ShowButtonCodes(&f, *table);
}

void FinishButtons(Program& p) {
  setup::ButtonCodes codes;
  std::string refused;
  if (!setup::ReadButtonCodes(Window(p, kButtonWindow), codes, refused)) {
    words::MarkerMessage(p, words::kMkMsgSetupTextRefused, refused);
    return;
  }
  if (auto* table = ButtonTable(p)) *table = codes;
  if (ui::Form* f = Window(p, kButtonWindow)) ui::Unload(Windows(p), *f);
}

void DesignButtons(Program& p, ui::Form& f) {
  setup::DesignButtonWindow(Windows(p), f, {.boxBeforeLabel = true, .keysInBoxes = true, .firstMethodChosen = true});
  for (int16_t k = 0; k <= 4; ++k) f.Get("ButtRel", k).on.Click = [&p](ui::Control& c) { ClickMethod(p, c); };
  f.Get("FinishButtRel").on.Click = [&p](ui::Control&) { FinishButtons(p); };
  f.Get("ExitButtRel").on.Click = [&p](ui::Control&) {
    if (ui::Form* b = Window(p, kButtonWindow)) ui::Unload(Windows(p), *b);
  };
  f.on.Load = [&p](ui::Form& form) {
    form.topmost = true;
    words::LoadMarkerFileWords(p, 1, 2);
  };
  f.on.Resize = [&p](ui::Form& form) {
    const ui::Form* setup = Window(p, kSetupWindow);
    const float left = setup ? setup->left : form.left, top = setup ? setup->top + setup->height : form.top;
    const float height = p.shell.WindowFrameHeight * ui::kTwipsPerPixel + 1110;
    if (form.left != left || form.top != top || form.width != 7800 || form.height != height)
      ui::Move(Windows(p), form, left, top, 7800, height);
  };
  f.on.Activate = [&p](ui::Form& form) { ActivateButtons(p, form); };
  f.on.Unload = [&p](ui::Form&, int16_t&) {
    for (std::string_view n : {"PeriButt4", "PeriButt16"})
      if (ui::Control* b = Find(p, n)) b->value = 0;
    words::ShowMarkerForm(p, -kButtonForm);
  };
}

// ---- The settings window's design -------------------------------------------------------

using Layout = setup::Layout<Program>;

void ClickButtonCount(Program& p, ui::Control& c, int16_t tens) {
  if (!Filling(p) && c.value != 0) ShowButtonWindow(p, tens);
}

void DesignPeripheralPage(Layout& L, ui::Control* page) {
  setup::DesignPeripheralPage<Program>(L, page,
                                       {{"Periphery", "CommPort", "Settings", "Resolution"}, ClickPeri, ClickDevice,
                                        ClickPort, ChangeCommSettings, ClickSize, ChangeResolution, ChangeFormat,
                                        ClickButtonCount, ClickSetBatchFile});
}

void DesignDrawingPage(Layout& L, ui::Control* page) {
  Program& p = L.p;
  L.List("SpecCount", &L.Add(ui::Kind::Frame, "Frame4", page, 60, 60, 1800, 600, "Drawing Count"), 60, 240, 1680, ClickCount);
  L.List("SpecPaper", &L.Add(ui::Kind::Frame, "Frame6", page, 1920, 60, 1800, 600, "CRT Paper Format"), 60, 240, 1680,
         ClickPaper);
  L.List("SpecScale", &L.Add(ui::Kind::Frame, "Frame5", page, 3780, 60, 1800, 600, "Scale"), 60, 240, 1680, ClickScale);
  ui::Control& unit = L.Add(ui::Kind::Frame, "Frame8", page, 5640, 60, 1740, 960, "Measurement Unit");
  L.List("SpecUnit", &unit, 60, 240, 1620, ClickUnit);
  L.Check("Chk", &unit, 60, 620, 1620, ".8=1 in", ClickEighths);
  L.List("SpecOrigin", &L.Add(ui::Kind::Frame, "Frame7", page, 60, 720, 1800, 600, "Set Origin"), 60, 240, 1680, ClickOrigin);
  L.List("SpecAngle", &L.Add(ui::Kind::Frame, "Frame9", page, 1920, 720, 1800, 600, "Angles"), 60, 240, 1680, ClickAngle);
  ui::Control& plot = L.Add(ui::Kind::Frame, "PlotPaper", page, 60, 1380, 3600, 1380, "Plotter Paper Size");
  L.Label("Label9", &plot, 60, 300, 900, "Length");
  L.Box("PlotPaperL", &plot, 1000, 260, 1200);
  L.Box("PaperRatioL", &plot, 2280, 260, 1200);
  L.Label("Label10", &plot, 60, 700, 900, "Width");
  L.Box("PlotPaperW", &plot, 1000, 660, 1200);
  L.Box("PaperRatioW", &plot, 2280, 660, 1200);
  L.Button("OkPlotPaper", &plot, 1000, 1080, 1200, "OK", OkPlotPaper);
  L.Button("CancelPlotPaper", &plot, 2280, 1080, 1200, "Cancel", CancelPlotPaper);
  ui::Control& fonts = L.Add(ui::Kind::Frame, "Frame19", page, 3720, 1380, 3660, 1380, "Font");
  L.Check("EnglishVer", &fonts, 60, 240, 3000, "English", ClickEnglish);
  for (int16_t which = 0; which <= 1; ++which) {
    const float top = 560 + 400.0f * which;
    ui::Control& button = L.Add(ui::Kind::CommandButton, which == 0 ? "PcsStyFont" : "DspFont", &fonts, 60, top, 1300, 315,
                                which == 0 ? "PcsStyle" : "Display");
    ui::Control& box = L.Box(which == 0 ? "PcsStyFontTxt" : "DspFontTxt", &fonts, 1400, top, 2160);
    box.locked = true;
    for (ui::Control* c : {&button, &box})
      c->on.Click = [&p, which](ui::Control&) {
        int16_t w = which;
        ChooseMarkerFont(p, w);
      };
  }
}

void DesignPropertyPage(Layout& L, ui::Control* page) {
  // Two columns in rows 330 twips apart under each frame's title: pattern
  // and text at the left with OK and Cancel under them, hatch, dimension
  // and marker at the right, so that the page holds all five frames whole.
  constexpr float r1 = 210, r2 = 540, r3 = 870, lift = 40;  // the rows' tops; a label sits lower than its box
  ui::Control& pattern = L.Add(ui::Kind::Frame, "Frame10", page, 60, 60, 3600, 1230, "Pattern");
  L.Label("Label22", &pattern, 60, r1 + lift, 800, "Section");
  L.Box("SectionTxt", &pattern, 880, r1, 600);
  L.Label("Label23", &pattern, 1560, r1 + lift, 800, "NaSize");
  L.Box("PcsNaTxt", &pattern, 2380, r1, 600);
  L.Label("Label27", &pattern, 60, r2 + lift, 800, "NaTxTp");
  L.List("PcsTxTpCbx", &pattern, 880, r2, 1200, nullptr);
  L.Label("Label8", &pattern, 2160, r2 + lift, 800, "SeamVal");
  L.Box("StiValTxt", &pattern, 2960, r2, 560);
  L.Label("Label12", &pattern, 60, r3 + lift, 800, "NotchTp");
  L.List("NocTpCbx", &pattern, 880, r3, 700, nullptr);
  L.Label("Label13", &pattern, 1660, r3 + lift, 800, "NotchVal");
  L.Box("NocValTxt", &pattern, 2460, r3, 700);
  ui::Control& text = L.Add(ui::Kind::Frame, "Frame12", page, 60, 1320, 3600, 1230, "Text");
  L.Label("Label15", &text, 60, r1 + lift, 800, "Direction");
  L.List("TxDirCbx", &text, 880, r1, 1400, nullptr);
  L.Label("Label21", &text, 2340, r1 + lift, 400, "Type");
  L.List("TxTpCbx", &text, 2760, r1, 780, nullptr);
  L.Label("Label16", &text, 60, r2 + lift, 800, "DistWord");
  L.Box("TxDstWordTxt", &text, 880, r2, 560);
  L.Label("Label17", &text, 1500, r2 + lift, 800, "DistRow");
  L.Box("TxDstRowTxt", &text, 2320, r2, 560);
  L.Label("Label18", &text, 60, r3 + lift, 560, "Width");
  L.Box("TxWidTxt", &text, 640, r3, 500);
  L.Label("Label19", &text, 1200, r3 + lift, 560, "Height");
  L.Box("TxHigTxt", &text, 1780, r3, 500);
  L.Label("Label20", &text, 2340, r3 + lift, 560, "Angle");
  L.Box("TxAngTxt", &text, 2920, r3, 500);
  L.Button("OkProperty", page, 60, 2580, 1000, "OK", OkProperty);
  L.Button("CancelProperty", page, 1140, 2580, 1000, "Cancel", FillPropertyTab);
  ui::Control& hatch = L.Add(ui::Kind::Frame, "Frame13", page, 3720, 60, 3660, 900, "Hatch");
  L.Label("Label24", &hatch, 60, r1 + lift, 560, "Angle");
  L.Box("HaAngTxt", &hatch, 640, r1, 480);
  L.Label("Label25", &hatch, 1180, r1 + lift, 560, "Width");
  L.Box("HaWidTxt", &hatch, 1760, r1, 480);
  L.Check("Conn", &hatch, 2300, r1 + lift, 1300, "Connect");
  L.Label("Label26", &hatch, 60, r2 + lift, 560, "Type");
  L.List("HaTpCbm", &hatch, 640, r2, 1600, nullptr);
  L.Check("Near", &hatch, 2300, r2 + lift, 1300, "NearCnn");
  ui::Control& dim = L.Add(ui::Kind::Frame, "Frame11", page, 3720, 990, 3660, 570, "Dimension");
  L.Label("Label11", &dim, 60, r1 + lift, 560, "Size");
  L.Box("DimSizTxt", &dim, 640, r1, 600);
  L.Label("Label14", &dim, 1320, r1 + lift, 800, "Decimal");
  L.List("DimDecCbx", &dim, 2140, r1, 800, nullptr);
  ui::Control& marker = L.Add(ui::Kind::Frame, "Frame14", page, 3720, 1590, 3660, 1230, "Marker");
  L.Label("Label28", &marker, 60, r1 + lift, 900, "ClothWid");
  L.Box("ClothWidTxt", &marker, 980, r1, 1200);
  constexpr std::pair<std::string_view, std::string_view> kBoxes[] = {
      {"LoadRotChk", "LoadRot"}, {"TailLineChk", "TailLine"}, {"DspNameChk", "DspName"}, {"DspCodChk", "DspCod"},
      {"DspNumChk", "DspNum"},   {"DspGrainChk", "DspGrain"}, {"DspCorChk", "Paint"},    {"DspCtxChk", "DspCtx"}};
  for (size_t k = 0; k < std::size(kBoxes); ++k)
    L.Check(kBoxes[k].first, &marker, 60 + 900.0f * static_cast<float>(k % 4), (k < 4 ? r2 : r3) + lift, 880,
            std::string(kBoxes[k].second));
}

void DesignPathPage(Layout& L, ui::Control* page) {
  // The picker stands over the window while the tab control is hidden.
  constexpr float px = ui::kTwipsPerPixel;
  setup::DesignFolderPage<Program>(
      L, page,
      {"Default Path",
       {"Setup File Path:", "Size File Path:", "Picture File Path:", "Graph File Path:", "GarPat File Path:",
        "Marker File Path:", "Dora File Path:"},
       {12 * px, 12 * px, 100 * px},
       {120 * px, 12 * px, 300 * px, 170 * px},
       {432 * px, 188 * px, 1000},
       PickFolder,
       ChangeDrive,
       OpenFolder,
       PathOk});
}

constexpr setup::SetupFrameLook kFrame = {
    {"Peripheral", "Drawing", "Property", "Path"}, {"PeriPage", "SpecPage", "PropPage", "PathPage"}, "Load"};

void ShowPage(Program& p, ui::Form& f) {
  setup::ShowChosenPage(f, kFrame.pages);
  FillSetupDialogTab(p);
}

void DesignSetup(Program& p, ui::Form& f) {
  Layout L{p, Windows(p), f};
  ui::Control& tab = setup::DesignSetupFrame(
      L, kFrame,
      [&L](const std::array<ui::Control*, 4>& pages) {
        DesignPeripheralPage(L, pages[0]);
        DesignDrawingPage(L, pages[1]);
        DesignPropertyPage(L, pages[2]);
        DesignPathPage(L, pages[3]);
      },
      LoadSetupFile, SaveSetupFile, DeleteSetupFile);
  const float bottom = setup::kSetupBottom;
  L.Check("AutoSaveParaChk", nullptr, 4000, bottom + 60, 3000, "Auto Save Para.", [](Program& q, ui::Control& c) {
    if (Filling(q)) return;
    q.shell.settings.AutoSaveParameters = static_cast<int16_t>(c.value != 0 ? 1 : 0);
    if (q.shell.settings.AutoSaveParameters != 0) WriteMarkParaFile(q);
  });
  tab.on.Click = [&p, &f](ui::Control&) { ShowPage(p, f); };
  f.on.Load = [&p](ui::Form& form) {
    command::CancelMarkerCommand(p);
    const ui::Control* peri = form.Find("Peri");
    const int16_t k = peri ? static_cast<int16_t>(peri->listIndex) : int16_t{-1};
    State(p).SelectedPeripheral = std::max<int16_t>(k, 0);
    if (k > 1) p.shell.settings.CurrentPlotterSlot = static_cast<int16_t>(k - 1);
    State(p).SettingsTab = -1;
  };
  f.on.Activate = [&p](ui::Form& form) {
    {
      Quiet q(p);
      Tick(p, form.Find("AutoSaveParaChk"), p.shell.settings.AutoSaveParameters != 0 ? 1 : 0);
    }
    FillSetupDialogTab(p);
  };
  f.on.Resize = [&p](ui::Form& form) {
    const float height = (p.shell.WindowFrameHeight + 257) * ui::kTwipsPerPixel;
    if (form.width != 7800 || form.height != height) ui::Move(Windows(p), form, form.left, form.top, 7800, height);
  };
  f.on.Unload = [&p](ui::Form&, int16_t&) {
    command::CancelMarkerCommand(p);
    for (std::string_view n : {"PeriButt4", "PeriButt16"})
      if (ui::Control* b = Find(p, n)) b->value = 0;
    if (ui::Form* b = Window(p, kButtonWindow)) ui::Unload(Windows(p), *b);
    if (ui::Form* main = Window(p, kMarkerWindow))
      if (ui::Control* bar = main->Find("CmmdToolbar"); bar && !bar->buttons.empty()) bar->Button(1).value = 0;
    State(p).SettingsTab = -1;
    State(p).PathTarget = 0;
    words::ShowMarkerForm(p, -kSetupForm);
  };
}

}  // namespace

// ---- The filling of the pages ---------------------------------------------------------------

void FillPeripheralTab(Program& p) {
  const int16_t k = State(p).SelectedPeripheral;
  if (k < 0 || k > 4 || !Window(p, kSetupWindow)) return;
  Quiet q(p);
  if (k <= 1) FillInputDevice(p);
  else FillPlotter(p);
}

// The lists are selected with their clicks running: a count the list lacks
// becomes 60000, a scale between entries the entry below it.
void FillSpecificationTab(Program& p) {
  if (!Window(p, kSetupWindow)) return;
  const MarkerSettings& s = p.shell.settings;
  const int16_t held = State(p).Filling;
  State(p).Filling = 0;
  SelectAgain(p, Find(p, "SpecCount"), vb::SetupDrawingCountIndex(s.DrawingCount));
  SelectAgain(p, Find(p, "SpecScale"), vb::SetupDrawingScaleIndex(s.DrawingScale, 1));
  SelectAgain(p, Find(p, "SpecPaper"), s.PaperSizeIndex >= 0 && s.PaperSizeIndex <= 4 ? s.PaperSizeIndex : 0);
  SelectAgain(p, Find(p, "SpecOrigin"), s.OriginIndex);
  for (int32_t k = 0; k < 5; ++k)
    if (s.MarkerUnitFactor == kUnits[k].factor) SelectAgain(p, Find(p, "SpecUnit"), k);
  SelectAgain(p, Find(p, "SpecAngle"), s.AngleFactor == 1 ? 1 : 0);
  State(p).Filling = 1;
  Text(p, Find(p, "PlotPaperL"), Display(p, s.PlotPaperLength));
  Text(p, Find(p, "PlotPaperW"), Display(p, s.PlotPaperWidth));
  Text(p, Find(p, "PaperRatioL"), vb::CStr(s.PlotPaperRatioL));
  Text(p, Find(p, "PaperRatioW"), vb::CStr(s.PlotPaperRatioW));
  Tick(p, Find(p, "EnglishVer"), s.MarkerEnglishFlag != 0 ? 1 : 0);
  Tick(p, Find(p, "Chk"), s.MkInchEighthsFlag != 0 ? 1 : 0);
  Text(p, Find(p, "PcsStyFontTxt"), s.PieceTextFont.FaceName);
  Text(p, Find(p, "DspFontTxt"), s.DisplayFont.FaceName);
  State(p).Filling = held;
}

void FillPropertyTab(Program& p) {
  if (!Window(p, kSetupWindow)) return;
  Quiet q(p);
  MarkerSettings& s = p.shell.settings;
  Text(p, Find(p, "SectionTxt"), vb::CStr(s.Section));
  Text(p, Find(p, "PcsNaTxt"), vb::CStr(s.NameSize));
  if (s.PieceTextType < 0) s.PieceTextType = 0;
  Select(p, Find(p, "PcsTxTpCbx"), s.PieceTextType);
  Text(p, Find(p, "StiValTxt"), vb::CStr(s.SeamValue));
  if (s.NotchType < 1) s.NotchType = 1;
  if (s.NotchType <= 3) Select(p, Find(p, "NocTpCbx"), s.NotchType - 1);
  Text(p, Find(p, "NocValTxt"), Display(p, s.NotchValue));
  Text(p, Find(p, "HaAngTxt"), vb::CStr(s.HatchAngle));
  Text(p, Find(p, "HaWidTxt"), Display(p, s.HatchWidth));
  if (s.HatchType < 0 || s.HatchType > 2) s.HatchType = 0;
  Select(p, Find(p, "HaTpCbm"), s.HatchType);
  Tick(p, Find(p, "Conn"), s.ConnectFlag != 0 ? 1 : 0);
  Tick(p, Find(p, "Near"), s.NearFlag != 0 ? 1 : 0);
  if (s.TextDirection < 0) s.TextDirection = 0;
  Select(p, Find(p, "TxDirCbx"), s.TextDirection);
  Text(p, Find(p, "TxDstWordTxt"), Display(p, s.CharDistance));
  Text(p, Find(p, "TxDstRowTxt"), Display(p, s.RowDistance));
  Text(p, Find(p, "TxWidTxt"), Display(p, s.TextWidth));
  Text(p, Find(p, "TxHigTxt"), Display(p, s.TextHeight));
  Text(p, Find(p, "TxAngTxt"), vb::CStr(s.TextAngle));
  if (s.TextType < 0) s.TextType = 0;
  Select(p, Find(p, "TxTpCbx"), s.TextType);
  Text(p, Find(p, "DimSizTxt"), Display(p, s.DimensionTextSize));
  if (s.DimensionDecimals < 0) s.DimensionDecimals = 0;
  if (ui::Control* c = Find(p, "DimDecCbx")) {
    const std::string digits = vb::CStr(s.DimensionDecimals);
    const auto at = std::find(c->items.begin(), c->items.end(), digits);
    if (at != c->items.end()) Select(p, c, static_cast<int32_t>(at - c->items.begin()));
  }
  Text(p, Find(p, "ClothWidTxt"), Display(p, p.fabric.FabricWidth));
  Tick(p, Find(p, "LoadRotChk"), s.LoadRotateFlag != 0 ? 1 : 0);
  FillLoadRotationCaption(p);
  Tick(p, Find(p, "TailLineChk"), s.TailLineFlag != 0 ? 1 : 0);
  Tick(p, Find(p, "DspNameChk"), s.DspNameFlag != 0 ? 1 : 0);
  if (s.DspCodeMode > 0) Tick(p, Find(p, "DspCodChk"), 1);
  if (s.DspNumMode > 0) Tick(p, Find(p, "DspNumChk"), 1);
  if (ui::Control* c = Find(p, "DspNumChk")) c->value = std::min<int32_t>(std::abs(s.DspNumMode), 2);  // 2 grey
  Tick(p, Find(p, "DspCorChk"), s.PaintPiecesFlag != 0 ? 1 : 0);
  Tick(p, Find(p, "DspGrainChk"), (s.DspGrainMode & 1) != 0 ? 1 : 0);
  Tick(p, Find(p, "DspCtxChk"), s.DspContextFlags[0] != 0 ? 1 : 0);
}

void FillPathTab(Program& p) {
  if (!Window(p, kSetupWindow)) return;
  Quiet q(p);
  for (int16_t k = 1; k <= 7; ++k) Text(p, Find(p, kPathBoxes[k - 1]), FolderOf(p.shell.settings, k));
}

void FillSetupDialogTab(Program& p) {
  ui::Control* tab = Find(p, "SSTab");
  if (!tab) return;
  SettingsWindowState& w = State(p);
  const int16_t shown = static_cast<int16_t>(tab->selectedTab - 1);
  if (shown == w.SettingsTab) return;
  w.SettingsTab = shown;
  switch (shown) {
    case 0: FillPeripheralTab(p); break;
    case 1: FillSpecificationTab(p); break;
    case 2: FillPropertyTab(p); break;
    case 3: FillPathTab(p); break;
    default: break;
  }
}

void ChooseMarkerFont(Program& p, int16_t& which) {
  SettingsWindowState& w = State(p);
  if (w.FontDialogBusy != 0 || !p.os) return;
  command::CancelMarkerCommand(p);
  MarkerSettings& s = p.shell.settings;
  platform::LogFont& record = s.FontRecord;
  w.FontDialogBusy = -1;
  const platform::FontChooser choose = [&p](const std::vector<std::string>& families, platform::LogFont& f) {
    words::MarkerMessage(p, words::kMkMsgFontName, platform::FaceNameOf(f));
    const std::string typed = p.words.messages.MarkerInputText;
    if (typed.find_first_not_of(' ') == std::string::npos) return false;
    if (platform::ChooseFamilyByName(families, typed, f)) return true;
    words::MarkerMessage(p, words::kMkMsgNoSuchFont, typed);
    return false;
  };
  try {
    if (!p.texts.Fonts) p.texts.Fonts = std::make_shared<platform::OutlineFonts>();
    w.FontDialogResult = platform::SelectTTF(*p.texts.Fonts, choose, record);
  } catch (const std::exception&) {
    w.FontDialogResult = 0;
  }
  w.FontDialogBusy = 0;
  if (w.FontDialogResult == 0) return;
  MarkerFont& font = which == 1 ? s.DisplayFont : s.PieceTextFont;
  font.FaceName = platform::FaceNameOf(record);
  font.Charset = record.CharSet;
  font.Weight = static_cast<int16_t>(record.Weight);
  font.Height = record.Height;
  font.Italic = record.Italic;
  font.Quality = record.Quality;
  font.PitchAndFamily = record.PitchAndFamily;
  if (which == 0) view::MkSetTrueTypeFontName(p, font.FaceName);
  Quiet q(p);
  Text(p, Find(p, which == 1 ? "DspFontTxt" : "PcsStyFontTxt"), font.FaceName);
}

void OpenSettingsWindow(Program& p) {
  if (!p.os) return;
  ui::Ui& u = Windows(p);
  ui::Form& f = ui::Load(u, kSetupWindow);
  f.topmost = true;
  float left = 0, top = 0;
  words::FabricScreenPlace(p, 15, 0, left, top);
  ui::Move(u, f, std::nearbyint(left), std::nearbyint(top), f.width, f.height);
  words::LoadMarkerFileWords(p, 1, 0);
  if (ui::Control* peri = f.Find("Peri"); peri && peri->listIndex < 0) Select(p, peri, 0);
  words::LoadMarkerFileWords(p, 1, 1);
  words::LoadMarkerFileWords(p, 1, 10);
  for (const char* page : {"PeriPage", "SpecPage", "PropPage", "PathPage"})
    if (ui::Control* c = f.Find(page)) c->visible = std::string_view(page) == "PeriPage";
  words::ShowMarkerForm(p, kSetupForm);
  if (f.visible) ui::UserActivate(u, f);
  else ui::Show(u, f);
}

// After a change of language the window shows its words again, on the page
// it showed, with every list chosen again from the settings.
void ReloadSettingsWindowWords(Program& p) {
  ui::Form* f = Window(p, kSetupWindow);
  if (f) {
    ui::Control& tab = f->Get("SSTab");
    const int16_t page = tab.selectedTab;
    ui::Control& peri = f->Get("Peri");
    const int32_t device = peri.listIndex;
    words::LoadMarkerFileWords(p, 1, 0);
    words::LoadMarkerFileWords(p, 1, 1);
    words::LoadMarkerFileWords(p, 1, 10);
    tab.selectedTab = page;
    {
      Quiet q(p);
      Select(p, &peri, device);
    }
    State(p).SettingsTab = -1;
    FillSetupDialogTab(p);
  }
  if (Window(p, kButtonWindow)) words::LoadMarkerFileWords(p, 1, 2);
}

void RegisterSettingsWindows(Program& p) {
  if (!p.os) return;
  ui::Register(Windows(p), std::string(kSetupWindow), [&p](ui::Form& f) { DesignSetup(p, f); });
  ui::Register(Windows(p), std::string(kButtonWindow), [&p](ui::Form& f) { DesignButtons(p, f); });
}

}  // namespace marker::shell
