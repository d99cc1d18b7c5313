// cad/geomutil: keyboard entry. The command line Kbd of the main window takes
// what the current step asks for: a value or an expression, a list of values,
// a text, or the coordinates of a point. AcceptKeyboardEntry (Enter or Tab in
// Kbd, the Enter button of KbdToolbar, the size-name window, the calculator)
// dispatches the line; CheckKeyboardParameters reads it, tests the step's
// check rule (check_rules.h), stores the input and answers whether it was
// accepted; the command engine's router moves the command on. A refused entry shows one message and stays in Kbd; the step,
// its inputs and the last point stay as they were.
//
// Typed coordinates (snap kind 10), at a point step in any snap mode: two
// values, from a comma or blank list; an
// X (or x) marks the x value relative to the last point, a Y (or y) the y
// value, wherever the letter stands ("X10 Y-5", "10x,-5y", "x10,-5,y"). With
// "Relative Coor." ticked both unmarked values are relative.
//
// Texts never carry a double quote into the journal: a quote in the line is
// offered to be changed (message 1001); answered No, the entry is refused.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "cad/geomutil/geomutil_state.h"

namespace tamsu {
struct Program;
}
namespace platform::ui {
struct Control;
}

namespace tamsu::geomutil {

// The line of Kbd, as the user pressed Enter: into the formula window while
// FormulaKeyInMode is on; evaluated in place when no step is current (the
// command line is a calculator); checked as the step's input for a step of
// kind 2 to 5, or of kind 1 (typed coordinates, whatever the snap); left in
// Kbd while a view command waits for its zoom factor (ViewState 1), which
// the router then hands to the view command. `text` becomes the line of Kbd.
// True when the step's input was accepted and stored: the command engine's
// router then advances the step.
bool AcceptKeyboardEntry(Program& p, std::string_view text);

// A preset button of KbdToolbar ("Y", "N", "0" .. "3"): its text becomes the
// line and is accepted at once, for a value, list or text step; while a view
// command waits for its factor it becomes the line for the router to hand
// on; otherwise nothing. True when the step's input was accepted.
bool EnterKeyboardToolbarValue(Program& p, std::string_view text);

// Reads the line of Kbd for the current step, tests its check rule and
// stores it; true when accepted (the caller advances the step). Refused:
// message 23 (the expression), 21 (the rule) or none (a list or point of the
// wrong number of values, or a quote the user would not have changed); the
// line and the step stay.
bool CheckKeyboardParameters(Program& p);

// Fills the typed-value list (TypedValueCount, TypedValueList) from a list of
// expressions separated by commas or blanks. Keeps the first six values; any
// item that does not evaluate empties the list. Returns the count.
int16_t ParseValueList(Program& p, std::string_view text);
// ParseValueList that also takes X, x, Y, y as separators and sets the
// coordinate markers by them.
int16_t ParseCoordinateList(Program& p, std::string_view text);

// Inserts the text at Kbd's caret and puts the caret after it (the size-name
// window passes n = row * 10 + column + 1 of the clicked cell); nothing when
// n <= 0. Kbd gets the focus back when it had lost it.
void InsertIntoCommandBox(Program& p, std::string_view text, int32_t n);

}  // namespace tamsu::geomutil
