// marker/view: the end of Vudo.
#pragma once

namespace marker {
struct Program;
}

namespace marker::view {

// Ends Vudo: saves the working marker (nothing while it has no assortment
// lines), closes the word file, unloads every window and lets the drive's
// instance lock go. Every step runs even when an earlier one fails; nothing
// is asked or reported. The message loop ends with the main window.
void QuitMarker(Program& p);

}  // namespace marker::view
