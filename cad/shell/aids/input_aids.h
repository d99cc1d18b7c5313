// cad/shell/aids: the small windows that help the user type on the command
// line Kbd, and the layout states of three palettes:
//
//   SzWdFrm     the word picker (ShowInputHelper kinds 0 to 3): code names,
//               the user's words of UsWord.txt, the grade-rule names
//   Calculator  a keypad editing Kbd at its caret (kind 4)
//   EnterFrm    the value-entry window of the easy-segment steps: one or two
//               fields, a keypad, the code names, the live value
//   SnapFrm     the right click's snap, redraw and zoom buttons
//
// Every value these windows send goes through the command line as if typed
// there, so the journal holds it as typed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::ui {
struct Form;
}

namespace tamsu {
struct Program;
}

namespace tamsu::shell {

inline constexpr std::string_view kWordPicker = "SzWdFrm";
inline constexpr std::string_view kCalculator = "Calculator";
inline constexpr std::string_view kValueEntryWindow = "EnterFrm";
inline constexpr std::string_view kSnapPopup = "SnapFrm";
inline constexpr int16_t kPopupCalculator = 3, kPopupWordPicker = 13, kPopupValueEntry = 17;
inline constexpr std::string_view kUserWordFile = "C:\\ProTamsu\\DazEdev\\Setup\\UsWord.txt";

// Registers the designs of the four windows; a design already registered
// (the size tables' own word picker) is kept.
void RegisterInputAids(Program& p);

// A code name that is the X or Y row of a grade rule: five characters or
// more, the first "x", "X", "y" or "Y".
bool IsGradeRuleRow(std::string_view name);

// ---- EnterFrm ---------------------------------------------------------------
void DesignValueEntryWindow(Program& p, platform::ui::Form& f);
// Inserts the text at the caret of the active field (field 1 when none) and
// shows the field's value in the caption.
void InsertEnterText(Program& p, std::string_view text);
// The caption: the active field's text, " = " and its value in display
// units (only what follows a colon is evaluated), or " = Error".
void ShowEnterValue(Program& p);
// Sends the fields in turn through the command line as the current step's
// inputs; stops at the first refused one, which keeps its text and the
// fields after it, takes the keys and shows its value (or " = Error") in
// the caption. All accepted: the window is unloaded.
void SendEnterFields(Program& p);

// ---- Calculator ---------------------------------------------------------------
void DesignCalculator(Program& p, platform::ui::Form& f);
// The keys: Nm 0..12 (digits, ".", the two enter keys), Dr 0..12 (signs,
// delete, clear, operators).
void ClickCalculatorNumber(Program& p, int16_t k);
void ClickCalculatorOperator(Program& p, int16_t k);

// ---- SnapFrm ------------------------------------------------------------------
void DesignSnapPopup(Program& p, platform::ui::Form& f);
// Sizes the pop-up to its toolbar's buttons in the window system's frame,
// keeping its place; a form without SnapZoomToolbar keeps its size.
void FitSnapPopupToButtons(platform::ui::Form& f);
// Button 1..18 of SnapZoomToolbar: its action, then the pop-up is unloaded.
void ClickSnapButton(Program& p, int16_t button);

// ---- Palette states -------------------------------------------------------------
// The segment (1) or curve (2) layout of EasyPcsFrm; stored always, applied
// only when it changes and no layer is being replayed.
void SetEasyPieceFormState(Program& p, int16_t state);
// PieceFrm's NewPiece frame closed (0) or open for a piece under
// construction (1); the controls below it are stacked again for any state.
void SetPieceFormState(Program& p, int16_t state);
// NotchFrm: the chosen notch type's picture marked, the one before unmarked.
void MarkCurrentNotchType(Program& p);
// NotchFrm's NocTypLab: the notch length and, by type, the width or the
// button values.
void ShowNotchTypeLabel(Program& p);
// The text ShowNotchTypeLabel shows.
std::string NotchTypeLabelText(const Program& p);

// The picture file of a key of a keypad ("Enter" EnterFrm's, "Calc" the
// Calculator's): <keypad>Nm<nn>.png for a number key, <keypad>Dr<nn>.png
// for an operator key, nn its index.
std::string KeyPicture(std::string_view keypad, bool number, int16_t index);

}  // namespace tamsu::shell
