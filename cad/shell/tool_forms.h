// cad/shell: the tool-form manager. ShowToolForm is the one way Tamsu opens
// its palettes and five pop-up work windows, by MenuCode:
//   - stacked palettes stand in the command area, one to three side by side
//     (CmmdAreaOption + 1 slots), as panels inside CmmdArea, not as windows
//     of their own. Opening one pushes it into slot 0 and moves
//     the others on; the form that falls out of the last visible slot is
//     unloaded (a digitizing palette replaced by another one is only hidden).
//     Each slot has a header in the command area: DspCmmdImage(i) and
//     DspCmmdLabel(i), the picture and caption of the form under it.
//   - pop-up forms 1000 LoadPic, 1200 SetFrm, 1300 SizeFrm, 9000 UndoFrm and
//     9100 FormulaFrm are placed at the drawing area's corner, kept on top and
//     recorded in the pop-up stack; the slots are not touched.
// Code 0 takes the visible palettes off the screen and keeps their codes;
// -1 lays the slots out again from the kept codes (nothing while slot 0 is
// empty). A code whose window the program has no design for, and a code of
// neither kind, is refused with message 135 naming the window (or the code):
// no slot, header or toolbar button changes, so what stands keeps standing.
//
// Slot geometry (twips on the screen), main window Tamsu, i the slot; the
// palette stands there, its position relative to CmmdArea's client origin:
//   Top  = Tamsu.Top + DrawAreaTopOffset + 375
//   Left = (WindowBorderPixels + 1) * 15 + Tamsu.Left (+15 maximised or i > 0),
//          command area on the left; on the right
//          (WindowBorderPixels + 3) * 15 + Tamsu.Left + E * 15 (-15 maximised),
//          E the right edge of the horizontal scroll bar, or CadPict's width
//          without scroll bars; then + i * 1800
//   Height = (CmmdArea height in pixels - 25) * 15, Width = 1740
// Positions are kept in 32 bits, so a main window far out on a wide desktop
// places its palettes where they belong.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::shell {

inline constexpr int16_t kHideToolForms = 0;
inline constexpr int16_t kRelayToolForms = -1;
inline constexpr float kToolFormWidth = 1740;  // twips

// The word loader a palette's words come from.
enum class WordLoader : uint8_t { None, File, Geometry, Pattern, Digitize, Piece, Annotation, Workspace, Undo };

// One stacked palette.
struct ToolFormEntry {
  int16_t code;
  std::string_view form;
  WordLoader loader;
  int16_t group;      // item 0 of this group; -1 none
  int16_t group2;     // a second group loaded after it; -1 none
  int16_t picture;    // header picture of DspCmmdList; 0 none (the header is not touched)
  int16_t button;     // CmmdToolbar button shown pressed; 0 none
};

// The window a code opens, pop-up or palette; empty for a code that opens none.
std::string_view ToolFormWindowOf(int16_t code);

// The palette of a code, or null when the code is no stacked palette.
const ToolFormEntry* FindToolForm(int16_t code);
// Every palette of the command area, by menu code.
std::span<const ToolFormEntry> ToolForms();

// Whether ShowToolForm acts on `code`: 0, -1, or a palette or pop-up code
// whose window has a design in the program.
bool ToolFormDesigned(Program& p, int16_t code);

// Shows the palette or pop-up form of `code` as described above. Errors of
// the window system go to the caller.
void ShowToolForm(Program& p, int16_t code);

// After a change of language: the main window's caption, menus and tips
// (with the snap pop-up's), the palettes in their slots and the pop-up
// forms shown take the words of the language now chosen.
void RelabelWindows(Program& p);

// Whether the palette of `code` is loaded and shown; false for a code that
// is no stacked palette.
bool ToolFormVisible(Program& p, int16_t code);

}  // namespace tamsu::shell
