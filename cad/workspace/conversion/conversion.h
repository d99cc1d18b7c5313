// cad/workspace/conversion: what consumes the workspace selection besides
// the selection's own clears: the transforms ("Repeat", "Copy", "Rotate",
// "Increase", "Shrink", "Mirror", "Rel2pts"), the conversions ("EditColor",
// "FinishSeam", "SymToPcs", "SymToPcs+PcsToSti", "NocToPcs") and the four
// workspace palettes that start them (SelGeoFrm, SelEleFrm, SelPatFrm,
// ConversionFrm, menu codes 8000 to 8300).
//
// A transform never moves in place: for every entry it builds new
// elements (a point, line or circle; the vertices of a run, an arc, a mark;
// a whole object of kind 2 to 7 with its vertex numbers and new TextStore
// records for its texts) and deletes the sources afterwards unless
// KeepSelection is set; DuplicateWorkspace adds the copies to the
// selection. On a journaled layer it writes
//   -80, KeepSelection, DuplicateWorkspace, RepeatCount, ElementMergeOption
// then moves the side journal behind it; the replay sets the four options
// again from it. "Repeat" is never journaled: its count travels in -80.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "cad/drafting/executor_frame.h"

namespace tamsu {
struct Program;
}

namespace tamsu::workspace {

// Messages of the transforms and conversions.
inline constexpr int16_t kMsgMirrorAxisEmpty = 241;      // the picked mirror line has no length
inline constexpr int16_t kMsgConversionTooLong = 242;    // the runs pass the 10,240 points of the buffer
inline constexpr int16_t kMsgSeamNotBuilt = 243;          // pieces whose seam offset could not be built

// Hands the transforms and conversions to RunWorkspaceCommand and registers
// the replay of -80.
void RegisterConversionCommands(Program& p);
// Registers the designs of the four workspace palettes.
void RegisterWorkspacePalettes(Program& p);

// The palettes' command buttons, one row each.
std::span<const drafting::PaletteButton> WorkspacePalette(std::string_view form);
// The handler of the command button `control` of `form`.
void PressWorkspaceButton(Program& p, std::string_view form, std::string_view control);

}  // namespace tamsu::workspace
