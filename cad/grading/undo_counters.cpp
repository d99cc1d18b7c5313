// cad/grading: the undo counters kept across grading (grading.h).
#include "cad/grading/grading.h"
#include "cad/program.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::grading {

void SaveRestoreUndoCounters(Program& p, int16_t mode) {
  GradingState& g = p.grading;
  if (mode == 0) {
    g.GradeSaveSlots[0] = g.UndoTarget;
    g.GradeSaveSlots[1] = g.RetrieveBase;
    g.GradeSaveSlots[2] = g.RetrieveAvailable;
    return;
  }
  g.UndoTarget = g.GradeSaveSlots[0];
  g.RetrieveBase = g.GradeSaveSlots[1];
  g.RetrieveAvailable = g.GradeSaveSlots[2];
  if (g.RetrieveAvailable == 0 || !p.os) return;
  if (platform::ui::Form* undo = platform::ui::FindForm(p.os->windows, "UndoFrm"))
    if (platform::ui::Control* retrieve = undo->Find("RetriUndo")) retrieve->enabled = true;
}

}  // namespace tamsu::grading
