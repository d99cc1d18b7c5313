// cad/pieces: RunPcsModifyCommand, the executor of the "Mod" prefix: moves,
// inserts, deletes and kind changes of single control points of the current
// piece, and the grading of single points, stretches and the whole piece.
//
// The chain edited is the piece outline (type 31), or the seam line (type 62)
// while ModifySeamOption is 1. Its control points are in the TempPointList
// (1-based; on a closed chain the last entry stands on the first); an edit
// moves entries of the list and then rewrites the vertices between them from
// the list (RegenerateRun). The units digit of a vertex's value is its pen
// code (1 curve point, 2 a corner made by AlterVtx, anything else a corner);
// no edit changes the tens.
//
// Journal records (before the command record, only while MacroLayer is
// above 6, never during a replay):
//   -2, dx, dy              a free move of a corner: its offset
//   -3, x1, y1, x2, y2      a free move of a curve point or a free insert:
//                           the two neighbouring control points
//   -9, size, name          a per-size move ("UsCo"): the size it belongs to
//   -71, 1                  the command worked on the seam line
//   -77, size; -78, x, y, n ChnCacuGrdMth: the stretch as it was
// The replay restores them (RegisterModifyCommands) and the executor maps a
// free pick through them, so a move keeps its place to the piece in every
// size.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

inline constexpr int16_t kMsgPointsDoNotFit = 188;  // more inserted control points than the list takes
inline constexpr int16_t kMsgDirectionUndefined = 189;  // the two picks of a direction coincide
inline constexpr int16_t kMsgBendDoesNotFit = 190;  // no bend of the typed length fits the corner

// Registers RunPcsModifyCommand with the command engine and the replay's
// restoring of the records -9, -71, -77 and -78 (after grading's readers).
void RegisterModifyCommands(Program& p);

// Runs the finished "Mod" command (CommandVerb) on the CurrentObject.
void RunPcsModifyCommand(Program& p);

// ---- The shared steps (also used by the measure and translation commands) ----

// Rewrites the vertices between control points s < e from the list: in
// place when their number still fits the section count, else the run's
// vertices are deleted and generated again (the control points keep their
// numbers and the tens of their values).
void RegenerateRun(Program& p, int16_t s, int16_t e);
// Rewrites the runs that hold control point k (k = 1 first copies entry 1
// onto the closing entry).
void RegenerateAroundPoint(Program& p, int16_t k);
// The control points are numbered 1, 2, ... (or 10001, ...) in list order,
// and in a version-4 drawing the piece's counter stands on one of them.
bool NumberingIsSequential(const Program& p);

}  // namespace tamsu::pieces
