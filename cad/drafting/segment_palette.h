// cad/drafting: the segment palette SegFrm (caption "Segment", menu code
// 3000): its buttons start the segment commands and Pat_SelPat; the check
// box RelCoor ("Relative Coor.") switches RelativeCoordinates, which makes
// coordinates typed for a point step count from the last point.
#pragma once

#include <span>
#include <string_view>

#include "cad/drafting/executor_frame.h"

namespace tamsu {
struct Program;
}

namespace tamsu::drafting {

std::span<const PaletteButton> SegmentPalette();

// Registers the design of SegFrm.
void RegisterSegmentPalette(Program& p);

// The handler of the SegFrm button `control`: a button whose command goes
// on from the end vertex first asks for one (message 48 when there is none).
void PressSegmentButton(Program& p, std::string_view control, std::string_view picture = {});

}  // namespace tamsu::drafting
