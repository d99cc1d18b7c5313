// marker/shell: the docked side panel and the tool windows (panels.h).
#include "marker/shell/panels.h"

#include "common/vb_value.h"
#include "marker/program.h"
#include "marker/shell/main_window.h"
#include "marker/shell/settings_window.h"
#include "marker/words/forms.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/services.h"

namespace marker::shell {

namespace {

namespace ui = platform::ui;

struct PanelRow {
  int16_t code;
  std::string_view window;
  int16_t formNumber;
  int16_t toolbarButton;
  // The command-word groups loaded, item 0, after the panel shows.
  int16_t words[2] = {-1, -1};
  // The file-word group loaded after the panel shows, and its items.
  int16_t fileWords = -1;
  int16_t fileItems[3] = {0, 10, -1};
};

constexpr PanelRow kPanels[] = {
    {1400, "GarFileFrm", 30, 3, {-1, -1}, 2},  {1500, "MarkFileFrm", 31, 6, {-1, -1}, 3}, {1600, "PlotFrm", 32, 11, {-1, -1}, 4, {0, 20, 30}},
    {1700, "PrintFrm", 33, 12, {-1, -1}, 5, {0, -1, -1}},   {2000, "FabricFrm", 40, 14, {0, 2}},
    {2100, "ContextFrm", 41, 15, {1, -1}}, {2300, "LatticeFrm", 42, 16}, {2400, "CpyPcsFrm", 43, 17, {4, -1}},
    {2500, "PartFrm", 44, 18, {5, -1}},    {2600, "GroupFrm", 45, 19, {6, -1}}, {2700, "AutoFrm", 46, 20, {7, -1}},
    {2800, "MeasureFrm", 47, 21, {8, -1}},
};
constexpr int16_t kMeasurePanel = 2800;

const PanelRow* FindPanel(int16_t code) {
  for (const PanelRow& r : kPanels)
    if (r.code == code) return &r;
  return nullptr;
}

bool Built(Program& p, std::string_view window) {
  ui::Ui& u = p.os->windows;
  return ui::FindForm(u, window) || u.designs.find(window) != u.designs.end();
}

// The command toolbar button shown pressed or released; a toolbar without
// that button yet shows nothing.
void PressToolbarButton(Program& p, int16_t button, int16_t value) {
  ui::Form* main = ui::FindForm(p.os->windows, kMarkerWindow);
  ui::Control* bar = main ? main->Find("CmmdToolbar") : nullptr;
  if (!bar || button < 1 || button > static_cast<int16_t>(bar->buttons.size())) return;
  bar->Button(button).value = value;
}

// Shows `window` top-most at (left, top) twips under its form number.
void ShowTopmost(Program& p, ui::Form& f, float left, float top, int16_t formNumber) {
  ui::Ui& u = p.os->windows;
  f.topmost = true;
  f.startUp = ui::StartUp::Manual;
  ui::Move(u, f, static_cast<float>(vb::CLng(left)), static_cast<float>(vb::CLng(top)), f.width, f.height);
  words::ShowMarkerForm(p, formNumber);
  ui::Show(u, f);
}

// The windows that are not docked panels, with the word loads their load and
// activation make, in the order ReloadMarkerWords renews them.
struct WindowWords {
  std::string_view window;
  enum { Main, File } loader;
  int16_t group;
  int16_t items[6];
};
constexpr WindowWords kOtherWindows[] = {
    {"InfoFrm", WindowWords::Main, 1, {0, 1, -1, -1, -1, -1}},
    {"ScrnFrm", WindowWords::File, 6, {0, -1, -1, -1, -1, -1}},
    {"MakFilesFrm", WindowWords::File, 3, {5, -1, -1, -1, -1, -1}},
    {"MakPieceFrm", WindowWords::File, 3, {6, -1, -1, -1, -1, -1}},
    {"DrovixFrm", WindowWords::File, 4, {40, -1, -1, -1, -1, -1}},
    {"BatchCutFrm", WindowWords::File, 4, {41, -1, -1, -1, -1, -1}},
    {"ModNcCutFrm", WindowWords::File, 7, {0, 1, 13, 101, 30, 100}},
};

// The value items a docked panel's activation loads beside the words
// ShowSidePanel loads.
void PanelValueWords(Program& p, const PanelRow& r) {
  if (r.window == "PlotFrm")
    for (int16_t item : {5, 22}) words::LoadMarkerFileWords(p, 4, item);
  if (r.window == "CpyPcsFrm")
    for (int16_t item : {1, 3}) words::LoadMarkerCommandWords(p, 4, item);
  if (r.window == "LatticeFrm") words::LoadMarkerCommandWords(p, 3, 0);
}

}  // namespace

void ReloadMarkerWords(Program& p) {
  if (!p.os) return;
  ui::Ui& u = p.os->windows;
  if (ui::Form* main = ui::FindForm(u, kMarkerWindow)) {
    // The caption's files stay behind the new title.
    const size_t files = main->caption.find(" - ");
    const std::string shown = files == std::string::npos ? std::string() : main->caption.substr(files);
    words::LoadMarkerMainWords(p, 0, 0);
    for (int16_t item : {0, 1, 2}) words::LoadMarkerMainWords(p, 2, item);
    main->caption += shown;
  }
  // Words only: a box brought in line with its value starts no command.
  int16_t& filling = p.shell.outputWindows.MkFormFilling;
  const int16_t wasFilling = filling;
  filling = 1;
  for (const PanelRow& r : kPanels) {
    if (!ui::FindForm(u, r.window)) continue;
    for (int16_t group : r.words)
      if (group >= 0) words::LoadMarkerCommandWords(p, group, 0);
    if (r.fileWords >= 0)
      for (int16_t item : r.fileItems)
        if (item >= 0) words::LoadMarkerFileWords(p, r.fileWords, item);
    PanelValueWords(p, r);
  }
  filling = wasFilling;
  if (ui::Form* picture = ui::FindForm(u, "LoadPic")) {
    // The caption names the picture chosen in it, when it did.
    const bool named = !p.shell.MkPictureName.empty() && picture->caption.size() >= p.shell.MkPictureName.size() + 2 &&
                       picture->caption.ends_with("  " + p.shell.MkPictureName);
    words::LoadMarkerFileWords(p, 0, 0);
    if (named) words::LoadMarkerFileWords(p, 0, 1);
  }
  ReloadSettingsWindowWords(p);
  for (const WindowWords& w : kOtherWindows) {
    if (!ui::FindForm(u, w.window)) continue;
    for (int16_t item : w.items) {
      if (item < 0) continue;
      if (w.loader == WindowWords::Main) words::LoadMarkerMainWords(p, w.group, item);
      else words::LoadMarkerFileWords(p, w.group, item);
    }
  }
}

std::string_view SidePanelWindow(int16_t code) {
  if (code == kSettingsDialog) return "SetFrm";
  const PanelRow* r = FindPanel(code);
  return r ? r->window : std::string_view();
}

void ReleasePanelToolbarButton(Program& p) {
  ShellState& sh = p.shell;
  if (sh.PanelToolbarButton != 0) PressToolbarButton(p, sh.PanelToolbarButton, 0);
  sh.PanelToolbarButton = 0;
}

bool ShowToolWindow(Program& p, std::string_view name, int16_t formNumber) {
  if (!p.os) return false;
  if (!Built(p, name)) {
    words::RefuseNotBuilt(p, name);
    return false;
  }
  ui::Form& f = ui::Load(p.os->windows, name);
  float left = 0, top = 0;
  words::FabricScreenPlace(p, 15, 0, left, top);
  ShowTopmost(p, f, left, top, formNumber);
  return true;
}

void ShowSidePanel(Program& p, int16_t& code) {
  if (!p.os) return;
  ShellState& sh = p.shell;
  ui::Ui& u = p.os->windows;
  if (p.output.ViewNcOption != 0 && code != kMeasurePanel) {
    // Refused, and told why: a menu item that does nothing would look broken.
    if (code > 0) words::MarkerMessage(p, words::kMkMsgNcViewPanel);
    return;
  }
  if (code != kSettingsDialog) {
    if (code == -1) {
      code = sh.OpenPanelCode;
      sh.OpenPanelCode = -1;
    }
    if (const PanelRow* open = FindPanel(sh.OpenPanelCode))
      if (ui::Form* f = ui::FindForm(u, open->window)) ui::Unload(u, *f);
    ReleasePanelToolbarButton(p);
    if (code == 0 && sh.OpenPanelCode == -1) {
      sh.OpenPanelCode = 0;
      return;
    }
    sh.OpenPanelCode = code;
  }
  const ui::Form* main = ui::FindForm(u, kMarkerWindow);
  if (main && main->windowState == ui::WindowState::Minimized) return;
  if (code == kSettingsDialog) {
    OpenSettingsWindow(p);
  } else if (const PanelRow* r = FindPanel(code)) {
    if (!Built(p, r->window)) {
      sh.OpenPanelCode = 0;
      words::RefuseNotBuilt(p, r->window);
      return;
    }
    ui::Form& f = ui::Load(u, r->window);
    float left = 0, top = 0;
    words::FabricScreenPlace(p, 1920, 240, left, top);
    ShowTopmost(p, f, left, top, r->formNumber);
    sh.PanelToolbarButton = r->toolbarButton;
    for (int16_t group : r->words)
      if (group >= 0) words::LoadMarkerCommandWords(p, group, 0);
    if (r->fileWords >= 0)
      for (int16_t item : r->fileItems)
        if (item >= 0) words::LoadMarkerFileWords(p, r->fileWords, item);
  }
  ui::DoEvents(u);
  ui::DoEvents(u);
  if (sh.PanelToolbarButton != 0) PressToolbarButton(p, sh.PanelToolbarButton, 1);
}

}  // namespace marker::shell
