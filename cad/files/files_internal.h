// cad/files: what the file routines of this folder share and no other
// folder calls: a word of a word file, the status bar's first panel and the
// pending window events.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::files {

// The caption of word n of `domain` in the user's language; "" when the
// file or the record is missing.
std::string FileWord(Program& p, std::string_view domain, int16_t n);
// Lets pending window events run.
void LetFileEventsRun(Program& p);

}  // namespace tamsu::files
