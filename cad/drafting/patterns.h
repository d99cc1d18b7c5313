// cad/drafting: the pattern family "Pat": whole pattern objects, and the
// delete palette DelEleFrm (menu code 3400) that starts them, the "Del"
// commands and the arc-section command of the hatch family.
//   Pat_SelPat        the picked pattern becomes the CurrentObject
//   Pat_MergePat      the pattern of step 1 moved into that of step 2
//   Pat_FrameMerge    the parts the frame selected gathered into a new pattern
//   Pat_DivPat        the parts of the current pattern inside a frame moved out
//   Pat_DelPat        one pattern deleted
//   Pat_ScrAllPats    every pattern of the current layer deleted
//   Pat_PatAltPcs     the picked pattern turned into a piece (pattern_chain.h)
//   Pat_PatAllAltPcs  every pattern of the current layer turned into a piece
// Journal records, before the command record, on a journaled layer:
//   -83, owner number, vertex number   FrameMerge, DivPat: one per part entry;
//                                      a replay selects the parts from them
//   -26, hatch angle, spacing, kind, arc-step mode and value
//                                      PatAltPcs, PatAllAltPcs
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "cad/drafting/executor_frame.h"

namespace tamsu {
struct Program;
}

namespace tamsu::drafting {

inline constexpr int16_t kDeletePaletteMenuCode = 3400;
inline constexpr int16_t kMsgScratchAllPatterns = 58;  // the question of "Scratch All Pats"
inline constexpr int16_t kMsgAlterAllPatterns = 64;    // the question of "Alter All"

// The "Pat" branch of RunGeoPatCommand; true when the command took effect.
bool RunPatternBranch(Program& p);

// The buttons of DelEleFrm and the handler of its control `control`.
std::span<const PaletteButton> DeletePalette();
void PressDeletePaletteButton(Program& p, std::string_view control, std::string_view picture = {});
// Registers the DelEleFrm design.
void RegisterDeletePalette(Program& p);

}  // namespace tamsu::drafting
