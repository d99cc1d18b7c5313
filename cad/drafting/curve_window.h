// cad/drafting: the curve-creation window CreateCrvFrm and its "Pol" verbs.
//
// A command that needs a free curve (the curve palette's Open and Closed
// Curve, the piece palettes' curve commands, a step with the pick mode
// "Create Curve") names itself in PendingCurveCommand and shows the window.
// While it is open BusyMode is 2 and the user enters and edits a polyline of
// control points in the ChainBuffer with the window's buttons:
//   DigiPoly    "Pol_DigiPoly"   a point appended (Shift corner, Ctrl fixed, Alt both)
//   AltPolyVtx  "Pol_SetPolyVtx" a point's corner flag toggled
//   SetPolyGrd  "Pol_SetPolyGrd" a point's fixed flag toggled
//   ModifyPoly  "Pol_ModifyPt"   a point moved, the fixed stretches ending there carried along
//   IsrPolyPt   "Pol_IsrPolyPt"  a point inserted between two neighbours
//   DelPolyPt   "Pol_DelPolyPt"  a point removed
// ChainBuffer fields: X, Y the position; OldX, OldY the position as entered
// (in a replay for another size the journalled one); PenFlag 1 after the
// first point; SectionEnd the corner flag; Fixed the grading flag. The
// junction points of connected pieces are ChainMarks (positions, 0 none),
// each moving only along its line in RubberBandLine (a, b, c at 3·(j−1)).
//
// The window is shown by command::ShowCreateCurveForm; loading it reopens
// the side journal, sets BusyMode 2, empties the ChainBuffer unless
// AutoCurveMode is 3 or more, and clears the command in progress.
//
// The Pol commands are journalled in the side journal; record -10 carries
// the Shift state of a point. Closing the window (ExitPoly) runs
// ResumeCurveCommand, which restarts the pending command with the steps that
// take the curve.
#pragma once

#include <cstdint>
#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::drafting {

inline constexpr int16_t kMsgSamePoint = 41;        // the point repeats one of the last two
inline constexpr int16_t kMsgCurveFull = 139;       // the polyline holds all the points it can
inline constexpr int16_t kMsgJunctionKept = 140;    // a junction point cannot be deleted
inline constexpr int16_t kPolylineLimit = 510;      // points Pol_DigiPoly appends up to

// The "Pol" branch of RunGeoPatCommand.
bool RunPolylineBranch(Program& p);
// Registers CreateCrvFrm with the window system and the replay of -10.
void RegisterCurveWindow(Program& p);
// Runs when CreateCrvFrm unloads: ends the curve creation and, with at least
// two points, restarts PendingCurveCommand with the steps that take the
// curve; with fewer the buffers are emptied and nothing is resumed. The
// open and closed curve of the curve palette are given their "Y" at once:
// the finished curve is stored and journaled.
void ResumeCurveCommand(Program& p);
// Presses a button of CreateCrvFrm as the user does.
void PressCurveWindowButton(Program& p, std::string_view control);
// Escape while the window is open: a Pol command part way through its steps
// is let go; otherwise the window closes as "Finish (Exit)" closes it.
// False when no curve is being created (Escape does what it always does).
bool EscapeCurveWindow(Program& p);

}  // namespace tamsu::drafting
