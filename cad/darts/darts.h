// cad/darts: RunDartCommand, the executor of the prefix "Dat" (family
// "Pcs"): darts opened, turned, closed, folded and tucked in the outline of
// the current piece, and the previews -25 and -37 of the opening steps.
//
// Every command works on the CurrentObject's outline (its numbered vertices
// are the TempPointList's control points) and writes no journal records of
// its own: when it takes effect it sets CommandDone and the engine journals
// its steps. Every point pick is journaled by the element numbers it had
// when picked (StepPickNumber, StepPickNumber2 with KeepPickNumbers), so a
// vertex the command deletes or renumbers (a reused first leg end takes the
// piece's next number) is found again in the replay.
//
// A command that cannot be built ends unchanged and not done, most of them
// without a word; a length the command would divide by, or a square
// root of a negative, found zero or negative before the first change (a
// zero leg, a fold apex on its leg end, a zero tuck stretch) also refuses,
// live with message 232, in a replay silently. A command that finds its
// second side unbuildable after computing the first (OpenDart2) changes
// neither side. An opened dart that would make an outline that did not
// cross itself cross itself (a leg out across a side) is refused, live
// with message 394, in a replay silently; the preview of "Dat_OpenDart"
// tells it before the question.
//
// The opening, turning, closing, folding and tucking verbs are built in
// darts.cpp; the closed-dart curves in closed_dart(s).cpp, the connected
// pieces and piece chains in connect_pieces.cpp, and the expansion, gather,
// surplus and pleat verbs in expand.cpp and pleats.cpp. A verb of no
// command at all is done at once and changes nothing.
//
// A journal of a version-4 drawing replays as that program built it: the
// second leg of an open dart is the element the search finds at the leg
// end (not moved on to the vertex it meets), and a tuck dart's first tuck
// point is picked on the outline (step 3 a point) instead of typed as a
// distance; a point that snaps to nothing ends the command.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::darts {

inline constexpr int16_t kMsgDartRefused = 232;  // the piece cannot take the dart; left as it was
inline constexpr int16_t kMsgDartCrossesOutline = 394;  // the dart would make the outline cross itself; left as it was

// Registers the executor and the entry operations -25 and -37.
void RegisterDartCommands(Program& p);

// Runs the finished "Dat" command (see above).
void RunDartCommand(Program& p);

// The current object when it is a piece with an outline, else 0.
int16_t CurrentDartPiece(const Program& p);

// The entry operations: -25 the opened dart of "Dat_OpenDart" and
// "Dat_OpenDart1", -37 the symmetric dart of "Dat_OpenDart2", both drawn from
// the OutlineBuffer in red. A dart that cannot be built ends the command
// (ClearCommand) with nothing drawn.
void PreviewOpenedDart(Program& p, int16_t code);
void PreviewSymmetricDart(Program& p, int16_t code);

// Whether the "Dat_OpenDart" of the current steps 1 to 4 would make the
// current piece's outline cross itself (the executor then refuses it with
// message 394). Changes nothing in the store.
bool OpenedDartCrossesOutline(Program& p);

}  // namespace tamsu::darts
