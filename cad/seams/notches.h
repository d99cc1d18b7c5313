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
// Every other "Noc" verb refuses with message 135 naming the command.
#pragma once

namespace tamsu {
struct Program;
}

namespace tamsu::seams {

void RunNotchBlock(Program& p);

}  // namespace tamsu::seams
