// cad/drafting: the curve family "Crv" and its palette CrvFrm (menu code
// 3300). A stored curve is a run of curve vertices (34) of a pattern: its
// first vertex has value 0, every later one 1 for a generated point or the
// control point's code; the control points are the first vertex and every
// later one whose value is not 1.
//   Crv_SectionNo   the section count typed (halves to even; below 1 refused)
//   Crv_ThroughVtx  a curve laid through the vertices of an outline run
//   Crv_OpenCrv     the open curve drawn in CreateCrvFrm stored
//   Crv_CloseCrv    the closed curve drawn in CreateCrvFrm stored
//   Crv_MovePt      one control point moved, the curve regenerated through the others
//   Crv_MovePts     one control point moved, its neighbours carried along
// Journal records, before the command record, on a journaled layer:
//   -21, CurveModeFlag, CurveSectionCount   ThroughVtx, OpenCrv, CloseCrv, MovePt, MovePts
//   -2, dx, dy (the replay's offset)         MovePt, MovePts (live only)
//   -102, PendingCurveCommand               OpenCrv, CloseCrv, then the copied Pol lines
// Crv_SectionNo is never journalled.
#pragma once

#include <cstdint>
#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::drafting {

inline constexpr int16_t kCurvePaletteMenuCode = 3300;

// The "Crv" branch of RunGeoPatCommand.
bool RunCurveEditBranch(Program& p);
// Registers the branch, CrvFrm, the entry operations -7, -6, -5 and the
// replay of the records -21, -2 and -102.
void RegisterCurveEdits(Program& p);
// Presses a control of CrvFrm as the user does ("OpenCrv", "MovePt" ...).
void PressCurvePaletteButton(Program& p, std::string_view control);

}  // namespace tamsu::drafting
