// cad/settings: the settings window SetFrm and the button dialog ButtonFrm
// (settings_window.h). Every control edits the settings of Program at once;
// nothing is kept in the windows besides the page last filled and the
// folder picker's target.
#include "cad/settings/settings_window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/geomutil/expression.h"
#include "cad/geomutil/font_choice.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_util.h"
#include "cad/program.h"
#include "cad/settings/settings.h"
#include "cad/words/form_words.h"
#include "cad/words/words.h"
#include "cad/words/messages.h"
#include "cad/words/popups.h"
#include "common/setup_lists.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "common/vb_string.h"
#include "common/vb_value.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/setup_window.h"
#include "platform/ui_model.h"

namespace tamsu::settings {

namespace {

namespace ui = platform::ui;
namespace setup = platform::setup;

constexpr int16_t kPopupSetup = 11, kPopupButtons = 2;
constexpr int16_t kTitleLoad = 1, kTitleSave = 2, kTitleDelete = 3;
constexpr std::string_view kSetupFilter = "Setup File|*.SET|All File|*.*|";
constexpr int16_t kHelpMethod = 1250, kHelpCode = 1251, kHelpLabel = 1252, kHelpOk = 1253, kHelpCancel = 1254;

// ---- Shared steps -------------------------------------------------------------------

ui::Ui& Windows(Program& p) { return p.os->windows; }
ui::Form* Window(Program& p, std::string_view name) { return p.os ? ui::FindForm(Windows(p), name) : nullptr; }
ui::Form* SetupForm(Program& p) { return Window(p, kSetupWindow); }
ui::Control* Find(Program& p, std::string_view name, int16_t index = -1) {
  ui::Form* f = SetupForm(p);
  return f ? f->Find(name, index) : nullptr;
}
bool Busy(const Program& p) { return p.command.BusyMode != command::kBusyNone; }
bool Filling(const Program& p) { return p.settings.SetupWindow.Filling; }

// A list's choice, a negative one first made 0.
int32_t Chosen(Program& p, ui::Control& list) {
  if (list.listIndex < 0 && !list.items.empty()) {
    const bool held = p.settings.SetupWindow.Filling;
    p.settings.SetupWindow.Filling = true;  // the click this raises is this one
    ui::SetListIndex(Windows(p), list, 0);
    p.settings.SetupWindow.Filling = held;
  }
  return std::max<int32_t>(list.listIndex, 0);
}

void Select(Program& p, ui::Control* list, int32_t index) { setup::SelectEntry(Windows(p), list, index); }
void Text(Program& p, ui::Control* box, std::string text) { setup::ShowText(Windows(p), box, std::move(text)); }
// A value shown in display units.
std::string Length(const Program& p, float x) { return vb::CStr(geomutil::ToDisplayUnits(p, x)); }

// The value of a typed box; false (and the evaluator's own message) when
// it does not evaluate.
bool Evaluate(Program& p, std::string_view name, float& value) {
  ui::Control* box = Find(p, name);
  if (!box) return false;
  const geomutil::Evaluation e = geomutil::EvaluateExpression(p, box->text);
  if (!e.ok) return false;
  value = e.value;
  return true;
}

int16_t ListChoice(Program& p, std::string_view name) {
  ui::Control* list = Find(p, name);
  return list ? static_cast<int16_t>(Chosen(p, *list)) : int16_t{0};
}

// The input device the page edits: the tracing device or the digitizer.
InputDeviceSetup& InputDevice(Program& p) {
  return p.settings.PeripheralChoice == 0 ? p.settings.TraceInputSetup : p.settings.DigitizerSetup;
}
PlotterSetup& PlotterSlot(Program& p) {
  return p.settings.PlotterSetupTable[static_cast<size_t>(std::clamp<int16_t>(p.settings.CurrentPlotterSlot, 1, 3))];
}
bool PlotterChosen(const Program& p) { return p.settings.PeripheralChoice >= 2 && p.settings.PeripheralChoice <= 4; }

// The button mode word and code table of the chosen input device.
int16_t& ButtonMode(Program& p) {
  return p.settings.PeripheralChoice == 1 ? p.settings.DigitizerButtonMode : p.settings.TraceButtonMode;
}
std::array<std::string, 16>& ButtonTable(Program& p) {
  return p.settings.PeripheralChoice == 1 ? p.settings.DigitizerButtonTable : p.settings.TraceButtonTable;
}

void ReleaseSetupButton(Program& p) {
  ui::Form* main = Window(p, "Tamsu");
  ui::Control* bar = main ? main->Find("CmmdToolbar") : nullptr;
  if (bar && !bar->buttons.empty()) bar->Button(1).value = 0;
}

// The plot window's paper caption, as a settings read leaves it.
void ShowPlotPaper(Program& p) {
  ui::Form* plot = Window(p, "PlotFrm");
  if (!plot || !plot->visible) return;
  ui::Control* b = plot->Find("InputPaperLw");
  if (!b) return;
  try {
    b->caption = "L" + vb::CStr(vb::CInt(p.settings.PaperLength)) + ",W" + vb::CStr(vb::CInt(p.settings.PaperWidth));
  } catch (const vb::Error&) {
    // A paper past 16 bits keeps the caption it had.
  }
}

// ---- Page 0: the peripherals --------------------------------------------------------

void ShowNetworkBoxes(Program& p, bool network) { setup::EnableNetworkBoxes(SetupForm(p), network); }
void EmptyNetworkBoxes(Program& p) { setup::EmptyNetworkBoxes(Windows(p), SetupForm(p)); }
// The slot's network path into the two boxes; false when it does not parse.
bool ShowNetworkPath(Program& p) { return setup::ShowNetworkPath(Windows(p), SetupForm(p), PlotterSlot(p).Path); }

void FillInputDevice(Program& p) {
  const InputDeviceSetup& d = InputDevice(p);
  setup::FillInputDevicePage(Windows(p), SetupForm(p),
                             {p.settings.PeripheralChoice == 0, d.DeviceCode, d.CommSettings, d.TabletSizeIndex,
                              d.Resolution, d.DigitizerRecordFormat});
}

void FillPlotter(Program& p) {
  const PlotterSetup& s = PlotterSlot(p);
  setup::FillPlotterPage(Windows(p), SetupForm(p), {s.DeviceCode, s.CommSettings, s.PaperWidthIndex, s.Resolution, s.Path});
}

void ClickPeri(Program& p, ui::Control& list) {
  if (Filling(p)) return;
  const int16_t k = static_cast<int16_t>(Chosen(p, list));
  p.settings.PeripheralChoice = k;
  if (k >= 2) p.settings.CurrentPlotterSlot = static_cast<int16_t>(k - 1);
  FillPeripheralTab(p);
  // The dialog belongs to the device that was chosen: closed, it also
  // leaves the pop-up stack, so no message shows it again.
  if (ui::Form* b = Window(p, kButtonWindow)) ui::Unload(Windows(p), *b);
}

void ClickDevice(Program& p, ui::Control& list) {
  if (Filling(p)) return;
  const int16_t k = static_cast<int16_t>(Chosen(p, list));
  Settings& s = p.settings;
  if (PlotterChosen(p)) {
    const int16_t type = k == 9 ? int16_t{0} : static_cast<int16_t>(k + 1);
    s.CurrentPlotterType = type;
    PlotterSetup& slot = PlotterSlot(p);
    slot.DeviceCode = static_cast<int16_t>(slot.DeviceCode / 10 * 10 + type);
    return;
  }
  InputDeviceSetup& d = InputDevice(p);
  d.DeviceCode = static_cast<int16_t>(d.DeviceCode / 10 * 10 + k + (s.PeripheralChoice == 1 ? 1 : 0));
}

void ClickPort(Program& p, ui::Control& list) {
  if (Filling(p)) return;
  const int16_t k = static_cast<int16_t>(Chosen(p, list));
  if (!PlotterChosen(p)) {
    InputDeviceSetup& d = InputDevice(p);
    d.DeviceCode = static_cast<int16_t>(k * 10 + d.DeviceCode % 10 + 10);
    return;
  }
  PlotterSetup& slot = PlotterSlot(p);
  slot.DeviceCode = static_cast<int16_t>(k * 10 + slot.DeviceCode % 10 + 10);
  const bool network = k == vb::kSetupPortNetwork;
  ShowNetworkBoxes(p, network);
  if (!network) return EmptyNetworkBoxes(p);
  if (ShowNetworkPath(p)) return;
  if (slot.Path.substr(0, std::min<size_t>(2, slot.Path.size())) != "\\\\") EmptyNetworkBoxes(p);
}

void ChangeCommSettings(Program& p, ui::Control& box) {
  if (Filling(p)) return;
  if (PlotterChosen(p)) PlotterSlot(p).CommSettings = box.text;
  else InputDevice(p).CommSettings = box.text;
}

void ClickSize(Program& p, ui::Control& list) {
  if (Filling(p)) return;
  const int16_t k = static_cast<int16_t>(Chosen(p, list));
  if (PlotterChosen(p)) PlotterSlot(p).PaperWidthIndex = k;
  else InputDevice(p).TabletSizeIndex = k;
}

// "1016 lpi" stores 1016; a text before "lpi" that is no whole number from
// 1 to 32767, and a text without "lpi", keep the resolution.
void ChangeResolution(Program& p, ui::Control& box) {
  if (Filling(p)) return;
  int16_t n = 0;
  if (!vb::ParseSetupResolution(box.text, n)) return;
  if (PlotterChosen(p)) PlotterSlot(p).Resolution = n;
  else InputDevice(p).Resolution = n;
}

void ChangeFormat(Program& p, ui::Control& box) {
  if (Filling(p) || PlotterChosen(p)) return;
  InputDevice(p).DigitizerRecordFormat = box.text;
}

void ShowButtonWindow(Program& p, int16_t tens) {
  if (PlotterChosen(p)) return;
  int16_t& mode = ButtonMode(p);
  mode = static_cast<int16_t>(mode % 10 + tens);
  ui::Form& b = ui::Load(Windows(p), kButtonWindow);
  words::ShowPopupWindow(p, kPopupButtons);
  if (b.visible) ui::UserActivate(Windows(p), b);  // the new button count shows at once
  else ui::Show(Windows(p), b);
}

void ClickSetBatchFile(Program& p) {
  std::string path, refused;
  if (!setup::TypedNetworkPath(SetupForm(p), path, refused)) {
    words::ShowMessage(p, kMsgBadNetworkName, refused);
    return;
  }
  PlotterSetup& slot = PlotterSlot(p);
  const std::string held = slot.Path;
  slot.Path = path;
  if (!WriteNetworkCopyBatch(p)) slot.Path = held;
}

// ---- Page 1: drawing, paper, units and fonts -------------------------------------------

void FillSpecificationTab(Program& p) {
  const Settings& s = p.settings;
  Select(p, Find(p, "SpecCount"), vb::SetupDrawingCountIndex(s.DrawingCount));
  // A scale below 1/500 (which the list cannot set) shows "1 / 500".
  Select(p, Find(p, "SpecScale"), vb::SetupDrawingScaleIndex(s.DrawingScale, 7));
  Select(p, Find(p, "SpecPaper"), s.PaperSizeIndex >= 0 && s.PaperSizeIndex <= 4 ? s.PaperSizeIndex : 0);
  Select(p, Find(p, "SpecOrigin"), s.OriginChoice >= 0 && s.OriginChoice <= 4 ? s.OriginChoice : -1);
  for (int32_t k = 0; k < 5; ++k)
    if (s.UnitFactor == kUnitTable[k].Factor) Select(p, Find(p, "SpecUnit"), k);
  Select(p, Find(p, "SpecAngle"), s.AngleFactor == 1 ? 1 : 0);
  Text(p, Find(p, "PlotPaperL"), Length(p, s.PaperLength));
  Text(p, Find(p, "PlotPaperW"), Length(p, s.PaperWidth));
  Text(p, Find(p, "PaperRatioL"), vb::CStr(s.PaperRatioLength));
  Text(p, Find(p, "PaperRatioW"), vb::CStr(s.PaperRatioWidth));
  if (ui::Control* e = Find(p, "EnglishVer")) e->value = s.EnglishWords != 0 ? 1 : 0;
  Text(p, Find(p, "PcsStyFontTxt"), s.PieceStyleFont.FaceName);
  Text(p, Find(p, "DspFontTxt"), s.UiFontName);
}

void ClickCount(Program& p, ui::Control& list) {
  if (!Filling(p)) p.settings.DrawingCount = vb::kSetupDrawingCounts[std::min<int32_t>(Chosen(p, list), 7)];
}

void ClickScale(Program& p, ui::Control& list) {
  if (Filling(p)) return;
  const float scale = vb::kSetupDrawingScales[std::min<int32_t>(Chosen(p, list), 7)];
  if (scale == p.settings.DrawingScale) return;
  p.settings.DrawingScale = scale;
  UpdateDisplayScale(p);
}

void ClickPaper(Program& p, ui::Control& list) {
  if (Filling(p)) return;
  const int16_t k = static_cast<int16_t>(std::min<int32_t>(Chosen(p, list), 4));
  if (k == p.settings.PaperSizeIndex) return;
  p.settings.PaperSizeIndex = k;
  UpdateDisplayScale(p);
}

void ClickUnit(Program& p, ui::Control& list) {
  if (Filling(p)) return;
  Settings& s = p.settings;
  const int32_t k = std::min<int32_t>(Chosen(p, list), 4);
  const float factor = kUnitTable[k].Factor;
  if (factor == 10 && s.UnitFactor == 25.4f && s.DxfResolutionFactor == 1) s.DxfResolutionFactor = 10;
  if (factor == 25.4f && s.UnitFactor == 10 && s.DxfResolutionFactor == 10) s.DxfResolutionFactor = 1;
  const bool changed = factor != s.UnitFactor;
  s.UnitFactor = factor;
  s.UnitName = kUnitTable[k].Name;
  if (s.SetupWindow.UnitsShown) s.SetupWindow.UnitsShown(p);
  if (changed) UpdateDisplayScale(p);
}

}  // namespace

void ShowUnitChoice(Program& p) {
  const ui::Form* f = SetupForm(p);
  if (!f || !f->visible) return;
  for (int32_t k = 0; k < 5; ++k)
    if (p.settings.UnitFactor == kUnitTable[k].Factor) {
      const bool held = p.settings.SetupWindow.Filling;
      p.settings.SetupWindow.Filling = true;  // shown, not chosen
      Select(p, Find(p, "SpecUnit"), k);
      p.settings.SetupWindow.Filling = held;
    }
}

namespace {

void ClickAngle(Program& p, ui::Control& list) {
  if (Filling(p)) return;
  Settings& s = p.settings;
  if (Chosen(p, list) > 0) {
    s.AngleFactor = 1;
    s.AngleUnitName = "Rad";
  } else {
    s.AngleFactor = static_cast<float>(3.14159265358979 / 180);
    s.AngleUnitName = "Deg";
  }
}

void OkPlotPaper(Program& p) {
  Settings& s = p.settings;
  float v = 0;
  if (Evaluate(p, "PlotPaperL", v)) s.PaperLength = v;
  if (Evaluate(p, "PlotPaperW", v)) s.PaperWidth = v;
  const int16_t held = s.EighthsDisplayOff;
  s.EighthsDisplayOff = 1;  // ratios are plain numbers
  if (Evaluate(p, "PaperRatioL", v)) s.PaperRatioLength = v;
  if (Evaluate(p, "PaperRatioW", v)) s.PaperRatioWidth = v;
  s.EighthsDisplayOff = held;
  ShowPlotPaper(p);
}

void CancelPlotPaper(Program& p) {
  Text(p, Find(p, "PlotPaperL"), Length(p, p.settings.PaperLength));
  Text(p, Find(p, "PlotPaperW"), Length(p, p.settings.PaperWidth));
}

// ---- Page 2: element styles and the marker options -------------------------------------

struct MarkerBox {
  std::string_view box;
  int16_t Settings::*value;
};
// Two to a row; the left column is the wider one and takes the longer words.
constexpr MarkerBox kMarkerBoxes[] = {
    {"LoadRotChk", &Settings::LoadRotChk},   {"TailLineChk", &Settings::TailLineChk},
    {"DspNumChk", &Settings::DspNumChk},     {"DspCodChk", &Settings::DspCodChk},
    {"DspCorChk", &Settings::DspCorChk},     {"DspNameChk", &Settings::DspNameChk},
    {"DspGrainChk", &Settings::DspGrainChk}, {"DspCtxChk", &Settings::DspCtxChk},
};

void FillStyleTab(Program& p) {
  Settings& s = p.settings;
  Text(p, Find(p, "SectionTxt"), vb::CStr(s.CurveSectionCount));
  Text(p, Find(p, "PcsNaTxt"), vb::CStr(s.PieceNameSize));
  if (s.PieceNameTextKind < 0) s.PieceNameTextKind = 0;
  Select(p, Find(p, "PcsTxTpCbx"), s.PieceNameTextKind <= 2 ? s.PieceNameTextKind : -1);
  Text(p, Find(p, "StiValTxt"), vb::CStr(s.SeamValue));
  if (s.NotchKind < 1) s.NotchKind = 1;
  if (s.NotchKind < 4) Select(p, Find(p, "NocTpCbx"), s.NotchKind - 1);
  Text(p, Find(p, "NocValTxt"), Length(p, s.NotchValue));
  Text(p, Find(p, "HaAngTxt"), vb::CStr(s.HatchAngle));
  Text(p, Find(p, "HaWidTxt"), Length(p, s.HatchSpacing));
  if (s.HatchKind < 0 || s.HatchKind > 2) s.HatchKind = 0;
  Select(p, Find(p, "HaTpCbm"), static_cast<int32_t>(s.HatchKind));
  if (ui::Control* c = Find(p, "Conn")) c->value = s.HatchConnect != 0;
  if (ui::Control* c = Find(p, "Near")) c->value = s.HatchNearConnect != 0;
  if (s.TextDirection < 0) s.TextDirection = 0;
  Select(p, Find(p, "TxDirCbx"), s.TextDirection <= 3 ? s.TextDirection : -1);
  Text(p, Find(p, "TxDstWordTxt"), Length(p, s.TextCharSpacing));
  Text(p, Find(p, "TxDstRowTxt"), Length(p, s.TextLineSpacing));
  Text(p, Find(p, "TxWidTxt"), Length(p, s.TextWidth));
  Text(p, Find(p, "TxHigTxt"), Length(p, s.TextHeight));
  Text(p, Find(p, "TxAngTxt"), vb::CStr(s.TextAngle));
  if (s.TextKind < 0) s.TextKind = 0;
  Select(p, Find(p, "TxTpCbx"), s.TextKind <= 2 ? s.TextKind : -1);
  Text(p, Find(p, "DimSizTxt"), Length(p, s.DimTextSize));
  const int32_t digits = static_cast<int32_t>(s.DisplayDigits);
  Select(p, Find(p, "DimDecCbx"), digits >= 0 && digits <= 7 ? digits : -1);
  Text(p, Find(p, "ClothWidTxt"), Length(p, s.ClothWidth));
  for (const MarkerBox& m : kMarkerBoxes)
    if (ui::Control* c = Find(p, m.box)) c->value = std::abs(s.*m.value) != 0 ? 1 : 0;
}

int16_t BoxValue(Program& p, std::string_view name, int16_t held) {
  ui::Control* c = Find(p, name);
  return c ? static_cast<int16_t>(c->value != 0) : held;
}

// Counts, sizes, spacings and notch values are taken only above 0, as the
// palettes take their steps; angles and the seam value take any value.
void OkProperty(Program& p) {
  Settings& s = p.settings;
  float v = 0;
  if (Evaluate(p, "SectionTxt", v)) {
    const float n = std::round(v);
    if (n > 0 && n <= 32767) s.CurveSectionCount = static_cast<int16_t>(n);
  }
  if (Evaluate(p, "PcsNaTxt", v) && v != 0) s.PieceNameSize = std::abs(v);
  s.PieceNameTextKind = ListChoice(p, "PcsTxTpCbx");
  if (Evaluate(p, "StiValTxt", v)) s.SeamValue = v;
  s.NotchKind = static_cast<int16_t>(ListChoice(p, "NocTpCbx") + 1);
  if (Evaluate(p, "NocValTxt", v) && v > 0) s.NotchValue = v;
  const int16_t held = s.EighthsDisplayOff;
  s.EighthsDisplayOff = 1;
  if (Evaluate(p, "HaAngTxt", v)) s.HatchAngle = v;
  s.EighthsDisplayOff = held;
  if (Evaluate(p, "HaWidTxt", v) && v > 0) s.HatchSpacing = v;
  s.HatchKind = ListChoice(p, "HaTpCbm");
  s.HatchConnect = BoxValue(p, "Conn", s.HatchConnect);
  s.HatchNearConnect = BoxValue(p, "Near", s.HatchNearConnect);
  s.TextDirection = ListChoice(p, "TxDirCbx");
  if (Evaluate(p, "TxDstWordTxt", v) && v > 0) s.TextCharSpacing = v;
  if (Evaluate(p, "TxDstRowTxt", v) && v > 0) s.TextLineSpacing = v;
  if (Evaluate(p, "TxWidTxt", v) && v > 0) s.TextWidth = v;
  if (Evaluate(p, "TxHigTxt", v) && v > 0) s.TextHeight = v;
  s.EighthsDisplayOff = 1;
  if (Evaluate(p, "TxAngTxt", v)) s.TextAngle = v;
  s.EighthsDisplayOff = held;
  s.TextKind = ListChoice(p, "TxTpCbx");
  if (Evaluate(p, "DimSizTxt", v) && v > 0) s.DimTextSize = v;
  s.DisplayDigits = ListChoice(p, "DimDecCbx");
  if (Evaluate(p, "ClothWidTxt", v) && v > 0) s.ClothWidth = v;
  for (const MarkerBox& m : kMarkerBoxes) s.*m.value = BoxValue(p, m.box, s.*m.value);
}

// ---- Page 3: the folders ---------------------------------------------------------------

using setup::kPathBoxes;
std::string& FolderOf(Settings& s, int16_t target) {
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

void FillPathTab(Program& p) {
  for (int16_t k = 1; k <= 7; ++k) Text(p, Find(p, kPathBoxes[k - 1]), FolderOf(p.settings, k));
}

void PickFolder(Program& p, int16_t target) {
  SetupWindowState& w = p.settings.SetupWindow;
  w.FolderTarget = target;
  w.PickerFolder = setup::PickerStart(FolderOf(p.settings, target));
  const bool held = w.Filling;
  w.Filling = true;
  setup::FillDriveList(Windows(p), SetupForm(p), w.PickerFolder);
  w.Filling = held;
  setup::FillFolderList(SetupForm(p), w.PickerFolder);
  setup::ShowFolderPicker(SetupForm(p), true);
}

void ChangeDrive(Program& p, ui::Control& drives) {
  if (!Filling(p)) setup::OpenChosenDrive(SetupForm(p), drives, p.settings.SetupWindow.PickerFolder);
}

// A double click opens the folder of the entry.
void OpenFolder(Program& p, ui::Control& list) {
  setup::OpenPickerEntry(SetupForm(p), list, p.settings.SetupWindow.PickerFolder);
}

void PathOk(Program& p) {
  SetupWindowState& w = p.settings.SetupWindow;
  setup::ShowFolderPicker(SetupForm(p), false);
  if (w.FolderTarget < 1 || w.FolderTarget > 7) return;
  const std::string folder = setup::PickedFolder(w.PickerFolder);
  Text(p, Find(p, kPathBoxes[w.FolderTarget - 1]), folder);
  FolderOf(p.settings, w.FolderTarget) = folder;
  w.FolderTarget = 0;
}

// ---- The settings file buttons ------------------------------------------------------

// The dialog of a file button; false when cancelled. SetupFilePath names
// the chosen file after it.
bool ChooseSetupFile(Program& p, int16_t titleItem, bool save) {
  Settings& s = p.settings;
  ui::FileDialogRequest r;
  r.save = save;
  r.title = words::FileDialogTitle(p, titleItem);
  r.filter = std::string(kSetupFilter);
  r.initDir = s.SetupFolder;
  r.fileName = geomutil::FileNameOfPath(s.SetupFilePath);
  r.defaultExt = "SET";
  words::ShowPopupWindow(p, -999);
  ui::FileDialogResult chosen;
  try {
    chosen = p.os->dialogs.FileDialog(r);
  } catch (const vb::Error&) {
    chosen.ok = false;
  }
  words::ShowPopupWindow(p, 0);
  if (!chosen.ok || chosen.fileName.empty()) return false;
  // A save writes over the settings' own file unasked, another only after a Yes.
  if (save && !words::MayReplaceFile(p, chosen.fileName, s.SetupFilePath)) return false;
  s.SetupFilePath = chosen.fileName;
  words::LoadFileFormWords(p, 1, 10);
  return true;
}

void LoadSetupFile(Program& p) {
  command::CancelCommand(p);
  if (Busy(p) || !ChooseSetupFile(p, kTitleLoad, false)) return;
  ReadSetupFile(p);
  ShowPlotPaper(p);
  p.settings.SetupWindow.FilledTab = -1;
  FillSetupDialogTab(p);
}

void SaveSetupFile(Program& p) {
  command::CancelCommand(p);
  const std::string held = p.settings.SetupFilePath;
  if (Busy(p) || !ChooseSetupFile(p, kTitleSave, true)) return;
  if (WriteSetupFile(p)) return;
  // The file was not written: the settings keep naming the one they came from.
  p.settings.SetupFilePath = held;
  words::LoadFileFormWords(p, 1, 10);
}

void DeleteFile(Program& p) {
  command::CancelCommand(p);
  const std::string held = p.settings.SetupFilePath;
  if (Busy(p) || !ChooseSetupFile(p, kTitleDelete, false)) return;
  DeleteSetupFile(p);
  // The settings still come from the file they were read from, unless that
  // was the one deleted.
  if (vb::UCase(held) != vb::UCase(p.settings.SetupFilePath)) p.settings.SetupFilePath = held;
  words::LoadFileFormWords(p, 1, 10);
}

// ---- The button dialog ------------------------------------------------------------------

bool HelpAsked(Program& p, int16_t code) {
  if (!p.command.HelpWindowVisible) return false;
  command::ShowMenuCodeHelp(p, code);
  return true;
}

// The codes of method m in the boxes (4-button mode: methods 0 and 1 only).
void ShowMethodCodes(Program& p, int16_t m) {
  setup::ShowMethodCodes(Window(p, kButtonWindow), ButtonMode(p) / 10 == 3, m);
}

void ClickMethod(Program& p, ui::Control& option) {
  if (Filling(p) || HelpAsked(p, kHelpMethod)) return;
  const int16_t m = option.index;
  int16_t& mode = ButtonMode(p);
  mode = static_cast<int16_t>(mode / 10 * 10 + m);
  ShowMethodCodes(p, m);
}

void ActivateButtons(Program& p, ui::Form& f) {
  ui::Control* four = Find(p, "PeriButt4");
  setup::ShowButtonCount(f, four && four->value != 0, true);
  if (p.settings.PeripheralChoice < 0) p.settings.PeripheralChoice = 0;
  const int16_t m = static_cast<int16_t>(ButtonMode(p) % 10);
  // A digit above 4 shows method 0's codes and stays until a method is clicked.
  setup::ShowMethodChosen(f, m);
  ShowMethodCodes(p, m <= 4 ? m : int16_t{0});
  // The stored codes stand over the method's, all sixteen, so that OK
  // keeps what the hidden boxes hold.
  setup::ShowButtonCodes(&f, ButtonTable(p));
}

void FinishButtons(Program& p) {
  if (HelpAsked(p, kHelpOk)) return;
  setup::ButtonCodes codes;
  std::string refused;
  if (!setup::ReadButtonCodes(Window(p, kButtonWindow), codes, refused)) {
    words::ShowMessage(p, kMsgBadButtonCode);
    return;
  }
  ButtonTable(p) = codes;
  if (ui::Form* f = Window(p, kButtonWindow)) ui::Unload(Windows(p), *f);
}

void DesignButtons(Program& p, ui::Form& f) {
  setup::DesignButtonWindow(Windows(p), f, {});
  for (int16_t k = 0; k <= 4; ++k) f.Get("ButtRel", k).on.Click = [&p](ui::Control& c) { ClickMethod(p, c); };
  for (int16_t i = 0; i < vb::kSetupButtonEntries; ++i) {
    f.Get("Butt", i).on.Click = [&p](ui::Control&) { HelpAsked(p, kHelpLabel); };
    f.Get("Btt", i).on.Change = [&p](ui::Control&) {
      if (!Filling(p)) HelpAsked(p, kHelpCode);
    };
  }
  f.Get("FinishButtRel").on.Click = [&p](ui::Control&) { FinishButtons(p); };
  f.Get("ExitButtRel").on.Click = [&p](ui::Control&) {
    if (HelpAsked(p, kHelpCancel)) return;
    if (ui::Form* b = Window(p, kButtonWindow)) ui::Unload(Windows(p), *b);
  };
  f.on.Load = [&p](ui::Form& form) {
    form.topmost = true;
    words::LoadFileFormWords(p, 1, 2);
  };
  f.on.Resize = [&p](ui::Form& form) {
    const ui::Form* setup = Window(p, kSetupWindow);
    const float frame = form.height - ui::ClientHeight(Windows(p), form);
    const float left = setup ? setup->left : form.left, top = setup ? setup->top + setup->height : form.top;
    const float height = frame + 1110;
    if (form.left != left || form.top != top || form.width != 7800 || form.height != height)
      ui::Move(Windows(p), form, left, top, 7800, height);
  };
  f.on.Activate = [&p](ui::Form& form) { ActivateButtons(p, form); };
  f.on.Unload = [&p](ui::Form&, int16_t&) {
    for (std::string_view n : {"PeriButt4", "PeriButt16"})
      if (ui::Control* b = Find(p, n)) b->value = 0;
    words::ShowPopupWindow(p, -kPopupButtons);
  };
}

// ---- The settings window's design -------------------------------------------------------

using Layout = setup::Layout<Program>;

void ClickButtonCount(Program& p, ui::Control& c, int16_t tens) {
  if (!Filling(p) && c.value != 0) ShowButtonWindow(p, tens);
}

void DesignPeripheralPage(Layout& L, ui::Control* page) {
  setup::DesignPeripheralPage<Program>(L, page,
                                       {{"Peripheral", "Port", "Set", "Resolution"}, ClickPeri, ClickDevice, ClickPort,
                                        ChangeCommSettings, ClickSize, ChangeResolution, ChangeFormat, ClickButtonCount,
                                        ClickSetBatchFile});
}

void DesignUnitsPage(Layout& L, ui::Control* page) {
  Program& p = L.p;
  ui::Control& model = L.Add(ui::Kind::Frame, "Frame4", page, 60, 60, 7320, 1440, "Model");
  ui::Control& count = L.Add(ui::Kind::Frame, "Frame6", &model, 60, 240, 1740, 600, "Count");
  L.List("SpecCount", &count, 60, 240, 1620, ClickCount);
  ui::Control& paper = L.Add(ui::Kind::Frame, "Frame5", &model, 1860, 240, 1740, 600, "Paper");
  L.List("SpecPaper", &paper, 60, 240, 1620, ClickPaper);
  ui::Control& scale = L.Add(ui::Kind::Frame, "Frame8", &model, 3660, 240, 1740, 600, "Scale");
  L.List("SpecScale", &scale, 60, 240, 1620, ClickScale);
  ui::Control& unit = L.Add(ui::Kind::Frame, "Frame7", &model, 5460, 240, 1740, 600, "Unit");
  L.List("SpecUnit", &unit, 60, 240, 1620, ClickUnit);
  ui::Control& origin = L.Add(ui::Kind::Frame, "Frame9", &model, 60, 840, 1740, 600, "Origin");
  // The choice is kept in the settings file; it has no other effect.
  L.List("SpecOrigin", &origin, 60, 240, 1620, [](Program& q, ui::Control& c) {
    if (!Filling(q)) q.settings.OriginChoice = static_cast<int16_t>(Chosen(q, c));
  });
  L.Add(ui::Kind::Label, "Label27", &model, 1860, 1080, 800, 255, "Angle");
  L.List("SpecAngle", &model, 2700, 1040, 1620, ClickAngle);
  ui::Control& plot = L.Add(ui::Kind::Frame, "PlotPaper", page, 60, 1560, 3600, 1380, "Plot Paper");
  L.Add(ui::Kind::Label, "Label9", &plot, 60, 280, 900, 255, "Length");
  L.Box("PlotPaperL", &plot, 1000, 240, 1200);
  L.Box("PaperRatioL", &plot, 2280, 240, 1200);
  L.Add(ui::Kind::Label, "Label10", &plot, 60, 640, 900, 255, "Width");
  L.Box("PlotPaperW", &plot, 1000, 600, 1200);
  L.Box("PaperRatioW", &plot, 2280, 600, 1200);
  L.Button("OkPlotPaper", &plot, 1000, 960, 1200, "OK", OkPlotPaper);
  L.Button("CancelPlotPaper", &plot, 2280, 960, 1200, "Cancel", CancelPlotPaper);
  ui::Control& fonts = L.Add(ui::Kind::Frame, "Frame10", page, 3720, 1560, 3660, 1380, "Fonts");
  ui::Control& english = L.Add(ui::Kind::CheckBox, "EnglishVer", &fonts, 60, 240, 3000, 255, "English");
  english.on.Click = [&p](ui::Control& c) {
    if (Filling(p)) return;
    const int16_t chosen = static_cast<int16_t>(c.value != 0);
    if (chosen == p.settings.EnglishWords) return;
    p.settings.EnglishWords = chosen;
    // The windows on the screen relabel at once, not at the next start.
    if (p.settings.SetupWindow.LanguageChanged) p.settings.SetupWindow.LanguageChanged(p);
  };
  for (int16_t which = 0; which <= 1; ++which) {
    const float top = 560 + 400.0f * which;
    ui::Control& label = L.Add(ui::Kind::Label, which == 0 ? "Label22" : "Label23", &fonts, 60, top + 40, 1300, 255,
                               which == 0 ? "Piece Font" : "Display Font");
    ui::Control& box = L.Box(which == 0 ? "PcsStyFontTxt" : "DspFontTxt", &fonts, 1400, top, 2160);
    box.locked = true;
    for (ui::Control* c : {&label, &box}) c->on.Click = [&p, which](ui::Control&) { ChooseTextFont(p, which); };
  }
}

// The page is 2955 twips high: two frames side by side under the first
// row, then hatches and texts beside the marker options.
void DesignStylePage(Layout& L, ui::Control* page) {
  L.Add(ui::Kind::Label, "Label8", page, 60, 100, 700, 255, "Section");
  L.Box("SectionTxt", page, 780, 60, 560);
  L.Add(ui::Kind::Label, "Label12", page, 1400, 100, 1000, 255, "Piece Name");
  L.Box("PcsNaTxt", page, 2420, 60, 560);
  L.Add(ui::Kind::Label, "Label13", page, 3040, 100, 900, 255, "Piece Text");
  L.List("PcsTxTpCbx", page, 3960, 60, 1200, nullptr);
  L.Button("OkProperty", page, 5280, 30, 1000, "OK", OkProperty);
  L.Button("CancelProperty", page, 6360, 30, 1000, "Cancel", FillStyleTab);
  ui::Control& seam = L.Add(ui::Kind::Frame, "Frame13", page, 60, 420, 3600, 900, "Seam and Notch");
  L.Add(ui::Kind::Label, "Label24", &seam, 60, 280, 600, 255, "Seam");
  L.Box("StiValTxt", &seam, 680, 240, 700);
  L.Add(ui::Kind::Label, "Label25", &seam, 1440, 280, 1100, 255, "Notch Type");
  L.List("NocTpCbx", &seam, 2560, 240, 900, nullptr);
  L.Add(ui::Kind::Label, "Label26", &seam, 60, 600, 1100, 255, "Notch Size");
  L.Box("NocValTxt", &seam, 1180, 560, 700);
  ui::Control& dim = L.Add(ui::Kind::Frame, "Frame11", page, 3720, 420, 3660, 900, "Dimension");
  L.Add(ui::Kind::Label, "Label11", &dim, 60, 280, 1000, 255, "Dim Size");
  L.Box("DimSizTxt", &dim, 1080, 240, 700);
  L.Add(ui::Kind::Label, "Label14", &dim, 60, 600, 1000, 255, "Decimals");
  L.List("DimDecCbx", &dim, 1080, 560, 800, nullptr);
  ui::Control& hatch = L.Add(ui::Kind::Frame, "Frame12", page, 60, 1380, 4800, 1560, "Hatch and Text");
  L.Add(ui::Kind::Label, "Label15", &hatch, 60, 280, 1000, 255, "Hatch Angle");
  L.Box("HaAngTxt", &hatch, 1080, 240, 500);
  L.Add(ui::Kind::Label, "Label16", &hatch, 1640, 280, 1000, 255, "Hatch Width");
  L.Box("HaWidTxt", &hatch, 2660, 240, 500);
  L.Add(ui::Kind::Label, "Label17", &hatch, 3220, 280, 1500, 255, "Hatch Type");
  L.List("HaTpCbm", &hatch, 60, 580, 1500, nullptr);
  L.Add(ui::Kind::CheckBox, "Conn", &hatch, 1640, 610, 1400, 255, "Connect");
  L.Add(ui::Kind::CheckBox, "Near", &hatch, 3220, 610, 1400, 255, "Near");
  L.Add(ui::Kind::Label, "Label18", &hatch, 60, 940, 1000, 255, "Text Direction");
  L.List("TxDirCbx", &hatch, 1080, 900, 1400, nullptr);
  L.Add(ui::Kind::Label, "Label19", &hatch, 2540, 940, 1000, 255, "Word Spacing");
  L.Box("TxDstWordTxt", &hatch, 3560, 900, 500);
  L.Box("TxDstRowTxt", &hatch, 4120, 900, 500);
  L.Add(ui::Kind::Label, "Label20", &hatch, 60, 1260, 1100, 255, "Line Spacing");
  L.Add(ui::Kind::Label, "Label21", &hatch, 1180, 1260, 800, 255, "Text Size");
  L.Box("TxWidTxt", &hatch, 2000, 1220, 500);
  L.Box("TxHigTxt", &hatch, 2540, 1220, 500);
  L.Box("TxAngTxt", &hatch, 3080, 1220, 500);
  L.List("TxTpCbx", &hatch, 3620, 1220, 1120, nullptr);
  ui::Control& cloth = L.Add(ui::Kind::Frame, "Frame14", page, 4920, 1380, 2460, 1560, "Cloth");
  L.Add(ui::Kind::Label, "Label28", &cloth, 60, 280, 1100, 255, "Cloth Width");
  L.Box("ClothWidTxt", &cloth, 1180, 240, 1200);
  for (size_t k = 0; k < std::size(kMarkerBoxes); ++k) {
    const bool left = k % 2 == 0;
    L.Add(ui::Kind::CheckBox, kMarkerBoxes[k].box, &cloth, left ? 60 : 1335, 600 + 230.0f * static_cast<float>(k / 2),
          left ? 1265 : 1110, 225, std::string(kMarkerBoxes[k].box));
  }
}

void DesignPathPage(Layout& L, ui::Control* page) {
  // The picker stands over the window while the tab control is hidden.
  setup::DesignFolderPage<Program>(
      L, page,
      {"Folders",
       {"Setup File Path:", "Size File Path:", "Picture File Path:", "Graph File Path:", "Garment File Path:",
        "Marker File Path:", "Dora File Path:"},
       {60, 60, 3000},
       {60, 420, 6000, 3000},
       {6180, 420, 1200},
       PickFolder,
       ChangeDrive,
       OpenFolder,
       PathOk});
}

constexpr setup::SetupFrameLook kFrame = {
    {"Periphery", "Units", "Style", "Path"}, {"PeriPage", "SpecPage", "StylePage", "PathPage"}, "LOAD"};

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
        DesignUnitsPage(L, pages[1]);
        DesignStylePage(L, pages[2]);
        DesignPathPage(L, pages[3]);
      },
      LoadSetupFile, SaveSetupFile, DeleteFile);
  const float bottom = setup::kSetupBottom;
  ui::Control& autoSave = L.Add(ui::Kind::CheckBox, "AutoSaveParaChk", nullptr, 4000, bottom + 60, 3000, 255,
                                "Auto Save Para.");
  autoSave.on.Click = [&p](ui::Control& c) {
    p.settings.AutoSaveParameters = static_cast<int16_t>(c.value != 0);
    if (p.settings.AutoSaveParameters != 0) WriteCadParameters(p);
  };
  tab.on.Click = [&p, &f](ui::Control&) { ShowPage(p, f); };
  f.on.Load = [&p](ui::Form&) {
    command::CancelCommand(p);
    if (Busy(p)) return;
    if (ui::Control* peri = Find(p, "Peri"); peri && peri->listIndex >= 0) {
      p.settings.PeripheralChoice = static_cast<int16_t>(peri->listIndex);
      if (peri->listIndex >= 2) p.settings.CurrentPlotterSlot = static_cast<int16_t>(peri->listIndex - 1);
    }
    p.settings.SetupWindow.FilledTab = -1;
  };
  f.on.Activate = [&p](ui::Form& form) {
    ui::Control& box = form.Get("AutoSaveParaChk");
    const int32_t on = p.settings.AutoSaveParameters != 0 ? 1 : 0;
    if (box.value != on) ui::SetValue(Windows(p), box, on);
    FillSetupDialogTab(p);
  };
  f.on.Resize = [&p](ui::Form& form) {
    const float frame = (form.height - ui::ClientHeight(Windows(p), form)) / ui::kTwipsPerPixel;
    const float height = (frame + 257) * ui::kTwipsPerPixel;
    if (form.width != 7800 || form.height != height) ui::Move(Windows(p), form, form.left, form.top, 7800, height);
  };
  f.on.Unload = [&p](ui::Form&, int16_t&) {
    command::CancelCommand(p);
    for (std::string_view n : {"PeriButt4", "PeriButt16"})
      if (ui::Control* b = Find(p, n)) b->value = 0;
    if (ui::Form* b = Window(p, kButtonWindow)) ui::Unload(Windows(p), *b);
    ReleaseSetupButton(p);
    p.settings.SetupWindow.FilledTab = -1;
    words::ShowPopupWindow(p, -kPopupSetup);
  };
}

}  // namespace

// ---- The filling of the pages ---------------------------------------------------------------

void FillPeripheralTab(Program& p) {
  const int16_t k = p.settings.PeripheralChoice;
  if (k < 0 || k > 4 || !Window(p, kSetupWindow)) return;
  SetupWindowState& w = p.settings.SetupWindow;
  const bool held = w.Filling;
  w.Filling = true;
  if (k <= 1) FillInputDevice(p);
  else FillPlotter(p);
  w.Filling = held;
}

void FillSetupDialogTab(Program& p) {
  ui::Control* tab = Find(p, "SSTab");
  if (!tab) return;
  SetupWindowState& w = p.settings.SetupWindow;
  const int16_t shown = static_cast<int16_t>(tab->selectedTab - 1);
  if (shown == w.FilledTab) return;
  w.FilledTab = shown;
  const bool held = w.Filling;
  w.Filling = true;
  switch (shown) {
    case 0: FillPeripheralTab(p); break;
    case 1: FillSpecificationTab(p); break;
    case 2: FillStyleTab(p); break;
    case 3: FillPathTab(p); break;
    default: break;
  }
  w.Filling = held;
}

void ChooseTextFont(Program& p, int16_t which) {
  command::CommandState& c = p.command;
  if (c.FontDialogOpen != 0) return;
  command::CancelCommand(p);
  if (Busy(p)) return;
  SettingsFont& target = which == 1 ? p.settings.DisplayFont : p.settings.PieceStyleFont;
  // The choice starts from the font it changes; the text commands' own font
  // record is not touched.
  platform::LogFont font;
  platform::SetFaceName(font, which == 1 ? p.settings.UiFontName : target.FaceName);
  font.CharSet = target.CharSet;
  font.Height = target.Height;
  font.Weight = target.Weight;
  font.Italic = target.Italic;
  font.Quality = target.Quality;
  font.PitchAndFamily = target.PitchAndFamily;
  // While the choice is open the commands are ignored.
  c.FontDialogOpen = -1;
  int32_t chosen = 0;
  try {
    chosen = geomutil::ChooseOutlineFont(p, font);
  } catch (...) {
    c.FontDialogOpen = 0;
    throw;
  }
  c.FontDialogOpen = 0;
  if (chosen == 0) return;
  const std::string name = platform::FaceNameOf(font);
  target.FaceName = name;
  target.CharSet = font.CharSet;
  target.Weight = static_cast<int16_t>(font.Weight);
  target.Height = static_cast<int16_t>(font.Height);
  target.Points = geomutil::FontPointsFromHeight(target.Height);
  target.Italic = font.Italic;
  target.Quality = font.Quality;
  target.PitchAndFamily = font.PitchAndFamily;
  if (which == 1) p.settings.UiFontName = name;
  ui::Form* setup = Window(p, kSetupWindow);
  if (setup && setup->visible)
    if (ui::Control* box = setup->Find(which == 1 ? "DspFontTxt" : "PcsStyFontTxt")) box->text = name;
}

void RegisterSettingsWindows(Program& p, void (*unitsShown)(Program&), void (*languageChanged)(Program&)) {
  p.settings.SetupWindow.UnitsShown = unitsShown;
  p.settings.SetupWindow.LanguageChanged = languageChanged;
  if (!p.os) return;
  ui::Register(Windows(p), std::string(kSetupWindow), [&p](ui::Form& f) { DesignSetup(p, f); });
  ui::Register(Windows(p), std::string(kButtonWindow), [&p](ui::Form& f) { DesignButtons(p, f); });
}

}  // namespace tamsu::settings
