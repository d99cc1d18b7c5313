// marker/words: the piece set's limit and fault messages, shown by the
// garment loaders, the piece-set build and the drop of a piece.
#pragma once

#include <cstdint>
#include <string_view>

namespace marker {
struct Program;
}

namespace marker::words {

// MakMess word records of the piece set's limits and faults.
inline constexpr int16_t kWordOver80Codes = 56;       // "Over 80 Code"
inline constexpr int16_t kWordOver4000Pieces = 57;    // "Over 4000 Pieces"
inline constexpr int16_t kWordOverPoints = 58;        // "Over 688000 Points"
inline constexpr int16_t kWordMaybeLoseData = 59;     // "Maybe Lose Some Datas"
inline constexpr int16_t kWordOverFabricWidth = 60;   // "Over Width of Fabric"
inline constexpr int16_t kWordGarmentUnreadable = 61; // before the name of a garment file that cannot be read
inline constexpr int16_t kWordPiecePoints = 63;       // a piece of more than 25,600 points

// Shows message 1000 with MakMess record `record` (the English text when
// the word file cannot be read), a line break and `extra` when not empty.
void ShowPieceSetMessage(Program& p, int16_t record, std::string_view extra = {});

}  // namespace marker::words
