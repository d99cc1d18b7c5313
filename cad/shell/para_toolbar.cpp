// cad/shell: the parameter toolbar and the size list (para_toolbar.h).
#include "cad/shell/para_toolbar.h"

#include <vector>

#include "cad/command/command.h"
#include "cad/command/view.h"
#include "cad/files/graph_files.h"
#include "cad/program.h"
#include "cad/shell/main_window.h"
#include "cad/shell/menus.h"
#include "cad/shell/picture_list.h"
#include "cad/shell/startup.h"
#include "cad/shell/swift_dialog.h"
#include "cad/store/draw_elements.h"
#include "cad/store/redraw.h"
#include "cad/store/size_cache.h"
#include "cad/words/form_words.h"
#include "cad/translate/piece_tables.h"
#include "cad/words/not_built.h"
#include "cad/words/popups.h"
#include "platform/services.h"

namespace tamsu::shell {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kSizeList = "ReDrawCode";
constexpr std::string_view kRescueFile = "C:\\ProTamsu\\Temp\\Temp.Gph";

// The snap choice of buttons 3 to 17 (geomutil::SelectSnapMode); -1 none.
constexpr int16_t kSnapChoice[18] = {-1, -1, -1, 1, 0, 2, 13, 6, 7, 12, 3, 4, 5, 8, -1, 9, 10, 11};
// The view code of buttons 19 to 26.
constexpr int16_t kViewCode[8] = {1, 2, 3, 4, 9, 10, 8, 0};

// The switch a toggle button stores, and whether its new value is the
// picture + 1 mod 2 (lines and patterns: the "on" picture is odd) rather
// than the picture mod 2 (the others: "on" is even).
int16_t* ToggleSwitch(DisplaySwitches& s, int16_t button) {
  switch (button) {
    case 28: return &s.ShowLines;
    case 29: return &s.ShowPatterns;
    case 31: return &s.ShowNotches;
    case 32: return &s.ShowSymbols;
    case 33: return &s.ShowLabels;
    case 34: return &s.ShowGrading;
    case 35: return &s.ShowDimensions;
    case 36: return &s.ShowTexts;
    case 37: return &s.ShowHatches;
    default: return nullptr;
  }
}

void Toggle(Program& p, ui::Control& bar, int16_t button) {
  DisplaySwitches& s = p.shell.layout.switches;
  if (button >= 31 && button <= 33 && s.ShowPatterns == 0) return;  // parked with the patterns
  const int16_t picture = bar.Button(button).image;
  *ToggleSwitch(s, button) = static_cast<int16_t>(button <= 29 ? (picture + 1) % 2 : picture % 2);
  InitMainWindowState(p, 1);
}

void Redraw(Program& p) {
  store::ClearDrawingArea(p);
  store::RedrawAll(p);
}

// Buttons 38 and 39: the working layer alone or all layers.
void ChooseScope(Program& p, ui::Form& f, int16_t all) {
  f.Get(kSizeList).visible = false;
  p.shell.layout.switches.ShowAllLayers = all;
  if (p.drawing.output.PlotState < 2 && p.shell.MoldWindowOpen != 0) command::UnselectCurrentPiece(p);
  p.shell.ShownGradedSize = 0;
  Redraw(p);
  translate::RefreshPieceAreaTable(p);  // the area window lists the layers in scope
}

// Button 40: the size list shows the current size chosen.
void ShowSizeList(Program& p, ui::Form& f) {
  ui::Control& list = f.Get(kSizeList);
  list.visible = true;
  for (size_t i = 0; i < list.itemData.size(); ++i)
    if (list.itemData[i] == p.sizeTable.CurrentSize) ui::SetListIndex(p.os->windows, list, static_cast<int32_t>(i));
}

// Button 45: the Swift Key dialog at the drawing area's corner.
void OpenSwiftKeyDialog(Program& p) {
  ui::Ui& u = p.os->windows;
  if (!u.designs.contains(kSwiftKeyDialog)) RegisterSwiftKeyDialog(p);
  ui::Form& main = MainWindow(p);
  ui::Form& dialog = ui::Load(u, kSwiftKeyDialog);
  dialog.topmost = true;
  const MainWindowMetrics& m = p.shell.metrics;
  ui::Move(u, dialog, main.left + m.DrawAreaLeftOffset, main.top + m.DrawAreaTopOffset, dialog.width, dialog.height);
  words::ShowPopupWindow(p, kPopupSwiftKeys);
  ui::Show(u, dialog);
  words::LoadGeometryFormWords(p, 4, 0);
}

// The open piece-area window lists the pieces as they are in `size`: every
// journaled layer is set aside in the size the store holds, the layers with
// a kept copy of `size` are brought in, the table is filled, and the set-aside
// copies come back. A layer whose copy could not be set aside (the pool is
// full) is listed as it stands rather than lost.
void ShowAreasInSize(Program& p, int16_t size) {
  ui::Form* area = ui::FindForm(p.os->windows, translate::kPieceAreaForm);
  if (!area || !area->visible) return;
  if (size == p.sizeTable.CurrentSize) {
    translate::ShowPieceAreaTable(p);
    return;
  }
  auto& l = p.layers;
  auto& t = p.sizeTable;
  const int16_t layer = l.CurrentLayer, kept = t.CurrentSize;
  const store::ObjectInHand inHand(p);
  std::vector<int16_t> swapped;
  for (int16_t n = store::kFirstJournaledLayer; n <= store::kLastJournaledLayer; ++n) {
    l.CurrentLayer = n;
    if (store::SwapSizeGeometry(p, 1) && store::SlotHolds(p, size, n)) swapped.push_back(n);
  }
  const auto bring = [&](int16_t s) {
    t.CurrentSize = s;
    for (const int16_t n : swapped) {
      l.CurrentLayer = n;
      store::SwapSizeGeometry(p, 0);
    }
  };
  bring(size);
  l.CurrentLayer = layer;
  translate::ShowPieceAreaTable(p);
  bring(kept);
  l.CurrentLayer = layer;
  inHand.FindAgain(p);
}

}  // namespace

int16_t SnapModeButton(int16_t mode) {
  constexpr int16_t kButtons[11] = {5, 4, 10, 11, 12, 7, 8, 13, 9, 6, 3};
  return mode >= 0 && mode <= 10 ? kButtons[mode] : int16_t{0};
}

void ParaToolbarMouseDown(Program& p, int16_t button, float x) {
  if (button == ui::kRightButton) {
    ShowScreenLayoutDialog(p);
    return;
  }
  if (x <= kSnapButtonsFrom || x >= kSnapButtonsTo) return;
  // The click that follows presses the new snap button.
  if (const int16_t b = SnapModeButton(p.viewScale.SnapMode))
    MainWindow(p).Get("ParaToolbar").Button(b).value = 0;
}

void ClickParaToolbarButton(Program& p, int16_t button) {
  ShellState& sh = p.shell;
  sh.PictureListSource = 2;
  sh.ParaToolbarButton = button;
  if (button == 45) {
    OpenSwiftKeyDialog(p);
    return;
  }
  ui::Form& f = MainWindow(p);
  ui::Control& bar = f.Get("ParaToolbar");
  if (button >= 3 && button <= 17 && kSnapChoice[button] >= 0) {
    if (command::SelectSnap(p, kSnapChoice[button])) words::LoadMainWindowWords(p, 1, 11);
    return;
  }
  if (button >= 19 && button <= 26) {
    command::RunViewCommand(p, kViewCode[button - 19]);
    return;
  }
  if (ToggleSwitch(sh.layout.switches, button)) {
    Toggle(p, bar, button);
    return;
  }
  switch (button) {
    case 1:
      command::ClearCommand(p);
      OpenParaPictureList(p, 1);
      break;
    case 30:
      if (sh.layout.switches.ShowPatterns != 0) OpenParaPictureList(p, 30);
      break;
    case 42: OpenParaPictureList(p, 42); break;
    case 38:
    case 39: ChooseScope(p, f, button == 39 ? 1 : 0); break;
    case 40: ShowSizeList(p, f); break;
    case 44:
      // The graph-file reader asks about unsaved changes itself.
      files::OpenDrawingFile(p, std::string(kRescueFile));
      break;
    default: break;
  }
}

void ChooseShownGradedSize(Program& p) {
  command::CommandState& c = p.command;
  if (c.BusyMode != 0) {
    command::CancelCommand(p);
    if (c.BusyMode != 0) return;
  }
  ui::Control& list = MainWindow(p).Get(kSizeList);
  const int32_t i = list.listIndex;
  if (i < 0 || static_cast<size_t>(i) >= list.itemData.size()) return;
  if (p.drawing.output.PlotState < 2 && p.shell.MoldWindowOpen > 0) command::UnselectCurrentPiece(p);
  p.shell.ShownGradedSize = static_cast<int16_t>(list.itemData[static_cast<size_t>(i)]);
  if (p.shell.ShownGradedSize < 1 || p.shell.ShownGradedSize > p.sizeTable.SizeCount) return;
  ShowAreasInSize(p, p.shell.ShownGradedSize);
  Redraw(p);
}

void AttachParaToolbar(Program& p, ui::Form& f) {
  ui::Control& bar = f.Get("ParaToolbar");
  bar.on.ButtonClick = [&p](ui::Control&, int16_t button) { ClickParaToolbarButton(p, button); };
  bar.on.Click = [&p](ui::Control&) { FollowMainWindowMove(p); };
  bar.on.MouseDown = [&p](ui::Control&, ui::MouseEvent& e) { ParaToolbarMouseDown(p, e.button, e.x); };
  // The size list over the room of the size buttons, hidden until button 40.
  ui::Control& list = f.Add(ui::Kind::ComboBox, std::string(kSizeList), &bar);
  list.comboStyle = 2;
  list.left = 345 * 37 + 30, list.top = 0, list.width = 1200, list.height = 330;
  list.visible = false;
  list.on.Click = [&p](ui::Control&) { ChooseShownGradedSize(p); };
}

}  // namespace tamsu::shell
