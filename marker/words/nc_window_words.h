// marker/words: the NC cut window's words, group 7 of LoadMarkerFileWords,
// inside this subsystem.
#pragma once

#include <cstdint>

namespace marker {
struct Program;
}

namespace marker::words {

// Item 0 the captions and fonts of ModNcCutFrm; 1, 13, 30, 100 and 101 the
// captions that show values; the other items the prompts of its commands.
// The word file is open (RunMarkerWordLoader).
void LoadNcCutWindowWords(Program& p, int16_t item);

}  // namespace marker::words
