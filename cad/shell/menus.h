// cad/shell: the main menu of Tamsu. Almost every item opens the palette or
// dialog of its menu code through ShowToolForm; the recent drawings, New
// Graphy, END, Demo (demo.h), the undo items, ExitCmmd, Edit Screen and Help
// run routines of their own. Help mode is the time the help window Hp is
// shown: the items that test it then show the help of their code instead of
// acting (Edit Screen and ExitCmmd act first).
#pragma once

#include <string>

#include <cstdint>

namespace platform::ui {
struct Form;
}

namespace tamsu {
struct Program;
}

namespace tamsu::shell {

// Pop-up windows of this file in the pop-up stack.
inline constexpr int16_t kPopupHelpWindow = 6;
inline constexpr int16_t kPopupScreenDialog = 10;

// Builds the menu bar of the main window with every item's handler.
void AddMenus(Program& p, platform::ui::Form& f);

// The caption of the menu item that opens the window of `code`, as the menu
// bar shows it (the user's language, no access-key mark); "" when no item
// of the menu bar opens it.
std::string MenuCaptionOf(Program& p, int16_t code);

// "New Graphy" (the menu item and the command toolbar's button): ends the
// command; in help mode shows the help of code 1100; when no command is busy
// asks message 63 and, on Yes, empties the drawing.
void NewGraph(Program& p);

// Opens the screen-layout dialog ScrnFrm modeless and topmost at the drawing
// area's corner, recorded as pop-up window 10, with its words. Without a
// registered dialog it answers with message 135.
void ShowScreenLayoutDialog(Program& p);

// Shows the help window Hp (restoring it when minimised or maximised) at the
// drawing area's corner and enters help mode; hides it and leaves help mode
// when it is shown in the normal state. Hidden by this routine it is also
// taken off the pop-up stack, so help mode lasts exactly while it is shown.
// Until the help window brings its own design Hp is a plain window.
void ToggleHelpWindow(Program& p);

}  // namespace tamsu::shell
