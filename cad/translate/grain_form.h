// cad/translate: the grain palette GrainFrm (caption "Grain", menu code
// 6200: the Garment menu's Grain item and its command toolbar button). Its
// buttons start the grain-line commands and the copy and deletion of a
// piece's labels, quantity and texts ("Tan_CpyPcsContext",
// "Tan_DelPcsContext"); its check boxes set ShowGrain ("View Grain"),
// DoubleGrainFlag ("DoubleGrain": -1 ticked, 1 clear), DependentGrainText
// ("Dep. Grain") and the five context options. While the help window is
// open, View Grain and DoubleGrain only show their help. Its mold frame is
// made hidden and nothing shows it; its width labels start "Tan_MoldWid",
// which the executor refuses as a verb it does not have. The frame's
// options set MoldWidthMode (centred, outward, inward), MoldParallelOption
// and MoldSource in the mold palette's coding (outline 1, seam 2, symbol 4;
// another code ticks none): the seam option puts the piece's seam control
// points in the TempPointList, or falls back to the outline when it has
// none; leaving the seam (and unloading) brings the outline's back. Its
// buttons start the mold-line commands, Mold2Pts with symbol picks under
// the symbol source. Its words come from the piece word file, group 12.
#pragma once

#include <span>
#include <string_view>

#include "cad/drafting/executor_frame.h"

namespace tamsu {
struct Program;
}

namespace tamsu::translate {

inline constexpr std::string_view kGrainForm = "GrainFrm";

// The palette's command buttons, for the table tests.
std::span<const drafting::PaletteButton> GrainPalette();

// Registers the design of GrainFrm.
void RegisterGrainPalette(Program& p);

// The handler of a button of GrainFrm, as a click on it runs it.
void PressGrainControl(Program& p, std::string_view control);

}  // namespace tamsu::translate
