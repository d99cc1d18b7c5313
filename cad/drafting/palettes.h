// cad/drafting: the palettes of the point, line-and-circle, pattern-circle
// and arc commands (PtFrm 2000, LnCrFrm 2100, CirFrm 3200, ArcFrm 3100).
// Each palette is one table of PaletteButton rows; RegisterPalettes
// registers the form designs whose buttons run them.
#pragma once

#include <span>
#include <string_view>

#include "cad/drafting/executor_frame.h"

namespace tamsu {
struct Program;
}

namespace tamsu::drafting {

std::span<const PaletteButton> PointPalette();       // PtFrm
std::span<const PaletteButton> LineCirclePalette();  // LnCrFrm: the line buttons, then the circle buttons
std::span<const PaletteButton> PatternCirclePalette();  // CirFrm
std::span<const PaletteButton> ArcPalette();         // ArcFrm

// Registers the designs of the four forms.
void RegisterPalettes(Program& p);

// The handler of the button `control` of the form `form`; the arc palette's
// ContiConn first asks for an arc to continue (message 47 when there is none).
void PressPaletteButton(Program& p, std::string_view form, std::string_view control, std::string_view picture = {});

}  // namespace tamsu::drafting
