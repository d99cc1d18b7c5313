// cad/translate: the label palette ContextFrm (caption "Context", menu code
// 6100: the Garment menu's Context item and its command toolbar button).
// Its buttons start the piece-label and piece-text commands ("Tan_PcsName",
// "Tan_PcsText" ...; the name, category and annotation buttons the
// positioned variant while NamePosition is ticked), choose the label fonts,
// and open the piece-text table PcsContext and the piece-use table
// SetPcsUse. Its check boxes set ShowSizeCode ("Disp Code"), UseLabelParams
// ("NamePara") and NamePositionOption ("NamePosition", usable only with
// NamePara); while the help window is open a box only shows its help. Its
// words come from the piece word file, group 11.
#pragma once

#include <span>
#include <string_view>

#include "cad/drafting/executor_frame.h"

namespace tamsu {
struct Program;
}

namespace tamsu::translate {

inline constexpr std::string_view kContextForm = "ContextFrm";

// The palette's command buttons, for the table tests.
std::span<const drafting::PaletteButton> ContextPalette();

// Registers the design of ContextFrm.
void RegisterContextPalette(Program& p);

// The handler of a button of ContextFrm, as a click on it runs it.
void PressContextControl(Program& p, std::string_view control);

}  // namespace tamsu::translate
