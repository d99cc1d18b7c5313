// cad/command: helpers shared by the engine's own files; not for callers.
#pragma once

#include <cstdint>
#include <string_view>

#include "cad/command/command.h"
#include "cad/command/router.h"
#include "cad/program.h"

namespace platform::ui {
struct Form;
}

namespace tamsu::command {

inline bool StartsWith(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

// ---- The element store as the engine reads it ----------------------------------

inline int16_t CurrentObjectOf(Program& p) { return p.store.CurrentObject; }
inline int16_t ElemTypeOf(Program& p, int16_t e) { return e == 0 ? int16_t{0} : p.store.ElemType[e]; }
// N(e) of the journal: the ElemNumber of e, 0 for none.
inline int16_t ElemNumberOf(Program& p, int16_t e) { return e == 0 ? int16_t{0} : p.store.ElemNumber[e]; }
inline int16_t WorkspaceSelectionCount(Program& p) { return p.workspace.Selection.SelCount; }
// Releasing an object: it, the vertex insertion anchor and the draw marks become 0.
void ReleaseObject(Program& p);
void UpdateBounds(Program& p, int16_t object);
// Draws a pattern or piece object (colour -1: its own colours; 0 erases).
void DrawObjectIn(Program& p, int16_t object, int16_t colour);
void DrawTextIn(Program& p, int16_t object, int16_t colour);
void RedrawBuffersNow(Program& p);
// The counts of the ChainBuffer, the WorkspaceSelection, the OutlineBuffer and
// the AuxPointBuffer together: above 0 while the buffers are in use.
int32_t WorkBufferCount(Program& p);
// The WorkspaceSelection drawn selected (1) or unselected and dropped (0).
void DrawSelection(Program& p, int16_t mode);
// Erases the markers of the buffers with these counts (0 leaves one alone).
void DrawHighlights(Program& p, int16_t chain, int16_t outline, int16_t aux);
// The TempPointList entry at a position (1..Count); false outside the list.
bool TempPointAt(Program& p, int16_t position, float& x, float& y);
// Draws a segment in a PenColour index (0 erases).
void DrawPenLine(Program& p, float x1, float y1, float x2, float y2, int16_t pen);

// The windows of neighbours the engine opens or closes.
inline constexpr std::string_view kArrDigiForm = "ArrDigi";          // the digitizer's arrangement window
inline constexpr std::string_view kCreateCurveForm = "CreateCrvFrm";  // the curve window of the drafting commands
inline constexpr std::string_view kValueEntryForm = "EnterFrm";       // the floating value-entry window

// ---- Windows by name, through the platform's form model (windows.cpp) ---------

platform::ui::Form* LoadedForm(Program& p, std::string_view name);
bool FormShown(Program& p, std::string_view name);
void UnloadForm(Program& p, std::string_view name);  // nothing when it is not loaded
// Loads and shows a form; a form nobody registered shows message 135 naming
// it and gives false.
bool ShowForm(Program& p, std::string_view name);
// Shows the palette of a menu code unless it is shown already.
void OpenToolFormUnlessShown(Program& p, int16_t menuCode);

// Whether an answer at a step of this pick mode rewrites the steps after it
// and their prompts (advance.cpp).
bool RewritesLaterSteps(std::string_view pickMode);

// Shows a numbered message; returns the answer (6 = Yes).
int16_t Message(Program& p, int16_t number, std::string_view text = {});

}  // namespace tamsu::command
