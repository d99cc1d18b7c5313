// cad/shell: the message toolbar MessToolbar and its status bar InfoMess.
// Buttons 22 to 26 choose what InfoMess shows (MessToolbarMode):
//   22 element information: what the pick routines found (they write it)
//   23 drawing information: FreeElementCount, the current size, the unit
//   24 point offset: dx, dy added to the next pick; a panel click asks message 2
//   25 grid spacing: the grid of snap mode 1; a panel click asks message 0
//   26 colours: the six colours of the screen layout and the line type
// Every button click sets MessToolbarMode to its number, so a click on
// button 1 stops the pick routines writing until a view is chosen again.
#pragma once

#include <cstdint>
#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::shell {

inline constexpr int16_t kViewPickDetails = 22, kViewDrawingInfo = 23, kViewPickOffset = 24,
                         kViewGridSpacing = 25, kViewColours = 26;

// ButtonClick of MessToolbar.
void ClickMessToolbarButton(Program& p, int16_t button);
// PanelClick of InfoMess: new values in views 24 and 25, nothing in the others.
void ClickInfoMessPanel(Program& p);
// A new drawing unit: the drawing-information view and the size window show it.
void ShowUnitInStatus(Program& p);

// Reads an answer of messages 0 and 2: two numbers split at the first comma,
// or at the first blank when there is none. False for an unreadable answer
// (no separator, or a part that is no number).
bool ReadValuePair(std::string_view answer, float& first, float& second);

}  // namespace tamsu::shell
