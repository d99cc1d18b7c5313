// cad/digitizer: grade-point codes (grade_codes.h).
#include "cad/digitizer/grade_codes.h"

namespace tamsu::digitizer {

std::string FormatGradePieceCode(int16_t n) {
  if (n >= 0 && n <= 9) return "0" + std::to_string(n);
  if (n < 100) return std::to_string(n);
  const char digit = static_cast<char>('0' + n % 10);
  if (n < 360) return std::string{static_cast<char>('A' + (n - 100) / 10), digit};
  return std::string{static_cast<char>('a' + (n - 360) / 10), digit};
}

std::string FormatGradePointNumber(int16_t n) {
  if (n >= 0 && n <= 9) return "0" + std::to_string(n);
  return std::to_string(n);
}

}  // namespace tamsu::digitizer
