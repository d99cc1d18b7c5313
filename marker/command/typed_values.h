// marker/command: typed values. The keyboard box Kbd of the main window
// closes a typed step (kinds 2 to 5) through MkAcceptKbdValue: a value step
// evaluates its text, a list step each of up to six entries, a text or
// answer step keeps the text; the value must pass the step's check rule
// (message 21 refuses it); an accepted input is stored in the step and the
// command advances. A refused or failed input leaves the step current, the
// box text and every stored value as they were.
//
// A text with a double quote is asked about first (message 1001, "Auto
// Change " to '"): Yes replaces each double quote by an apostrophe and goes
// on; No stores nothing and leaves the step current.
//
// Check rules: "> 0", "<> 0", ">= 0", ">= 10" compare the value; "Integer
// 0~1", "Integer 0~2", "Integer 1~3", "Integer >= 0", "Integer > 0",
// "Integer 1~100" also ask for a whole number within -32768..32767; any
// other rule, the empty one included, takes every value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace marker {
struct Program;
}

namespace marker::command {

inline constexpr int16_t kMkMsgValueRefused = 21;
inline constexpr int16_t kMkMsgBadExpression = 23;

// Evaluates `text` with the common evaluator: DOT is FabricUnitsPerPixel,
// typed numbers are whole.eighths while MkInchEighthsFlag is 1 and
// MkEighthsDisplayOff is 0; no named codes. On success ok is 1 and the text
// is emptied; a failure shows message 23 and gives ok 0, value 0 and the
// text unchanged.
void MkEvaluateExpression(Program& p, std::string& text, int16_t& ok, float& value);

// True when `v` passes the check rule `rule`.
bool MarkerCheckRuleAccepts(std::string_view rule, float v);

// Closes the current typed step with the text of Kbd.
void MkAcceptKbdValue(Program& p);

// Kbd takes the focus when it can (its window shown, the box usable).
void FocusKbd(Program& p);

// The text of the keyboard box Kbd, "" without the main window; and setting it.
std::string KbdText(Program& p);
void SetKbdText(Program& p, std::string text);

}  // namespace marker::command
