// common: the stroke font Alpha.wod of both programs, format only.
// C:\ProTamsu\DazEdev\Message\Alpha.wod, read only: records of 4 bytes, two
// little-endian signed 16-bit values a, b; character c (33 to 126) owns the
// 14 records from (c - 33) * 14 + 1 on:
//   record 1        a = k, its number of points (0 to 13)
//   records 2..k+1  |a| = x in 1/22 of the size along the line, b = y in 1/18
//                   across it; a > 0 draws a line to the point, a <= 0 moves
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vb {

inline constexpr std::string_view kStrokeFontPath = "C:\\ProTamsu\\DazEdev\\Message\\Alpha.wod";
inline constexpr int16_t kFirstStrokeCode = 33;
inline constexpr int16_t kLastStrokeCode = 126;
inline constexpr int kStrokeRecordsPerCode = 14;
inline constexpr int kStrokeRecords = (kLastStrokeCode - kFirstStrokeCode + 1) * kStrokeRecordsPerCode;

// Record r (from 1) at [r - 1]; kStrokeRecords of each.
struct StrokeFontRecords {
  std::vector<int16_t> A, B;
};

// Reads the font file; records past its end read as 0. Raises vb::Error when
// the file cannot be opened.
StrokeFontRecords ReadStrokeFontFile(std::string_view windowsPath = kStrokeFontPath);

}  // namespace vb
