// cad/shell: "Undo Last" and the redo button 39 of CmmdToolbar
// (toolbars.h). The cut itself and the re-append are grading's
// (cad/grading/undo.h); here the six-slot redo ring moves and the button
// follows it.
#include <string>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/grading/undo.h"
#include "cad/program.h"
#include "cad/shell/main_window.h"
#include "cad/shell/toolbars.h"
#include "cad/store/formula_lists.h"
#include "cad/words/messages.h"
#include "platform/services.h"

namespace tamsu::shell {

namespace {

constexpr int16_t kRedoButton = 39;

void EnableRedo(Program& p, bool on) {
  p.grading.RedoButtonEnabled = on;
  MainWindow(p).Get("CmmdToolbar").Button(kRedoButton).enabled = on;
}

void ReloadLists(Program& p) {
  if (p.shell.UndoWindowOpen) store::LoadUndoList(p);
  if (p.shell.FormulaWindowOpen) store::LoadFormulaList(p);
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

}  // namespace

void UndoLastCommand(Program& p) {
  auto& c = p.command;
  if (c.MacroLayer < 7) return;
  command::CancelCommand(p);
  if (c.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, 9200);
    return;
  }
  if (c.BusyMode != 0) return;
  store::LoadUndoList(p);
  const std::vector<std::string>& list = c.UndoCommandList;
  const int16_t first = list.empty() ? int16_t{0} : GroupStart(list, list.size() - 1);
  if (first != 0) {
    grading::GradingState& g = p.grading;
    const grading::GradingState before = g;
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
    } else {
      // Nothing was cut: the ring holds what it held.
      g.RedoDepth = before.RedoDepth;
      g.RedoOldest = before.RedoOldest;
      g.RedoTargets = before.RedoTargets;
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
    grading::AppendStoredCut(p, grading::RedoSlotFile(slot), shift);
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

}  // namespace tamsu::shell
