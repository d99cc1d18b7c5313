// marker/shell: the toolbars, the status bar UseMess and the keyboard box.
// Kbd closes a typed step (Enter or Tab, EnterArrow) or, with no step
// waiting, serves as a calculator: its text becomes the value it evaluates
// to. A view command waiting for a typed value (MarkerViewState 1 or 7)
// takes the text instead. PssToolbar buttons 38 to 43 enter "Y", "N", "0"
// to "3" as the text (EnterLabel).
#pragma once

#include <cstdint>
#include <string>

namespace marker {
struct Program;
}
namespace platform::ui {
struct Form;
}

namespace marker::shell {

// The buttons of CmmdToolbar (30), ParaToolbar (48) and PssToolbar (43)
// with their pictures (MkCmmdList, MkParaList, MkPssList of the picture
// folder) and styles, and the handlers of the three toolbars and the four
// scroll bars. Called once as the main window is designed.
void AddMarkerToolbarButtons(Program& p, platform::ui::Form& f);

// The actions of the buttons, as a click on them runs them.
void CmmdToolbarClick(Program& p, int16_t button);
void ParaToolbarClick(Program& p, int16_t button);
void PssToolbarClick(Program& p, int16_t button);

// UseMess panels 3 (the current piece's angle, at most 6 characters) and 4
// (its mirror state: "0", "--" for 1, "|" for 2), empty with no piece.
void RefreshMarkerToolbars(Program& p);
// The status fields of ParaToolbar (UseMess, then InfoMess when shown) stand
// after its last button shown, over none of them; where the buttons leave
// them no room in a bar `barWidth` wide (twips), the bar takes a second row
// and they stand at its right end.
bool ParaFieldsTakeSecondRow(Program& p, float barWidth);
void LayoutParaToolbarFields(Program& p);

// The used length in UseMess panel 1: in its unit; inches also in yards
// ("ya") by LengthDisplayMode 1, in yards and inches by 2; centimetres with
// ";" and the same in yards; on a bed with its number and "B:" in front.
std::string LengthStatusText(Program& p);
void FormatLengthStatus(Program& p);
// The length (FormatLengthStatus) and the efficiency ("82.5 %") in UseMess.
void ShowMarkerLengthStatus(Program& p);

void EnterArrow(Program& p);
void EnterLabel(Program& p, const std::string& text);

}  // namespace marker::shell
