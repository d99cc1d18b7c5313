// marker/shell: the end of Vudo.
#pragma once

namespace marker {
struct Program;
}

namespace marker::shell {

// Ends Vudo: saves the working marker to Temp.Mak (nothing while it has no
// assortment lines), writes MarkPara.Stp with "Auto Save Para." on, closes
// the word file, unloads every window and lets the drive's instance lock
// go. Every step runs even when an earlier one fails; nothing is asked. The
// message loop ends with the main window.
void QuitMarker(Program& p);

}  // namespace marker::shell
