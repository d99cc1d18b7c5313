// cad/shell: the shortcut keys. The Swift Key dialog SwiftFrm holds 31 texts
// such as "Alt+Z" (SwiftKeyTxt 0 to 30); ParseSwiftKeys turns them into the
// SwiftKeyTable. Entry 0 is the switch key, which turns the shortcut mode
// (SwiftKeyMode) on and off; while it is on, or when entry 0 is empty, every
// key pressed in the command line or the drawing area runs the entries 1 to
// 30 bound to it (RunSwiftKey). Nothing happens while "Open Swift Key"
// (SwiftKeysOpen) is off.
//
// Entries: 1 ClearCommand; 3, 4 click zoom in, out; 5 redraw all layers;
// 7 snap off; 8 snap mode 5; 10 grade all layers; 11 to 17 easy-segment
// commands; 19 start a piece from control points; 20 finish it; 21 select
// a piece; 22 move it; 23 insert a control point; 24 move a control point.
// The others do nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "cad/shell/shell_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::shell {

// The binding of one text: "+" joins the parts; "Alt", "Ctrl" and "Shift"
// add 4, 2 and 1 to the mask (a modifier alone binds its own key); the rest
// is a key name, exact and case-sensitive. A text naming nothing is empty.
SwiftKey ParseSwiftKeyText(std::string_view text);
// Rewrites the whole table from the boxes of SwiftFrm (empty without it).
void ParseSwiftKeys(Program& p);
// Ends the shortcut mode: the command line emptied, the command cleared,
// the cursor chosen again.
void EndSwiftKeyMode(Program& p);
// The first step of the key-down handlers of Kbd and CadPict: true when the
// key went to RunSwiftKey, and the handler ends.
bool DispatchSwiftKey(Program& p, int16_t keyCode, int16_t shift);
// Runs every entry 1 to 30 bound to the key, in entry order.
void RunSwiftKey(Program& p, int16_t keyCode, int16_t shift);

}  // namespace tamsu::shell
