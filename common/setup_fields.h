// common: the field format that Tamsu's and Vudo's Setup.set share beyond
// the text-file records (vb_text_file.h): fields read and dropped, and the
// button lists of the trace input and the digitizer, whose codes of entries
// 0 to mode \ 10 are stored joined by "~". Each program reads a list into
// its own table with its own checks.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "common/vb_text_file.h"

namespace vb {

inline constexpr int kSetupButtonEntries = 16;  // entries of a button list

// Reads n fields and drops them.
inline void SkipFields(TextReader& r, int n = 1) {
  for (int k = 0; k < n; ++k) r.InputString();
}

// Entries 0 to mode \ 10 of `table` joined by "~"; a mode out of range joins
// entry 0 alone (below 10) or all 16 (160 and above).
inline std::string JoinButtonList(int16_t mode, const std::array<std::string, kSetupButtonEntries>& table) {
  const int last = std::clamp(mode / 10, 0, kSetupButtonEntries - 1);
  std::string joined = table[0];
  for (int k = 1; k <= last; ++k) joined += "~" + table[static_cast<size_t>(k)];
  return joined;
}

}  // namespace vb
