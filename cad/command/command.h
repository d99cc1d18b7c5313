// cad/command: the command engine. Owns the current command (CommandRecord),
// the inputs of its steps (StepInputBuffer), the command put aside for a
// pre-selection (HeldCommand), the busy and replay modes and the journaling
// switch. Palette handlers call ClearCommand, write the record and call
// StartCommand; the drawing area and the command line feed the steps through
// the router (router.h), which calls AdvanceStep once the pick validation or
// the keyboard check accepted an input; after the last step ExecuteCommand
// hands the command to the executor of its family (executors.h) and journals
// it (journal.h). Its state is in command_state.h.
//
// Step arrays hold 12 entries; entry k - 1 is step k (step 1 is entry 0).
#pragma once

#include <cstdint>
#include <string_view>

#include "cad/command/command_state.h"
#include "cad/command/executors.h"
#include "cad/command/preview/rubber_band.h"
#include "cad/command/stepops/step_ops.h"

namespace tamsu {
struct Program;
}

namespace tamsu::command {

// ---- Command record and start ------------------------------------------------

// Starts the command the caller has just written into the record (after
// ClearCommand). Refused while BusyMode holds; explains it in help mode,
// all but the example clip, which is made for the help window.
void StartCommand(Program& p);
inline constexpr std::string_view kClipExampleCommand = "Lpt_ClipExample";
// Splits CommandName into prefix, verb and family and prepares the screen;
// in replay also carries out the journal words "No=0", "UsPat=0", "UsPcs=0".
void BeginCommand(Program& p);
// Shows the current step's prompt in panel 1 and the list of all prompts.
void ShowStepPrompts(Program& p);
// Puts the prompt display on the main window as it stands: the status
// prompt into panel 1 of OpMess, the prompt items into the drop-down list of
// MessToolbar's first button. Nothing without a main window.
void ShowPromptDisplay(Program& p);
// restore 0 puts the command aside into HeldCommand; any other value brings it back.
void HoldCommandSteps(Program& p, int16_t restore);
// Replaces the command by a one-step selection when its pre-selection is not met.
void PushSelectionStep(Program& p);
// Refuses a command while BusyMode holds: the mode's message, StepCount 0.
void RefuseCommandInMode(Program& p);
// Message 14; PreselectKind 0.
void CancelPreselection(Program& p);
// Makes n the current layer: ends the command in progress and every busy
// mode but a replay, then switches the store (store::SwitchLayer), which
// refuses while a mode still holds.
void SelectLayer(Program& p, int16_t n, int16_t noRegenerate);
// Registers what ends a busy mode (see BusyModeEnd); other modes are ignored.
void RegisterBusyModeEnd(Program& p, int16_t mode, BusyModeEnd end);
// Registers the palette of a menu code (see ToolFormSlot).
void RegisterToolForm(Program& p, int16_t menuCode, ToolFormShow show, ToolFormVisible visible);
// Registers the trace checks' preview (see TraceCurveMap).
void RegisterTraceCurveMap(Program& p, TraceCurveMap map);
// The family of a command prefix ("Dat" -> "Pcs"); "" for none. curveOwner
// decides the family of "Pol".
std::string_view FamilyOfPrefix(std::string_view prefix, std::string_view curveOwner);

// ---- Clearing and cancelling ---------------------------------------------------

// Ends the current command and undoes what its entry operations left; may
// restart the held command or a follow-up command. Nothing during replay.
void ClearCommand(Program& p);
// ClearCommand, then ends the busy mode and releases what the family holds.
void CancelCommand(Program& p);
// Drops the selected piece and journals "UsPcs=0" with the date stamp.
void UnselectCurrentPiece(Program& p);

// ---- Execution -------------------------------------------------------------

// Runs the command whose inputs are complete through the executor of its
// family, journals it when it took effect on a journaled layer, and puts the
// journaling switch back. A family whose executor is not registered is
// refused with a message and journals nothing.
void ExecuteCommand(Program& p);

// ---- Step advance ------------------------------------------------------------

// Moves the command on by one accepted input: pick-mode rewrites, next step or
// execution, repeat step or ClearCommand.
void AdvanceStep(Program& p);
// The curve interlude a "Create Curve" step hands over to once its input is
// accepted: the command's name is kept in PendingCurveCommand, its picks go
// to the set-up its name chooses, and CreateCrvFrm is shown (its loading
// ends the command). With automatic curves (AutoCurveMode 3 or more after the
// set-up) the generated curve is journalled in the side journal as a
// "Pol_DigiPoly" command and AutoCurveMode returns to its value at entry.
void StartCurveInterlude(Program& p);
// Registers a set-up of the interlude (see CurveSetUp).
void RegisterCurveSetUp(Program& p, CurveSetUp which, CurveSetUpCall call);
// Shows CreateCrvFrm topmost and records it as pop-up window 4; loading it
// starts the curve creation (the drafting family's window).
void ShowCreateCurveForm(Program& p);
// A palette's button that draws a curve for a piece command: without a
// current piece (and no automatic pick) the preselection is cancelled; with
// nothing running the curve window opens, `command` to follow it; while a
// curve is being created the command starts; in any other busy mode the
// button is refused.
void OpenCurveWindowFor(Program& p, std::string_view command);

}  // namespace tamsu::command
