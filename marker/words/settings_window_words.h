// marker/words: the settings window's and the button window's words, group 1
// of LoadMarkerFileWords, inside this subsystem.
#pragma once

#include <cstdint>

namespace marker {
struct Program;
}

namespace marker::words {

// Item 0 SetFrm's fonts, sizes, captions and its thirteen word lists
// (emptied, refilled, none chosen); 1 the captions of its four tabs, tab 0
// current after; 2 ButtonFrm's fonts and captions; 10 SetFrm's caption with
// SetupFilePath; 11 the tracing devices that are no model (the keyboard
// and the mouse) named in the device list where it lists them. A window or
// control not loaded is passed over. The word
// file is open (RunMarkerWordLoader).
void LoadSettingsWindowWords(Program& p, int16_t item);

}  // namespace marker::words
