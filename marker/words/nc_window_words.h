// marker/words: the NC cut window's words, group 7 of LoadMarkerFileWords,
// inside this subsystem.
#pragma once

#include <cstdint>
#include <string>

namespace marker {
struct Program;
}

namespace marker::words {

// Item 0 the captions and fonts of ModNcCutFrm; 1, 13, 30, 100 and 101 the
// captions that show values; the other items the prompts of its commands.
// The word file is open (RunMarkerWordLoader).
void LoadNcCutWindowWords(Program& p, int16_t item);

// The word ModNcCutFrm's caption starts with, read afresh in the present
// language; the design's "NC Cut" when the word file cannot be read.
std::string NcCutCaptionWord(Program& p);

}  // namespace marker::words
