// marker/words: the print window's words, group 5 of LoadMarkerFileWords,
// inside this subsystem.
#pragma once

#include <cstdint>

namespace marker {
struct Program;
}

namespace marker::words {

// Item 0 the captions and fonts of PrintFrm (a control it lacks is passed
// over); 3 the prompts of "InputPictLw", 4 the prompt of "PracPaperPrint";
// 11 the printer that writes a PDF file named in the printer list.
// The word file is open (RunMarkerWordLoader).
void LoadPrintWindowWords(Program& p, int16_t item);

}  // namespace marker::words
