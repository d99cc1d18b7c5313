// marker/output: the messages and words of the NC cutter file, its builder
// and its undo files, inside this subsystem.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace marker {
struct Program;
}

namespace marker::output {

inline constexpr int16_t kMkMsgNcNotRead = 96;     // the file and the reason on the lines below
inline constexpr int16_t kMkMsgNcTakeWidth = 97;   // Yes/No: the file's and the marker's fabric width
inline constexpr int16_t kMkMsgNcNotBuilt = 98;    // the piece and the reason
inline constexpr int16_t kMkMsgNcUndoMisfit = 99;  // the undo file
inline constexpr int16_t kMkMsgNcNoRoom = 100;     // an NC tool's step refused, what was full
inline constexpr int16_t kMkMsgNcNotWritten = 101; // the file and the system's reason

// MakMess records of the reasons.
inline constexpr int16_t kNcWordCannotOpen = 88;
inline constexpr int16_t kNcWordBadNumber = 89;
inline constexpr int16_t kNcWordNoLength = 90;
inline constexpr int16_t kNcWordPieceNumber = 91;
inline constexpr int16_t kNcWordPieceTooLong = 92;
inline constexpr int16_t kNcWordTooManyPoints = 93;
inline constexpr int16_t kNcWordPiece = 94;
inline constexpr int16_t kNcWordBuildTooLong = 95;
inline constexpr int16_t kNcWordFoundFull = 96;
inline constexpr int16_t kNcWordNoEnd = 148;  // the file ends before its program end, M0
inline constexpr int16_t kNcWordUnknownCode = 154;  // an M or G word the format does not have

// The text of MakMess record `record` in the marker's language; the number
// when the word file cannot be read.
std::string NcWord(Program& p, int16_t record);

// A label of at most 32 characters where it can be: the name loses its last
// four characters, then as much as needed; the suffix stays whole.
std::string NcFitLabel(std::string_view name, std::string_view suffix);

}  // namespace marker::output
