// cad/shell: the command and keyboard toolbars (toolbars.h).
#include "cad/shell/toolbars.h"

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/command/router.h"
#include "cad/command/view.h"
#include "cad/digitizer/digitizer.h"
#include "cad/drafting/curve_window.h"
#include "cad/files/graph_files.h"
#include "cad/grading/grading.h"
#include "cad/grading/size_grid.h"
#include "cad/program.h"
#include "cad/shell/drawing_area.h"
#include "cad/shell/main_window.h"
#include "cad/shell/menus.h"
#include "cad/shell/startup.h"
#include "cad/shell/tool_forms.h"
#include "cad/store/store_state.h"
#include "cad/words/messages.h"
#include "platform/services.h"

namespace tamsu::shell {

namespace ui = platform::ui;

namespace {

// The menu code of each palette or dialog button of CmmdToolbar; 0 none.
constexpr int16_t kCmmdCodes[44] = {
    0,    1200, 1300, 0,    1400, 0,    0,    0,    1600, 1700, 1800,  // 0..10
    0,    1500, 0,    0,    2000, 2100, 2200, 0,    4000, 4100, 4200,  // 11..21
    0,    5000, 5200, 5300, 5400, 5500, 5600, 5700, 5800, 5900, 6000,  // 22..32
    6100, 6200, 0,    8300, 0,    0,    0,    0,    0,    0,    0,     // 33..43
};
constexpr int16_t kCommandList = 9000, kFormulaList = 9100;
constexpr std::string_view kFormulaPictures = "C:\\ProTamsu\\DazEdev\\Picture\\KeyInFormulaList";

// Cancels the command; true when the button may go on: no help window
// (which shows the help of `help` instead) and no busy mode.
bool CancelForButton(Program& p, int16_t help) {
  command::CancelCommand(p);
  if (p.command.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, help);
    return false;
  }
  return p.command.BusyMode == 0;
}

void ShowList(Program& p, int16_t code) {
  if (!CancelForButton(p, code)) return;
  if (p.command.MacroLayer >= 7 && p.sizeTable.SizeCount != 0 && p.sizeTable.CurrentSize != 0) ShowToolForm(p, code);
}

// A palette or dialog the program refuses: the press the window system gave
// the button is taken back and the button of the palette standing is shown
// pressed again, so the toolbar still tells what stands in the command area.
void PutBackRefusedButton(Program& p, int16_t button) {
  ui::Control& bar = MainWindow(p).Get("CmmdToolbar");
  ui::ToolButton& b = bar.Button(button);
  if (b.style != ui::ToolButton::Check && b.style != ui::ToolButton::Group) return;
  b.value = 0;
  if (const int16_t pressed = p.shell.CmmdToolbarPressedButton) bar.Button(pressed).value = 1;
}

// Buttons 34 and 35 first close the grade-data window.
void UnloadGradeDataWindow(Program& p) {
  if (ui::Form* f = ui::FindForm(p.os->windows, "ModGrdData"); f && f->visible) ui::Unload(p.os->windows, *f);
}

}  // namespace

void SetKbPictPicture(Program& p, int16_t image) {
  MainWindow(p).Get("KBPict").picture = std::string(kFormulaPictures) + "0" + std::to_string(image) + ".png";
}

void ClickCmmdToolbarButton(Program& p, int16_t button) {
  if (button < 1 || button > 43) return;
  if (const int16_t code = kCmmdCodes[button]) {
    if (!ToolFormDesigned(p, code)) PutBackRefusedButton(p, button);
    ShowToolForm(p, code);
    return;
  }
  switch (button) {
    case 5:
      if (CancelForButton(p, 1401)) files::OpenGraphFile(p, 1);
      break;
    case 6:
      if (CancelForButton(p, 1403)) files::SaveDrawingAsked(p);
      break;
    case 13:
      command::CancelCommand(p);
      grading::GradeAllLayers(p);
      break;
    case 38: UndoLastCommand(p); break;
    case 39: RedoUndoneCommands(p); break;
    case 40: ShowList(p, kCommandList); break;
    case 41: ShowList(p, kFormulaList); break;
    case 43: ToggleHelpWindow(p); break;
    default: break;
  }
}

void EndCommand(Program& p) {
  // A tablet's mode a fault left standing refuses every command: Esc is how
  // the user ends it.
  if (p.command.BusyMode == command::kBusyDigitizing) return command::CancelCommand(p);
  if (drafting::EscapeCurveWindow(p)) return;
  UnloadGradeDataWindow(p);
  // A size (code) the size window added and the user left unnamed goes with
  // the command that waited for its name.
  if (p.command.record.CommandName == "Siz_SizeData") grading::DropUnnamedAdded(p);
  command::ClearCommand(p);
  // Escape ends the take of a digitized piece too: its slot's mark goes.
  digitizer::EndArrDigiSlotTake(p);
}

void ClickKbdToolbarButton(Program& p, int16_t button) {
  ShellState& sh = p.shell;
  sh.PictureListSource = 4;  // a zoom window of button 31 fills a snapshot window
  static constexpr std::string_view kValues[] = {"Y", "N", "0", "1", "2", "3"};
  if (button >= 19 && button <= 24) {
    command::OnToolbarValue(p, kValues[button - 19]);
    return;
  }
  switch (button) {
    case 18:
      sh.FillDownEntry = 0;
      command::OnValueEntered(p, MainWindow(p).Get("Kbd").text);
      break;
    case 26:
    case 27:
    case 28:
    case 29: ShowInputHelper(p, static_cast<int16_t>(button - 25)); break;
    case 31: command::RunViewCommand(p, 1); break;
    case 32: NewGraph(p); break;
    case 34:
      UnloadGradeDataWindow(p);
      command::CancelCommand(p);
      ShowToolForm(p, kHideToolForms);
      break;
    case 35: EndCommand(p); break;
    default: break;
  }
}

void ClickKbPict(Program& p) {
  ShellState& sh = p.shell;
  sh.FormulaKeyInMode = sh.FormulaKeyInMode == 0 ? 1 : 0;
  SetKbPictPicture(p, sh.FormulaKeyInMode == 0 ? 1 : 2);
  if (sh.FormulaKeyInMode == 0) return;
  ui::Form* formula = ui::FindForm(p.os->windows, "FormulaFrm");
  if (!formula || !formula->visible) return;
  if (ui::Control* box = formula->Find("Formula")) ui::SetText(p.os->windows, MainWindow(p).Get("Kbd"), box->text);
}

void AttachToolbars(Program& p, ui::Form& f) {
  auto screenDialog = [&p](ui::Control&, ui::MouseEvent& e) {
    if (e.button == ui::kRightButton) ShowScreenLayoutDialog(p);
  };
  auto follow = [&p](ui::Control&) { FollowMainWindowMove(p); };
  ui::Control& cmmd = f.Get("CmmdToolbar");
  cmmd.on.ButtonClick = [&p](ui::Control&, int16_t button) { ClickCmmdToolbarButton(p, button); };
  cmmd.on.Click = follow;
  cmmd.on.MouseDown = screenDialog;
  cmmd.Button(39).enabled = false;  // until an undo puts a group into the ring
  f.Get("CmmdArea").on.Click = follow;
  ui::Control& kbd = f.Get("KbdToolbar");
  kbd.on.ButtonClick = [&p](ui::Control&, int16_t button) { ClickKbdToolbarButton(p, button); };
  kbd.on.Click = follow;
  kbd.on.MouseDown = screenDialog;
  f.Get("KBPict").on.Click = [&p](ui::Control&) { ClickKbPict(p); };
}

}  // namespace tamsu::shell
