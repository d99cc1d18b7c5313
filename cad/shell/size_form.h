// cad/shell: the size window SizeFrm ("Size", menu code 1300, pop-up 12).
// It loads, saves and deletes size files, switches among the three tables
// ("Co", "Nu", "Tp") and combines the extra ones ("MixNuTp"), makes another
// size current (ICurrent: the drawing is regenerated for it), clears the
// codes, converts the values between inches and centimetres, marks the
// sizes in use with a code "*", and colours its grid by one of six schemes
// ("BackColor"). The grid Grid1 and its buttons are grading's
// (cad/grading/size_grid.h). Closing it only hides it.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::shell {

inline constexpr int16_t kSizeFormCode = 1300;
inline constexpr int16_t kSizePopup = 12;

void RegisterSizeForm(Program& p);
// The cell and fixed-cell colours of GridColourScheme on the grid.
void ApplyGridColours(Program& p);
// The unit controls: ".8=1 in" and the inch-to-centimetre button in inches,
// the unit's name and the centimetre-to-inch button otherwise.
void ShowSizeFormUnits(Program& p);
// A click on OldData or OldDatas: the cell's old text goes into the
// keyboard line at its caret.
void PasteOldCellText(Program& p);

}  // namespace tamsu::shell
