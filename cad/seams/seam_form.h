// cad/seams: the seam palette SeamFrm (caption "Seam", menu code 5800). Its
// buttons start the seam commands of the executor (seams.h) and the piece
// commands "Pcs_SelPcs" and "Pcs_DelSeam"; its labels show the default seam
// width (a click shows the help of menu code 5801), the loop elimination
// level (5802) and the width "Sem_CheckStiVal" measured. The words are the
// piece words of group 8.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "cad/drafting/executor_frame.h"

namespace tamsu {
struct Program;
}

namespace tamsu::seams {

inline constexpr std::string_view kSeamForm = "SeamFrm";

// The command buttons of the palette, one row each.
std::span<const drafting::PaletteButton> SeamPalette();

// Registers the design of SeamFrm.
void RegisterSeamPalette(Program& p);

// The handler of the SeamFrm command button `control`.
void PressSeamButton(Program& p, std::string_view control);

// SeamValLab shows DefaultSeamWidth in display units; StiValLab a measured
// width. Nothing while the palette is not loaded.
void ShowDefaultSeamWidth(Program& p);
void ShowMeasuredSeamWidth(Program& p, float width);

}  // namespace tamsu::seams
