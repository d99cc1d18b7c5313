// cad/pieces: the cut palette CutFrm (caption "Cut", menu code 5400) and
// the facing palette FacingFrm ("Facing", 5500). Their buttons start the
// "Cut" and "Fac" commands (piece_cut.h) with a current piece as their
// pre-selection; their check boxes set the options the next cuts use:
// "Set Apart" (SetApartOption), "Keep Seam" (starts "Cut_KeepSeam" or
// "Fac_KeepSeam" when ticked, clears KeepSeamOn when unticked) and
// "Kp.Noc.Sym." (KeepNotchUnits 2 with KeepNotchTens 4, or 0). Their words
// come from the piece word file, group 4 (CutFrm) and 5 (FacingFrm).
//
// While the help window is open a control only shows its help. The
// connecting buttons MirrConn and ConnTwo start the translation commands
// "Tan_MirrConn2" and "Tan_ConnTwo3".
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "cad/drafting/executor_frame.h"

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

inline constexpr std::string_view kCutForm = "CutFrm";
inline constexpr std::string_view kFacingForm = "FacingFrm";

// The buttons of each palette, for the table tests.
std::span<const drafting::PaletteButton> CutPalette();
std::span<const drafting::PaletteButton> FacingPalette();

// Registers the designs of CutFrm and FacingFrm.
void RegisterCutPalettes(Program& p);

// The handlers of a control of CutFrm or FacingFrm (`form`), as a click
// on it runs them; a check box's value is the one the click left.
void PressCutFormControl(Program& p, std::string_view form, std::string_view control);

// FacingFrm's label MirrAngLab: the word for degrees and MirrorAngle, when
// the palette is loaded.
void ShowMirrorAngle(Program& p);

}  // namespace tamsu::pieces
