// cad/command/stepops: the entry operations of command steps. Every step may
// carry a code in StepOps; RunStepOperation runs the operation of the current
// step's code when the step becomes current and again after the view was
// redrawn, so an operation must give the same picture when it runs again.
// 125 codes from -206 to 197 select 94 operations (codes in one group share
// an operation, which reads the code again for its variant); every other code,
// 0 among them, selects nothing. Operations register here from the files that
// implement them; the value-entry operations (-206..-201) are the engine's own.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tamsu {
struct Program;
}

namespace tamsu::command {

inline constexpr int16_t kStepOpLowest = -206;
inline constexpr int16_t kStepOpHighest = 197;

// An entry operation; it receives the code it was selected by.
using StepOperation = void (*)(Program&, int16_t code);

// What an operation leaves that only its owner can take away (a trace
// curve's preview, the compare-size view), undone when the command is
// cleared; the engine's own leftovers of each code are undone by ClearCommand.
using StepUndo = void (*)(Program&, int16_t code);

struct StepOpTable {
  std::array<StepOperation, kStepOpHighest - kStepOpLowest + 1> ops{};  // entry code - kStepOpLowest
  std::array<StepUndo, kStepOpHighest - kStepOpLowest + 1> undo{};      // likewise; mostly empty
};

// The floating value-entry form EnterFrm as the value-entry operations lay it
// out: which picture of EasyEnterList stands beside each entry box.
struct ValueEntryForm {
  int16_t EasyEnterOn = 0;                   // "Easy Enter" of the easy-piece palette
  int16_t EntryBoxCount = 0;                 // entry boxes the form shows, 1 or 2
  std::array<int16_t, 2> EnterImgPicture{};  // picture of EnterImg(1), EnterImg(2); 0 none
  bool EnterImg2Visible = false;
};
// EasyEnterList pictures.
inline constexpr int16_t kPictureHorizontal = 2;  // x: a horizontal distance
inline constexpr int16_t kPictureVertical = 3;    // y: a vertical distance
inline constexpr int16_t kPictureDistance = 4;    // d: a distance
inline constexpr int16_t kPictureAngle = 5;       // a: an angle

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
// The table with the engine's own operations in place.
StepOpTable CoreStepOpTable();

// Runs the entry operation of the current step. Nothing during a journal
// replay; otherwise first takes the preview off the screen without its figure.
// A code whose operation no subsystem registered shows message 135 naming it.
void RunStepOperation(Program& p);

}  // namespace tamsu::command
