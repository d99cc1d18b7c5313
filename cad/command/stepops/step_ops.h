// cad/command/stepops: the entry operations of command steps. Every step may
// carry a code in StepOps; RunStepOperation runs the operation of the current
// step's code when the step becomes current and again after the view was
// redrawn, so an operation must give the same picture when it runs again.
// 125 codes from -206 to 197 select 94 operations (codes in one group share
// an operation, which reads the code again for its variant); every other code,
// 0 among them, selects nothing. Operations register here from the files that
// implement them; the value-entry operations (-206..-201) are the engine's own.
#pragma once

#include <cstdint>
#include <span>

#include "cad/command/command_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::command {

// Whether the code selects an operation at all.
bool IsStepOpCode(int16_t code);
// The codes that share the operation of `code` (the code alone when it shares
// with none; empty when it selects nothing).
std::span<const int16_t> StepOpGroup(int16_t code);
// Registers the operation for every code of the group of `code`. Returns false
// (and registers nothing) for a code that selects nothing.
bool RegisterStepOperation(Program& p, int16_t code, StepOperation op);
// Registers the owner's undo of the operation of every code of the group of
// `code`; false (nothing registered) for a code that selects nothing.
bool RegisterStepUndo(Program& p, int16_t code, StepUndo undo);
// Runs the owner's undo of `code`. None registered: the operation was never
// registered either, so it ran nowhere and left nothing to undo.
void RunStepUndo(Program& p, int16_t code);

// Puts the EasyEnterList pictures that ValueEntryForm names on EnterImg(1)
// and EnterImg(2) of the loaded value-entry window; a picture 0 shows none.
void PutValueEntryPictures(Program& p);

// Puts the rubber-band set-ups of the drafting steps into the table
// (drafting_setups.cpp); part of every new program's table.
void AddDraftingSetUps(StepOpTable& table);

// Runs the entry operation of the current step. Nothing during a journal
// replay; otherwise first takes the preview off the screen without its figure.
// A code whose operation no subsystem registered shows message 135 naming it.
void RunStepOperation(Program& p);

}  // namespace tamsu::command
