// cad/seams: the "Noc" branch of RunSeamNotchSymbolCommand.
//
// The setting verbs "Length", "YLength", "ConcaveWidth" and "ButtonAlign"
// change the notch settings (seams_state.h) and are never journaled.
//
// The placing verbs put one notch, or a few, of the current NotchType on
// the current piece's cutting line (its seam line, or its outline when it
// has none) through pieces::BuildOutlineMark, which journals the settings
// that shaped the notch (-41 to -44) on the command's first run:
//   at a point:  "SelCtrlPt", "SnapPos" ("SnapPat"), "Dir2pt", "Dir2PtLen",
//                "Len2Pos" ("Ytype"), "Len2PosPt";
//   from sides:  "EachSide", "AlongCrv", "ParaSeam";
//   along paths: "FixPcsItv", "FixSeamItv", "DividePcsItv", "DivideSeamItv".
// A command that finds no crossing with the cutting line ends not done:
// nothing journaled (a notch placed before in the same command stays).
// The seam variants ("ParaSeam", "FixSeamItv", "DivideSeamItv") pick the
// seam line's control points and afterwards give the piece its outline
// control points back, journaling (-71, 1) so that a replay picks the seam
// points too.
//
// The edits ("MoveNotch", "MirrorNotch", "PcsToSeam", "SymToNoc",
// "DelOneNotch") take a picked notch whole: from its pen-0 vertex to the
// next one. A move or a notch made from a symbol takes the old one away only
// when the current NotchType can build the new one.
// The dart notches ("OpenDartNotch", "OpenDart1Notch") mark both legs or
// neither; "FoldDart" draws the legs or ticks at their ends as one notch.
// "Walks" ("Walk" from older journals) notches two pieces at one distance
// along their stretches, journaling it and the second stretch's length
// (-2) so that a proportional walk keeps its fraction in every size; both
// notches or neither. "CloseEdge1" notches a line across a closed corner.
// The conversions ("ChnNocTtoI", "ChnNocItoT", "ChnNocItoU", "ChnNocUtoI")
// and the cuts into the seam line ("ChnNoc3ToSeam1", "ChnNoc4ToSeam1",
// "ChnNoc13ToSeam1" and, from journals, the names without the 1) work on
// the current piece (a typed 1) or on every piece of the layer; a notch
// that cannot be cut keeps its notch.
//
// Every other "Noc" verb (the closed-edge passes "CloseEdge", "CloseDarts")
// refuses with message 135 naming the command.
#pragma once

namespace tamsu {
struct Program;
}

namespace tamsu::seams {

void RunNotchBlock(Program& p);

}  // namespace tamsu::seams
