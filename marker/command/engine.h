// marker/command: Vudo's command engine. A window sets up a command in
// MarkerStepTable (keyword, step count, per step its input kind, mode,
// check rule, step code and prompt; the repeat step) and starts it with
// StartMarkerStep. Each accepted input (a typed value, MkAcceptKbdValue; a
// pick, HandleMarkerStepPick) calls AdvanceMarkerStep, which moves to the
// next step and, after the last one, runs ExecuteMarkerCommand; with a
// repeat step the command then takes input again from that step, else it
// ends. The current step's prompt stands in panel 1 of OpMess as the step
// number, an apostrophe, a blank and the prompt.
//
// ExecuteMarkerCommand looks the keyword up in the keyword table (keywords
// that begin with "Auto_" go to the automatic lay); PrepareMarkerStep looks
// the step code up in the step-code table. Owners fill their rows when Vudo
// starts (RegisterMarkerCommands fills the engine's own and names the
// owners not built yet); a row without its routine, and a keyword or step
// code without a row, refuse with message 83 naming what is missing.
#pragma once

#include <cstdint>
#include <string_view>

#include "marker/command/command_state.h"

namespace marker {
struct Program;
}

namespace marker::command {

// Starts the command set up in MarkerStepTable at step 1.
void StartMarkerStep(Program& p);

// Closes the current step: the next step becomes current, or after the last
// the command runs and ends (or repeats from its repeat step).
void AdvanceMarkerStep(Program& p);

// Ends the running command: the feedback is erased, a carried piece goes
// back where it lay (one taken from stock back to stock), the work polyline is erased, the prompts and step
// tables are cleared (current step 1, count 0), the keyword emptied and
// the views redrawn. The plot window's boxes of step codes -93 and -94 get
// their words again.
void EndMarkerCommand(Program& p);

// EndMarkerCommand when a command runs, else nothing. Every command button
// calls it first.
void CancelMarkerCommand(Program& p);

// With steps set: step 1 becomes current and its prompt is shown. With none:
// a side panel the last command came from closes unless it is pinned.
void RefreshMarkerPrompt(Program& p);

// Runs the entry operation of the current step's code, the XOR feedback
// erased first when it is drawn.
void PrepareMarkerStep(Program& p);

// The XOR feedback at (x, y): the carried outline shifted by (x, y) minus
// the piece's position while a piece is carried, the line from the slide
// anchor in carry state 2. Drawing it again at the same point erases it.
void DrawMarkerStepFeedback(Program& p, float x, float y);

// Runs the command of MarkerCommandKeyword with the step values.
void ExecuteMarkerCommand(Program& p);

// True while a step of the running command waits for typing (kinds 2 to 5).
bool StepWaitsForTyping(const Program& p);

// The prompt of the current step in OpMess's first panel.
void ShowMarkerPrompt(Program& p);

// An owner's row: `run` behind `keyword` (or step code `code`), replacing a
// refusing row of the same keyword or code.
void SetMarkerKeyword(Program& p, std::string_view keyword, MarkerCommandRoutine run);
void SetMarkerStepCode(Program& p, int16_t code, MarkerStepRoutine run);

// The engine's keywords and the refusing rows of the owners not built yet.
void RegisterMarkerCommands(Program& p);

}  // namespace marker::command
