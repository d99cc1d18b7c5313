// cad/digitizer: the two-character codes of grade points. A grade rule of a
// digitized point is a size-table code named by its axis letter, its piece
// code and its point label (X0312: piece 3, point 12); the size file's
// merging read renumbers them with these.
#pragma once

#include <cstdint>
#include <string>

namespace tamsu::digitizer {

// The piece code of piece n: 0..9 "0" and the digit, 10..99 the number,
// 100..359 a letter from "A" and the last digit (100 "A0", 359 "Z9"), 360 and
// above a letter from "a" and the last digit (360 "a0").
std::string FormatGradePieceCode(int16_t n);
inline constexpr int16_t kLastPieceWithCode = 1949;  // the last piece number a two-character code names
// Two characters: 0..9 "0" and the digit, otherwise the number.
std::string FormatGradePointNumber(int16_t n);

}  // namespace tamsu::digitizer
