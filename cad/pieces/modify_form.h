// cad/pieces: the modify palette ModifyFrm (caption "Modify", menu code
// 5200). Its buttons start the commands of the piece modify executor
// (piece_modify.h) and the grading of single points; "Modify Piece" /
// "Modify Seam" (ModPat / ModSti) choose the chain the commands edit, "Auto
// Curve" the automatic curve of the dart commands, and the "One Code"
// group's list the compare size of the per-size moves. The "One Code" and
// "Set Grade" groups open one at a time by a click on them.
//
// In seam mode every first control-point step carries entry operation -53
// (the seam's control points), and the per-size moves -54 instead of -55.
// The connected-piece buttons ("Dat_" commands of the dart executor) refuse
// with message 135 until that executor is built.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "cad/drafting/executor_frame.h"

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

inline constexpr std::string_view kModifyForm = "ModifyFrm";

// The command buttons of the palette, one row each.
std::span<const drafting::PaletteButton> ModifyPalette();

// Registers the design of ModifyFrm.
void RegisterModifyPalette(Program& p);

// Registers the entry operations of the modify and measure commands: -53
// (the seam's control points; a piece without seam goes back to the
// outline), -54 (the compare size, then as -53), -71 (the run between the
// control points of steps 1 and 2 marked) and -70 (the marked runs
// forgotten). After the compare-size view's own, which -54 replaces.
void RegisterModifyStepOps(Program& p);

// The handler of the ModifyFrm command button `control`.
void PressModifyButton(Program& p, std::string_view control);

// "Modify Piece" (0) / "Modify Seam" (1): the option the commands use,
// shown on ModifyFrm and MeasureFrm when they are loaded.
void SetModifySeamOption(Program& p, int16_t option);

}  // namespace tamsu::pieces
