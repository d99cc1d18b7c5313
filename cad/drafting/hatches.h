// cad/drafting: hatch objects and the hatch-line generator.
//
// A hatch object (kind 5) keeps its parameters and a copy of its boundary,
// never its lines, which are generated again on every drawing:
//   S2  ElemType 55; ElemAttr colour * 10 + line style; ElemX angle,
//       ElemY spacing, ElemValue kind (0 dense fill, 1 one set, 2 two sets),
//       ElemNumber ArcStepMode
//   S3  ElemType 55; ElemX second angle, ElemY second spacing (0 or less:
//       the first spacing at angle + 90), ElemNumber ArcStepValue
//   then the boundary: outline vertices (31; value 0 begins a stretch, 1
//   continues it), arcs (32 at the centre with the radius, then 32 with the
//   from and to angles and value -1) and circles (33, centre and radius).
//   The colour part of a boundary vertex's ElemAttr is the connect flag of
//   the selection item it came from: 1 joins it to the boundary before.
// Regions follow the even-odd rule: where two boundaries overlap the area
// inside both stays empty.
//
// The hatch commands ("Hat_") are run by RunHatchCommand; a new or edited
// hatch writes the records -26 (angle, spacing, kind, arc-step mode and
// value) and, for two sets with a second spacing, -28 (second angle and
// spacing); the selection items write -27 (the connect flags).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "cad/drafting/executor_frame.h"

namespace tamsu {
struct Program;
}

namespace tamsu::drafting {


// Fills the closed chains of the OutlineBuffer with parallel lines at
// `angle` degrees, `spacing` apart, drawn in `pen`. Kind 0, or a spacing
// below one PickSize, fills densely: horizontal lines one PickSize apart,
// and `kind` becomes 0. Pen -1 stores each stretch as two points in the
// AuxPointBuffer instead, aligned to pass through the point of step 4;
// storing stops at the buffer's end with message 141. Fewer than 4 points:
// nothing. A boundary of more than kHatchBoundaryPoints points loses
// crossings (its callers refuse it first).
void GenerateHatchLines(Program& p, float angle, float spacing, float& kind, int32_t pen);

// The most boundary points a hatch scan crosses whole: behind the boundary
// the OutlineBuffer keeps the segment of each of a scan line's crossings.
inline constexpr int kHatchBoundaryPoints = kOutlineBufferSize - kCrossingListSize;

inline constexpr int16_t kMsgScratchAllHatches = 57;  // the question of "Scratch All Hat"
inline constexpr int16_t kMsgRepeatedPoint = 41;       // a snapped point repeats the one before

// The hatch selection is the WorkspaceSelection: an item takes one entry (an
// arc or circle: its vertex) or two (a run: its first and last vertex; a
// snapped polygon: node 0, owner the ChainBuffer numbers of its first and
// last point); SelTag holds the item's connect flag, SelAux its near flag.
// The selecting commands journal into the side journal, which "Hat_HatCmp"
// moves into the layer journal, so that a replay selects again first.

// Makes a hatch object from the hatch selection and the current parameters,
// journals the parameters, draws it and empties the selection and the
// ChainBuffer. Nothing for an empty selection.
void BuildHatchObject(Program& p);

// The executor of the family "Hat".
void RunHatchCommand(Program& p);
// The hatch palette HatchFrm, and the handler of its control `control`
// (also the check boxes Conn and Near and the button ClsSel).
std::span<const PaletteButton> HatchPalette();
void PressHatchButton(Program& p, std::string_view control);
// Registers RunHatchCommand and the HatchFrm design.
void RegisterHatchCommands(Program& p);
// Registers the replay of the records -26, -27 and -28; after grading's own.
void RegisterHatchRecords(Program& p);

}  // namespace tamsu::drafting
