// cad/pieces: RunMeaCommand, the executor of the "Mea" prefix: lengths along
// the outline (or the seam line while ModifySeamOption is 1), straight
// lengths, the inclination of a segment and piece areas, shown on the
// measure palette and, while a measure code is chosen, written into the
// size table in the CurrentSize; points along an outline ("AlongItv",
// "DivItv", "DivAng").
//
// A journaled measure runs again in every size of a regrade, so it fills
// its code for every size; "NewSiNa" in the journal chooses the code again
// by name before the measures that follow it. A measure without a code and
// the area commands are shown only and never journaled.
//
// The stretch between two control points from < to of the TempPointList is
// the chain from the first to the second; from > to goes through the
// closing position (n, then 1). Journal record, before the command record:
//   -71, 1   the command worked on the seam line (ClearCommand closes it)
#pragma once

#include <cstdint>
#include <string>

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

// The measure palette's labels: the current measure and the area.
inline constexpr const char* kMeasureLabel = "SiNaLab";
inline constexpr const char* kAreaLabel = "AreaLab";

// Registers RunMeaCommand with the command engine.
void RegisterMeasureCommands(Program& p);

// Runs the finished "Mea" command (CommandVerb).
void RunMeaCommand(Program& p);

// The stretch operations shared by the measure commands.
// Puts from, to in order (SwapPt); a stretch from the first control point
// to the second half runs through the closing position; equal ends give
// the whole outline (1, n).
void OrderStretchEnds(Program& p, int16_t& from, int16_t& to);
// Adds the chain length from control point from to to (through the closing
// position when from > to) to length.
void StretchLength(const Program& p, int16_t from, int16_t to, float& length);

// The caption the measure palette's SiNaLab shows for the chosen code: its
// name, ": " and its value in the CurrentSize; "" without a code.
std::string MeasureCodeCaption(Program& p);

}  // namespace tamsu::pieces
