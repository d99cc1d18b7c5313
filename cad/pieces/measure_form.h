// cad/pieces: the measure palette MeasureFrm (menu code 5300). Its buttons
// start the measure commands (piece_measure.h) and the piece selection; the
// options choose the chain measured ("MeasurePiece" / "MeasureSeam", the
// Modify palette's choice too), two or three control points for the
// interval and fit buttons, the lengths shown on the pieces and whether
// areas take the seam line. SiNaLab shows the current measure, AreaLab the
// area; "ShowPcsArea" opens the piece area table DspPcsArea (message 135
// naming it while the program has no such window).
//
// In seam mode the first control-point step of the interval, along, divide
// and fit buttons carries entry operation -53 (the seam's control points).
#pragma once

#include <span>
#include <string_view>

#include "cad/drafting/executor_frame.h"

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

inline constexpr std::string_view kMeasureForm = "MeasureFrm";

// The command rows of the palette; a button with a two- and a three-point
// form has one row each, the three-point one named control + "3".
std::span<const drafting::PaletteButton> MeasurePalette();

// Registers the design of MeasureFrm.
void RegisterMeasurePalette(Program& p);

// The handler of the MeasureFrm command button `control`.
void PressMeasureButton(Program& p, std::string_view control);

}  // namespace tamsu::pieces
