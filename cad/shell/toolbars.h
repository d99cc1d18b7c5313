// cad/shell: the command toolbar CmmdToolbar and the keyboard toolbar
// KbdToolbar with its formula switch KBPict.
//
// CmmdToolbar buttons: palettes and dialogs by their menu code (1, 2, 4,
// 8 to 10, 12, 15 to 17, 19 to 21, 23 to 34, 36), open (5) and save (6) a
// drawing, regrade all layers (13), undo (38), redo (39, enabled only while
// the undo ring holds a group), the command and formula lists (40, 41) and
// the help window (43).
//
// KbdToolbar buttons: 18 Enter, 19 to 24 "Y", "N", "0" to "3" entered, 26 to
// 29 the word pickers and the calculator, 31 a zoom window into a snapshot
// window, 32 a new drawing, 34 and 35 end the command. Every click sets
// PictureListSource 4.
#pragma once

#include <cstdint>

namespace platform::ui {
struct Form;
}

namespace tamsu {
struct Program;
}

namespace tamsu::shell {

// The handlers of CmmdToolbar, CmmdArea, KbdToolbar and KBPict.
void AttachToolbars(Program& p, platform::ui::Form& f);

void ClickCmmdToolbarButton(Program& p, int16_t button);
void ClickKbdToolbarButton(Program& p, int16_t button);
// End Command (KbdToolbar button 35): the grade-data window goes and the
// command in progress ends. Escape in the command line or the drawing area
// does the same.
void EndCommand(Program& p);
// KBPict: the command line feeds the formula list, or the command again.
void ClickKbPict(Program& p);
// The command line's picture: 1 plain, 2 the formula image.
void SetKbPictPicture(Program& p, int16_t image);

// Undoes the last command group of the current layer into the redo ring.
void UndoLastCommand(Program& p);
// Button 39: brings back the newest group of the redo ring.
void RedoUndoneCommands(Program& p);

}  // namespace tamsu::shell
