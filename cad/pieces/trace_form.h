// cad/pieces: the trace palette TraceFrm (caption "Trace", menu code 5100)
// and the stored-curve window TraceCrv.
//
// TraceFrm's buttons start the "Tra" commands (trace_commands.cpp) and its
// options Refer / Map choose how a stored curve is laid (TraceCurveOption:
// 0 Reference, the curve placed by hand; 1 Mapping Onto, the curve carried
// onto two picks). A command that needs a stored curve while none is chosen
// starts with prompt set 2; the entry operations that show the curve are set
// only when one is.
//
// TraceCrv shows the 36 slots of the store (trace_store.h) as 68 x 52 pixel
// previews in six columns; clicking box k makes slot k current and brings a
// waiting command up to date (previews, entry operations, prompts), so the
// curve may be chosen after the command was started. The window always shows
// whole rows, one to six, and is 6540 twips wide.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "cad/drafting/executor_frame.h"

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

inline constexpr std::string_view kTraceForm = "TraceFrm";
inline constexpr std::string_view kTraceWindow = "TraceCrv";
inline constexpr int16_t kTraceWindowPopup = 14;
inline constexpr int16_t kTraceBoxWidth = 68, kTraceBoxHeight = 52;  // pixels
inline constexpr float kTraceWindowWidth = 6540, kTraceRowHeight = 780;  // twips

// One of the palette's command buttons as it starts: the steps in each
// placement mode (a button without modes has only `reference`), the prompt
// sets with and without a current curve, and whether its entry operations
// are kept when no curve is current.
struct TraceButton {
  std::string_view control, command;
  std::array<drafting::PaletteStep, command::kMaxSteps> reference{}, mapping{};
  int16_t prompts = 0, promptsNone = 0, mappingPrompts = 0;
  int16_t repeat = 0, preselect = 0;  // preselect -1: left as it is
  bool opsAlways = false;
};
std::span<const TraceButton> TracePalette();

// Registers the designs of TraceFrm and TraceCrv.
void RegisterTracePalette(Program& p);

// The handler of a control of TraceFrm as a click on it runs it.
void PressTraceFormControl(Program& p, std::string_view control);

// Shows the stored-curve window (loading it reads every slot).
void ShowTraceWindow(Program& p);

// A click on box k of TraceCrv: slot k becomes current.
void ChooseTraceSlot(Program& p, int16_t k);

// Draws slot's preview from the curve in the OutlineBuffer (draw non-zero),
// or clears it (0); nothing while the window is not loaded.
void DrawTraceSlotBox(Program& p, int16_t slot, int16_t draw);

}  // namespace tamsu::pieces
