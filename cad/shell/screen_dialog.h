// cad/shell: the screen-layout dialog ScrnFrm ("Edit Screen"). Every choice
// re-lays the main window at once: where the four toolbars stand, the side
// and number of the command forms, the drawing area's split, the menus and
// the command toolbar, which toolbar buttons are offered, and the life-size
// display with its ruler calibration. "Save" keeps the layout in Screen.Stp.
#pragma once

#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::shell {

inline constexpr std::string_view kScreenDialogName = "ScrnFrm";

void RegisterScreenLayoutDialog(Program& p);

}  // namespace tamsu::shell
