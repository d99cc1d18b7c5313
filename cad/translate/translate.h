// cad/translate: the executor of the prefix "Tan" (piece translation,
// labels, grain and molds). Built: "Tan_SectionNo", the piece palette's
// section count; the whole-piece moves, turns, copies, enlargements, mirrors
// and placements ("Move", "MovePdg", "ResetFixPt", "Copy", "RotateMove",
// "Rotate", "RotateMoveAng", "Increase", "Mirrors", "Rel2pts"); the
// shrinkage, connections, labels, texts, grain lines, mirror parts and the
// mold lines inside pieces. A verb of no family row is refused with message
// 1000 naming it (a journal holding one replays it as done).
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::translate {

inline constexpr int16_t kMsgValueRefused = 21;            // a typed value fails its step check
inline constexpr int16_t kMsgSamePieceTwice = 253;         // the two pieces of a connection or copy are one
inline constexpr int16_t kMsgBufferFull = 254;             // a stretch passes the 10,240 points of a work buffer
inline constexpr int16_t kMsgTextStoreFull = 255;          // the text store has no record numbers left for the texts

// Registers RunTranslationCommand with the command engine, the replay's
// reader of -7 and the design of the translation palette TransPcsFrm.
void RegisterTranslationCommands(Program& p);

// Runs the finished command of the prefix "Tan". Each verb checks its
// inputs first: a refusal changes nothing and is not journaled; a verb that
// took effect sets CommandDone. "SectionNo": the typed
// value rounded becomes CurveSectionCount and DefaultSectionCount and the
// section labels show it; a count that rounds below 1 (or past the 16-bit
// range) is refused with message 21. A setting: never journaled.
void RunTranslationCommand(Program& p);

}  // namespace tamsu::translate
