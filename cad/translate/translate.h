// cad/translate: the executor of the prefix "Tan" (piece translation,
// labels, grain and molds). Built so far: "Tan_SectionNo", the piece
// palette's section count. The other verbs wait for their commands: each is
// refused with message 161 naming it, and nothing is journaled.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::translate {

inline constexpr int16_t kMsgValueRefused = 21;            // a typed value fails its step check
inline constexpr int16_t kMsgTranslationNotBuilt = 161;    // a "Tan" command not available yet, named as extra

// Registers RunTranslationCommand with the command engine.
void RegisterTranslationCommands(Program& p);

// Runs the finished command of the prefix "Tan". "SectionNo": the typed
// value rounded becomes CurveSectionCount and DefaultSectionCount and the
// section labels show it; a count that rounds below 1 (or past the 16-bit
// range) is refused with message 21. A setting: never journaled.
void RunTranslationCommand(Program& p);

}  // namespace tamsu::translate
