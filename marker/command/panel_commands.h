// marker/command: the commands the command panels start. The fabric:
// "FabricWidth" (a width above 0), "ShrinkLength" and "ShrinkWidth" (a
// factor above 0, the pieces rebuilt keeping their places), "SlantFabric"
// (the slant, then 0 an angle or 1 an offset), "ModBedLW" (a bed number,
// its length and width, message 110 when they do not fit), "DelBedLW";
// pieces then lying outside the fabric width go back to stock. The context:
// "Style" (the shown line's style name), "Label" (the marker label),
// "PcsName", "PcsSubName", "PcsAnnotation" (a picked piece's text). The
// copy panel's "NocDepth" and "NocWidth" (the mark notches' size, shown on
// their buttons). The measures: "ScrAllMeas" (every stored measure gone),
// "MeaItv" and "MeaAddItv" (the outline length between the vertices nearest
// to two picks on one laid piece, added up by the second), "MeaAng" (the
// angle at the middle pick), shown in DspMeasure. The groups:
// "StartRangeGp" (a picked piece into the selection, repeated),
// "ReleaseGp" (no groups), "OutGp" (the selection back to stock, an undo
// step a piece), "MoveGp" (its centre to the click), "SlideGp" (pushed
// toward the click), "RepeatGp" (the next garment's pieces beside it). The
// lattice match: "StartMatch" (the piece dropped, and its notch, into the
// pick list), "FixMatch" (the list a match group, its mode from the panel's
// lists), "ClearMatch", "ReMatch" (every piece released, the groups or the
// list emptied), "InfoMatch" (message 31, or 109 without a group). The assortment changes
// "AddAssort", "DelAssort" and "CpyPcs" (assortment.h).
#pragma once

namespace marker {
struct Program;
}

namespace marker::command {

void RegisterPanelCommands(Program& p);

}  // namespace marker::command
