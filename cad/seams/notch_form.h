// cad/seams: the notch palette NotchFrm (caption "Notch", menu code 5900).
// Its buttons start the notch commands of the executor (notches.h) and the
// piece commands "Pcs_SelPcs" and "Pcs_DelNotch"; the kind picker NocTp(k)
// (k 1 to 9 and 11 to 13) chooses NotchType and asks for the size that kind
// reads; the label NocTypLab shows the sizes and starts "Noc_Length". The
// words are the piece words of group 9.

#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "cad/drafting/executor_frame.h"

namespace tamsu {
struct Program;
}

namespace tamsu::seams {

inline constexpr std::string_view kNotchForm = "NotchFrm";

// The command buttons of the palette, one row each, and the three size
// commands of the kind picker.
std::span<const drafting::PaletteButton> NotchPalette();
std::span<const drafting::PaletteButton> NotchSizeCommands();

// Registers the design of NotchFrm.
void RegisterNotchPalette(Program& p);

// The handler of the NotchFrm command button `control`.
void PressNotchButton(Program& p, std::string_view control);

// The kind picker's click on picture k.
void PickNotchKind(Program& p, int16_t k);

// NocTypLab shows the notch sizes (the shell's ShowNotchTypeLabel).
void ShowNotchSizes(Program& p);

}  // namespace tamsu::seams
