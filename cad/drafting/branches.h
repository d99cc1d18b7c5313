// cad/drafting: the family branches of RunGeoPatCommand, one per file
// (points.cpp, lines.cpp ...). RegisterExecutors registers them.
#pragma once

namespace tamsu {
struct Program;
}

namespace tamsu::drafting {

bool RunPointBranch(Program& p);   // "Pt"
bool RunLineBranch(Program& p);    // "Ln"
bool RunCircleBranch(Program& p);  // "Cr", "Cir"
bool RunBendBranch(Program& p);    // "Mod", "Mld": the bends of the piece and mold families
bool RunArcBranch(Program& p);     // "Arc"

}  // namespace tamsu::drafting
