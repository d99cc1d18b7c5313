// cad/shell: "Undo Last" and the redo button 39 of CmmdToolbar
// (toolbars.h). The cut itself and the re-append are grading's
// (cad/grading/undo.h); here the six-slot redo ring moves and the button
// follows it.
#include <algorithm>
#include <string>
#include <tuple>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/grading/history.h"
#include "cad/grading/undo.h"
#include "cad/program.h"
#include "cad/shell/aids/input_aids.h"
#include "cad/shell/main_window.h"
#include "cad/shell/tool_forms.h"
#include "cad/shell/toolbars.h"
#include "cad/shell/undo_form.h"
#include "cad/store/draw_elements.h"
#include "cad/store/formula_lists.h"
#include "cad/store/redraw.h"
#include "cad/words/messages.h"
#include "cad/words/popups.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::shell {

namespace ui = platform::ui;

namespace {

constexpr int16_t kRedoButton = 39;

void EnableRedo(Program& p, bool on) {
  p.grading.RedoButtonEnabled = on;
  MainWindow(p).Get("CmmdToolbar").Button(kRedoButton).enabled = on;
}

void ReloadLists(Program& p) {
  if (p.shell.UndoWindowOpen) RefillUndoList(p);
  if (p.shell.FormulaWindowOpen) store::LoadFormulaList(p);
}

// The regeneration after an undo or a redo draws over what was there: an
// element it took away, or one drawn in another size, would stay on the
// screen. The picture is drawn afresh from the store.
void RedrawFromStore(Program& p) {
  store::ClearDrawingArea(p);
  store::RedrawAll(p);
}

// The 1-based position of the first entry of the group that entry `i`
// belongs to (the entries before it that begin with the same number and
// ":"); 0 when the entry has no number.
int16_t GroupStart(const std::vector<std::string>& list, size_t i) {
  const std::string& text = list[i];
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon < 1) return 0;
  const int n = std::atoi(text.substr(0, colon).c_str());
  if (n <= 0) return 0;
  const std::string head = std::to_string(n) + ":";
  while (i > 0 && list[i - 1].compare(0, head.size(), head) == 0) --i;
  return static_cast<int16_t>(i + 1);
}

// An undo regenerates the current size from the layer's journal: where
// there is no journal or no size it can do nothing, and the user is told so
// rather than left with a menu item that does nothing.
constexpr int16_t kMsgLayerNotJournaled = 244, kMsgUndoNeedsSize = 245, kMsgNothingToUndo = 246;

bool UndoPossible(Program& p) {
  if (p.command.MacroLayer < 7) {
    words::ShowMessage(p, kMsgLayerNotJournaled);
    return false;
  }
  if (p.sizeTable.SizeCount == 0 || p.sizeTable.CurrentSize == 0) {
    words::ShowMessage(p, kMsgUndoNeedsSize);
    return false;
  }
  return true;
}

}  // namespace

void UndoLastCommand(Program& p) {
  auto& c = p.command;
  if (c.MacroLayer < 7) {
    UndoPossible(p);
    return;
  }
  command::CancelCommand(p);
  if (c.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, 9200);
    return;
  }
  if (c.BusyMode != 0 || !UndoPossible(p)) return;
  store::LoadUndoList(p);
  const std::vector<std::string>& list = c.UndoCommandList;
  const int16_t first = list.empty() ? int16_t{0} : GroupStart(list, list.size() - 1);
  if (first == 0) words::ShowMessage(p, kMsgNothingToUndo);
  if (first != 0) {
    grading::GradingState& g = p.grading;
    const int16_t depth = g.RedoDepth, oldest = g.RedoOldest;
    const auto targets = g.RedoTargets;
    // The ring moves on to the next slot; the oldest group is given up when
    // the seventh undo in a row reaches its slot.
    const int16_t t = static_cast<int16_t>(g.RedoDepth % grading::kRedoSlots + 1);
    g.RedoDepth = t;
    if (g.RedoOldest == 0)
      g.RedoOldest = t;
    else if (g.RedoOldest == t)
      g.RedoOldest = static_cast<int16_t>(g.RedoOldest % grading::kRedoSlots + 1);
    g.RedoTargets[static_cast<size_t>(t - 1)] = p.layers.LayerCommandCount[p.layers.CurrentLayer];
    g.CutOrdinal = first;
    if (grading::UndoLayerCommands(p)) {
      EnableRedo(p, true);
      RedrawFromStore(p);
    } else {
      // Nothing was cut: the ring holds what it held.
      g.RedoDepth = depth;
      g.RedoOldest = oldest;
      g.RedoTargets = targets;
    }
  }
  ReloadLists(p);
}

void RedoUndoneCommands(Program& p) {
  grading::GradingState& g = p.grading;
  if (p.command.MacroLayer < 7) return;
  if (g.RedoDepth == 0 || !g.RedoButtonEnabled) {
    // A new command, a layer switch or a "Del.Part" ended the ring.
    g.RedoDepth = g.RedoOldest = 0;
    EnableRedo(p, false);
    return;
  }
  const int16_t slot = g.RedoDepth;
  const size_t k = static_cast<size_t>(slot - 1);
  if (!g.RedoSlotWritten[k]) {
    words::ShowMessage(p, words::kMsgRedoLost);
  } else {
    const int16_t shift =
        static_cast<int16_t>(p.layers.LayerCommandCount[p.layers.CurrentLayer] + 1 - g.RedoTargets[k]);
    command::CancelCommand(p);
    // A slot whose file cannot be read shows the fault and is given up too.
    grading::AppendStoredCut(p, grading::RedoSlotFile(slot), shift, g.RedoCarriedLines[k]);
    RedrawFromStore(p);
    ReloadLists(p);
  }
  g.RedoSlotWritten[k] = false;  // redone or refused, the slot is used up
  if (g.RedoOldest == slot) {
    g.RedoDepth = g.RedoOldest = 0;
    EnableRedo(p, false);
  } else {
    g.RedoDepth = static_cast<int16_t>(slot == 1 ? grading::kRedoSlots : slot - 1);
  }
}

namespace {

constexpr int16_t kUndoPopup = 15;

ui::Form* UndoForm(Program& p) { return ui::FindForm(p.os->windows, "UndoFrm"); }

void EnableRetrieve(Program& p) {
  if (ui::Form* f = UndoForm(p)) f->Get("RetriUndo").enabled = p.grading.RetrieveAvailable != 0;
}

// The entry's number before its ":"; 0 when it has none.
int NumberOf(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon < 1) return 0;
  return std::atoi(text.substr(0, colon).c_str());
}

void ClickDelPart(Program& p, ui::Form& f) {
  auto& c = p.command;
  if (c.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, 9003);
    return;
  }
  if (c.BusyMode == command::kBusyReplay) return;
  command::CancelCommand(p);
  ui::Control& list = f.Get("CmmdName");
  const int n = NumberOf(list.text);
  // A typed text names no entry: the cut needs one chosen from the list.
  const auto& entries = c.UndoCommandList;
  size_t index = entries.size();
  if (list.listIndex >= 0 && static_cast<size_t>(list.listIndex) < entries.size() &&
      entries[static_cast<size_t>(list.listIndex)] == list.text)
    index = static_cast<size_t>(list.listIndex);
  if (n <= 0 || index == entries.size()) {
    RefillUndoList(p);
    return;
  }
  grading::GradingState& g = p.grading;
  g.UndoTarget = static_cast<int16_t>(n);
  g.RedoDepth = g.RedoOldest = 0;  // a new cut ends the redo chain
  EnableRedo(p, false);
  g.KeepUndone = p.shell.UndoSaveOption;
  g.CutOrdinal = GroupStart(entries, index);
  if (grading::UndoLayerCommands(p)) RedrawFromStore(p);
  EnableRetrieve(p);
  RefillUndoList(p);
}

void ClickRetrieve(Program& p) {
  auto& c = p.command;
  grading::GradingState& g = p.grading;
  if (c.BusyMode == command::kBusyReplay) return;
  words::ShowMessage(p, 100);
  if (p.messages.MessageAnswer != ui::kAnswerYes) return;
  if (g.RetrieveBase == 0 || g.RetrieveAvailable == 0) return;
  const int16_t shift =
      static_cast<int16_t>(p.layers.LayerCommandCount[p.layers.CurrentLayer] + 1 - g.RetrieveBase);
  g.RedoDepth = g.RedoOldest = 0;
  EnableRedo(p, false);
  command::CancelCommand(p);
  // A cut that cannot be read stays retrievable.
  if (!grading::AppendStoredCut(p, grading::kRetrieveFile, shift)) return;
  RedrawFromStore(p);
  ReloadLists(p);
  g.UndoTarget = g.RetrieveBase = g.RetrieveAvailable = 0;
  EnableRetrieve(p);
}

// The value a step row shows for editing: what its bracket holds, or with
// an empty bracket the text between ": " and it. Empty when the row has none.
std::string StepRowValue(const std::string& row) {
  if (row.find("[ ") == std::string::npos) return {};
  if (const size_t empty = row.find("  [  ]"); empty != std::string::npos) {
    const size_t from = row.find(": ");
    if (from == std::string::npos || from + 2 > empty) return {};
    return row.substr(from + 2, empty - from - 2);
  }
  const size_t from = row.find("[ ") + 2;
  const size_t to = row.find(" ]", from);
  if (to == std::string::npos) return {};
  return row.substr(from, to - from);
}

// A click on step row k offers its value, under the chosen command's number,
// in the value-entry window, beside the formula list that holds it.
void ClickStepRow(Program& p, ui::Form& f, int16_t k) {
  ui::Ui& u = p.os->windows;
  if (!ui::FindForm(u, "FormulaFrm")) {
    ui::Form& formula = ui::Load(u, "FormulaFrm");
    formula.topmost = true;
    const ui::Form& main = MainWindow(p);
    const float frame = (formula.height - ui::ClientHeight(u, formula)) / ui::kTwipsPerPixel;
    p.shell.ToolCaptionHeight = frame;
    ui::Move(u, formula, main.left + p.shell.metrics.DrawAreaLeftOffset + 5550,
             main.top + p.shell.metrics.DrawAreaTopOffset, 4800, frame * ui::kTwipsPerPixel + 630);
    words::ShowPopupWindow(p, 5);
    ui::Show(u, formula);
    ui::DoEvents(u);
  }
  p.shell.UndoStepRow = k;
  const std::string value = StepRowValue(f.Get("D", k).text);
  const std::string& chosen = f.Get("CmmdName").text;
  const size_t colon = chosen.find(':');
  // Without a value or a chosen command there is nothing to offer.
  if (value.empty() || colon == std::string::npos) return;
  const std::string offered = chosen.substr(0, colon + 1) + value;
  ui::Form* entry = ui::FindForm(u, kValueEntryWindow);
  if (!entry) entry = &ui::Load(u, kValueEntryWindow);
  ui::Control& box = entry->Get("EnterTxt", 1);
  box.text = offered;
  box.selStart = static_cast<int32_t>(offered.size());
  box.selLength = 0;
  if (ui::Form* formula = ui::FindForm(u, "FormulaFrm")) {
    ui::Control& list = formula->Get("Formula");
    const auto it = std::find(list.items.begin(), list.items.end(), offered);
    if (it != list.items.end()) {
      const auto index = static_cast<int16_t>(it - list.items.begin());
      ui::SetListIndex(u, list, index);
      p.formulas.FormulaIndex = index;
    }
  }
}

void Design(Program& p, ui::Form& f) {
  f.caption = "List All Command";
  f.borderStyle = ui::BorderStyle::SizableToolWindow;
  f.width = 5430;
  f.height = 3900;
  // The list across the top and the buttons under it fill the 630 twips the
  // window opens with; each step row below takes the 270 twips that showing
  // a command's steps adds to the window's height.
  constexpr float px = ui::kTwipsPerPixel;
  ui::Control& list = f.Add(ui::Kind::ComboBox, "CmmdName");
  list.height = 21 * px;
  // Opening the list in help mode explains it; the list opens either way.
  list.on.DropDown = [&p](ui::Control&) {
    if (p.command.HelpWindowVisible) command::ShowMenuCodeHelp(p, 9002);
  };
  float x = 0;
  for (auto [kind, name, caption] :
       {std::tuple{ui::Kind::CommandButton, "DelPart", "Del.Part"}, {ui::Kind::CheckBox, "UndoSave", "Save"},
        {ui::Kind::CommandButton, "RetriUndo", "Retrieve"}, {ui::Kind::CommandButton, "ExitDelPart", "Cancel"}}) {
    ui::Control& c = f.Add(kind, name);
    c.caption = caption;
    c.left = x * px, c.top = 21 * px, c.width = 86 * px, c.height = 21 * px;
    x += 90;
  }
  f.Get("RetriUndo").enabled = false;
  static constexpr const char* kRows = "123456789ABC";
  constexpr float kRowTop = 42, kRowPitch = 18;
  for (int16_t k = 1; k <= 12; ++k) {
    const float top = (kRowTop + (k - 1) * kRowPitch) * px;
    ui::Control& row = f.Add(ui::Kind::TextBox, "D", nullptr, k);
    row.on.Click = [&p, &f](ui::Control& c) { ClickStepRow(p, f, c.index); };
    row.left = 18 * px, row.top = top, row.width = f.width - 28 * px, row.height = kRowPitch * px;
    ui::Control& idx = f.Add(ui::Kind::Label, "Idx", nullptr, k);
    idx.caption = std::string(1, kRows[k - 1]);
    idx.left = 2 * px, idx.top = top, idx.width = 14 * px, idx.height = kRowPitch * px;
  }
  list.width = f.width - 120;
  auto loaded = [&p](ui::Form& form) {
    p.shell.UndoWindowOpen = 1;
    if (form.Get("CmmdName").items.empty()) RefillUndoList(p);
  };
  f.on.Load = loaded;
  f.on.Activate = [&p, loaded](ui::Form& form) {
    loaded(form);
    form.Get("UndoSave").value = p.shell.UndoSaveOption;
    EnableRetrieve(p);
  };
  f.on.Resize = [](ui::Form& form) { form.Get("CmmdName").width = std::max(0.0f, form.width - 120); };
  f.on.Unload = [&p](ui::Form&, int16_t&) {
    p.shell.UndoWindowOpen = 0;
    words::ShowPopupWindow(p, -kUndoPopup);
  };
  list.on.Click = [&p](ui::Control&) {
    if (p.command.BusyMode == command::kBusyReplay) return;
    command::CancelCommand(p);
    grading::ShowHistoryCommand(p, 0);
  };
  f.Get("DelPart").on.Click = [&p, &f](ui::Control&) { ClickDelPart(p, f); };
  f.Get("UndoSave").on.Click = [&p](ui::Control& box) {
    if (p.command.BusyMode != command::kBusyReplay) p.shell.UndoSaveOption = static_cast<int16_t>(box.value);
  };
  f.Get("RetriUndo").on.Click = [&p](ui::Control&) { ClickRetrieve(p); };
  f.Get("ExitDelPart").on.Click = [&p, &f](ui::Control&) {
    if (p.command.HelpWindowVisible) {
      command::ShowMenuCodeHelp(p, 9004);
      return;
    }
    if (p.command.BusyMode != command::kBusyReplay) ui::Unload(p.os->windows, f);
  };
}

}  // namespace

void RegisterUndoForm(Program& p) {
  ui::Ui& u = p.os->windows;
  if (u.designs.find("UndoFrm") != u.designs.end()) return;
  ui::Register(u, "UndoFrm", [&p](ui::Form& f) { Design(p, f); });
}

void RefillUndoList(Program& p) {
  store::LoadUndoList(p);
  if (ui::Form* f = UndoForm(p)) {
    ui::Control& list = f->Get("CmmdName");
    list.items = p.command.UndoCommandList;
    list.listIndex = -1;
    list.text.clear();
  }
}

void UndoPartCommand(Program& p) {
  auto& c = p.command;
  command::CancelCommand(p);
  if (c.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, 9000);
    return;
  }
  if (c.BusyMode == 0 && UndoPossible(p)) ShowToolForm(p, 9000);
}

}  // namespace tamsu::shell
