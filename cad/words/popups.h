// cad/words: the pop-up window stack. Remembers which floating windows are
// open and in which order they were opened, so that a modal dialog or
// message box can hide them all first and show them again afterwards in the
// same order. The stack is common's (common/vb_window_stack.h) over the
// table below; a pass loads a recorded window that is not loaded. It opens
// no window: the opener places the window, makes it topmost, records it here
// and shows it; its unload handler forgets it.
//
// Window numbers are fixed (16 has no window):
//   1 ArrDigi  2 ButtonFrm  3 Calculator  4 CreateCrvFrm  5 FormulaFrm  6 Hp
//   7 LoadPic  8 ModGrdData  9 PictureList  10 ScrnFrm  11 SetFrm  12 SizeFrm
//   13 SzWdFrm  14 TraceCrv  15 UndoFrm  17 EnterFrm  18 SwiftFrm
//   19 PcsContext  20 SetPcsUse  21 DspPcsArea
#pragma once

#include <cstdint>
#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::words {

inline constexpr int16_t kPopupHideAll = -999;  // vb::kHideAllWindows
inline constexpr int16_t kPopupShowAll = 0;     // vb::kShowAllWindows

// The form of pop-up window n; empty for 16 and numbers outside 1..21.
std::string_view PopupWindowForm(int16_t n);

// n 1..21 records window n (once: a recorded window keeps its place);
// -21..-1 forgets window -n; 0 shows every recorded window modeless, oldest
// first; -999 hides them, newest first, keeping the stack. Other values do
// nothing. Showing or hiding a window not loaded loads it first (hidden).
// A window-system error goes to the caller with the stack unchanged.
void ShowPopupWindow(Program& p, int16_t n);

}  // namespace tamsu::words
