// cad/shell: the parameter toolbar ParaToolbar and the size list ReDrawCode
// on it. Its buttons set how picks and redraws work rather than starting
// commands:
//   1            the layer list (PictureList)
//   3..13        snap modes, 15..17 dependency modes (command::SelectSnap)
//   19..26       view commands (command::RunViewCommand)
//   28, 29, 31..37  display switches; the picture a button shows says the
//                switch's state, and the click stores the other state
//   30, 42       the piece display and cursor shape lists
//   38, 39       redraw the working layer or all layers; 40 the size list
//   44           the drawing rescued from the last run; 45 the Swift Key dialog
// Every click sets PictureListSource 2 and ParaToolbarButton to the button.
//
// ReDrawCode's items are the sizes in use as the size routines fill them:
// item k shows the name of the size whose number its itemData holds.
#pragma once

#include <cstdint>

namespace platform::ui {
struct Form;
}

namespace tamsu {
struct Program;
}

namespace tamsu::shell {

// The place of the snap buttons on the toolbar, twips from its left edge.
inline constexpr float kSnapButtonsFrom = 450, kSnapButtonsTo = 4260;
inline constexpr int16_t kPopupPictureList = 9;
inline constexpr int16_t kPopupSwiftKeys = 18;

// Adds ReDrawCode and the handlers of ParaToolbar (the main window's design).
void AttachParaToolbar(Program& p, platform::ui::Form& f);

// ButtonClick of ParaToolbar.
void ClickParaToolbarButton(Program& p, int16_t button);
// MouseDown of ParaToolbar, x in twips from the toolbar's left edge.
void ParaToolbarMouseDown(Program& p, int16_t button, float x);
// The button that shows snap mode `mode` (0..10) pressed.
int16_t SnapModeButton(int16_t mode);

// Click of ReDrawCode: the chosen size alone is drawn.
void ChooseShownGradedSize(Program& p);

}  // namespace tamsu::shell
