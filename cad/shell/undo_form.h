// cad/shell: the undo window UndoFrm ("List All Command"): the command list
// CmmdName of the current layer's journal, "Del.Part" (cut from the chosen
// command on), "Save" (keep that cut for "Retrieve"), "Retrieve" (append it
// again, renumbered after the layer's count) and "Cancel". A click on the
// list shows the chosen command's steps in the rows D(1..12)
// (grading::ShowHistoryCommand).
#pragma once

namespace tamsu {
struct Program;
}

namespace tamsu::shell {

void RegisterUndoForm(Program& p);
// Refills the command list from the journal, and the window's list when it
// is loaded.
void RefillUndoList(Program& p);
// "Undo Part" of the main menu: opens the window.
void UndoPartCommand(Program& p);

}  // namespace tamsu::shell
