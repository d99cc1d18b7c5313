// cad/darts: the dart palette DartFrm (caption "Darts", menu code 5600).
// Its picture buttons start the dart commands of the executor (darts.h) on
// the selected piece; "Select Piece" starts "Pcs_SelPcs"; the check box
// "Auto Curve" shows and sets the engine's AutoCurveMode (a click in help
// mode shows the help of menu code 5601 instead). "ExpandCurve" opens the
// curve window, "Dat_ExpandCurve2" to follow the curve (message 14 without
// a piece). The buttons of the closed-dart commands and of "ExpandSymbol",
// which this program does not carry out yet, refuse at the click with
// message 135 naming their command and start nothing. The words are the
// piece words of group 6.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cad/drafting/executor_frame.h"

namespace tamsu {
struct Program;
}

namespace tamsu::darts {

inline constexpr std::string_view kDartForm = "DartFrm";

// The command buttons of the palette that start commands, one row each.
std::span<const drafting::PaletteButton> DartPalette();

// The picture file of the palette's picture button `control`; empty for
// another control.
std::string DartButtonPicture(std::string_view control);

// Registers the design of DartFrm.
void RegisterDartPalette(Program& p);

// The handler of the DartFrm button `control`.
void PressDartButton(Program& p, std::string_view control);

}  // namespace tamsu::darts
